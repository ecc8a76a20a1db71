// What the desktop stand-in of the login extension gets from whoever runs the host: the test
// account, scripted dialog answers, the stage surface, the in-process restart; and what it shows.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "standin/login/WebViewSession.h"

namespace standin {

struct LoginEnvironment {
    struct Dialog {
        std::u16string title;
        std::vector<std::u16string> items;  // a list dialog
        std::u16string text;                // a text dialog
    };
    using ListOverlay = std::function<void(const Dialog& dialog, std::function<void(int index)> answer)>;
    using TextOverlay = std::function<void(const Dialog& dialog)>;

    // The account that the login pages are signed in with; from a setting or the environment.
    std::optional<TestAccount> account;
    // Answers for the next list dialogs, oldest first; a list shown with none left goes to the
    // overlay, or stays unanswered without one.
    std::deque<int> listAnswers;
    ListOverlay listOverlay;
    TextOverlay textOverlay;
    // Every dialog shown, oldest first.
    std::vector<Dialog> shown;
    // Sizes the stage surface (0 by 0: the screen's native size) and gives the stage size now
    // expected; without it the current stage's surface takes the request (or the screen's size).
    std::function<std::pair<int, int>(int width, int height, bool nudge)> resizeSurface;
    // Ends the running host and starts it afresh in this process; without it a restart fails.
    std::function<void()> restartHost;
    bool keepAlive = false;

    // The web view with its cookies; it lives as long as the app, across restarts of the host.
    WebViewSession& webView();

    static LoginEnvironment& instance();
    // Back to a fresh install (tests).
    static void reset();
    // Gone with this environment: whoever set its callbacks checks it before taking them back.
    std::weak_ptr<const bool> lifeToken() const { return alive_; }

private:
    std::unique_ptr<WebViewSession> webView_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace standin
