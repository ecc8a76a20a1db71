#include "standin/edition/EditionRecord.h"

namespace standin {

EditionRecord& EditionRecord::last() {
    static EditionRecord record;
    return record;
}

void EditionRecord::reset() { last() = EditionRecord(); }

}  // namespace standin
