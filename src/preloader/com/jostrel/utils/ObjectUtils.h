// Static operations on objects and display objects: the one disposal rule and the container
// clean-ups built on it, the attribute copy of styles, property copies, encoding and sizes.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "flash/core/Object.h"
#include "flash/display/DisplayObject.h"
#include "flash/display/DisplayObjectContainer.h"
#include "flash/display/MovieClip.h"
#include "flash/geom/Rectangle.h"
#include "flash/xml/XML.h"

namespace com::jostrel::utils {

class ObjectUtils final : public flash::Object {
public:
    using ContainerPtr = std::shared_ptr<flash::display::DisplayObjectContainer>;
    using DisplayPtr = std::shared_ptr<flash::display::DisplayObject>;
    using XMLPtr = std::shared_ptr<flash::xml::XML>;

    // The disposal rule: the first matching kind decides; nothing for an absent value.
    static void disposeObject(const flash::Value& target);
    static void disposeAllChildren(const ContainerPtr& container);
    static void removeChildAllChildren(const ContainerPtr& container);
    static void removeChildAllChildrenFromStage(const ContainerPtr& container);
    // Empties the container and disposes its grandchildren, not its child containers.
    static void disposeAllGrandson(const ContainerPtr& container);
    // Tears a movie-clip tree down, children before parents, last child first.
    static void disposeViolentMc(const ContainerPtr& container);
    static void stopAllSubClips(const ContainerPtr& container);
    static void removeFromParent(const DisplayPtr& child);
    static void disposeSelf(const flash::Value& self);
    static void modifyVisibility(bool value, std::span<const DisplayPtr> objects);
    static void cleanFrameScript(const std::shared_ptr<flash::display::MovieClip>& mc);

    // Sets the object's properties from the element's attributes in document order, inside the
    // object's change batch when it has one.
    static void copyPorpertiesByXML(const std::shared_ptr<flash::Object>& object, const XMLPtr& data);
    // Appends to result every attribute of data that result lacks.
    static void combineXML(const XMLPtr& result, const XMLPtr& data);
    static void copyProperties(const std::shared_ptr<flash::Object>& dest, const std::shared_ptr<flash::Object>& orig,
                               bool useOrigDescript = true);
    static flash::Value cloneSimpleObject(const flash::Value& obj);
    static void copyPropertyByRectangle(const DisplayPtr& source, const std::shared_ptr<flash::geom::Rectangle>& rt);

    // The reflection record of the value's class, made once per class name.
    static XMLPtr describeTypeSave(const flash::Value& obj);
    static XMLPtr encode(std::u16string_view node, const std::shared_ptr<flash::Object>& object);
    static flash::Value clearDictionary(const flash::Value& dict);

    static double getObjectWidth(const DisplayPtr& obj);
    static double getObjectHeight(const DisplayPtr& obj);
};

}  // namespace com::jostrel::utils
