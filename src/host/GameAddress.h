// A game page address taken apart: query, base, directory and host, and the login values of its query.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

struct GameAddress {
    // The login values copied from the game page's query, in this order.
    static constexpr std::array<std::u16string_view, 6> GAME_PARAMS{u"user", u"key", u"site", u"p2", u"rid", u"logintype"};

    std::u16string query;      // after the first "?", empty without one
    std::u16string base;       // before the first "?"
    std::u16string directory;  // the base up to and including its last "/"
    std::u16string host;       // the third piece of the base split at "/"

    static GameAddress parse(std::u16string_view address);

    // The first query piece whose name (lower-cased) is `name`, its value decoded as a URI
    // component, or undecoded when the decoding fails; none without a match.
    static std::optional<std::u16string> param(std::u16string_view query, std::u16string_view name);

    // The preloader's movie parameters: the login values found in the query, then http, config, base.
    std::vector<std::pair<std::u16string, std::u16string>> movieParameters() const;
};

// The address as it may stand in the log: without the values of its query, where login keys travel.
std::u16string withoutQuery(std::u16string_view address);
// The text with every http or https address in it (letters in any case) stripped of its query
// values and its fragment: "http://h/a?user=u&key=k#x" becomes "http://h/a?user=&key=". An
// address ends at a blank, a quote or an angle bracket.
std::u16string withoutQueryValues(std::u16string_view text);

}  // namespace host
