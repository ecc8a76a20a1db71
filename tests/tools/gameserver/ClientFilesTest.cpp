// The game client's files per platform lineage: the client module and the UI pack as lineage A and
// lineage B keep them, the background picture, the error reports that the web service accepts or
// refuses, and the bytes that the log counts as sent.
#include "gameserver/ClientFiles.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include "flash/utils/Compression.h"
#include "flash/zip/ZipArchive.h"
#include "gameserver/GameServer.h"
#include "gameserver/LoadingBackground.h"
#include "gameserver/ResourceSite.h"
#include "gameserver/UiPack.h"

using gameserver::ClientFiles;
using gameserver::UiPack;

namespace {

// GoogleTest builds a new fixture for each test, so every test has its own server, with its own
// faults, request log and error reports. The server starts before the client is made, because the
// client needs its port.
class ClientFilesTest : public ::testing::Test {
protected:
    static gameserver::ServerConfig config() {
        gameserver::ServerConfig c;
        // The tests read lineage B's forms under /tr-ascend and lineage A's under /br.
        c.platforms[3].lineage = gameserver::Lineage::B;  // tr-ascend
        return c;
    }
    ClientFilesTest() {
        server.start();
        client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
    }
    // A failed request is a non-fatal failure, so the test runs on with whatever body came, or
    // with "" when there was no answer.
    std::string get(const std::string& path) {
        const auto res = client->Get(path);
        EXPECT_TRUE(res && res->status == 200) << path;
        return res ? res->body : "";
    }
    // 0 means that no answer came, which no HTTP status can be mistaken for.
    int status(const std::string& path) {
        const auto res = client->Get(path);
        return res ? res->status : 0;
    }

    // Declared before the client, so it is destroyed after it.
    gameserver::GameServer server{config()};
    std::unique_ptr<httplib::Client> client;
};

}  // namespace

TEST_F(ClientFilesTest, EachLineageGetsTheClientAndThePackInTheFormItReads) {
    const std::string& module = ClientFiles::module(ClientFiles::Build::Working);
    // "CWS" is the signature of a zlib-compressed SWF.
    EXPECT_EQ(module.substr(0, 3), "CWS");
    EXPECT_EQ(get("/br/s1/res/2.png"), module);
    // Lineage B's answer has 37 bytes before its content: five that are not checked here, then 32
    // characters of MD5 taken over the content alone.
    const std::string checked = get("/tr-ascend/s1/res/2.png");
    EXPECT_EQ(checked.substr(5, 32), gameserver::ResourceSite::md5Of(module));
    EXPECT_EQ(checked.substr(37), module);

    // Lineage A: one zlib stream of records in file-name order.
    const std::string a = get("/br/s1/res/ui/pt/xml/xml.png");
    const auto body = flash::utils::inflate(std::span(reinterpret_cast<const uint8_t*>(a.data()), a.size()),
                                            flash::utils::Wrapper::Zlib);
    const std::string text(body.begin(), body.end());
    const auto docs = UiPack::documents();
    // With a single document, neither the order nor the step from one record to the next would be
    // tested.
    ASSERT_GE(docs.size(), 2u);
    size_t at = 0;
    // A record is one byte of name length, the name, four bytes of document length with the
    // highest first, and the document. With a 5-byte name and a 300-byte document, the length
    // bytes are 0, 0, 1, 44, and `at` moves by 6 and then by 304.
    for (const auto& d : docs) {
        ASSERT_LT(at, text.size());
        ASSERT_EQ(static_cast<size_t>(text[at]), d.name.size());
        EXPECT_EQ(text.substr(at + 1, d.name.size()), d.name);
        at += 1 + d.name.size();
        // The casts matter: a plain char of 0x80 or more may be negative, and its sign bits would
        // then overwrite the other bytes.
        const uint32_t n = (uint8_t(text[at]) << 24) | (uint8_t(text[at + 1]) << 16) | (uint8_t(text[at + 2]) << 8) | uint8_t(text[at + 3]);
        EXPECT_EQ(text.substr(at + 4, n), d.xml);
        at += 4 + n;
    }
    // Nothing may follow the last record.
    EXPECT_EQ(at, text.size());

    // Lineage B: a ZIP of one entry per document, behind its check header.
    const std::string b = get("/tr-ascend/s1/res/ui/tr/xml/xml.png");
    const std::string zip = b.substr(37);
    EXPECT_EQ(b.substr(5, 32), gameserver::ResourceSite::md5Of(zip));
    const auto entries = flash::zip::ZipArchive::read(std::span(reinterpret_cast<const uint8_t*>(zip.data()), zip.size()));
    // Entries are matched to documents by position, so the archive must keep their order; the
    // entry names are not compared.
    ASSERT_EQ(entries.size(), docs.size());
    for (size_t i = 0; i < docs.size(); ++i)
        EXPECT_EQ(std::string(entries[i].data->bytes().begin(), entries[i].data->bytes().end()), docs[i].xml);

    // The further modules and the background.
    for (const char* path : {"/tr-ascend/s1/res/5.png", "/tr-ascend/s1/res/ui/tr/swf/core.swf", "/tr-ascend/s1/res/ui/tr/swf/army.swf"})
        EXPECT_EQ(get(path).substr(37, 3), "CWS") << path;
    // These three bytes open a JPEG file.
    EXPECT_EQ(get("/br/s1/res/background.jpg").substr(0, 3), "\xFF\xD8\xFF");

    // Another build, served from then on.
    ClientFiles::publishClient(server.resources(), gameserver::defaultPlatforms()[0], ClientFiles::Build::Broken);
    EXPECT_EQ(get("/br/s1/res/2.png"), ClientFiles::module(ClientFiles::Build::Broken));
}

TEST_F(ClientFilesTest, TheErrorReportIsTakenOnlyWithItsLevelTextAndRan) {
    struct Case {
        const char* query;
        int status;
    };
    // Each refused query departs from the first accepted one in a single point. That text decodes
    // to "UserId:", a number, two spaces and the message. `ran` passes at 0 and 0.25 but not at 1,
    // and "nan" has its own case because every ordered comparison with it is false, so a check for
    // values out of range would miss it.
    for (const auto& c : std::vector<Case>{{"level=5000&text=UserId%3A123%20%20failed&ran=0.25", 200},
                                           {"level=5000&text=UserId%3A-7%20%20x&ran=0", 200},
                                           {"level=4000&text=UserId%3A123%20%20failed&ran=0.25", 400},
                                           {"level=5000&text=UserId%3A123%20failed&ran=0.25", 400},
                                           {"level=5000&text=123%20%20failed&ran=0.25", 400},
                                           {"level=5000&text=UserId%3A123%20%20failed&ran=1", 400},
                                           {"level=5000&text=UserId%3A123%20%20failed&ran=nan", 400},
                                           {"level=5000&text=UserId%3A123%20%20failed", 400}})
        EXPECT_EQ(status(std::string("/br/s1/service/logReuest?") + c.query), c.status) << c.query;
    // Only the two accepted reports are kept, in the order they were sent.
    const auto reports = server.errorReports().received();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].platformId, "br");
    EXPECT_EQ(reports[0].userId, 123);
    EXPECT_EQ(reports[0].message, "failed");
    EXPECT_EQ(reports[1].userId, -7);
}

TEST_F(ClientFilesTest, TheLogCountsTheBodyBytesSentAndATruncatedAnswerOnlyWhatWentOut) {
    server.clearRequests();
    const std::string picture = get("/br/s1/res/background.jpg");
    EXPECT_EQ(server.requests().bytesSent(), picture.size());
    server.setFault("/br/s1/res/2.png", gameserver::Fault::truncated(100));
    // Called directly, since get() would fail the test if the cut answer came back as an error.
    client->Get("/br/s1/res/2.png");
    EXPECT_EQ(server.requests().bytesSent(), picture.size() + 100);
    EXPECT_EQ(status("/br/s1/res/none.png"), 404);
    // The 404 answer adds nothing to the count.
    EXPECT_EQ(server.requests().bytesSent(), picture.size() + 100);
}
