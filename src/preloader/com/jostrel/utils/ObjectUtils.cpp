/*
 * Frees display trees and other runtime objects, and copies, describes and encodes objects by
 * reflection. Disposal goes through disposeObject, which picks the way to free a value from its
 * type; the container methods differ in whether they detach, dispose or descend first. The copying
 * and encoding methods learn an object's members from described, which builds a record and an XML
 * document once per class name and keeps both in a shared cache. The registration at the end
 * exposes the operations by name, with some members depending on the edition.
 */
#include "com/jostrel/utils/ObjectUtils.h"

#include <unordered_map>
#include <vector>

#include "com/jostrel/instance/IManualSize.h"
#include "com/jostrel/ui/core/Component.h"
#include "com/jostrel/ui/core/Disposeable.h"
#include "com/jostrel/ui/tip/IManualTipTargetSize.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Array.h"
#include "flash/core/ClassInfo.h"
#include "flash/core/Date.h"
#include "flash/core/Error.h"
#include "flash/core/Function.h"
#include "flash/core/Registration.h"
#include "flash/display/Bitmap.h"
#include "flash/display/BitmapData.h"
#include "flash/display/Loader.h"
#include "flash/tween/Tween.h"
#include "flash/utils/ByteArray.h"
#include "flash/utils/Dictionary.h"

namespace com::jostrel::utils {
namespace {

using flash::Value;
using flash::display::DisplayObject;
using flash::display::DisplayObjectContainer;
using flash::display::MovieClip;

// A movie-loader keeps its content: it unloads it instead of giving it up as a child.
bool isMovieLoader(const DisplayObject& object) {
    return dynamic_cast<const flash::display::Loader*>(&object) != nullptr;
}

void unloadMovieLoader(DisplayObject& loader) {
    // The cast is unchecked, so the caller must have tested the object with isMovieLoader first.
    static_cast<flash::display::Loader&>(loader).unload();
}

// An object without a parent is left as it is, so this may be called again on something already
// detached.
void takeOut(DisplayObject& object) {
    if (auto* parent = object.parent()) parent->removeChild(object.sharedAs<DisplayObject>());
}

// Accepts any display object and ignores those that are not movie clips, which lets the tree walks
// call it on each node.
void stopIfClip(DisplayObject& object) {
    if (auto* clip = dynamic_cast<MovieClip*>(&object)) clip->stop();
}

// The reflection records, made once per class full name and kept for the run of the preloader.
struct Described {
    flash::ReflectionRecord record;
    std::shared_ptr<flash::xml::XML> xml;
};
// The pointer is empty until described first needs the map, which is why that function tests it on
// each call.
edition::PreloaderStatic<std::shared_ptr<std::unordered_map<std::u16string, Described>>> descriptOjbXMLs;

// Null stands for a value without a class: undefined, null and the primitives, which
// primitiveTypeName names instead.
const flash::ClassInfo* classOfValue(const Value& v) {
    if (v.isObject()) return &v.toObject()->classInfo();
    return nullptr;
}

// These names also serve as cache keys, so an int and a Number get separate entries.
std::u16string primitiveTypeName(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Undefined: return u"void";
        case Value::Kind::Null: return u"null";
        case Value::Kind::Boolean: return u"Boolean";
        case Value::Kind::Int: return u"int";
        case Value::Kind::Uint: return u"uint";
        case Value::Kind::Number: return u"Number";
        case Value::Kind::String: return u"String";
        case Value::Kind::Object: break;
    }
    return u"Object";
}

// Line breaks and tabs are written as character references because an XML parser would otherwise
// turn them into spaces inside an attribute. The text a<b comes out as a&lt;b.
std::u16string escapeAttributeValue(std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text) {
        switch (c) {
            case u'&': out.append(u"&amp;"); break;
            case u'<': out.append(u"&lt;"); break;
            case u'>': out.append(u"&gt;"); break;
            case u'"': out.append(u"&quot;"); break;
            case u'\n': out.append(u"&#xA;"); break;
            case u'\r': out.append(u"&#xD;"); break;
            case u'\t': out.append(u"&#x9;"); break;
            default: out.push_back(c);
        }
    }
    return out;
}

// Only the last dot changes: flash.display.Sprite becomes flash.display::Sprite. A name without a
// package, such as int, comes back unchanged.
std::u16string qualified(std::u16string_view fullName) {
    const auto dot = fullName.rfind(u'.');
    if (dot == std::u16string_view::npos) return std::u16string(fullName);
    return std::u16string(fullName.substr(0, dot)) + u"::" + std::u16string(fullName.substr(dot + 1));
}

// The runtime's class description as a document: <type> with its bases, fields, accessors and methods.
std::shared_ptr<flash::xml::XML> describeXml(const flash::ReflectionRecord& r) {
    using K = flash::ReflectionRecord::MemberKind;
    // Every name taken from the record passes through escapeAttributeValue before it is pasted,
    // since a raw quote or ampersand would break the parse at the end.
    std::u16string text = u"<type name=\"" + escapeAttributeValue(qualified(r.name)) + u"\"";
    if (!r.base.empty()) text += u" base=\"" + escapeAttributeValue(qualified(r.base)) + u"\"";
    text += std::u16string(u" isDynamic=\"") + (r.isDynamic ? u"true" : u"false") + u"\" isFinal=\"false\" isStatic=\"false\">";
    for (const auto& m : r.members) {
        const auto name = escapeAttributeValue(m.name), type = escapeAttributeValue(qualified(m.type));
        const auto by = escapeAttributeValue(qualified(m.declaredBy));
        switch (m.kind) {
            case K::Variable: text += u"<variable name=\"" + name + u"\" type=\"" + type + u"\"/>"; break;
            case K::Constant: text += u"<constant name=\"" + name + u"\" type=\"" + type + u"\"/>"; break;
            case K::Accessor:
                // Accessors carry their access because a reader has to know whether a getter or a
                // setter exists; variables and constants are written without it.
                text += u"<accessor name=\"" + name + u"\" access=\"" + m.access + u"\" type=\"" + type +
                        u"\" declaredBy=\"" + by + u"\"/>";
                break;
            case K::Method:
                text += u"<method name=\"" + name + u"\" declaredBy=\"" + by + u"\" returnType=\"" + type + u"\"/>";
                break;
        }
    }
    text += u"</type>";
    return flash::xml::XML::parse(text);
}

// Returns the cache entry for the value's class, making it on first use. The reference stays valid
// while further classes are added, because unordered_map does not move its elements when it grows.
// deepCopy relies on this: it walks a record while nested copies may add new ones.
const Described& described(const Value& obj) {
    if (!*descriptOjbXMLs) descriptOjbXMLs = std::make_shared<std::unordered_map<std::u16string, Described>>();
    auto& cache = **descriptOjbXMLs;
    const flash::ClassInfo* cls = classOfValue(obj);
    // The key is the class name alone, so all instances of a class share one entry, and dynamic
    // properties of a single instance never appear in it.
    const std::u16string name = cls ? cls->name() : primitiveTypeName(obj);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    Described d;
    if (cls) {
        d.record = cls->reflect();
    } else {
        // A primitive, null or undefined gets a record with a name and no members.
        d.record.name = name;
        d.record.isDynamic = false;
    }
    d.xml = describeXml(d.record);
    // The entry goes in only after its XML has been built, so an error on the way leaves no
    // half-made description behind.
    return cache.emplace(name, std::move(d)).first->second;
}

// The comparison is exact and uses unqualified names. A field of any other type, such as Array, is
// left out by copyProperties, so references to mutable objects are not shared that way.
bool isCopyableType(std::u16string_view type) {
    static const std::u16string_view copyAbleTypes[] = {u"int", u"uint", u"String", u"Boolean", u"Number", u"Date"};
    for (auto t : copyAbleTypes)
        if (t == type) return true;
    return false;
}

// A date made again from the source's local year, month, day, hours, minutes and seconds, so that
// its milliseconds are not copied.
Value copyDate(const Value& source) {
    auto date = source.as<flash::Date>();
    // A field that holds no date, for instance null, is copied as null.
    if (!date) return Value(flash::null);
    return Value(flash::create<flash::Date>(date->fullYear(), date->month(), date->date(), date->hours(), date->minutes(),
                                            date->seconds()));
}

// Compares the exact class name, so an instance of a derived class does not count as plain.
bool isPlainObject(const flash::Object& o) {
    return o.classInfo().name() == u"Object";
}

// Copies a value and all it refers to. The map links each source object to its copy, so an object
// met twice yields one copy and a cycle comes to an end. The function calls itself for nested
// values, so the depth of the data is the depth of the call stack.
Value deepCopy(const Value& v, std::unordered_map<const flash::Object*, Value>& copies) {
    auto obj = v.toObject();
    // Primitives, null and undefined have no identity to separate, so the value itself will do.
    if (!obj) return v;
    if (auto it = copies.find(obj.get()); it != copies.end()) return it->second;  // shared and circular references
    // A function becomes undefined. Inside an array it still takes its slot, so [1, f, 3] turns
    // into [1, undefined, 3] and the indices hold.
    if (std::dynamic_pointer_cast<flash::Function>(obj)) return Value();
    if (auto list = std::dynamic_pointer_cast<flash::Array>(obj)) {
        auto copy = flash::create<flash::Array>();
        // The copy is entered in the map before its items are copied. An array that contains
        // itself then finds this copy; entered afterwards, it would recurse without end.
        copies.emplace(obj.get(), Value(copy));
        for (const auto& item : list->items()) copy->push(deepCopy(item, copies));
        return Value(copy);
    }
    if (auto bytes = std::dynamic_pointer_cast<flash::utils::ByteArray>(obj)) {
        auto copy = flash::create<flash::utils::ByteArray>();
        if (bytes->length() > 0) copy->writeBytes(*bytes);
        // Writing leaves the position behind the last byte; back at 0, the copy can be read from
        // its start.
        copy->setPosition(0);
        copies.emplace(obj.get(), Value(copy));
        return Value(copy);
    }
    if (auto xml = std::dynamic_pointer_cast<flash::xml::XML>(obj)) {
        auto copy = xml->copy();
        copies.emplace(obj.get(), Value(copy));
        return Value(copy);
    }
    if (auto date = std::dynamic_pointer_cast<flash::Date>(obj)) {
        // Built from the full time value, so the milliseconds survive here, unlike in copyDate.
        Value copy(flash::create<flash::Date>(date->time()));
        copies.emplace(obj.get(), copy);
        return copy;
    }
    if (auto dict = std::dynamic_pointer_cast<flash::utils::Dictionary>(obj)) {
        auto copy = flash::create<flash::utils::Dictionary>(dict->weakKeys());
        copies.emplace(obj.get(), Value(copy));
        // Keys are copied through the same map as values, so an object used both as a key and
        // elsewhere in the data stays one object in the result.
        for (const auto& key : dict->keys()) copy->set(deepCopy(key, copies), deepCopy(dict->get(key), copies));
        return Value(copy);
    }
    // Any other object comes back as a plain object with its public data and dynamic properties.
    auto copy = flash::newObject();
    copies.emplace(obj.get(), Value(copy));
    // A plain object has no declared fields to look up, so its content comes from the dynamic
    // properties below.
    if (!isPlainObject(*obj)) {
        const auto& record = described(v).record;
        for (const auto& m : record.members) {
            // Accessors count only when they can be both read and written. Constants, methods and
            // read-only accessors are left out. Reading an accessor runs its getter on the source.
            const bool readable = m.kind == flash::ReflectionRecord::MemberKind::Variable ||
                                  (m.kind == flash::ReflectionRecord::MemberKind::Accessor && m.access == u"readwrite");
            if (readable) copy->setDynamic(m.name, deepCopy(obj->getProperty(m.name), copies));
        }
    }
    for (const auto& [key, value] : obj->dynamicProperties()) {
        // Dynamic functions are dropped altogether, so the copy lacks the key instead of holding
        // undefined under it.
        if (value.as<flash::Function>()) continue;
        copy->setDynamic(key, deepCopy(value, copies));
    }
    return Value(copy);
}

// The name of an encoded attribute, escaped as the body of a JSON string.
std::u16string escapeName(std::u16string_view name) {
    static const char16_t hex[] = u"0123456789abcdef";
    std::u16string out;
    for (char16_t c : name) {
        switch (c) {
            case u'"': out.append(u"\\\""); break;
            case u'/': out.append(u"\\/"); break;
            case u'\\': out.append(u"\\\\"); break;
            case u'\b': out.append(u"\\b"); break;
            case u'\f': out.append(u"\\f"); break;
            case u'\n': out.append(u"\\n"); break;
            case u'\r': out.append(u"\\r"); break;
            case u'\t': out.append(u"\\t"); break;
            default:
                if (c < 0x20) {
                    out.append(u"\\u00");
                    out.push_back(hex[c >> 4]);
                    out.push_back(hex[c & 15]);
                } else {
                    out.push_back(c);
                }
        }
    }
    return out;
}

bool isXmlNameStart(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' || c >= 0xC0;
}

// The first character follows a stricter rule than the rest: item-2 passes, while 2item and an
// empty name are refused.
bool isXmlName(std::u16string_view name) {
    if (name.empty() || !isXmlNameStart(name[0])) return false;
    for (char16_t c : name)
        if (!isXmlNameStart(c) && !(c >= u'0' && c <= u'9') && c != u'-' && c != u'.' && c != 0xB7) return false;
    return true;
}

}  // namespace

// Frees a value by the first rule that fits, from the most specific type to the most general. The
// order matters: a movie clip is also a display object, so testing display earlier would detach it
// without stopping it. A null or primitive value is ignored, and an object that fits no rule only
// has its tweens ended.
void ObjectUtils::disposeObject(const Value& target) {
    auto object = target.toObject();
    if (!object) return;
    // Nothing of a tween still under way may reach what is being freed.
    flash::tween::Tween::killTweensOf(object.get());
    auto* display = dynamic_cast<DisplayObject*>(object.get());
    if (auto* disposeable = dynamic_cast<ui::core::Disposeable*>(object.get())) {
        // Detached first, so its own dispose runs when it is no longer in the display list.
        if (display) takeOut(*display);
        disposeable->dispose();
        return;
    }
    if (auto* bitmap = dynamic_cast<flash::display::Bitmap*>(object.get())) {
        // A bitmap that is a loader's content leaves through unload, since the loader does not
        // give it up through removeChild.
        auto* parent = bitmap->parent();
        if (parent && isMovieLoader(*parent))
            unloadMovieLoader(*parent);
        else
            takeOut(*bitmap);
        // The bitmap keeps its reference to the freed pixels.
        if (auto pixels = bitmap->bitmapData()) pixels->dispose();
        return;
    }
    if (auto* pixels = dynamic_cast<flash::display::BitmapData*>(object.get())) {
        pixels->dispose();
        return;
    }
    // Catches objects that have a dispose member at run time without implementing Disposeable. It
    // comes after the typed tests, so those keep their own treatment.
    if (object->hasProperty(u"dispose")) {
        if (display) takeOut(*display);
        object->callProperty(u"dispose");
        return;
    }
    if (auto* clip = dynamic_cast<MovieClip*>(object.get())) {
        clip->stop();
        takeOut(*clip);
        return;
    }
    if (display) {
        takeOut(*display);
        return;
    }
    // A byte array has no parent and no dispose step here, so its content is simply emptied.
    if (auto* bytes = dynamic_cast<flash::utils::ByteArray*>(object.get())) bytes->clear();
}

// A child that its disposal leaves in place (a loader's content) would be met again and again:
// the loop ends there instead.
void ObjectUtils::disposeAllChildren(const ContainerPtr& container) {
    if (!container) return;
    while (container->numChildren() > 0) {
        // Index 0 is read afresh each time because a removal moves the others down. The local
        // pointer also keeps the child alive for the comparison after its disposal.
        auto first = container->getChildAt(0);
        disposeObject(Value(first));
        if (container->numChildren() > 0 && container->getChildAt(0) == first) return;
    }
}

// Unlike disposeAllChildren, this detaches each child before disposing it, so the child's disposal
// already runs without a parent.
void ObjectUtils::removeChildAllChildren(const ContainerPtr& container) {
    if (!container) return;
    while (container->numChildren() > 0) {
        auto first = container->getChildAt(0);
        container->removeChild(first);
        disposeObject(Value(first));
        if (container->numChildren() > 0 && container->getChildAt(0) == first) return;
    }
}

// Detaches the children without disposing them, so whoever still holds one can go on using it.
void ObjectUtils::removeChildAllChildrenFromStage(const ContainerPtr& container) {
    if (!container) return;
    while (container->numChildren() > 0) {
        auto first = container->getChildAt(0);
        container->removeChild(first);
        if (container->numChildren() > 0 && container->getChildAt(0) == first) return;
    }
}

// Empties one level further down. A child that is a container has its children disposed but is
// itself only detached, without a dispose of its own; any other child is disposed directly.
void ObjectUtils::disposeAllGrandson(const ContainerPtr& container) {
    if (!container) return;
    while (container->numChildren() > 0) {
        auto first = container->getChildAt(0);
        container->removeChild(first);
        if (auto inner = std::dynamic_pointer_cast<DisplayObjectContainer>(first))
            disposeAllChildren(inner);
        else
            disposeObject(Value(first));
        if (container->numChildren() > 0 && container->getChildAt(0) == first) return;
    }
}

// Walks with a stack of its own, so that a deep tree cannot exhaust the call stack.
void ObjectUtils::disposeViolentMc(const ContainerPtr& container) {
    if (!container) return;
    takeOut(*container);
    stopIfClip(*container);
    // A loader is detached and nothing more: its content is neither walked nor unloaded.
    if (isMovieLoader(*container)) return;
    // The stack holds the path from the root to the container being emptied. A container is
    // disposed only once its children are gone. With root holding A and b, and A holding c, the
    // order is b, c, A, root.
    std::vector<ContainerPtr> open{container};
    while (!open.empty()) {
        // A copy of the pointer, not a reference: the container must outlive the pop_back that
        // takes it off the stack.
        auto current = open.back();
        if (current->numChildren() == 0) {
            open.pop_back();
            disposeObject(Value(current));
            continue;
        }
        // Taking the last child spares the others a change of index.
        auto last = current->getChildAt(current->numChildren() - 1);
        current->removeChild(last);
        if (current->numChildren() > 0 && current->getChildAt(current->numChildren() - 1) == last) {
            open.pop_back();  // a child that cannot be taken out: this container is done
            disposeObject(Value(current));
            continue;
        }
        stopIfClip(*last);
        auto inner = std::dynamic_pointer_cast<DisplayObjectContainer>(last);
        if (!inner) {
            disposeObject(Value(last));
        } else if (!isMovieLoader(*inner)) {
            // The container has already been taken from its parent, so it is emptied on its own
            // and disposed when it comes up with no children. A nested loader is not pushed and
            // stays merely detached.
            open.push_back(inner);
        }
    }
}

// Stops the container itself as well as the clips below it, each parent before its children. The
// explicit stack keeps deep trees off the call stack.
void ObjectUtils::stopAllSubClips(const ContainerPtr& container) {
    if (!container) return;
    std::vector<std::shared_ptr<DisplayObject>> pending{container};
    while (!pending.empty()) {
        auto current = pending.back();
        pending.pop_back();
        stopIfClip(*current);
        if (auto inner = std::dynamic_pointer_cast<DisplayObjectContainer>(current)) {
            const auto& children = inner->children();
            // The stack hands back the last pushed first, so pushing in reverse makes child 0 the
            // next one visited.
            for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);  // index order
        }
    }
}

void ObjectUtils::removeFromParent(const DisplayPtr& child) {
    if (child) takeOut(*child);
}

// Acts on containers only; any other value is ignored, and nothing is disposed.
void ObjectUtils::disposeSelf(const Value& self) {
    if (auto container = self.as<DisplayObjectContainer>()) takeOut(*container);
}

// Null entries are skipped, so a list with gaps can be passed.
void ObjectUtils::modifyVisibility(bool value, std::span<const DisplayPtr> objects) {
    for (const auto& o : objects)
        if (o) o->setVisible(value);
}

void ObjectUtils::cleanFrameScript(const std::shared_ptr<MovieClip>& mc) {
    if (!mc) return;
    // Frames count from 0 here: with 3 frames, the scripts of 0, 1 and 2 are cleared by setting
    // null.
    for (int32_t frame = 0; frame < mc->totalFrames(); ++frame) mc->addFrameScript(frame, nullptr);
}

void ObjectUtils::copyPorpertiesByXML(const std::shared_ptr<flash::Object>& object, const XMLPtr& data) {
    if (!object || !data) return;
    // Worked out before the batch opens, because the error path may only close a batch when the
    // object has both ends of it.
    const bool batched = object->hasProperty(u"beginChanges") && object->hasProperty(u"commitChanges");
    if (object->hasProperty(u"beginChanges")) object->callProperty(u"beginChanges");
    try {
        for (const auto& [name, text] : data->attributes()) {
            // Attributes that the object does not have are passed over, so the XML may hold extra
            // data.
            if (!object->hasProperty(name)) continue;
            // The word false has to become a Boolean, since any non-empty string converts to true.
            // The word true can stay a string for the same reason.
            object->setProperty(name, text == u"false" ? Value(false) : Value(text));
        }
    } catch (...) {
        // A batch left open would keep the component from ever drawing again: close it, then
        // let the caller see the attribute's error.
        if (batched) {
            // An error from this commit is swallowed so that it cannot take the place of the
            // attribute's error, which is rethrown below.
            try {
                object->callProperty(u"commitChanges");
            } catch (...) {
            }
        }
        throw;
    }
    if (object->hasProperty(u"commitChanges")) object->callProperty(u"commitChanges");
}

void ObjectUtils::combineXML(const XMLPtr& result, const XMLPtr& data) {
    if (!result || !data) return;
    // Attributes already in result win. If result has width 10 and data has width 20 and height 5,
    // result ends with width 10 and height 5.
    for (const auto& [name, value] : data->attributes())
        if (!result->hasAttribute(name)) result->setAttribute(name, value);
}

void ObjectUtils::copyProperties(const std::shared_ptr<flash::Object>& dest, const std::shared_ptr<flash::Object>& orig,
                                 bool useOrigDescript) {
    if (!dest || !orig) return;
    // The description of either side decides which fields are considered: that of orig when the
    // flag is true, otherwise that of dest.
    const auto& record = described(Value(useOrigDescript ? orig : dest)).record;
    for (const auto* field : record.fields()) {
        // The destination must have the field too, since the description may come from the other
        // object.
        if (!isCopyableType(field->type) || !dest->hasProperty(field->name)) continue;
        const Value value = orig->getProperty(field->name);
        // A date is rebuilt so that the two objects do not share one mutable instance; the other
        // copyable types are plain values.
        dest->setProperty(field->name, field->type == u"Date" ? copyDate(value) : value);
    }
}

Value ObjectUtils::cloneSimpleObject(const Value& obj) {
    // The map lives for one call, so two calls on the same object give two independent copies.
    std::unordered_map<const flash::Object*, Value> copies;
    return deepCopy(obj, copies);
}

void ObjectUtils::copyPropertyByRectangle(const DisplayPtr& source, const std::shared_ptr<flash::geom::Rectangle>& rt) {
    if (!source || !rt) return;
    source->setX(rt->x);
    source->setY(rt->y);
    // A width or height of 0 means that the rectangle gives none, and the display keeps its own.
    // The position has no such exception: 0 is applied.
    if (rt->width != 0) source->setWidth(rt->width);
    if (rt->height != 0) source->setHeight(rt->height);
}

ObjectUtils::XMLPtr ObjectUtils::describeTypeSave(const Value& obj) {
    // This is the cached document itself, shared by everyone who asks for the class. Take a copy
    // before changing it, or later callers will see the change.
    return described(obj).xml;
}

// Built through the document, not by pasting texts: a value may hold quotes, "<" or "&", and a
// name that is no element name is refused instead of becoming markup.
ObjectUtils::XMLPtr ObjectUtils::encode(std::u16string_view node, const std::shared_ptr<flash::Object>& object) {
    if (!isXmlName(node)) throw flash::TypeError(u"Error #1090: XML parser failure: element is malformed.", 1090);
    auto element = flash::xml::XML::parse(u"<" + std::u16string(node) + u"/>");
    if (!object) return element;
    auto write = [&](std::u16string_view name, const Value& value) {
        // Arrays have no attribute form here and are left out.
        if (value.as<flash::Array>()) return;
        element->setAttribute(escapeName(name), value.toString());
    };
    const auto& record = described(Value(object)).record;
    // A plain object is written from its dynamic properties and the method returns. Any other
    // object is written from its declared members alone, so dynamic properties added to it do not
    // appear.
    if (record.name == u"Object") {
        for (const auto& [key, value] : object->dynamicProperties())
            if (!value.as<flash::Function>()) write(key, value);
        return element;
    }
    for (const auto& m : record.members) {
        using K = flash::ReflectionRecord::MemberKind;
        // An accessor without a getter has nothing to read.
        if (m.kind == K::Variable || (m.kind == K::Accessor && m.access != u"writeonly")) write(m.name, object->getProperty(m.name));
    }
    return element;
}

// Empties the dictionary in place and returns the same value, so existing references see it empty.
// A value of another type comes back untouched.
Value ObjectUtils::clearDictionary(const Value& dict) {
    if (auto d = dict.as<flash::utils::Dictionary>()) d->clear();
    return dict;
}

// Asks the most specific source first: the manual view rectangle, then the manual tip size, then
// the component's display size, and last the plain width. A manual size without a rectangle counts
// as 0 and does not fall through to the others.
double ObjectUtils::getObjectWidth(const DisplayPtr& obj) {
    if (!obj) return 0;
    if (auto* manual = dynamic_cast<instance::IManualSize*>(obj.get())) {
        auto r = manual->viewRectangle();
        return r ? r->width : 0;
    }
    if (auto* tipSize = dynamic_cast<ui::tip::IManualTipTargetSize*>(obj.get())) return tipSize->manualWidth();
    if (auto* component = dynamic_cast<ui::core::Component*>(obj.get())) return component->displayWidth();
    return obj->width();
}

// Keeps the same order of sources as getObjectWidth; if the two differed, one object's width and
// height could come from different measures.
double ObjectUtils::getObjectHeight(const DisplayPtr& obj) {
    if (!obj) return 0;
    if (auto* manual = dynamic_cast<instance::IManualSize*>(obj.get())) {
        auto r = manual->viewRectangle();
        return r ? r->height : 0;
    }
    if (auto* tipSize = dynamic_cast<ui::tip::IManualTipTargetSize*>(obj.get())) return tipSize->manualHeight();
    if (auto* component = dynamic_cast<ui::core::Component*>(obj.get())) return component->displayHeight();
    return obj->height();
}

namespace {

using O = ObjectUtils;

std::shared_ptr<DisplayObjectContainer> containerArg(std::span<const Value> a) {
    // A missing, null or undefined argument becomes a null container, which disposeViolentMc
    // ignores.
    if (a.empty() || a[0].isNullish()) return nullptr;
    return flash::fromValue<std::shared_ptr<DisplayObjectContainer>>(a[0]);
}

// An edition without the member: calling it by name fails as a call of a missing member does.
void requireMember(bool present, std::u16string_view name) {
    if (!present) throw flash::errors::notAFunction(name);
}

// The raw entries take the argument list as it comes and cope with missing arguments themselves;
// the others are bound straight to their typed functions.
const auto registration =
    flash::Registration<O>(u"com.jostrel.utils.ObjectUtils", u"Object", "preloader")
        .rawStaticMethod(u"disposeObject",
                         [](std::span<const Value> a) {
                             O::disposeObject(a.empty() ? Value() : a[0]);
                             return Value();
                         })
        .staticMethod(u"disposeAllChildren", &O::disposeAllChildren)
        .staticMethod(u"removeChildAllChildren", &O::removeChildAllChildren)
        .staticMethod(u"removeChildAllChildrenFromStage", &O::removeChildAllChildrenFromStage)
        .staticMethod(u"disposeAllGrandson", &O::disposeAllGrandson)
        .rawStaticMethod(u"disposeViolentMc",
                         [](std::span<const Value> a) {
                             O::disposeViolentMc(containerArg(a));
                             return Value();
                         })
        .staticMethod(u"stopAllSubClips", &O::stopAllSubClips)
        .rawStaticMethod(u"removeFromParent",
                         [](std::span<const Value> a) {
                             // The edition is checked before the argument is converted, so an
                             // edition without the member reports that first, whatever was passed.
                             requireMember(edition::framework().objectUtilsHasRemoveFromParent, u"removeFromParent");
                             O::removeFromParent(a.empty() ? nullptr : flash::fromValue<O::DisplayPtr>(a[0]));
                             return Value();
                         })
        .rawStaticMethod(u"disposeSelf",
                         [](std::span<const Value> a) {
                             requireMember(edition::framework().objectUtilsHasDisposeSelf, u"disposeSelf");
                             O::disposeSelf(a.empty() ? Value() : a[0]);
                             return Value();
                         })
        .rawStaticMethod(u"modifyVisibility",
                         [](std::span<const Value> a) {
                             std::vector<O::DisplayPtr> objects;
                             // The first argument is the flag, so the objects start at index 1 and
                             // may be any number. With no arguments at all the flag is false and
                             // the list is empty.
                             for (size_t i = 1; i < a.size(); ++i) objects.push_back(flash::fromValue<O::DisplayPtr>(a[i]));
                             O::modifyVisibility(!a.empty() && a[0].toBoolean(), objects);
                             return Value();
                         })
        .staticMethod(u"cleanFrameScript", &O::cleanFrameScript)
        .staticMethod(u"copyPorpertiesByXML", &O::copyPorpertiesByXML)
        .staticMethod(u"combineXML", &O::combineXML)
        .staticMethod(u"copyProperties", &O::copyProperties, true)
        .staticMethod(u"cloneSimpleObject", &O::cloneSimpleObject)
        .staticMethod(u"copyPropertyByRectangle", &O::copyPropertyByRectangle)
        .staticMethod(u"describeTypeSave", &O::describeTypeSave)
        .staticMethod(u"encode", &O::encode)
        .staticMethod(u"clearDictionary", &O::clearDictionary)
        .staticMethod(u"getObjectWidth", &O::getObjectWidth)
        .staticMethod(u"getObjectHeight", &O::getObjectHeight);

}  // namespace

}  // namespace com::jostrel::utils
