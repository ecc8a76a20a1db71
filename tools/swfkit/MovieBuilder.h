// Builds a movie from a JSON description: header, code (native library, classes, pool strings) and art.
#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flash/swf/Movie.h"

namespace swfkit {

class MovieBuilder {
public:
    // PNG paths in the description are relative to `baseDir`.
    MovieBuilder(nlohmann::json description, std::filesystem::path baseDir);

    // Throws std::runtime_error naming the part of the description that is wrong.
    flash::swf::Movie build();
    // Every file that the movie was built from, for the build's dependency file.
    const std::vector<std::filesystem::path>& inputs() const { return inputs_; }

    static flash::swf::Movie fromFile(const std::filesystem::path& description,
                                      std::vector<std::filesystem::path>* inputs = nullptr);

private:
    struct Symbol {
        std::string name;
        const nlohmann::json* spec = nullptr;
        uint16_t id = 0;
        std::filesystem::path baseDir;  // where its PNG file lies
        uint16_t placeableId = 0;  // a bitmap is placed through a shape that shows it
        bool defined = false, visiting = false;
    };

    static nlohmann::json readJson(const std::filesystem::path& file);
    void includeParts();
    void readSymbols();
    void define(Symbol& symbol);
    void defineBitmap(Symbol& symbol);
    void defineShape(Symbol& symbol);
    void defineText(Symbol& symbol);
    void defineSprite(Symbol& symbol);
    std::vector<flash::swf::Tag> timeline(const nlohmann::json& frames, const std::string& where);
    uint16_t placeableId(const std::string& name, const std::string& where);
    Symbol& symbolNamed(const std::string& name, const std::string& where);
    uint16_t nextId();

    nlohmann::json description_;
    std::filesystem::path baseDir_;
    uint8_t version_ = 15;
    std::vector<Symbol> symbols_;
    std::vector<std::filesystem::path> symbolDirs_;  // per entry of "symbols", once includes joined
    std::map<std::string, size_t> byName_;
    std::vector<flash::swf::Tag> definitions_;
    std::vector<std::filesystem::path> inputs_;
    std::map<uint16_t, std::pair<uint16_t, uint16_t>> bitmapSizes_;
    uint16_t lastId_ = 0;
};

}  // namespace swfkit
