/*
 * Builds the waiting panel from two art classes, puts itself on the stage and keeps the panel
 * centred as the stage is resized. update writes a queue report into named children of the panel
 * and passes over those the art lacks. The stage is held weakly, and without it the view is built
 * but neither shown nor centred. dispose undoes the work of initialize, beginning with the resize
 * listener.
 */
#include "queue/LoginQueueView.h"

#include "com/jostrel/utils/ClassUtils.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/NumberText.h"
#include "flash/core/Registration.h"
#include "flash/events/Event.h"
#include "flash/text/TextField.h"

namespace queue {

using com::jostrel::utils::ClassUtils;
using flash::Value;
using flash::events::Event;

LoginQueueView::LoginQueueView(std::shared_ptr<flash::display::Stage> stage) : _stage(stage) {}

void LoginQueueView::initialize() {
    Sprite::initialize();
    _copy = flash::create<utils::CopyBitmapDataUtils>();
    // The preloader's own art, the strip made at its own size: a movie without it is no edition
    // of the preloader.
    _numberAsset = std::dynamic_pointer_cast<flash::display::BitmapData>(ClassUtils::CreatInstance(QUEUE_NUMBER_ASSET));
    _queueView = std::dynamic_pointer_cast<flash::display::MovieClip>(ClassUtils::CreatInstance(QUEUE_ASSET));
    // Thrown before anything is put on the stage, so missing art leaves no half-built view or
    // listener behind.
    if (!_numberAsset || !_queueView) throw flash::TypeError(u"Error #1034: Type Coercion failed: the queue art.", 1034);
    addChild(_queueView);
    if (auto stage = _stage.lock()) {
        // The view adds itself to the stage, so whoever creates it need not; dispose takes it off
        // again.
        stage->addChild(sharedAs<LoginQueueView>());
        onStage_ = edition::PreloaderRun::show(sharedAs<LoginQueueView>());
        resize_ = edition::PreloaderRun::listen(stage, Event::RESIZE, this, &LoginQueueView::__resizeHandler);
    }
    centre();
}

// Gives null when the panel is gone or has no child of that name. The casts in update pass the
// null on, and that piece is skipped.
std::shared_ptr<flash::display::DisplayObject> LoginQueueView::part(const std::u16string& name) const {
    return _queueView ? _queueView->getChildByName(name) : nullptr;
}

void LoginQueueView::update(double time, int32_t count, int32_t total) {
    const auto& profile = edition::launcher();
    if (auto field = std::dynamic_pointer_cast<flash::text::TextField>(part(u"countTxt")))
        field->setText(flash::numberToString(total));
    // -2 is the mark for a wait still being estimated and shows the edition's text for it; a time
    // of 2 shows "2" followed by the edition's minutes text.
    if (auto field = std::dynamic_pointer_cast<flash::text::TextField>(part(u"timeTxt")))
        field->setText(time == -2 ? profile.queueEstimatingText : flash::numberToString(time) + profile.queueMinutesText);
    // count is the player's place. It is drawn from the number strip into the container, while
    // total goes out as plain text.
    if (auto place = std::dynamic_pointer_cast<flash::display::DisplayObjectContainer>(part(u"numberPos")))
        _copy->getNumberView(count, place, _numberAsset, GLYPH_WIDTH, GLYPH_HEIGHT, GLYPH_STEP, STRIP_STEP);
}

void LoginQueueView::dispose() {
    // Goes first, so that no resize reaches the view while its parts are taken down.
    resize_.reset();
    if (_queueView) {
        _queueView->stop();
        if (_queueView->parent()) _queueView->parent()->removeChild(_queueView);
        // With the panel empty, part returns null and centre returns early, so a late update or
        // resize changes nothing. The guards also let dispose run twice.
        _queueView.reset();
    }
    if (_numberAsset) {
        _numberAsset->dispose();
        _numberAsset.reset();
    }
    if (auto* holder = parent()) holder->removeChild(sharedAs<LoginQueueView>());
    onStage_.reset();
}

void LoginQueueView::__resizeHandler(Event&) {
    centre();
}

// Whole pixels, halved downward as a shift does.
void LoginQueueView::centre() {
    const auto stage = _stage.lock();
    // Needs both the stage and the panel; either may be gone by the time this runs.
    if (!stage || !_queueView) return;
    // A free width of 101 gives 50. When the panel is wider than the stage by 101 the result is
    // -51, where a division by 2 would give -50.
    const auto half = [](double free) { return static_cast<double>(static_cast<int32_t>(free) >> 1); };
    _queueView->setX(half(stage->stageWidth() - _queueView->width()));
    _queueView->setY(half(stage->stageHeight() - _queueView->height()));
}

namespace {

const auto registration =
    flash::Registration<LoginQueueView>(u"queue.LoginQueueView", u"flash.display.Sprite", "preloader")
        .constructor<std::shared_ptr<flash::display::Stage>>()
        .method(u"update", &LoginQueueView::update)
        .method(u"dispose", &LoginQueueView::dispose);

}  // namespace
}  // namespace queue
