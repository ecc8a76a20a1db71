// A movie read for loading: its records with the indexes the runtime uses (symbols by id, classes
// by name, timelines, code blocks with their constant pools).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "flash/core/Value.h"
#include "flash/swf/AbcFile.h"
#include "flash/swf/Movie.h"
#include "flash/swf/TimelineFrames.h"

namespace flash {
class Object;
}

namespace flash::swf {

class MovieDefinition {
public:
    // A code block: the native library its name field names, and its pool and classes.
    struct CodeBlock {
        std::u16string library;
        AbcFile abc;
    };

    // Reads and indexes a movie; FormatError for a movie or code block that cannot be read.
    static std::shared_ptr<const MovieDefinition> read(std::span<const uint8_t> bytes);
    explicit MovieDefinition(Movie movie);
    MovieDefinition(const MovieDefinition&) = delete;
    MovieDefinition& operator=(const MovieDefinition&) = delete;

    const Movie& movie() const { return movie_; }
    const MovieHeader& header() const { return movie_.header; }
    // 3 for movies whose file attributes say so, else 2 (the older script format).
    int actionScriptVersion() const;
    // Whether the movie carries code of either script format.
    bool hasCode() const { return hasCode_; }

    // A definition tag (shape, bitmap, edit text, sprite) by symbol id, or null.
    const Tag* definition(uint16_t id) const;
    const TimelineFrames& mainTimeline() const { return main_; }
    // The timeline of a sprite symbol, or null when the id names no sprite.
    const TimelineFrames* spriteTimeline(uint16_t id) const;
    // The class linked to a symbol, and the symbol of a class.
    const std::u16string* classOf(uint16_t id) const;
    std::optional<uint16_t> symbolOf(std::u16string_view className) const;
    // The class of the main timeline (symbol 0), or "".
    std::u16string documentClass() const;

    const std::vector<CodeBlock>& code() const { return code_; }
    // The text at an index of the first code block's string pool, or null. Native code of the
    // movie calls operations by the names there, so that a host that rewrites the pool changes
    // which operation a call reaches.
    const std::u16string* poolString(uint32_t index) const;
    // Calls `target`'s operation named by the pool string at `index`; ReferenceError when the pool
    // has no such string.
    Value callByPool(Object& target, uint32_t index, std::span<const Value> args = {}) const;

private:
    Movie movie_;
    bool hasCode_ = false;
    std::map<uint16_t, const Tag*> definitions_;
    std::map<uint16_t, TimelineFrames> sprites_;
    std::map<uint16_t, std::u16string> classOf_;
    std::map<std::u16string, uint16_t, std::less<>> symbolOf_;
    TimelineFrames main_;
    std::vector<CodeBlock> code_;
};

}  // namespace flash::swf
