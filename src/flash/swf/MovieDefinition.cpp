/*
 * Indexes a parsed movie once, in the constructor, and then answers lookups from those indexes.
 * One pass over the top-level tags sorts them into code blocks, class links, sprites with their
 * timelines, and other definitions, noting on the way whether there is any script. Lookups hand
 * out pointers into the object's own storage, so they are valid only while the MovieDefinition
 * lives.
 */
#include "flash/swf/MovieDefinition.h"

#include "flash/core/Error.h"
#include "flash/core/NumberText.h"
#include "flash/core/Object.h"
#include "flash/swf/MovieReader.h"

namespace flash::swf {
namespace {

// Frame scripts and clip events of the older script format (DoAction, DoInitAction, clip actions).
bool isOlderScript(const Tag& t) {
    if (const auto* p = std::get_if<PlaceObject>(&t)) return !p->clipActions.empty();
    const auto* u = std::get_if<UnknownTag>(&t);
    // Tags of these codes arrive as UnknownTag, so only their number tells them apart.
    return u && (u->code == 12 || u->code == 59);
}

// Gives 0 for a tag that defines no symbol, which the constructor treats as "not a definition".
uint16_t idOf(const Tag& t) {
    if (const auto* s = std::get_if<DefineShape>(&t)) return s->id;
    if (const auto* b = std::get_if<DefineBitsLossless>(&t)) return b->id;
    if (const auto* j = std::get_if<DefineBitsJpeg>(&t)) return j->id;
    if (const auto* e = std::get_if<DefineEditText>(&t)) return e->id;
    if (const auto* p = std::get_if<DefineSprite>(&t)) return p->id;
    return 0;
}

}  // namespace

std::shared_ptr<const MovieDefinition> MovieDefinition::read(std::span<const uint8_t> bytes) {
    return std::make_shared<const MovieDefinition>(MovieReader::read(bytes));
}

MovieDefinition::MovieDefinition(Movie movie) : movie_(std::move(movie)) {
    // Walks the member, not the moved-from parameter: `definitions_` keeps addresses of these very
    // tags, so `movie_.tags` must not change afterwards. This is also why copying is deleted.
    for (const auto& tag : movie_.tags) {
        if (const auto* code = std::get_if<DoAbc>(&tag)) {
            code_.push_back({code->name, AbcFile::read(code->abc)});
            hasCode_ = true;
        } else if (const auto* links = std::get_if<SymbolClass>(&tag)) {
            for (const auto& s : links->symbols) {
                // Here the last link of an id wins, unlike the names below. With links 5 to A,
                // then 5 to B, classOf(5) is B, while both names still lead to 5.
                classOf_[s.id] = s.name;
                symbolOf_.emplace(s.name, s.id);  // the first link of a name stays
            }
        } else if (const auto* sprite = std::get_if<DefineSprite>(&tag)) {
            // Sprites need this branch ahead of the idOf one, which would match them too but build
            // no timeline and miss the scripts among their inner tags.
            definitions_.emplace(sprite->id, &tag);
            sprites_.emplace(sprite->id, TimelineFrames::of(sprite->tags));
            for (const auto& inner : sprite->tags) hasCode_ = hasCode_ || isOlderScript(inner);
        } else if (const uint16_t id = idOf(tag)) {
            definitions_.emplace(id, &tag);  // the first definition of an id stays
        } else {
            hasCode_ = hasCode_ || isOlderScript(tag);
        }
    }
    main_ = TimelineFrames::of(movie_.tags);
}

int MovieDefinition::actionScriptVersion() const {
    const auto* attributes = movie_.find<FileAttributes>();
    // A movie without a FileAttributes tag counts as the older format.
    return attributes && attributes->actionScript3() ? 3 : 2;
}

const Tag* MovieDefinition::definition(uint16_t id) const {
    auto it = definitions_.find(id);
    return it == definitions_.end() ? nullptr : it->second;
}

const TimelineFrames* MovieDefinition::spriteTimeline(uint16_t id) const {
    auto it = sprites_.find(id);
    return it == sprites_.end() ? nullptr : &it->second;
}

const std::u16string* MovieDefinition::classOf(uint16_t id) const {
    auto it = classOf_.find(id);
    return it == classOf_.end() ? nullptr : &it->second;
}

std::optional<uint16_t> MovieDefinition::symbolOf(std::u16string_view className) const {
    // The map compares with std::less<>, so a view is looked up without building a string.
    auto it = symbolOf_.find(className);
    if (it == symbolOf_.end()) return std::nullopt;
    return it->second;
}

std::u16string MovieDefinition::documentClass() const {
    const auto* name = classOf(0);
    return name ? *name : std::u16string();
}

const std::u16string* MovieDefinition::poolString(uint32_t index) const {
    // Index 0 counts as no string, and front() must not be called on an empty vector. Later code
    // blocks are not consulted.
    if (code_.empty() || index == 0) return nullptr;
    return code_.front().abc.pool.string(index);
}

// The name is looked up on every call, so the operation reached depends on the pool's text and not
// on the index alone.
Value MovieDefinition::callByPool(Object& target, uint32_t index, std::span<const Value> args) const {
    const std::u16string* name = poolString(index);
    if (!name)
        throw ReferenceError(u"the movie's constant pool has no string " + intToString(static_cast<int64_t>(index)));
    return target.callProperty(*name, args);
}

}  // namespace flash::swf
