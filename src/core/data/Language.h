// The language store behind every text lookup: the current language, the languages that can be
// chosen, the key-to-text map of the current language and its font holder. It initialises itself
// on first use from the built-in resources and the saved choice ("Vek_lastLanguage"), else the
// device language, else the settings' default.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/data/LanguageCode.h"
#include "engine/objects/Object.h"

namespace Engine {
class Asset;
class GameObject;
}
class LanguageFont;

// The localisation settings: the built-in resource "Languages/LocalizationSettings", a JSON
// record {"sheetTitles": [...], "useSystemLanguagePerDefault": bool, "defaultLangCode": text}.
struct LocalizationSettings {
    std::vector<std::string> sheetTitles;
    bool useSystemLanguagePerDefault = false;
    std::string defaultLangCode;
};

class Language {
public:
    // The sheet whose built-in resource makes a language available.
    static constexpr const char* baseSheetTtile = "General";
    static constexpr const char* kSavedLanguageKey = "Vek_lastLanguage";

    // The text of key in the current language, or key itself; a missing "!!" key is logged as an
    // error once per run ("no English text for <key>").
    static std::string Get(std::string_view key);
    // The text of key, none when the current language lacks it; a caller with its own fallback
    // asks this way, unreported.
    static std::optional<std::string> Find(std::string_view key);
    // With a sheet title the key itself (only the merged map is looked up).
    static std::string Get(std::string_view key, std::string_view sheetTitle);
    // A copy of the available code names, in enumeration order.
    static std::vector<std::string> GetLanguages();
    // The code whose name equals langCode in upper case (N when none).
    static bool SwitchLanguage(std::string_view langCode);
    // Switches when the code is available; otherwise logs an error and keeps the current language
    // (falling back to the first available one when there is none yet).
    static bool SwitchLanguage(LanguageCode code);
    // Rebuilds the text map of the current language (after the localisation table loads).
    static void ReloadLanguage();
    // The resource "FontAssets/<current code>/<name>" (the current language's own version of the
    // asset called name), or null when the content has none.
    static std::shared_ptr<Engine::Asset> GetAsset(std::string_view name);
    static std::string GetLanguageName(std::string_view code);
    // JA, KO and RU draw with a font from a downloadable bundle.
    static bool DoesNeedFontAssetODB();
    static void LoadFontAsset(LanguageCode code);
    // The font holder's asset and material names; empty when no holder is set.
    static std::string GetRGXFont();
    static std::string GetRGXFontMaterial(std::string_view material);
    static const LanguageFont* CurrentLangFont();

    static LanguageCode currentLanguage();
    static const LocalizationSettings& settings();

    // The device's system language (by its platform name) as a code; N for any other.
    static LanguageCode SystemLanguageToCode(std::string_view systemLanguage);

    // Forgets everything; the next use initialises again (tests, and a reload of the app).
    static void Reset();

private:
    static void EnsureInitialized();
    static void Initialize();
    static void Switch(LanguageCode code);
    static void ReadSheet(const std::string& document);
};
