// The one-page character-creation screen of lineage A: a backdrop, the figure of the selected role
// under three class titles, a row of six class portraits, a name field with a dice that draws a
// random name, a description line and a confirm button; confirming runs the shared creation steps.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "com/jostrel/instance/IManualSize.h"
#include "flash/core/Function.h"
#include "register/CreationScreen.h"
#include "register/CreationSteps.h"
#include "register/ICreationDesign.h"

namespace flash::events {
class Event;
class KeyboardEvent;
class MouseEvent;
}  // namespace flash::events
namespace com::jostrel::ui::controls {
class BaseButton;
}
namespace com::jostrel::ui::text {
class FilterFrameText;
}

namespace register_ {

class HeadComp;

class MainFigureView : public CreationScreen, public com::jostrel::instance::IManualSize, public ICreationDesign {
public:
    // The layout is drawn for this size, and the places in the style set count on it: the confirm
    // button at 970, 672 and the dice at 1202, 586 both start inside 1400 by 800.
    static constexpr double VIEW_WIDTH = 1400;
    static constexpr double VIEW_HEIGHT = 800;
    // The role id shown by each portrait position, HeadComp1 to HeadComp6.
    static constexpr std::array<int32_t, 6> ROLE_BY_POSITION = {2, 1, 4, 3, 6, 5};

    // The completion callback (no arguments) may be absent.
    MainFigureView(std::shared_ptr<flash::Object> userInfo, std::shared_ptr<flash::Function> complete);
    ~MainFigureView() override;

    std::shared_ptr<flash::geom::Rectangle> viewRectangle() const override;
    // The text is UTF-16, so its size() counts a character outside the basic plane as two units.
    int32_t checkStringLength(std::u16string_view text) const override;
    void dispose() override;

    // ICreationDesign
    std::u16string nameText() const override;
    void showMessage(const std::u16string& text) override;
    // Answers from the view's own flag and does not ask the button, which may be absent, so
    // setConfirmEnabled has to keep the flag up to date.
    bool confirmEnabled() const override { return _confirmEnabled; }
    void setConfirmEnabled(bool value) override;
    int32_t selectedRole() const override { return _selectedRole; }
    void characterCreated() override;
    void handedOff() override;

    // The parts, for the launcher's panel and for tests; none where the art lacked one.
    CreationSteps::State state() const override { return _steps ? _steps->state() : CreationSteps::State::HandedOff; }
    // This getter and those below return a reference to the member pointer itself. It follows
    // later changes and ends with the view, so copy the pointer to keep a part longer, and test it
    // for null before use.
    const std::array<std::shared_ptr<HeadComp>, 6>& heads() const { return _heads; }
    const std::shared_ptr<HeadComp>& selectedHead() const { return _selected; }
    const std::shared_ptr<flash::display::Sprite>& headRow() const { return _headRow; }
    const std::shared_ptr<flash::display::DisplayObject>& back() const { return _back; }
    // Counts from 1, and only 1 picks the first banner; every other index, 0 included, gives the
    // second.
    const std::shared_ptr<flash::display::DisplayObject>& banner(int index) const { return index == 1 ? _banner1 : _banner2; }
    const std::shared_ptr<flash::display::DisplayObjectContainer>& figureBg() const { return _figureBg; }
    // Counts from 0, unlike banner(). An index outside 0 to 2 makes at() throw std::out_of_range,
    // and a negative one does too, because it turns into a huge unsigned number.
    const std::shared_ptr<flash::display::DisplayObject>& title(int classIndex) const { return _titles.at(classIndex); }
    const std::shared_ptr<flash::display::DisplayObject>& figure() const { return _figure; }
    const std::shared_ptr<com::jostrel::ui::controls::BaseButton>& confirmBtn() const { return _confirmBtn; }
    const std::shared_ptr<com::jostrel::ui::controls::BaseButton>& shaiziBtn() const { return _shaiziBtn; }
    const std::shared_ptr<com::jostrel::ui::text::FilterFrameText>& nameTxt() const { return _nameTxt; }
    const std::shared_ptr<com::jostrel::ui::text::FilterFrameText>& describeTxt() const { return _describeTxt; }
    const std::shared_ptr<flash::display::DisplayObject>& nameBg() const { return _nameBg; }

protected:
    // Since this is virtual, a call made from a base class constructor would not get here; it
    // takes effect only once this class is being constructed or is complete.
    void initialize() override;

private:
    void makeParts();
    void stackParts();
    void placeBanners();
    void drawFirstName();
    void listen(bool on);

    // Gets its event as a general Value, unlike the typed handlers below, so the event has to be
    // taken out of it first.
    void onRoleClick(const flash::Value& event);
    void selectHead(const std::shared_ptr<HeadComp>& head);
    void showRole(int32_t role);
    void onConfirm(flash::events::MouseEvent& event);
    void onShaizi(flash::events::MouseEvent& event);
    void onNameKeyDown(flash::events::KeyboardEvent& event);
    void onNameChange(flash::events::Event& event);
    void putName(const std::u16string& name);

    std::shared_ptr<flash::Object> _userInfo;
    std::shared_ptr<flash::Function> _complete;
    // Null until it is set, and state() then answers HandedOff, so that answer alone does not
    // prove that the steps ever ran.
    std::shared_ptr<CreationSteps> _steps;
    std::shared_ptr<flash::Function> _roleClick;

    std::shared_ptr<flash::display::DisplayObject> _back;
    std::shared_ptr<flash::display::DisplayObject> _banner1;
    std::shared_ptr<flash::display::DisplayObject> _banner2;
    std::shared_ptr<flash::display::DisplayObjectContainer> _figureBg;
    // Three slots stand against six role ids, so a role must be mapped to a class index first:
    // role 6 used directly would be out of range.
    std::array<std::shared_ptr<flash::display::DisplayObject>, 3> _titles;
    // The braces zero the numbers; without them plain integers would start undefined, while the
    // pointers around them start null by themselves.
    std::array<int32_t, 3> _titleRest{};
    std::shared_ptr<flash::display::DisplayObjectContainer> _body;
    std::shared_ptr<flash::display::DisplayObject> _figure;
    std::shared_ptr<flash::display::Sprite> _headRow;
    std::array<std::shared_ptr<HeadComp>, 6> _heads;
    std::shared_ptr<HeadComp> _selected;
    std::shared_ptr<HeadComp> _previous;
    std::shared_ptr<com::jostrel::ui::controls::BaseButton> _confirmBtn;
    std::shared_ptr<com::jostrel::ui::controls::BaseButton> _shaiziBtn;
    std::shared_ptr<flash::display::DisplayObject> _nameBg;
    std::shared_ptr<com::jostrel::ui::text::FilterFrameText> _nameTxt;
    std::shared_ptr<com::jostrel::ui::text::FilterFrameText> _describeTxt;

    // Starts as the role of the first position, which is 2 and not 1. It has a value even while
    // _selected is still null, so a role being set does not mean that a portrait has been chosen.
    int32_t _selectedRole = ROLE_BY_POSITION[0];
    bool _confirmEnabled = true;
    std::u16string _guardText;
    bool _listening = false;
};

}  // namespace register_
