/*
 * Drives a loading placeholder through its whole life: it is built under an image, fades in on the
 * image's pivot, then fades out and is removed. A helper wires the group, tween and script
 * together, and each test steps its own simulated world and reads the result. The Engine::Ref
 * handles returned by the helper test false once their object is gone, which is how removal is
 * observed.
 */
#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/LoadingODLScript.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace {

struct Placeholder {
    Engine::Ref<Engine::RectTransform> parent;
    Engine::Ref<LoadingODLScript> script;
    Engine::Ref<Engine::CanvasGroup> group;
};

// An image's placeholder as the picture loader places it: a faded group under the image, off its
// parent's pivot, with a fade-in of fadeIn seconds.
Placeholder MakePlaceholder(float fadeTime, float fadeIn) {
    Placeholder p;
    auto* image = Engine::GameObject::Create("Image");
    p.parent.Reset(image->AddComponent<Engine::RectTransform>());
    p.parent->SetPivot({0.0f, 1.0f});
    auto* go = Engine::GameObject::Create("Placeholder", image->transform());
    // The object stays inactive until every field is assigned, so whatever runs on activation
    // finds the finished wiring.
    go->SetActive(false);
    auto* rect = go->AddComponent<Engine::RectTransform>();
    // Starts off zero so that the later check for a zero position proves the script moved it.
    rect->SetLocalPosition({12.0f, -7.0f, 0.0f});
    p.group.Reset(go->AddComponent<Engine::CanvasGroup>());
    auto* fade = go->AddComponent<TweenAlpha>();
    fade->from = 0.0f;
    fade->to = 1.0f;
    fade->duration = fadeIn;
    fade->target.Reset(rect);
    auto* tween = go->AddComponent<UITweenController>();
    tween->DisableInput = false;
    p.script.Reset(go->AddComponent<LoadingODLScript>());
    p.script->topAlpha = p.group;
    p.script->FadeInTween.Reset(tween);
    p.script->FadeTime = fadeTime;
    go->SetActive(true);
    return p;
}

TEST(LoadingODL, FadesInOnItsParentsPivotAndKeepsThere) {
    Engine::Testing::World world;
    Placeholder p = MakePlaceholder(0.1f, 0.2f);
    world.Step();
    auto* rect = Engine::AsRectTransform(p.group->transform());
    EXPECT_EQ(rect->pivot(), (Engine::Vector2{0.0f, 1.0f}));
    EXPECT_EQ(rect->localPosition(), Engine::Vector3{});
    EXPECT_FALSE(p.script->isFadeInComplete);
    world.StepSeconds(0.3f);
    EXPECT_TRUE(p.script->isFadeInComplete);

    rect->SetLocalPosition({3.0f, 4.0f, 0.0f});
    world.Step();
    EXPECT_EQ(rect->localPosition(), Engine::Vector3{}) << "a moved overlay is put back";
}

TEST(LoadingODL, FadeAndDestroyFadesOutThenRemovesThePlaceholder) {
    struct Case {
        const char* name;
        float fadeTime;
        bool enabled;
        std::vector<float> alphas; // after each 0.04 s frame while it lives
    };
    // With 0.1 s to fade and 0.04 s frames, alpha is 1 - 0.04/0.1 = 0.6, then 1 - 0.08/0.1 = 0.2;
    // the third frame reaches 0.12 s, past the fade time, and the placeholder is gone.
    const Case cases[] = {
        {"fades over its fade time", 0.1f, true, {0.6f, 0.2f}},
        {"no fade time goes at the first frame", 0.0f, true, {}},
        {"a disabled placeholder goes at once", 0.1f, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::World world;
        Placeholder p = MakePlaceholder(c.fadeTime, 0.0f);
        world.Step();
        p.script->SetEnabled(c.enabled);
        p.script->FadeAndDestroy();
        for (float alpha : c.alphas) {
            world.Step(1, 0.04f);
            // Stops the test here if the placeholder went early, before its group is dereferenced.
            ASSERT_TRUE(p.script);
            EXPECT_NEAR(p.group->alpha(), alpha, 1e-4f);
        }
        world.Step(1, 0.04f);
        EXPECT_FALSE(p.script);
        EXPECT_TRUE(p.parent) << "only the placeholder goes, not the image";
    }
}

} // namespace
