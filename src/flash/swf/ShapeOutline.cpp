/*
 * Walks a shape's records with a pen and sorts the edges into fills and strokes. `Builder`
 * collects edges per fill index and path runs per line style; when new styles arrive or the
 * records end, `finishLayer` chains each fill's loose edges into contours and stores the layer.
 * Coordinates stay integer twips until a path command is made, because the chaining relies on
 * exact equality of end points. The resulting layers point at styles inside the shape instead of
 * copying them.
 */
#include "flash/swf/ShapeOutline.h"

#include <map>
#include <utility>

namespace flash::swf {
namespace {

struct Edge {
    int32_t x0, y0, x1, y1;
    bool curved;
    int32_t cx, cy;
    // Swaps the ends but keeps the control point, which describes the same quadratic curve in
    // either direction.
    Edge reversed() const { return {x1, y1, x0, y0, curved, cx, cy}; }
};

constexpr double kPixels = 1.0 / kTwipsPerPixel;

PathCommand segment(const Edge& e) {
    if (e.curved) return {PathCommand::Kind::Curve, e.x1 * kPixels, e.y1 * kPixels, e.cx * kPixels, e.cy * kPixels};
    return {PathCommand::Kind::Line, e.x1 * kPixels, e.y1 * kPixels};
}

// Joins a fill's edges, each oriented with the fill on its right, into closed contours.
std::vector<PathCommand> contours(const std::vector<Edge>& edges) {
    // Several edges may start at one point, as where two contours touch, so this has to be a
    // multimap. Equal keys keep insertion order, so the earliest unused edge is the one followed.
    std::multimap<std::pair<int32_t, int32_t>, size_t> byStart;
    for (size_t i = 0; i < edges.size(); ++i) byStart.emplace(std::make_pair(edges[i].x0, edges[i].y0), i);
    std::vector<bool> used(edges.size(), false);
    std::vector<PathCommand> path;
    for (size_t first = 0; first < edges.size(); ++first) {
        if (used[first]) continue;
        const Edge& start = edges[first];
        path.push_back({PathCommand::Kind::Move, start.x0 * kPixels, start.y0 * kPixels});
        size_t current = first;
        for (;;) {
            used[current] = true;
            path.push_back(segment(edges[current]));
            const Edge& e = edges[current];
            // A contour ends as soon as it returns to its start. Edges that leave the same point
            // again are still unused and begin a contour of their own later in the outer loop.
            if (e.x1 == start.x0 && e.y1 == start.y0) break;
            size_t next = edges.size();
            auto [lo, hi] = byStart.equal_range({e.x1, e.y1});
            for (auto it = lo; it != hi; ++it)
                if (!used[it->second]) {
                    next = it->second;
                    break;
                }
            if (next == edges.size()) break;  // an open outline; the fill closes it
            current = next;
        }
    }
    return path;
}

class Builder {
public:
    // Keeps a pointer into `shape`, so `run` must be given the same shape, and only once.
    explicit Builder(const Shape& shape) { startLayer(shape.styles); }

    void run(const Shape& shape) {
        for (const auto& record : shape.records) {
            if (const auto* s = std::get_if<StyleChange>(&record)) {
                // New styles come first because the indexes in the same record refer to the new
                // arrays, and `startLayer` resets all three indexes to 0.
                if (s->newStyles) {
                    finishLayer();
                    startLayer(*s->newStyles);
                }
                if (s->fill0) fill0_ = *s->fill0;
                if (s->fill1) fill1_ = *s->fill1;
                if (s->line) {
                    line_ = *s->line;
                    breakStroke();
                }
                if (s->moveX && s->moveY) {
                    x_ = *s->moveX;
                    y_ = *s->moveY;
                    breakStroke();
                }
            } else if (const auto* e = std::get_if<StraightEdge>(&record)) {
                add({x_, y_, x_ + e->dx, y_ + e->dy, false, 0, 0});
            } else if (const auto* c = std::get_if<CurvedEdge>(&record)) {
                // The anchor is relative to the control point, not to the pen: from x 100 with
                // deltas 20 and 30, the control lies at 120 and the end at 150.
                const int32_t cx = x_ + c->controlDx, cy = y_ + c->controlDy;
                add({x_, y_, cx + c->anchorDx, cy + c->anchorDy, true, cx, cy});
            }
        }
        finishLayer();
    }

    ShapeOutline result;

private:
    // The pen position is left alone, since edges after a style set without a move continue from
    // where the last one ended.
    void startLayer(const ShapeStyles& styles) {
        styles_ = &styles;
        fillEdges_.assign(styles.fills.size(), {});
        strokes_.clear();
        fill0_ = fill1_ = line_ = 0;
        openStroke_ = false;
    }

    void breakStroke() { openStroke_ = false; }

    void add(const Edge& e) {
        // An edge with the same fill on both sides bounds nothing.
        if (fill0_ != fill1_) {
            // The right side takes the edge as drawn and the left side takes it reversed, so both
            // fills see themselves on the right. With fill0 = 1 and fill1 = 2, an edge from A to B
            // goes to fill 2 as A to B and to fill 1 as B to A.
            if (fill1_ >= 1 && fill1_ <= fillEdges_.size()) fillEdges_[fill1_ - 1].push_back(e);
            if (fill0_ >= 1 && fill0_ <= fillEdges_.size()) fillEdges_[fill0_ - 1].push_back(e.reversed());
        }
        if (line_ >= 1 && line_ <= styles_->lines.size()) {
            if (!openStroke_) {
                strokes_.push_back({&styles_->lines[line_ - 1], {{PathCommand::Kind::Move, e.x0 * kPixels, e.y0 * kPixels}}});
                openStroke_ = true;
            }
            strokes_.back().path.push_back(segment(e));
        }
        // The pen moves even when the edge was neither filled nor stroked, as the next delta
        // starts here.
        x_ = e.x1;
        y_ = e.y1;
    }

    void finishLayer() {
        ShapeOutline::Layer layer;
        for (size_t i = 0; i < fillEdges_.size(); ++i)
            if (!fillEdges_[i].empty()) layer.fills.push_back({&styles_->fills[i], contours(fillEdges_[i])});
        layer.strokes = std::move(strokes_);
        strokes_.clear();
        if (!layer.fills.empty() || !layer.strokes.empty()) result.layers.push_back(std::move(layer));
    }

    const ShapeStyles* styles_ = nullptr;
    std::vector<std::vector<Edge>> fillEdges_;
    std::vector<ShapeOutline::Stroke> strokes_;
    uint32_t fill0_ = 0, fill1_ = 0, line_ = 0;
    bool openStroke_ = false;
    int32_t x_ = 0, y_ = 0;
};

}  // namespace

ShapeOutline ShapeOutline::of(const Shape& shape) {
    Builder b(shape);
    b.run(shape);
    // A member of a local is not moved implicitly on return; without the move, all paths would be
    // copied.
    return std::move(b.result);
}

}  // namespace flash::swf
