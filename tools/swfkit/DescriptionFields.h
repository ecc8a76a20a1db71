// Reading the fields of a JSON description: each reader names the part of the description that is
// wrong in the runtime_error it throws.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flash/swf/Records.h"

namespace swfkit {

[[noreturn]] void fail(const std::string& where, const std::string& what);
// An object with no keys but these.
void allowOnly(const nlohmann::json& o, std::initializer_list<const char*> keys, const std::string& where);
double number(const nlohmann::json& o, const char* key, double fallback, const std::string& where);
bool flag(const nlohmann::json& o, const char* key, bool fallback, const std::string& where);
std::string text(const nlohmann::json& o, const char* key, const std::string& fallback, const std::string& where);
// A list of exactly `count` numbers.
std::vector<double> numbers(const nlohmann::json& v, size_t count, const std::string& where);
// 0 to 1 as a byte.
uint8_t byteOf(double unit);
// "#rrggbb" or a number 0xRRGGBB; alpha from 0 to 1.
flash::swf::Rgba colorOf(const nlohmann::json& v, double alpha, const std::string& where);
std::u16string u16(const std::string& s);

}  // namespace swfkit
