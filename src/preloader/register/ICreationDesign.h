// What a design of the character-creation screen gives the steps it shares with the other design:
// the name as typed, the message line, the confirm control, the selected role, and its looks once
// the character exists and once the screen has handed off.
#pragma once
#include <cstdint>
#include <string>

// "register" is a keyword of the language: the classes of the package register live in register_.
namespace register_ {

class ICreationDesign {
public:
    virtual ~ICreationDesign() = default;

    // The name as the player left it in the field.
    virtual std::u16string nameText() const = 0;
    // A message in the message line (the one-page screen switches it to its error look first).
    virtual void showMessage(const std::u16string& text) = 0;
    virtual bool confirmEnabled() const = 0;
    virtual void setConfirmEnabled(bool value) = 0;
    // The role id, 1 to 6, of the selected role.
    virtual int32_t selectedRole() const = 0;
    // The character exists: the screen stops taking what would change it.
    virtual void characterCreated() = 0;
    // The novice progress is saved: the screen hides its name controls (and, on the one-page
    // screen, takes the keyboard focus from them).
    virtual void handedOff() = 0;
};

}  // namespace register_
