/*
 * Answers the login extension's calls on the desktop: call() picks a handler by name, and the
 * handlers work on the shared LoginEnvironment. Apart from the flag that start() returns, results
 * travel as status events on the extension context. That context is held weakly throughout, so an
 * answer that comes after it is gone is dropped.
 */
#include "standin/login/LoginExtension.h"

#include "flash/core/Error.h"
#include "flash/core/NumberText.h"
#include "flash/core/Utf8.h"
#include "flash/display/Stage.h"
#include "flash/system/Capabilities.h"
#include "standin/login/LoginEnvironment.h"

namespace standin {

namespace {

// Missing and nullish arguments both read as empty text, so the handlers need no checks of their
// own.
std::u16string textArg(std::span<const flash::Value> args, size_t i) {
    return i < args.size() && !args[i].isNullish() ? args[i].toString() : std::u16string();
}

// Empty lines are kept, since dropping them would shift the positions of the items after them: A,
// an empty line and B give three items. Empty text gives one empty item, not an empty list.
std::vector<std::u16string> splitLines(const std::u16string& text) {
    std::vector<std::u16string> items;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(u'\n', start);
        items.push_back(text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
        if (end == std::u16string::npos) break;
        start = end + 1;
    }
    return items;
}

}  // namespace

void LoginExtension::registerDesktop() {
    flash::external::ExtensionContext::registerExtension(
        std::u16string(ID), [](const std::shared_ptr<flash::external::ExtensionContext>& context, const std::u16string&) {
            return std::make_shared<LoginExtension>(context);
        });
}

void LoginExtension::unregisterDesktop() { flash::external::ExtensionContext::unregisterExtension(ID); }

void LoginExtension::status(std::u16string code, std::u16string level) {
    if (auto context = context_.lock()) context->dispatchStatusEventAsync(std::move(code), std::move(level));
}

flash::Value LoginExtension::call(std::u16string_view function, std::span<const flash::Value> args) {
    LoginEnvironment& env = LoginEnvironment::instance();
    if (function == u"start") return start(textArg(args, 0));
    if (function == u"showMenu") {
        showMenu(textArg(args, 0), textArg(args, 1));
    } else if (function == u"showText") {
        showText(textArg(args, 0), textArg(args, 1));
    } else if (function == u"setSurfaceSize") {
        // A missing size reads as 0, so a call without arguments asks for the screen's own size.
        const auto at = [&](size_t i) { return i < args.size() ? args[i].toInt32() : 0; };
        setSurfaceSize(at(0), at(1), args.size() > 2 && args[2].toBoolean());
    } else if (function == u"keepAlive") {
        env.keepAlive = !args.empty() && args[0].toBoolean();
    } else if (function == u"restartApp") {
        // Calling an empty std::function would throw std::bad_function_call; this way the caller
        // gets a flash Error with a message.
        if (!env.restartHost) throw flash::Error(u"restart is not available");
        env.restartHost();
    } else if (function == u"clearSession") {
        env.webView().clearCookies();
    } else {
        throw flash::ArgumentError(u"The extension has no function " + std::u16string(function) + u".");
    }
    return flash::Value();
}

bool LoginExtension::start(const std::u16string& address) {
    // False means only that no address was given; a page that leads nowhere is reported later
    // through the note callback.
    if (address.empty()) return false;
    std::weak_ptr<flash::external::ExtensionContext> weak = context_;
    WebViewSession::Events events;
    // The web view belongs to the environment and can outlive this extension, so the callbacks
    // capture neither this nor a strong context.
    events.game = [weak](const std::string& page) {
        if (auto c = weak.lock()) c->dispatchStatusEventAsync(u"game", flash::fromUtf8(page));
    };
    // A page that leads nowhere: the stand-in says why and closes the view, as the player would.
    events.note = [weak](const std::string& text) {
        if (auto c = weak.lock()) {
            c->dispatchStatusEventAsync(u"res", u"login: " + flash::fromUtf8(text));
            c->dispatchStatusEventAsync(u"cancel", u"");
        }
    };
    LoginEnvironment::instance().webView().open(flash::toUtf8(address), std::move(events));
    return true;
}

void LoginExtension::showMenu(const std::u16string& title, const std::u16string& joinedItems) {
    LoginEnvironment& env = LoginEnvironment::instance();
    LoginEnvironment::Dialog dialog{title, splitLines(joinedItems), {}};
    // Recorded before any answer goes out, so that a dialog nobody answers is listed too.
    env.shown.push_back(dialog);
    std::weak_ptr<flash::external::ExtensionContext> weak = context_;
    auto answer = [weak](int index) {
        if (auto c = weak.lock()) c->dispatchStatusEventAsync(u"menu", flash::intToString(index));
    };
    // A scripted answer comes before the overlay and is used up. With 2 and 0 queued, the first
    // menu sends "2", the second "0", and the third goes to the overlay.
    if (!env.listAnswers.empty()) {
        const int index = env.listAnswers.front();
        env.listAnswers.pop_front();
        answer(index);
    } else if (env.listOverlay) {
        env.listOverlay(dialog, answer);
    }
}

void LoginExtension::showText(const std::u16string& title, const std::u16string& text) {
    LoginEnvironment& env = LoginEnvironment::instance();
    env.shown.push_back({title, {}, text});
    // The overlay gets a reference into shown, which the next dialog may move; one that keeps the
    // dialog longer has to copy it.
    if (env.textOverlay) env.textOverlay(env.shown.back());
}

// Reports the size to expect, which may differ from the request. Without a resizeSurface callback,
// one side of 0 or less replaces both: asking for 0 by 600 on a 1920 by 1080 screen sends
// "1920x1080". The nudge flag matters only to the callback.
void LoginExtension::setSurfaceSize(int width, int height, bool nudge) {
    LoginEnvironment& env = LoginEnvironment::instance();
    std::pair<int, int> expected{width, height};
    if (env.resizeSurface) {
        expected = env.resizeSurface(width, height, nudge);
    } else {
        // The desktop window takes the size asked for, 0 by 0 meaning the screen's.
        if (width <= 0 || height <= 0)
            expected = {flash::system::Capabilities::screenResolutionX(), flash::system::Capabilities::screenResolutionY()};
        flash::display::Stage::current()->setSurfaceSize(expected.first, expected.second);
    }
    status(u"surf", flash::intToString(expected.first) + u"x" + flash::intToString(expected.second));
}

}  // namespace standin
