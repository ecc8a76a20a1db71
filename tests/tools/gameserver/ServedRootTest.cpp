/*
 * Runs request paths through the check that turns them into a path relative to the served root, or
 * refuses them with an empty optional.
 */
#include "gameserver/ServedRoot.h"

#include <gtest/gtest.h>

using gameserver::ServedRoot;

TEST(ServedRoot, SafeRelativeKeepsEverythingBelowTheRoot) {
    using namespace std::string_view_literals;
    struct Case { std::string_view in; std::optional<std::string> out; };
    // "/" is accepted and yields an empty path, the root itself, whereas "" is refused for lacking
    // the leading slash. Two dots are refused as a whole segment but pass inside a name such as
    // "a..b". The sv suffix keeps the zero byte, where a plain literal would end.
    for (const Case& c : std::vector<Case>{
             {"/br/s1/config.xml", "br/s1/config.xml"},
             {"/br/s1/", "br/s1"},
             {"/a..b/.x", "a..b/.x"},
             {"/", ""},
             {"", std::nullopt},
             {"br/x", std::nullopt},
             {"//etc/passwd", std::nullopt},
             {"/a//b", std::nullopt},
             {"/..", std::nullopt},
             {"/a/../b", std::nullopt},
             {"/a/./b", std::nullopt},
             {"/a\\..\\b", std::nullopt},
             {"/a\0b"sv, std::nullopt},
         }) {
        const auto got = ServedRoot::safeRelative(c.in);
        ASSERT_EQ(got.has_value(), c.out.has_value()) << c.in;
        if (got) {
            EXPECT_EQ(got->string(), *c.out) << c.in;
            EXPECT_FALSE(got->is_absolute()) << c.in;
        }
    }
}
