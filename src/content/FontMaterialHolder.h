// The font holder of one language: its font asset and the materials drawn with it. Assets are
// named here; the text components resolve the names.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/FontAssetManager.h"
#include "core/data/LanguageCode.h"
#include "core/data/LanguageFont.h"
#include "engine/objects/Component.h"

class FontMaterialHolder : public Engine::Component, public LanguageFont {
public:
    // The language this holder serves.
    LanguageCode Language = LanguageCode::N;
    std::string FontAsset;
    std::vector<std::string> FontMaterials;

    // The fonts tried for glyphs FontAsset lacks: the font manager's, given once.
    mutable std::vector<std::string> FallbackTable;
    mutable bool mIsFallbackSet = false;

    LanguageCode ServedLanguage() const override { return Language; }
    // Gives the font the manager's fallbacks once, when the manager exists by then.
    void AssignFallbackFonts() const {
        if (!mIsFallbackSet && FontAssetManager::HasInstance()) {
            FallbackTable = FontAssetManager::Instance()->FallbackFonts;
            mIsFallbackSet = true;
        }
    }
    const std::string& GetFontAsset() const override {
        AssignFallbackFonts();
        return FontAsset;
    }
    // The first of FontMaterials whose name ends with the part of originalMaterial's name from its
    // first underscore on; none when that name has no underscore or nothing matches.
    std::optional<std::string> GetFontMaterial(std::string_view originalMaterial) const override {
        std::size_t underscore = originalMaterial.find('_');
        if (underscore == std::string_view::npos) {
            return std::nullopt;
        }
        std::string_view suffix = originalMaterial.substr(underscore);
        for (const std::string& m : FontMaterials) {
            if (m.size() >= suffix.size() && std::string_view(m).substr(m.size() - suffix.size()) == suffix) {
                return m;
            }
        }
        return std::nullopt;
    }
};
