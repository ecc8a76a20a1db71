/*
 * Holds one style document per frame and passes it to the component factory when a style object is
 * initialized. Each document ties a stylename to its view class, panel class and size.
 */
#include "standin/frames/FrameStyles.h"

#include "com/jostrel/ui/ComponentFactory.h"
#include "flash/xml/XML.h"

namespace standin::frames {

// StyleClass keeps a reference to this string and no copy, so it has to outlive the style objects.
const std::u16string& doctorStyles() {
    static const std::u16string document =
        u"<style name='doctor'><components>"
        u"<component stylename='doctor.DoctorFrame' classname='doctor.DoctorView' panelClass='doctor.asset.Panel'"
        u" width='546' height='410'/>"
        u"</components></style>";
    return document;
}

const std::u16string& noticeStyles() {
    static const std::u16string document =
        u"<style name='notice'><components>"
        u"<component stylename='notice.NoticeFrame' classname='notice.NoticeView' panelClass='notice.asset.Panel'"
        u" width='635' height='427'/>"
        u"</components></style>";
    return document;
}

void StyleClass::initialize() {
    Object::initialize();
    com::jostrel::ui::ComponentFactory::Instance()->setup(flash::xml::XML::parse(document_));
}

}  // namespace standin::frames
