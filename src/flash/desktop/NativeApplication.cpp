/*
 * Keeps the app-wide settings in one shared instance and turns a Back key press into a key-down
 * event. A press that no listener cancels ends in exit, which records the code and asks the
 * current player to quit. Script reaches the instance through the registered static accessor.
 */
#include "flash/desktop/NativeApplication.h"

#include "flash/core/Error.h"
#include "flash/core/Player.h"
#include "flash/core/Registration.h"
#include "flash/desktop/SystemIdleMode.h"
#include "flash/events/KeyboardEvent.h"

namespace flash::desktop {

std::shared_ptr<NativeApplication> NativeApplication::nativeApplication() {
    static const std::shared_ptr<NativeApplication> app = create<NativeApplication>();
    return app;
}

void NativeApplication::setSystemIdleMode(std::u16string_view mode) {
    // Checked before storing, so a rejected mode leaves the earlier one in force.
    if (mode != SystemIdleMode::KEEP_AWAKE && mode != SystemIdleMode::NORMAL)
        throw errors::notAcceptedValue(u"systemIdleMode");
    idleMode_ = std::u16string(mode);
}

void NativeApplication::exit(int32_t errorCode) {
    // The code is recorded even when there is no current player to stop.
    exitCode_ = errorCode;
    if (auto* player = Player::currentOrNull()) player->quit();
}

bool NativeApplication::pressBackKey() {
    // Keeps this object alive while listeners run, since exit is still called on it afterwards.
    auto keep = shared_from_this();
    events::KeyboardEvent down(events::KeyboardEvent::KEY_DOWN, true, true, 0, BACK_KEY_CODE);
    dispatchEvent(down);
    if (down.isDefaultPrevented()) return false;
    exit(0);
    return true;
}

void NativeApplication::reset() {
    removeAllEventListeners();
    idleMode_ = SystemIdleMode::NORMAL;
    background_ = false;
    exitCode_.reset();
}

namespace {
const auto registration =
    Registration<NativeApplication>(u"flash.desktop.NativeApplication", u"flash.events.EventDispatcher")
        .noConstructor()
        .staticAccessor(u"nativeApplication", &NativeApplication::nativeApplication)
        .accessor(u"systemIdleMode", &NativeApplication::systemIdleMode, &NativeApplication::setSystemIdleMode)
        .accessor(u"executeInBackground", &NativeApplication::executeInBackground,
                  &NativeApplication::setExecuteInBackground)
        .method(u"exit", &NativeApplication::exit, 0);
}  // namespace

}  // namespace flash::desktop
