// The stand-in's own content, kept as files in tools/gameserver/content and compiled in at build time.
#pragma once
#include <map>
#include <string>

namespace gameserver {

// Path below the content folder ("texts/pt/language.txt") to the file's bytes.
const std::map<std::string, std::string>& contentFiles();

}  // namespace gameserver
