/*
 * Registers the style under its name, so that constructing it hands the notice document to the
 * component factory.
 */
#include "standin/frames/notice/NoticeStyle.h"

#include "flash/core/Registration.h"
#include "standin/frames/FrameView.h"

namespace notice {
namespace {
const auto registration =
    flash::Registration<NoticeStyle>(u"notice.NoticeStyle", u"Object", standin::frames::LIBRARY).constructor<>();
}  // namespace
}  // namespace notice
