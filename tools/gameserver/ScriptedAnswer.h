// One answer scripted for one request of a route: a fault switch (status, delay, late answer,
// truncation, hang) and, when given, a body of its own in place of what the route would answer.
#pragma once
#include <optional>
#include <string>

#include "gameserver/Fault.h"

namespace gameserver {

struct ScriptedAnswer {
    Fault fault;
    std::optional<std::string> body;  // the route itself does not run then
    std::string contentType = "text/xml; charset=utf-8";

    static ScriptedAnswer reply(std::string text, std::string type = "text/xml; charset=utf-8") {
        ScriptedAnswer a;
        a.body = std::move(text);
        a.contentType = std::move(type);
        return a;
    }
    static ScriptedAnswer withFault(Fault f) {
        ScriptedAnswer a;
        a.fault = f;
        return a;
    }
};

}  // namespace gameserver
