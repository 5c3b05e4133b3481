// What the language store reads of a language's font holder (a component of the downloaded
// content): the language it serves, its font asset and the materials drawn with it.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/data/LanguageCode.h"

class LanguageFont {
public:
    virtual ~LanguageFont() = default;
    virtual LanguageCode ServedLanguage() const = 0;
    virtual const std::string& GetFontAsset() const = 0;
    // The material to draw instead of originalMaterial; none when the font has no match.
    virtual std::optional<std::string> GetFontMaterial(std::string_view originalMaterial) const = 0;
};
