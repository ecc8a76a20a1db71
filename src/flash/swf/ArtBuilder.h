// Turns a loaded movie's symbols into display objects: shapes into vector drawing, bitmaps into
// pixels, edit texts into text fields, sprites into clips with timelines; and gives a class's
// instances the art of the symbol linked to it.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "flash/swf/ArtClass.h"
#include "flash/swf/MovieDefinition.h"

namespace flash::system {
class ApplicationDomain;
}
namespace flash::display {
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
class LoaderInfo;
class MovieClip;
}  // namespace flash::display

namespace flash::swf {

class ArtBuilder : public ArtProvider, public std::enable_shared_from_this<ArtBuilder> {
public:
    // The domain gives the classes linked to placed symbols; the loader record marks the root.
    ArtBuilder(std::shared_ptr<const MovieDefinition> movie, std::weak_ptr<system::ApplicationDomain> domain,
               std::weak_ptr<display::LoaderInfo> info);

    const MovieDefinition& movie() const { return *movie_; }

    // A new display object for a symbol placed on a timeline: an instance of its linked class, or
    // of the runtime class of its kind; null for an id that names nothing placeable.
    std::shared_ptr<display::DisplayObject> instantiate(uint16_t id) const;

    // Symbol 0 is the main timeline.
    void attachArt(Object& instance, uint16_t symbol) const override;
    std::vector<Value> constructorArguments(uint16_t symbol, std::span<const Value> given) const override;

    // The movie's root: an instance of the document class (or a plain clip), marked as the root
    // of the loader record, with the main timeline's first frame placed.
    std::shared_ptr<display::DisplayObject> makeRoot() const;

    // The shared pixels of a bitmap symbol (decoded once), or null.
    std::shared_ptr<display::BitmapData> bitmap(uint16_t id) const;

private:
    void attachTimeline(Object& instance, const TimelineFrames& frames) const;
    void drawShape(Object& instance, const DefineShape& shape) const;
    void setUpText(Object& instance, const DefineEditText& text) const;
    void fillBitmapData(Object& instance, uint16_t id) const;

    std::shared_ptr<const MovieDefinition> movie_;
    std::weak_ptr<system::ApplicationDomain> domain_;
    std::weak_ptr<display::LoaderInfo> info_;
    mutable std::map<uint16_t, std::shared_ptr<display::BitmapData>> bitmaps_;
    mutable bool makingRoot_ = false;
};

}  // namespace flash::swf
