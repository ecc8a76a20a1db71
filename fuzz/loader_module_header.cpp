// Code modules as the server sends them: with or without the check header, in the compressed or
// the reordered form. The first input byte picks whether the module's md5 is listed and whether a
// size table names it, the second the listed size's distance from the file's length; the rest is
// the file. Oracle: exactly one "complete"; a failed header ends inside loadFromBytes with no
// object; an object only for a file that passes both tests; and decry gives "CWS", the last 16
// bytes and the middle, read here with plain string operations.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "com/jostrel/loader/DisplayLoader.h"
#include "com/jostrel/loader/ModuleLoader.h"
#include "com/jostrel/loader/UiConfigAnalyzer.h"
#include "com/jostrel/loader/data/LoaderInfo.h"
#include "com/jostrel/loaderii/LoaderEventII.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/vo/FileVo.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Player.h"
#include "flash/utils/ByteArray.h"

namespace {

using com::jostrel::loader::ModuleLoader;
using flash::Value;

const std::string kMd5 = "00112233445566778899aabbccddeeff";

std::string expectedDecry(const std::string& body) {
    const size_t lead = ModuleLoader::LEADING_BLOCK, trail = ModuleLoader::TRAILING_BLOCK;
    if (body.size() < lead + trail) return "";
    return "CWS" + body.substr(body.size() - trail) + body.substr(lead, body.size() - lead - trail);
}

std::string text(const flash::utils::ByteArray& b) {
    return {b.bytes().begin(), b.bytes().end()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const bool listed = data[0] & 1;
    const bool sized = data[0] & 2;
    const std::string file(reinterpret_cast<const char*>(data + 2), size - 2);
    const int64_t distance = (static_cast<int64_t>(data[1]) - 128) * 50;

    static flash::Player player;
    edition::RunningPreloader::start(edition::Editions::base());
    using com::jostrel::ui::ComponentSetting;
    auto entry = flash::create<com::jostrel::ui::vo::FileVo>();
    entry->md5 = u"00112233445566778899aabbccddeeff";
    ComponentSetting::md5Dic()->set(Value(u"ui/m.swf"), Value(entry));
    if (listed) ComponentSetting::MD5_OBJECT()->push(Value(entry->md5));
    const int64_t listedSize = static_cast<int64_t>(file.size()) + distance;
    if (sized)
        flash::create<com::jostrel::loader::UiConfigAnalyzer>()->analyze(
            Value(u"<r><Item name=\"m.swf\" size=\"" + flash::Value(static_cast<double>(listedSize)).toString() + u"\"/></r>"));
    auto context = flash::create<flash::system::LoaderContext>(false, std::make_shared<flash::system::ApplicationDomain>());
    com::jostrel::loader::DisplayLoader::setContext(context);

    const bool headerPasses = file.size() >= ModuleLoader::CHECK_HEADER_LENGTH && file.compare(5, 32, kMd5) == 0;
    const bool sizePasses = !sized || listedSize == 0 || std::llabs(distance) < ModuleLoader::SIZE_TOLERANCE;
    const bool checked = !listed || (headerPasses && sizePasses);

    // The rebuild on its own.
    const std::string body = listed && checked ? file.substr(ModuleLoader::CHECK_HEADER_LENGTH) : file;
    const auto input = flash::utils::ByteArray::fromText(body);
    const auto rebuilt = ModuleLoader::decry(input);
    if (text(*rebuilt) != expectedDecry(body) || input->position() != input->length()) std::abort();

    auto loader = flash::create<ModuleLoader>();
    int completes = 0;
    bool object = false;
    loader->addEventListener(com::jostrel::loaderii::LoaderEventII::COMPLETE, [&](flash::events::Event& e) {
        ++completes;
        object = !dynamic_cast<com::jostrel::loaderii::LoaderEventII&>(e).data().isNullish();
    });
    auto info = flash::create<com::jostrel::loader::data::LoaderInfo>();
    info->setUrl(Value(u"ui/m.swf"));
    loader->loadFromBytes(flash::utils::ByteArray::fromText(file), info);
    if (!checked && completes != 1) std::abort();
    player.runUntil([&] { return completes > 0; }, 1000);
    player.advance(5);
    if (completes != 1 || (object && !checked)) std::abort();
    loader->dispose();
    return 0;
}
