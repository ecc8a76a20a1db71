/*
 * Imitates the client's start-up by walking through numbered steps on a timer. start() enters step
 * 1, and each tick enters the next step, updates the progress in proObj and announces the UI and
 * core milestones when they are reached. The walk ends at CORE_READY_STEP, or earlier at the stall
 * step. startAfresh() has to run before instance() gives a loader.
 */
#include "standin/client/kavor/lunch/StartupResourcesLoader.h"

#include <algorithm>

#include "flash/core/Registration.h"
#include "standin/client/ClientModule.h"
#include "standin/client/ClientRecord.h"

namespace kavor::lunch {

using flash::Value;

namespace {
std::shared_ptr<StartupResourcesLoader> current;
}  // namespace

std::shared_ptr<StartupResourcesLoader> StartupResourcesLoader::instance() {
    return current;
}

void StartupResourcesLoader::startAfresh() {
    // The loader of an earlier module stops walking: only the new one is the client's.
    if (current) current->stop();
    current = flash::create<StartupResourcesLoader>();
}

void StartupResourcesLoader::initialize() {
    EventDispatcher::initialize();
    // The properties exist from the beginning, so a progress reader that comes before start()
    // finds zeros and an empty name.
    proObj = flash::newObject({{u"totalPro", Value(0.0)}, {u"subPro", Value(0.0)}, {u"subProName", Value(u"")}});
}

void StartupResourcesLoader::start() {
    // The step never returns to 0, so a loader walks once, even after stop(); another walk needs
    // startAfresh().
    if (step != 0) return;
    standin::ClientRecord::last().road.push_back(u"start");
    enterStep(1);
    // Step 1 is entered at once, so one tick fewer than the number of steps is enough: a last step
    // of 6 would need five ticks.
    timer_ = flash::create<flash::utils::Timer>(STEP_MS, CORE_READY_STEP - 1);
    timer_->addEventListener(flash::events::TimerEvent::TIMER, this, &StartupResourcesLoader::onStep);
    timer_->start();
}

void StartupResourcesLoader::enterStep(int32_t next) {
    step = next;
    const auto items = static_cast<int32_t>(ITEMS.size());
    const bool ready = step == CORE_READY_STEP;
    templateProgress_ = step == items ? TEMPLATE_PROGRESS : 0;
    // Counts finished steps, so step 1 shows 0 and step 3 shows twice TOTAL_PER_STEP.
    proObj->setProperty(u"totalPro", Value(TOTAL_PER_STEP * (step - 1)));
    proObj->setProperty(u"subPro", Value(ready ? 1.0 : 0.0));
    // Steps count from 1, and a step past the last item keeps that item's name instead of reading
    // beyond the list.
    proObj->setProperty(u"subProName", Value(ITEMS[std::min(step, items) - 1]));
}

void StartupResourcesLoader::onStep(flash::events::TimerEvent&) {
    // Tested before moving on, so the stalled step's progress stays visible. With a stall step of
    // 3, two ticks enter steps 2 and 3 and the third stops the timer.
    if (step == stallStep_) return stop();
    enterStep(step + 1);
    if (step == UI_READY_STEP) announce(CORE_UI_LOAD_COMPLETE);
    if (step == CORE_READY_STEP) {
        // The timer is stopped before listeners hear the event, so whatever they do, no further
        // tick follows.
        stop();
        announce(CORE_SETUP_LOAD_COMPLETE);
    }
}

void StartupResourcesLoader::announce(const std::u16string& type) {
    // Recorded before the event goes out, so a listener that looks at the record already finds
    // this step.
    standin::ClientRecord::last().road.push_back(type);
    flash::events::Event event(type);
    dispatchEvent(event);
}

void StartupResourcesLoader::stop() {
    // There is no timer before start(), and startAfresh() may stop a loader that never started.
    if (!timer_) return;
    timer_->stop();
    timer_->removeEventListener(flash::events::TimerEvent::TIMER, this, &StartupResourcesLoader::onStep);
}

const auto registration =
    flash::Registration<StartupResourcesLoader>(u"kavor.lunch.StartupResourcesLoader", u"flash.events.EventDispatcher",
                                                standin::ClientModule::LIBRARY)
        .staticAccessor(u"instance", &StartupResourcesLoader::instance)
        .field(u"step", &StartupResourcesLoader::step)
        .field(u"proObj", &StartupResourcesLoader::proObj)
        .method(u"templateProgress", &StartupResourcesLoader::templateProgress)
        // The launcher passes the user record, the config element and a flag; the stand-in
        // client has nothing to read in them.
        .rawMethod(u"start", [](StartupResourcesLoader& loader, std::span<const Value>) {
            loader.start();
            return Value();
        });

}  // namespace kavor::lunch
