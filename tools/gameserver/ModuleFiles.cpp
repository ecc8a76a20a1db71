/*
 * Builds three file forms as byte strings in memory; the functions are static and keep no state.
 * The avatar form is written through two helpers that put numbers and text lengths high byte
 * first.
 */
#include "gameserver/ModuleFiles.h"

#include <stdexcept>

namespace gameserver {
namespace {

// Shifting the unsigned copy keeps negative values well defined: -2 is written as FF FF FF FE.
void putInt32(std::string& out, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((u >> shift) & 0xFF));
}

void putText(std::string& out, const std::string& utf8) {
    // The length goes in two bytes, so a longer text could not be described by its prefix.
    if (utf8.size() > 0xFFFF) throw std::invalid_argument("gameserver: avatar text longer than 65535 bytes");
    out.push_back(static_cast<char>(utf8.size() >> 8));
    out.push_back(static_cast<char>(utf8.size() & 0xFF));
    out += utf8;
}

}  // namespace

// The explicit 5 is needed because the literal starts with a zero byte, at which a plain C string
// would end.
std::string ModuleFiles::withCheckHeader(std::string_view module, std::string_view md5) {
    return std::string("\x00\x01\x02\x03\x04", 5) + std::string(md5) + std::string(module);
}

// The movie's first three bytes are dropped. With 20 bytes, cut is 19, so the result is 16 leading
// bytes, byte 19, then bytes 3 to 18: 33 in all.
std::string ModuleFiles::reordered(std::string_view movie) {
    const size_t cut = 3 + TRAILING_BLOCK;
    if (movie.size() < cut) throw std::invalid_argument("gameserver: a module too short for the reordered form");
    std::string out(LEADING_BLOCK, '\0');
    for (size_t i = 0; i < LEADING_BLOCK; ++i) out[i] = static_cast<char>(0xA5 ^ i);
    out += movie.substr(cut);
    out += movie.substr(3, TRAILING_BLOCK);
    return out;
}

std::string ModuleFiles::avatar(const AvatarHeader& h, std::string_view movie) {
    std::string out;
    const auto byte = [&out](int tag, int value) {
        out.push_back(static_cast<char>(tag));
        out.push_back(static_cast<char>(value));
    };
    const auto number = [&out](int tag, int32_t value) {
        out.push_back(static_cast<char>(tag));
        putInt32(out, value);
    };
    const auto text = [&out](int tag, const std::string& value) {
        out.push_back(static_cast<char>(tag));
        putText(out, value);
    };
    if (h.sizeType) byte(1, *h.sizeType);
    if (h.standsPara) text(2, *h.standsPara);
    if (h.walksPara) text(3, *h.walksPara);
    if (h.noShadow) byte(4, *h.noShadow ? 1 : 0);
    if (h.showNamePosY) number(5, *h.showNamePosY);
    if (h.curTotalFrameX) byte(6, *h.curTotalFrameX);
    if (h.offsetY) number(7, *h.offsetY);
    if (h.attackPara) text(8, *h.attackPara);
    if (h.flight) number(9, *h.flight);
    number(16, static_cast<int32_t>(movie.size()));
    out += movie;
    return out;
}

}  // namespace gameserver
