// A box of text: plain or HTML text with per-character formats, auto-size, word wrap, editing for
// input fields, character positions, selection and the caret.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "flash/display/InteractiveObject.h"
#include "flash/text/CharFormat.h"
#include "flash/text/TextFormat.h"
#include "flash/text/TextLayout.h"
#include "flash/text/TextLineMetrics.h"

namespace flash::text {

class TextField : public display::InteractiveObject {
public:
    TextField();

    // Line breaks ("\n", "\r\n") read back as "\r"; new text takes the default format.
    const std::u16string& text() const { return text_; }
    void setText(const std::u16string& text);
    std::u16string htmlText() const;
    void setHtmlText(const std::u16string& html);
    void appendText(const std::u16string& text);
    void replaceText(int32_t beginIndex, int32_t endIndex, const std::u16string& newText);
    void replaceSelectedText(const std::u16string& value);
    int32_t length() const { return static_cast<int32_t>(text_.size()); }

    std::shared_ptr<TextFormat> defaultTextFormat() const;
    void setDefaultTextFormat(const std::shared_ptr<TextFormat>& format);
    // -1 for beginIndex means the whole text; -1 for endIndex one character.
    void setTextFormat(const std::shared_ptr<TextFormat>& format, int32_t beginIndex = -1, int32_t endIndex = -1);
    std::shared_ptr<TextFormat> getTextFormat(int32_t beginIndex = -1, int32_t endIndex = -1) const;
    uint32_t textColor() const;
    void setTextColor(uint32_t rgb);

    const std::u16string& autoSize() const { return autoSize_; }
    void setAutoSize(const std::u16string& mode);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    bool multiline() const { return multiline_; }
    void setMultiline(bool v) { multiline_ = v; }
    // "dynamic" or "input".
    const std::u16string& type() const;
    void setType(const std::u16string& v);
    bool isInput() const { return input_; }
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    // Whether the wheel over the field reaches it (it has no scrolling of its own here).
    bool mouseWheelEnabled() const { return mouseWheelEnabled_; }
    void setMouseWheelEnabled(bool v) { mouseWheelEnabled_ = v; }
    // Characters that typing may enter: ranges like "a-z", "^" excludes what follows, "\\" escapes;
    // null allows everything, "" nothing.
    Value restrict() const { return restrictSet_ ? Value(restrict_) : Value(null); }
    void setRestrict(const Value& v);
    int32_t maxChars() const { return maxChars_; }
    void setMaxChars(int32_t v) { maxChars_ = std::max(0, v); }
    bool background() const { return background_; }
    void setBackground(bool v);
    uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(uint32_t v);
    bool border() const { return border_; }
    void setBorder(bool v);
    uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(uint32_t v);
    bool embedFonts() const { return embedFonts_; }
    void setEmbedFonts(bool v) { embedFonts_ = v; }

    // The box: setting width or height resizes it instead of scaling.
    void setWidth(double v) override;
    void setHeight(double v) override;
    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }

    double textWidth() const;
    double textHeight() const;
    int32_t numLines() const;
    std::shared_ptr<geom::Rectangle> getCharBoundaries(int32_t charIndex) const;
    int32_t getCharIndexAtPoint(double x, double y) const;
    int32_t getLineIndexOfChar(int32_t charIndex) const;
    int32_t getLineOffset(int32_t lineIndex) const;
    int32_t getLineLength(int32_t lineIndex) const;
    std::u16string getLineText(int32_t lineIndex) const;
    std::shared_ptr<TextLineMetrics> getLineMetrics(int32_t lineIndex) const;

    int32_t caretIndex() const { return caret_; }
    int32_t selectionBeginIndex() const { return std::min(selBegin_, selEnd_); }
    int32_t selectionEndIndex() const { return std::max(selBegin_, selEnd_); }
    void setSelection(int32_t beginIndex, int32_t endIndex);

    const TextLayout& layout() const;
    const std::vector<const CharFormat*>& charFormats() const;
    bool hasFocus() const { return focused_; }

    geom::Rect contentBounds(bool withStrokes) const override;
    bool contentHits(double localX, double localY) const override;
    bool tabEnabled() const override { return InteractiveObject::tabEnabled() || input_; }

    // Pasting into an input field: what restrict and maxChars let through replaces the selection
    // with one "textInput" and one "change"; a single-line field drops the line breaks.
    void paste(const std::u16string& text);
    void pasteDefault(const std::u16string& text) override { paste(text); }
    void keyDownDefault(uint32_t keyCode, uint32_t charCode, bool shift, bool ctrl) override;
    void mouseDownDefault(double localX, double localY) override;
    void focusChanged(bool focused) override;

private:
    void replaceRange(int32_t begin, int32_t end, const std::u16string& text, const CharFormat& format);
    void changed();
    // The drawing changed (text, box, colours, caret).
    void redraw() { renderChanged(render::RenderRecord::Content); }
    // A caret with no selection.
    void moveCaret(int32_t at);
    void typeText(const std::u16string& typed);
    bool allowed(char16_t c) const;
    size_t formatIndex(const CharFormat& f);

    std::u16string text_;
    std::vector<uint32_t> formatOf_;   // per character, into formatTable_
    std::vector<CharFormat> formatTable_;
    std::unordered_multimap<size_t, uint32_t> formatLookup_;  // hash of a format -> its index
    size_t compactAt_ = 64;
    CharFormat defaultFormat_;
    std::u16string autoSize_ = u"none";
    bool input_ = false;
    bool wordWrap_ = false;
    bool multiline_ = false;
    bool selectable_ = true;
    bool mouseWheelEnabled_ = true;
    bool restrictSet_ = false;
    std::u16string restrict_;
    int32_t maxChars_ = 0;
    bool background_ = false;
    uint32_t backgroundColor_ = 0xFFFFFF;
    bool border_ = false;
    uint32_t borderColor_ = 0;
    bool embedFonts_ = false;
    double boxWidth_ = 100, boxHeight_ = 100;
    int32_t caret_ = 0, selBegin_ = 0, selEnd_ = 0;
    bool focused_ = false;
    mutable bool layoutValid_ = false;
    mutable TextLayout layout_;
    mutable std::vector<const CharFormat*> formatPointers_;
};

}  // namespace flash::text
