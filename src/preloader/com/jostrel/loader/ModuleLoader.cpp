/*
 * Turns a downloaded module's bytes into a movie and loads it into the shared module domain.
 * loadFromBytes stores the request and passes the bytes to analyMd5, which strips a check header
 * when the md5 calls for it, has decry rebuild whatever does not begin with the movie signature,
 * and hands the result to the base class. A failed check is announced as null. Once a module has
 * loaded, getDefinition and hasDefinition look its classes up in that same domain.
 */
#include "com/jostrel/loader/ModuleLoader.h"

#include <cstdlib>
#include <span>

#include "com/jostrel/loader/UiConfigAnalyzer.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"

namespace com::jostrel::loader {
namespace {

using flash::Value;
using ui::ComponentSetting;

// "CWS" opens a zlib-compressed SWF, so bytes that begin with it are taken as a finished movie and
// skip decry.
bool beginsWithCws(const flash::utils::ByteArray& bytes) {
    return bytes.length() >= 3 && bytes[0] == 'C' && bytes[1] == 'W' && bytes[2] == 'S';
}

void drop(DisplayLoader::Bytes& buffer) {
    if (buffer) buffer->clear();
    buffer.reset();
}

}  // namespace

void ModuleLoader::loadFromBytes(const Bytes& bytes, const Info& info) {
    // Must come before analyMd5, which takes the url for the md5 and the size lookup from _info.
    _info = info;
    analyMd5(bytes);
}

void ModuleLoader::analyMd5(const Bytes& bytes) {
    if (!bytes) return announce(flash::null);
    Bytes module = bytes;
    const std::u16string md5 = ComponentSetting::getUrlMd5(_info ? _info->url() : u"");
    // Both tests read the bytes with the header still on, so the listed size is compared with the
    // full download. The cheap length test runs first and spares hashing a file of the wrong size.
    if (ComponentSetting::checkNeedAnalyzeMd5(md5)) {
        if (!passesSizeTest(bytes->length()) || !ComponentSetting::compareMD5(bytes.get(), md5))
            return announce(flash::null);
        // A file of 1037 bytes leaves a module of 1000. One of 37 bytes or fewer gives an empty
        // buffer, because subspan past the end would be undefined.
        const auto all = bytes->view();
        bytes1 = flash::utils::ByteArray::fromBytes(all.size() > CHECK_HEADER_LENGTH ? all.subspan(CHECK_HEADER_LENGTH)
                                                                                     : std::span<const uint8_t>());
        module = bytes1;
    }
    module->setPosition(0);
    if (!beginsWithCws(*module)) {
        bytes2 = decry(module);
        module = bytes2;
    }
    module->setPosition(0);
    const auto modules = Context();
    if (!modules) return announce(flash::null);
    // The runtime refuses to load bytes that carry code unless the context allows it, so this is
    // set before the load.
    modules->allowCodeImport = true;
    loadPatched(module, modules);
}

// Without a size table, or without a size for the file, the test passes.
bool ModuleLoader::passesSizeTest(uint32_t length) const {
    const auto table = UiConfigAnalyzer::data();
    if (!table || !_info) return true;
    // The subtraction is done in 64 bits so that a file shorter than its listed size gives a
    // negative difference and does not wrap. With 10000 listed, 12999 bytes pass and 13000 fail.
    const int64_t size = table->get(Value(ComponentSetting::getMD5FileNameByFilePath(_info->url()))).toInt32();
    return size == 0 || std::llabs(size - static_cast<int64_t>(length)) < SIZE_TOLERANCE;
}

ModuleLoader::Bytes ModuleLoader::decry(const Bytes& bytes) {
    auto movie = flash::create<flash::utils::ByteArray>();
    if (!bytes) return movie;
    const auto all = bytes->view();
    // For 132 bytes, the output is the signature, then input bytes 116 to 131, then 16 to 115: 119
    // bytes in all. Input below 32 bytes leaves the movie empty.
    if (all.size() >= LEADING_BLOCK + TRAILING_BLOCK) {
        static constexpr uint8_t kSignature[] = {'C', 'W', 'S'};
        movie->writeBytes(std::span<const uint8_t>(kSignature));
        movie->writeBytes(all.subspan(all.size() - TRAILING_BLOCK));
        movie->writeBytes(all.subspan(LEADING_BLOCK, all.size() - LEADING_BLOCK - TRAILING_BLOCK));
    }
    bytes->setPosition(bytes->length());
    movie->setPosition(0);
    return movie;
}

std::shared_ptr<flash::ClassInfo> ModuleLoader::getDefinition(std::u16string_view name) {
    const auto modules = Context();
    // A missing domain throws here, while hasDefinition answers false for it.
    if (!modules || !modules->applicationDomain) throw flash::errors::nullReference();
    return modules->applicationDomain->getDefinition(name);
}

bool ModuleLoader::hasDefinition(std::u16string_view name) {
    const auto modules = Context();
    return modules && modules->applicationDomain && modules->applicationDomain->hasDefinition(name);
}

// Lineage B unloads the movie here: the caller gets an unloaded root whose classes stay defined.
void ModuleLoader::dispose() {
    // These two hold only buffers made by this class, so clearing them leaves the caller's input
    // alone.
    drop(bytes1);
    drop(bytes2);
    if (edition::loader().moduleDisposeUnloads && _displayLoader) _displayLoader->unloadAndStop(false);
    DisplayLoader::dispose();
}

namespace {
const auto registration =
    flash::Registration<ModuleLoader>(u"com.jostrel.loader.ModuleLoader", u"com.jostrel.loader.DisplayLoader", "preloader")
        .constructor<>()
        .method(u"analyMd5", &ModuleLoader::analyMd5)
        .staticMethod(u"decry", &ModuleLoader::decry)
        .staticMethod(u"getDefinition", &ModuleLoader::getDefinition)
        .staticMethod(u"hasDefinition", &ModuleLoader::hasDefinition);
}  // namespace

}  // namespace com::jostrel::loader
