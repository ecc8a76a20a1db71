// The module loader: the check header of listed modules with its size test, the reordered form,
// the module domain, and the size table that UiConfigAnalyzer reads.
#include <gtest/gtest.h>

#include "com/jostrel/loader/DisplayLoader.h"
#include "com/jostrel/loader/ModuleLoader.h"
#include "com/jostrel/loader/UiConfigAnalyzer.h"
#include "com/jostrel/loaderii/LoaderEventII.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/vo/FileVo.h"
#include "flash/core/Error.h"
#include "flash/core/Utf8.h"
#include "preloader/com/jostrel/loader/LoaderStandIns.h"

namespace {

using com::jostrel::loader::DisplayLoader;
using com::jostrel::loader::ModuleLoader;
using com::jostrel::loader::UiConfigAnalyzer;
using com::jostrel::loader::data::LoaderInfo;
using com::jostrel::ui::ComponentSetting;
using edition::EditionId;
using flash::Value;
using loader_standins::LoaderFixture;

// Not computed from the module: the tests only need the listed text and the header text to agree.
const std::u16string kMd5 = u"00112233445566778899aabbccddeeff";

// The reordered form that module files are kept in: a leading block, the movie from its fixed
// offset on, then the movie's bytes 3 up to that offset.
std::string reordered(const std::string& movie) {
    // The first three bytes are not stored at all, so a movie of n bytes becomes LEADING_BLOCK + n
    // - 3 bytes and the rebuild has to supply them. The movie must be at least cut bytes long, or
    // substr throws.
    const size_t cut = 3 + ModuleLoader::TRAILING_BLOCK;
    return std::string(ModuleLoader::LEADING_BLOCK, '\x5a') + movie.substr(cut) + movie.substr(3, cut - 3);
}

std::string withHeader(const std::string& module, const std::u16string& md5 = kMd5) {
    // Five leading bytes and 32 hash characters put the module at offset 37.
    return std::string("\x01\x02\x03\x04\x05") + flash::toUtf8(md5) + module;
}

class ModuleLoaderTest : public ::testing::Test, protected LoaderFixture {
protected:
    // Loads the bytes as the module of the url and gives what its one "complete" carried.
    Value load(const std::string& bytes, const std::u16string& url = u"ui/m.swf") {
        auto loader = flash::create<ModuleLoader>();
        auto info = flash::create<LoaderInfo>();
        info->setUrl(Value(url));
        const Ending ending = runLoad(*loader, [&] { loader->loadFromBytes(loader_standins::bytesOf(bytes), info); });
        EXPECT_EQ(ending.completes, 1);
        // The returned Value holds its own reference, so the content can still be examined once
        // the loader is disposed.
        loader->dispose();
        return ending.data;
    }
    // Also false for null, which is what a failed load carries.
    static bool isModuleRoot(const Value& v) { return static_cast<bool>(v.as<loader_standins::ModuleRoot>()); }
    // Enters the hash under the url and in the overall hash list. The url must be the one later
    // given to load().
    void listMd5(const std::u16string& url) {
        auto entry = flash::create<com::jostrel::ui::vo::FileVo>();
        entry->md5 = kMd5;
        ComponentSetting::md5Dic()->set(Value(url), Value(entry));
        ComponentSetting::MD5_OBJECT()->push(Value(kMd5));
    }
    // The table is static and stays in force until the next analyze, so it outlives the analyzer
    // made here.
    void sizes(const std::string& xml) {
        flash::create<UiConfigAnalyzer>()->analyze(Value(flash::fromUtf8(xml)));
    }

    const std::string module = loader_standins::builtMovie("module");
};

// Asking for an absent class with hasDefinition gives false, while getDefinition throws. The load
// changes both answers because its classes land in the domain the fixture set up. The hook must be
// told the module's byte count exactly once.
TEST_F(ModuleLoaderTest, APlainModuleLoadsIntoTheModuleDomain) {
    EXPECT_FALSE(ModuleLoader::hasDefinition(u"test.loader.Widget"));
    EXPECT_THROW(ModuleLoader::getDefinition(u"test.loader.Widget"), flash::ReferenceError);
    EXPECT_TRUE(isModuleRoot(load(module)));
    EXPECT_TRUE(ModuleLoader::hasDefinition(u"test.loader.Widget"));
    EXPECT_EQ(ModuleLoader::getDefinition(u"test.loader.Widget")->name(), u"test.loader.Widget");
    EXPECT_TRUE(DisplayLoader::Context()->allowCodeImport);
    EXPECT_EQ(std::count(hooks.calls.begin(), hooks.calls.end(), "__lofix " + std::to_string(module.size())), 1);
}

// Movies with the other two signatures are taken for reordered data, and rebuilding them yields
// nothing loadable. The last two inputs are too short: two bytes cannot hold a signature, and the
// other is one byte less than both blocks together. Each still sends its one "complete", with
// null.
TEST_F(ModuleLoaderTest, OnlyTheCompressedFormIsTakenAsItIsEveryOtherIsRebuilt) {
    EXPECT_TRUE(isModuleRoot(load(reordered(module))));
    EXPECT_TRUE(load(loader_standins::builtMovie("module-fws")).isNull());
    EXPECT_TRUE(load(loader_standins::builtMovie("module-zws")).isNull());
    EXPECT_TRUE(load("CW").isNull());
    EXPECT_TRUE(load(std::string(ModuleLoader::LEADING_BLOCK + ModuleLoader::TRAILING_BLOCK - 1, 'x')).isNull());
}

// The result is rewound so it can be read from the start, while the input is left at its end.
// Input too short to rebuild gives an empty array rather than an error.
TEST_F(ModuleLoaderTest, DecryRebuildsTheMovieAndReadsItsInputToTheEnd) {
    const auto input = loader_standins::bytesOf(reordered(module));
    const auto rebuilt = ModuleLoader::decry(input);
    EXPECT_EQ(std::string(rebuilt->bytes().begin(), rebuilt->bytes().end()), module);
    EXPECT_EQ(rebuilt->position(), 0u);
    EXPECT_EQ(input->position(), input->length());
    EXPECT_EQ(ModuleLoader::decry(loader_standins::bytesOf("short"))->length(), 0u);
}

TEST_F(ModuleLoaderTest, AListedModuleNeedsItsHeaderAndASizeWithin3000Bytes) {
    listMd5(u"ui/m.swf");
    const std::string file = withHeader(module);
    // Signed, so that subtracting 2999 from a small file's length cannot wrap around. The length
    // includes the 37 header bytes, as the listed size does.
    const auto length = static_cast<int64_t>(file.size());
    struct Case {
        std::string table;  // "" for none
        std::string bytes;
        bool loads;
    };
    const auto item = [](int64_t size) { return "<r><Item name=\"m.swf\" size=\"" + std::to_string(size) + "\"/></r>"; };
    // The difference must stay below 3000 in either direction: 2999 more or less loads, 3000 more
    // does not. A size of 0, an item without a size and a table without the file do not stop the
    // load. The wrong hash differs only in its last character, and the 20-byte input ends inside
    // the header.
    const std::vector<Case> cases = {
        {"", file, true},
        {item(0), file, true},
        {item(length + 2999), file, true},
        {item(length - 2999), file, true},
        {item(length + 3000), file, false},
        {"<r><Item name=\"other.swf\" size=\"5\"/></r>", file, true},
        {"<r><Item name=\"m.swf\"/></r>", file, true},
        {"", withHeader(module, u"00112233445566778899aabbccddeefe"), false},
        {"", withHeader(reordered(module)), true},
        {"", file.substr(0, 20), false},
        {"", module, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Order matters: a case with an empty table keeps the one before it. The last five
        // therefore run with m.swf listed without a size, so their results depend on the header
        // and module alone.
        if (!cases[i].table.empty()) sizes(cases[i].table);
        EXPECT_EQ(isModuleRoot(load(cases[i].bytes)), cases[i].loads) << i;
    }
}

// A header failure is reported synchronously, so a caller must add its "complete" listener before
// calling loadFromBytes. The count also shows that no second event follows once the loop runs.
TEST_F(ModuleLoaderTest, AModuleFailingItsHeaderEndsInsideLoadFromBytes) {
    listMd5(u"ui/m.swf");
    auto loader = flash::create<ModuleLoader>();
    auto info = flash::create<LoaderInfo>();
    info->setUrl(Value(u"ui/m.swf"));
    const Ending ending = runLoad(*loader, [&] { loader->loadFromBytes(loader_standins::bytesOf(module), info); });
    EXPECT_TRUE(ending.inside);
    EXPECT_EQ(ending.completes, 1);
}

TEST_F(ModuleLoaderTest, LineageBStopsTheRootOnDisposeAndKeepsItsClasses) {
    for (const EditionId id : {EditionId::PortugueseA, EditionId::EnglishB}) {
        // Restarting for each edition gives a new domain, so the Widget found at the end comes
        // from this round's module and not the previous one.
        start(id);
        auto loader = flash::create<ModuleLoader>();
        const Ending ending = runLoad(*loader, [&] { loader->loadFromBytes(loader_standins::bytesOf(module), flash::create<LoaderInfo>()); });
        const auto root = ending.data.as<loader_standins::ModuleRoot>();
        ASSERT_TRUE(root);
        // The empty listener is a probe. PortugueseA leaves it on the root after dispose, EnglishB
        // removes it.
        root->addEventListener(u"mark", [](flash::events::Event&) {});
        loader->dispose();
        // Unloaded and stopped: the movie's objects lose their listeners.
        EXPECT_EQ(root->hasEventListener(u"mark"), id == EditionId::PortugueseA) << static_cast<int>(id);
        EXPECT_TRUE(ModuleLoader::hasDefinition(u"test.loader.Widget"));
    }
}

// Items are found at any depth, and a repeated name keeps its last size: a.swf is 12 inside the
// group, then 30. A size that is missing or not a number becomes 0.
TEST_F(ModuleLoaderTest, EachAnalyzeReplacesTheSizeTable) {
    EXPECT_FALSE(UiConfigAnalyzer::data());
    int done = 0;
    auto analyzer = flash::create<UiConfigAnalyzer>(flash::makeFunction([&](std::span<const Value>) {
        ++done;
        return Value();
    }));
    analyzer->analyze(Value(u"<list><g><Item name=\"a.swf\" size=\"12\"/><Item name=\"b.swf\" size=\"x\"/></g>"
                            u"<Item name=\"a.swf\" size=\"30\"/><Item name=\"c.swf\"/></list>"));
    auto first = UiConfigAnalyzer::data();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->get(Value(u"a.swf")), Value(30));
    EXPECT_EQ(first->get(Value(u"b.swf")), Value(0));
    EXPECT_EQ(first->get(Value(u"c.swf")), Value(0));
    analyzer->analyze(Value(u"<list><Item name=\"d.swf\" size=\"4\"/></list>"));
    EXPECT_FALSE(UiConfigAnalyzer::data()->has(Value(u"a.swf")));
    // Malformed XML throws before the table is replaced or the callback runs, so d.swf keeps its 4
    // and done stays at 2.
    EXPECT_THROW(analyzer->analyze(Value(u"<list><Item")), flash::TypeError);
    EXPECT_EQ(UiConfigAnalyzer::data()->get(Value(u"d.swf")), Value(4));
    EXPECT_EQ(done, 2);
}

}  // namespace
