/*
 * Keeps the environment in a slot that is filled on first use and emptied by reset(), after which
 * references taken earlier dangle.
 */
#include "standin/login/LoginEnvironment.h"

namespace standin {

namespace {
std::unique_ptr<LoginEnvironment>& slot() {
    static std::unique_ptr<LoginEnvironment> environment;
    return environment;
}
}  // namespace

LoginEnvironment& LoginEnvironment::instance() {
    if (!slot()) slot() = std::make_unique<LoginEnvironment>();
    return *slot();
}

void LoginEnvironment::reset() { slot().reset(); }

WebViewSession& LoginEnvironment::webView() {
    if (!webView_) webView_ = std::make_unique<WebViewSession>(account);
    // Repeated on each access, as account may have changed since the session was made.
    webView_->setAccount(account);
    return *webView_;
}

}  // namespace standin
