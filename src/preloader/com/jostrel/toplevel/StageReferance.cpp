/*
 * Keeps the stage size as last read, in one State for each preloader, and sends its own resize
 * event to listeners. setup stores the stage, listens for its resizes and arms a one-time poll on
 * EXIT_FRAME. Both handlers read the size through the setters, which only mark a change, and
 * commit then sends the event. State is made on first use, so listeners can be added and values
 * read before setup. The stage is held weakly, so code that touches it locks it first and does
 * nothing when it is gone.
 */
#include "com/jostrel/toplevel/StageReferance.h"

#include <algorithm>

#include "com/jostrel/utils/ClassUtils.h"
#include "edition/AbsentMember.h"
#include "edition/PreloaderRun.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Function.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/display/Stage.h"
#include "flash/events/Event.h"

namespace com::jostrel::toplevel {

using flash::display::Stage;
using flash::events::Event;
using flash::events::EventDispatcher;

// Everything that the static methods remember. Until the first read both sizes are 0, which the
// game-stage getters raise to their minimum.
struct StageReferance::State {
    int32_t stageHeight = 0;
    int32_t stageWidth = 0;
    bool setUp = false;
    std::weak_ptr<Stage> stage;  // the player owns its stage
    bool keyBoardEnable = true;
    bool isDebug = false;
    bool stageMouseChildren = false;
    std::shared_ptr<EventDispatcher> eventDispatcher = std::make_shared<EventDispatcher>();
    // Set by the two size setters and cleared by commit once its event has been sent.
    bool widthChanged = false;
    bool heightChanged = false;
    edition::RunHold resize;  // the stage's resizes, heard from the setup on
    edition::RunHold poll;    // the pending end-of-frame poll, at most one
};

namespace {

const char16_t* const kClassName = u"com.jostrel.toplevel.StageReferance";
const char16_t* const kEngineClass = u"com.morvane.game.Director";

// A new preloader starts from a fresh state; handlers of an earlier one find theirs gone.
edition::PreloaderStatic<std::shared_ptr<void>> holder;

}  // namespace

// The holder stores a void pointer because State is private to the class and cannot be named at
// namespace scope. The cast back is valid as long as this stays the only place that fills the
// holder. The returned reference owns nothing: it ends with the State when the holder is emptied
// or replaced.
StageReferance::State& StageReferance::state() {
    if (!*holder) holder = std::static_pointer_cast<void>(std::make_shared<State>());
    return *static_cast<State*>(holder->get());
}

void StageReferance::setup(const std::shared_ptr<Stage>& stage, bool isDebug) {
    State& s = state();
    if (s.setUp) return;
    // Checked before setUp is set, so a call with a null stage throws and a later call can still
    // do the setup.
    if (!stage) throw flash::errors::nullReference();
    s.setUp = true;
    s.isDebug = isDebug;
    s.stage = stage;
    registerPoll();
    // The handlers are static and would otherwise work on the State of whichever preloader is
    // running when the event comes. This weak pointer ties them to the State that was set up here,
    // without keeping it alive.
    std::weak_ptr<void> alive = *holder;
    s.resize = edition::PreloaderRun::listen(
        stage, Event::RESIZE,
        [alive](Event&) {
            if (!alive.expired()) onStageResize();
        },
        false, RESIZE_PRIORITY);
    stage->setStageFocusRect(false);
    // Takes the size now instead of waiting for the first resize. Listeners added before setup
    // already hear of it if the size is not 0 by 0.
    onStageResize();
}

std::shared_ptr<Stage> StageReferance::stage() {
    return state().stage.lock();
}

int32_t StageReferance::stageWidth() {
    return state().stageWidth;
}

// Only records and marks, so that width and height can both be set before commit sends one event.
// Going from 1000 to 1200 marks a change, and going back to 1000 before the commit leaves the mark
// set, so the event is still sent.
void StageReferance::setStageWidth(int32_t value) {
    State& s = state();
    if (s.stageWidth == value) return;
    s.stageWidth = value;
    s.widthChanged = true;
}

int32_t StageReferance::stageHeight() {
    return state().stageHeight;
}

void StageReferance::setStageHeight(int32_t value) {
    State& s = state();
    if (s.stageHeight == value) return;
    s.stageHeight = value;
    s.heightChanged = true;
}

void StageReferance::commit() {
    State& s = state();
    // One event covers both sizes. The marks stay set while it is dispatched, so a listener must
    // not call commit itself, or the event is sent again from inside.
    if (!s.widthChanged && !s.heightChanged) return;
    auto dispatcher = s.eventDispatcher;  // a listener may start a new preloader
    Event resize(Event::RESIZE);
    dispatcher->dispatchEvent(resize);
    s.widthChanged = s.heightChanged = false;
}

EventDispatcher& StageReferance::eventDispatcher() {
    return *state().eventDispatcher;
}

EventDispatcher::ListenerHandle StageReferance::addEventListener(const std::u16string& type,
                                                                 EventDispatcher::Handler listener, bool useCapture,
                                                                 int32_t priority, bool useWeakReference) {
    return eventDispatcher().addEventListener(type, std::move(listener), useCapture, priority, useWeakReference);
}

void StageReferance::removeEventListener(const std::u16string& type, EventDispatcher::ListenerHandle handle,
                                         bool useCapture) {
    eventDispatcher().removeEventListener(type, handle, useCapture);
}

// The minimum applies in every edition, the cap only where gameStageCapped is set. A stage 700
// wide gives 800; one 1800 wide gives 1500 with the cap and 1800 without it.
int32_t StageReferance::gameStageWidth() {
    const int32_t w = std::max(stageWidth(), GAME_MIN_WIDTH);
    return edition::framework().gameStageCapped ? std::min(w, GAME_CAP_WIDTH) : w;
}

// Same rule as the width: 400 gives 480, and 1000 gives 900 with the cap or 1000 without it.
int32_t StageReferance::gameStageHeight() {
    const int32_t h = std::max(stageHeight(), GAME_MIN_HEIGHT);
    return edition::framework().gameStageCapped ? std::min(h, GAME_CAP_HEIGHT) : h;
}

// Only ever shrinks. A width of 900 gives 0.9, and 1000 or more gives 1.0; as the width is never
// below 800, the result is never below 0.8. Without the cast the integer division would give 0.
double StageReferance::gameScaleX() {
    const int32_t w = gameStageWidth();
    return w < DESIGN_WIDTH ? static_cast<double>(w) / DESIGN_WIDTH : 1.0;
}

// A height of 540 gives 0.9. The minimum of 480 keeps this scale, too, from falling below 0.8.
double StageReferance::gameScaleY() {
    const int32_t h = gameStageHeight();
    return h < DESIGN_HEIGHT ? static_cast<double>(h) / DESIGN_HEIGHT : 1.0;
}

bool StageReferance::stageMouseChildren() {
    return state().stageMouseChildren;
}

void StageReferance::setStageMouseChildren(bool value) {
    State& s = state();
    // Stored even when there is no stage, so the getter returns the last value asked for.
    s.stageMouseChildren = value;
    if (auto stage = s.stage.lock()) stage->setMouseChildren(value);
    // The engine comes with the game client: before it has loaded, or while its director has no
    // instance or no 3D stage yet, only the stage's own switch applies.
    auto domain = utils::ClassUtils::uiSourceDomain();
    if (!domain || !domain->hasDefinition(kEngineClass)) return;
    auto director = utils::ClassUtils::getDefinition(kEngineClass)->getProperty(u"instance").toObject();
    if (!director) return;
    auto stage3d = director->getProperty(u"stage3d").toObject();
    if (stage3d) stage3d->setProperty(u"touchableChildren", value);
}

bool StageReferance::keyBoardEnable() {
    return state().keyBoardEnable;
}

void StageReferance::setKeyBoardEnable(bool value) {
    state().keyBoardEnable = value;
}

bool StageReferance::isDebug() {
    return state().isDebug;
}

void StageReferance::setIsDebug(bool value) {
    state().isDebug = value;
}

void StageReferance::readStageSize() {
    auto stage = state().stage.lock();
    // With the stage gone the last sizes stay as they are, and no change is marked.
    if (!stage) return;
    setStageWidth(stage->stageWidth());
    setStageHeight(stage->stageHeight());
}

// Handles a resize at once and then arms the poll, so that the size is read again at the end of
// the frame.
void StageReferance::onStageResize() {
    readStageSize();
    commit();
    registerPoll();
}

void StageReferance::registerPoll() {
    State& s = state();
    auto stage = s.stage.lock();
    // A poll that is still pending serves for further resizes as well, so several in one frame add
    // no second listener.
    if (!stage || s.poll) return;
    std::weak_ptr<void> alive = *holder;
    s.poll = edition::PreloaderRun::listen(stage, Event::EXIT_FRAME, [alive](Event&) {
        if (!alive.expired()) pollFrameEnd();
    });
}

// The second reading, at the end of a frame. While the stage reports a width of 0 the poll stays
// armed and tries again on the next frame; otherwise it runs once and is gone until a resize arms
// it again.
void StageReferance::pollFrameEnd() {
    State& s = state();
    auto stage = s.stage.lock();
    if (!stage || stage->stageWidth() == 0) return;
    // Dropped before any event goes out: registerPoll does nothing while this is held, so a resize
    // during the dispatch could not arm a new poll.
    s.poll.reset();
    readStageSize();
    commit();
    // This event is sent even if commit found no change. A size that changed since the resize
    // therefore gives two events here, and an unchanged one gives a single event.
    auto dispatcher = s.eventDispatcher;
    Event resize(Event::RESIZE);
    dispatcher->dispatchEvent(resize);
}

namespace {

// Guards script access only, for editions whose class lacks these members; C++ callers reach the
// same methods without this check.
void requireDebugMembers(std::u16string_view member) {
    edition::requireMember(edition::framework().stageHasDebugAndMouseChildren, kClassName, member);
}

// Checks the arguments shared by adding and removing a listener: the type comes first and the
// function second. The count is tested before args[1] is read.
std::shared_ptr<flash::Function> listenerFunction(std::span<const flash::Value> args) {
    if (args.size() < 2) throw flash::errors::argumentCount(u"addEventListener", 2, args.size());
    auto fn = args[1].as<flash::Function>();
    if (!fn) throw flash::errors::coercionFailed(args[1].toString(), u"Function");
    return fn;
}

const auto registration =
    flash::Registration<StageReferance>(kClassName, u"Object", "preloader")
        .noConstructor()
        .staticField(u"widthChange", &StageReferance::widthChange)
        .staticField(u"heightChange", &StageReferance::heightChange)
        .rawStaticMethod(u"setup",
                         [](std::span<const flash::Value> args) -> flash::Value {
                             // An edition without the debug members takes the stage alone, so a
                             // second argument is a count error there and isDebug starts as false.
                             const size_t most = edition::framework().stageHasDebugAndMouseChildren ? 2 : 1;
                             if (args.empty() || args.size() > most)
                                 throw flash::errors::argumentCount(u"setup", most, args.size());
                             StageReferance::setup(args[0].as<Stage>(), args.size() > 1 && args[1].toBoolean());
                             return {};
                         })
        .staticAccessor(u"stage", &StageReferance::stage)
        .staticAccessor(u"stageWidth", &StageReferance::stageWidth, &StageReferance::setStageWidth)
        .staticAccessor(u"stageHeight", &StageReferance::stageHeight, &StageReferance::setStageHeight)
        .staticMethod(u"commit", &StageReferance::commit)
        .rawStaticMethod(u"addEventListener",
                         [](std::span<const flash::Value> args) -> flash::Value {
                             auto fn = listenerFunction(args);
                             // Arguments left out read as false for capture, 0 for priority and
                             // false for the weak reference, the same defaults as in the C++
                             // method.
                             StageReferance::eventDispatcher().addEventListener(
                                 args[0].toString(), fn, args.size() > 2 && args[2].toBoolean(),
                                 args.size() > 3 ? args[3].toInt32() : 0, args.size() > 4 && args[4].toBoolean());
                             return {};
                         })
        .rawStaticMethod(u"removeEventListener",
                         [](std::span<const flash::Value> args) -> flash::Value {
                             auto fn = listenerFunction(args);
                             StageReferance::eventDispatcher().removeEventListener(args[0].toString(), fn,
                                                                                   args.size() > 2 && args[2].toBoolean());
                             return {};
                         })
        .staticAccessor(u"gameStageWidth", &StageReferance::gameStageWidth)
        .staticAccessor(u"gameStageHeight", &StageReferance::gameStageHeight)
        .staticAccessor(u"gameScaleX", &StageReferance::gameScaleX)
        .staticAccessor(u"gameScaleY", &StageReferance::gameScaleY)
        .staticAccessor(
            u"stageMouseChildren",
            +[]() {
                // The check comes first, so an edition without this member never reaches the state
                // behind it.
                requireDebugMembers(u"stageMouseChildren");
                return StageReferance::stageMouseChildren();
            },
            +[](bool v) {
                requireDebugMembers(u"stageMouseChildren");
                StageReferance::setStageMouseChildren(v);
            })
        .staticAccessor(u"keyBoardEnable", &StageReferance::keyBoardEnable, &StageReferance::setKeyBoardEnable)
        .staticAccessor(
            u"isDebug",
            +[]() {
                requireDebugMembers(u"isDebug");
                return StageReferance::isDebug();
            },
            +[](bool v) {
                requireDebugMembers(u"isDebug");
                StageReferance::setIsDebug(v);
            });

}  // namespace

}  // namespace com::jostrel::toplevel
