// What the stage's renderer keeps of a display object between frames, and what changed since.
#pragma once
#include <cstdint>
#include <memory>

#include "flash/render/PixelBox.h"

namespace flash::render {

struct RenderCache;

struct RenderRecord {
    // Placement: the matrix, colour, visibility, filters, mask or stacking order (the object and its
    // children move). Content: its own drawing. Descendant: something below it changed. An object
    // with a change keeps every ancestor marked Descendant, so that the renderer finds it from the top.
    enum Change : uint8_t { Placement = 1, Content = 2, Descendant = 4 };

    RenderRecord();
    ~RenderRecord();
    RenderRecord(const RenderRecord&) = delete;
    RenderRecord& operator=(const RenderRecord&) = delete;

    uint8_t changes = Placement;
    PixelBox painted;  // the object and its children on the stage's surface at the last render
    PixelBox content;  // its own drawing alone
    std::unique_ptr<RenderCache> cache;

    RenderCache& cacheOrNew();
};

}  // namespace flash::render
