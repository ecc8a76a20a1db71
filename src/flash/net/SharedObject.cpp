#include "flash/net/SharedObject.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

#include "flash/core/Error.h"
#include "flash/core/Player.h"
#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"
#include "flash/events/NetStatusEvent.h"
#include "flash/filesystem/DiskWrite.h"
#include "flash/net/SharedObjectCodec.h"
#include "flash/net/SharedObjectFlushStatus.h"

namespace flash::net {
namespace fs = std::filesystem;
namespace {

constexpr char16_t kFolder[] = u"localstore";

// The running player's open stores, held weakly: a store lives as long as its users hold it, so that
// the files that the game's cache writes and serves, one store each, do not stay in memory for the
// run. Entries of stores let go are swept when the table has doubled since the last sweep.
struct Stores {
    SharedObject::FlushPolicy policy;
    std::map<std::string, std::weak_ptr<SharedObject>> open;
    size_t sweepAt = 64;

    void sweep() {
        if (open.size() < sweepAt) return;
        std::erase_if(open, [](const auto& entry) { return entry.second.expired(); });
        sweepAt = std::max<size_t>(64, open.size() * 2);
    }
};

Error cannotCreate() {
    return Error(u"Error #2134: Cannot create SharedObject.", 2134);
}

Error cannotFlush() {
    return Error(u"Error #2130: Unable to flush SharedObject.", 2130);
}

// "a/b" -> "a/b" when every piece is a name the runtime takes; anything that could point
// elsewhere on disk is refused.
std::u16string checkedPath(std::u16string_view text) {
    static constexpr std::u16string_view refused = u" ~%&\\;:\"',<>?#";
    std::u16string out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(u'/', start);
        if (end == std::u16string_view::npos) end = text.size();
        const std::u16string_view piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty() || piece == u"." || piece == u"..") throw cannotCreate();
        for (char16_t c : piece)
            if (c < 0x20 || c == 0x7F || refused.find(c) != std::u16string_view::npos) throw cannotCreate();
        if (!out.empty()) out.push_back(u'/');
        out += piece;
    }
    return out;
}

}  // namespace

void SharedObject::setFlushPolicy(FlushPolicy p) {
    if (!p && !Player::currentOrNull()) return;  // a new player starts without one
    Player::currentState<Stores>().policy = std::move(p);
}

std::shared_ptr<filesystem::File> SharedObject::folder() {
    return filesystem::File::applicationStorageDirectory()->resolvePath(kFolder);
}

void SharedObject::forgetAll() {
    if (auto* stores = Player::currentStateOrNull<Stores>()) stores->open.clear();
}

std::shared_ptr<SharedObject> SharedObject::getLocal(std::u16string_view name, const Value& localPath, bool) {
    const std::u16string checkedName = checkedPath(name);
    std::u16string path = localPath.isNullish() ? std::u16string() : localPath.toString();
    while (!path.empty() && path.front() == u'/') path.erase(0, 1);
    while (!path.empty() && path.back() == u'/') path.pop_back();
    if (!path.empty()) path = checkedPath(path) + u"/";
    const fs::path file = folder()->path() / toUtf8(path + checkedName + u".sol");
    auto& stores = Player::currentState<Stores>();
    auto& entry = stores.open[file.string()];
    if (auto held = entry.lock()) return held;
    auto store = create<SharedObject>(file);
    entry = store;
    stores.sweep();
    return store;
}

void SharedObject::initialize() {
    std::error_code error;
    const bool present = fs::is_regular_file(file_, error);
    const uintmax_t size = present ? fs::file_size(file_, error) : 0;
    std::ifstream in;
    if (present && !error) in.open(file_, std::ios::binary);
    if (in) {
        // Read at its size in one piece: a store of a large file holds it once while it decodes.
        std::vector<char> bytes(static_cast<size_t>(size));
        if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) bytes.resize(static_cast<size_t>(in.gcount()));
        in.close();
        // A damaged file reads as an empty store rather than failing the caller, and is kept aside
        // under "<name>.sol.bad", so that the next flush does not write over what it still holds.
        data_ = SharedObjectCodec::decode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        if (!data_) {
            fs::path aside = file_;
            aside += ".bad";
            std::error_code ec;
            fs::rename(file_, aside, ec);
        }
    }
    if (!data_) data_ = newObject();
}

void SharedObject::write() {
    try {
        filesystem::DiskWrite::replace(file_, SharedObjectCodec::encode(*data_));
    } catch (const IOError&) {
        throw cannotFlush();
    }
}

void SharedObject::postStatus(std::u16string code, std::u16string level) {
    std::weak_ptr<SharedObject> self = weakAs<SharedObject>();
    Player::current().post(
        [self, code = std::move(code), level = std::move(level)] {
            auto store = self.lock();
            if (!store) return;
            events::NetStatusEvent e(events::NetStatusEvent::NET_STATUS, false, false,
                                     newObject({{u"code", Value(code)}, {u"level", Value(level)}}));
            store->dispatchEvent(e);
        },
        self);
}

std::u16string SharedObject::flush(int32_t minDiskSpace) {
    const auto* stores = Player::currentStateOrNull<Stores>();
    const FlushAnswer answer = stores && stores->policy ? stores->policy(*this, minDiskSpace) : FlushAnswer::Flushed;
    switch (answer) {
        case FlushAnswer::Flushed:
            write();
            return SharedObjectFlushStatus::FLUSHED;
        case FlushAnswer::PendingThenGranted: {
            // The store keeps itself until the write is done, so that the caller may let it go.
            auto self = sharedAs<SharedObject>();
            Player::current().post([self] {
                try {
                    self->write();
                } catch (const Error&) {
                    self->postStatus(u"SharedObject.Flush.Failed", u"error");
                    return;
                }
                self->postStatus(u"SharedObject.Flush.Success", u"status");
            });
            return SharedObjectFlushStatus::PENDING;
        }
        case FlushAnswer::PendingThenRefused:
            postStatus(u"SharedObject.Flush.Failed", u"error");
            return SharedObjectFlushStatus::PENDING;
        case FlushAnswer::Refused:
            break;
    }
    throw cannotFlush();
}

void SharedObject::clear() {
    data_->clearDynamic();
    std::error_code ec;
    fs::remove(file_, ec);
}

namespace {
const auto registration =
    Registration<SharedObject>(u"flash.net.SharedObject", u"flash.events.EventDispatcher")
        .noConstructor()
        .rawStaticMethod(u"getLocal",
                         [](std::span<const Value> args) {
                             const std::u16string name = args.empty() ? std::u16string() : args[0].toString();
                             return Value(SharedObject::getLocal(name, args.size() > 1 ? args[1] : Value(null),
                                                                 args.size() > 2 && args[2].toBoolean()));
                         })
        .getter(u"data", &SharedObject::data)
        .rawMethod(u"flush",
                   [](SharedObject& so, std::span<const Value> args) {
                       return Value(so.flush(args.empty() ? 0 : args[0].toInt32()));
                   })
        .method(u"clear", &SharedObject::clear);
}  // namespace

}  // namespace flash::net
