/*
 * Lays two sets of touch buttons over the stage, shortcuts at the left and zoom at the right, and
 * turns their taps into keyboard events or calls of onZoom. A frame listener compares the stage
 * size with the one last laid out; a difference leads to rebuild, which drops every child and
 * creates the enabled sets again. The sizes derive from unit_, so rebuild sets it before either
 * build method runs. Shortcut and zoom handlers hold this object weakly, since it owns the buttons
 * that keep them.
 */
#include "host/TouchControls.h"

#include <cmath>

#include "flash/display/Graphics.h"
#include "flash/events/KeyboardEvent.h"
#include "flash/events/MouseEvent.h"
#include "host/ErrorText.h"

namespace host {

using flash::display::Sprite;
using flash::events::Event;
using flash::events::KeyboardEvent;
using flash::events::MouseEvent;

// Labels name the game's panel that each key opens, with the key in parentheses.
const std::array<TouchControls::Shortcut, 25> TouchControls::SHORTCUTS{{
    {u"Bolsa (B)", 66, 98},       {u"Legião (L)", 76, 108},    {u"Mapa (M)", 77, 109},
    {u"Zigurate (Z)", 90, 122},   {u"Missões (Q)", 81, 113},   {u"Loja (S)", 83, 115},
    {u"Perfil (P)", 80, 112},     {u"Ranking (Y)", 89, 121},   {u"Amigos (F)", 70, 102},
    {u"Guilda (G)", 71, 103},     {u"Tecnologia (T)", 84, 116}, {u"Oficina (O)", 79, 111},
    {u"Academia (A)", 65, 97},    {u"Heróis (H)", 72, 104},    {u"Itens (I)", 73, 105},
    {u"Relatórios (R)", 82, 114}, {u"Cidade (C)", 67, 99},     {u"Notícias (N)", 78, 110},
    {u"Unidades (U)", 85, 117},   {u"Diário (D)", 68, 100},    {u"Jornada (J)", 74, 106},
    {u"Conquistas (K)", 75, 107}, {u"Arena (X)", 88, 120},     {u"Eventos (E)", 69, 101},
    {u"Opções (Esc)", 27, 27},
}};

namespace {

constexpr double BUTTON_W = 3.3;    // units
constexpr double BUTTON_H = 0.86;
constexpr double SPACING = 0.1;     // between buttons and around them
constexpr double MENU_TOP = 0.42;   // of the stage height: where the menu button stands
// In pixels. It holds up to a stage height of 720, where 0.075 of the height also gives 54; above
// that the share of the height takes over.
constexpr double MENU_SIZE = 54;    // the menu button's side at scale 1
constexpr double MENU_SIZE_PER_HEIGHT = 0.075;

// A missing store or key counts as on, so a set is hidden only once a false value was stored.
bool readSetting(const std::shared_ptr<flash::Object>& settings, std::u16string_view key) {
    if (!settings || !settings->hasProperty(key)) return true;
    return settings->getProperty(key).toBoolean();
}

}  // namespace

TouchControls::TouchControls(std::shared_ptr<flash::display::Stage> stage, std::shared_ptr<flash::Object> settings)
    : stage_(std::move(stage)), showShortcuts_(readSetting(settings, u"ctlShortcuts")),
      pinch_(readSetting(settings, u"ctlPinch")) {}

void TouchControls::initialize() {
    Sprite::initialize();
    addEventListener(Event::ENTER_FRAME, this, &TouchControls::onFrame);
}

// The last size starts at -1 by -1, so the first frame with a live stage does the first layout.
void TouchControls::onFrame(Event&) {
    auto stage = stage_.lock();
    if (stage && (stage->stageWidth() != lastW_ || stage->stageHeight() != lastH_)) rebuild();
}

void TouchControls::rebuild() {
    auto stage = stage_.lock();
    if (!stage) return;
    lastW_ = stage->stageWidth();
    lastH_ = stage->stageHeight();
    unit_ = unitFor(lastH_);
    removeChildren();
    // The members are cleared too, because a set that is switched off is not built again and its
    // accessors must then return null.
    bar_.reset();
    toggleBtn_.reset();
    shortcutBtns_.fill(nullptr);
    zoomIn_.reset();
    zoomOut_.reset();
    if (showShortcuts_) buildShortcuts(lastW_, lastH_);
    if (pinch_) buildZoom(lastW_, lastH_);
}

void TouchControls::buildShortcuts(double, double height) {
    const double u = unit_;
    toggleBtn_ = flash::create<ControlButton>(u"★", u, u, 0.55 * u);
    toggleBtn_->setX(EDGE);
    // 0.2 units below the menu button, which stands at 0.42 of the height with its own size.
    const double starTop =
        std::round(MENU_TOP * height + std::max(MENU_SIZE, MENU_SIZE_PER_HEIGHT * height) + 0.2 * u);
    // For a height of 720 the unit is 50.4, and 302.4 + 54 + 10.08 rounds to 366.
    toggleBtn_->setY(starTop);
    toggleBtn_->addEventListener(MouseEvent::CLICK, this, &TouchControls::onToggleTap);
    addChild(toggleBtn_);

    bar_ = flash::create<Sprite>();
    // The panel measures 10.3 by 8.74 units, 515 by 437 pixels at a unit of 50. Its 27 places hold
    // the 25 shortcuts; a table of more than 27 needs a larger ROWS, or buttons fall below the
    // background.
    const double panelW = (COLUMNS * BUTTON_W + (COLUMNS + 1) * SPACING) * u;
    const double panelH = (ROWS * BUTTON_H + (ROWS + 1) * SPACING) * u;
    auto g = bar_->graphics();
    g->beginFill(0x000000, 0.6);
    g->drawRoundRect(0, 0, panelW, panelH, 0.3 * u);
    g->endFill();
    const std::weak_ptr<TouchControls> self = weakAs<TouchControls>();
    // The variable is the index in the table, not the grid row: index 4 gives column 1 of grid row
    // 1, at 175, 53 for a unit of 50.
    for (size_t row = 0; row < SHORTCUTS.size(); ++row) {
        auto button = flash::create<ControlButton>(SHORTCUTS[row].label, BUTTON_W * u, BUTTON_H * u, BUTTON_H * u / 2);
        button->setX((SPACING + double(row % COLUMNS) * (BUTTON_W + SPACING)) * u);
        button->setY((SPACING + double(row / COLUMNS) * (BUTTON_H + SPACING)) * u);
        // Not stopped: the tap goes on to the interface layer and the stage after the keys.
        button->addEventListener(MouseEvent::CLICK, [self, row](Event&) {
            // The local shared pointer keeps the controls alive while the key's listeners run; the
            // panel is hidden before they do.
            auto controls = self.lock();
            if (!controls) return;
            if (controls->bar_) controls->bar_->setVisible(false);
            controls->sendKey(SHORTCUTS[row]);
        });
        bar_->addChild(button);
        shortcutBtns_[row] = button;
    }
    // For a height of 300 the unit is 40 and the panel 349.6 high, so the lower limit is -53.6 and
    // the outer max puts the panel at 4, its bottom running past the stage.
    bar_->setX(EDGE + u + PANEL_GAP);
    // Centred on the star button, kept 4 pixels inside the stage; the top edge wins.
    bar_->setY(std::max(EDGE, std::min(height - panelH - EDGE, starTop + u / 2 - panelH / 2)));
    bar_->setVisible(false);
    addChild(bar_);
}

void TouchControls::onToggleTap(Event&) {
    if (bar_) bar_->setVisible(!bar_->visible());
}

std::shared_ptr<ControlButton> TouchControls::magnifier(bool plus, double x, double y) {
    const double u = unit_;
    auto button = flash::create<ControlButton>(u"", u, u, 0);
    auto g = button->graphics();
    const double cx = 0.42 * u, cy = 0.42 * u, r = 0.22 * u;
    g->lineStyle(std::max(2.0, 0.06 * u), 0xFFFFFF);
    g->drawCircle(cx, cy, r);
    // The handle starts just outside the circle: 0.72 of the radius on both axes is about 1.02
    // radii from the centre.
    g->moveTo(cx + r * 0.72, cy + r * 0.72);
    g->lineTo(0.82 * u, 0.82 * u);
    g->moveTo(cx - r * 0.55, cy);
    g->lineTo(cx + r * 0.55, cy);
    if (plus) {
        g->moveTo(cx, cy - r * 0.55);
        g->lineTo(cx, cy + r * 0.55);
    }
    button->setX(x);
    button->setY(y);
    const std::weak_ptr<TouchControls> self = weakAs<TouchControls>();
    const int32_t direction = plus ? 1 : -1;
    // The whole tap stays with the button: no other listener, the game's included, receives it.
    for (const auto* type : {&MouseEvent::MOUSE_DOWN, &MouseEvent::MOUSE_UP})
        button->addEventListener(*type, [](Event& e) { e.stopImmediatePropagation(); });
    button->addEventListener(MouseEvent::CLICK, [self, direction](Event& e) {
        e.stopImmediatePropagation();
        auto controls = self.lock();
        if (controls && controls->onZoom) controls->onZoom(direction);
    });
    addChild(button);
    return button;
}

void TouchControls::buildZoom(double width, double height) {
    const double u = unit_;
    const double x = width - u - EDGE;
    const double plusTop = std::round(MENU_TOP * height);
    zoomIn_ = magnifier(true, x, plusTop);
    // A quarter of a unit separates the two: at a height of 720 their tops are 302 and 365.
    zoomOut_ = magnifier(false, x, plusTop + u + 0.25 * u);
}

void TouchControls::sendKey(const Shortcut& shortcut) {
    auto stage = stage_.lock();
    if (!stage) return;
    try {
        // A listener that checks the stage's focus then finds no text field holding it.
        stage->setFocus(nullptr);
        for (const auto* type : {&KeyboardEvent::KEY_DOWN, &KeyboardEvent::KEY_UP}) {
            // The event takes the character code before the key code, the reverse of Shortcut: the
            // first entry passes 98, then 66.
            KeyboardEvent event(*type, true, false, shortcut.charCode, shortcut.keyCode, 0);
            stage->dispatchEvent(event);
        }
    } catch (const std::exception& e) {
        if (log) log(u"atalho: " + errorMessage(e));
    }
}

void TouchControls::save(const std::u16string& key, bool value) {
    // Without a handler the choice lasts only as long as this object.
    if (onSave) onSave(key, flash::Value(value));
}

void TouchControls::setShowShortcuts(bool on) {
    // Set first, because rebuild reads the flag to decide which sets to create.
    showShortcuts_ = on;
    save(u"ctlShortcuts", on);
    rebuild();
}

void TouchControls::setPinch(bool on) {
    pinch_ = on;
    save(u"ctlPinch", on);
    rebuild();
}

}  // namespace host
