// The client's start-up loader: walks its start-up steps once started, keeps a progress record
// that the launcher mirrors and the host logs, reads its templates in the last item, and
// announces its UI core and then its core.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "flash/events/EventDispatcher.h"
#include "flash/events/TimerEvent.h"
#include "flash/utils/Timer.h"

namespace kavor::lunch {

class StartupResourcesLoader : public flash::events::EventDispatcher {
public:
    inline static const std::u16string CORE_UI_LOAD_COMPLETE = u"coreUILoadComplete";
    inline static const std::u16string CORE_SETUP_LOAD_COMPLETE = u"coreSetupLoadComplete";
    // What the stand-in loads, one item per step; the step after the last item is the ready core.
    static constexpr std::array<const char16_t*, 4> ITEMS{u"config", u"ui", u"core", u"scene"};
    static constexpr int32_t UI_READY_STEP = 3;  // the "ui" item is done
    static constexpr int32_t CORE_READY_STEP = static_cast<int32_t>(ITEMS.size()) + 1;
    static constexpr double STEP_MS = 1000;
    // "totalPro" goes up by this per step.
    static constexpr double TOTAL_PER_STEP = 10;
    // The templates are read in the last item, and reported so while they are.
    static constexpr double TEMPLATE_PROGRESS = 12;

    // Exists from the module's load on, before the client is started.
    static std::shared_ptr<StartupResourcesLoader> instance();
    static void startAfresh();

    // The first call starts the steps; later calls change nothing.
    void start();
    // The client that stalls: the steps end at this one, without its core (0: never).
    void setStallStep(int32_t value) { stallStep_ = value; }
    // Whether its step timer still runs: a client goes on after the preloader that started it.
    bool walking() const { return timer_ && timer_->running(); }

    // Above 0 while the templates are read; a test may set it.
    double templateProgress() const { return templateProgress_; }
    void setTemplateProgress(double value) { templateProgress_ = value; }

    int32_t step = 0;  // 0 until started, then 1 to CORE_READY_STEP
    // "totalPro" (0 to 40), "subPro" (0 to 1) and "subProName" (the current item), in that order.
    std::shared_ptr<flash::Object> proObj;

protected:
    void initialize() override;

private:
    void enterStep(int32_t next);
    void onStep(flash::events::TimerEvent& event);
    void announce(const std::u16string& type);
    void stop();

    std::shared_ptr<flash::utils::Timer> timer_;
    double templateProgress_ = 0;
    int32_t stallStep_ = 0;
};

}  // namespace kavor::lunch
