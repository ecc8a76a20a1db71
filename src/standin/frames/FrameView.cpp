/*
 * Builds a frame around a panel whose class is known only by name. addChildren() constructs the
 * panel once the module loader has that class, wires its buttons and calls panelMade(), where a
 * subclass can fill it. Without a panel, body() gives empty text and setBody() drops its value.
 */
#include "standin/frames/FrameView.h"

#include "com/jostrel/loader/ModuleLoader.h"
#include "flash/core/Registration.h"
#include "flash/display/MovieClip.h"
#include "flash/events/Event.h"
#include "flash/events/MouseEvent.h"
#include "flash/text/TextField.h"

namespace standin::frames {

using flash::display::MovieClip;
using flash::events::MouseEvent;

void FrameView::setPanelClass(const std::u16string& value) {
    panelClass_ = value;
    onPropertiesChanged(u"panelClass");
}

std::shared_ptr<flash::display::DisplayObject> FrameView::button(const char16_t* name) const {
    return panel_ ? panel_->getChildByName(name) : nullptr;
}

void FrameView::addChildren() {
    using com::jostrel::loader::ModuleLoader;
    // Leaving early keeps panel_ null, so a later call can still build the panel once its class is
    // there; a panel already made is never added twice.
    if (panel_ || panelClass_.empty() || !ModuleLoader::hasDefinition(panelClass_)) return;
    panel_ = std::dynamic_pointer_cast<MovieClip>(ModuleLoader::getDefinition(panelClass_)->construct());
    if (!panel_) return;
    addChild(panel_);
    // Both buttons are optional: art without a child of that name just gets no listener.
    if (auto min = button(u"minBtn")) min->addEventListener(MouseEvent::CLICK, this, &FrameView::__onMinClick);
    if (auto close = button(u"closeBtn")) close->addEventListener(MouseEvent::CLICK, this, &FrameView::__onCloseClick);
    panelMade();
}

std::u16string FrameView::body() const {
    auto text = panel_ ? std::dynamic_pointer_cast<flash::text::TextField>(panel_->getChildByName(u"txtBody")) : nullptr;
    return text ? text->text() : u"";
}

void FrameView::setBody(const std::u16string& value) {
    if (auto text = panel_ ? std::dynamic_pointer_cast<flash::text::TextField>(panel_->getChildByName(u"txtBody")) : nullptr)
        text->setText(value);
}

void FrameView::__onMinClick(MouseEvent&) {
    auto event = flash::create<flash::events::Event>(MIN);
    dispatchEvent(*event);
}

void FrameView::__onCloseClick(MouseEvent&) {
    dispose();
}

void FrameView::dispose() {
    // button() searches panel_, so the listeners have to go before it is cleared. A second call
    // finds no buttons and only reaches the base class.
    if (auto min = button(u"minBtn")) min->removeEventListener(MouseEvent::CLICK, this, &FrameView::__onMinClick);
    if (auto close = button(u"closeBtn")) close->removeEventListener(MouseEvent::CLICK, this, &FrameView::__onCloseClick);
    panel_ = nullptr;
    Component::dispose();
}

namespace {
const auto registration =
    flash::Registration<FrameView>(u"standin.frames.FrameView", u"com.jostrel.ui.core.Component", LIBRARY)
        .constructor<>()
        .accessor(u"panelClass", &FrameView::panelClass, &FrameView::setPanelClass);
}  // namespace

}  // namespace standin::frames
