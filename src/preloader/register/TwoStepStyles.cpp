#include "register/TwoStepStyles.h"

#include "edition/RunningPreloader.h"
#include "register/StyleDocument.h"

namespace register_ {

namespace {

using std::u16string;

const auto number = StyleDocument::number;
const auto place = StyleDocument::place;
const u16string kArt = u"asset.mainloadingii.register.";
const u16string kStep = u"mainloadingii.register.";

// Where the six role slots stand in the role step, left to right.
constexpr double kSlotLeft = 14, kSlotPitch = 106, kSlotTop = 62;

u16string sets() {
    return u"<sets>" + StyleDocument::coreFilterSets() +
           u"<set type='flash.text.TextFormat' stylename='mainloadingii.register.InputTxt_t' args='Arial,18,0xFFF4D6,,,,,,center'/>"
           u"<set type='flash.text.TextFormat' stylename='mainloadingii.register.AlertTxt_t' args='Arial,16,0xff2929,,,,,,center'/>"
           u"</sets>";
}

// A bitmap entry; with a size, the sized attributes in the set's order, so that "scaleY" 1 after
// "height" gives the art back its own height.
u16string bitmap(const u16string& name, double x, double y, double width = 0, double height = 0) {
    u16string out = u"<bitmapData stylename='" + kArt + name + u"' resourceLink='" + kArt + name + u"'";
    if (width > 0)
        out += u" alpha='1' height='" + number(height) + u"' scaleX='1' scaleY='1' width='" + number(width) + u"'";
    return out + place(x, y) + u"/>";
}

u16string bitmaps() {
    const auto& profile = edition::registration();
    u16string out = u"<bitmaps>" + bitmap(u"BackBTn", 0, 0) + bitmap(u"BackTxt", 0, 0) + bitmap(u"ChooseBack", 0, 0, 658, 260) +
                    bitmap(u"ConfirmTxt", 0, 0) + bitmap(u"EnterBack", 0, 0) + bitmap(u"EnterTxt", 0, 0) + bitmap(u"InputBack", 0, 0);
    // The class icons over their pairs of slots: the first and the third above the row, the second below it.
    for (int k = 1; k <= 3; ++k)
        out += bitmap(u"JobIcon_" + number(k), kSlotLeft - 7 + 2 * kSlotPitch * (k - 1), k == 2 ? 196 : 12, 217, 61);
    out += bitmap(u"MainFigureBack", 0, 0) + bitmap(u"RoleIconMask", 0, 0);
    for (int role = 1; role <= 6; ++role) out += bitmap(u"RoleIcon_" + number(role), 0, 0);
    const auto& label = profile.nameLabel;
    out += bitmap(u"RoleNameBack", label.x, label.y, label.width, label.height) + bitmap(u"SelectRoleAlert", 209, 253);
    return out + u"</bitmaps>";
}

u16string custom(const u16string& stylename, const u16string& classname, double x, double y, const u16string& more = u"") {
    return u"<custom stylename='" + stylename + u"' classname='" + classname + u"'" + more + place(x, y) + u"/>";
}

u16string customs() {
    u16string out = u"<customDisplay>" + custom(kArt + u"MainFigureBackStar", kArt + u"MainFigureBackStar", 0, 0) +
                    custom(kArt + u"InputNameBack", kArt + u"InputNameBack", 0, 0) +
                    custom(kStep + u"RoleInfoChangeMC", kArt + u"RoleInfoChangeMC", 0, 0) +
                    custom(kArt + u"RoleSelectEffect", kArt + u"RoleSelectEffect", 0, 0) +
                    custom(kArt + u"SelectRoleAlertBack", kArt + u"SelectRoleAlertBack", 179, 246) +
                    custom(kArt + u"RoleIconSelect", kArt + u"RoleIconSelect", 0, 0);
    const u16string steps = u" alpha='1' mouseChildren='true' mouseEnabled='true' scaleX='1' scaleY='1'";
    out += custom(kStep + u"ChooseView", u"register.ChooseView", 342, 89, steps) +
           custom(kStep + u"InputNameView", u"register.InputNameView", 371, 173, steps) +
           custom(kStep + u"RoleInfoView", u"register.RoleInfoView", 30, 0);
    // Listed in the set's own order; entries are found by name.
    for (int slot : {5, 1, 6, 2, 4, 3})
        out += custom(kStep + u"RoleItem" + number(slot), u"register.RoleItem", kSlotLeft + kSlotPitch * (slot - 1), kSlotTop,
                      u" index='" + number(slot) + u"' buttonMode='true'");
    return out + u"</customDisplay>";
}

u16string button(const u16string& stylename, const u16string& back, const u16string& icon, const u16string& iconRect,
                 double width, double height, double x, double y, const u16string& more = u"") {
    return u"<component stylename='" + stylename + u"' classname='com.jostrel.ui.controls.IconButton' alpha='1' autoSizeAble='true'"
           u" backStyle='" + kArt + back + u"' buttonMode='true' displacement='true' enable='true' filterString='" +
           StyleDocument::FRAME_FILTERS + u"' iconFrameChange='true' iconInnerRectString='" + iconRect + u"' iconStyle='" + kArt +
           icon + u"' isFollowMouse='true' mouseEnabled='true' scaleX='1' scaleY='1'" + more + u" width='" + number(width) +
           u"' height='" + number(height) + u"'" + place(x, y) + u"/>";
}

u16string components() {
    const auto& profile = edition::registration();
    return u"<components>" + button(kStep + u"BackBtn", u"BackBTn", u"BackTxt", profile.backIconRect, 40, 40, 22, 18) +
           button(kStep + u"EnterBtn", u"EnterBack", u"EnterTxt", profile.enterIconRect, 221, 67, 170, 140) +
           button(kStep + u"ChooseView.ConfirmBtn", u"EnterBack", u"ConfirmTxt", profile.confirmIconRect, 221, 67, 218, 310,
                  u" enableHtml='false' mouseChildren='false' pressEnable='false' tipGapH='0' tipGapV='0'") +
           u"<component stylename='mainloadingii.register.InputBack' classname='com.jostrel.ui.image.ScaleBitmapImage'"
           u" resourceLink='asset.mainloadingii.register.InputBack' scaleGridString='10,10,63,18' alpha='1' mouseEnabled='true'"
           u" height='53' width='248'" +
           place(250, 28) +
           u"/>"
           u"<component stylename='mainloadingii.register.AlertTxt' classname='com.jostrel.ui.text.FilterFrameText'"
           u" textFormatStyle='mainloadingii.register.AlertTxt_t' autoSize='none' height='20' width='485' selectable='true'"
           u" type='dynamic' alpha='1'" +
           place(38, 104) +
           u"/>"
           u"<component stylename='mainloadingii.register.InputTxt' classname='com.jostrel.ui.text.FilterFrameText'"
           u" textFormatStyle='mainloadingii.register.InputTxt_t' autoSize='none' type='input' height='32' width='227'"
           u" selectable='true' filterString='core.normal_f' restrict='^ ' alpha='1'" +
           place(260, 38) + u"/></components>";
}

}  // namespace

std::u16string TwoStepStyles::document() {
    return u"<style name='mainloadingii'>" + sets() + bitmaps() + customs() + components() + u"</style>";
}

}  // namespace register_
