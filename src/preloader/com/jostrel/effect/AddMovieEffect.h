// The attached-movie effect: movies shown beside the target, at its position plus an offset each,
// while the effect plays.
#pragma once
#include <memory>
#include <vector>

#include "com/jostrel/effect/BaseEffect.h"
#include "flash/geom/Rectangle.h"

namespace com::jostrel::effect {

class AddMovieEffect : public BaseEffect {
public:
    explicit AddMovieEffect(int32_t id);

    // The arguments: display objects and movie names are the movies, points and rectangles their
    // offsets, paired by position.
    void init(const std::shared_ptr<flash::display::DisplayObject>& target,
              const std::shared_ptr<flash::Array>& data) override;
    void play() override;
    void stop() override;
    void dispose() override;
    std::shared_ptr<flash::Array> movie() const;
    void creatMovie();

    const std::vector<std::shared_ptr<flash::display::DisplayObject>>& movies() const { return _movies; }

private:
    std::shared_ptr<flash::Array> _data;
    std::vector<std::shared_ptr<flash::display::DisplayObject>> _movies;
    std::vector<flash::geom::Rect> _offsets;
};

}  // namespace com::jostrel::effect
