#include "preloader/RecordPack.h"

#include "flash/core/Error.h"

namespace preloader {

void RecordPack::unpack(const std::shared_ptr<flash::utils::ByteArray>& body, Done done, Failed failed) {
    Documents documents;
    try {
        if (!body) throw flash::IOError(u"The UI pack came without content.", 2032);
        const auto bytes = body->clone();
        bytes->uncompress();  // within the runtime's inflate limit
        bytes->setPosition(0);
        while (bytes->position() != bytes->length()) {
            const int32_t nameLength = bytes->readByte();
            if (nameLength < 0) throw flash::RangeError(u"A record of the UI pack has a negative name length.", 1506);
            bytes->readUTFBytes(static_cast<uint32_t>(nameLength));  // the name is not used
            const uint32_t length = bytes->readUnsignedInt();
            // A length past the end is the end of file, as the read itself would say.
            if (auto xml = document(bytes->readUTFBytes(length))) documents.push_back(std::move(xml));
        }
    } catch (const flash::Error& e) {
        return failed(e.message());
    }
    done(std::move(documents));
}

}  // namespace preloader
