/*
 * Converts between numbers and UTF-16 text by the runtime's rules, independent of the locale. Text
 * to number goes through one strict path: decimalLiteral() checks the grammar and yields ASCII,
 * and parseDecimal() turns that into a double. parseFloat() cuts out the longest valid prefix and
 * hands it to stringToNumber(), and parseInt() uses parseDecimal() for radix 10. Number to text
 * takes the shortest round-trip digits and lays them out again in plain or exponent form.
 */
#include "flash/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace flash {

bool isWhiteSpace(char16_t c) {
    switch (c) {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0:
        case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Validates the decimal literal grammar and returns its ASCII form, or "" when invalid. The sign
// is left out: from_chars takes no '+'.
std::string decimalLiteral(std::u16string_view s, bool& negative) {
    size_t i = 0;
    std::string out;
    negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    size_t intDigits = 0, fracDigits = 0;
    while (i < s.size() && isDigit(s[i])) out.push_back(static_cast<char>(s[i++])), ++intDigits;
    if (i < s.size() && s[i] == u'.') {
        out.push_back('.');
        ++i;
        while (i < s.size() && isDigit(s[i])) out.push_back(static_cast<char>(s[i++])), ++fracDigits;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, while "." and a lone
    // sign do not.
    if (intDigits + fracDigits == 0) return {};
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        std::string exp = "e";
        size_t j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) exp.push_back(static_cast<char>(s[j++]));
        size_t expDigits = 0;
        while (j < s.size() && isDigit(s[j])) exp.push_back(static_cast<char>(s[j++])), ++expDigits;
        // An exponent without digits voids the whole literal, so "1e" is NaN for stringToNumber().
        // parseFloat() drops such a tail before it gets here.
        if (expDigits == 0) return {};
        out += exp;
        i = j;
    }
    // Anything left over makes the text invalid: "12px" yields the empty string, which the caller
    // reads as NaN.
    return i == s.size() ? out : std::string{};
}

// Correctly rounded and locale-free; out-of-range magnitudes become Infinity or 0 as in the runtime.
double parseDecimal(const std::string& literal, bool negative) {
    double v = 0;
    const auto res = std::from_chars(literal.data(), literal.data() + literal.size(), v);
    // from_chars reports overflow and underflow with the same code and leaves v unchanged, so the
    // result has to be chosen here.
    if (res.ec == std::errc::result_out_of_range) {
        // Tell overflow from underflow by the exponent's sign and the digits before it.
        const size_t e = literal.find_first_of("eE");
        const std::string mantissa = literal.substr(0, e);
        const bool allZero = mantissa.find_first_not_of("0.") == std::string::npos;
        long exp = 0;
        if (e != std::string::npos) {
            const char* p = literal.c_str() + e + 1;
            exp = std::strtol(p, nullptr, 10);
        }
        const size_t dot = mantissa.find('.');
        const size_t lead = mantissa.find_first_not_of('0');
        // Counts the digits before the point without leading zeros, to weigh them against the
        // exponent. "123e400" gives 3 + 400, which is Infinity; "1e-400" gives 1 - 400, which is
        // 0.
        const long intDigits = static_cast<long>(dot == std::string::npos ? mantissa.size() : dot) - static_cast<long>(lead);
        // In doubles: an exponent that strtol saturated would overflow the sum.
        v = (allZero || double(exp) + double(intDigits) < 0) ? 0.0 : std::numeric_limits<double>::infinity();
    }
    // Negating after the parse keeps the sign of zero, so "-0" gives -0.
    return negative ? -v : v;
}

}  // namespace

double stringToNumber(std::u16string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && isWhiteSpace(text[b])) ++b;
    while (e > b && isWhiteSpace(text[e - 1])) --e;
    const std::u16string_view s = text.substr(b, e - b);
    if (s.empty()) return 0.0;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Only an unsigned prefix with at least one character after it counts as hexadecimal. "0x" and
    // "-0x10" fall through to the decimal grammar, which stops at the x and makes them NaN.
    if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        double v = 0;
        for (size_t i = 2; i < s.size(); ++i) {
            const int h = hexDigitValue(s[i]);
            if (h < 0) return nan;
            v = v * 16 + h;
        }
        return v;
    }
    if (s == u"Infinity" || s == u"+Infinity") return std::numeric_limits<double>::infinity();
    if (s == u"-Infinity") return -std::numeric_limits<double>::infinity();
    bool negative = false;
    const std::string literal = decimalLiteral(s, negative);
    if (literal.empty()) return nan;
    return parseDecimal(literal, negative);
}

double parseInt(std::u16string_view s, int32_t radix) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    size_t i = 0;
    while (i < s.size() && isWhiteSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    if (radix == 0 || radix == 16) {
        // The prefix is consumed even when no digit follows, so "0x" ends as NaN. With radix 10 it
        // is not recognized, and "0x1F" reads as 0.
        if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
            i += 2;
            radix = 16;
        }
    }
    if (radix == 0) radix = 10;
    if (radix < 2 || radix > 36) return nan;
    auto digit = [radix](char16_t c) -> int {
        // 99 lies above every allowed radix, so a character that is neither digit nor letter comes
        // out as -1.
        int d = 99;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        else if (c >= u'a' && c <= u'z') d = c - u'a' + 10;
        else if (c >= u'A' && c <= u'Z') d = c - u'A' + 10;
        return d < radix ? d : -1;
    };
    const size_t begin = i;
    while (i < s.size() && digit(s[i]) >= 0) ++i;
    if (i == begin) return nan;
    double v = 0;
    if (radix == 10) {
        // Decimal digits round correctly through the decimal parser, also past 2^53.
        std::string digits(s.begin() + begin, s.begin() + i);
        v = parseDecimal(digits, false);
    } else {
        for (size_t k = begin; k < i; ++k) v = v * radix + digit(s[k]);
    }
    return negative ? -v : v;
}

double parseFloat(std::u16string_view s) {
    size_t i = 0;
    while (i < s.size() && isWhiteSpace(s[i])) ++i;
    s = s.substr(i);
    size_t signEnd = 0;
    if (!s.empty() && (s[0] == u'+' || s[0] == u'-')) signEnd = 1;
    if (s.substr(signEnd).starts_with(u"Infinity"))
        return (signEnd && s[0] == u'-' ? -1 : 1) * std::numeric_limits<double>::infinity();
    // The longest prefix that is a decimal literal: digits, fraction, then an exponent only
    // when it has digits.
    size_t e = signEnd, digits = 0;
    while (e < s.size() && isDigit(s[e])) ++e, ++digits;
    if (e < s.size() && s[e] == u'.') {
        ++e;
        while (e < s.size() && isDigit(s[e])) ++e, ++digits;
    }
    if (digits == 0) return std::numeric_limits<double>::quiet_NaN();
    // The exponent joins the prefix only if digits follow it: "2e3x" is cut to "2e3", but "2e+x"
    // to "2".
    if (e < s.size() && (s[e] == u'e' || s[e] == u'E')) {
        size_t x = e + 1;
        if (x < s.size() && (s[x] == u'+' || s[x] == u'-')) ++x;
        const size_t expStart = x;
        while (x < s.size() && isDigit(s[x])) ++x;
        if (x > expStart) e = x;
    }
    // The prefix is already a valid decimal literal, so this cannot fail on it. For "0x1F" the
    // prefix is just "0", which is why hexadecimal is never read.
    return stringToNumber(s.substr(0, e));
}

std::u16string numberToString(double v) {
    if (std::isnan(v)) return u"NaN";
    // Also catches -0, which prints without its sign.
    if (v == 0) return u"0";
    if (std::isinf(v)) return v > 0 ? u"Infinity" : u"-Infinity";
    std::u16string out;
    if (v < 0) {
        out.push_back(u'-');
        v = -v;
    }
    // Shortest round-trip digits in scientific form: d[.ddd]e[+-]x.
    char buf[64];
    // The shortest form has at most 17 digits plus a point and a short exponent, so the buffer
    // cannot run out and the error code needs no check.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    const size_t ePos = sci.find('e');
    std::string digits;
    for (size_t i = 0; i < ePos; ++i)
        if (sci[i] != '.') digits.push_back(sci[i]);
    const int exp10 = std::atoi(sci.c_str() + ePos + 1);
    const int k = static_cast<int>(digits.size());
    // k is the number of digits and n the position of the decimal point within them. 123.45
    // arrives as 1.2345e+02, so k is 5 and n is 3, and the second branch prints "123", a point and
    // "45".
    const int n = exp10 + 1;
    auto put = [&out](std::string_view s) { out.append(s.begin(), s.end()); };
    // Integers up to 21 digits are padded with zeros: 1e20 has n = 21 and prints in full, 1e21 has
    // n = 22 and goes to the exponent form.
    if (k <= n && n <= 21) {
        put(digits);
        out.append(static_cast<size_t>(n - k), u'0');
    } else if (0 < n && n <= 21) {
        put(std::string_view(digits).substr(0, n));
        out.push_back(u'.');
        // Small fractions get -n zeros after the point. 0.000001 has n = -5 and prints plainly;
        // 0.0000001 has n = -6 and becomes "1e-7".
        put(std::string_view(digits).substr(n));
    } else if (-6 < n && n <= 0) {
        put("0.");
        out.append(static_cast<size_t>(-n), u'0');
        put(digits);
    } else {
        out.push_back(static_cast<char16_t>(digits[0]));
        if (k > 1) {
            out.push_back(u'.');
            put(std::string_view(digits).substr(1));
        }
        out.push_back(u'e');
        out.push_back(n - 1 >= 0 ? u'+' : u'-');
        put(std::to_string(std::abs(n - 1)));
    }
    return out;
}

std::u16string intToString(int64_t value) {
    const std::string s = std::to_string(value);
    return std::u16string(s.begin(), s.end());
}

// Wraps modulo 2^32 after dropping the fraction, with NaN and the infinities as 0. fmod keeps the
// sign of its argument, so a negative remainder is shifted up: -1 becomes 4294967295. The
// reduction comes before the cast because casting an out-of-range double is undefined.
uint32_t toUint32(double v) {
    if (!std::isfinite(v)) return 0;
    double t = std::trunc(v);
    t = std::fmod(t, 4294967296.0);
    if (t < 0) t += 4294967296.0;
    return static_cast<uint32_t>(t);
}

int32_t toInt32(double v) {
    // Reads the same 32 bits as signed, so 3000000000 becomes -1294967296.
    return static_cast<int32_t>(toUint32(v));
}

int hexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace flash
