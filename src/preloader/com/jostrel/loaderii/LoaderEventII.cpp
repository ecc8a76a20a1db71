/*
 * Registers the event class for scripts during static initialisation, as a subclass of
 * flash.events.Event with its three type names and two read-only values.
 */
#include "com/jostrel/loaderii/LoaderEventII.h"

#include "flash/core/Registration.h"

namespace com::jostrel::loaderii {
namespace {
using Info = std::shared_ptr<loader::data::LoaderInfo>;
// The two constructor defaults stand for info and data, so a script has to pass only the type.
const auto registration = flash::Registration<LoaderEventII>(u"com.jostrel.loaderii.LoaderEventII", u"flash.events.Event", "preloader")
                              .constructor<std::u16string, Info, flash::Value>(Info(), flash::Value())
                              .staticField(u"COMPLETE", &LoaderEventII::COMPLETE)
                              .staticField(u"LOAD_ERROR", &LoaderEventII::LOAD_ERROR)
                              .staticField(u"PROGRESS", &LoaderEventII::PROGRESS)
                              .getter(u"info", &LoaderEventII::info)
                              .getter(u"data", &LoaderEventII::data);
}
}  // namespace com::jostrel::loaderii
