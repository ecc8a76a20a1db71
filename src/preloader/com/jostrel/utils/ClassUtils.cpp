/*
 * Finds classes by dotted name in one shared application domain and constructs them from a list of
 * arguments. The domain must first be given to setUiSourceDomain; until then the lookups fail with
 * a null reference error. Two yes-or-no tests sort class names, one by looking at the class and
 * one by the name alone. The registration at the end unpacks arguments that arrive by name before
 * it calls the same methods.
 */
#include "com/jostrel/utils/ClassUtils.h"

#include "com/jostrel/ui/text/FilterFrameText.h"
#include "edition/ResetRegistry.h"
#include "flash/core/Array.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"

namespace com::jostrel::utils {
namespace {

edition::PreloaderStatic<std::shared_ptr<flash::system::ApplicationDomain>> sourceDomain;

}  // namespace

std::shared_ptr<flash::system::ApplicationDomain> ClassUtils::uiSourceDomain() {
    return *sourceDomain;
}

void ClassUtils::setUiSourceDomain(std::shared_ptr<flash::system::ApplicationDomain> domain) {
    sourceDomain = std::move(domain);
}

// The three lookups go through here, so even classIsBitmapData throws, rather than giving false,
// while no domain is set.
const flash::system::ApplicationDomain& ClassUtils::domain() {
    if (!*sourceDomain)
        throw flash::errors::nullReference();
    return **sourceDomain;
}

std::shared_ptr<flash::Object> ClassUtils::CreatInstance(std::u16string_view className, std::span<const flash::Value> args) {
    auto cls = domain().getDefinition(className);
    if (args.size() > MAX_ARGUMENTS) throw flash::IllegalOperationError(u"arguments too long");
    return cls->construct(args);
}

std::shared_ptr<flash::ClassInfo> ClassUtils::getDefinition(std::u16string_view classname) {
    return domain().getDefinition(classname);
}

bool ClassUtils::classIsBitmapData(std::u16string_view classname) {
    auto cls = domain().findDefinition(classname);
    // A class derived from a subclass of BitmapData gives false, and so does BitmapData itself.
    return cls && cls->baseName() == u"flash.display.BitmapData";
}

bool ClassUtils::classIsComponent(std::u16string_view classname) {
    // No lookup is made, so this works without a domain, and an unknown name counts as a
    // component.
    return classname != ui::text::FilterFrameText::CLASS_NAME;
}

namespace {
const auto registration =
    flash::Registration<ClassUtils>(u"com.jostrel.utils.ClassUtils", u"Object", "preloader")
        .staticField(u"INNERRECTANGLE", &ClassUtils::INNERRECTANGLE)
        .staticField(u"OUTTERRECPOS", &ClassUtils::OUTTERRECPOS)
        .staticField(u"RECTANGLE", &ClassUtils::RECTANGLE)
        .staticField(u"COLOR_MATIX_FILTER", &ClassUtils::COLOR_MATIX_FILTER)
        .staticAccessor(u"uiSourceDomain", &ClassUtils::uiSourceDomain, &ClassUtils::setUiSourceDomain)
        .rawStaticMethod(u"CreatInstance",
                         [](std::span<const flash::Value> args) -> flash::Value {
                             if (args.empty()) throw flash::errors::argumentCount(u"CreatInstance", 1, 0);
                             const auto name = args[0].toString();
                             // A missing or null list constructs with no arguments, the same as an
                             // empty list.
                             if (args.size() < 2 || args[1].isNullish()) return ClassUtils::CreatInstance(name);
                             auto list = args[1].as<flash::Array>();
                             // A lone value is refused rather than taken as a list of one.
                             if (!list) throw flash::errors::coercionFailed(args[1].toString(), u"Array");
                             return ClassUtils::CreatInstance(name, list->items());
                         })
        .staticMethod(u"getDefinition", &ClassUtils::getDefinition)
        .staticMethod(u"classIsBitmapData", &ClassUtils::classIsBitmapData)
        .staticMethod(u"classIsComponent", &ClassUtils::classIsComponent);
}  // namespace

}  // namespace com::jostrel::utils
