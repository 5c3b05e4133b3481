// Text labels: the legacy label (Text) and the rich glyph label base (RichLabel), on a shared
// TextLabel base that screens, helpers and the capture read.
//
// Metrics are deterministic, with no font files: every glyph advances 0.5 x the font size, a
// line is fontSize x line spacing high (RichLabel: fontSize x (1 + lineSpacing / 100), its line
// spacing being an offset in hundredths of the size, 0 = normal), and rich-text tags ("<b>",
// "<color=#fc5659>", "</color>", "<size=80%>", "<nobr>"...) are kept in the text as written but
// take no width, but for "<br>", which breaks the line. Text wraps at spaces; a word longer than a
// line is broken (a label that sizes itself shrinks until none is).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace Engine {

namespace TextMetrics {
inline float Advance(float fontSize) {
    return 0.5f * fontSize;
}
// The text without its rich-text tags: runs "<...>" whose content starts with a letter, '/' or '#'.
std::string StripTags(std::string_view text);
// Where the tag opening at text[i] ('<') closes (its '>'), or npos when that '<' is plain text.
std::size_t TagEnd(std::string_view text, std::size_t i);
// Glyphs (UTF-8 code points) of one line.
int GlyphCount(std::string_view line);
float LineWidth(std::string_view line, float fontSize);
// Splits at line breaks; with wrapWidth > 0, wraps each paragraph to that width.
std::vector<std::string> Layout(std::string_view visibleText, float fontSize, float wrapWidth);
// Characters as the label's metric counts them: UTF-16 code units (what a character limit counts).
int Utf16Length(std::string_view text);
// The line cut so that it and a closing "…" fit width (blanks before the mark dropped); empty when
// not even the mark fits.
std::string Ellipsize(std::string_view line, float fontSize, float width);
} // namespace TextMetrics

class TextLabel : public Graphic, public ILayoutElement {
public:
    TextLabel() = default;

    const std::string& text() const { return text_; }
    // Replaces the text; a subclass may hide this with its own SetText.
    void SetText(std::string value);
    std::string font; // the font (asset) name
    bool richText = true;

    // The text as shown: tags removed when richText is on.
    std::string VisibleText() const;
    // The size the text is drawn at (after best fit or auto-size).
    virtual float RenderedFontSize() const = 0;
    virtual float RenderedLineHeight() const = 0;
    // The visible text as laid out in the rectangle (wrapped and truncated as the settings say).
    virtual std::vector<std::string> DisplayLines() const = 0;
    // 0, 0.5, 1 for left, centre, right and for bottom, middle, top.
    virtual Vector2 AlignmentPivot() const = 0;
    // Visits the box of every glyph of the display lines, in local space, where the label's own
    // metrics place it (the picture of a screen draws each glyph in its box).
    void VisitDisplayGlyphs(
        const std::function<void(int line, std::string_view glyph, Vector2 min, Vector2 max)>& visit) const {
        GlyphQuads(DisplayLines(), RenderedFontSize(), RenderedLineHeight(), visit);
    }

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

protected:
    // Called after SetText changed the text.
    virtual void OnTextChanged() {}
    struct TextMeasure {
        float width = 0; // of the widest line
        int lines = 0;
    };
    // The visible text laid out at the size (wrapped at wrapWidth when above 0), remembered for
    // the text, size and width it was asked for: a layout pass asks several times.
    TextMeasure Measure(float fontSize, float wrapWidth) const;
    // Visits the quad of every glyph of lines placed in the rectangle by the alignment.
    void GlyphQuads(
        const std::vector<std::string>& lines, float fontSize, float lineHeight,
        const std::function<void(int line, std::string_view glyph, Vector2 min, Vector2 max)>& visit) const;
    std::string text_;

private:
    struct MeasureCache {
        bool valid = false;
        std::string text;
        bool rich = false;
        float fontSize = 0, wrapWidth = 0;
        TextMeasure result;
    };
    mutable MeasureCache measured_[2]; // unwrapped, wrapped
};

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

// The legacy label.
class Text : public TextLabel {
public:
    int fontSize() const { return fontSize_; }
    void SetFontSize(int value);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float value);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode value);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode value);
    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool value);
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool alignByGeometry = false;
    bool supportRichText() const { return richText; }

    // With best fit, the largest size in [min, max] at which the text fits its rectangle (the
    // minimum when none does); else fontSize.
    int cachedFontSize() const;

    // Unwrapped width of the widest line at fontSize.
    float preferredWidth() const override;
    // Height of the text at fontSize, wrapped at the rectangle's width when it wraps.
    float preferredHeight() const override;

    float RenderedFontSize() const override { return float(cachedFontSize()); }
    float RenderedLineHeight() const override;
    std::vector<std::string> DisplayLines() const override;
    Vector2 AlignmentPivot() const override;

protected:
    // One quad (two triangles) per visible glyph.
    void OnPopulateMesh(std::vector<UIVertex>& triangles) const override;

private:
    bool Fits(int size) const;
    int fontSize_ = 14;
    float lineSpacing_ = 1.0f;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    bool bestFit_ = false;
};

enum class FontStyles : int {
    Normal = 0,
    Bold = 1,
    Italic = 2,
    Underline = 4,
    LowerCase = 8,
    UpperCase = 16,
    SmallCaps = 32,
    Strikethrough = 64,
    Superscript = 128,
    Subscript = 256,
    Highlight = 512,
};
inline FontStyles operator|(FontStyles a, FontStyles b) {
    return FontStyles(int(a) | int(b));
}
inline FontStyles operator&(FontStyles a, FontStyles b) {
    return FontStyles(int(a) & int(b));
}
inline FontStyles operator~(FontStyles a) {
    return FontStyles(~int(a));
}

// Horizontal part in the low byte, vertical part above it.
enum class TextAlignmentOptions : int {
    TopLeft = 257,
    Top = 258,
    TopRight = 260,
    TopJustified = 264,
    Left = 513,
    Center = 514,
    Right = 516,
    Justified = 520,
    BottomLeft = 1025,
    Bottom = 1026,
    BottomRight = 1028,
    BottomJustified = 1032,
    BaselineLeft = 2049,
    Baseline = 2050,
    BaselineRight = 2052,
    MidlineLeft = 4097,
    Midline = 4098,
    MidlineRight = 4100,
    CaplineLeft = 8193,
    Capline = 8194,
    CaplineRight = 8196,
};

enum class TextOverflowModes {
    Overflow = 0,
    Ellipsis = 1,
    Masking = 2,
    Truncate = 3,
    ScrollRect = 4,
    Page = 5,
    Linked = 6
};

// One laid-out character of a rich label, its quad in local space.
struct TextCharacterInfo {
    char32_t character = 0;
    int index = 0; // position in the visible text (tags left out), in UTF-16 units
    int lineNumber = 0;
    bool isVisible = false; // whitespace has no quad
    int materialReferenceIndex = 0;
    int vertexIndex = 0; // first of its four vertices in its material's mesh
    float pointSize = 0;
    FontStyles style = FontStyles::Normal;
    Color32 color{255, 255, 255, 255};
    Vector3 bottomLeft, topLeft, topRight, bottomRight;
};

// The mesh of one material: four vertices per visible character, bottom-left, top-left,
// top-right, bottom-right.
struct TextMeshInfo {
    std::vector<Vector3> vertices;
    std::vector<Color32> colors32;
    std::vector<Vector2> uvs0;
    int vertexCount = 0;
};

struct TextInfo {
    int characterCount = 0;
    int lineCount = 0;
    std::vector<TextCharacterInfo> characterInfo;
    std::vector<TextMeshInfo> meshInfo; // index 0: the label's font material
};

// The rich glyph label base: font assets with a shared material, style flags, auto-size.
class RichLabel : public TextLabel {
public:
    // The authored size, or the auto-sized one while enableAutoSizing is on.
    float fontSize() const;
    void SetFontSize(float value);
    bool enableAutoSizing = false;
    float fontSizeMin = 18.0f;
    float fontSizeMax = 72.0f;
    std::string fontSharedMaterial;
    FontStyles fontStyle = FontStyles::Normal;
    TextAlignmentOptions alignment = TextAlignmentOptions::TopLeft;
    // Ellipsis, Truncate and Page show the lines that fit the height; Ellipsis also cuts a line
    // wider than the rectangle sideways and marks every cut with "…".
    TextOverflowModes overflowMode = TextOverflowModes::Overflow;
    bool enableWordWrapping = true;
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float value);

    // Width of the widest line, unwrapped, at the authored size (the maximum when auto-sizing).
    float preferredWidth() const override;
    // Height at that size, wrapped at the rectangle's width when word wrapping is on.
    float preferredHeight() const override;
    std::string GetParsedText() const { return VisibleText(); }

    // Lays the text out now: textInfo then holds the characters and meshes.
    void ForceMeshUpdate();
    // The last layout (made on first use).
    TextInfo& textInfo();
    // Takes the vertices in textInfo as the label's mesh (after code moved them).
    void UpdateVertexData();

    float RenderedFontSize() const override { return fontSize(); }
    float RenderedLineHeight() const override;
    std::vector<std::string> DisplayLines() const override;
    Vector2 AlignmentPivot() const override;

protected:
    void OnPopulateMesh(std::vector<UIVertex>& triangles) const override;
    void OnTextChanged() override;

private:
    float AutoSize() const;
    bool FitsAt(float size) const;
    struct AutoSizeCache {
        bool valid = false;
        std::string text;
        float width = 0, height = 0, min = 0, max = 0, spacing = 0;
        bool wrap = false, rich = false;
        float size = 0;
    };
    mutable AutoSizeCache autoSized_;
    float fontSize_ = 36.0f;
    float lineSpacing_ = 0.0f;
    TextInfo textInfo_;
    bool textInfoBuilt_ = false;
    bool meshTaken_ = false;
};

} // namespace Engine
