// The framework's dialog window: background, title and close button from styles, a content
// container and a drag area. It turns the close button, Escape and Enter into "response" events and
// never closes itself; it keeps the count of open windows.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "com/jostrel/ui/core/Component.h"
#include "edition/PreloaderRun.h"
#include "flash/core/Function.h"

namespace flash::events {
class Event;
class KeyboardEvent;
class MouseEvent;
}  // namespace flash::events
namespace flash::text {
class TextField;
}
namespace com::jostrel::geom {
class InnerRectangle;
class OuterRectPos;
}  // namespace com::jostrel::geom

namespace com::jostrel::ui::controls {

class BaseButton;

// Redraws run through Component's change cycle: draw calls onProppertiesUpdate first and
// addChildren after it, and each later redraw repeats both.
class Frame : public core::Component {
public:
    inline static const std::u16string CLASS_NAME = u"com.jostrel.ui.controls.Frame";
    // These texts are keys in the change set that Component keeps. hasChangedKey compares the
    // text, so marking and testing a property must use the same constant, odd spelling included.
    inline static const std::u16string P_backgound = u"backgound";
    inline static const std::u16string P_closeButton = u"closeButton";
    // Unlike the neighbouring keys, this one's text includes the P_ prefix. Use the constant, as a
    // retyped "closeButton_Enable" would not match.
    inline static const std::u16string P_closeButton_Enable = u"P_closeButton_Enable";
    inline static const std::u16string P_closeInnerRect = u"closeInnerRect";
    inline static const std::u16string P_containerX = u"containerX";
    inline static const std::u16string P_containerY = u"containerY";
    inline static const std::u16string P_disposeChildren = u"disposeChildren";
    inline static const std::u16string P_moveEnable = u"moveEnable";
    inline static const std::u16string P_moveInnerRect = u"moveInnerRect";
    inline static const std::u16string P_title = u"title";
    inline static const std::u16string P_titleText = u"titleText";
    inline static const std::u16string P_titleOuterRectPos = u"titleOuterRectPos";
    inline static const std::u16string P_escEnable = u"escEnable";
    inline static const std::u16string P_enterEnable = u"enterEnable";
    // Flash key codes: a KeyboardEvent reports 13 for Enter and 27 for Escape.
    static constexpr uint32_t KEY_ENTER = 13;
    static constexpr uint32_t KEY_ESCAPE = 27;

    Frame();
    ~Frame() override;

    // The sound hooks that the game client sets: before the close and Escape responses, and at Enter.
    static std::shared_ptr<flash::Function> closeSoundFunc();
    // The hook is static, so one function serves every Frame, and setting it replaces the hook for
    // windows already open.
    static void setCloseSoundFunc(std::shared_ptr<flash::Function> value);
    static std::shared_ptr<flash::Function> submitSoundFunc();
    static void setSubmitSoundFunc(std::shared_ptr<flash::Function> value);
    // True while the open count is above 0; setting true counts one more window, false one less.
    static bool hasOpenFrame();
    // Calls must come in pairs. Two windows that set true bring the count to 2; one that sets
    // false leaves 1, so hasOpenFrame still answers true.
    static void setHasOpenFrame(bool value);

    // Getters like this one return a reference to the field itself: it shows later changes and is
    // valid only as long as the Frame lives. Copy the value to keep it.
    const std::u16string& backStyle() const { return _backStyle; }
    void setBackStyle(const std::u16string& value);
    void setBackgound(const std::shared_ptr<flash::display::DisplayObject>& value);
    const std::u16string& closestyle() const { return _closestyle; }
    void setClosestyle(const std::u16string& value);
    const std::shared_ptr<BaseButton>& closeButton() const { return _closeButton; }
    void setCloseButton(const std::shared_ptr<BaseButton>& value);
    const std::u16string& closeInnerRectString() const { return _closeInnerRectString; }
    void setCloseInnerRectString(const std::u16string& value);
    bool closeButtonEnable() const { return _closeButtonEnable; }
    void setCloseButtonEnable(bool value);
    double containerX() const { return _containerX; }
    void setContainerX(double value);
    double containerY() const { return _containerY; }
    void setContainerY(double value);
    const std::u16string& titleStyle() const { return _titleStyle; }
    void setTitleStyle(const std::u16string& value);
    void setTitle(const std::shared_ptr<flash::text::TextField>& value);
    const std::u16string& titleText() const { return _titleText; }
    void setTitleText(const std::u16string& value);
    const std::u16string& titleOuterRectPosString() const { return _titleOuterRectPosString; }
    void setTitleOuterRectPosString(const std::u16string& value);
    const std::u16string& moveInnerRectString() const { return _moveInnerRectString; }
    void setMoveInnerRectString(const std::u16string& value);
    // There is no public getter to match; subclasses can read _moveEnable directly.
    void setMoveEnable(bool value);
    bool escEnable() const { return _escEnable; }
    void setEscEnable(bool value);
    bool enterEnable() const { return _enterEnable; }
    void setEnterEnable(bool value);
    bool disposeChildren() const { return _disposeChildren; }
    void setDisposeChildren(bool value);

    void addToContent(const std::shared_ptr<flash::display::DisplayObject>& display);
    void addToContentAt(const std::shared_ptr<flash::display::DisplayObject>& display, int32_t index);
    // Component::dispose drops the change set, so once it has run, a property change no longer
    // leads to a draw. It also sets isDie and sends DISPOSE as its last steps.
    void dispose() override;

    // What the window is made of, for the game's dialogs and for tests.
    const std::shared_ptr<flash::display::DisplayObject>& backgound() const { return _backgound; }
    const std::shared_ptr<flash::text::TextField>& title() const { return _title; }
    const std::shared_ptr<flash::display::Sprite>& container() const { return _container; }
    const std::shared_ptr<flash::display::Sprite>& moveRect() const { return _moveRect; }

    // A plain field: writing it marks no change and causes no redraw.
    uint32_t frameType = 0;

protected:
    // Component::initialize runs init, which makes the first addChildren call. Work placed after
    // the base call therefore comes too late for that first pass.
    void initialize() override;
    void init() override;
    // Called once at creation and again in each draw, so it must cope with parts that are already
    // on the display list or not yet set.
    void addChildren() override;
    // Runs before addChildren in each draw. The changed keys can be tested here with
    // hasChangedKey; the base version handles the tip keys, so an override should call it.
    void onProppertiesUpdate() override;

    virtual void __onMouseClickSetFocus(flash::events::MouseEvent& event);
    virtual void __onAddToStage(flash::events::Event& event);
    virtual void __onCloseClick(flash::events::MouseEvent& event);
    virtual void __onKeyDown(flash::events::KeyboardEvent& event);
    // C++ takes the default for payType from the type the call is made through, not from the
    // override that runs. An override that declares another default would not change calls made
    // through Frame.
    virtual void onResponse(int32_t type, bool payType = true);
    virtual void __onFrameMoveStart(flash::events::MouseEvent& event);
    virtual void __onFrameMoveStop(flash::events::MouseEvent& event);
    // Close button, container, drag area and title each have their own virtual placement step, so
    // a subclass can replace one and keep the others.
    virtual void updateClosePos();
    virtual void updateContainerPos();
    virtual void updateMoveRect();
    virtual void updateTitlePos();
    virtual void __onMoveWindow(flash::events::MouseEvent& event);

    std::u16string _backStyle;
    std::shared_ptr<flash::display::DisplayObject> _backgound;
    std::shared_ptr<BaseButton> _closeButton;
    bool _closeButtonEnable = false;
    // The rectangle object and its text are separate fields, so code that changes one must keep
    // the other in step. The same holds for the drag area and title position pairs below.
    std::shared_ptr<geom::InnerRectangle> _closeInnerRect;
    std::u16string _closeInnerRectString;
    std::u16string _closestyle;
    std::shared_ptr<flash::display::Sprite> _container;
    // Neither this field nor _containerY has an initialiser here, so the constructor must set both
    // before anything reads them.
    double _containerX;
    double _containerY;
    bool _moveEnable = false;
    std::shared_ptr<geom::InnerRectangle> _moveInnerRect;
    std::u16string _moveInnerRectString;
    std::shared_ptr<flash::display::Sprite> _moveRect;
    std::shared_ptr<flash::text::TextField> _title;
    std::u16string _titleStyle;
    std::u16string _titleText;
    // The only bool field of this class whose initialiser is true; the enable switches start
    // false.
    bool _disposeChildren = true;
    std::u16string _titleOuterRectPosString;
    std::shared_ptr<geom::OuterRectPos> _titleOuterRectPos;
    bool _escEnable = false;
    bool _enterEnable = false;

private:
    void stopDragListening();
    bool focusInside() const;

    // Declared last, so these two are destroyed before the other fields of Frame: members are
    // destroyed in reverse order of declaration.
    edition::RunHold dragMove_, dragStop_;  // the stage's pointer while the window is dragged
};

}  // namespace com::jostrel::ui::controls
