// What the stand-in edition movies saw and did, for tests and the demo to check the host's road.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flash/system/ApplicationDomain.h"

namespace standin {

struct EditionRecord {
    struct ModuleCall {
        std::u16string operation;  // the loader operation the module's pool named
        std::shared_ptr<flash::system::ApplicationDomain> domain;  // where the module's own load went
    };

    std::u16string edition;  // the edition's name, from its movie's pool
    std::vector<std::pair<std::u16string, std::u16string>> parameters;
    std::vector<ModuleCall> moduleCalls;
    // Where the game client module's classes loaded, once it has.
    std::shared_ptr<flash::system::ApplicationDomain> clientDomain;
    // The client's road in order: "started", then the events its start-up loader sent.
    std::vector<std::u16string> client;
    std::vector<std::u16string> problems;  // what went wrong on the way, in words

    bool clientReady() const;  // the client announced its core
    static EditionRecord& last();
    static void reset();
};

}  // namespace standin
