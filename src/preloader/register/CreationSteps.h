// What both designs of the character-creation screen do once the player confirms: the name tests,
// the create request, its reply or failure, and the success chain (page events, the publisher
// notification, the novice progress save) that ends in the screen's completion callback.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "flash/core/Function.h"
#include "flash/core/Object.h"
#include "flash/core/Value.h"

namespace flash::events {
class Event;
}

namespace register_ {

class ICreationDesign;
class RegisterRequest;

class CreationSteps : public std::enable_shared_from_this<CreationSteps> {
public:
    // The name limits in bytes of UTF-8, both included.
    static constexpr int32_t MIN_LENGTH = 4;
    static constexpr int32_t MAX_LENGTH = 12;

    // The screen's states: the player may confirm; the create request is out; the character
    // exists and its progress is being saved; the completion callback has run.
    enum class State { Editing, Pending, Created, HandedOff };

    // The design outlives its steps; the completion callback (no arguments) may be absent.
    CreationSteps(ICreationDesign& design, std::shared_ptr<flash::Object> userInfo,
                  std::shared_ptr<flash::Function> complete);
    ~CreationSteps();
    CreationSteps(const CreationSteps&) = delete;
    CreationSteps& operator=(const CreationSteps&) = delete;

    // The player confirms: the name tests, then, for a name that passes, the create request.
    void loadRegister();
    State state() const { return state_; }
    // Nothing reaches the design after this; a request under way is dropped.
    void dispose();

    // The sex and portrait number sent for a role id (0 for an id that is no role).
    static int32_t getSex(int32_t role);
    static int32_t getIcon(int32_t role);
    // The byte length of a name: its UTF-8 form.
    static int32_t checkStringLength(std::u16string_view text);
    // The name as the tests take it: every line break out, and, where the edition trims, the
    // blanks at both ends.
    static std::u16string nameOf(std::u16string_view text);
    // The message for a name that fails a test; none for a name that passes.
    static std::optional<std::u16string> refusalOf(const std::u16string& name);

private:
    void send(const std::u16string& name);
    void __onRegisterCompleteHandler(const flash::Value& info, const flash::Value& content);
    void __onRegisterErrorHandler(const flash::Value& info, const flash::Value& content);
    void onNoviceProcessSaveComplete(flash::events::Event& event);
    void refused(const std::u16string& message);
    void created();
    void firePageEvents(const std::u16string& site, const std::u16string& account) const;
    int32_t noviceValue() const;
    std::u16string recordText(std::u16string_view field) const;

    ICreationDesign* design_;
    std::shared_ptr<flash::Object> userInfo_;
    std::shared_ptr<flash::Function> complete_;
    State state_ = State::Editing;
    std::shared_ptr<RegisterRequest> request_;
    std::shared_ptr<flash::Function> saveListener_;
};

}  // namespace register_
