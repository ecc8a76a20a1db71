/*
 * Plays a sprite's timeline by keeping a map from depth to placement and bringing a container's
 * children in line with it. `apply` folds one frame's place and remove tags into such a map, and
 * `show` compares the result with the map last shown, removing, creating or updating children.
 * `constructFrame` steps on from the current map when the next frame is wanted and otherwise
 * rebuilds from frame 1. Both entry points record the frame they showed, so that later steps can
 * build on it.
 */
#include "flash/swf/SpriteTimeline.h"

#include "flash/display/MovieClip.h"
#include "flash/swf/ArtBuilder.h"
#include "flash/swf/PlacedFilters.h"
#include "flash/swf/Tags.h"

namespace flash::swf {
namespace {

// Scale and skew become plain factors and translation becomes pixels: a scaleX of 0x20000 gives 2,
// a translateX of 50 twips gives 2.5.
geom::Affine affine(const Matrix& m) {
    return {m.scaleX / double(kFixedOne),     m.rotateSkew0 / double(kFixedOne),   m.rotateSkew1 / double(kFixedOne),
            m.scaleY / double(kFixedOne),     m.translateX / double(kTwipsPerPixel), m.translateY / double(kTwipsPerPixel)};
}

// Only the multipliers are fixed point, so 128 becomes 0.5; the added terms are passed on in their
// own units.
geom::ColorAdjust colorAdjust(const ColorTransform& c) {
    return {c.redMult / 256.0, c.greenMult / 256.0, c.blueMult / 256.0, c.alphaMult / 256.0,
            double(c.redAdd),  double(c.greenAdd),  double(c.blueAdd),  double(c.alphaAdd)};
}

// A named timeline child is also a property of its parent, as the runtime's timelines make it.
void nameOnParent(display::DisplayObjectContainer& parent, const std::u16string& name, const Value& child) {
    if (name.empty()) return;
    try {
        if (parent.classInfo().findProperty(name))
            parent.setProperty(name, child);
        else
            parent.setDynamic(name, child);
    } catch (const Error&) {
        // A declared property of another type keeps its value.
    }
}

}  // namespace

SpriteTimeline::SpriteTimeline(std::shared_ptr<const ArtBuilder> art, const TimelineFrames& frames)
    : art_(std::move(art)), frames_(frames) {}

std::vector<display::Timeline::Label> SpriteTimeline::labels() const {
    std::vector<Label> out;
    for (const auto& l : frames_.labels) out.push_back({l.name, l.frame});
    return out;
}

// `frame` counts from 1 and must be within the timeline; this is not checked here.
void SpriteTimeline::apply(State& state, int32_t frame) const {
    // The flags describe this frame alone, so those left by the frame before are cleared first.
    for (auto& [depth, p] : state) p.fresh = p.changed = false;
    for (const Tag* tag : frames_.frames[static_cast<size_t>(frame - 1)].changes) {
        if (const auto* r = std::get_if<RemoveObject>(tag)) {
            state.erase(r->depth);
            continue;
        }
        const auto& p = std::get<PlaceObject>(*tag);
        auto it = state.find(p.depth);
        // Without the move flag, a tag replaces whatever is at the depth and starts from default
        // settings. With it, a new character id makes the placement fresh but keeps its matrix,
        // name and other settings.
        if (!p.move || it == state.end()) {
            if (!p.characterId) continue;  // a change to an empty depth
            Placement fresh;
            fresh.character = *p.characterId;
            fresh.fresh = true;
            it = state.insert_or_assign(p.depth, fresh).first;
        } else if (p.characterId && *p.characterId != it->second.character) {
            it->second.character = *p.characterId;
            it->second.fresh = true;
        }
        Placement& at = it->second;
        if (p.matrix) at.matrix = *p.matrix;
        if (p.colorTransform) at.colorTransform = *p.colorTransform;
        if (p.name) at.name = *p.name;
        if (p.clipDepth) at.clipDepth = p.clipDepth;
        if (p.version >= 3) {
            // Points into the tag instead of copying the list, so the tags must outlive the state.
            // `setUp` compares this address to tell whether the list is a new one.
            if (!p.filters.empty()) at.filters = &p.filters;
            if (p.blendMode) at.blendMode = p.blendMode;
            if (p.bitmapCache) at.cacheAsBitmap = p.bitmapCache;
            if (p.visible) at.visible = p.visible;
        }
        at.changed = true;
    }
}

void SpriteTimeline::show(display::DisplayObjectContainer& container, State next) {
    for (const auto& [depth, p] : state_) {
        auto it = next.find(depth);
        // A child survives only if its depth is still in use, by the same character, and was not
        // placed anew.
        if (it != next.end() && !it->second.fresh && it->second.character == p.character) continue;
        if (auto child = container.childAtDepth(depth)) {
            // The property is deleted only while it still holds this child; a value that a script
            // put there stays.
            if (!p.name.empty())
                if (const Value* v = container.findDynamic(p.name); v && v->objectPtr() == child.get())
                    container.deleteProperty(p.name);
            container.removeChild(child);
        }
    }
    for (auto& [depth, p] : next) {
        auto child = container.childAtDepth(depth);
        // The child may be gone although the state still lists it, for instance after a script
        // removed it; it is then created again. The count test comes before `state_[depth]` so
        // that the lookup never inserts an entry.
        const bool keep = child && !p.fresh && state_.count(depth) && state_[depth].character == p.character;
        if (!keep) {
            child = art_->instantiate(p.character);
            if (!child) continue;
            // A new object has none of the placement's settings yet, so all of them are applied
            // even if no tag touched the depth in this frame.
            p.changed = true;
        }
        if (p.changed) {
            child->setMatrix(affine(p.matrix));
            if (p.colorTransform) child->setColorAdjust(colorAdjust(*p.colorTransform));
            if (!p.name.empty()) child->setName(p.name);
            const auto was = state_.find(depth);
            // The earlier placement is passed only for a kept child; a new one has no filters to
            // preserve.
            setUp(*child, p, keep && was != state_.end() ? &was->second : nullptr);
        }
        if (!keep) {
            container.placeAtDepth(child, depth);
            nameOnParent(container, p.name, Value(child));
        }
    }
    // Replaced last, because both loops compare against the old state.
    state_ = std::move(next);
}

void SpriteTimeline::setUp(display::DisplayObject& child, const Placement& p, const Placement* was) {
    if (p.clipDepth) child.setClipDepth(*p.clipDepth);
    if (p.blendMode) child.setBlendMode(display::blendModeOfByte(*p.blendMode));
    if (p.cacheAsBitmap) child.setCacheAsBitmap(*p.cacheAsBitmap != 0);
    if (p.visible) child.setVisible(*p.visible != 0);
    // A list placed again unchanged keeps the filters made of it (and any kept layer).
    if (p.filters && (!was || was->filters != p.filters)) child.setFilters(placedFilters(*p.filters));
}

void SpriteTimeline::constructFrame(display::MovieClip& clip, int32_t frame) {
    if (frame < 1 || frame > totalFrames()) return;
    State next;
    // Showing the same frame again does not count as a step and takes the rebuild path below.
    // Going from frame 5 to 3 applies frames 1, 2 and 3 to an empty state.
    if (frame == shown_ + 1) {
        next = state_;
        apply(next, frame);
    } else {
        // A jump: the state of the frame from the start, and every placement counts as changed.
        for (int32_t f = 1; f <= frame; ++f) apply(next, f);
        for (auto& [depth, p] : next) {
            p.changed = true;
            auto old = state_.find(depth);
            // After the replay, the flag only tells what the last frame did, so it is worked out
            // again against what is on show. The same character at the same depth keeps its object
            // across the jump.
            p.fresh = old == state_.end() || old->second.character != p.character;
        }
    }
    show(clip, std::move(next));
    shown_ = frame;
}

// Starts from an empty state, so every placement is fresh and children from an earlier state are
// replaced. It needs a timeline of at least one frame; `constructFrame` can then go on with frame
// 2 as a plain step.
void SpriteTimeline::placeFirstFrame(display::DisplayObjectContainer& container) {
    State next;
    apply(next, 1);
    show(container, std::move(next));
    shown_ = 1;
}

}  // namespace flash::swf
