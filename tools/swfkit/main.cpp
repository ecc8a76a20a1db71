// swfkit: writes a movie from a JSON description (see README.md beside this file).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "MovieBuilder.h"
#include "flash/core/Error.h"
#include "flash/swf/MovieWriter.h"

namespace {

// Make-style dependency file: the movie depends on its description and every PNG it embeds.
std::string escaped(const std::filesystem::path& p) {
    std::string out;
    for (char c : p.string()) {
        if (c == ' ' || c == '#') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

void writeFile(const std::filesystem::path& path, const void* data, size_t size) {
    // A bare file name has no parent path, so there is no directory to create.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    // Written beside the target and moved over it, so that a failed run leaves no half movie.
    const auto temporary = path.string() + ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) throw std::runtime_error("cannot write " + temporary);
    }
    std::filesystem::rename(temporary, path);
}

}  // namespace

// Exits with 2 for wrong usage, 1 when the build or a write fails, and 0 on success. The first
// plain argument is the description, the second the output. A third clears the description and
// ends the loop, so the check below prints the usage.
int main(int argc, char** argv) {
    std::string description, output, depfile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--depfile" && i + 1 < argc)
            depfile = argv[++i];
        else if (description.empty())
            description = arg;
        else if (output.empty())
            output = arg;
        else
            description.clear(), i = argc;
    }
    if (description.empty() || output.empty()) {
        std::fprintf(stderr, "usage: swfkit DESCRIPTION.json OUTPUT.swf [--depfile FILE]\n");
        return 2;
    }
    try {
        std::vector<std::filesystem::path> inputs;
        const auto movie = swfkit::MovieBuilder::fromFile(description, &inputs);
        const auto bytes = flash::swf::MovieWriter::write(movie);
        // The movie is complete in memory by now, so an error in the description leaves an earlier
        // output untouched.
        writeFile(output, bytes.data(), bytes.size());
        // Written after the movie, so a failed build doesn't replace the old dependency file. The
        // result is one rule, such as `out.swf: movie.json a.png`.
        if (!depfile.empty()) {
            std::string deps = escaped(output) + ": " + escaped(description);
            for (const auto& p : inputs) deps += " " + escaped(p);
            deps += "\n";
            writeFile(depfile, deps.data(), deps.size());
        }
    } catch (const flash::Error& e) {
        // The description's path is added to the message here, while the handler below prints the
        // exception's text alone.
        std::fprintf(stderr, "swfkit: %s: %s\n", description.c_str(), e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "swfkit: %s\n", e.what());
        return 1;
    }
    return 0;
}
