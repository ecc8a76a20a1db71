// The style model: parses style documents once per document name into shared sets, component,
// custom and bitmap styles and tip style names, and remembers which document defined what.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "flash/core/Object.h"
#include "flash/core/TextMap.h"

namespace flash {
class Array;
}
namespace flash::utils {
class Dictionary;
}
namespace flash::xml {
class XML;
}

namespace com::jostrel::ui {

class ComponentModel : public flash::Object {
public:
    using Element = std::shared_ptr<flash::xml::XML>;

    ComponentModel();
    ~ComponentModel() override;

    // Parses one document unless a document of its name was handed over before. Errors reach the
    // caller with what was stored before them; the document's name stays recorded.
    void addComponentSet(const Element& componentSet);
    // Remembers a bitmap style under no document (bare library bitmap classes).
    void addBitmapSet(std::u16string_view classpath, const Element& tagData);

    // The list itself: callers see later additions.
    std::shared_ptr<flash::Array> allTipStyles() const { return tipStyles_; }
    std::shared_ptr<flash::Object> getSet(std::u16string_view key) const;
    Element getComonentStyle(std::u16string_view stylename) const;
    Element getCustomObjectStyle(std::u16string_view stylename) const;
    Element getBitmapSet(std::u16string_view classpath) const;

    // [document name, element] of the first document whose record holds the key, or null.
    std::shared_ptr<flash::Array> getComponentConfig(std::u16string_view stleName) const;
    // The same pair, and the key leaves that document's record (the style itself stays).
    std::shared_ptr<flash::Array> deleteComponentConfig(std::u16string_view stleName);
    // Every key the document recorded leaves every table, and the document is forgotten.
    void deleteConfig(std::u16string_view file);
    // Document name to its record (key to element), the records themselves.
    std::shared_ptr<flash::utils::Dictionary> loadedComponentSet() const { return documents_; }

private:
    void parse(const Element& root, flash::utils::Dictionary& record);
    void buildSet(const Element& element, flash::utils::Dictionary& record);
    void addUnique(flash::TextMap<Element>& table, const Element& element, flash::utils::Dictionary& record);
    Element keep(const Element& element) const;
    std::shared_ptr<flash::Array> findConfig(std::u16string_view key, bool remove) const;

    std::shared_ptr<flash::Array> tipStyles_;
    flash::TextMap<Element> bitmaps_;
    flash::TextMap<Element> components_;
    Element parsing_;  // the document being parsed
    flash::TextMap<Element> customs_;
    std::shared_ptr<flash::utils::Dictionary> documents_;
    flash::TextMap<std::shared_ptr<flash::Object>> sets_;
};

}  // namespace com::jostrel::ui
