#include "flash/core/Trace.h"

#include <utility>

namespace flash {
namespace {

TraceSink& sink() {
    static TraceSink s;
    return s;
}

}  // namespace

void trace(std::u16string_view line) {
    // A copy: the sink may replace itself while it runs.
    if (TraceSink s = sink()) s(line);
}

TraceSink setTraceSink(TraceSink next) {
    return std::exchange(sink(), std::move(next));
}

}  // namespace flash
