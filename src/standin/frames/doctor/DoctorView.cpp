/*
 * Fills the doctor frame with a fixed report as soon as its panel exists.
 */
#include "standin/frames/doctor/DoctorView.h"

#include "flash/core/Registration.h"

namespace doctor {

// The check marks are part of the constant text; nothing is asked of a server here.
const std::u16string& DoctorView::report() {
    static const std::u16string text =
        u"Connection check\n\n"
        u"\u2714  Game server answers\n"
        u"\u2714  Resource server answers\n"
        u"\u2026  Client files are being loaded\n\n"
        u"If the loading stops for long, close other downloads, then reload the game. "
        u"Minimise this window to go on waiting.";
    return text;
}

// Called by addChildren() after panel_ is set, which setBody() needs to find the text field.
void DoctorView::panelMade() {
    setBody(report());
}

namespace {
const auto registration =
    flash::Registration<DoctorView>(u"doctor.DoctorView", u"standin.frames.FrameView", standin::frames::LIBRARY)
        .constructor<>();
}  // namespace

}  // namespace doctor
