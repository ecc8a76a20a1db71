/*
 * Builds the XML text of the style set from four sections: filters and text formats, bitmaps,
 * custom clips and components. The components refer to formats, filters and art by style name, so
 * a name changed in one section has to change wherever another section uses it. Most places are
 * fixed numbers here, while the name field and the description line take their boxes from the
 * running edition. The text is joined without escaping, so an inserted value must not contain a
 * single quote or markup.
 */
#include "register/OnePageStyles.h"

#include "edition/RunningPreloader.h"
#include "register/CreationArt.h"
#include "register/StyleDocument.h"

namespace register_ {

namespace {

using std::u16string;

// Here auto can bind to one function only, so an overload of number or place added to
// StyleDocument would stop these lines compiling.
const auto number = StyleDocument::number;
const auto place = StyleDocument::place;

// Begins with a space so that it can directly follow the closing quote of the attribute before it.
u16string box(const edition::StyleBox& b) {
    return u" height='" + number(b.height) + u"' width='" + number(b.width) + u"'" + place(b.x, b.y);
}

// The confirm button and both selected() buttons use this list, so changing it alters three
// components; the dice carries a filter list of its own.
const u16string& kFrameFilters = StyleDocument::FRAME_FILTERS;

// The args follow the order of the TextFormat constructor. The empty entries hold their places so
// that "center" lands in the ninth, the alignment; dropping a comma would move it to another
// property. Letter spacing is no constructor argument, so it stands as an attribute of its own.
u16string sets() {
    return u"<sets>" + StyleDocument::coreFilterSets() +
           u"<set type='flash.text.TextFormat' stylename='mainloadingii.register.ReNameTxt_t' args='Arial,20,0xFFE9B0,,,,,,center'/>"
           u"<set type='flash.text.TextFormat' stylename='mainloadingii.register.renameFrameDescribeTxt_t' args='Arial,12,0x13b541,,,,,,center'/>"
           u"<set type='flash.text.TextFormat' stylename='mainloadingii.register.renameFrameDescribeErrorTxt_t' args='Arial,12,0xFF0000,,,,,,center'/>"
           u"<set type='flash.text.TextFormat' stylename='mainloadingii.register.commonTipTF' args='Arial,14,0xFFFFFF' letterSpacing='1' leading='3'/>"
           u"<set type='flash.filters.GlowFilter' stylename='mainloadingii.register.GlowFilter' args='0x00a8ec,1,5,5,5'/>"
           u"</sets>";
}

u16string bitmaps() {
    // One string serves as both style name and resource link, so the name passed in has to match
    // the art's link name exactly.
    const auto bitmap = [](const u16string& name, double x, double y) {
        const u16string link = CreationArt::ART + name;
        return u"<bitmapData stylename='" + link + u"' resourceLink='" + link + u"'" + place(x, y) + u"/>";
    };
    u16string out = u"<bitmaps>" + bitmap(u"Back", 0, 0);
    // The figures stand on the figure clip's pedestal; each head fills its portrait backdrop.
    for (int role = 1; role <= 6; ++role) out += bitmap(u"RoleIcon_" + number(role), 550, 205);
    for (int role = 1; role <= 6; ++role) out += bitmap(u"head" + number(role), 0, 0);
    return out + u"</bitmaps>";
}

u16string customs() {
    // The portraits run left to right, each a little higher than the one before.
    u16string out = u"<customDisplay>";
    // Each step goes 85 to the right and 10 up, as y grows downwards: the first portrait stands at
    // 20, 570 and the sixth at 20 + 425 = 445, 570 - 50 = 520.
    for (int i = 1; i <= 6; ++i)
        out += u"<custom stylename='mainloadingii.register.ChooseView.HeadComp" + number(i) +
               u"' classname='register.HeadComp'" + place(20 + 85 * (i - 1), 570 - 10 * (i - 1)) + u"/>";
    out += u"<custom stylename='asset.mainloadingii.register.MainFigureBg' classname='asset.mainloadingii.register.MainFigureBg'" +
           place(0, 0) + u"/>";
    // The name's backdrop is placed apart from what belongs with it: the dice has its own place in
    // components() and the text field takes its box from the edition, so moving the backdrop means
    // moving those as well.
    out += u"<custom stylename='asset.mainloadingii.register.figureNameBg' classname='asset.mainloadingii.register.figureNameBg'" +
           place(895, 572) + u"/>";
    return out + u"</customDisplay>";
}

u16string components() {
    // Read at each build, so the boxes are those of the edition running now; a static copy would
    // keep the first edition's places.
    const auto& profile = edition::registration();
    // Derives both art names from one: "PlayerNew" gives "PlayerNewUnselected" and
    // "PlayerNewSelected" after the art prefix, so the art needs both.
    const auto selected = [](const char16_t* name, double x, double y) {
        const u16string art = CreationArt::ART + name;
        return u"<component stylename='mainloadingii.register.ChooseView." + u16string(name) +
               u"' classname='com.jostrel.ui.controls.SelectedButton' unSelectedStyle='" + art +
               u"Unselected' selectedStyle='" + art + u"Selected' filterString='" + kFrameFilters + u"'" + place(x, y) + u"/>";
    };
    // Neighbouring literals join with nothing between them, so every attribute piece starts with
    // its own space; without it two attributes would run together and the XML would not parse. In
    // the name field, restrict='^ ' means in Flash that every character except the space may be
    // typed.
    return u"<components>"
           u"<component stylename='mainloadingii.register.ChooseView.ConfirmBtn' classname='com.jostrel.ui.controls.IconButton'"
           u" alpha='1' autoSizeAble='true' backStyle='asset.mainloadingii.register.btnOkBg' buttonMode='true'"
           u" displacement='true' enable='true' enableHtml='false' filterString='" +
           kFrameFilters +
           u"' iconFrameChange='true' iconInnerRectString='40,102,15,29,13' iconStyle='asset.mainloadingii.register.btnOkTxt'"
           u" isFollowMouse='true' mouseChildren='false' mouseEnabled='true' pressEnable='false' scaleX='1' scaleY='1'"
           u" tipGapH='0' tipGapV='0'" +
           place(970, 672) + u"/>" + selected(u"PlayerBack", 40, 40) + selected(u"PlayerNew", 40, 100) +
           u"<component stylename='mainloadingii.register.ChooseView.commonTipBg' classname='com.jostrel.ui.image.ScaleBitmapImage'"
           u" resourceLink='asset.mainloadingii.register.TipsBg' scaleGridString='10,10,250,70' alpha='0.8'" +
           place(0, 0) +
           u"/>"
           u"<component stylename='mainloadingii.register.ChooseView.commonTipText' classname='com.jostrel.ui.text.FilterFrameText'"
           u" textFormatStyle='mainloadingii.register.commonTipTF'/>"
           u"<component stylename='mainloadingii.register.ChooseView.ShaiziBtn' classname='com.jostrel.ui.controls.BaseButton'"
           u" backStyle='asset.mainloadingii.register.ShaiziBtn' filterString='core.DefaultFilter,mainloadingii.register.GlowFilter,core.DefaultFilter,core.GrayFilter'" +
           place(1202, 586) +
           u"/>"
           u"<component stylename='mainloadingii.register.ChooseView.ReNameTxt' classname='com.jostrel.ui.text.FilterFrameText'"
           u" textFormatStyle='mainloadingii.register.ReNameTxt_t' autoSize='none' restrict='^ ' type='input'" +
           box(profile.nameField) +
           u"/>"
           u"<component stylename='mainloadingii.register.ChooseView.DescribeTxt' classname='com.jostrel.ui.text.FilterFrameText'"
           u" textFormatStyle='mainloadingii.register.renameFrameDescribeErrorTxt_t,mainloadingii.register.renameFrameDescribeTxt_t'"
           u" autoSize='none' selectable='false' mouseEnabled='false'" +
           box(profile.describeLine) + u"/></components>";
}

}  // namespace

// Nothing is cached: every call builds the whole text anew.
std::u16string OnePageStyles::document() {
    return u"<style name='mainloadingii'>" + sets() + bitmaps() + customs() + components() + u"</style>";
}

}  // namespace register_
