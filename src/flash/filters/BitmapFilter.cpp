/*
 * Registers the abstract filter base; its clone is virtual, so a call reaches the concrete
 * filter's override.
 */
#include "flash/filters/BitmapFilter.h"

#include "flash/core/Registration.h"

namespace flash::filters {
namespace {
const auto registration = Registration<BitmapFilter>(u"flash.filters.BitmapFilter", u"Object")
                              .method(u"clone", &BitmapFilter::clone);
}  // namespace
}  // namespace flash::filters
