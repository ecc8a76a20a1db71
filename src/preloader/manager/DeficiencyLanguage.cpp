/*
 * Collects language keys together with their text from a reference file. init() starts the load,
 * and its completion handler stores the parsed table, which is what switches recording on. Keys
 * saved before that are dropped, not queued. Entries stay in the order they were first recorded
 * and are joined into one text on request.
 */
#include "manager/DeficiencyLanguage.h"

#include "com/jostrel/loader/LanguageAnalyzer.h"
#include "edition/ResetRegistry.h"
#include "flash/core/Registration.h"
#include "flash/events/Event.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/events/SecurityErrorEvent.h"
#include "flash/net/URLLoader.h"
#include "flash/net/URLRequest.h"
#include "flash/utils/Dictionary.h"

namespace manager {

namespace {
edition::PreloaderStatic<std::shared_ptr<DeficiencyLanguage>> single;
}

DeficiencyLanguage::DeficiencyLanguage(Token) {}

DeficiencyLanguage::~DeficiencyLanguage() = default;

std::shared_ptr<DeficiencyLanguage> DeficiencyLanguage::instance() {
    if (!*single) single = flash::create<DeficiencyLanguage>(Token{});
    return *single;
}

void DeficiencyLanguage::init() {
    // The loader is never cleared, so the file is requested once per instance, even if that load
    // fails.
    if (loader_) return;
    loader_ = flash::create<flash::net::URLLoader>();
    // The loader belongs to this object, so a strong reference in its listener would form a cycle
    // and keep both alive.
    std::weak_ptr<DeficiencyLanguage> self = sharedAs<DeficiencyLanguage>();
    loader_->addEventListener(flash::events::Event::COMPLETE, [self](flash::events::Event&) {
        auto me = self.lock();
        if (!me) return;
        auto analyzer = flash::create<com::jostrel::loader::LanguageAnalyzer>();
        analyzer->analyze(me->loader_->data());
        // Assigned only after parsing, so recording never starts on an unparsed table.
        me->reference_ = analyzer;
    });
    // A failed load leaves the recorder off; the listeners keep the failure from going uncaught.
    loader_->addEventListener(flash::events::IOErrorEvent::IO_ERROR, [](flash::events::Event&) {});
    loader_->addEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, [](flash::events::Event&) {});
    loader_->load(std::make_shared<flash::net::URLRequest>(REFERENCE_FILE));
}

void DeficiencyLanguage::saveDeficiencyKey(std::u16string_view key) {
    // A key dropped for lack of the table is not marked as recorded, so it can still be taken when
    // reported again later.
    if (!reference_ || recorded_.contains(key)) return;
    // Marked before the event goes out, so a listener that reports the same key again adds no
    // second entry.
    recorded_.emplace(std::u16string(key), true);
    const flash::Value text = reference_->languages->get(flash::Value(key));
    // Key "a.b" with text "Hello" gives "a.b:Hello"; a key the reference lacks gives "a.b:".
    entries_.push_back(std::u16string(key) + u":" + (text.isNullish() ? std::u16string() : text.toString()));
    flash::events::Event change(CHANGE_EVENT);
    dispatchEvent(change);
}

std::u16string DeficiencyLanguage::deficiencyLanguageKeys() const {
    std::u16string out;
    for (const auto& entry : entries_) {
        // An entry holds at least its colon, so the output is empty only before the first one, and
        // no line break leads or trails.
        if (!out.empty()) out += u'\n';
        out += entry;
    }
    return out;
}

namespace {
const auto registration =
    flash::Registration<DeficiencyLanguage>(u"manager.DeficiencyLanguage", u"flash.events.EventDispatcher", "preloader")
        .noConstructor()
        .staticField(u"CHANGE_EVENT", &DeficiencyLanguage::CHANGE_EVENT)
        .staticAccessor(u"instance", &DeficiencyLanguage::instance)
        .method(u"init", &DeficiencyLanguage::init)
        .method(u"saveDeficiencyKey", &DeficiencyLanguage::saveDeficiencyKey)
        .getter(u"deficiencyLanguageKeysLen", &DeficiencyLanguage::deficiencyLanguageKeysLen)
        .getter(u"deficiencyLanguageKeys", &DeficiencyLanguage::deficiencyLanguageKeys);
}

}  // namespace manager
