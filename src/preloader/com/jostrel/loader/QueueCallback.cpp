#include "com/jostrel/loader/QueueCallback.h"

#include <vector>

#include "flash/core/Player.h"

namespace com::jostrel::loader {

void QueueCallback::call(const std::shared_ptr<flash::Function>& callback, std::initializer_list<flash::Value> args) {
    if (!callback) return;
    const std::vector<flash::Value> list(args);
    if (auto* player = flash::Player::currentOrNull()) {
        player->guard([&] { callback->call(list); });
        return;
    }
    // No loop to report to: the error goes with the callback.
    try {
        callback->call(list);
    } catch (...) {
    }
}

}  // namespace com::jostrel::loader
