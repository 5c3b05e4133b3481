// A short-lived banner text that slides in over a screen and can hide itself after a time. A banner
// that hides itself holds one count of the input lock from the moment it shows until its hide tween
// has ended (or until it is destroyed, whichever comes first). While its object is inactive (its
// screen was deactivated) it holds none: nothing would count down meanwhile.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "ui/input/InputLock.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"

class BannerController : public Engine::Behaviour {
public:
    // The banner layout's short name in the UI registry.
    static constexpr const char* PREFAB_NAME = "frontEnd_banner";

    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_BannerText;
    Engine::Ref<UITweenController> ShowBannerTween;
    Engine::Ref<UITweenController> HideBannerTween;
    // Run when the banner has hidden, just before it is destroyed.
    std::function<void()> onBannerHideComplete;
    // Seconds left before the banner hides itself; -1: never.
    float autoHideTime = -1.0f;

    // Makes the registry's banner under parent and shows it; nullptr when the layout is missing.
    static BannerController* CreateAndShowBanner(Engine::GameObject* parent, const std::string& bannerText,
                                                 float autoHideTime);
    static BannerController* CreateAndShowBanner(Engine::Transform* parent, const std::string& bannerText,
                                                 float autoHideTime);

    // Shows the localised text; with autoHideTime above 0 the banner hides itself after that long.
    void ShowBanner(const std::string& bannerText, float autoHideTime);
    // Hides a banner shown without auto-hide.
    void NoCoroutineBannerClose();
    void OnBannerHideComplete();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void PlayHide(std::function<void()> then);

    // The input-lock count held while an auto-hiding banner is up; copies of a banner hold none.
    struct HeldLock {
        HeldLock() = default;
        HeldLock(const HeldLock&) {}
        HeldLock& operator=(const HeldLock&) { return *this; }
        std::optional<InputLock::Scope> scope;
        bool autoHiding = false; // from ShowBanner until the hide tween has ended
    };
    HeldLock lock_;
    bool hiding_ = false;
};
