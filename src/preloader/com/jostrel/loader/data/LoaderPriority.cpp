/*
 * Sorts requests by their priority number and, for clearing, by their clear flag and the running
 * edition. The three tests read the record through one null check, so a missing record ends in a
 * script error and not in a false answer. The list of removable priorities is separate state,
 * built when it is first asked for, and the tests do not consult it.
 */
#include "com/jostrel/loader/data/LoaderPriority.h"

#include "com/jostrel/loader/data/LoaderInfo.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"

namespace com::jostrel::loader::data {
namespace {
// A list made afresh on first use after each start: a reset to a shared list would keep its changes.
edition::PreloaderStatic<std::shared_ptr<flash::Array>> removable;

// Turns a null record into the runtime's null reference error; dereferencing it directly would be
// undefined behaviour.
const LoaderInfo& checked(const LoaderInfo* info) {
    if (!info) throw flash::errors::nullReference();
    return *info;
}
}  // namespace

std::shared_ptr<flash::Array> LoaderPriority::canRemoveList() {
    // An empty slot means "not built yet", so setting the list to null brings the default [4, 9]
    // back on the next read.
    if (!*removable) removable = flash::Array::of({flash::Value(Priority_4), flash::Value(Priority_9)});
    return *removable;
}

void LoaderPriority::setCanRemoveList(std::shared_ptr<flash::Array> list) {
    removable = std::move(list);
}

bool LoaderPriority::isImidiatyLoader(const LoaderInfo* info) {
    // A new or disposed LoaderInfo has priority 0 and therefore passes this test until a priority
    // is set.
    return checked(info).priority == Priority_0;
}

bool LoaderPriority::isMonopolizeLoader(const LoaderInfo* info) {
    const int32_t p = checked(info).priority;
    return p == Priority_10 || p == Priority_9;
}

bool LoaderPriority::isCanClearLoader(const LoaderInfo* info) {
    const LoaderInfo& i = checked(info);
    // Tested before the flag, so priority 1 is kept even when canClearWhenSetScene is true. For
    // priority 4 the answer is true in an edition without version fields, and equals the flag in
    // one that has them.
    if (i.priority == Priority_1) return false;
    return !edition::loader().requestHasVersionFields || i.canClearWhenSetScene;
}

namespace {

using Info = std::shared_ptr<LoaderInfo>;

const auto registration =
    flash::Registration<LoaderPriority>(u"com.jostrel.loader.data.LoaderPriority", u"Object", "preloader")
        .noConstructor()
        .constant(u"Priority_10", LoaderPriority::Priority_10)
        .constant(u"Priority_9", LoaderPriority::Priority_9)
        .constant(u"Priority_8", LoaderPriority::Priority_8)
        .constant(u"Priority_7", LoaderPriority::Priority_7)
        .constant(u"Priority_6", LoaderPriority::Priority_6)
        .constant(u"Priority_5", LoaderPriority::Priority_5)
        .constant(u"Priority_4", LoaderPriority::Priority_4)
        .constant(u"Priority_1", LoaderPriority::Priority_1)
        .constant(u"Priority_0", LoaderPriority::Priority_0)
        .staticAccessor(u"canRemoveList", &LoaderPriority::canRemoveList, &LoaderPriority::setCanRemoveList)
        .staticMethod(u"isImidiatyLoader", +[](Info i) { return LoaderPriority::isImidiatyLoader(i.get()); })
        .staticMethod(u"isMonopolizeLoader", +[](Info i) { return LoaderPriority::isMonopolizeLoader(i.get()); })
        .staticMethod(u"isCanClearLoader", +[](Info i) { return LoaderPriority::isCanClearLoader(i.get()); });

}  // namespace

}  // namespace com::jostrel::loader::data
