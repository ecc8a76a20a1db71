/*
 * Builds a tree of display layers in setup and routes views into it, so setup has to run before a
 * view is added. An add call looks up the target layer, works out the view's position from its
 * measured size, and hands the view to that layer. A view added with centring is placed a second
 * time when it reaches the stage, or at a later resize if the stage has no size yet; two
 * dictionaries keyed by view carry the flags between these steps. The registration at the end
 * exposes the manager to scripts by name.
 */
#include "com/jostrel/ui/LayerManager.h"

#include <algorithm>

#include "com/jostrel/instance/IManualSize.h"
#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/controls/Frame.h"
#include "com/jostrel/ui/core/Component.h"
#include "com/jostrel/ui/core/Disposeable.h"
#include "com/jostrel/ui/core/SpriteLayer.h"
#include "com/jostrel/ui/core/UISpriteLayer.h"
#include "com/jostrel/utils/DisplayUtils.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "edition/AbsentMember.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/display/Stage.h"
#include "flash/events/Event.h"
#include "flash/events/MouseEvent.h"
#include "flash/geom/Point.h"
#include "flash/tween/Tween.h"
#include "flash/utils/Dictionary.h"

namespace com::jostrel::ui {

using core::SpriteLayer;
using flash::Value;
using flash::display::DisplayObject;
using flash::events::Event;
using flash::events::MouseEvent;
using toplevel::StageReferance;

namespace {

const char16_t* const kClassName = u"com.jostrel.ui.LayerManager";

// Null until the first Instance() call fills it.
edition::PreloaderStatic<std::shared_ptr<LayerManager>> instance;

// Positions go through the class's own setters: a component puts itself on whole pixels.
void place(DisplayObject& view, double x, double y) {
    view.setProperty(u"x", x);
    view.setProperty(u"y", y);
}

}  // namespace

// The two dictionaries exist from construction, while the layers stay null until setup. An add
// made in between therefore ends in a null reference error rather than in a lost view.
LayerManager::LayerManager(Token)
    : _settingMap(flash::create<flash::utils::Dictionary>()), _settingMap2(flash::create<flash::utils::Dictionary>()) {}

LayerManager::~LayerManager() = default;

std::shared_ptr<LayerManager> LayerManager::Instance() {
    if (!*instance) instance = flash::create<LayerManager>(Token{});
    return *instance;
}

// A null stage is refused before a layer is made, so that failure leaves the manager as it was.
void LayerManager::setup(const std::shared_ptr<flash::display::Stage>& stage) {
    if (!stage) throw flash::errors::nullReference();
    // Each layer registers its re-centring as it is made: they re-centre in this order.
    _stageTopLayer = flash::create<SpriteLayer>(false);
    _stageDynamicLayer = flash::create<SpriteLayer>(false);
    _stageBottomLayer = flash::create<SpriteLayer>(false);
    _gameTopLayer = flash::create<SpriteLayer>(false);
    _gameDynamicLayer = flash::create<SpriteLayer>(false);
    _gameDynamicLayer2 = flash::create<SpriteLayer>(false);
    _gameMenuLayer = flash::create<SpriteLayer>(false);
    _gameUILayer = flash::create<core::UISpriteLayer>();
    _gameBaseLayer = flash::create<SpriteLayer>(false);
    _gameBottomLayer = flash::create<SpriteLayer>(false);

    // Later children draw above earlier ones, so this order puts the bottom layer at the back and
    // the top layer in front. The holds kept in onStage_ keep the layers shown.
    for (const auto& layer : {_stageBottomLayer, _stageDynamicLayer, _stageTopLayer}) {
        stage->addChild(layer);
        onStage_.push_back(edition::PreloaderRun::show(layer));
    }
    _gameDynamicLayer->setAutoClickTotop(true);
    // Listed from back to front: the menu layer covers both dynamic layers, and the game top layer
    // covers the other six. As they are children of the stage bottom layer, the stage dynamic and
    // stage top layers still draw over the whole group.
    for (const auto& layer : {_gameBottomLayer, _gameBaseLayer, _gameUILayer, _gameDynamicLayer, _gameDynamicLayer2,
                              _gameMenuLayer, _gameTopLayer})
        _stageBottomLayer->addChild(layer);
    mutiContainer = flash::create<core::Component>();
    // An assignment evaluates its right side before it replaces the old hold. The explicit reset
    // lets the old listener go first, so two registrations do not overlap when setup runs again.
    stagePress_.reset();
    stagePress_ = edition::PreloaderRun::listen(StageReferance::stage(), MouseEvent::MOUSE_DOWN, this, &LayerManager::onStagePress);
}

std::shared_ptr<SpriteLayer> LayerManager::getLayerByType(int32_t type) {
    switch (type) {
    case STAGE_TOP_LAYER: return _stageTopLayer;
    case STAGE_DYANMIC_LAYER: return _stageDynamicLayer;
    case GAME_TOP_LAYER: return _gameTopLayer;
    case GAME_DYNAMIC_LAYER: return _gameDynamicLayer;
    case GAME_UI_LAYER: return _gameUILayer;
    case GAME_BASE_LAYER: return _gameBaseLayer;
    case GAME_BOTTOM_LAYER: return _gameBottomLayer;
    // This lookup has a side effect: it is what keeps the menu layer to one view, because
    // addToLayer fetches the layer before it adds the new menu. Before setup this case throws,
    // where the other codes give null.
    case GAME_MENU_LAYER: clearGameMenuLayer(); return _gameMenuLayer;
    case STAGE_BOTTOM_LAYER: return _stageBottomLayer;
    case GAME_DYNAMIC_LAYER2: return _gameDynamicLayer2;
    default: return nullptr;
    }
}

// Takes the child at index 0 until none is left; the rest move down, so three children mean three
// passes on index 0. The loop relies on disposeObject taking the child off the target, since
// numChildren is read afresh before a pass.
void LayerManager::cleanSprite(const std::shared_ptr<SpriteLayer>& target) {
    if (!target) throw flash::errors::nullReference();
    while (target->numChildren() > 0) utils::ObjectUtils::disposeObject(Value(target->getChildAt(0)));
}

// The game UI layer's and the stage bottom layer's own children are the manager's containers
// and game layers, not views: cleaning those layers disposes the views in them and keeps the
// layers standing.
void LayerManager::cleanLayerByType(int32_t type) {
    if (type == GAME_UI_LAYER) {
        // The member is typed as a plain SpriteLayer, and the unchecked cast holds because setup
        // creates this one as a UISpriteLayer. Changing the type there means changing this cast
        // too.
        auto ui = std::static_pointer_cast<core::UISpriteLayer>(_gameUILayer);
        if (!ui) throw flash::errors::nullReference();  // before setup
        // Walks the container codes from UP_CONTAINER to LEFT_CONTAINER inclusive, so these two
        // must remain the lowest and highest codes, with no gaps between them. A null container
        // makes cleanSprite throw.
        for (int32_t c = core::UISpriteLayer::UP_CONTAINER; c <= core::UISpriteLayer::LEFT_CONTAINER; ++c)
            cleanSprite(ui->getContainerByType(c));
        return;
    }
    // Before setup the layer is null and this test fails; the call then falls through to
    // cleanSprite, which throws, just as for the other layers.
    if (type == STAGE_BOTTOM_LAYER && _stageBottomLayer) {
        const std::vector<std::shared_ptr<DisplayObject>> layers = {_gameBottomLayer, _gameBaseLayer, _gameUILayer,
                                                                   _gameDynamicLayer, _gameDynamicLayer2, _gameMenuLayer,
                                                                   _gameTopLayer};
        // The children are read into a local before the loop, because disposing a view can change
        // the layer's own list.
        const auto children = _stageBottomLayer->children();
        for (const auto& child : children)
            if (std::find(layers.begin(), layers.end(), child) == layers.end()) utils::ObjectUtils::disposeObject(Value(child));
        return;
    }
    // A code outside 0 to 9 arrives here as null and throws. For the menu layer the lookup has
    // already emptied it, so cleanSprite finds nothing left to do.
    cleanSprite(getLayerByType(type));
}

void LayerManager::clearGameMenuLayer() {
    cleanSprite(_gameMenuLayer);
}

void LayerManager::clearnStageDynamic() {
    cleanSprite(_stageDynamicLayer);
}

void LayerManager::clearnGameDynamic() {
    // Focus is dropped before the views go, so that it does not rest on one about to be disposed.
    // With no stage this step is skipped.
    if (auto stage = StageReferance::stage()) stage->setFocus(nullptr);
    cleanSprite(_gameDynamicLayer);
}

void LayerManager::cleanGameTop() {
    cleanSprite(_gameTopLayer);
}

// The first source that applies wins. A view that states its own size through IManualSize is taken
// at its word, whatever constraintCenter says; otherwise the flag chooses the visible size over
// the bounding box.
LayerManager::Size LayerManager::measure(const std::shared_ptr<DisplayObject>& source, bool constraintCenter) const {
    if (auto* manual = dynamic_cast<instance::IManualSize*>(source.get())) {
        auto r = manual->viewRectangle();
        return {r->width, r->height};
    }
    if (constraintCenter) {
        auto r = utils::DisplayUtils::getVisibleSize(source);
        return {r->width, r->height};
    }
    // The box is taken in the stage's coordinates, so scaling by the view's parents counts towards
    // its size.
    const auto box = source->boundsIn(StageReferance::stage().get(), true);
    return {box.width, box.height};
}

void LayerManager::centerToStage(const std::shared_ptr<DisplayObject>& source, bool constraintCenter) {
    if (!source) throw flash::errors::nullReference();
    const Size size = measure(source, constraintCenter);
    // Half of the leftover space goes on either side: a 400 by 300 view on a 1000 by 600 game
    // stage lands at 300, 150. A view wider than the stage gets a negative x, such as -100 for a
    // width of 1200, and overhangs equally left and right.
    place(*source, (StageReferance::gameStageWidth() - size.width) / 2,
          (StageReferance::gameStageHeight() - size.height) / 2);
}

bool LayerManager::isFrame(const DisplayObject& source) const {
    return dynamic_cast<const controls::Frame*>(&source) != nullptr;
}

// Starts from alpha 0, so the view must already be where it should appear. When the tween ends,
// the callback kills whatever tweens the view still has, including ones started elsewhere.
void LayerManager::fadeIn(const std::shared_ptr<DisplayObject>& source) {
    source->setProperty(u"alpha", 0.0);
    // The callback holds the view weakly, so it does not itself keep a closed window alive; if the
    // view is gone by then, it does nothing.
    std::weak_ptr<DisplayObject> weak = source;
    flash::tween::TweenVars vars;
    vars.properties = {{u"alpha", 1.0}};
    vars.onComplete = [weak] {
        if (auto view = weak.lock()) flash::tween::Tween::killTweensOf(view.get());
    };
    flash::tween::Tween::to(source, FADE_SECONDS, std::move(vars));
}

void LayerManager::addToLayer(const std::shared_ptr<DisplayObject>& source, int32_t type, bool center,
                              bool isAutoCenter, int32_t blockBackgound, int32_t containerType,
                              bool constraintCenter, int32_t animation) {
    if (!source) throw flash::errors::nullReference();
    // Fetched before the view is measured or placed, which for the menu type disposes the old menu
    // first. A null layer is reported further down, after the settings have been stored.
    auto layer = getLayerByType(type);
    const Value key(source);
    _settingMap->set(key, Value(isAutoCenter));
    if (center) {
        // This first placement reads the flag left by an earlier add of the same view, as the
        // current one is stored two lines below. The constraintCenter of this call takes effect
        // when the view reaches the stage and is centred again.
        centerToStage(source, _settingMap2->get(key).toBoolean());
        // Must be registered before addTolayer, since entering the layer is what can raise this
        // event.
        source->addEventListener(Event::ADDED_TO_STAGE, this, &LayerManager::onSourceAddedToStage);
        _settingMap2->set(key, Value(constraintCenter));
    }
    if (type == GAME_MENU_LAYER) {
        const double gw = StageReferance::gameStageWidth(), gh = StageReferance::gameStageHeight();
        const double w = source->width(), h = source->height();
        // Pulls a menu back inside the right and bottom edges: at x 950 with width 100 on a 1000
        // wide stage it moves to 900. The left and top edges are not checked, so a menu wider than
        // the stage ends up with a negative x.
        if (source->x() + w > gw) source->setProperty(u"x", gw - w);
        if (source->y() + h > gh) source->setProperty(u"y", gh - h);
        // A view that is not an InteractiveObject casts to null, which clears the focus instead of
        // moving it.
        if (auto stage = StageReferance::stage())
            stage->setFocus(std::dynamic_pointer_cast<flash::display::InteractiveObject>(source));
    }
    if (!layer) throw flash::errors::nullReference();
    layer->addTolayer(source, blockBackgound, containerType);
    // Frames fade in by default, other views when the caller passes SMALL_TO_BIG. EFFECT_MOVE
    // starts nothing here.
    if (edition::framework().layerHasAnimation && (isFrame(*source) || animation == SMALL_TO_BIG)) fadeIn(source);
}

void LayerManager::onSourceAddedToStage(Event& event) {
    auto source = event.currentTargetAs<DisplayObject>();
    if (!source) return;
    _sourceList.push_back(source);
    // Makes the placement a one-time step: putting the view back on the stage later does not
    // centre it again unless addToLayer asks for it.
    source->removeEventListener(Event::ADDED_TO_STAGE, this, &LayerManager::onSourceAddedToStage);
    auto stage = StageReferance::stage();
    if (!stage) throw flash::errors::nullReference();
    pendingResize_.reset();
    // A stage without a size gives nothing to centre on, so the view stays in _sourceList and its
    // flag in _settingMap2 until a resize. One listener serves the waiting views: it is renewed
    // for a newcomer while the list collects them.
    if (stage->stageWidth() == 0 && stage->stageHeight() == 0) {
        pendingResize_ = edition::PreloaderRun::listen(stage, Event::RESIZE, this, &LayerManager::onPendingResize);
        return;
    }
    const Value key(source);
    centerToStage(source, _settingMap2->get(key).toBoolean());
    // The view was put on the list above in case it had to wait; now that it is placed, its list
    // entry and its flag are dropped.
    _sourceList.pop_back();
    _settingMap2->remove(key);
}

void LayerManager::onPendingResize(Event&) {
    auto stage = StageReferance::stage();
    if (!stage) throw flash::errors::nullReference();
    // Both sides must be above zero; until then the listener stays for the next resize.
    if (!(stage->stageWidth() > 0 && stage->stageHeight() > 0)) return;
    pendingResize_.reset();
    // The list is moved out and then cleared, because a moved-from vector has no guaranteed
    // content. The local keeps the views alive while they are centred.
    const auto waiting = std::move(_sourceList);
    _sourceList.clear();
    for (const auto& view : waiting) centerToStage(view, _settingMap2->get(Value(view)).toBoolean());
    // Cleared after the loop, which still reads the flags.
    _settingMap2->clear();
}

// Places the view once, with no second centring on the stage; the unnamed center parameter has no
// effect. A null view is ignored here, whereas addToLayer throws for one.
void LayerManager::addToSpecial(const std::shared_ptr<DisplayObject>& source, int32_t type, bool, bool isAutoCenter,
                                int32_t direction, double offsetX, double offsetY, int32_t blockBackgound,
                                bool constraintCenter) {
    if (!source) return;
    auto layer = getLayerByType(type);
    _settingMap->set(Value(source), Value(isAutoCenter));
    const Size size = measure(source, constraintCenter);
    const double gw = StageReferance::gameStageWidth(), gh = StageReferance::gameStageHeight();
    // The offset is added to the vertical centre. Direction 1 sets the view against the right
    // edge, 0 centres it, and another value, such as the default -1, leaves x alone. On a 1000 by
    // 600 stage, a 200 by 100 view with direction 1 and offsets -10 and 20 lands at 790, 270.
    source->setProperty(u"y", (gh - size.height) / 2 + offsetY);
    if (direction == 1) source->setProperty(u"x", gw - size.width + offsetX);
    if (direction == 0) source->setProperty(u"x", (gw - size.width) / 2 + offsetX);
    if (!layer) throw flash::errors::nullReference();
    layer->addTolayer(source, blockBackgound);
    if (edition::framework().specialFadesFrame && isFrame(*source)) fadeIn(source);
}

// Sets two views side by side. The first is centred alone and then moved left by half the second's
// width; the two unnamed flags have no effect. With a 1000 wide stage, widths 400 and 200 and a
// diff of 35, a is 300, the first view goes to x 200 and the second to 635. The first view's y is
// left as the caller set it.
void LayerManager::addTolayerRelated(const std::shared_ptr<DisplayObject>& source1,
                                     const std::shared_ptr<DisplayObject>& source2, int32_t type, bool, bool,
                                     int32_t blockBackgound, int32_t diff) {
    if (!source1 || !source2) throw flash::errors::nullReference();
    auto layer = getLayerByType(type);
    const double w1 = utils::ObjectUtils::getObjectWidth(source1), w2 = utils::ObjectUtils::getObjectWidth(source2);
    const double a = static_cast<int32_t>((StageReferance::gameStageWidth() - w1) / 2);
    source1->setProperty(u"x", a - w2 / 2);
    // Reads x back instead of reusing the computed value, because the setter may have rounded it
    // to a whole pixel; the gap then stays exactly diff.
    source2->setProperty(u"x", source1->x() + w1 + diff);
    source2->setProperty(u"y", source1->y());
    if (!layer) throw flash::errors::nullReference();
    layer->addTolayer(source1, blockBackgound);
    // The second view asks for no background, so the pair requests one at most, through the first
    // view.
    layer->addTolayer(source2, NONE_BLOCKGOUND);
}

std::shared_ptr<flash::geom::Point> LayerManager::checkedClickPos() const {
    // Script access by name passes this edition check; C++ code can reach the public field
    // directly.
    edition::requireMember(edition::framework().layerHasClickPos, kClassName, u"clickPos");
    return clickPos;
}

void LayerManager::setCheckedClickPos(std::shared_ptr<flash::geom::Point> point) {
    edition::requireMember(edition::framework().layerHasClickPos, kClassName, u"clickPos");
    clickPos = std::move(point);
}

void LayerManager::onStagePress(MouseEvent& event) {
    if (!_gameMenuLayer) return;
    // Missed views are gathered first and disposed afterwards, since disposing can change the
    // child list being walked. The vector also keeps them alive until the handler ends.
    std::vector<std::shared_ptr<DisplayObject>> missed;
    for (const auto& view : _gameMenuLayer->children())
        if (!view->hitTestPoint(event.stageX(), event.stageY(), true)) missed.push_back(view);
    for (const auto& view : missed)
        if (auto* disposeable = dynamic_cast<core::Disposeable*>(view.get())) disposeable->dispose();
}

namespace {

using Manager = LayerManager;
using flash::display::DisplayObject;

// An argument that was not passed becomes null, which addToLayer then reports as a null reference.
std::shared_ptr<DisplayObject> viewArg(std::span<const Value> a, size_t i) {
    return i < a.size() ? flash::fromValue<std::shared_ptr<DisplayObject>>(a[i]) : nullptr;
}

// Checks that the running edition has the name before giving its code. This is why the two
// animation codes are accessors and not constants: the check runs when a script reads them.
Value staticCode(bool present, std::u16string_view name, int32_t code) {
    edition::requireMember(present, kClassName, name);
    return Value(code);
}

// Registers the class while static objects are initialised. Scripts cannot construct a manager and
// get the shared one through Instance. The values after a method pointer are its trailing
// defaults; a pointer carries none of its own, so they must be kept equal to those in the class
// declaration.
const auto registration =
    flash::Registration<Manager>(kClassName, u"Object", "preloader")
        .noConstructor()
        .constant(u"STAGE_TOP_LAYER", Manager::STAGE_TOP_LAYER)
        .constant(u"STAGE_DYANMIC_LAYER", Manager::STAGE_DYANMIC_LAYER)
        .constant(u"GAME_TOP_LAYER", Manager::GAME_TOP_LAYER)
        .constant(u"GAME_DYNAMIC_LAYER", Manager::GAME_DYNAMIC_LAYER)
        .constant(u"GAME_UI_LAYER", Manager::GAME_UI_LAYER)
        .constant(u"GAME_BASE_LAYER", Manager::GAME_BASE_LAYER)
        .constant(u"GAME_BOTTOM_LAYER", Manager::GAME_BOTTOM_LAYER)
        .constant(u"GAME_MENU_LAYER", Manager::GAME_MENU_LAYER)
        .constant(u"STAGE_BOTTOM_LAYER", Manager::STAGE_BOTTOM_LAYER)
        .constant(u"GAME_DYNAMIC_LAYER2", Manager::GAME_DYNAMIC_LAYER2)
        .constant(u"NONE_BLOCKGOUND", Manager::NONE_BLOCKGOUND)
        .constant(u"BLCAK_BLOCKGOUND", Manager::BLCAK_BLOCKGOUND)
        .constant(u"ALPHA_BLOCKGOUND", Manager::ALPHA_BLOCKGOUND)
        .staticAccessor(u"SMALL_TO_BIG",
                        +[] {
                            return staticCode(edition::framework().layerHasAnimation, u"SMALL_TO_BIG",
                                              Manager::SMALL_TO_BIG);
                        })
        .staticAccessor(u"EFFECT_MOVE",
                        +[] {
                            return staticCode(edition::framework().layerHasEffectMove, u"EFFECT_MOVE",
                                              Manager::EFFECT_MOVE);
                        })
        .staticAccessor(u"Instance", &Manager::Instance)
        .method(u"setup", &Manager::setup)
        .method(u"getLayerByType", &Manager::getLayerByType)
        .method(u"cleanLayerByType", &Manager::cleanLayerByType)
        .method(u"clearGameMenuLayer", &Manager::clearGameMenuLayer)
        .method(u"clearnStageDynamic", &Manager::clearnStageDynamic)
        .method(u"clearnGameDynamic", &Manager::clearnGameDynamic)
        .method(u"cleanGameTop", &Manager::cleanGameTop)
        .getter(u"settingMap", &Manager::settingMap)
        .rawMethod(u"addToLayer",
                   [](Manager& m, std::span<const Value> a) -> Value {
                       // The accepted argument count depends on the edition, which a fixed
                       // signature cannot express, so addToLayer unpacks its arguments by hand.
                       // The animation argument is the eighth and is refused where the edition has
                       // no animations.
                       const size_t most = edition::framework().layerHasAnimation ? 8 : 7;
                       if (a.size() < 2 || a.size() > most) throw flash::errors::argumentCount(u"addToLayer", most, a.size());
                       // Omitted arguments become an empty Value, which converts to false or 0,
                       // the same as the C++ defaults. A call with just a view and a type is thus
                       // added without centring, background or animation code.
                       auto arg = [&](size_t i) { return i < a.size() ? a[i] : Value(); };
                       m.addToLayer(viewArg(a, 0), arg(1).toInt32(), arg(2).toBoolean(), arg(3).toBoolean(),
                                    arg(4).toInt32(), arg(5).toInt32(), arg(6).toBoolean(), arg(7).toInt32());
                       return {};
                   })
        .method(u"addToSpecial", &Manager::addToSpecial, false, false, -1, 0.0, 0.0, 0, false)
        .method(u"addTolayerRelated", &Manager::addTolayerRelated, true, false, 0, 35)
        .field(u"mutiContainer", &Manager::mutiContainer)
        .accessor(u"clickPos", &Manager::checkedClickPos, &Manager::setCheckedClickPos);

}  // namespace

}  // namespace com::jostrel::ui
