/*
 * Keeps the figure of the last role and that of the new one together in a change clip, so that the
 * clip can play the passage from one to the other. The clip is made once in init; show builds both
 * figures anew from the two ids, puts them in the clip's containers and replays it. The id of the
 * last call is what links one show to the next.
 */
#include "register/RoleInfoView.h"

#include "com/jostrel/utils/ObjectUtils.h"
#include "flash/core/NumberText.h"
#include "flash/core/Registration.h"
#include "flash/display/MovieClip.h"
#include "register/CreationArt.h"

namespace register_ {

using com::jostrel::utils::ObjectUtils;
using flash::Value;
using flash::display::DisplayObject;
using flash::display::DisplayObjectContainer;
using flash::display::MovieClip;

namespace {

// The figure of a role; none for 0, the role before the first selection.
std::shared_ptr<DisplayObject> figureOf(int32_t role) {
    if (role == 0) return nullptr;
    return CreationArt::bitmap(CreationArt::ART + u"RoleIcon_" + flash::numberToString(role));
}

}  // namespace

RoleInfoView::RoleInfoView() = default;

RoleInfoView::~RoleInfoView() = default;

void RoleInfoView::init() {
    _changeMc = CreationArt::custom<MovieClip>(CreationArt::STYLE + u"RoleInfoChangeMC");
    if (_changeMc) {
        _changeMc->gotoAndStop(Value(1));
        addChild(_changeMc);
    }
    Component::init();
}

void RoleInfoView::show(int32_t value) {
    // The id starts at 0, so show(0) on a new view does nothing.
    if (value == _preIndex) return;
    // The field is emptied before its figure is disposed, so it never points at a disposed one.
    ObjectUtils::disposeObject(Value(std::exchange(_icon1, nullptr)));
    ObjectUtils::disposeObject(Value(std::exchange(_icon2, nullptr)));
    // Must read _preIndex before it is overwritten below: after show(2), show(5) puts role 2 in
    // _icon1 and role 5 in _icon2. On the first show the old id is 0 and _icon1 stays null.
    _icon1 = figureOf(_preIndex);
    _icon2 = figureOf(value);
    _preIndex = value;
    // Without the clip the id and figures are still kept up to date; they are just not placed.
    if (!_changeMc) return;
    _changeMc->gotoAndStop(Value(1));
    const auto put = [this](const char16_t* name, const std::shared_ptr<DisplayObject>& figure) {
        auto contain = CreationArt::child<DisplayObjectContainer>(_changeMc.get(), name);
        if (contain && figure) contain->addChild(figure);
    };
    put(u"contain_1", _icon1);
    put(u"contain_2", _icon2);
    _changeMc->gotoAndPlay(Value(1));
}

void RoleInfoView::dispose() {
    // The figures go before the clip whose containers hold them.
    ObjectUtils::disposeObject(Value(std::exchange(_icon1, nullptr)));
    ObjectUtils::disposeObject(Value(std::exchange(_icon2, nullptr)));
    ObjectUtils::disposeObject(Value(std::exchange(_changeMc, nullptr)));
    if (auto* p = parent()) p->removeChild(sharedAs<DisplayObject>());
    Component::dispose();
}

namespace {

const auto registration = flash::Registration<RoleInfoView>(u"register.RoleInfoView", u"com.jostrel.ui.core.Component", "preloader")
                              .method(u"show", &RoleInfoView::show)
                              .method(u"dispose", &RoleInfoView::dispose);

}  // namespace
}  // namespace register_
