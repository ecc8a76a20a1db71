// The version tables written from the files the server really serves: what each table lists, with
// md5s and exact sizes of the served bytes, its zlib layers, and the files behind a check header.
#include "gameserver/VersionTables.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include "flash/utils/Compression.h"
#include "gameserver/GameServer.h"
#include "gameserver/ModuleFiles.h"

using gameserver::GameServer;
using Table = gameserver::VersionTables::Table;

namespace {

// Takes off a single zlib layer. The code and resource tables are wrapped twice and need two
// calls, the check table one.
std::string inflated(const std::string& bytes) {
    const auto out = flash::utils::inflate(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                                           flash::utils::Wrapper::Zlib);
    return {out.begin(), out.end()};
}

class VersionTablesTest : public ::testing::Test {
protected:
    VersionTablesTest() {
        server.start();
        client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
    }
    std::string fetched(const std::string& path) {
        // A query is added to every fetch and must not change which file is served.
        const auto res = client->Get(path + "?rnd=1");
        EXPECT_TRUE(res && res->status == 200) << path;
        // A missing answer gives an empty text, so the inflate or search that follows works on a
        // value and not on a null result.
        return res ? res->body : "";
    }

    // Declared before the client, so it is destroyed after the client.
    GameServer server{gameserver::ServerConfig{}};
    std::unique_ptr<httplib::Client> client;
};

}  // namespace

TEST_F(VersionTablesTest, EachTableListsTheServedFilesOfItsKind) {
    const std::string png(1234, 'p');
    const std::string a = server.resources().publish("/br/s1/res/ui/pt/a.png", png);
    const std::string m = server.resources().publish("/br/s1/res/ui/pt/swf/m.swf", "movie");
    const std::string module = "CWS module";
    // The md5 returned here is the one placed in the check header. It is not the md5 of the served
    // file, because the header adds bytes in front of the module.
    const std::string c = server.resources().publishChecked("/br/s1/res/core.swf", module);
    // Lies under another platform's root and must not appear in the lists read below.
    server.resources().publish("/tr/s1/res/other.png", "elsewhere");
    const std::string served = gameserver::ModuleFiles::withCheckHeader(module, c);

    const std::string code = inflated(inflated(fetched("/br/s1/code_md5.dat")));
    EXPECT_EQ(code, server.versionTable("br", Table::Code));
    // Names are relative to the platform's res folder, so /br/s1/res/ui/pt/swf/m.swf is listed as
    // ui/pt/swf/m.swf, and "movie" gives size 5.
    EXPECT_NE(code.find("<Item name=\"ui/pt/swf/m.swf\" md5=\"" + m + "\" size=\"5\"/>"), std::string::npos) << code;
    // For a file behind a check header, md5 and size describe the bytes as served: 5 + 32 header
    // bytes and the 10 of "CWS module" make size 47.
    EXPECT_NE(code.find("<Item name=\"core.swf\" md5=\"" + gameserver::ResourceSite::md5Of(served) + "\" size=\"" +
                        std::to_string(served.size()) + "\"/>"),
              std::string::npos)
        << code;
    // Movies go to the code table and other files to the resource table, so neither may list the
    // other's kind.
    EXPECT_EQ(code.find("a.png"), std::string::npos);
    EXPECT_EQ(code.find("<check>"), std::string::npos);

    const std::string res = inflated(inflated(fetched("/br/s1/res_md5.dat")));
    EXPECT_NE(res.find("<Item name=\"ui/pt/a.png\" md5=\"" + a + "\" size=\"1234\"/>"), std::string::npos) << res;
    EXPECT_EQ(res.find(".swf"), std::string::npos);
    EXPECT_EQ(res.find("other.png"), std::string::npos);

    const std::string check = inflated(fetched("/br/s1/resouececheck.sq"));
    EXPECT_NE(check.find("<version>"), std::string::npos);
    // Entries of the check table have a name and md5 but no size.
    EXPECT_NE(check.find("<Item name=\"ui/pt/a.png\" md5=\"" + a + "\"/>"), std::string::npos) << check;
    const size_t list = check.find("<check>");
    ASSERT_NE(list, std::string::npos);
    // Searching from the start of the check list leaves out any entry before it. Here the md5 is
    // the header's own, unlike the code table, which has that of the served bytes.
    EXPECT_NE(check.find("<Item name=\"core.swf\" md5=\"" + c + "\"/>", list), std::string::npos) << check;
    // A file published without a header is listed before the check list but not in it.
    EXPECT_EQ(check.find("a.png", list), std::string::npos);
    // The header's md5 opens the module: five bytes, the md5 text, the module.
    EXPECT_EQ(served.substr(5, 32), c);
    EXPECT_EQ(served.substr(37), module);
}

TEST_F(VersionTablesTest, ATableFollowsWhatIsPublishedAndAStaleVersionIsNotFound) {
    const std::string first = server.resources().publish("/br/s1/res/x.png", "one");
    EXPECT_NE(inflated(inflated(fetched("/br/s1/res_md5.dat"))).find(first), std::string::npos);
    const std::string second = server.resources().publish("/br/s1/res/x.png", "two");
    // Fetched again, as the server must answer from what is published now and not from the table
    // it sent before.
    const std::string table = inflated(inflated(fetched("/br/s1/res_md5.dat")));
    EXPECT_EQ(table.find(first), std::string::npos);
    EXPECT_NE(table.find(second), std::string::npos);
    // The first md5 no longer matches the content, so that name is not found, while the new one
    // serves the new bytes.
    EXPECT_EQ(client->Get("/br/s1/res/x_" + first + ".png")->status, 404);
    EXPECT_EQ(client->Get("/br/s1/res/x_" + second + ".png")->body, "two");
    // Another platform's lists hold only what is published below its own root.
    EXPECT_EQ(server.versionTable("es", Table::Check).find("x.png"), std::string::npos);
}
