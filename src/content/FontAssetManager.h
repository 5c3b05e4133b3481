// The font bundle of the languages that draw with a downloaded font (Japanese, Korean, Russian),
// and the fallback fonts every language font is given.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/platform/Bundle.h"
#include "engine/objects/Routine.h"

class FontAssetManager : public OrvCore::Singleton<FontAssetManager> {
public:
    using Callback = std::function<void(const std::shared_ptr<Engine::AssetBundle>&, const std::any&)>;
    struct LoadAssetBundleCallbackParam {
        std::shared_ptr<Engine::AssetBundle> assetBundle;
    };

    // The fonts tried for glyphs a language font lacks, by name, in order.
    std::vector<std::string> FallbackFonts;
    std::shared_ptr<Engine::AssetBundle> cached;
    bool loadingSS = false;

    void Start() override;

    // The bundle of the current language's font, then the callback; the load runs on the
    // resource manager, so it outlives this component.
    Engine::RoutineHandle LoadFontAssetBundleAsync(Callback callback, std::any param);
    Engine::Routine LoadFontAssetBundleCoroutine(Callback callback, std::any param, std::string skinVisualId = {});
    static void LoadAssetBundleCallback(const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any& param);
    void LoadFontAssetCallback(const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any& param);
    void UnloadFontAssetBundle();
    void AssignFallbackFonts(Engine::FontAsset& font) const { font.fallbacks = FallbackFonts; }
    // The font bundle's name for the current language.
    static std::string FontBundleName();
};
