/*
 * Gives callers one shared link table, built on first use.
 */
#include "com/jostrel/ui/core/ComponentLinks.h"

namespace com::jostrel::ui::core {

ComponentLinks& ComponentLinks::get() {
    static ComponentLinks links;
    return links;
}

}  // namespace com::jostrel::ui::core
