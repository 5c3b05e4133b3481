/*
 * Loads the font bundle of the current language, has the language store take its font, then lets
 * the bundle go. Start begins this only for languages that need a downloaded font. The load
 * routine takes the bundle from cached, from the bundle manager or from a fresh load, in that
 * order, and passes it to the callback. The flag loadingSS lets one fresh load run at a time.
 */
#include "content/FontAssetManager.h"

#include "content/OrvResourceManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/data/Language.h"

std::string FontAssetManager::FontBundleName() {
    return OrvCore::QFAssetBundleDownloader::GetBundleNameByPackageType(
        OrvCore::ODBPackageType::FONT_ASSET, LanguageCodeName(Language::currentLanguage()));
}

void FontAssetManager::Start() {
    if (Language::DoesNeedFontAssetODB()) {
        // The load runs on the resource manager and can end after this component is destroyed, so
        // the callback holds a checked reference instead of a bare this.
        Engine::Ref<FontAssetManager> self(this);
        LoadFontAssetBundleAsync(
            [self](const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any& param) {
                if (self) {
                    self->LoadFontAssetCallback(bundle, param);
                }
            },
            {});
    }
}

Engine::RoutineHandle FontAssetManager::LoadFontAssetBundleAsync(Callback callback, std::any param) {
    return OrvCore::OrvResourceManager::Instance()->StartRoutine(
        LoadFontAssetBundleCoroutine(std::move(callback), std::move(param)), "LoadFontAssetBundleCoroutine");
}

Engine::Routine FontAssetManager::LoadFontAssetBundleCoroutine(Callback callback, std::any param,
                                                              std::string skinVisualId) {
    (void)skinVisualId;
    Engine::Ref<FontAssetManager> self(this);
    if (!cached) {
        const std::string name = FontBundleName();
        // A bundle the bundle manager already holds is used directly, without waiting for another
        // load or setting the flag.
        if (auto held = OrvCore::OrvAssetBundleManager::Instance()->GetAssetBundleByName(name)) {
            cached = held;
        } else {
            // The wait also ends when this component is destroyed; otherwise the routine would
            // read the flag of an object that is gone.
            Engine::WaitUntil idle{[self] { return !self || !self->loadingSS; }};
            co_await std::move(idle);
            if (!self) {
                co_return;
            }
            loadingSS = true;
            // Cleared however the load ends: a routine stopped mid-load must not leave every later
            // font load waiting for it.
            struct Clear {
                // A checked reference, because the routine's frame may be destroyed after the
                // manager.
                Engine::Ref<FontAssetManager> owner;
                ~Clear() {
                    if (owner) {
                        owner->loadingSS = false;
                    }
                }
            } clear{self};
            // Shared between this routine and LoadAssetBundleCallback: the callback fills it in,
            // and it stays alive as long as either side holds it.
            auto result = std::make_shared<LoadAssetBundleCallbackParam>();
            OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
            // Named: a stopped routine must not destroy the call's temporaries twice.
            Engine::Routine load = resources->LoadAssetBundleCoroutine(
                false, name, &FontAssetManager::LoadAssetBundleCallback, std::any(result), true, false,
                resources->LoadSSFromODB() ? OrvCore::AssetBundleType::OnDemandBundle : OrvCore::AssetBundleType::None,
                false);
            co_await std::move(load);
            if (!self) {
                co_return;
            }
            // Null when the callback delivered no bundle; the caller's callback below still runs
            // and has to expect that.
            cached = result->assetBundle;
        }
    }
    if (callback) {
        callback(cached, param);
    }
}

void FontAssetManager::LoadAssetBundleCallback(const std::shared_ptr<Engine::AssetBundle>& bundle,
                                               const std::any& param) {
    // The pointer form of any_cast gives null on another type instead of throwing, so a foreign
    // param is ignored.
    if (auto* result = std::any_cast<std::shared_ptr<LoadAssetBundleCallbackParam>>(&param); result && *result) {
        (*result)->assetBundle = bundle;
    }
}

void FontAssetManager::LoadFontAssetCallback(const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any&) {
    // The font is taken before the bundle is unloaded, and is asked for even when no bundle came.
    Language::LoadFontAsset(Language::currentLanguage());
    if (bundle) {
        UnloadFontAssetBundle();
    }
}

void FontAssetManager::UnloadFontAssetBundle() {
    if (!cached) {
        return;
    }
    OrvCore::OrvAssetBundleManager::Instance()->UnloadAssetBundle(cached, false, false);
    // Forgetting the bundle makes the next load look for it again instead of handing out an
    // unloaded one.
    cached.reset();
}
