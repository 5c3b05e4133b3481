/*
 * Feeds text into the engine label in a fixed order: written line breaks are converted, unchanged
 * text is dropped, and the language font follows a real change. The authored text takes the same
 * path once, from OnEnable if it is already there, otherwise from Start, with localised_ keeping
 * the second call from translating a translation.
 */
#include "ui/text/OrvRichGlyphLabel.h"

#include "core/data/Language.h"
#include "core/data/OrvLocalization.h"
#include "engine/platform/Application.h"

namespace RGlyph {

namespace {
std::string ReplaceEscapedBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end, or before any other character, is copied as it stands.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string Trim(const std::string& s) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) {
        ++b;
    }
    while (e > b && blank(s[e - 1])) {
        --e;
    }
    return s.substr(b, e - b);
}
} // namespace

void OrvRichGlyphLabel::SetText(std::string value) {
    value = ReplaceEscapedBreaks(value);
    // Compared after the conversion, since the stored text holds real line breaks; the raw value
    // would differ on every call.
    if (value == RichLabel::text()) {
        return;
    }
    RichLabel::SetText(std::move(value));
    if (!NotLocalize) {
        AssignLangFont();
    }
}

void OrvRichGlyphLabel::AssignLangFont() {
    const std::string material = fontSharedMaterial;
    std::string langFont = Language::GetRGXFont();
    // An empty answer for the font or the material leaves the label's current one in place.
    if (!langFont.empty()) {
        font = std::move(langFont);
    }
    if (!material.empty()) {
        std::string langMaterial = Language::GetRGXFontMaterial(material);
        if (!langMaterial.empty()) {
            fontSharedMaterial = std::move(langMaterial);
        }
    }
    const LanguageCode language = Language::currentLanguage();
    if (language == LanguageCode::JA || language == LanguageCode::KO) {
        fontStyle = Engine::FontStyles::Normal;
        if (language == LanguageCode::JA) {
            SetLineSpacing(0.0f);
        }
    }
    SetAllDirty();
}

void OrvRichGlyphLabel::LocaliseAuthoredText() {
    if (localised_ || !Engine::Application::isPlaying()) {
        return;
    }
    // Set even when NotLocalize skips the work, so clearing that flag later does not start a
    // translation.
    localised_ = true;
    if (!NotLocalize) {
        if (!RichLabel::text().empty()) {
            SetText(OrvCore::OrvLocalization::Get(Trim(RichLabel::text())));
        }
        // Needed besides the call inside SetText, which returns early when the translation equals
        // the authored text and is not reached at all for an empty text.
        AssignLangFont();
    }
}

void OrvRichGlyphLabel::OnEnable() {
    RichLabel::OnEnable();
    // A label enabled while it is still being built has no text yet: it waits for its start.
    if (!RichLabel::text().empty()) {
        LocaliseAuthoredText();
    }
}

void OrvRichGlyphLabel::Start() {
    LocaliseAuthoredText();
    // Labels never take presses meant for the buttons under or around them.
    raycastTarget = false;
}

} // namespace RGlyph
