// The desktop form of the native extension "br.vandrel.air.login": the login web view, list and
// text dialogs, the surface size, keep-alive, restart and cookies, answering through status events.
#pragma once
#include <memory>
#include <span>
#include <string_view>

#include "flash/external/ExtensionContext.h"
#include "flash/external/NativeExtension.h"

namespace standin {

class LoginExtension : public flash::external::NativeExtension {
public:
    static constexpr std::u16string_view ID = u"br.vandrel.air.login";

    // Makes the extension available to createExtensionContext under its id.
    static void registerDesktop();
    static void unregisterDesktop();

    explicit LoginExtension(std::weak_ptr<flash::external::ExtensionContext> context) : context_(std::move(context)) {}

    flash::Value call(std::u16string_view function, std::span<const flash::Value> args) override;

private:
    void status(std::u16string code, std::u16string level);
    bool start(const std::u16string& address);
    void showMenu(const std::u16string& title, const std::u16string& joinedItems);
    void showText(const std::u16string& title, const std::u16string& text);
    void setSurfaceSize(int width, int height, bool nudge);

    std::weak_ptr<flash::external::ExtensionContext> context_;
};

}  // namespace standin
