/*
 * Puts a constant announcement text into the frame when load() is called, from C++ or by its
 * registered name.
 */
#include "standin/frames/notice/NoticeView.h"

#include "flash/core/Registration.h"

namespace notice {

const std::u16string& NoticeView::notices() {
    static const std::u16string text =
        u"Announcements\n\n"
        u"\u2022  Server maintenance on Thursday, 04:00 to 06:00.\n"
        u"\u2022  The harvest festival starts this weekend: double rewards in every town.\n"
        u"\u2022  Never share your password: the team will never ask for it.";
    return text;
}

// Needs the panel to show anything: before addChildren() has made one, the text is dropped while
// loads still counts the call.
void NoticeView::load() {
    ++loads;
    setBody(notices());
}

namespace {
const auto registration =
    flash::Registration<NoticeView>(u"notice.NoticeView", u"standin.frames.FrameView", standin::frames::LIBRARY)
        .constructor<>()
        .method(u"load", &NoticeView::load);
}  // namespace

}  // namespace notice
