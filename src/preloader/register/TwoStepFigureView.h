// The two-step character-creation screen of lineage B: over a background and a star clip, the role
// step with its six slots and the large figure of the chosen role, then, after an animated change,
// the name step, whose enter button or Enter key runs the shared creation steps.
#pragma once
#include <memory>
#include <string>

#include "flash/core/Function.h"
#include "register/CreationScreen.h"
#include "register/CreationSteps.h"
#include "register/ICreationDesign.h"

namespace flash::display {
class MovieClip;
}

namespace register_ {

class ChooseView;
class InputNameView;
class RoleInfoView;
class RoleItem;

class TwoStepFigureView : public CreationScreen, public ICreationDesign {
public:
    // Where the style set places the two steps; each step comes back there when it is shown.
    static constexpr double CHOOSE_X = 342, CHOOSE_Y = 89;
    static constexpr double INPUT_X = 371, INPUT_Y = 173;
    // The change between the steps, in seconds: the hide's blur and its flight, and the show.
    static constexpr double HIDE_SECONDS = 0.3;
    static constexpr double SHOW_SECONDS = 0.8;

    // The completion callback (no arguments) may be absent.
    TwoStepFigureView(std::shared_ptr<flash::Object> userInfo, std::shared_ptr<flash::Function> complete);
    ~TwoStepFigureView() override;

    void dispose() override;
    CreationSteps::State state() const override { return _steps ? _steps->state() : CreationSteps::State::HandedOff; }

    // ICreationDesign
    std::u16string nameText() const override;
    void showMessage(const std::u16string& text) override;
    bool confirmEnabled() const override;
    void setConfirmEnabled(bool value) override;
    int32_t selectedRole() const override;
    void characterCreated() override;
    void handedOff() override;

    // The parts, for the launcher's panel and for tests; none where the art lacked one.
    const std::shared_ptr<flash::display::DisplayObject>& back() const { return _back; }
    const std::shared_ptr<flash::display::MovieClip>& backStarEffect() const { return _backStarEffect; }
    const std::shared_ptr<RoleInfoView>& infoView() const { return _infoView; }
    const std::shared_ptr<ChooseView>& chooseView() const { return _chooseView; }
    const std::shared_ptr<InputNameView>& inputNameView() const { return _inputNameView; }
    const std::shared_ptr<RoleItem>& currentSelectRole() const { return _currentSelectRole; }

protected:
    void initialize() override;

private:
    std::shared_ptr<flash::Function> handler(void (TwoStepFigureView::*member)(const flash::Value&));
    void makeParts();
    void roleClickHandler(const flash::Value& event);
    void roleConfirmHandler(const flash::Value& event);
    void backHandler(const flash::Value& event);
    void enterGameHandler(const flash::Value& event);
    void loadCheckNickname();
    void doHide(const std::shared_ptr<flash::display::DisplayObject>& view);
    void doShow(const std::shared_ptr<flash::display::DisplayObject>& view, double x, double y);
    // A step's controls act while it is visible, during its own hide too; a step being shown is
    // invisible until its show ends.
    static bool acts(const std::shared_ptr<flash::display::DisplayObject>& view);

    std::shared_ptr<flash::Object> _userInfo;
    std::shared_ptr<flash::Function> _renameCallBack;
    std::shared_ptr<CreationSteps> _steps;

    std::shared_ptr<flash::display::DisplayObject> _back;
    std::shared_ptr<flash::display::MovieClip> _backStarEffect;
    std::shared_ptr<RoleInfoView> _infoView;
    std::shared_ptr<ChooseView> _chooseView;
    std::shared_ptr<InputNameView> _inputNameView;
    std::shared_ptr<RoleItem> _currentSelectRole;
    std::shared_ptr<RoleItem> _preSelectRole;
    // The screen's own: the enter button may be missing from the art, and Enter still confirms.
    bool _confirmEnabled = true;
};

}  // namespace register_
