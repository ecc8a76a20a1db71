// Avatar resources: the tagged header, the embedded movie in the shared avatar domain, requests of
// one address sharing one load, and the queue's answers for present and broken avatars.
#include <gtest/gtest.h>

#include "com/jostrel/loader/AvatarResourceFile.h"
#include "com/jostrel/loader/DomainResourceLoad.h"
#include "com/jostrel/loader/LoaderHeaderList.h"
#include "com/jostrel/loader/LoaderManagerII.h"
#include "com/jostrel/loaderii/LoaderEventII.h"
#include "flash/core/Utf8.h"
#include "preloader/com/jostrel/loader/LoaderStandIns.h"

namespace {

using com::jostrel::loader::AvatarResourceFile;
using com::jostrel::loader::DomainResourceLoad;
using com::jostrel::loader::LoaderHeaderList;
using com::jostrel::loader::LoaderManagerII;
using com::jostrel::loader::data::LoaderInfo;
using flash::Value;
using loader_standins::LoaderFixture;
using Strings = std::vector<std::string>;

// Entries of a ".bswf" header, big-endian.
std::string tag(int8_t t) {
    // One signed byte, used both for tags and for one-byte values; -3 becomes the byte 0xFD.
    return std::string(1, static_cast<char>(t));
}
// Shifts the unsigned form, so negative values keep their two's complement bytes: -40 becomes FF
// FF FF D8.
std::string int32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8), static_cast<char>(u)};
}
// A two-byte length, counted in UTF-8 bytes and not in characters, followed by the bytes without a
// terminator.
std::string text(const std::string& utf8) {
    return std::string{static_cast<char>(utf8.size() >> 8), static_cast<char>(utf8.size())} + utf8;
}
// Tag 16 is followed by a count and the movie's bytes. The count is passed separately from the
// bytes so that tests can make the two disagree.
std::string movie(const std::string& bytes, int32_t count) {
    return tag(16) + int32(count) + bytes;
}

// The header's values, "name=value" in the order the file set them.
Strings headerOf(const std::string& file) {
    const auto read = AvatarResourceFile::read(loader_standins::bytesOf(file)->view());
    // Cannot be mistaken for a readable header, whose entries contain "=" and which has a movie
    // entry at the end.
    if (!read) return {"failed"};
    Strings out;
    for (const auto& [name, value] : read->header->dynamicProperties())
        out.push_back(flash::toUtf8(name) + "=" + flash::toUtf8(value.toString()));
    out.push_back("movie=" + std::to_string(read->movie->length()));
    return out;
}

TEST(AvatarResourceFile, EveryTagReadsItsValue) {
    // Uses each value form: tags 1 and 6 take one signed byte, 4 a byte where 2 counts as true, 2,
    // 3 and 8 a text, and 5, 7 and 9 four bytes. The 70000 for tag 7 would not fit into two.
    const std::string file = tag(1) + tag(-3) + tag(2) + text("stand") + tag(3) + text("walk") + tag(4) + tag(2) +
                             tag(5) + int32(-40) + tag(6) + tag(12) + tag(7) + int32(70000) + tag(8) + text("atk") +
                             tag(9) + int32(1) + movie("MOVIE", 5);
    EXPECT_EQ(headerOf(file), (Strings{"sizeType=-3", "standsPara=stand", "walksPara=walk", "noShadow=true",
                                       "showNamePosY=-40", "curTotalFrameX=12", "offsetY=70000", "attackPara=atk",
                                       "flight=1", "movie=5"}));
}

TEST(AvatarResourceFile, TagsWithoutValuesAreSkippedAndLaterValuesWin) {
    std::string skipped;
    // Each of these tags is a single byte with nothing after it. If one of them consumed a value,
    // the reader would lose its place and the entries that follow would come out wrong.
    for (int t : {0, 10, 11, 12, 13, 14, 15, 17, 100, -1, -128}) skipped += tag(static_cast<int8_t>(t));
    // sizeType is set to 2 and then to 7: the later value wins, and the property is listed once.
    EXPECT_EQ(headerOf(skipped + tag(4) + tag(0) + tag(1) + tag(2) + tag(1) + tag(7) + movie("M", 1)),
              (Strings{"noShadow=false", "sizeType=7", "movie=1"}));
    EXPECT_EQ(headerOf(tag(4) + tag(0)), (Strings{"noShadow=false", "movie=0"})) << "no movie";
}

TEST(AvatarResourceFile, TheMovieCountTakesAllOrExactlyItsBytes) {
    // A count of 0 means all the bytes that remain, so "ABCDEF" gives 6. A count of 2 takes "AB"
    // and ends the reading, so the sizeType after it is not set.
    EXPECT_EQ(headerOf(movie("ABCDEF", 0)), (Strings{"movie=6"}));
    EXPECT_EQ(headerOf(movie("ABCDEF", 2) + tag(1) + tag(1)), (Strings{"movie=2"})) << "what follows is ignored";
    EXPECT_EQ(headerOf(movie("", 0)), (Strings{"movie=0"}));
}

TEST(AvatarResourceFile, AValueRunningPastTheEndFailsTheFile) {
    // Each file stops inside a value. The first text announces 4 bytes but has 2, the next has
    // half a length, and movie("AB", 3) asks for one byte too many. A negative movie count fails
    // as well, and so does a tag with no value at all.
    for (const std::string& file : {tag(1), tag(2) + text("long").substr(0, 4), tag(2) + std::string(1, '\0'),
                                    tag(5) + int32(9).substr(0, 3), tag(7), movie("AB", 3), movie("AB", -1),
                                    tag(16) + int32(1).substr(0, 2), tag(4)})
        EXPECT_EQ(headerOf(file), (Strings{"failed"}));
}

class DomainResourceLoadTest : public ::testing::Test, protected LoaderFixture {
protected:
    std::shared_ptr<LoaderManagerII> queue() { return LoaderManagerII::instance(); }
    const std::string avatarMovie = loader_standins::builtMovie("avatar");
    // A sizeType of 2, a name position of -90, and a real movie whose count of 0 makes it run to
    // the end of the file.
    const std::string avatar = tag(1) + tag(2) + tag(5) + int32(-90) + movie(avatarMovie, 0);
};

TEST_F(DomainResourceLoadTest, PackageNamesComeFromTheFolderAndTheFileName) {
    // The name is built from the last folder and the file name, both lower-cased. Without a folder
    // that part is empty but the underscore stays, and a name not ending in ".bswf" leaves the
    // file part empty, as "a/b/c.png" shows.
    EXPECT_EQ(DomainResourceLoad::getPackageName(u"res/Role/Hero.bswf"), u"asset.role_hero.");
    EXPECT_EQ(DomainResourceLoad::getPackageName(u"hero.bswf"), u"asset._hero.");
    EXPECT_EQ(DomainResourceLoad::getPackageName(u"a/b/c.png"), u"asset.b_.");
}

TEST_F(DomainResourceLoadTest, TwoRequestsDeliveredTogetherMakeOneLoadAndTwoCompletions) {
    hooks.hold(at(u"res/role/hero.bswf"), avatar);
    // The running 9 keeps the 8 waiting, so both requests are served by the one download.
    queue()->load(Value(u"res/role/hero.bswf"), LoaderInfo::DOMAIN_RESOURCE_LOADER, 9, record.complete("first"));
    queue()->load(Value(u"res/role/hero.bswf"), LoaderInfo::DOMAIN_RESOURCE_LOADER, 8, record.complete("second"));
    ASSERT_TRUE(player.runUntil([this] { return record.events.size() == 2; }, 1000));
    // The completions carry no content: the avatar's classes are in the shared domain, and its
    // header values are in LoaderHeaderList under the address.
    EXPECT_EQ(record.events, (Strings{"first none", "second none"}));
    EXPECT_EQ(hooks.fetched.size(), 1u);
    EXPECT_EQ(std::count_if(hooks.calls.begin(), hooks.calls.end(), [](const auto& c) { return c.rfind("__lofix", 0) == 0; }),
              1) << "one runtime load of the embedded movie";
    const auto header = LoaderHeaderList::avatarShowNamePos()->get(Value(u"res/role/hero.bswf")).toObject();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->getProperty(u"sizeType"), Value(2));
    EXPECT_EQ(header->getProperty(u"showNamePosY"), Value(-90));

    // The address is compared without regard to case, here against the lower-case one that was
    // loaded.
    EXPECT_TRUE(DomainResourceLoad::hasDomainResource(u"RES/Role/HERO.bswf"));
    record.events.clear();
    queue()->load(Value(u"res/role/hero.bswf"), LoaderInfo::DOMAIN_RESOURCE_LOADER, 8, record.complete("present"));
    // No time has passed since the request, so the answer came from inside load.
    EXPECT_EQ(record.events, (Strings{"present none"})) << "inside load, nothing fetched";
    EXPECT_EQ(hooks.fetched.size(), 1u);

    // Clearing also forgets which addresses are present, so a later request cannot be answered
    // from the old domain.
    DomainResourceLoad::clearDomainResource();
    EXPECT_FALSE(DomainResourceLoad::hasDomainResource(u"res/role/hero.bswf"));
}

TEST_F(DomainResourceLoadTest, AMovieThatCannotLoadMarksTheAddressFailed) {
    // The header is well formed and only the embedded movie is broken, so the failure comes from
    // the runtime load and not from reading the file.
    hooks.hold(at(u"res/role/bad.bswf"), tag(1) + tag(3) + movie("CWS broken", 0));
    queue()->load(Value(u"res/role/bad.bswf"), LoaderInfo::DOMAIN_RESOURCE_LOADER, 8, record.complete("bad"));
    ASSERT_TRUE(player.runUntil([this] { return !record.events.empty(); }, 1000));
    EXPECT_EQ(record.events, (Strings{"bad none"}));
    EXPECT_TRUE(queue()->hasFailed(u"res/role/bad.bswf"));
    // The header values are kept even though the movie failed to load.
    EXPECT_TRUE(LoaderHeaderList::avatarShowNamePos()->has(Value(u"res/role/bad.bswf")));
}

TEST_F(DomainResourceLoadTest, AShortHeaderOrNoMovieFailsWithoutMarkingTheAddress) {
    // The first file's text is cut after one of its three letters; the second has a complete
    // header and ends without a movie.
    for (const std::string& file : {tag(2) + text("cut").substr(0, 3), tag(1) + tag(3)}) {
        auto loader = flash::create<DomainResourceLoad>();
        auto info = flash::create<LoaderInfo>();
        info->setUrl(Value(u"res/role/short.bswf"));
        const Ending ending = runLoad(*loader, [&] { loader->loadFromBytes(loader_standins::bytesOf(file), info); });
        // Both end before any runtime load, so "complete" comes inside loadFromBytes and a caller
        // must have its listeners in place beforehand.
        EXPECT_TRUE(ending.inside);
        EXPECT_EQ(ending.completes, 1);
        loader->dispose();
    }
    // Unlike a movie that fails in the runtime, these files leave the address open for another
    // try.
    EXPECT_FALSE(queue()->hasFailed(u"res/role/short.bswf"));
    EXPECT_TRUE(LoaderHeaderList::avatarShowNamePos()->has(Value(u"res/role/short.bswf"))) << "the one without a movie";
}

TEST_F(DomainResourceLoadTest, ClearingStopsLoadsUnderWayAndEndsTheirRequests) {
    hooks.hold(at(u"res/role/hero.bswf"), avatar);
    // This request is served first, as the one that caused the download, which puts its runtime
    // load under way when the byte request's callback clears the domain.
    queue()->load(Value(u"res/role/hero.bswf"), LoaderInfo::DOMAIN_RESOURCE_LOADER, 9, record.complete("stopped"));
    // Served by the same download after the avatar request, while its runtime load is under way.
    queue()->load(Value(u"res/role/hero.bswf"), LoaderInfo::BYTE_LOADER, 8, flash::makeFunction([this](std::span<const Value>) {
                      record.events.push_back("clearing");
                      DomainResourceLoad::clearDomainResource();
                      return Value();
                  }));
    // Long enough for a late end of the stopped load to arrive, which would show as a second
    // "stopped" entry.
    advance(50);
    // The stopped request is still completed, and after the clearing began, so nobody is left
    // waiting for an answer.
    EXPECT_EQ(record.events, (Strings{"clearing", "stopped none"}));
    EXPECT_FALSE(DomainResourceLoad::hasDomainResource(u"res/role/hero.bswf"));
}

}  // namespace
