/*
 * Keeps one process-wide record that movies append to; reset() assigns a blank one over it, so
 * references from last() stay valid.
 */
#include "standin/edition/EditionRecord.h"

#include <algorithm>

#include "standin/edition/EditionMovie.h"

namespace standin {

bool EditionRecord::clientReady() const {
    return std::find(client.begin(), client.end(), EditionMovie::CORE_READY) != client.end();
}

EditionRecord& EditionRecord::last() {
    static EditionRecord record;
    return record;
}

void EditionRecord::reset() { last() = EditionRecord(); }

}  // namespace standin
