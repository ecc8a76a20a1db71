// The one place where style names become objects: owns the style model, builds components (with
// ids, kept until disposed), custom objects, bitmaps and filter lists, and toggles group windows.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "flash/core/Object.h"
#include "flash/core/TextMap.h"

namespace flash {
class Array;
}
namespace flash::display {
class BitmapData;
class DisplayObject;
}  // namespace flash::display
namespace flash::xml {
class XML;
}

namespace com::jostrel::ui {

class ComponentModel;

class ComponentFactory final : public flash::Object {
    struct Token {};

public:
    explicit ComponentFactory(Token);
    ~ComponentFactory() override;

    static std::shared_ptr<ComponentFactory> Instance();

    void setup(const std::shared_ptr<flash::xml::XML>& config);
    std::shared_ptr<ComponentModel> model() const { return model_; }

    std::shared_ptr<flash::Object> creat(std::u16string_view stylename, std::span<const flash::Value> args = {});
    std::shared_ptr<flash::Object> creatComponentByStylename(std::u16string_view stylename,
                                                             std::span<const flash::Value> args = {});
    std::shared_ptr<flash::Object> creatCustomObject(std::u16string_view stylename,
                                                     std::span<const flash::Value> args = {});
    std::shared_ptr<flash::Object> creatBitmap(std::u16string_view classname);
    std::shared_ptr<flash::Object> creatBitmapData(std::u16string_view classname);
    std::shared_ptr<flash::Object> createComponentGroupByStylename(std::u16string_view stylename, bool manager = false,
                                                                   std::span<const flash::Value> args = {});

    std::shared_ptr<flash::Object> getComponentByID(int32_t componentid) const;
    void removeComponent(int32_t componentid);

    // One entry per comma item: null for "null", else the item's filter list.
    std::shared_ptr<flash::Array> creatFrameFilters(std::u16string_view filterString) const;
    // The shared set objects named by the "|" pieces; null for a name that is no set.
    std::shared_ptr<flash::Array> creatFilters(std::u16string_view filtersStyle) const;
    // Comma items, each trimmed; empty items stay, and the empty text is one empty item.
    static std::vector<std::u16string> parasArgs(std::u16string_view args);

    // Hands out the next id of the class-wide counter: every read uses one up.
    int32_t componentID();

    flash::Value getInstanceByStyleName(std::u16string_view name) const;
    void addInstanceByStyleName(std::u16string_view name, const flash::Value& obj);
    void removeInstanceByStyleName(std::u16string_view name);

    // The style name of the group window that the last group request opened or handed back; the
    // empty text after a request closed one; null before any.
    flash::Value preStylename;

private:
    // Merges the style's parentStyle chain into its element, once, at its first build.
    void resolve(const std::shared_ptr<flash::xml::XML>& element, bool component) const;
    std::shared_ptr<flash::Object> customBitmap(const std::shared_ptr<flash::Object>& bitmapData, bool smoothing) const;

    std::shared_ptr<ComponentModel> model_;
    std::unordered_map<int32_t, std::shared_ptr<flash::Object>> components_;
    flash::TextMap<flash::Value> instancesByName_;
};

}  // namespace com::jostrel::ui
