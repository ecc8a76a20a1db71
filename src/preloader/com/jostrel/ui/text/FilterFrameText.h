// The framework's text field: display filters and text format follow a numbered visual state, a
// text that does not fit can end in "...", and the field can grow once to fit its text.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "com/jostrel/ui/core/Disposeable.h"
#include "flash/core/Array.h"
#include "flash/text/TextField.h"

namespace com::jostrel::ui::text {

class FilterFrameText : public flash::text::TextField, public core::Disposeable {
public:
    inline static const std::u16string CLASS_NAME = u"com.jostrel.ui.text.FilterFrameText";
    inline static const std::u16string P_frameFilters = u"frameFilters";
    // How far from the right edge the cut text's "..." begins.
    static constexpr double FIT_MARGIN = 22;
    // What a field that grows adds to its measured text.
    static constexpr double GROW_MARGIN = 8;

    FilterFrameText();

    const std::u16string& stylename() const { return _stylename; }
    void setStylename(const std::u16string& value) { _stylename = value; }
    int32_t id() const { return _id; }
    void setId(int32_t value) { _id = value; }
    // The number of per-state text formats.
    int32_t totalFrame() const { return static_cast<int32_t>(_frameTextFormat.size()); }
    const std::u16string& idfilterString() const { return _filterString; }
    void setFilterString(const std::u16string& value);
    void setFrameFilters(const std::shared_ptr<flash::Array>& value);
    const std::u16string& textFormatStyle() const { return _textFormatStyle; }
    void setTextFormatStyle(const std::u16string& value);
    bool isAutoFitLength() const { return _isAutoFitLength; }
    void setIsAutoFitLength(bool value) { _isAutoFitLength = value; }
    bool autoDisplay() const { return _autoDisplay; }
    void setAutoDisplay(bool value) { _autoDisplay = value; }
    int32_t currentFrameIndex() const { return _currentFrameIndex; }

    void setFocus();
    void setFrame(int32_t frameIndex);
    // The text as the game sets it: fit, growth and the current state's look follow.
    void setText(const std::u16string& value);
    // By name a missing text may arrive.
    void setTextValue(const flash::Value& value);
    void setWidth(double value) override;
    void setHeight(double value) override;
    // "input" also turns pointer input on, which "dynamic" then leaves on.
    void setType(const std::u16string& value);
    void dispose() override;
    void removeFromParent(bool dispose = false);

protected:
    // Applies the format to the present text and to text set or typed later.
    void setTextFormatAll(const std::shared_ptr<flash::text::TextFormat>& format);

private:
    void fitText();
    void growToText();

    std::u16string _stylename;
    int32_t _currentFrameIndex = 1;
    std::u16string _filterString;
    std::shared_ptr<flash::Array> _frameFilter;
    std::vector<std::shared_ptr<flash::text::TextFormat>> _frameTextFormat;
    bool _isAutoFitLength = false;
    int32_t _id = 0;
    double _width = 0;  // 0: never given
    double _height = 0;
    bool _isHaveMaxWidth = false;
    bool _isHaveMaxHeight = false;
    bool _autoDisplay = true;
    std::u16string _textFormatStyle;
};

}  // namespace com::jostrel::ui::text
