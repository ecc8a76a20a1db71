/*
 * Reads typed values out of JSON objects and stops with a runtime_error at the first value of the
 * wrong kind. The readers that take a key return the caller's fallback when it is absent; a key
 * that is present must have the right type, so an explicit null fails too. They all report through
 * fail, which puts the caller's "where" before the message.
 */
#include "DescriptionFields.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "flash/core/Utf8.h"

namespace swfkit {

using nlohmann::json;
using flash::swf::Rgba;

// Being noreturn, it may end a branch or a function that has no value to return.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

void allowOnly(const json& o, std::initializer_list<const char*> keys, const std::string& where) {
    if (!o.is_object()) fail(where, "expected an object");
    for (const auto& item : o.items()) {
        const std::string& key = item.key();
        // The lambda compares characters; a plain find with a const char* would compare addresses.
        if (std::find_if(keys.begin(), keys.end(), [&](const char* k) { return key == k; }) == keys.end())
            fail(where, "unknown key \"" + key + "\"");
    }
}

double number(const json& o, const char* key, double fallback, const std::string& where) {
    if (!o.contains(key)) return fallback;
    const auto& v = o.at(key);
    if (!v.is_number()) fail(where, std::string("\"") + key + "\" must be a number");
    return v.get<double>();
}

bool flag(const json& o, const char* key, bool fallback, const std::string& where) {
    if (!o.contains(key)) return fallback;
    const auto& v = o.at(key);
    if (!v.is_boolean()) fail(where, std::string("\"") + key + "\" must be true or false");
    return v.get<bool>();
}

std::string text(const json& o, const char* key, const std::string& fallback, const std::string& where) {
    if (!o.contains(key)) return fallback;
    const auto& v = o.at(key);
    if (!v.is_string()) fail(where, std::string("\"") + key + "\" must be a text");
    return v.get<std::string>();
}

std::vector<double> numbers(const json& v, size_t count, const std::string& where) {
    // The length is tested first, so callers may index the result up to count - 1 unchecked.
    if (!v.is_array() || v.size() != count) fail(where, "expected " + std::to_string(count) + " numbers");
    std::vector<double> out;
    for (const auto& n : v) {
        if (!n.is_number()) fail(where, "expected numbers");
        out.push_back(n.get<double>());
    }
    return out;
}

uint8_t byteOf(double unit) {
    // Rounds, then clamps: 0.5 gives 127.5 and so 128, while 1.2 gives 306 and so 255.
    return static_cast<uint8_t>(std::clamp(std::lround(unit * 255), 0L, 255L));
}

Rgba colorOf(const json& v, double alpha, const std::string& where) {
    uint32_t rgb = 0;
    if (v.is_number_unsigned() || v.is_number_integer()) {
        rgb = v.get<uint32_t>();
    } else if (v.is_string()) {
        const auto s = v.get<std::string>();
        // Testing length and digits first means stoul sees exactly six hex digits.
        if (s.size() != 7 || s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            fail(where, "colour \"" + s + "\" is not #rrggbb");
        rgb = static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16));
    } else {
        fail(where, "a colour is #rrggbb or a number");
    }
    // Each cast keeps the low eight bits: 0x336699 gives 0x33, 0x66 and 0x99.
    return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), byteOf(alpha)};
}

std::u16string u16(const std::string& s) {
    return flash::fromUtf8(s);
}

}  // namespace swfkit
