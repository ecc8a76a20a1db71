/*
 * Builds components, bitmaps and other objects from XML styles that setup puts into the model,
 * with creat choosing the builder by the kind of style a name has. For components and custom
 * objects, resolve first merges the parentStyle chain into the element; then the class it names is
 * created and the element's attributes are copied to the object. Components also get an id and
 * stay registered under it until they are removed. Group windows are handed to
 * ComponentGroupManager, which is asked first when the same name is requested again. The factory
 * and its id counter last as long as one preloader.
 */
#include "com/jostrel/ui/ComponentFactory.h"

#include <unordered_set>

#include "com/jostrel/instance/ComponentGroupManager.h"
#include "com/jostrel/loader/DisplayLoader.h"
#include "com/jostrel/ui/ComponentModel.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/core/Component.h"
#include "com/jostrel/ui/core/ComponentLinks.h"
#include "com/jostrel/ui/image/CustomBitmap.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "com/jostrel/utils/StringUtils.h"
#include "edition/AbsentMember.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Array.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/display/BitmapData.h"
#include "flash/system/ApplicationDomain.h"
#include "flash/xml/XML.h"

namespace com::jostrel::ui {

using flash::Value;
using flash::xml::XML;
using utils::ClassUtils;
using utils::ObjectUtils;

namespace {

const char16_t* const kClassName = u"com.jostrel.ui.ComponentFactory";
const char16_t* const kGrouplessText = u"该实例没有分配组，请重载groups().";

edition::PreloaderStatic<std::shared_ptr<ComponentFactory>> instance;
// Each preloader counts from 1 again, so an id means something only within the run that gave it
// out.
edition::PreloaderStatic<int32_t> nextId(1);

}  // namespace

// preStylename starts as null, which equals no style name, so the first group request cannot be
// taken for a repeated one.
ComponentFactory::ComponentFactory(Token) : preStylename(flash::null), model_(flash::create<ComponentModel>()) {
    // The preloader's own domain: a factory first made in a download's callback, long after the
    // launcher set the module domain up, runs with no movie's code current.
    ClassUtils::setUiSourceDomain(loader::DisplayLoader::frameworkDomain());
}

ComponentFactory::~ComponentFactory() = default;

std::shared_ptr<ComponentFactory> ComponentFactory::Instance() {
    // Made on the first request, which also sets the UI source domain as a side effect of the
    // constructor.
    if (!*instance) instance = flash::create<ComponentFactory>(Token{});
    return *instance;
}

void ComponentFactory::setup(const std::shared_ptr<XML>& config) {
    model_->addComponentSet(config);
}

// The order matters when a name is known in more than one way: a component style wins over a
// bitmap, and a bitmap over a custom object. Only the last branch, where the name is taken as a
// class name, passes args on; the styled builders are called without them.
std::shared_ptr<flash::Object> ComponentFactory::creat(std::u16string_view stylename, std::span<const Value> args) {
    if (model_->getComonentStyle(stylename)) return creatComponentByStylename(stylename);
    if (model_->getBitmapSet(stylename) || ClassUtils::classIsBitmapData(stylename)) return creatBitmap(stylename);
    if (model_->getCustomObjectStyle(stylename)) return creatCustomObject(stylename);
    return ClassUtils::CreatInstance(stylename, args);
}

// Merges ancestors one at a time into the element itself, which is changed although the method is
// const. If A names B as its parent and B names C, merging B brings the name C into A, and the
// next turn merges C. A parent that is not found ends the chain, since its name has been removed
// and nothing new came in.
void ComponentFactory::resolve(const std::shared_ptr<XML>& element, bool component) const {
    // A chain that comes back to the style itself ends there (its own parentStyle is gone); one
    // that loops among other styles would merge forever, and is an error instead.
    const std::u16string self = element->attribute(u"stylename");
    std::unordered_set<std::u16string> merged;
    while (element->hasAttribute(u"parentStyle")) {
        const std::u16string parentName = element->attribute(u"parentStyle");
        // Removed before the merge, so that the parent's own parentStyle can take its place and
        // the loop can end when there is none.
        element->deleteAttribute(u"parentStyle");
        // For A, B, C and back to B, the second B is already in the set and throws. For A, B and
        // back to A the name equals self, so nothing is thrown, the merge below is skipped and the
        // loop ends.
        if (parentName != self && !merged.insert(parentName).second)
            throw flash::Error(u"parentStyle loop at " + parentName + u" in " + self);
        // The flag keeps the whole chain in one set of styles: a component cannot inherit from a
        // custom object, nor the other way round.
        auto parent = component ? model_->getComonentStyle(parentName) : model_->getCustomObjectStyle(parentName);
        if (parent && parent != element) ObjectUtils::combineXML(element, parent);
    }
}

// Unlike creat, this accepts only the name of a component style, and an unknown one throws. The
// constructor arguments go to the class named by the style's classname.
std::shared_ptr<flash::Object> ComponentFactory::creatComponentByStylename(std::u16string_view stylename,
                                                                           std::span<const Value> args) {
    auto element = model_->getComonentStyle(stylename);
    if (!element) throw flash::errors::nullReference();
    resolve(element, true);
    const std::u16string classname = element->attribute(u"classname");
    auto object = ClassUtils::CreatInstance(classname, args);
    const int32_t id = componentID();
    // The registry shares ownership, so the component stays alive until removeComponent is called
    // with this id. It is registered and has its id before any style attribute is applied.
    components_[id] = object;
    object->setProperty(u"id", id);
    // The framework's text field has no change batches: it takes each attribute at once.
    const bool batch = ClassUtils::classIsComponent(classname);
    // Opens the batch before the attributes are copied; the commit after the copy must stay paired
    // with it and under the same condition.
    if (batch) object->callProperty(u"beginChanges");
    ObjectUtils::copyPorpertiesByXML(object, element);
    if (batch) object->callProperty(u"commitChanges");
    return object;
}

// Follows the same path as a component but gives no id, registers nothing and uses no change
// batch, so the caller holds the only reference made here.
std::shared_ptr<flash::Object> ComponentFactory::creatCustomObject(std::u16string_view stylename,
                                                                   std::span<const Value> args) {
    auto element = model_->getCustomObjectStyle(stylename);
    if (!element) throw flash::errors::nullReference();
    resolve(element, false);
    auto object = ClassUtils::CreatInstance(element->attribute(u"classname"), args);
    ObjectUtils::copyPorpertiesByXML(object, element);
    return object;
}

std::shared_ptr<flash::Object> ComponentFactory::customBitmap(const std::shared_ptr<flash::Object>& bitmapData,
                                                              bool smoothing) const {
    auto pixels = std::dynamic_pointer_cast<flash::display::BitmapData>(bitmapData);
    // Null is let through and handed on as null pixels; only an object of another type is an
    // error.
    if (bitmapData && !pixels) throw flash::errors::coercionFailed(bitmapData->toString(), u"flash.display::BitmapData");
    return flash::create<image::CustomBitmap>(pixels, u"auto", smoothing);
}

// Tries the recorded style first, then a class of that name in the UI source domain. A name found
// in neither gives null, where the component and custom object builders throw.
std::shared_ptr<flash::Object> ComponentFactory::creatBitmap(std::u16string_view classname) {
    if (auto element = model_->getBitmapSet(classname)) {
        std::shared_ptr<flash::Object> made;
        // A bitmap data style describes pixels that have to be wrapped in a CustomBitmap. With
        // another tag the class is itself the displayed object and is created directly.
        if (element->name() == *ComponentSetting::BITMAPDATA_TAG_NAME) {
            // Smoothing is on only for the exact text true; other spellings leave it off.
            made = customBitmap(creatBitmapData(classname), element->attribute(u"smoothing") == u"true");
        } else {
            made = ClassUtils::CreatInstance(classname);
        }
        ObjectUtils::copyPorpertiesByXML(made, element);
        return made;
    }
    auto domain = ClassUtils::uiSourceDomain();
    if (!domain || !domain->hasDefinition(classname)) return nullptr;
    // No style gives a size yet, so the class gets 0 for both, and the real size is read from the
    // finished bitmap below.
    const Value size[] = {Value(0), Value(0)};
    auto bitmap = customBitmap(ClassUtils::CreatInstance(classname, size), false);
    // The next build of this name goes through the recorded style, resource link and size included.
    auto style = XML::parse(u"<bitmapData/>");
    style->setAttribute(u"resourceLink", classname);
    // For a bitmap of 64 by 32 this stores the texts 64 and 32, which creatBitmapData can turn
    // back into the two constructor arguments.
    style->setAttribute(u"width", bitmap->getProperty(u"width").toString());
    style->setAttribute(u"height", bitmap->getProperty(u"height").toString());
    model_->addBitmapSet(classname, style);
    return bitmap;
}

// Looks only at recorded bitmap styles. A class that merely exists in the domain gives null here
// until creatBitmap has recorded it.
std::shared_ptr<flash::Object> ComponentFactory::creatBitmapData(std::u16string_view classname) {
    auto element = model_->getBitmapSet(classname);
    if (!element) return nullptr;
    if (element->name() == *ComponentSetting::BITMAPDATA_TAG_NAME) {
        // The inner Value holds the attribute's text and toInt32 converts it, so the text 64
        // becomes the number 64.
        const Value size[] = {Value(Value(element->attribute(u"width")).toInt32()),
                              Value(Value(element->attribute(u"height")).toInt32())};
        return ClassUtils::CreatInstance(classname, size);
    }
    // Here the class is a displayed bitmap, so one is created just to take its bitmapData.
    return ClassUtils::CreatInstance(classname)->getProperty(u"bitmapData").toObject();
}

// Keeps one window for each name. In an edition with groupRequestToggles, asking twice in a row
// for shop builds the window and then disposes it, returning null. Asking for shop, bag and shop
// again returns the shop window the third time, if it is still held, because bag was the last
// name. The unnamed flag has no effect.
std::shared_ptr<flash::Object> ComponentFactory::createComponentGroupByStylename(std::u16string_view stylename, bool,
                                                                                 std::span<const Value> args) {
    auto groups = instance::ComponentGroupManager::Instance();
    const std::u16string key(stylename);
    if (groups->hasInstanceClass(key)) {
        auto held = groups->getInstanceByKey(key);
        // Without toggling, a window already held is disposed and the same object is returned, and
        // preStylename is left alone.
        if (!edition::framework().groupRequestToggles) {
            held->dispose();
            return held;
        }
        // preStylename is open to scripts and may hold something other than text, so its type is
        // tested before it is read as a string.
        if (preStylename.isString() && preStylename.asString() == key) {
            held->dispose();
            // Forgets the name, so the next request for this window is not taken for another
            // closing one.
            preStylename = Value(std::u16string());
            return nullptr;
        }
        preStylename = Value(key);
        return held;
    }
    auto built = creatComponentByStylename(stylename, args);
    // Only a Component has groups, so a style whose class is something else cannot be used as a
    // group window.
    auto window = std::dynamic_pointer_cast<core::Component>(built);
    if (!window) throw flash::errors::coercionFailed(built->toString(), u"com.jostrel.ui.core::Component");
    // Tested before addGroups, so a window without a group never gets into the manager.
    if (window->groups().empty()) throw flash::Error(kGrouplessText);
    groups->addGroups(key, window);
    // Records the new window as the last one requested, so that an immediate second request closes
    // it.
    if (edition::framework().groupRequestToggles) preStylename = Value(key);
    return window;
}

std::shared_ptr<flash::Object> ComponentFactory::getComponentByID(int32_t componentid) const {
    auto it = components_.find(componentid);
    // An id that was never given out or has been removed gives null, not an error.
    return it == components_.end() ? nullptr : it->second;
}

void ComponentFactory::removeComponent(int32_t componentid) {
    // Drops the factory's reference only; an object that others still hold lives on. An unknown id
    // changes nothing.
    components_.erase(componentid);
}

// Commas separate frames and bars separate the filters of one frame. The text a|b,null,c gives
// three entries: a list of two, a null and a list of one.
std::shared_ptr<flash::Array> ComponentFactory::creatFrameFilters(std::u16string_view filterString) const {
    auto frames = flash::create<flash::Array>();
    for (const auto& item : parasArgs(filterString)) {
        // The word null keeps its place in the result, so the frames after it keep their index.
        if (item == u"null")
            frames->push(Value(flash::null));
        else
            frames->push(Value(creatFilters(item)));
    }
    return frames;
}

// Gives one entry for each name between bars, in order. Names are not trimmed here, so spaces
// around a bar become part of the name that is looked up.
std::shared_ptr<flash::Array> ComponentFactory::creatFilters(std::u16string_view filtersStyle) const {
    auto list = flash::create<flash::Array>();
    size_t start = 0;
    while (true) {
        const size_t bar = filtersStyle.find(u'|', start);
        const auto name = filtersStyle.substr(start, bar == std::u16string_view::npos ? std::u16string_view::npos : bar - start);
        auto set = model_->getSet(name);
        // An unknown set leaves a null in its place, so positions in the list still match those in
        // the text.
        list->push(set ? Value(set) : Value(flash::null));
        if (bar == std::u16string_view::npos) break;
        // After a trailing bar this equals the length, which substr accepts: the last name is then
        // empty and the loop ends.
        start = bar + 1;
    }
    return list;
}

// Splits at every comma, with no quoting or nesting, and trims each item. The text 1, 2,,3 gives
// four items, the third of them empty. Empty input gives one empty item, so the result always has
// at least one.
std::vector<std::u16string> ComponentFactory::parasArgs(std::u16string_view args) {
    std::vector<std::u16string> items;
    size_t start = 0;
    while (true) {
        const size_t comma = args.find(u',', start);
        const auto item = args.substr(start, comma == std::u16string_view::npos ? std::u16string_view::npos : comma - start);
        items.push_back(utils::StringUtils::trim(item));
        if (comma == std::u16string_view::npos) break;
        start = comma + 1;
    }
    return items;
}

// Every call uses up an id: the first gives 1, the next 2. Scripts see this as a property, and
// merely reading it moves the counter on as well.
int32_t ComponentFactory::componentID() {
    return (*nextId)++;
}

Value ComponentFactory::getInstanceByStyleName(std::u16string_view name) const {
    auto it = instancesByName_.find(name);
    // An unknown name gives a default Value, which a caller cannot tell from a default Value
    // stored under that name.
    return it == instancesByName_.end() ? Value() : it->second;
}

void ComponentFactory::addInstanceByStyleName(std::u16string_view name, const Value& obj) {
    // Replaces whatever was stored under the name. The key is copied into a string because the
    // view may not outlive the call.
    instancesByName_[std::u16string(name)] = obj;
}

void ComponentFactory::removeInstanceByStyleName(std::u16string_view name) {
    // Erases by iterator, since standard containers accept a string_view as the key for erase only
    // from C++23. An unknown name is ignored.
    if (auto it = instancesByName_.find(name); it != instancesByName_.end()) instancesByName_.erase(it);
}

namespace {

using Factory = ComponentFactory;

// Reads an optional array argument: left out, null or undefined gives an empty list, and anything
// else that is not an array throws. Callers keep the vector in a local variable because the
// builders only receive a span over it.
std::vector<Value> argList(std::span<const Value> args, size_t index) {
    if (args.size() <= index || args[index].isNullish()) return {};
    auto list = args[index].as<flash::Array>();
    if (!list) throw flash::errors::coercionFailed(args[index].toString(), u"Array");
    return list->items();
}

// Stops the by-name members in editions that lack them, before the arguments are even counted.
void requireByName(std::u16string_view member) {
    edition::requireMember(edition::framework().factoryHasInstancesByName, kClassName, member);
}

const auto registration =
    flash::Registration<Factory>(kClassName, u"Object", "preloader")
        .noConstructor()
        .staticAccessor(u"Instance", &Factory::Instance)
        .method(u"setup", &Factory::setup)
        .getter(u"model", &Factory::model)
        .rawMethod(u"creat",
                   [](Factory& f, std::span<const Value> a) -> Value {
                       // Tested before a[0] is read; the list of constructor arguments after it
                       // may be left out.
                       if (a.empty()) throw flash::errors::argumentCount(u"creat", 1, 0);
                       const auto list = argList(a, 1);
                       return f.creat(a[0].toString(), list);
                   })
        .rawMethod(u"creatComponentByStylename",
                   [](Factory& f, std::span<const Value> a) -> Value {
                       if (a.empty()) throw flash::errors::argumentCount(u"creatComponentByStylename", 1, 0);
                       const auto list = argList(a, 1);
                       return f.creatComponentByStylename(a[0].toString(), list);
                   })
        .rawMethod(u"creatCustomObject",
                   [](Factory& f, std::span<const Value> a) -> Value {
                       if (a.empty()) throw flash::errors::argumentCount(u"creatCustomObject", 1, 0);
                       const auto list = argList(a, 1);
                       return f.creatCustomObject(a[0].toString(), list);
                   })
        .method(u"creatBitmap", &Factory::creatBitmap)
        .method(u"creatBitmapData", &Factory::creatBitmapData)
        .rawMethod(u"createComponentGroupByStylename",
                   [](Factory& f, std::span<const Value> a) -> Value {
                       if (a.empty()) throw flash::errors::argumentCount(u"createComponentGroupByStylename", 1, 0);
                       // The list is the third argument here, since the flag takes the second
                       // place.
                       const auto list = argList(a, 2);
                       return f.createComponentGroupByStylename(a[0].toString(), a.size() > 1 && a[1].toBoolean(), list);
                   })
        .method(u"getComponentByID", &Factory::getComponentByID)
        .method(u"removeComponent", &Factory::removeComponent)
        .method(u"creatFrameFilters", &Factory::creatFrameFilters)
        .method(u"creatFilters", &Factory::creatFilters)
        .rawStaticMethod(u"parasArgs",
                         [](std::span<const Value> a) -> Value {
                             if (a.size() != 1) throw flash::errors::argumentCount(u"parasArgs", 1, a.size());
                             auto list = flash::create<flash::Array>();
                             // The vector returned by parasArgs belongs to this loop alone, so its
                             // strings can be moved out instead of copied.
                             for (auto& item : Factory::parasArgs(a[0].toString())) list->push(Value(std::move(item)));
                             return list;
                         })
        .getter(u"componentID", &Factory::componentID)
        .rawMethod(u"getInstanceByStyleName",
                   [](Factory& f, std::span<const Value> a) -> Value {
                       requireByName(u"getInstanceByStyleName");
                       if (a.size() != 1) throw flash::errors::argumentCount(u"getInstanceByStyleName", 1, a.size());
                       return f.getInstanceByStyleName(a[0].toString());
                   })
        .rawMethod(u"addInstanceByStyleName",
                   [](Factory& f, std::span<const Value> a) -> Value {
                       requireByName(u"addInstanceByStyleName");
                       if (a.size() != 2) throw flash::errors::argumentCount(u"addInstanceByStyleName", 2, a.size());
                       f.addInstanceByStyleName(a[0].toString(), a[1]);
                       return {};
                   })
        .rawMethod(u"removeInstanceByStyleName",
                   [](Factory& f, std::span<const Value> a) -> Value {
                       requireByName(u"removeInstanceByStyleName");
                       if (a.size() != 1) throw flash::errors::argumentCount(u"removeInstanceByStyleName", 1, a.size());
                       f.removeInstanceByStyleName(a[0].toString());
                       return {};
                   })
        .field(u"preStylename", &Factory::preStylename);

// A component leaves the registry when it is disposed; before the factory exists it holds no ids.
const bool linked = [] {
    core::ComponentLinks::get().removeComponent = [](int32_t componentid) {
        // Looks at the holder instead of calling Instance, which would create a factory merely to
        // remove an id from it.
        if (*instance) (*instance)->removeComponent(componentid);
    };
    return true;
}();

}  // namespace

}  // namespace com::jostrel::ui
