/*
 * Supplies the drawn classes and the environment that the UI tests run in. Static registrations
 * publish the classes by name in two native libraries, and standInDomain binds both to a new
 * domain so that framework code can find them. Screen builds on that: it restarts the preloader,
 * installs the domain, and then hands the stage to the stage reference and the layer manager. The
 * domain, the resource settings and the next tip size are global state, so a test should build its
 * Screen before it changes them.
 */
#include "preloader/com/jostrel/ui/UiStandIns.h"

#include <algorithm>

#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/LayerManager.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Registration.h"
#include "flash/display/StageInput.h"

namespace ui_standins {

using flash::Value;

void Box::onProppertiesUpdate() {
    Component::onProppertiesUpdate();
    ++redraws;
    std::vector<std::u16string> keys;
    // Each redraw appends one list of keys, so changes and redraws grow together and a test can
    // tell which properties came in the same batch.
    for (const auto& [key, value] : changedPropeties()->dynamicProperties()) keys.push_back(key);
    changes.push_back(std::move(keys));
    auto g = graphics();
    // Without the clear, a box that shrinks would still show its earlier, larger rectangle.
    g->clear();
    g->beginFill(color);
    g->drawRect(0, 0, _width, _height);
    g->endFill();
}

double TipView::nextWidth = 120;
double TipView::nextHeight = 40;

TipView::TipView() {
    // A tip never takes the pointer from its target.
    setMouseEnabled(false);
    setMouseChildren(false);
    // The static size is read once, here. A test must set nextWidth before the view is built; a
    // later change leaves an existing view as it is.
    resize(nextWidth, nextHeight);
}

void TipView::resize(double width, double height) {
    auto g = graphics();
    g->clear();
    g->beginFill(0x222222, 0.9);
    g->drawRect(0, 0, width, height);
    g->endFill();
}

namespace {

const char* const kLibrary = "test-ui";

// Subclasses of the framework's classes join its library, where their bases are found by name.
const char* const kFramework = "preloader";

// The colour and label are plain fields, so assigning them in code starts no redraw; a new colour
// shows at the next property update.
const auto boxClass = flash::Registration<Box>(u"test.ui.Box", u"com.jostrel.ui.core.Component", kFramework)
                          .field(u"color", &Box::color)
                          .field(u"label", &Box::label);
const auto mainWindowClass = flash::Registration<MainWindow>(u"test.ui.MainWindow", u"test.ui.Box", kFramework);
const auto otherWindowClass = flash::Registration<OtherWindow>(u"test.ui.OtherWindow", u"test.ui.Box", kFramework);
const auto pictureClass = flash::Registration<Picture>(u"lib.Picture", u"flash.display.BitmapData", kLibrary)
                              .constructor<int32_t, int32_t>(0, 0);
const auto tipClass = flash::Registration<TipView>(u"test.tips.TipView", u"flash.display.Sprite", kLibrary)
                          .accessor(u"tipData", &TipView::tipData, &TipView::setTipData);
const auto oneLineClass = flash::Registration<OneLineTip>(u"kavor.view.tips.OneLineTip", u"test.tips.TipView", kLibrary);

}  // namespace

std::shared_ptr<flash::system::ApplicationDomain> standInDomain() {
    auto domain = std::make_shared<flash::system::ApplicationDomain>();
    domain->bind(flash::NativeLibrary::named(kLibrary));
    com::jostrel::ui::ComponentSetting::RESOURCE_PATH = Value(u"res/");
    com::jostrel::ui::ComponentSetting::LANGUAGE = Value(u"en");
    domain->bind(flash::NativeLibrary::named("preloader"));
    flash::system::ApplicationDomain::setCurrentDomain(domain);
    // Class lookups through ClassUtils get the same domain as the running one, so both find the
    // same set of classes.
    com::jostrel::utils::ClassUtils::setUiSourceDomain(domain);
    return domain;
}

Screen::Screen(int32_t width, int32_t height) {
    edition::RunningPreloader::start(edition::Editions::base());
    // These statics outlive a test, so a width left by an earlier one, such as 1200, is put back
    // before the next view is built.
    TipView::nextWidth = 120;
    TipView::nextHeight = 40;
    standInDomain();
    // The player is a member and so is already built when this body runs; the stage is taken from
    // it here and kept for the tests.
    stage = flash::display::Stage::current();
    stage->setScaleMode(u"noScale");
    stage->setSurfaceSize(width, height);
    com::jostrel::toplevel::StageReferance::setup(stage);
    com::jostrel::ui::LayerManager::Instance()->setup(stage);
}

Screen::~Screen() {
    // The body runs before the members are destroyed, so the preloader is restarted and the domain
    // dropped while the player and stage still exist.
    edition::RunningPreloader::start(edition::Editions::base());
    flash::system::ApplicationDomain::setCurrentDomain(nullptr);
}

void Screen::press(double x, double y) {
    // The move comes first so that the pointer is already over the target when the button goes
    // down; down and up at one point then make a click.
    stage->input().mouseMove(x, y);
    stage->input().mouseDown(x, y);
    stage->input().mouseUp(x, y);
}

}  // namespace ui_standins
