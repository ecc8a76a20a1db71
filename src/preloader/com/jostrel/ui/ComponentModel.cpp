/*
 * Turns style documents into lookup tables keyed by style name and notes, per document name, which
 * keys each one recorded. addComponentSet runs parse, which builds set elements into live objects
 * and keeps component, custom and bitmap styles as XML elements. The getters read the tables
 * directly, while findConfig and deleteConfig go through the per-document records. Dropping a
 * document with deleteConfig lets one of the same name be parsed again.
 */
#include "com/jostrel/ui/ComponentModel.h"

#include <vector>

#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "edition/AbsentMember.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Array.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/utils/Dictionary.h"
#include "flash/xml/XML.h"
#include "flash/xml/XMLList.h"

namespace com::jostrel::ui {

using flash::Value;
using flash::utils::Dictionary;
using flash::xml::XML;
using utils::ClassUtils;
using utils::ObjectUtils;

namespace {

const char16_t* const kClassName = u"com.jostrel.ui.ComponentModel";

// Gives a default-made value, here a null pointer, when the key is absent. operator[] would add an
// empty entry for an unknown name and cannot run on a const table.
template <class Map>
typename Map::mapped_type findIn(const Map& table, std::u16string_view key) {
    auto it = table.find(key);
    return it == table.end() ? typename Map::mapped_type() : it->second;
}

}  // namespace

ComponentModel::ComponentModel()
    : tipStyles_(flash::create<flash::Array>()), documents_(flash::create<Dictionary>()) {}

ComponentModel::~ComponentModel() = default;

void ComponentModel::addComponentSet(const Element& componentSet) {
    if (!componentSet) throw flash::errors::nullReference();
    const std::u16string name = componentSet->attribute(u"name");
    if (documents_->has(Value(name))) return;
    parsing_ = componentSet;
    auto record = flash::create<Dictionary>();
    // The record is registered before parse fills it, so if parsing throws halfway, deleteConfig
    // can still take out the keys recorded up to then.
    documents_->set(Value(name), Value(record));
    parse(componentSet, *record);
    // Only the style elements that the tables hold outlive the document (kept copies).
    parsing_ = nullptr;
}

// Releasing editions keep a copy of each style element in a document of its own, so that the
// handed-over tree can go; the others keep the elements inside the whole document.
ComponentModel::Element ComponentModel::keep(const Element& element) const {
    return edition::framework().styleModelReleasesDocument ? element->copy() : element;
}

// The element lists are held while they are walked: a list is owned by its shared pointer.
void ComponentModel::parse(const Element& root, Dictionary& record) {
    const auto sets = root->descendants(u"set");
    for (const auto& set : *sets) buildSet(set, record);
    const auto components = root->descendants(u"component");
    // Components and customs are checked for duplicates in separate tables, so one of each may
    // share a style name. The document's record has one slot per key and then holds the custom
    // element, which is written later.
    for (const auto& component : *components) addUnique(components_, keep(component), record);
    const auto customs = root->descendants(u"custom");
    for (const auto& custom : *customs) addUnique(customs_, keep(custom), record);

    if (auto tips = root->elements(u"tips")->at(0)) {
        const std::u16string all = tips->attribute(u"alltips");
        size_t start = 0;
        // Splits at commas without trimming: "a,b" yields "a", start moves from 0 to 2, then "b"
        // ends the loop. An empty attribute still yields one empty item, because the item is taken
        // before the end test.
        while (true) {
            const size_t comma = all.find(u',', start);
            const Value item(all.substr(start, comma == std::u16string::npos ? std::u16string::npos : comma - start));
            // A name listed twice, or by two documents, is kept once. Tip names enter no record,
            // so deleteConfig leaves them in the list.
            if (tipStyles_->indexOf(item) < 0) tipStyles_->push(item);
            if (comma == std::u16string::npos) break;
            start = comma + 1;
        }
    }

    const auto bitmapDatas = root->descendants(u"bitmapData");
    for (const auto& found : *bitmapDatas) {
        auto element = keep(found);
        const std::u16string link = element->attribute(u"resourceLink");
        // Makes stylename agree with the key used below. Where keep returns the element itself,
        // this writes into the handed-over document.
        element->setAttribute(u"stylename", link);
        bitmaps_[link] = element;
        record.set(Value(link), Value(element));
    }
    const auto bitmaps = root->descendants(u"bitmap");
    // Runs after the bitmapData loop, so a bitmap element with the same resourceLink replaces that
    // table entry. Nothing is recorded here, so a record under that link still points to the
    // bitmapData element.
    for (const auto& found : *bitmaps) bitmaps_[found->attribute(u"resourceLink")] = keep(found);
}

void ComponentModel::buildSet(const Element& found, Dictionary& record) {
    auto element = keep(found);
    const std::u16string type = element->attribute(u"type");
    std::vector<Value> args;
    if (element->hasAttribute(u"args")) {
        for (auto& item : ComponentFactory::parasArgs(element->attribute(u"args"))) args.emplace_back(std::move(item));
    } else {
        args.emplace_back(std::u16string());
    }
    // The colour matrix takes its twenty entries as one list.
    if (type == ClassUtils::COLOR_MATIX_FILTER) args = {Value(flash::create<flash::Array>(std::move(args)))};
    auto object = ClassUtils::CreatInstance(type, args);
    const std::u16string key = element->attribute(u"stylename");
    // A later set with the same stylename replaces the earlier object, where addUnique would
    // throw. The record gets the XML element, so getComponentConfig returns the definition while
    // getSet returns the built object.
    sets_[key] = object;
    ObjectUtils::copyPorpertiesByXML(object, element);
    record.set(Value(key), Value(element));
}

void ComponentModel::addUnique(flash::TextMap<Element>& table, const Element& element, Dictionary& record) {
    const std::u16string key = element->attribute(u"stylename");
    // Tested before both writes, so a duplicate leaves the first definition and the record as they
    // were.
    if (table.contains(key)) throw flash::Error(edition::framework().duplicateStyleText + key);
    table[key] = element;
    record.set(Value(key), Value(element));
}

void ComponentModel::addBitmapSet(std::u16string_view classpath, const Element& tagData) {
    bitmaps_[std::u16string(classpath)] = tagData;
}

std::shared_ptr<flash::Object> ComponentModel::getSet(std::u16string_view key) const {
    return findIn(sets_, key);
}

ComponentModel::Element ComponentModel::getComonentStyle(std::u16string_view stylename) const {
    return findIn(components_, stylename);
}

ComponentModel::Element ComponentModel::getCustomObjectStyle(std::u16string_view stylename) const {
    return findIn(customs_, stylename);
}

ComponentModel::Element ComponentModel::getBitmapSet(std::u16string_view classpath) const {
    return findIn(bitmaps_, classpath);
}

// Documents are searched in the order in which they were handed over.
std::shared_ptr<flash::Array> ComponentModel::findConfig(std::u16string_view key, bool remove) const {
    const Value k{std::u16string(key)};
    for (const Value& name : documents_->keys()) {
        auto record = documents_->get(name).as<Dictionary>();
        if (!record || !record->has(k)) continue;
        // The pair is made before the key is removed, since the element is read from the record.
        // Only the first match is touched: if documents a and b both record a key, one deleting
        // call returns a's pair and the next returns b's.
        auto pair = flash::Array::of({name, record->get(k)});
        if (remove) record->remove(k);
        return pair;
    }
    return nullptr;
}

std::shared_ptr<flash::Array> ComponentModel::getComponentConfig(std::u16string_view stleName) const {
    return findConfig(stleName, false);
}

std::shared_ptr<flash::Array> ComponentModel::deleteComponentConfig(std::u16string_view stleName) {
    return findConfig(stleName, true);
}

void ComponentModel::deleteConfig(std::u16string_view file) {
    const Value name{std::u16string(file)};
    auto record = documents_->get(name).as<Dictionary>();
    if (!record) return;
    // A record does not say which table a key belongs to, so each key is erased from all four;
    // erasing an absent key does nothing. Keys taken out earlier by deleteComponentConfig are no
    // longer listed here, so their styles stay.
    for (const Value& key : record->keys()) {
        const std::u16string k = key.toString();
        sets_.erase(k);
        components_.erase(k);
        customs_.erase(k);
        bitmaps_.erase(k);
    }
    documents_->remove(name);
}

namespace {

using Model = ComponentModel;

const auto registration =
    flash::Registration<Model>(kClassName, u"Object", "preloader")
        .method(u"addComponentSet", &Model::addComponentSet)
        .method(u"addBitmapSet", &Model::addBitmapSet)
        .getter(u"allTipStyles", &Model::allTipStyles)
        .method(u"getSet", &Model::getSet)
        .method(u"getComonentStyle", &Model::getComonentStyle)
        .method(u"getCustomObjectStyle", &Model::getCustomObjectStyle)
        .method(u"getBitmapSet", &Model::getBitmapSet)
        .method(u"getComponentConfig", &Model::getComponentConfig)
        .method(u"deleteComponentConfig", &Model::deleteComponentConfig)
        .rawMethod(u"deleteConfig",
                   [](Model& model, std::span<const Value> args) -> Value {
                       edition::requireMember(edition::framework().styleModelHasDeleteConfig, kClassName,
                                              u"deleteConfig");
                       if (args.size() != 1) throw flash::errors::argumentCount(u"deleteConfig", 1, args.size());
                       model.deleteConfig(args[0].toString());
                       return {};
                   })
        .getter(u"loadedComponentSet", &Model::loadedComponentSet);

}  // namespace

}  // namespace com::jostrel::ui
