/*
 * Loads one version table and enters its md5 values into the shared dictionary, then tells
 * everyone who asked for it. The first setup call starts the load and later ones only join the
 * waiting list; the reply goes to install, which applies the config's updates, fills the tables
 * and releases the waiting callers. Both work on one shared state, whose started and completed
 * flags keep the load and the entering to a single pass.
 */
#include "MD5Installer.h"

#include <vector>

#include "com/jostrel/loader/LoaderManagerII.h"
#include "com/jostrel/loader/LoaderSavingManager.h"
#include "com/jostrel/loader/data/LoaderInfo.h"
#include "com/jostrel/loader/data/LoaderPriority.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "edition/ResetRegistry.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/xml/XMLList.h"
#include "Md5Versions.h"

namespace {

using com::jostrel::loader::LoaderManagerII;
using com::jostrel::loader::LoaderSavingManager;
using com::jostrel::loader::data::LoaderInfo;
using com::jostrel::loader::data::LoaderPriority;
using com::jostrel::ui::ComponentSetting;
using flash::Value;
using Callback = std::shared_ptr<flash::Function>;

struct State {
    std::shared_ptr<flash::xml::XML> config;
    std::vector<Callback> waiting;  // every caller before the table was entered
    // One listener at a time: each setup call before completion replaces it, also with null.
    Callback progress;
    bool started = false;
    bool completed = false;
};

edition::PreloaderStatic<State> state;

// Items of the lists of that name, in document order.
std::vector<std::shared_ptr<flash::xml::XML>> itemsOf(const flash::xml::XML& document, std::u16string_view list) {
    // Items count at any depth below a list, not only as its direct children.
    std::vector<std::shared_ptr<flash::xml::XML>> items;
    const auto lists = document.descendants(list);
    for (const auto& element : *lists) {
        const auto listed = element->descendants(u"Item");
        items.insert(items.end(), listed->begin(), listed->end());
    }
    return items;
}

// Gives null for content that is no string as well as for text that does not parse, so the caller
// has one case to test.
std::shared_ptr<flash::xml::XML> tableOf(const Value& text) {
    if (!text.isString()) return nullptr;
    try {
        return flash::xml::XML::parse(text.asString());
    } catch (const flash::Error&) {
        return nullptr;  // no entries; the road goes on
    }
}

}  // namespace

bool MD5Installer::setupIsStarted() {
    return state->started;
}

bool MD5Installer::setupIsCompleted() {
    return state->completed;
}

void MD5Installer::setup(const std::shared_ptr<flash::xml::XML>& $config, const Callback& $onComplete,
                         const Callback& $onProgress) {
    State& s = *state;
    if (s.completed) {
        if ($onComplete) $onComplete->call();
        return;
    }
    // The last config passed before the table arrives is the one install reads; a later call with
    // null therefore means that no updates are applied.
    s.config = $config;
    if ($onComplete) s.waiting.push_back($onComplete);
    s.progress = $onProgress;
    if (s.started) return;
    // Set before the load begins, so that a setup call made from within it only queues.
    s.started = true;

    // The content is the second argument. A reply without it becomes null and still reaches
    // install, so the waiting callers are released even when there is no table.
    auto complete = flash::makeFunction(
        [](std::span<const Value> a) -> Value {
            install(a.size() > 1 ? a[1] : Value(flash::null));
            return {};
        },
        2);
    // Looks the listener up at each report instead of capturing it, so a later caller's listener
    // takes over a running load.
    auto progress = flash::makeFunction(
        [](std::span<const Value> a) -> Value {
            if (auto& p = state->progress) p->call(a.subspan(0, std::min<size_t>(a.size(), 1)));
            return {};
        },
        1);
    auto query = flash::newObject();
    query->setDynamic(u"rnd", Value(*ComponentSetting::LOGIN_RND));
    LoaderManagerII::instance()->load(Value(ComponentSetting::MD5_FILE_NAME), LoaderInfo::COMPRESS_TEXT_LOADER,
                                      LoaderPriority::Priority_8, complete, progress, nullptr, flash::null,
                                      Value(query));
}

// A second arrival does nothing, which keeps MD5_OBJECT from getting its entries twice.
void MD5Installer::install(const Value& text) {
    State& s = *state;
    if (s.completed) return;
    bool changed = false;
    if (s.config) {
        // Every update is applied, whatever the earlier ones answered.
        const auto updates = s.config->descendants(u"update");
        // The call stands left of the "||" on purpose: on the right it would be skipped once
        // changed is true. Answers of true, false, false run all three updates and leave changed
        // true.
        for (const auto& update : *updates) changed = LoaderSavingManager::parseUpdate(update) || changed;
    }

    auto table = ComponentSetting::md5Dic();
    if (const auto document = tableOf(text)) {
        for (const auto& item : itemsOf(*document, u"version"))
            table->set(Value(Md5Versions::keyOf(*item)), Value(item->attribute(u"md5")));
        // Entered after the version list, so a key found in both lists ends with the check list's
        // md5. These entries also go to checkMD5 and MD5_OBJECT.
        for (const auto& item : itemsOf(*document, u"check")) {
            const Value key(Md5Versions::keyOf(*item));
            const Value md5(item->attribute(u"md5"));
            table->set(key, md5);
            ComponentSetting::checkMD5()->set(key, md5);
            ComponentSetting::MD5_OBJECT()->push(md5);
        }
    }
    // Runs after both lists are in, because it is handed the filled table, and only if at least
    // one update reported a change.
    if (changed) LoaderSavingManager::updateVersionToMD5(table);

    // Set before the callbacks run, so one that calls setup again is answered at once instead of
    // joining a list nobody will call.
    s.completed = true;
    // The list is moved out first, so the loop does not depend on shared state that a callback may
    // touch.
    const auto waiting = std::move(s.waiting);
    s.waiting.clear();
    s.progress.reset();
    s.config.reset();
    for (const auto& complete : waiting) complete->call();
}

namespace {

// The two nulls stand for the optional callbacks, as in the declaration's defaults.
const auto registration = flash::Registration<MD5Installer>(u"MD5Installer", u"Object", "preloader")
                              .noConstructor()
                              .staticMethod(u"setup", &MD5Installer::setup, nullptr, nullptr);

}  // namespace
