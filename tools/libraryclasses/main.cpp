// libraryclasses: writes every class of a native library as a swfkit class list, so that a movie
// whose code names that library carries each of its classes.
//   libraryclasses LIBRARY OUTPUT.json
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "flash/core/ClassInfo.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Utf8.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: libraryclasses LIBRARY OUTPUT.json\n");
        return 2;
    }
    const flash::NativeLibrary* library = flash::NativeLibrary::find(argv[1]);
    if (!library || library->classes().empty()) {
        std::fprintf(stderr, "libraryclasses: no classes in the library \"%s\"\n", argv[1]);
        return 1;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const auto& cls : library->classes())
        list.push_back({{"name", flash::toUtf8(cls->name())}, {"base", flash::toUtf8(cls->baseName())}});
    const std::string temporary = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << list.dump(1) << "\n";
        if (!out) {
            std::fprintf(stderr, "libraryclasses: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0) return 1;
    return 0;
}
