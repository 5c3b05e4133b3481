/*
 * Builds a banner from its registered prefab and shows a localised text in it; given a positive
 * time, Update counts that down and starts the hide. Both ways of closing meet in PlayHide, and
 * once the hide is over the callback runs and the object is destroyed. While autoHiding is set,
 * the input-lock scope follows the object's enabled state through OnEnable and OnDisable.
 */
#include "ui/popups/BannerController.h"

#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "ui/screens/UIPrefabs.h"

BannerController* BannerController::CreateAndShowBanner(Engine::GameObject* parent,
                                                        const std::string& bannerText, float autoHideTime) {
    Engine::GameObject* prefab = UIPrefabs::GetPrefab(PREFAB_NAME);
    if (!prefab) {
        return nullptr;
    }
    Engine::GameObject* banner = ScenicExtensions::InstantiateAsChild(parent, prefab);
    auto* controller = banner ? banner->GetComponent<BannerController>() : nullptr;
    if (controller) {
        controller->ShowBanner(bannerText, autoHideTime);
    }
    return controller;
}

BannerController* BannerController::CreateAndShowBanner(Engine::Transform* parent,
                                                        const std::string& bannerText, float autoHideTime) {
    return CreateAndShowBanner(parent ? parent->gameObject() : nullptr, bannerText, autoHideTime);
}

void BannerController::ShowBanner(const std::string& bannerText, float hideAfter) {
    if (RGlyph::OrvRichGlyphLabel* label = val_BannerText.Get()) {
        label->SetText(OrvCore::OrvLocalization::Get(bannerText));
    }
    if (UITweenController* tween = ShowBannerTween.Get()) {
        tween->Play();
    }
    if (hideAfter > 0.0f) {
        autoHideTime = hideAfter;
        lock_.autoHiding = true;
        // A second show replaces the count rather than adding one.
        lock_.scope.reset();
        // An inactive banner takes no count here; autoHiding is already true, so OnEnable takes it
        // later.
        if (isActiveAndEnabled()) {
            lock_.scope.emplace();
        }
    }
}

void BannerController::OnEnable() {
    // The scope test keeps a count that ShowBanner has already taken from being replaced.
    if (lock_.autoHiding && !lock_.scope) {
        lock_.scope.emplace();
    }
}

void BannerController::OnDisable() {
    lock_.scope.reset();
}

void BannerController::Update() {
    if (autoHideTime <= 0.0f) {
        return;
    }
    autoHideTime -= Engine::Time::deltaTime();
    // With 0.1 s left and a delta of 0.25 the value becomes -0.15: the hide starts in this frame,
    // and the test at the top stops later frames from asking again.
    if (autoHideTime <= 0.0f) {
        PlayHide([this] {
            lock_.autoHiding = false;
            lock_.scope.reset();
            OnBannerHideComplete();
        });
    }
}

void BannerController::NoCoroutineBannerClose() {
    PlayHide([this] { OnBannerHideComplete(); });
}

void BannerController::PlayHide(std::function<void()> then) {
    if (hiding_) {
        return;
    }
    // Never cleared, so a banner hides once and a second close request is dropped along with its
    // callback.
    hiding_ = true;
    UITweenController* tween = HideBannerTween.Get();
    if (!tween) {
        // Without a hide tween there is nothing to wait for; waiting would keep the lock forever.
        then();
        return;
    }
    // The callers' lambdas capture a bare this, so they run just while this Ref still tests true
    // when the tween ends.
    Engine::Ref<BannerController> self(this);
    tween->PlayWithCallback(
        [self, then = std::move(then)] {
            if (self) {
                then();
            }
        },
        true);
}

void BannerController::OnBannerHideComplete() {
    if (onBannerHideComplete) {
        onBannerHideComplete();
    }
    Destroy(gameObject());
}
