/*
 * Parses one of two built-in style documents into a fresh XML tree, chosen by the running
 * edition's creation design, and registers the class by name.
 */
#include "RegisterUIConfig.h"

#include "edition/RunningPreloader.h"
#include "flash/core/Registration.h"
#include "flash/xml/XML.h"
#include "register/OnePageStyles.h"
#include "register/TwoStepStyles.h"

std::shared_ptr<flash::xml::XML> RegisterUIConfig::getXML() const {
    // Any design other than OnePage gets the two-step styles.
    const bool onePage = edition::registration().design == edition::CreationDesign::OnePage;
    return flash::xml::XML::parse(onePage ? register_::OnePageStyles::document() : register_::TwoStepStyles::document());
}

namespace {
const auto registration = flash::Registration<RegisterUIConfig>(u"RegisterUIConfig", u"Object", "preloader")
                              .method(u"getXML", &RegisterUIConfig::getXML);
}  // namespace
