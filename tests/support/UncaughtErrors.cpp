/*
 * Adds a listener to the player that appends each uncaught error's text, as UTF-8, to the caller's
 * list. The list is held by reference and the listener is not removed here, so the list must
 * outlive the last error the player reports.
 */
#include "support/UncaughtErrors.h"

#include "flash/core/Utf8.h"
#include "flash/events/UncaughtErrorEvent.h"

namespace testsupport {

void collectUncaught(flash::Player& player, std::vector<std::string>& into) {
    player.uncaughtErrorEvents().addEventListener(flash::events::UncaughtErrorEvent::UNCAUGHT_ERROR,
                                                  [&into](flash::events::Event& e) {
                                                      auto& error = dynamic_cast<flash::events::UncaughtErrorEvent&>(e);
                                                      into.push_back(flash::toUtf8(error.errorText()));
                                                      e.preventDefault();
                                                  });
}

}  // namespace testsupport
