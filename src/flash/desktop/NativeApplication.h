// The running app: screen keep-awake, running in the background, exit, and the device's Back key,
// which arrives as a cancellable "keyDown" on this object and leaves the app unless prevented.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "flash/events/EventDispatcher.h"

namespace flash::desktop {

class NativeApplication : public events::EventDispatcher {
public:
    // The key code of the device's Back key.
    static constexpr uint32_t BACK_KEY_CODE = 0x1000016;

    static std::shared_ptr<NativeApplication> nativeApplication();

    const std::u16string& systemIdleMode() const { return idleMode_; }
    // "keepAwake" or "normal"; others are an ArgumentError.
    void setSystemIdleMode(std::u16string_view mode);
    bool executeInBackground() const { return background_; }
    void setExecuteInBackground(bool on) { background_ = on; }

    // Ends the app: the running player's loop stops.
    void exit(int32_t errorCode = 0);
    // The code of the exit asked for, none while the app runs.
    std::optional<int32_t> exitCode() const { return exitCode_; }

    // The Back key was pressed (the input layer calls this on the loop): a cancellable key-down
    // goes to the listeners; unless one prevents its default the app is left. True when left.
    bool pressBackKey();

    // Back to the state of a fresh start (tests).
    void reset();

private:
    std::u16string idleMode_ = u"normal";
    bool background_ = false;
    std::optional<int32_t> exitCode_;
};

}  // namespace flash::desktop
