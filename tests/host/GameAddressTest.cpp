#include "host/GameAddress.h"

#include <gtest/gtest.h>

namespace host {

TEST(GameAddress, PiecesOfAnAddress) {
    const auto a = GameAddress::parse(u"http://127.0.0.1:8080/br/s1/game.html?user=a&key=b?c");
    EXPECT_EQ(a.query, u"user=a&key=b?c");
    EXPECT_EQ(a.base, u"http://127.0.0.1:8080/br/s1/game.html");
    EXPECT_EQ(a.directory, u"http://127.0.0.1:8080/br/s1/");
    EXPECT_EQ(a.host, u"127.0.0.1:8080");
}

TEST(GameAddress, WithoutQueryTheDirectoryComesFromTheWholeAddress) {
    const auto a = GameAddress::parse(u"http://host/s1/game.html");
    EXPECT_EQ(a.query, u"");
    EXPECT_EQ(a.directory, u"http://host/s1/");
    const auto params = a.movieParameters();
    ASSERT_EQ(params.size(), 3u);  // no login values, only the host's own three
    EXPECT_EQ(params[0], (std::pair<std::u16string, std::u16string>{u"http", u"https:"}));
    EXPECT_EQ(params[1].second, u"http://host/s1/config.xml");
    EXPECT_EQ(params[2].second, u"http://host/s1/");
}

TEST(GameAddress, QueryRule) {
    struct Case { std::u16string query; std::u16string name; std::optional<std::u16string> value; };
    const std::vector<Case> cases = {
        {u"User=ana", u"user", u"ana"},                // names compare lower-cased
        {u"rid=&site=x", u"rid", u""},                 // nothing after "=" is the empty text
        {u"user=a%20b+c", u"user", u"a b+c"},          // an escaped blank decodes, a plus stays
        {u"user=100%", u"user", u"100%"},              // a malformed escape passes undecoded
        {u"user=%E9", u"user", u"%E9"},                // so does an escape that is not UTF-8
        {u"site=1&site=2", u"site", u"1"},             // the first piece wins
        {u"=x&site&site=3", u"site", u"3"},            // pieces without a name or "=" are skipped
        {u"key=a=b", u"key", u"a=b"},                  // the value runs after the first "="
        {u"users=a", u"user", std::nullopt},
        {u"", u"user", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameAddress::param(c.query, c.name), c.value) << std::string(c.query.begin(), c.query.end());
}

TEST(GameAddress, MovieParametersKeepTheirOrder) {
    const auto params =
        GameAddress::parse(u"http://h/s1/game.html?logintype=2&key=k&user=u&site=s&p2=p&rid=r&extra=1").movieParameters();
    std::vector<std::u16string> names;
    for (const auto& [name, value] : params) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"user", u"key", u"site", u"p2", u"rid", u"logintype", u"http",
                                                  u"config", u"base"}));
}

TEST(GameAddress, LoggedAddressesLoseTheirQuery) {
    EXPECT_EQ(withoutQuery(u"http://h/s1/game.html?user=u&key=secret"), u"http://h/s1/game.html");
    EXPECT_EQ(withoutQuery(u"http://h/a.swf#k=1"), u"http://h/a.swf");
    EXPECT_EQ(withoutQuery(u"plain"), u"plain");
}

}  // namespace host
