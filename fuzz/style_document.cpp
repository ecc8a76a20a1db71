// Style documents from the server's UI configuration pack: the style model parses them and the
// factory builds every component and custom style they define (parent chains included). Class
// names are mapped onto a few known classes, so that the run exercises the model and the
// factory rather than whatever class a name happens to reach.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/ComponentModel.h"
#include "com/jostrel/ui/core/Component.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Player.h"
#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"
#include "flash/system/ApplicationDomain.h"
#include "flash/xml/XML.h"
#include "flash/xml/XMLList.h"

namespace {

class Plain : public com::jostrel::ui::core::Component {
public:
    std::u16string label;
    int32_t count = 0;
};
const auto plainClass = flash::Registration<Plain>(u"fuzz.ui.Plain", u"com.jostrel.ui.core.Component", "preloader")
                            .field(u"label", &Plain::label)
                            .field(u"count", &Plain::count);

const std::u16string kSetTypes[] = {u"flash.filters.GlowFilter", u"flash.filters.ColorMatrixFilter",
                                    u"flash.text.TextFormat", u"fuzz.ui.Plain"};

void mapClassNames(const std::shared_ptr<flash::xml::XML>& root) {
    const auto all = root->descendants(u"*");
    for (const auto& element : *all) {
        if (element->hasAttribute(u"type") && element->name() == u"set") {
            const size_t pick = std::hash<std::u16string>{}(element->attribute(u"type")) % std::size(kSetTypes);
            element->setAttribute(u"type", kSetTypes[pick]);
        }
        if (element->hasAttribute(u"classname")) element->setAttribute(u"classname", u"fuzz.ui.Plain");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string text = flash::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    std::shared_ptr<flash::xml::XML> doc;
    try {
        doc = flash::xml::XML::parse(text);
    } catch (const flash::Error&) {
        return 0;
    }
    if (!doc->isElement()) return 0;
    mapClassNames(doc);

    edition::RunningPreloader::start(edition::Editions::base());
    flash::Player player;
    auto domain = std::make_shared<flash::system::ApplicationDomain>();
    domain->bind(flash::NativeLibrary::named("preloader"));
    flash::system::ApplicationDomain::setCurrentDomain(domain);
    auto factory = com::jostrel::ui::ComponentFactory::Instance();
    const auto components = doc->descendants(u"component");
    const auto customs = doc->descendants(u"custom");
    try {
        factory->setup(doc);
    } catch (const flash::Error&) {
    }
    // Every style twice: the second build reads the merged element.
    for (int round = 0; round < 2; ++round) {
        for (const auto& list : {components, customs}) {
            for (const auto& element : *list) {
                try {
                    factory->creat(element->attribute(u"stylename"));
                } catch (const flash::Error&) {
                }
            }
        }
    }
    factory->model()->deleteConfig(doc->attribute(u"name"));
    flash::system::ApplicationDomain::setCurrentDomain(nullptr);
    edition::RunningPreloader::start(edition::Editions::base());
    return 0;
}
