/*
 * Animates numeric properties of objects over the player's time. to() and from() go through
 * launch(), which takes contested properties away from older tweens on the same target and hands
 * the new one to the player's Engine. On each ENTER_FRAME the Engine calls step(), which turns the
 * time into a progress and lets apply() write the eased values. Ending a tween mostly means
 * clearing active_; tick() later drops it from the running list, and stops listening when the list
 * is empty.
 */
#include "flash/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "flash/core/Player.h"
#include "flash/events/EventDispatcher.h"
#include "flash/tween/BlurProperty.h"

namespace flash::tween {

namespace {

// The blur names are asked first; all other names go through the object's own properties.
double readProperty(Object& target, const std::u16string& name) {
    if (BlurProperty::handles(target, name)) return BlurProperty::read(target, name);
    return target.getProperty(name).toNumber();
}

void writeProperty(Object& target, const std::u16string& name, double value) {
    if (BlurProperty::handles(target, name)) return BlurProperty::write(target, name, value);
    target.setProperty(name, Value(value));
}

bool names(const TweenVars& vars, const std::u16string& name) {
    return std::any_of(vars.properties.begin(), vars.properties.end(), [&](const auto& p) { return p.first == name; });
}

}  // namespace

// The running player's tweens and the frame listener that steps them; it listens only while
// tweens run. A new player starts with none.
struct Tween::Engine {
    std::vector<std::shared_ptr<Tween>> running;
    std::shared_ptr<events::EventDispatcher> ticker = std::make_shared<events::EventDispatcher>();
    events::EventDispatcher::ListenerHandle handle = 0;

    static Engine& instance() { return Player::currentState<Engine>(); }
    // Gives an empty list where the player has no Engine, so killing or asking about tweens does
    // not need one.
    static const std::vector<std::shared_ptr<Tween>>& runningNow() {
        static const std::vector<std::shared_ptr<Tween>> none;
        const Engine* engine = Player::currentStateOrNull<Engine>();
        return engine ? engine->running : none;
    }

    void add(std::shared_ptr<Tween> tween) {
        running.push_back(std::move(tween));
        // A handle of 0 means not listening, which keeps the Engine to one listener however many
        // tweens run.
        if (!handle) handle = ticker->addEventListener(events::Event::ENTER_FRAME, [this](events::Event&) { tick(); });
    }

    void tick() {
        Player* player = Player::currentOrNull();
        if (!player) return;
        // Read once per frame, so that all tweens of a pass see the same time.
        const double now = player->timeMs();
        const auto snapshot = running;  // callbacks may start or kill tweens
        for (const auto& t : snapshot) {
            // A callback earlier in this pass may have ended this tween, which the snapshot still
            // holds.
            if (!t->active_) continue;
            // One failing callback must not stop the other tweens.
            player->guard([&] {
                if (!t->step(now)) t->active_ = false;
            });
            if (!t->active_) continue;
        }
        // Erased only after the pass; tweens that callbacks added meanwhile are active and stay.
        std::erase_if(running, [](const std::shared_ptr<Tween>& t) { return !t->active_; });
        if (running.empty() && handle) {
            ticker->removeEventListener(events::Event::ENTER_FRAME, handle);
            handle = 0;
        }
    }
};

// targetKey_ is an address for comparing only and is never dereferenced. It is read from target_,
// which must therefore be declared before it. A duration that is negative or not finite becomes 0,
// and step() then finishes at once.
Tween::Tween(std::weak_ptr<Object> target, double duration, TweenVars vars)
    : target_(std::move(target)), targetKey_(target_.lock().get()),
      durationMs_(std::isfinite(duration) && duration > 0 ? duration * 1000 : 0), vars_(std::move(vars)) {
    if (!vars_.ease) vars_.ease = Easing::quadOut;
    if (!std::isfinite(vars_.delay) || vars_.delay < 0) vars_.delay = 0;
}

std::shared_ptr<Tween> Tween::launch(const std::shared_ptr<Object>& target, double duration, TweenVars vars,
                                     bool reversed) {
    Player& player = Player::current();
    auto tween = create<Tween>(target, duration, std::move(vars));
    tween->beginMs_ = player.timeMs();
    tween->player_ = player.lifeToken();
    tween->fromValues_ = reversed;
    // A null target still gives a tween, already inactive, so the caller can use the result
    // without a check.
    if (!target) {
        tween->active_ = false;
        return tween;
    }
    // Runs before the new tween is added, or it would yield to itself. The expiry test matters
    // because a new object may sit at the address of a destroyed one.
    for (const auto& t : Engine::instance().running)
        if (t->active_ && t->targetKey_ == target.get() && !t->target_.expired()) t->yield(tween->vars_);
    if (reversed) {
        // from(): the current values are where it ends; it shows the given start at once.
        for (const auto& [name, value] : tween->vars_.properties) {
            // The current value must be read before the next line overwrites it. Start and end are
            // swapped compared with to().
            tween->tracks_.push_back({name, value, readProperty(*target, name)});
            writeProperty(*target, name, value);
        }
        // Keeps step() from recording the tracks a second time.
        tween->started_ = true;
    }
    Engine::instance().add(tween);
    return tween;
}

std::shared_ptr<Tween> Tween::to(const std::shared_ptr<Object>& target, double duration, TweenVars vars) {
    return launch(target, duration, std::move(vars), false);
}

std::shared_ptr<Tween> Tween::from(const std::shared_ptr<Object>& target, double duration, TweenVars vars) {
    return launch(target, duration, std::move(vars), true);
}

// Only marks the tweens; the list is left alone, so this may be called from a callback during a
// pass.
void Tween::killTweensOf(const Object* target) {
    if (!target) return;
    for (const auto& t : Engine::runningNow())
        if (t->targetKey_ == target && !t->target_.expired()) t->active_ = false;
}

// Empties the list and stops listening at once. During a pass the snapshot in tick() keeps the
// tweens alive, and their cleared flag makes it skip them.
void Tween::killAll() {
    Engine* engine = Player::currentStateOrNull<Engine>();
    if (!engine) return;
    for (const auto& t : engine->running) t->active_ = false;
    engine->running.clear();
    if (engine->handle) engine->ticker->removeEventListener(events::Event::ENTER_FRAME, engine->handle);
    engine->handle = 0;
}

// A tween still waiting out its delay counts as well.
bool Tween::isTweening(const Object* target) {
    if (!target) return false;
    for (const auto& t : Engine::runningNow())
        if (t->active_ && t->targetKey_ == target && !t->target_.expired() && !t->player_.expired()) return true;
    return false;
}

void Tween::kill() {
    active_ = false;
}

// Gives up the properties that the newer tween also animates: one moving x and y keeps y when a
// new one takes x. A tween left with none ends without onComplete, while one that never had
// properties is not touched.
void Tween::yield(const TweenVars& newer) {
    if (newer.properties.empty() || vars_.properties.empty()) return;
    const size_t before = vars_.properties.size();
    std::erase_if(vars_.properties, [&](const auto& p) { return names(newer, p.first); });
    if (vars_.properties.size() == before) return;
    std::erase_if(tracks_, [&](const Track& t) { return names(newer, t.name); });
    if (vars_.properties.empty()) active_ = false;
}

// Linear between start and end by the eased amount: 10 to 30 at 0.25 writes 15. Curves that
// overshoot write values beyond the end.
void Tween::apply(Object& target, double progress) {
    const double eased = vars_.ease(progress);
    for (const auto& track : tracks_)
        writeProperty(target, track.name, track.start + (track.end - track.start) * eased);
}

// Returns whether the tween goes on; a destroyed target or an ended player stops it without
// callbacks.
bool Tween::step(double nowMs) {
    auto target = target_.lock();
    if (!target || player_.expired()) return false;
    // The delay counts once, before the first cycle, and not between repeats.
    const double elapsed = nowMs - beginMs_ - vars_.delay * 1000;
    if (elapsed < 0) return true;
    if (!started_) {
        // to(): the start is wherever the target is when the delay is over.
        started_ = true;
        for (const auto& [name, value] : vars_.properties)
            tracks_.push_back({name, readProperty(*target, name), value});
    }
    // repeat counts the extra cycles, so 2 means three in all, and a negative number never ends.
    const double cycles = vars_.repeat < 0 ? INFINITY : static_cast<double>(vars_.repeat) + 1;
    bool done = false;
    double cycle = 0, progress = 1;
    // Handled apart to avoid dividing by zero; the first step after the delay writes the final
    // values.
    if (durationMs_ <= 0) {
        cycle = cycles - 1;
        done = true;
    } else {
        cycle = std::floor(elapsed / durationMs_);
        progress = (elapsed - cycle * durationMs_) / durationMs_;
        // With 1000 ms and an elapsed time of 2300, cycle is 2 and progress 0.3. If repeat is 1
        // there are only two cycles, so this becomes the end of cycle 1.
        if (cycle >= cycles) {
            cycle = cycles - 1;
            progress = 1;
            done = true;
        }
    }
    // Odd cycles run backwards along the same curve, so a yoyo tween with repeat 1 ends at its
    // start values.
    if (vars_.yoyo && std::fmod(cycle, 2) == 1) progress = 1 - progress;
    apply(*target, progress);
    if (vars_.onUpdate) vars_.onUpdate();
    if (done) {
        // Cleared before the callback, so a failing onComplete is not run again on the next frame.
        active_ = false;
        if (vars_.onComplete) vars_.onComplete();
    }
    return !done;
}

}  // namespace flash::tween
