// A read movie's indexes, and calls through its constant pool before and after a host rewrites it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "flash/core/Error.h"
#include "flash/core/Function.h"
#include "flash/swf/MovieDefinition.h"
#include "flash/swf/MovieWriter.h"

using namespace flash::swf;

namespace {

// A MovieDefinition indexes a movie's symbols, classes, timelines and code, and callByPool turns a
// constant pool index into a call on a target object. The tests read the prebuilt pool.swf or
// build movies in memory. For the pool calls, the same file is read once as built and once with a
// string changed in its bytes, so the two runs differ only in the name found at the index.
std::vector<uint8_t> builtMovie(const char* name) {
    std::ifstream in(std::string(VANDREL_BINARY_DIR) + "/test-movies/flash/swf/movies/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a host does to a movie: the length-prefixed name "loadBytes" becomes "loadByteZ".
std::vector<uint8_t> patched(std::vector<uint8_t> bytes) {
    // The first byte is the length, 9, followed by the nine letters. The escape ends before "l"
    // because that is no hex digit. The match needs the movie's body to be stored uncompressed.
    const std::string pattern = "\x09loadBytes";
    auto it = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    // Position 0 is the length byte, so position 9 is the final "s". The length stays the same and
    // nothing after it moves. Without a match the bytes are returned unchanged.
    if (it != bytes.end()) it[9] = 'Z';
    return bytes;
}

}  // namespace

TEST(MovieDefinition, IndexesSymbolsClassesAndTimelines) {
    const auto movie = MovieDefinition::read(builtMovie("pool.swf"));
    EXPECT_EQ(movie->actionScriptVersion(), 3);
    EXPECT_TRUE(movie->hasCode());
    EXPECT_EQ(movie->documentClass(), u"bind.Main");
    const auto art = movie->symbolOf(u"bind.Art");
    ASSERT_TRUE(art);
    EXPECT_EQ(*movie->classOf(*art), u"bind.Art");
    // bind.Native is a class in the code but has no symbol, so the lookup is empty.
    EXPECT_FALSE(movie->symbolOf(u"bind.Native"));
    ASSERT_TRUE(movie->definition(*art));
    EXPECT_TRUE(std::holds_alternative<DefineSprite>(*movie->definition(*art)));
    EXPECT_EQ(movie->definition(999), nullptr);

    const auto& main = movie->mainTimeline();
    EXPECT_EQ(main.frames.size(), 3u);
    ASSERT_EQ(main.labels.size(), 2u);
    EXPECT_EQ(main.labels[1].name, u"three");
    // Label frames count from 1: the last of three frames is 3, not 2.
    EXPECT_EQ(main.labels[1].frame, 3);
    const auto* sprite = movie->spriteTimeline(*art);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->frames.size(), 2u);
    // Id 0 stands for the document class and is no sprite, so the main timeline is not reached
    // this way.
    EXPECT_EQ(movie->spriteTimeline(0), nullptr);

    ASSERT_EQ(movie->code().size(), 1u);
    EXPECT_EQ(movie->code()[0].library, u"test-swf-binding");
}

TEST(MovieDefinition, ScriptVersionAndCodeOfOlderMovies) {
    Movie m;
    m.header.version = 8;
    // Without the ActionScript 3 flag, the script version follows from the movie version, here 8.
    m.tags.emplace_back(FileAttributes{0});
    m.tags.emplace_back(UnknownTag{12, {0}});  // a frame script of the older format
    m.tags.emplace_back(ShowFrame{});
    const MovieDefinition older(m);
    EXPECT_EQ(older.actionScriptVersion(), 2);
    EXPECT_TRUE(older.hasCode());
    EXPECT_EQ(older.poolString(1), nullptr);

    Movie art;
    // The flag alone does not count as code; a movie needs an actual code tag for hasCode.
    art.tags.emplace_back(FileAttributes{FileAttributes::kActionScript3});
    const MovieDefinition plain(art);
    EXPECT_FALSE(plain.hasCode());
    EXPECT_EQ(plain.mainTimeline().frames.size(), 1u);  // even without a ShowFrame
}

TEST(MovieDefinition, CallsReachTheOperationThePoolNames) {
    std::vector<std::u16string> calls;
    auto target = flash::newObject();
    for (const auto* name : {u"loadBytes", u"loadByteZ"}) {
        const std::u16string n = name;
        // The name is captured by value because it ends with the loop pass, while calls is shared
        // by both functions and keeps the order of the calls.
        target->setDynamic(n, flash::Value(flash::makeFunction([&calls, n](std::span<const flash::Value>) {
            calls.push_back(n);
            return flash::Value();
        })));
    }
    const auto bytes = builtMovie("pool.swf");
    MovieDefinition::read(bytes)->callByPool(*target, 1);
    // The index is still 1, but the pool now holds "loadByteZ" there, so the other function runs.
    MovieDefinition::read(patched(bytes))->callByPool(*target, 1);
    EXPECT_EQ(calls, (std::vector<std::u16string>{u"loadBytes", u"loadByteZ"}));
    EXPECT_EQ(*MovieDefinition::read(patched(bytes))->poolString(2), u"other");
    // An index beyond the pool names no operation and is a ReferenceError.
    EXPECT_THROW(MovieDefinition::read(bytes)->callByPool(*target, 5000), flash::ReferenceError);
}
