/*
 * Fetches the server's language files, name libraries and word lists over HTTP and feeds them to
 * the game's own analyzers and filter managers. Compressed kinds go through inflate and UTF-8
 * decoding first, as the analyzers take text; the proxy word list is used as served. The fixture
 * starts a fresh server for each case and then a client on its port.
 */
#include "gameserver/TextResources.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "com/jostrel/loader/FilterWordAnalyzer.h"
#include "com/jostrel/loader/LanguageAnalyzer.h"
#include "com/jostrel/loader/NamesLibAnalyzer.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Utf8.h"
#include "flash/utils/Compression.h"
#include "flash/utils/MemoryLimits.h"
#include "flash/utils/Dictionary.h"
#include "gameserver/ConfigTemplate.h"
#include "gameserver/GameServer.h"
#include "gameserver/VersionTables.h"
#include "manager/AgentFilterManager.h"
#include "manager/FilterWordManager.h"
#include "manager/LanguageMgr.h"

using gameserver::GameServer;
using gameserver::TextResources;

namespace {

class TextResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        edition::RunningPreloader::start(edition::Editions::base());
        server.start();
        // Created after the start, since the port to connect to is asked of the running server.
        client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
    }

    std::string fetched(const std::string& path) {
        auto answer = client->Get(path);
        if (!answer || answer->status != 200) {
            // A function that returns a value cannot use ASSERT macros, so the failure is recorded
            // and the caller goes on with an empty text.
            ADD_FAILURE() << path << " not served";
            return {};
        }
        return answer->body;
    }

    // A file of a compressed text kind, as the loader unpacks and decodes it.
    std::u16string compressedText(const std::string& path) {
        const std::string body = fetched(path);
        // The limit caps the unpacked size, so a damaged or oversized stream cannot grow without
        // bound.
        const auto bytes = flash::utils::inflate(
            std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()), flash::utils::Wrapper::Zlib,
            flash::utils::MemoryLimits::UNCOMPRESSED_BYTES);
        return flash::fromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    // Declared before the client, so the client is destroyed first and its connection is gone when
    // the server stops.
    GameServer server{gameserver::ServerConfig{}};
    std::unique_ptr<httplib::Client> client;
};

}  // namespace

TEST_F(TextResourcesTest, EachLanguageHasItsLanguageFileUnderBothNamesAndItsNamesLibrary) {
    // Where config.xml's ResourcePath points.
    const std::string ui = "/br/s1/" + std::string(gameserver::ConfigTemplate::kResourceFolder) + "ui/";
    // One key whose translation differs in each language shows that the right file is served and
    // not one language under three names. The Turkish word also holds a letter outside ASCII,
    // which tests the UTF-8 decoding.
    const std::pair<const char*, const char16_t*> teams[] = {{"pt", u"Equipe"}, {"tr", u"Takım"}, {"en", u"Team"}};
    std::set<std::u16string> firstKeys;
    for (const auto& [lang, team] : teams) {
        for (const char* name : {"language.dat", "language.txt"}) {
            auto analyzer = flash::create<com::jostrel::loader::LanguageAnalyzer>();
            analyzer->analyze(flash::Value(compressedText(ui + lang + "/" + name)));
            EXPECT_EQ(analyzer->languages->get(flash::Value(u"chat.datas.getChatChannelName.TEAM")).toString(), team);
            std::set<std::u16string> keys;
            for (const auto& key : analyzer->languages->keys()) keys.insert(key.toString());
            // The first file read, Portuguese language.dat, becomes the reference; the other five
            // are compared with it, so a key missing or added in one of them fails there.
            if (firstKeys.empty()) firstKeys = keys;
            EXPECT_EQ(keys, firstKeys) << lang << ": every language has every key";
        }
        auto names = flash::create<com::jostrel::loader::NamesLibAnalyzer>();
        names->analyze(flash::Value(compressedText(ui + lang + "/nameslib.dat")));
        for (const auto& list : {names->familyName, names->givenNameG, names->givenNameB})
            EXPECT_EQ(list->length(), 10u) << lang;
    }
    // A language without files gives a 404 and not another language's text.
    EXPECT_EQ(client->Get(ui + "de/language.dat")->status, 404);
    // The files are compared byte for byte with those of the first platform, so the checks above
    // hold for the other roots too.
    for (const auto& p : gameserver::defaultPlatforms())  // every platform's resource root has them
        EXPECT_EQ(fetched(gameserver::VersionTables::resourceRoot(p) + "ui/tr/language.dat"), fetched(ui + "tr/language.dat")) << p.id;
}

TEST_F(TextResourcesTest, TheWordListsSetTheFilterUp) {
    const std::string root = std::string("/hollowmere/s1/") + TextResources::kTemplateFolder;
    auto analyzer = flash::create<com::jostrel::loader::FilterWordAnalyzer>();
    analyzer->analyze(flash::Value(compressedText(root + "zip_dirty.txt")));
    // The managers keep their lists between calls, so both must be set up before the queries
    // below.
    manager::FilterWordManager::setup(analyzer);
    manager::AgentFilterManager::Instance()->setup(flash::fromUtf8(fetched(root + "proxy_dirty.txt")));  // plain bytes
    EXPECT_TRUE(manager::FilterWordManager::containUnableChar(u"a<b"));
    // The second argument names the kind of text being checked, here a name and then a chat line.
    EXPECT_TRUE(manager::FilterWordManager::isGotForbiddenWords(u"Admin", u"name"));
    EXPECT_TRUE(manager::FilterWordManager::isGotForbiddenWords(u"buy CHEAP GOLD now", u"chat"));
    // Only a change is expected, not a certain replacement text; the harmless phrase after it must
    // come back untouched.
    EXPECT_NE(manager::FilterWordManager::filterWrod(u"you idiota"), u"you idiota");
    EXPECT_EQ(manager::FilterWordManager::filterWrod(u"bom dia"), u"bom dia");
}
