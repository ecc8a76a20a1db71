// The novice progress values the system knows, their tests, and the save of a new character's
// progress to the web service.
#pragma once
#include <cstdint>
#include <memory>

#include "flash/core/Function.h"
#include "flash/core/Object.h"

namespace newbie {

class NewbieSPHelper final : public flash::Object {
public:
    static constexpr int32_t NEWBIE_GOTOCASTLE = 19000;
    // The values that differ per lineage; a by-name read of one the edition lacks is an error.
    static int32_t NEWBIE_NAMEEND();
    static int32_t NEWBIE_SELECT_ROLE();
    static int32_t NEWBIE_START_CAMPAIGN();

    // Writes the value into the record, then posts the save; the callback, when given, gets the
    // request's "complete" (also after a failed save, which the host logs).
    static void saveNoviceProcess(const std::shared_ptr<flash::Object>& userInfo, int32_t noviceProcess,
                                  const std::shared_ptr<flash::Function>& callback = nullptr);
    static bool checkIsEnterSP(int32_t noviceProcess);
    static bool checkIsEnterSelectRole(int32_t noviceProcess);
};

}  // namespace newbie
