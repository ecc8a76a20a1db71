/*
 * Checks the search of a login page for its first form and first link, and the resolving of a
 * reference against the page's address. All input is literal text, so nothing is fetched.
 */
#include "standin/login/PageLinks.h"

#include <gtest/gtest.h>

namespace standin {

TEST(PageLinks, FormAndLinkOfAPage) {
    const auto form = PageLinks::firstForm("<html><FORM Method=POST action=\"/br/login?a=1&amp;b=2\"><input></form>");
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->post);
    EXPECT_EQ(form->action, "/br/login?a=1&b=2");
    // The tag name has to match whole: "formula" begins with "form", and "abbr" below begins with
    // "a", yet neither counts.
    EXPECT_FALSE(PageLinks::firstForm("<formula>no form</formula>"));
    EXPECT_EQ(PageLinks::firstLink("<p><a class='x' href='/br/play'>Server 1</a><a href=\"/other\">"), "/br/play");
    EXPECT_FALSE(PageLinks::firstLink("<abbr>no link</abbr>"));
    // A tag that never reaches its ">" gives no link, although its href value is complete.
    EXPECT_FALSE(PageLinks::firstLink("<a href=\"/unclosed"));
}

// The base's query and last path segment give way to a relative reference, while an empty
// reference keeps the page itself.
TEST(PageLinks, ResolvesAgainstThePageAddress) {
    struct Case { std::string base, ref, out; };
    const std::vector<Case> cases = {
        {"http://h:1/br/", "/br/login", "http://h:1/br/login"},
        {"http://h:1/br/servers?x=1", "play", "http://h:1/br/play"},
        {"http://h:1", "play", "http://h:1/play"},
        {"http://h:1/br/", "https://other/x", "https://other/x"},
        {"http://h:1/br/", "//cdn/x", "http://cdn/x"},
        {"http://h:1/br/page", "", "http://h:1/br/page"},
    };
    for (const auto& c : cases) EXPECT_EQ(PageLinks::resolve(c.base, c.ref), c.out) << c.base << " " << c.ref;
}

TEST(PageLinks, HostileMarkupEndsQuietly) {
    // The results are ignored, as returning without a crash or an exception is the whole demand.
    // The NUL string uses the count constructor because a "\0" literal would convert to an empty
    // string.
    for (const std::string& html : std::vector<std::string>{"<", "<a", "<a href=", "<a href='", "<form action", "<<<<a>>>", std::string(1, '\0')}) {
        PageLinks::firstForm(html);
        PageLinks::firstLink(html);
    }
}

}  // namespace standin
