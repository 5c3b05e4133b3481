#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "ui/UIAssets.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace {

// A tween group of one timed position tween, built inactive and woken complete.
UITweenController* TimedGroup(const std::string& name, Engine::Transform* parent, float seconds) {
    Engine::GameObject* go = ScreenLayout::Box(name, parent, {0, 0}, {10, 10});
    // Adding the components while the object is inactive puts off their waking until the tween has
    // its target, duration and end value.
    go->SetActive(false);
    auto* group = go->AddComponent<UITweenController>();
    group->DisableInput = false;
    auto* tween = go->AddComponent<TweenPosition>();
    // The cast gives null if the box's transform is not a RectTransform.
    tween->target.Reset(dynamic_cast<Engine::RectTransform*>(go->transform()));
    tween->duration = seconds;
    tween->to = Engine::Vector3(10, 0, 0);
    go->SetActive(true);
    return group;
}

TEST(Fades, ADarkenRunsItsCallbackWhileDarkThenBrightens) {
    Engine::Testing::World world;
    Engine::GameObject* root = ScreenLayout::ScreenRoot("Background");
    auto* bg = root->AddComponent<GlobalBGScreenFadeController>();
    bg->DarkenTween.Reset(TimedGroup("Darken", root->transform(), 0.2f));
    bg->BrightenTween.Reset(TimedGroup("Brighten", root->transform(), 0.2f));
    std::vector<std::string> seen;
    // The callback notes whether the brighten is already playing, so "dark" proves it ran between
    // the two tweens. The 0.3 s replace the group's own 0.2 s: after 0.25 s nothing may have been
    // called yet, and after 0.35 s it must have been.
    bg->DarkenPanel([&] { seen.push_back(bg->BrightenTween->AnyTweenPlaying() ? "bright" : "dark"); }, 0.3f);
    world.StepSeconds(0.25f);
    EXPECT_TRUE(seen.empty()); // the darken took the new duration
    world.StepSeconds(0.1f);
    EXPECT_EQ(seen, std::vector<std::string>{"dark"});
    EXPECT_TRUE(bg->IsAnimationActive()); // the brighten follows
}

// A loader whose pictures arrive at once, faded in.
class ArrivingAssets final : public UIAssets {
public:
    // Keeps every request in order, so a test can tell that a repeated path was not loaded again.
    std::vector<std::string> loads;
    void LoadLooseTextureToImage(const std::string& path, Engine::Image* image, const LoadTextureCallback&,
                                 const std::any&, bool) override {
        loads.push_back(path);
        image->SetSprite(Engine::Sprite::Create(path, {1024, 1024}));
        // Leaves the image as a finished load would: enabled and opaque, with its red, green and
        // blue unchanged. The callback is ignored.
        image->SetEnabled(true);
        Engine::Color c = image->color();
        c.a = 1;
        image->SetColor(c);
    }
    // Materials get a texture of the path's name, except for paths listed as missing.
    std::vector<std::pair<std::string, Engine::Material*>> materialLoads;
    // Looked up by the material and raw image loads, but not by the loose image load above.
    std::vector<std::string> missing;
    void LoadLooseTextureToMaterial(const std::string& path, Engine::Material* material,
                                    const LoadTextureCallback& callback) override {
        materialLoads.emplace_back(path, material);
        std::shared_ptr<Engine::Texture> texture;
        if (std::find(missing.begin(), missing.end(), path) == missing.end()) {
            texture = std::make_shared<Engine::Texture>();
            texture->name = path;
            material->SetTexture("_MainTex", texture);
        }
        // Called for a missing path too, with a null texture, so the caller still learns that the
        // load has ended.
        if (callback) {
            callback(path, texture, {});
        }
    }
    // Raw images are named after the path, except for paths listed as missing.
    std::vector<std::pair<std::string, Engine::RawImage*>> rawLoads;
    void LoadLooseTextureToRawImage(const std::string& path, Engine::RawImage* rawImage,
                                    const LoadTextureCallback&) override {
        rawLoads.emplace_back(path, rawImage);
        // A missing path is still recorded as a request, but the image's texture name is left
        // untouched.
        if (std::find(missing.begin(), missing.end(), path) == missing.end()) {
            rawImage->texture = path;
        }
    }
};

TEST(Fades, AFeaturePictureReplacesTheDefaultBackgroundOnceFadedIn) {
    Engine::Testing::World world;
    ArrivingAssets assets;
    UIAssets::Install(&assets);
    // Declared after the loader and so destroyed before it, which means UIAssets never points at a
    // loader that is gone.
    struct Uninstall {
        ~Uninstall() { UIAssets::Install(nullptr); }
    } uninstall;
    Engine::GameObject* root = ScreenLayout::ScreenRoot("Background");
    auto* bg = root->AddComponent<GlobalBGScreenFadeController>();
    Engine::GameObject* def = ScreenLayout::Fill("Default", root->transform());
    bg->DefaultBackground.Reset(def);
    Engine::GameObject* odl = ScreenLayout::Fill("Feature", root->transform());
    bg->ODLBackground.Reset(ScreenLayout::Paint(odl, Engine::Color::white()));
    odl->SetActive(false);

    bg->SetODLBackground("UI/Backgrounds/Store");
    // The default must stay until the feature picture has faded in, or the screen would show a
    // gap. It is switched off only after the steps below.
    EXPECT_TRUE(def->activeSelf());
    world.StepSeconds(0.4f);
    EXPECT_FALSE(def->activeSelf());
    EXPECT_EQ(bg->ODLBackground->sprite()->name, "UI/Backgrounds/Store");
    bg->SetODLBackground("UI/Backgrounds/Store"); // the same path changes nothing
    EXPECT_EQ(assets.loads, std::vector<std::string>{"UI/Backgrounds/Store"});
    EXPECT_FALSE(def->activeSelf());
    bg->SetODLBackground("");
    // The default is back within the call, with no step in between.
    EXPECT_TRUE(def->activeSelf());
}

TEST(Fades, FadeVisibilityFadesOnceAndEndsInTheAskedState) {
    Engine::Testing::World world;
    Engine::GameObject* root = ScreenLayout::ScreenRoot("Root");
    Engine::GameObject* target = ScreenLayout::Box("Target", root->transform(), {0, 0}, {100, 100});
    target->SetActive(false);
    FadeVisibility* fader = FadeVisibility::InitFader(root, target, nullptr, 0.2f);
    // Passing an existing fader returns that one and makes no second. Its 0.2 s also stand: with
    // the 1.0 s given here, the alpha could not have reached 1 after the 0.25 s stepped below.
    EXPECT_EQ(FadeVisibility::InitFader(root, target, fader, 1.0f), fader);
    fader->SetVisible(true);
    EXPECT_TRUE(target->activeSelf());
    world.StepSeconds(0.1f);
    const float halfway = fader->canvasGroup->alpha();
    fader->SetVisible(true); // already fading up: no second fade
    // Brings the time to 0.25 s since the first call. Had the second call begun a new 0.2 s fade
    // at 0.1 s, it would run until 0.3 s and the alpha would still be below 1.
    world.StepSeconds(0.15f);
    EXPECT_GT(halfway, 0.0f);
    EXPECT_EQ(fader->canvasGroup->alpha(), 1.0f);
    // The tween component is taken off the target once the fade is over.
    EXPECT_EQ(target->GetComponent<TweenAlpha>(), nullptr);
    fader->SetVisible(false);
    world.StepSeconds(0.3f);
    // The target is deactivated at the end of the fade down, not at the start, or there would be
    // nothing to see fading.
    EXPECT_FALSE(target->activeSelf());
    EXPECT_EQ(fader->canvasGroup->alpha(), 0.0f);
}

TEST(Fades, AnInterruptedFadeTurnsBackFromTheAlphaItReached) {
    struct Case {
        const char* what;
        bool startVisible;
    };
    for (const Case c : {Case{"a fade down turned up", true}, Case{"a fade up turned down", false}}) {
        SCOPED_TRACE(c.what);
        // Each case gets its own world, so no tween or object of the first reaches the second.
        Engine::Testing::World world;
        Engine::GameObject* root = ScreenLayout::ScreenRoot("Root");
        Engine::GameObject* target = ScreenLayout::Box("Target", root->transform(), {0, 0}, {100, 100});
        target->SetActive(c.startVisible);
        FadeVisibility* fader = FadeVisibility::InitFader(root, target, nullptr, 0.2f);
        // Tells the fader the state it starts from, so the SetVisible that follows is a real
        // change.
        fader->SetTargetActive(c.startVisible);
        fader->SetVisible(!c.startVisible);
        world.StepSeconds(0.1f);
        const float reached = fader->canvasGroup->alpha();
        // The fade must be caught clearly in its middle. Near either end, a jump to the full or
        // empty alpha would be too small to notice.
        ASSERT_GT(reached, 0.2f);
        ASSERT_LT(reached, 0.8f);

        fader->SetVisible(c.startVisible);
        const float sign = c.startVisible ? 1.0f : -1.0f; // the way the alpha must go now
        float last = fader->canvasGroup->alpha();
        EXPECT_NEAR(last, reached, 1e-4f) << "the fade turns back where the first one was";
        for (int frame = 0; frame < 20; ++frame) {
            world.Step();
            const float now = fader->canvasGroup->alpha();
            // The sign turns both directions into one check. Going up from 0.5 to 0.6 gives 0.1;
            // going down from 0.5 to 0.4 gives -1 * -0.1 = 0.1 as well. A step the wrong way comes
            // out negative, and the small margin only absorbs rounding.
            EXPECT_GE(sign * (now - last), -1e-6f) << "frame " << frame << ": " << last << " -> " << now;
            last = now;
        }
        EXPECT_EQ(fader->canvasGroup->alpha(), c.startVisible ? 1.0f : 0.0f);
        EXPECT_EQ(target->activeSelf(), c.startVisible);
        EXPECT_EQ(target->GetComponent<TweenAlpha>(), nullptr);
    }
}

TEST(Fades, ACanvasFaderComesBackToTheAlphaItFound) {
    struct Case {
        bool hadGroup;
        float startAlpha;
    };
    // One object brings its own group at 0.6 and the other has none, for which full alpha counts
    // as the start.
    for (const Case c : {Case{true, 0.6f}, Case{false, 1.0f}}) {
        Engine::Testing::World world;
        Engine::GameObject* go = ScreenLayout::ScreenRoot("Faded");
        if (c.hadGroup) {
            go->AddComponent<Engine::CanvasGroup>()->SetAlpha(c.startAlpha);
        }
        auto* fader = go->AddComponent<CanvasFader>();
        fader->FadeStart(0.2f);
        world.StepSeconds(0.3f);
        // In the second case this group was added by the fader itself.
        EXPECT_EQ(go->GetComponent<Engine::CanvasGroup>()->alpha(), 0.0f);
        fader->FadeBackIn(0.2f);
        world.StepSeconds(0.1f);
        // Halfway back means half of the alpha found at the start, so about 0.3 for the first case
        // and 0.5 for the second.
        EXPECT_NEAR(go->GetComponent<Engine::CanvasGroup>()->alpha(), c.startAlpha / 2, 0.1f);
        world.StepSeconds(0.2f);
        // The fader removes itself when it is done. It also takes away a group it added, but
        // leaves one that was there before.
        EXPECT_EQ(go->GetComponent<CanvasFader>(), nullptr);
        auto* group = go->GetComponent<Engine::CanvasGroup>();
        EXPECT_EQ(group != nullptr, c.hadGroup);
        if (group) {
            EXPECT_FLOAT_EQ(group->alpha(), c.startAlpha);
        }
    }
}

// The curtain a scene places: hidden and letting taps through until a fade brings it in, its
// colour as asked, gone again after the fade out.
TEST(Fades, ThePlacedCurtainFadesInAndOutInTheAskedColour) {
    Engine::Testing::World world;
    ScreenFadeController* curtain = ScreenFadeController::Build();
    world.Step();
    Engine::GameObject* plane = curtain->FadePlane->gameObject();
    EXPECT_FALSE(plane->activeInHierarchy());
    EXPECT_FALSE(curtain->canvasGroup->blocksRaycasts());

    // Counted rather than flagged, so a callback that ran twice would fail the test.
    int shown = 0;
    // The second argument picks the colour: true gives white here, and false gives black for the
    // hide below.
    curtain->ShowBlackFade([&] { ++shown; }, true);
    EXPECT_TRUE(curtain->IsAnimationActive());
    world.StepSeconds(0.35f);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(plane->activeInHierarchy());
    EXPECT_FLOAT_EQ(curtain->canvasGroup->alpha(), 1.0f);
    EXPECT_EQ(curtain->FadePlane->color(), Engine::Color::white());

    int hidden = 0;
    curtain->HideBlackFade([&] { ++hidden; }, false);
    // The colour changes within the call, before the fade out has advanced.
    EXPECT_EQ(curtain->FadePlane->color(), Engine::Color::black());
    world.StepSeconds(0.35f);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(plane->activeInHierarchy());
    EXPECT_FALSE(curtain->IsAnimationActive());
}

// The front end's placed background: a darken veils it and lifts the veil again, with the
// caller's work done while dark; the raw picture scrolls on the physics clock.
TEST(Fades, ThePlacedBackgroundDarkensAroundTheCallbackAndScrolls) {
    Engine::Testing::World world;
    ArrivingAssets assets;
    UIAssets::Install(&assets);
    // The ASSERT below can leave the test early, and the destructor still uninstalls the loader.
    struct Uninstall {
        ~Uninstall() { UIAssets::Install(nullptr); }
    } uninstall;
    GlobalBGScreenFadeController* bg = GlobalBGScreenFadeController::Build();
    world.Step();
    // The scrolling picture is fetched into the raw image when the background starts.
    ASSERT_EQ(assets.rawLoads.size(), 1u);
    EXPECT_EQ(assets.rawLoads[0].first, "UI/Backgrounds/WRAP_GenericBackground");
    EXPECT_EQ(assets.rawLoads[0].second, bg->StaticRawBackground.Get());
    EXPECT_EQ(bg->StaticRawBackground->texture, "UI/Backgrounds/WRAP_GenericBackground");
    // Read before any further time passes, as the starting point for the scroll check at the end.
    const float x0 = bg->StaticRawBackground->uvRect.x;
    // No alpha is negative, so a callback that never ran fails the comparison below.
    float veilAtCallback = -1;
    // The veil is reached through the first darken tween's target, so the test reads the very
    // group being faded.
    auto* veil =
        bg->DarkenTween->Tweens()->front()->target->gameObject()->GetComponent<Engine::CanvasGroup>();
    bg->DarkenPanel([&] { veilAtCallback = veil->alpha(); }, 0.2f);
    world.StepSeconds(0.25f);
    // The veil is at its darkest at 0.6 rather than 1, and the callback runs when it has got
    // there.
    EXPECT_FLOAT_EQ(veilAtCallback, 0.6f);
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(veil->alpha(), 0.0f);
    EXPECT_FALSE(bg->IsAnimationActive());
    EXPECT_GT(bg->StaticRawBackground->uvRect.x, x0);
}

// A picture that is not there leaves the raw image without a texture name: it keeps its plain
// colour instead of naming a picture it does not show.
TEST(Fades, TheBackgroundWithoutItsPictureNamesNone) {
    Engine::Testing::World world;
    ArrivingAssets assets;
    // Must be listed before the first step, because the picture is requested when the background
    // starts.
    assets.missing = {GlobalBGScreenFadeController::kGenericBackground};
    UIAssets::Install(&assets);
    struct Uninstall {
        ~Uninstall() { UIAssets::Install(nullptr); }
    } uninstall;
    GlobalBGScreenFadeController* bg = GlobalBGScreenFadeController::Build();
    world.Step();
    // One request only: the failed picture is not asked for again.
    EXPECT_EQ(assets.rawLoads.size(), 1u);
    EXPECT_EQ(bg->StaticRawBackground->texture, "");
}

} // namespace
