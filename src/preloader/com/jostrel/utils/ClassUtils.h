// Class lookup by full dotted name in the one domain that the preloader, its modules and the game
// client share, and construction from a list of arguments.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "flash/core/ClassInfo.h"
#include "flash/system/ApplicationDomain.h"

namespace com::jostrel::utils {

class ClassUtils final : public flash::Object {
public:
    inline static const std::u16string INNERRECTANGLE = u"com.jostrel.geom.InnerRectangle";
    inline static const std::u16string OUTTERRECPOS = u"com.jostrel.geom.OuterRectPos";
    inline static const std::u16string RECTANGLE = u"flash.geom.Rectangle";
    inline static const std::u16string COLOR_MATIX_FILTER = u"flash.filters.ColorMatrixFilter";
    // The most arguments a construction takes.
    static constexpr size_t MAX_ARGUMENTS = 13;

    static std::shared_ptr<flash::system::ApplicationDomain> uiSourceDomain();
    static void setUiSourceDomain(std::shared_ptr<flash::system::ApplicationDomain> domain);

    // Looks the name up first (an unregistered name is the lookup's ReferenceError), then
    // constructs with the arguments; 14 or more -> IllegalOperationError "arguments too long".
    static std::shared_ptr<flash::Object> CreatInstance(std::u16string_view className, std::span<const flash::Value> args = {});
    static std::shared_ptr<flash::ClassInfo> getDefinition(std::u16string_view classname);
    // True when the class's direct base is the runtime's bitmap data; false for unknown names.
    static bool classIsBitmapData(std::u16string_view classname);
    // By the text alone: false only for the framework's text field, which has no change batches.
    static bool classIsComponent(std::u16string_view classname);

private:
    static const flash::system::ApplicationDomain& domain();
};

}  // namespace com::jostrel::utils
