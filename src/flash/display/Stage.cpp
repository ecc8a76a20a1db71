/*
 * Holds the stage's settings and drives its clips, focus and drawing. The player calls the frame
 * phases as a frame handler, and each phase gathers the clips anew from the display list. Pointer
 * and drag work goes to StageInput, while painting goes to StageRenderer through the mapping of
 * stageToSurface, which also turns pointer positions back into stage coordinates. The player is
 * held by a raw pointer, with a life token that tells whether it still exists.
 */
#include "flash/display/Stage.h"

#include <algorithm>
#include <cmath>

#include "flash/core/CaseMapping.h"
#include "flash/core/Registration.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Sprite.h"
#include "flash/display/StageInput.h"
#include "flash/events/FocusEvent.h"
#include "flash/events/FullScreenEvent.h"
#include "flash/render/PngCodec.h"
#include "flash/render/Renderer.h"
#include "flash/render/StageRenderer.h"

namespace flash::display {
namespace {

// Gathers clips depth first, each parent before its children. The list holds shared pointers, so
// scripts may change the display list while a caller walks the result.
void collectClips(DisplayObject& o, std::vector<std::shared_ptr<MovieClip>>& out) {
    if (auto* clip = dynamic_cast<MovieClip*>(&o)) out.push_back(clip->sharedAs<MovieClip>());
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o))
        for (const auto& child : c->children()) collectClips(*child, out);
}

}  // namespace

std::shared_ptr<Stage> Stage::current() {
    Player& player = Player::current();
    if (auto s = std::dynamic_pointer_cast<Stage>(player.stage())) return s;
    auto s = create<Stage>(player);
    player.setStage(s);
    // The player's handler is a raw pointer to the stage, which the destructor withdraws while the
    // player is alive.
    player.addFrameHandler(s.get());
    return s;
}

Stage::Stage(Player& player)
    : player_(&player),
      playerAlive_(player.lifeToken()),
      input_(std::make_unique<StageInput>(*this)),
      renderer_(std::make_unique<render::StageRenderer>()) {
    setName(u"");
}

Stage::~Stage() {
    // A player that is going away takes its lists along.
    if (!playerAlive_.expired()) player_->removeFrameHandler(this);
}

int32_t Stage::stageWidth() const {
    if (scaleMode_ == ScaleMode::NoScale || movieWidth_ <= 0) return surfaceWidth_;
    return movieWidth_;
}

int32_t Stage::stageHeight() const {
    if (scaleMode_ == ScaleMode::NoScale || movieHeight_ <= 0) return surfaceHeight_;
    return movieHeight_;
}

void Stage::setMovieSize(int32_t width, int32_t height) {
    movieWidth_ = std::max(0, width);
    movieHeight_ = std::max(0, height);
}

void Stage::setSurfaceSize(int32_t width, int32_t height) {
    width = std::max(0, width), height = std::max(0, height);
    // An unchanged size returns early, so listeners get "resize" only for a real change.
    if (width == surfaceWidth_ && height == surfaceHeight_) return;
    surfaceWidth_ = width, surfaceHeight_ = height;
    // Only an attached surface is replaced; without one, just the size is recorded. This happens
    // before the event, so listeners already see the new size and surface.
    if (surface_) {
        surface_ = BitmapData::validSize(width, height) ? create<BitmapData>(width, height, false, 0xFF000000 | color_)
                                                        : nullptr;
    }
    // Holds the stage alive while listeners run.
    auto keep = sharedAs<Stage>();
    events::Event e(events::Event::RESIZE);
    dispatchEvent(e);
}

void Stage::attachSurface(int32_t width, int32_t height) {
    // This clamps the size and may send "resize", so the surface is then made from the stored
    // fields and not from the arguments.
    setSurfaceSize(width, height);
    surface_ = BitmapData::validSize(surfaceWidth_, surfaceHeight_)
                   ? create<BitmapData>(surfaceWidth_, surfaceHeight_, false, 0xFF000000 | color_)
                   : nullptr;
}

void Stage::detachSurface() {
    surface_.reset();
}

void Stage::renderNow() {
    if (surface_) renderer_->render(*this, *surface_, stageToSurface());
}

std::shared_ptr<BitmapData> Stage::snapshot() {
    if (surface_) {
        renderNow();
        // The caller gets a copy that later frames do not paint over.
        return surface_->clone();
    }
    // With no surface attached the picture is drawn once into a bitmap of its own, at least 1 x 1.
    const int32_t w = std::max(1, stageWidth()), h = std::max(1, stageHeight());
    if (!BitmapData::validSize(w, h)) throw ArgumentError(u"Error #2015: Invalid BitmapData.", 2015);
    auto out = create<BitmapData>(w, h, false, 0xFF000000 | color_);
    render::Renderer::renderStage(*this, *out, {});
    return out;
}

void Stage::screenshot(const std::string& path) {
    auto shot = snapshot();
    render::PngCodec::writeFile(*shot, path);
}

// For a movie of 400 x 300 on a surface of 1000 x 600 the ratios are 2.5 and 2. ShowAll takes 2
// and leaves 200 spare pixels across, 100 on each side when centred. NoBorder takes 2.5, so the
// height becomes 750 and the centred movie starts at -75, cut off above and below.
geom::Affine Stage::stageToSurface() const {
    const double sw = surfaceWidth_, sh = surfaceHeight_;
    const double mw = movieWidth_ > 0 ? movieWidth_ : sw, mh = movieHeight_ > 0 ? movieHeight_ : sh;
    double sx = 1, sy = 1;
    // With a side of zero the scale stays 1, which avoids a division by zero and keeps the matrix
    // invertible.
    if (mw > 0 && mh > 0 && sw > 0 && sh > 0) {
        if (scaleMode_ == ScaleMode::ShowAll) sx = sy = std::min(sw / mw, sh / mh);
        else if (scaleMode_ == ScaleMode::NoBorder) sx = sy = std::max(sw / mw, sh / mh);
        else if (scaleMode_ == ScaleMode::ExactFit) sx = sw / mw, sy = sh / mh;
    }
    const double extraX = sw - mw * sx, extraY = sh - mh * sy;
    const bool left = align_ & AlignLeft, right = align_ & AlignRight;
    const bool top = align_ & AlignTop, bottom = align_ & AlignBottom;
    // Left wins over right, and neither means centred; top and bottom work the same way.
    double ox = left ? 0 : right ? extraX : extraX / 2;
    double oy = top ? 0 : bottom ? extraY : extraY / 2;
    // Without scaling the stage is the surface: its origin sits where the alignment puts the movie.
    if (scaleMode_ == ScaleMode::NoScale && movieWidth_ <= 0) ox = 0;
    if (scaleMode_ == ScaleMode::NoScale && movieHeight_ <= 0) oy = 0;
    // Offsets are rounded so that the stage's origin falls on a whole pixel.
    return {sx, 0, 0, sy, std::round(ox), std::round(oy)};
}

void Stage::surfaceToStage(double x, double y, double& stageX, double& stageY) const {
    stageToSurface().inverted().apply(x, y, stageX, stageY);
}

namespace {
// The order must match the enumerators of ScaleMode, because the getter indexes this table by the
// enum value and the setter casts the index back.
const std::u16string* const kScaleModeNames[] = {&StageScaleMode::EXACT_FIT, &StageScaleMode::NO_BORDER,
                                                 &StageScaleMode::NO_SCALE, &StageScaleMode::SHOW_ALL};
}  // namespace

const std::u16string& Stage::scaleMode() const {
    return *kScaleModeNames[static_cast<size_t>(scaleMode_)];
}

void Stage::setScaleMode(const std::u16string& v) {
    for (size_t i = 0; i < std::size(kScaleModeNames); ++i)
        if (equalsIgnoringAsciiCase(v, *kScaleModeNames[i])) {
            scaleMode_ = static_cast<ScaleMode>(i);
            return;
        }
    throw errors::notAcceptedValue(u"scaleMode");
}

const std::u16string& Stage::align() const {
    // Indexed by the AlignEdge bits: top and left are 1 + 4 = 5, which is "TL". The empty names at
    // 3 and 7 stand for top with bottom, which setAlign does not produce.
    static const std::u16string names[] = {u"", u"T", u"B", u"", u"L", u"TL", u"BL", u"", u"R", u"TR", u"BR"};
    return names[align_];
}

// Letters count in any order and case, and others are ignored, so "rt" becomes 8 + 1 = 9, read
// back as "TR". T wins over B and L over R.
void Stage::setAlign(const std::u16string& v) {
    bool t = false, b = false, l = false, r = false;
    for (char16_t c : v) {
        c = asciiLower(c);
        t |= c == u't', b |= c == u'b', l |= c == u'l', r |= c == u'r';
    }
    align_ = static_cast<uint8_t>((t ? AlignTop : b ? AlignBottom : 0) | (l ? AlignLeft : r ? AlignRight : 0));
}

void Stage::setQuality(const std::u16string& v) {
    for (const char16_t* q : {u"LOW", u"MEDIUM", u"HIGH", u"BEST", u"8X8", u"8X8LINEAR", u"16X16", u"16X16LINEAR"})
        if (equalsIgnoringAsciiCase(v, q)) {
            // Stores the spelling from the list, whatever the case of the input; an unknown name
            // throws and leaves the setting as it was.
            quality_ = q;
            return;
        }
    throw errors::notAcceptedValue(u"quality");
}

double Stage::frameRate() const {
    return playerAlive_.expired() ? 0 : player_->frameRate();
}

void Stage::setFrameRate(double fps) {
    if (!playerAlive_.expired()) player_->setFrameRate(fps);
}

void Stage::setDisplayState(const std::u16string& v) {
    const char16_t* accepted = nullptr;
    for (const char16_t* s : {u"normal", u"fullScreen", u"fullScreenInteractive"})
        if (equalsIgnoringAsciiCase(v, s)) accepted = s;
    if (!accepted) throw errors::notAcceptedValue(u"displayState");
    // Setting the same state again sends no event.
    if (displayState_ == accepted) return;
    displayState_ = accepted;
    auto keep = sharedAs<Stage>();
    // The last argument is true for both full screen states.
    events::FullScreenEvent e(events::FullScreenEvent::FULL_SCREEN, false, false, displayState_ != u"normal");
    dispatchEvent(e);
}

void Stage::invalidate() {
    if (!playerAlive_.expired()) player_->invalidate();
}

std::shared_ptr<InteractiveObject> Stage::focus() const {
    return focus_.lock();
}

void Stage::setFocus(const std::shared_ptr<InteractiveObject>& object) {
    auto old = focus_.lock();
    if (old == object) return;
    // The new focus is stored before any callback, so listeners of "focusOut" already see it.
    focus_ = object;
    if (old) {
        old->focusChanged(false);
        events::FocusEvent out(events::FocusEvent::FOCUS_OUT, true, false, object);
        old->dispatchEvent(out);
    }
    // A listener of "focusOut" may have moved the focus again; in that case this object must not
    // be told that it gained it.
    if (object && focus_.lock() == object) {
        object->focusChanged(true);
        events::FocusEvent in(events::FocusEvent::FOCUS_IN, true, false, old);
        object->dispatchEvent(in);
    }
}

void Stage::startDragging(const std::shared_ptr<Sprite>& sprite, bool lockCenter, std::optional<geom::Rect> bounds) {
    input_->startDrag(sprite, lockCenter, bounds);
}

void Stage::stopDragging(const Sprite* sprite) {
    input_->stopDrag(sprite);
}

// Finds out whether the focused object is inside the given one by walking up its parents, so the
// links within the removed branch must still be intact. The focus is dropped without a "focusOut"
// event.
void Stage::forgetObjectsIn(DisplayObject& object) {
    renderer_->forget(object);
    if (auto f = focus_.lock()) {
        for (const DisplayObject* o = f.get(); o; o = o->parent())
            if (o == &object) {
                focus_.reset();
                f->focusChanged(false);
                break;
            }
    }
    input_->forget(object);
}

void Stage::advanceTimelines() {
    std::vector<std::shared_ptr<MovieClip>> clips;
    collectClips(*this, clips);
    // The list was complete before the first clip advanced, so clips that appear during this loop
    // wait for a later pass.
    for (const auto& c : clips) c->advanceFrame();
}

void Stage::constructFrame() {
    std::vector<std::shared_ptr<MovieClip>> clips;
    collectClips(*this, clips);
    for (const auto& c : clips) player_->guard([&] { c->constructPendingFrame(); }, c);
}

void Stage::runFrameScripts() {
    std::vector<std::shared_ptr<MovieClip>> clips;
    collectClips(*this, clips);
    for (const auto& c : clips) player_->guard([&] { c->runPendingScript(); }, c);
}

void Stage::renderFrame() {
    renderNow();
}

namespace {
const auto registration =
    Registration<Stage>(u"flash.display.Stage", u"flash.display.DisplayObjectContainer")
        .noConstructor()
        .getter(u"stageWidth", &Stage::stageWidth)
        .getter(u"stageHeight", &Stage::stageHeight)
        .accessor(u"scaleMode", &Stage::scaleMode, &Stage::setScaleMode)
        .accessor(u"align", &Stage::align, &Stage::setAlign)
        .accessor(u"quality", &Stage::quality, &Stage::setQuality)
        .accessor(u"frameRate", &Stage::frameRate, &Stage::setFrameRate)
        .accessor(u"displayState", &Stage::displayState, &Stage::setDisplayState)
        .accessor(u"color", &Stage::color, &Stage::setColor)
        .accessor(u"stageFocusRect", &Stage::stageFocusRect, &Stage::setStageFocusRect)
        .accessor(u"focus", &Stage::focus, &Stage::setFocus)
        .method(u"invalidate", &Stage::invalidate);
}  // namespace

}  // namespace flash::display
