// Calls a callback that the download queue or its fetchers hand a request to. What the callback
// throws goes to the runtime's uncaught-error report, so the request still ends and the queue's
// own steps after it still run.
#pragma once
#include <initializer_list>
#include <memory>

#include "flash/core/Function.h"

namespace com::jostrel::loader {

class QueueCallback {
public:
    QueueCallback() = delete;

    // Nothing for none.
    static void call(const std::shared_ptr<flash::Function>& callback, std::initializer_list<flash::Value> args);
};

}  // namespace com::jostrel::loader
