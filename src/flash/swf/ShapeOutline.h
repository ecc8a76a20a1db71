// A shape's edges turned into drawable paths, in pixels: per layer (each new style set starts one)
// a closed outline for every fill and an open path for every run of a line style.
#pragma once
#include <vector>

#include "flash/swf/Shapes.h"

namespace flash::swf {

struct PathCommand {
    enum class Kind : uint8_t { Move, Line, Curve };
    Kind kind;
    double x, y;           // end point
    double cx = 0, cy = 0;  // control point of a curve
    bool operator==(const PathCommand&) const = default;
};

struct ShapeOutline {
    struct Fill {
        const FillStyle* style;
        std::vector<PathCommand> path;  // closed contours, nonzero winding
    };
    struct Stroke {
        const LineStyle* style;
        std::vector<PathCommand> path;
    };
    struct Layer {
        std::vector<Fill> fills;
        std::vector<Stroke> strokes;
    };
    std::vector<Layer> layers;

    // The styles stay in `shape`, which must outlive the outline. Style indexes past the end of
    // their arrays draw nothing.
    static ShapeOutline of(const Shape& shape);
};

}  // namespace flash::swf
