/*
 * Sorts a mixed argument array into movies and offsets, then shows the movies as siblings of the
 * target. init stores the arguments and runs creatMovie; play places each movie by the target's
 * current position and adds it to the target's parent; stop takes the movies off again. The two
 * lists are matched by index alone, so their order must not change between these calls.
 */
#include "com/jostrel/effect/AddMovieEffect.h"

#include "com/jostrel/ui/core/StyleObjects.h"
#include "flash/core/Registration.h"
#include "flash/display/DisplayObjectContainer.h"
#include "flash/display/MovieClip.h"
#include "flash/geom/Point.h"

namespace com::jostrel::effect {

using flash::Value;
using flash::display::DisplayObject;
using flash::display::MovieClip;

AddMovieEffect::AddMovieEffect(int32_t id) : BaseEffect(id) {}

void AddMovieEffect::init(const std::shared_ptr<DisplayObject>& target, const std::shared_ptr<flash::Array>& data) {
    _target = target;
    _data = data;
    creatMovie();
}

// Rebuilds both lists from the stored arguments. Movies that are still showing have to be stopped
// first, because stop reaches only those in the list.
void AddMovieEffect::creatMovie() {
    _movies.clear();
    _offsets.clear();
    if (!_data) return;
    for (const auto& item : _data->items()) {
        if (auto display = item.as<DisplayObject>())
            _movies.push_back(std::move(display));
        else if (item.isString())
            _movies.push_back(ui::core::displayFromStyle(item.asString()));
    }
    // Offsets are gathered apart from the movies, so only the order within each kind counts. For
    // movie A, point (5, 0), movie B, the point goes to A and B has none: with the target at x
    // 100, A stands at 105 and B at 100.
    for (const auto& item : _data->items()) {
        if (auto point = item.as<flash::geom::Point>())
            _offsets.push_back({point->x, point->y, 0, 0});
        else if (auto rect = item.as<flash::geom::Rectangle>())
            _offsets.push_back(rect->rect());
    }
    // The movies lie over other content, so they are kept from taking its mouse events.
    for (const auto& movie : _movies) {
        if (auto interactive = std::dynamic_pointer_cast<flash::display::InteractiveObject>(movie))
            interactive->setMouseEnabled(false);
        if (auto container = std::dynamic_pointer_cast<flash::display::DisplayObjectContainer>(movie))
            container->setMouseChildren(false);
    }
}

void AddMovieEffect::play() {
    // Without a target there is no place to show the movies at.
    if (!_target) return;
    // A target without a parent still gets its movies started and placed, but not added.
    auto* holder = _target->parent();
    for (size_t i = 0; i < _movies.size(); ++i) {
        const auto& movie = _movies[i];
        // A null entry is skipped yet keeps its index, so later movies keep their own offsets.
        if (!movie) continue;
        if (auto clip = std::dynamic_pointer_cast<MovieClip>(movie)) clip->play();
        if (holder) holder->addChild(movie);
        const bool hasOffset = i < _offsets.size();
        movie->setX(_target->x() + (hasOffset ? _offsets[i].x : 0));
        movie->setY(_target->y() + (hasOffset ? _offsets[i].y : 0));
    }
}

void AddMovieEffect::stop() {
    for (const auto& movie : _movies) {
        if (!movie) continue;
        if (auto clip = std::dynamic_pointer_cast<MovieClip>(movie)) clip->stop();
        if (auto* holder = movie->parent()) holder->removeChild(movie);
    }
}

void AddMovieEffect::dispose() {
    _target = nullptr;
    // stop needs the list, so the list is cleared after it; it uses each movie's own parent and
    // can do without the target.
    stop();
    _movies.clear();
}

std::shared_ptr<flash::Array> AddMovieEffect::movie() const {
    auto list = flash::create<flash::Array>();
    for (const auto& m : _movies) list->push(Value(m));
    return list;
}

namespace {
using A = AddMovieEffect;
const auto registration = flash::Registration<A>(u"com.jostrel.effect.AddMovieEffect", u"com.jostrel.effect.BaseEffect", "preloader")
                              .constructor<int32_t>()
                              .getter(u"movie", &A::movie)
                              .method(u"creatMovie", &A::creatMovie);
}  // namespace

}  // namespace com::jostrel::effect
