/*
 * Constructs and destroys records where RenderCache is a complete type, and makes the cache on
 * first request.
 */
#include "flash/render/RenderRecord.h"

#include "flash/render/RenderCache.h"

namespace flash::render {

RenderRecord::RenderRecord() = default;
RenderRecord::~RenderRecord() = default;

RenderCache& RenderRecord::cacheOrNew() {
    if (!cache) cache = std::make_unique<RenderCache>();
    return *cache;
}

}  // namespace flash::render
