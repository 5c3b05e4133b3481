/*
 * Turns label text into lines and then into one rectangle per glyph, with every glyph given the
 * same advance. TextMetrics strips tags and wraps by counting UTF-8 characters; Text and RichLabel
 * choose a font size, cut the lines to the box and pass them to GlyphQuads, which places them for
 * drawing. Measuring goes through the same layout, with results kept in caches that are checked
 * against their inputs. RichLabel can also build an editable mesh: textInfo or ForceMeshUpdate
 * fills it, and it is drawn only after UpdateVertexData, until the text changes or the mesh is
 * rebuilt.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Engine {

namespace {
// Slack against float rounding: a box exactly five advances wide may divide to 4.9999995, and
// floor would then lose the fifth glyph.
constexpr float kEpsilon = 1e-3f;

// UTF-8 bytes of the form 10xxxxxx continue a character, so counting the other bytes counts
// characters.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Byte offset of the glyph at index n (or the end).
std::size_t GlyphOffset(std::string_view s, int n) {
    // Counting lead bytes keeps a cut from landing inside a character: in "aéb" index 2 gives
    // offset 3, since é takes two bytes.
    std::size_t i = 0;
    for (int g = 0; i < s.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
            if (g == n) {
                return i;
            }
            ++g;
        }
    }
    return s.size();
}

// Needs i inside s, and leaves it just past the character so that calls can be chained. The lead
// byte gives the length and top bits, and each further byte adds six: C3 A9 gives 3, then 3 * 64 +
// 41 = 233, which is é. A sequence cut off by the end of s stops there.
char32_t DecodeAt(std::string_view s, std::size_t& i) {
    auto c = static_cast<unsigned char>(s[i++]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    for (int k = 0; k < extra && i < s.size(); ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// Empty text gives no lines at all, but a trailing break gives an empty last line: "a\n" becomes
// "a" and "". A carriage return before the break is dropped, so both line-ending styles split
// alike.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> out;
    if (text.empty()) {
        return out;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string_view part =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!part.empty() && part.back() == '\r') {
            part.remove_suffix(1);
        }
        out.emplace_back(part);
        if (nl == std::string_view::npos) {
            break;
        }
        start = nl + 1;
    }
    return out;
}

// Fills lines greedily and breaks a word only when it is longer than a whole line. With maxGlyphs
// 5, "ab cd efghijk" gives "ab cd", "efghi" and "jk". maxGlyphs must be at least 1: at 0 the cut
// would take nothing off the word and the loop would not end.
void WrapParagraph(const std::string& paragraph, int maxGlyphs, std::vector<std::string>& out) {
    std::string line;
    auto flushLongWord = [&](std::string word) {
        while (TextMetrics::GlyphCount(word) > maxGlyphs) {
            std::size_t cut = GlyphOffset(word, maxGlyphs);
            out.push_back(word.substr(0, cut));
            word = word.substr(cut);
        }
        return word;
    };
    std::size_t start = 0;
    bool first = true;
    // The test includes the end position so that an empty paragraph still runs once and yields its
    // blank line.
    while (start <= paragraph.size()) {
        std::size_t space = paragraph.find(' ', start);
        std::string word =
            paragraph.substr(start, space == std::string::npos ? std::string::npos : space - start);
        // The flag, not an empty line, marks the first word; a leading space makes an empty first
        // word, and " a" thus keeps its space.
        std::string candidate = first ? word : line + " " + word;
        if (TextMetrics::GlyphCount(candidate) <= maxGlyphs) {
            line = std::move(candidate);
        } else {
            if (!first) {
                out.push_back(line);
            }
            // The tail of a broken word stays open as the current line, so following words can
            // join it.
            line = flushLongWord(std::move(word));
        }
        first = false;
        if (space == std::string::npos) {
            break;
        }
        start = space + 1;
    }
    out.push_back(line);
}

// Without a rect transform the box is the default one, so callers need no null check.
Rect RectOf(const Graphic& g) {
    return g.rectTransform() ? g.rectTransform()->rect() : Rect{};
}

float MaxLineWidth(const std::vector<std::string>& lines, float fontSize) {
    float w = 0;
    for (const auto& line : lines) {
        w = std::max(w, TextMetrics::LineWidth(line, fontSize));
    }
    return w;
}

Color32 ToColor32(Color c) {
    auto ch = [](float v) { return static_cast<unsigned char>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}
} // namespace

// --- metrics --------------------------------------------------------------------------------------

namespace TextMetrics {

// Returns the index of the closing bracket, or npos when the '<' at i is plain text. "a < b > c"
// fails because a space follows the bracket, and in "<<b>" the first bracket fails because another
// opens before the close. Names are not checked against a list, so "<foo>" counts as a tag.
std::size_t TagEnd(std::string_view text, std::size_t i) {
    std::size_t close = text.find('>', i + 1);
    std::size_t nextOpen = text.find('<', i + 1);
    if (close == std::string_view::npos || close <= i + 1 ||
        (nextOpen != std::string_view::npos && nextOpen < close)) {
        return std::string_view::npos;
    }
    std::string_view content = text.substr(i + 1, close - i - 1);
    // Reading the first character is valid because "<>" was rejected above.
    auto c0 = static_cast<unsigned char>(content[0]);
    if (!(std::isalpha(c0) || c0 == '/' || c0 == '#') || content.find('\n') != std::string_view::npos) {
        return std::string_view::npos;
    }
    return close;
}

std::string StripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            if (std::size_t close = TagEnd(text, i); close != std::string_view::npos) {
                // A line-break tag breaks the line; other tags take no room.
                std::string tag(text.substr(i + 1, close - i - 1));
                // Lower case lets "<BR>" break a line as "<br>" does.
                std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) { return char(std::tolower(c)); });
                if (tag == "br" || tag == "br/" || tag == "br /") {
                    out.push_back('\n');
                }
                i = close + 1;
                continue;
            }
        }
        // A '<' that opens no tag also lands here and stays in the visible text.
        out.push_back(text[i++]);
    }
    return out;
}

int GlyphCount(std::string_view line) {
    int n = 0;
    for (char c : line) {
        n += !IsContinuation(static_cast<unsigned char>(c));
    }
    return n;
}

float LineWidth(std::string_view line, float fontSize) {
    return float(GlyphCount(line)) * Advance(fontSize);
}

// A wrap width of zero or less means no wrapping: the text is then split only at its own line
// breaks. Callers pass 0 to ask for that.
std::vector<std::string> Layout(std::string_view visibleText, float fontSize, float wrapWidth) {
    std::vector<std::string> paragraphs = SplitLines(visibleText);
    if (wrapWidth <= 0 || fontSize <= 0) {
        return paragraphs;
    }
    // With an advance of 6, a width of 31 holds floor(5.17) = 5 glyphs. The minimum of 1 keeps
    // WrapParagraph moving in a box narrower than one glyph.
    int maxGlyphs = std::max(1, int(std::floor(wrapWidth / Advance(fontSize) + kEpsilon)));
    std::vector<std::string> out;
    for (const auto& p : paragraphs) {
        WrapParagraph(p, maxGlyphs, out);
    }
    return out;
}

int Utf16Length(std::string_view text) {
    int n = 0;
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (!IsContinuation(b)) {
            // Four-byte characters lie above U+FFFF and take a surrogate pair in UTF-16, hence two
            // units.
            n += b >= 0xF0 ? 2 : 1;
        }
    }
    return n;
}

// Adds the mark whether or not the line was too long, so the caller decides when it is needed. The
// mark takes one of the places: with room for 7, "Hello world" keeps "Hello ", loses the trailing
// space and becomes "Hello…". With no room for even the mark the result is empty.
std::string Ellipsize(std::string_view line, float fontSize, float width) {
    static constexpr std::string_view kMark = "\u2026";
    int fit = fontSize > 0 ? int(std::floor(width / Advance(fontSize) + kEpsilon)) : 0;
    if (fit < 1) {
        return {};
    }
    std::string_view kept = line.substr(0, GlyphOffset(line, fit - 1));
    while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\t')) {
        kept.remove_suffix(1);
    }
    return std::string(kept) + std::string(kMark);
}

} // namespace TextMetrics

// --- TextLabel ------------------------------------------------------------------------------------

void TextLabel::SetText(std::string value) {
    if (value == text_) {
        return;
    }
    text_ = std::move(value);
    // Subclasses drop what they built from the old text before the label is marked dirty.
    OnTextChanged();
    SetAllDirty();
}

// Keeps one result for unwrapped and one for wrapped measuring, so a width query followed by a
// height query does not push the other's answer out. Anything new that affects the layout must
// join the key compared here.
TextLabel::TextMeasure TextLabel::Measure(float fontSize, float wrapWidth) const {
    // The text itself is the key: subclasses may measure a stand-in written to text_ directly.
    MeasureCache& cache = measured_[wrapWidth > 0 ? 1 : 0];
    if (cache.valid && cache.fontSize == fontSize && cache.wrapWidth == wrapWidth && cache.rich == richText &&
        cache.text == text_) {
        return cache.result;
    }
    auto lines = TextMetrics::Layout(VisibleText(), fontSize, wrapWidth);
    cache.result = {MaxLineWidth(lines, fontSize), int(lines.size())};
    cache.text = text_;
    cache.rich = richText;
    cache.fontSize = fontSize;
    cache.wrapWidth = wrapWidth;
    cache.valid = true;
    return cache.result;
}

std::string TextLabel::VisibleText() const {
    return richText ? TextMetrics::StripTags(text_) : text_;
}

// Visits glyphs line by line with their line index, bytes and lower and upper corners. Blanks are
// visited too, and it is up to the visitor to skip them. The glyph view points into lines and must
// not outlive them.
void TextLabel::GlyphQuads(const std::vector<std::string>& lines, float fontSize, float lineHeight,
                           const std::function<void(int, std::string_view, Vector2, Vector2)>& visit) const {
    Rect r = RectOf(*this);
    Vector2 pivot = AlignmentPivot();
    float total = float(lines.size()) * lineHeight;
    // The pivot shares out the spare height: a box 100 high with 40 of text and pivot 0.5 starts
    // 30 below the top. Text taller than the box makes the spare negative and spills out, evenly
    // on both sides at 0.5.
    float top = r.yMax() - (r.height - total) * (1 - pivot.y);
    float advance = TextMetrics::Advance(fontSize);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const std::string& line = lines[li];
        float width = TextMetrics::LineWidth(line, fontSize);
        // Every line is aligned by its own width, so centred lines of different lengths start at
        // different x.
        float x = r.xMin() + (r.width - width) * pivot.x;
        float lineTop = top - float(li) * lineHeight;
        for (std::size_t i = 0; i < line.size();) {
            std::size_t start = i;
            ++i;
            while (i < line.size() && IsContinuation(static_cast<unsigned char>(line[i]))) {
                ++i;
            }
            // The quad is one font size high and hangs from the line's top, so extra line height
            // becomes a gap below it.
            visit(int(li), std::string_view(line).substr(start, i - start), {x, lineTop - fontSize},
                  {x + advance, lineTop});
            x += advance;
        }
    }
}

// --- Text -----------------------------------------------------------------------------------------

#define QF_TEXT_SETTER(Class, Name, Field, Type)                                                             \
    void Class::Name(Type value) {                                                                           \
        if (Field != value) {                                                                                \
            Field = value;                                                                                   \
            SetAllDirty();                                                                                   \
        }                                                                                                    \
    }

// These setters do nothing when the value is unchanged, so assigning the same value again does not
// dirty the label.
QF_TEXT_SETTER(Text, SetFontSize, fontSize_, int)
QF_TEXT_SETTER(Text, SetLineSpacing, lineSpacing_, float)
QF_TEXT_SETTER(Text, SetHorizontalOverflow, horizontalOverflow_, HorizontalWrapMode)
QF_TEXT_SETTER(Text, SetVerticalOverflow, verticalOverflow_, VerticalWrapMode)
QF_TEXT_SETTER(Text, SetResizeTextForBestFit, bestFit_, bool)
QF_TEXT_SETTER(RichLabel, SetFontSize, fontSize_, float)
QF_TEXT_SETTER(RichLabel, SetLineSpacing, lineSpacing_, float)

#undef QF_TEXT_SETTER

bool Text::Fits(int size) const {
    Rect r = RectOf(*this);
    bool wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
    auto lines = TextMetrics::Layout(VisibleText(), float(size), wrap ? r.width : 0);
    // Width is tested only without wrapping, since Layout has already broken wrapped lines to the
    // box. A size that splits a word can therefore still fit, unlike in RichLabel::FitsAt.
    if (!wrap && MaxLineWidth(lines, float(size)) > r.width + kEpsilon) {
        return false;
    }
    return float(lines.size()) * float(size) * lineSpacing_ <= r.height + kEpsilon;
}

int Text::cachedFontSize() const {
    if (!bestFit_) {
        return fontSize_;
    }
    // Tries whole sizes downwards, so the first that fits is the largest. The minimum is the
    // fallback and is not tested: with limits 10 and 14 the tries are 14, 13, 12 and 11, then 10
    // is returned.
    for (int s = resizeTextMaxSize; s > resizeTextMinSize; --s) {
        if (Fits(s)) {
            return s;
        }
    }
    return resizeTextMinSize;
}

// Uses the set font size even under best fit, because the fitted size follows the present box.
float Text::preferredWidth() const {
    return Measure(float(fontSize_), 0).width;
}

float Text::preferredHeight() const {
    // A wrapped height depends on the box's current width, so the width has to be settled before
    // this is asked.
    bool wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
    int lines = Measure(float(fontSize_), wrap ? RectOf(*this).width : 0).lines;
    return float(lines) * float(fontSize_) * lineSpacing_;
}

float Text::RenderedLineHeight() const {
    return RenderedFontSize() * lineSpacing_;
}

std::vector<std::string> Text::DisplayLines() const {
    Rect r = RectOf(*this);
    float size = RenderedFontSize();
    bool wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
    auto lines = TextMetrics::Layout(VisibleText(), size, wrap ? r.width : 0);
    float lineHeight = RenderedLineHeight();
    if (verticalOverflow_ == VerticalWrapMode::Truncate && lineHeight > 0) {
        // Only whole lines are kept: a height of 50 with lines of 20 shows two. The clamp comes
        // before the cast because converting a negative float to an unsigned type is undefined.
        auto fit = std::size_t(std::max(0.0f, std::floor((r.height + kEpsilon) / lineHeight)));
        if (lines.size() > fit) {
            lines.resize(fit);
        }
    }
    return lines;
}

Vector2 Text::AlignmentPivot() const {
    // The value counts row by row through a three by three grid from the top left: 5 has remainder
    // 2 and quotient 1, giving x 1 and y 0.5.
    int a = int(alignment);
    return {float(a % 3) * 0.5f, 1.0f - float(a / 3) * 0.5f};
}

void Text::OnPopulateMesh(std::vector<UIVertex>& triangles) const {
    Color32 c = ToColor32(color());
    GlyphQuads(DisplayLines(), RenderedFontSize(), RenderedLineHeight(),
               [&](int, std::string_view glyph, Vector2 min, Vector2 max) {
                   // Blanks have already moved the pen in GlyphQuads and need no quad.
                   if (glyph != " " && glyph != "\t") {
                       AddQuad(triangles, min, max, c);
                   }
               });
}

// --- RichLabel ------------------------------------------------------------------------------------

float RichLabel::fontSize() const {
    return enableAutoSizing ? AutoSize() : fontSize_;
}

float RichLabel::RenderedLineHeight() const {
    // Line spacing here is a percentage added to the size, not a factor as in Text: size 20 with
    // spacing 10 gives 22.
    return fontSize() * (1.0f + lineSpacing_ / 100.0f);
}

namespace {
// Glyphs of the text's longest word (words part at spaces and line breaks).
int LongestWordGlyphs(std::string_view text) {
    // Splits at spaces as WrapParagraph does, so the result tells whether wrapping would have to
    // cut a word. "to be sure" gives 4 and empty text 0.
    int longest = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of(" \n", start);
        const std::string_view word = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        longest = std::max(longest, TextMetrics::GlyphCount(word));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return longest;
}
} // namespace

bool RichLabel::FitsAt(float size) const {
    Rect r = RectOf(*this);
    const std::string visible = VisibleText();
    // A size at which a word must be broken mid-word does not fit: wrapping breaks at spaces.
    if (enableWordWrapping && float(LongestWordGlyphs(visible)) * TextMetrics::Advance(size) > r.width + kEpsilon) {
        return false;
    }
    auto lines = TextMetrics::Layout(visible, size, enableWordWrapping ? r.width : 0);
    if (MaxLineWidth(lines, size) > r.width + kEpsilon) {
        return false;
    }
    // The last line's spacing counts as well: three lines at size 10 with spacing 20 need a height
    // of 36.
    return float(lines.size()) * size * (1.0f + lineSpacing_ / 100.0f) <= r.height + kEpsilon;
}

float RichLabel::AutoSize() const {
    // Asked for at every draw and measure: the answer holds while the text, box and limits do.
    const Rect r = RectOf(*this);
    AutoSizeCache& c = autoSized_;
    // The key covers whatever FitsAt reads; a new input there must be added here, or a stale size
    // would be returned.
    if (c.valid && c.text == text_ && c.width == r.width && c.height == r.height && c.min == fontSizeMin &&
        c.max == fontSizeMax && c.spacing == lineSpacing_ && c.wrap == enableWordWrapping && c.rich == richText) {
        return c.size;
    }
    float size = fontSizeMin;
    // Steps down by one from the maximum, which may be fractional: from 20.5 with a minimum of 18
    // it tries 20.5, 19.5 and 18.5, then falls back to 18 untested.
    for (float s = fontSizeMax; s > fontSizeMin; s -= 1.0f) {
        if (FitsAt(s)) {
            size = s;
            break;
        }
    }
    // The values are given by position, so their order must match the cache struct's fields.
    c = {true, text_, r.width, r.height, fontSizeMin, fontSizeMax, lineSpacing_, enableWordWrapping, richText, size};
    return size;
}

float RichLabel::preferredWidth() const {
    // Under auto sizing the largest size is used, since AutoSize shrinks to the current box and
    // the preferred width would merely follow it.
    float size = enableAutoSizing ? fontSizeMax : fontSize_;
    return Measure(size, 0).width;
}

float RichLabel::preferredHeight() const {
    float size = enableAutoSizing ? fontSizeMax : fontSize_;
    int lines = Measure(size, enableWordWrapping ? RectOf(*this).width : 0).lines;
    return float(lines) * size * (1.0f + lineSpacing_ / 100.0f);
}

std::vector<std::string> RichLabel::DisplayLines() const {
    Rect r = RectOf(*this);
    float size = fontSize();
    auto lines = TextMetrics::Layout(VisibleText(), size, enableWordWrapping ? r.width : 0);
    bool cut = overflowMode == TextOverflowModes::Truncate || overflowMode == TextOverflowModes::Ellipsis ||
               overflowMode == TextOverflowModes::Page;
    float lineHeight = RenderedLineHeight();
    bool ellipsis = overflowMode == TextOverflowModes::Ellipsis;
    if (ellipsis) {
        // Overlong lines are shortened before surplus ones are dropped, so a line may already
        // carry the mark when the cut below looks at it.
        for (auto& line : lines) {
            if (TextMetrics::LineWidth(line, size) > r.width + kEpsilon) {
                line = TextMetrics::Ellipsize(line, size, r.width);
            }
        }
    }
    if (cut && lineHeight > 0) {
        auto fit = std::size_t(std::max(0.0f, std::floor((r.height + kEpsilon) / lineHeight)));
        if (lines.size() > fit) {
            lines.resize(fit);
            // The last line shown says there is more.
            if (ellipsis && fit > 0 && !lines.back().ends_with("\u2026")) {
                lines.back() = TextMetrics::Ellipsize(lines.back(), size, r.width);
            }
        }
    }
    return lines;
}

Vector2 RichLabel::AlignmentPivot() const {
    int a = int(alignment);
    // The low byte holds the horizontal flags and the higher bits the vertical ones: 257 splits
    // into 1 and 256, giving x 0 and y 1. Vertical values other than the two tested below are
    // centred.
    int h = a & 0xFF, v = a & ~0xFF;
    float x = (h & 2) ? 0.5f : (h & 4) ? 1.0f : 0.0f;
    float y = v == 256 ? 1.0f : v == 1024 ? 0.0f : 0.5f;
    return {x, y};
}

void RichLabel::OnTextChanged() {
    // Clearing both flags makes textInfo rebuild on its next call and returns drawing to the
    // current text. The size and spacing setters do not call this, so ForceMeshUpdate is what
    // refreshes the info after them.
    textInfoBuilt_ = false;
    meshTaken_ = false;
}

// Lays the text out afresh and replaces the stored info, so earlier vertex edits are lost and
// references into its arrays no longer hold.
void RichLabel::ForceMeshUpdate() {
    TextInfo info;
    info.meshInfo.resize(1);
    TextMeshInfo& mesh = info.meshInfo[0];
    float size = fontSize();
    Color32 c = ToColor32(color());
    auto lines = DisplayLines();
    info.lineCount = int(lines.size());
    int index = 0;
    GlyphQuads(lines, size, RenderedLineHeight(),
               [&](int line, std::string_view glyph, Vector2 min, Vector2 max) {
                   TextCharacterInfo ch;
                   std::size_t i = 0;
                   ch.character = DecodeAt(glyph, i);
                   // Positions count UTF-16 units of the displayed glyphs; tags, line breaks and
                   // spaces dropped at a wrap add nothing. In "a😀b" the indices are 0, 1 and 3.
                   ch.index = index;
                   index += TextMetrics::Utf16Length(glyph);
                   ch.lineNumber = line;
                   ch.isVisible = ch.character != U' ' && ch.character != U'\t';
                   ch.pointSize = size;
                   ch.style = fontStyle;
                   ch.color = c;
                   ch.bottomLeft = {min.x, min.y, 0};
                   ch.topLeft = {min.x, max.y, 0};
                   ch.topRight = {max.x, max.y, 0};
                   ch.bottomRight = {max.x, min.y, 0};
                   // Blanks keep their character entry but get no vertices, so vertexIndex means
                   // something only when isVisible is set. The third visible character starts at
                   // vertex 8.
                   if (ch.isVisible) {
                       ch.vertexIndex = mesh.vertexCount;
                       // Corners run bottom left, top left, top right, bottom right; the uvs below
                       // and the triangles in OnPopulateMesh rely on this order.
                       for (const Vector3& v : {ch.bottomLeft, ch.topLeft, ch.topRight, ch.bottomRight}) {
                           mesh.vertices.push_back(v);
                           mesh.colors32.push_back(c);
                       }
                       mesh.uvs0.insert(mesh.uvs0.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
                       mesh.vertexCount += 4;
                   }
                   info.characterInfo.push_back(ch);
               });
    info.characterCount = int(info.characterInfo.size());
    textInfo_ = std::move(info);
    textInfoBuilt_ = true;
    // The new mesh is not drawn yet; until UpdateVertexData is called, drawing uses the normal
    // layout.
    meshTaken_ = false;
    SetVerticesDirty();
}

TextInfo& RichLabel::textInfo() {
    // Built on first use after a text change. The caller may edit the returned vertices, then
    // calls UpdateVertexData to show them.
    if (!textInfoBuilt_) {
        ForceMeshUpdate();
    }
    return textInfo_;
}

void RichLabel::UpdateVertexData() {
    // When no info has been built there is no mesh to take, so drawing stays with the normal
    // layout.
    meshTaken_ = textInfoBuilt_;
    SetVerticesDirty();
}

void RichLabel::OnPopulateMesh(std::vector<UIVertex>& triangles) const {
    if (meshTaken_) {
        for (const TextMeshInfo& mesh : textInfo_.meshInfo) {
            // Takes complete groups of four and ignores a remainder. The vertex, colour and uv
            // arrays must each hold at least vertexCount entries, which code that edits them has
            // to preserve.
            for (int q = 0; q + 3 < mesh.vertexCount; q += 4) {
                UIVertex v[4];
                for (int k = 0; k < 4; ++k) {
                    v[k].position = mesh.vertices[std::size_t(q + k)];
                    v[k].color = mesh.colors32[std::size_t(q + k)];
                    v[k].uv0 = mesh.uvs0[std::size_t(q + k)];
                }
                // Two triangles share the diagonal between corners 0 and 2, so four vertices
                // become six.
                for (int i : {0, 1, 2, 2, 3, 0}) {
                    triangles.push_back(v[i]);
                }
            }
        }
        return;
    }
    Color32 c = ToColor32(color());
    GlyphQuads(DisplayLines(), fontSize(), RenderedLineHeight(),
               [&](int, std::string_view glyph, Vector2 min, Vector2 max) {
                   if (glyph != " " && glyph != "\t") {
                       AddQuad(triangles, min, max, c);
                   }
               });
}

} // namespace Engine
