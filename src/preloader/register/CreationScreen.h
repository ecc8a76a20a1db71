// The character-creation screen "register.MainFigureView" as the new-player road and the game reach
// it: the running edition's design (the one-page screen of lineage A, the two-step screen of lineage
// B) behind one base, made with the user record and the completion callback and torn down by dispose.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "flash/core/Function.h"
#include "flash/display/Sprite.h"
#include "register/CreationSteps.h"

namespace flash::geom {
class Rectangle;
}

namespace register_ {

class CreationScreen : public flash::display::Sprite {
public:
    static constexpr int32_t MAX_LENGTH = CreationSteps::MAX_LENGTH;
    static constexpr int32_t MIN_LENGTH = CreationSteps::MIN_LENGTH;

    // The running edition's screen; the completion callback (no arguments) may be absent.
    static std::shared_ptr<CreationScreen> make(std::shared_ptr<flash::Object> userInfo, std::shared_ptr<flash::Function> complete);

    // Frees every part, drops the record and the callback, and leaves the parent.
    virtual void dispose() = 0;
    virtual CreationSteps::State state() const = 0;

    // Members of the one-page screen alone; the two-step screen answers them as absent.
    virtual std::shared_ptr<flash::geom::Rectangle> viewRectangle() const;
    virtual int32_t checkStringLength(std::u16string_view text) const;
};

}  // namespace register_
