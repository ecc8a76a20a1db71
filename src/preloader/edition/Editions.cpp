#include "edition/Editions.h"

namespace edition {
namespace {

Edition make(EditionId id, std::u16string code, Lineage lineage, std::u16string language) {
    Edition e;
    e.id = id;
    e.code = std::move(code);
    e.lineage = lineage;
    e.language = std::move(language);
    e.loader = LoaderProfile::of(id);
    e.controls = ControlsProfile::of(id);
    e.texts = TextProfile::of(id);
    e.loading = LoadingProfile::of(id);
    e.launcher = LauncherProfile::of(id);
    e.registration = RegisterProfile::of(id);
    return e;
}

// The older Portuguese edition carries the oldest framework copy.
Edition olderPortuguese() {
    Edition e = make(EditionId::PortugueseB, u"ptB", Lineage::B, u"pt");
    auto& f = e.framework;
    f.objectUtilsHasRemoveFromParent = false;
    f.objectUtilsHasDisposeSelf = false;
    f.componentHasDisabled = false;
    f.componentHasRemoveFromParent = false;
    f.componentHasTopChildren = false;
    f.componentInvalidateTestsDie = false;
    f.groupKeptAfterConflict = false;
    f.groupFollowsPooledWindows = true;
    f.groupHasDisposePool = false;
    f.innerRectangleThreeItemForm = false;
    f.lockModeNoScaleTL2 = false;
    f.maxLineWidthCapped = false;
    f.layoutKeepsZeroSize = false;
    f.displayUtilsHasGrayFilter = false;
    f.displayUtilsHasHandleDisplay = false;
    f.duplicateStyleText = u"样式重名...请注意检查!!!!!!!!";
    f.styleModelReleasesDocument = false;
    f.styleModelHasDeleteConfig = false;
    f.groupRequestToggles = false;
    f.factoryHasInstancesByName = false;
    f.stageHasDebugAndMouseChildren = false;
    f.gameStageCapped = true;
    f.layerHasAnimation = false;
    f.specialFadesFrame = false;
    f.layerHasEffectMove = false;
    f.layerHasClickPos = false;
    f.layerRecentreCapped = true;
    f.layerBackgroundsFixed = true;
    f.wideTips = WideTipRule::Never;
    f.tipPositionsRounded = false;
    f.tipStartLoaderPublic = false;
    f.tipResourcesRequestedOnce = false;
    return e;
}

// Nothing the English lineage B editions call tells which component base, group manager and
// rectangle they carry; they get the base forms, which accept everything the older forms accept.
// The same holds for their display utilities, layers and tip manager: base forms. What their
// tables do name, they get: the style model keeps documents whole and has no deleteConfig, the
// factory has the older group request, the stage reference no debug flag or mouse switch.
Edition englishB(EditionId id, std::u16string code) {
    Edition e = make(id, std::move(code), Lineage::B, u"en");
    auto& f = e.framework;
    f.objectUtilsHasRemoveFromParent = false;
    f.styleModelReleasesDocument = false;
    f.styleModelHasDeleteConfig = false;
    f.groupRequestToggles = false;
    f.factoryHasInstancesByName = false;
    f.stageHasDebugAndMouseChildren = false;
    f.specialFadesFrame = false;
    f.layerHasEffectMove = false;
    return e;
}

// The Turkish edition centres every wide tip; the English lineage A edition keeps the base
// edition's exemption of the one-line tip and its 800-pixel cap of the widest text line.
Edition turkish() {
    Edition e = make(EditionId::TurkishA, u"trA", Lineage::A, u"tr");
    e.framework.maxLineWidthCapped = false;
    e.framework.wideTips = WideTipRule::CentreAlways;
    return e;
}

const std::array<Edition, 6>& table() {
    static const std::array<Edition, 6> editions = {
        make(EditionId::PortugueseA, u"ptA", Lineage::A, u"pt"),
        turkish(),
        make(EditionId::EnglishA, u"enA", Lineage::A, u"en"),
        olderPortuguese(),
        englishB(EditionId::EnglishB, u"enB"),
        englishB(EditionId::EnglishB2, u"enB2"),
    };
    return editions;
}

}  // namespace

const Edition& Editions::get(EditionId id) {
    return table()[static_cast<size_t>(id)];
}

const Edition* Editions::byCode(std::u16string_view code) {
    for (const auto& e : table())
        if (e.code == code) return &e;
    return nullptr;
}

const std::array<const Edition*, 6>& Editions::all() {
    static const std::array<const Edition*, 6> list = [] {
        std::array<const Edition*, 6> l{};
        for (size_t i = 0; i < l.size(); ++i) l[i] = &table()[i];
        return l;
    }();
    return list;
}

}  // namespace edition
