# Writes the files under ROOT into a C++ source (OUTPUT) as byte arrays, keyed by their path
# below ROOT, for ContentFiles.h. Run at build time: cmake -DROOT=... -DOUTPUT=... -P EmbedContent.cmake
# Optional: -DPATTERN=*.swf (which files), -DFUNCTION=name and -DHEADER=gameserver/X.h (what declares it).
if(NOT PATTERN)
  set(PATTERN "*")
endif()
if(NOT FUNCTION)
  set(FUNCTION "contentFiles")
endif()
if(NOT HEADER)
  set(HEADER "gameserver/ContentFiles.h")
endif()
file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${PATTERN}")
list(SORT files)
set(arrays "")
set(entries "")
set(i 0)
foreach(f IN LISTS files)
  file(READ "${ROOT}/${f}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char file${i}[] = {${bytes}0};\n")
  string(APPEND entries "        {\"${f}\", std::string(reinterpret_cast<const char*>(file${i}), ${size})},\n")
  math(EXPR i "${i} + 1")
endforeach()
set(source "// Written at build time from ${ROOT} by EmbedContent.cmake.
#include \"${HEADER}\"

namespace gameserver {
namespace {
${arrays}}  // namespace

const std::map<std::string, std::string>& ${FUNCTION}() {
    static const std::map<std::string, std::string> files = {
${entries}    };
    return files;
}

}  // namespace gameserver
")
file(WRITE "${OUTPUT}.tmp" "${source}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
