/*
 * Registers the dialog response event with the runtime, so that script can build one from a
 * response code and an optional flag that defaults to true.
 */
#include "com/jostrel/events/FrameEvent.h"

#include "flash/core/Registration.h"

namespace com::jostrel::events {
namespace {
// The code and the flag are fields, not getters: script can change them after construction, and a
// clone made later carries the changed values.
const auto registration = flash::Registration<FrameEvent>(u"com.jostrel.events.FrameEvent", u"flash.events.Event", "preloader")
                              .constructor<int32_t, bool>(true)
                              .constant(u"CLOSE_CLICK", FrameEvent::CLOSE_CLICK)
                              .constant(u"ESC_CLICK", FrameEvent::ESC_CLICK)
                              .constant(u"ENTER_CLICK", FrameEvent::ENTER_CLICK)
                              .constant(u"SUBMIT_CLICK", FrameEvent::SUBMIT_CLICK)
                              .constant(u"CANCEL_CLICK", FrameEvent::CANCEL_CLICK)
                              .staticField(u"RESPONSE", &FrameEvent::RESPONSE)
                              .field(u"responseCode", &FrameEvent::responseCode)
                              .field(u"obj", &FrameEvent::obj);
}
}  // namespace com::jostrel::events
