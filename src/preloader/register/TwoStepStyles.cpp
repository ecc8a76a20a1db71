/*
 * Writes the style document of the two-step screen as one string, section by section: filters and
 * text formats, bitmaps, custom displays, components. Small helpers build single entries and the
 * section functions join them. Entries refer to one another by name, and the views ask for them by
 * the same names, so a stylename changed here has to change wherever it is used. The name label
 * and the buttons' icon rectangles come from the running edition.
 */
#include "register/TwoStepStyles.h"

#include "edition/RunningPreloader.h"
#include "register/CreationArt.h"
#include "register/StyleDocument.h"

namespace register_ {

namespace {

using std::u16string;

// Short names for the two helpers that nearly every entry below uses.
const auto number = StyleDocument::number;
const auto place = StyleDocument::place;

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
    // The style name and the resource name are the same text. A width of 0 means no size
    // attributes, and the height is then ignored.
    u16string out = u"<bitmapData stylename='" + CreationArt::ART + name + u"' resourceLink='" + CreationArt::ART + name + u"'";
    if (width > 0)
        out += u" alpha='1' height='" + number(height) + u"' scaleX='1' scaleY='1' width='" + number(width) + u"'";
    return out + place(x, y) + u"/>";
}

// A class icon is 217 wide and spans two slots at a pitch of 106. Its x is 14 - 7 + 212 * (k - 1),
// which gives 7, 219 and 431; y is 12 for the first and third and 196 for the second.
u16string bitmaps() {
    const auto& profile = edition::registration();
    u16string out = u"<bitmaps>" + bitmap(u"BackBTn", 0, 0) + bitmap(u"BackTxt", 0, 0) + bitmap(u"ChooseBack", 0, 0, 658, 260) +
                    bitmap(u"ConfirmTxt", 0, 0) + bitmap(u"EnterBack", 0, 0) + bitmap(u"EnterTxt", 0, 0) + bitmap(u"InputBack", 0, 0);
    // The class icons over their pairs of slots: the first and the third above the row, the second below it.
    for (int k = 1; k <= 3; ++k)
        out += bitmap(u"JobIcon_" + number(k), kSlotLeft - 7 + 2 * kSlotPitch * (k - 1), k == 2 ? 196 : 12, 217, 61);
    out += bitmap(u"MainFigureBack", 0, 0) + bitmap(u"RoleIconMask", 0, 0);
    // RoleInfoView builds these names from the role id, so the numbers must run over the same ids
    // as the slots.
    for (int role = 1; role <= 6; ++role) out += bitmap(u"RoleIcon_" + number(role), 0, 0);
    const auto& label = profile.nameLabel;
    out += bitmap(u"RoleNameBack", label.x, label.y, label.width, label.height) + bitmap(u"SelectRoleAlert", 209, 253);
    return out + u"</bitmaps>";
}

// `more` is raw attribute text and must begin with a space. Values go in unescaped between single
// quotes, so a name holding an apostrophe would end its attribute early.
u16string custom(const u16string& stylename, const u16string& classname, double x, double y, const u16string& more = u"") {
    return u"<custom stylename='" + stylename + u"' classname='" + classname + u"'" + more + place(x, y) + u"/>";
}

// Slot n stands at x = 14 + 106 * (n - 1), from 14 for slot 1 to 544 for slot 6, all at y = 62.
// Its index attribute is the role id that a click passes on to the large figure and to the
// creation steps.
u16string customs() {
    // RoleInfoChangeMC is the one clip here whose two names differ: it is asked for under the
    // STYLE prefix, but its class has the ART prefix.
    u16string out = u"<customDisplay>" + custom(CreationArt::ART + u"MainFigureBackStar", CreationArt::ART + u"MainFigureBackStar", 0, 0) +
                    custom(CreationArt::ART + u"InputNameBack", CreationArt::ART + u"InputNameBack", 0, 0) +
                    custom(CreationArt::STYLE + u"RoleInfoChangeMC", CreationArt::ART + u"RoleInfoChangeMC", 0, 0) +
                    custom(CreationArt::ART + u"RoleSelectEffect", CreationArt::ART + u"RoleSelectEffect", 0, 0) +
                    custom(CreationArt::ART + u"SelectRoleAlertBack", CreationArt::ART + u"SelectRoleAlertBack", 179, 246) +
                    custom(CreationArt::ART + u"RoleIconSelect", CreationArt::ART + u"RoleIconSelect", 0, 0);
    const u16string steps = u" alpha='1' mouseChildren='true' mouseEnabled='true' scaleX='1' scaleY='1'";
    // The places of ChooseView and InputNameView must equal CHOOSE_X, CHOOSE_Y, INPUT_X and
    // INPUT_Y in TwoStepFigureView; otherwise a step would come back somewhere other than where it
    // first stood.
    out += custom(CreationArt::STYLE + u"ChooseView", u"register.ChooseView", 342, 89, steps) +
           custom(CreationArt::STYLE + u"InputNameView", u"register.InputNameView", 371, 173, steps) +
           custom(CreationArt::STYLE + u"RoleInfoView", u"register.RoleInfoView", 30, 0);
    // Listed in the set's own order; entries are found by name.
    for (int slot : {5, 1, 6, 2, 4, 3})
        out += custom(CreationArt::STYLE + u"RoleItem" + number(slot), u"register.RoleItem", kSlotLeft + kSlotPitch * (slot - 1), kSlotTop,
                      u" index='" + number(slot) + u"' buttonMode='true'");
    return out + u"</customDisplay>";
}

// Writes an IconButton from a background and an icon picture, given by their names without the ART
// prefix. `iconRect` is passed through as text, and `more` follows the same rule as in custom.
u16string button(const u16string& stylename, const u16string& back, const u16string& icon, const u16string& iconRect,
                 double width, double height, double x, double y, const u16string& more = u"") {
    return u"<component stylename='" + stylename + u"' classname='com.jostrel.ui.controls.IconButton' alpha='1' autoSizeAble='true'"
           u" backStyle='" + CreationArt::ART + back + u"' buttonMode='true' displacement='true' enable='true' filterString='" +
           StyleDocument::FRAME_FILTERS + u"' iconFrameChange='true' iconInnerRectString='" + iconRect + u"' iconStyle='" + CreationArt::ART +
           icon + u"' isFollowMouse='true' mouseEnabled='true' scaleX='1' scaleY='1'" + more + u" width='" + number(width) +
           u"' height='" + number(height) + u"'" + place(x, y) + u"/>";
}

// The enter and confirm buttons share the EnterBack background and differ in icon and place. The
// input field lies inside its frame: it starts 10 pixels in from the frame's corner at (250, 28)
// and ends at x = 487 and y = 70, 11 pixels short of the frame's right and lower edges. Its
// restrict value '^ ' accepts any character but the space.
u16string components() {
    const auto& profile = edition::registration();
    return u"<components>" + button(CreationArt::STYLE + u"BackBtn", u"BackBTn", u"BackTxt", profile.backIconRect, 40, 40, 22, 18) +
           button(CreationArt::STYLE + u"EnterBtn", u"EnterBack", u"EnterTxt", profile.enterIconRect, 221, 67, 170, 140) +
           button(CreationArt::STYLE + u"ChooseView.ConfirmBtn", u"EnterBack", u"ConfirmTxt", profile.confirmIconRect, 221, 67, 218, 310,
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

// Built anew at each call, so it follows the edition that is running at that moment.
std::u16string TwoStepStyles::document() {
    return u"<style name='mainloadingii'>" + sets() + bitmaps() + customs() + components() + u"</style>";
}

}  // namespace register_
