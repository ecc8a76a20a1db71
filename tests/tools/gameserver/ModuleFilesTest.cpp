// The server's module and avatar files, read back by the game's own readers: the forms only work
// when writer and reader agree on every block and tag.
#include <gtest/gtest.h>

#include <string>

#include "com/jostrel/loader/AvatarResourceFile.h"
#include "com/jostrel/loader/ModuleLoader.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "flash/core/Utf8.h"
#include "flash/utils/ByteArray.h"
#include "gameserver/ModuleFiles.h"

namespace {

using com::jostrel::loader::AvatarResourceFile;
using com::jostrel::loader::ModuleLoader;
using gameserver::ModuleFiles;

// Hands a string's raw bytes to the readers, which take a ByteArray. The movie below holds a zero
// and values above 127, so the bytes must pass through unchanged.
std::shared_ptr<flash::utils::ByteArray> bytes(const std::string& s) {
    return flash::utils::ByteArray::fromText(s);
}

TEST(ModuleFiles, TheReorderedFormRebuildsIntoTheMovie) {
    std::string movie = "CWS\x0a";
    // The products wrap at 256, so i = 20 gives 260 - 256 = 4, and because 13 is odd these 60
    // bytes all differ. A block put back in the wrong place therefore shows in the comparison.
    for (int i = 0; i < 60; ++i) movie.push_back(static_cast<char>(i * 13));
    const auto rebuilt = ModuleLoader::decry(bytes(ModuleFiles::reordered(movie)));
    EXPECT_EQ(std::string(rebuilt->bytes().begin(), rebuilt->bytes().end()), movie);
    // Eighteen bytes are refused with an exception; nineteen is the shortest length accepted.
    EXPECT_THROW(ModuleFiles::reordered(movie.substr(0, 18)), std::invalid_argument);
    EXPECT_EQ(ModuleFiles::reordered(movie.substr(0, 19)).size(), ModuleFiles::LEADING_BLOCK + 16);
}

TEST(ModuleFiles, TheCheckHeaderCarriesTheMd5WhereTheLoaderLooks) {
    const std::string md5 = "0123456789abcdef0123456789abcdef";
    const auto file = bytes(ModuleFiles::withCheckHeader("CWSbody", md5));
    EXPECT_TRUE(com::jostrel::ui::ComponentSetting::compareMD5(file.get(), flash::fromUtf8(md5)));
    // The comparison has read the header and left the position just behind it, so the read that
    // follows starts at the module itself.
    EXPECT_EQ(file->position(), ModuleLoader::CHECK_HEADER_LENGTH);
    EXPECT_EQ(file->readUTFBytes(file->bytesAvailable()), u"CWSbody");
}

TEST(ModuleFiles, AnAvatarFileReadsBackItsValuesAndMovie) {
    ModuleFiles::AvatarHeader header;
    header.sizeType = -2;
    header.standsPara = "stand,1";
    header.walksPara = "walk";
    // An empty text and a false flag are still written, and the reads below find both. A field
    // left unset is not: the untouched header at the end reads back with no properties.
    header.attackPara = "";
    header.noShadow = false;
    // Below -32768, the least value of a signed 16-bit field, so a writer or reader using two
    // bytes would change it.
    header.showNamePosY = -70000;
    header.curTotalFrameX = 9;
    header.offsetY = 12;
    header.flight = 1;
    const auto read = AvatarResourceFile::read(bytes(ModuleFiles::avatar(header, "MOVIE"))->view());
    ASSERT_TRUE(read);
    const auto& h = *read->header;
    EXPECT_EQ(h.findDynamic(u"sizeType")->toInt32(), -2);
    EXPECT_EQ(h.findDynamic(u"standsPara")->toString(), u"stand,1");
    EXPECT_EQ(h.findDynamic(u"walksPara")->toString(), u"walk");
    EXPECT_EQ(h.findDynamic(u"attackPara")->toString(), u"");
    EXPECT_FALSE(h.findDynamic(u"noShadow")->toBoolean());
    EXPECT_EQ(h.findDynamic(u"showNamePosY")->toInt32(), -70000);
    EXPECT_EQ(h.findDynamic(u"curTotalFrameX")->toInt32(), 9);
    EXPECT_EQ(h.findDynamic(u"offsetY")->toInt32(), 12);
    EXPECT_EQ(h.findDynamic(u"flight")->toInt32(), 1);
    EXPECT_EQ(read->movie->toString(), u"MOVIE");
    EXPECT_EQ(AvatarResourceFile::read(bytes(ModuleFiles::avatar({}, "M"))->view())->header->dynamicProperties().size(), 0u);
}

}  // namespace
