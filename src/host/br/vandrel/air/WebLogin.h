// The host's one bridge to its native extension "br.vandrel.air.login": login web view, dialogs,
// surface size, keep-alive, restart and cookies; the extension's status events re-sent as its own.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "flash/events/EventDispatcher.h"
#include "flash/events/StatusEvent.h"
#include "flash/external/ExtensionContext.h"

namespace br::vandrel::air {

class WebLogin : public flash::events::EventDispatcher {
public:
    inline static const std::u16string EXTENSION_ID = u"br.vandrel.air.login";

    WebLogin() = default;
    ~WebLogin() override;

    bool available() const { return context_ != nullptr; }

    // Each calls the extension's function of the same name; without the extension nothing
    // happens. A failing call throws to the caller.
    bool start(const std::u16string& address);
    void showMenu(const std::u16string& title, const std::vector<std::u16string>& items);
    void showText(const std::u16string& title, const std::u16string& text);
    void setSurfaceSize(int32_t width, int32_t height, bool nudge = false);
    void keepAlive(bool on);
    void restartApp();
    // False when there is no extension to clear the cookies of.
    bool clearSession();

protected:
    // The context is made here, once the bridge is owned, so that its listener can name the bridge.
    void initialize() override;

private:
    void onStatus(flash::events::StatusEvent& event);
    flash::Value invoke(std::u16string_view function, std::initializer_list<flash::Value> args);

    std::shared_ptr<flash::external::ExtensionContext> context_;
};

}  // namespace br::vandrel::air
