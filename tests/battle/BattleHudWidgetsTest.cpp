// HUD widgets of a match: the health bar, damage numbers sharing their tween slots, the action
// fly-out, the superstar boost tile and the attachment of HUD elements to a fighter's bones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/hud/BattleHudWidgets.h"
#include "characters/visuals/OpponentUIAttach.h"
#include "characters/visuals/WrestlerModel.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace {

using Label = RGlyph::OrvRichGlyphLabel;

// With no parent given, the label sits on a root object. The RectTransform is added first, so the
// label finds it on its object from the start.
Label* MakeLabel(const char* name, Engine::Transform* parent = nullptr) {
    auto* go = Engine::GameObject::Create(name, parent);
    go->AddComponent<Engine::RectTransform>();
    return go->AddComponent<Label>();
}

// A tween group that runs for the given seconds.
UITweenController* MakeTween(const std::string& name, float seconds, Engine::Transform* parent = nullptr) {
    auto* go = Engine::GameObject::Create(name, parent);
    // The object stays inactive until the fade has its range, length and target and the controller
    // is on it. Activating it earlier would let the tween wake up half configured.
    go->SetActive(false);
    auto* rect = go->AddComponent<Engine::RectTransform>();
    go->AddComponent<Engine::CanvasGroup>();
    auto* fade = go->AddComponent<TweenAlpha>();
    fade->from = 0.0f;
    fade->to = 1.0f;
    fade->duration = seconds;
    fade->target.Reset(rect);
    auto* tween = go->AddComponent<UITweenController>();
    tween->DisableInput = false;
    go->SetActive(true);
    return tween;
}

// DamageIndicator::playingList is static and outlives a test, so it is emptied after each one.
// Slots left taken would shift the slot numbers the next test expects. gtest destroys the
// fixture's members after TearDown, so the world still exists while the list is cleared.
class HudWidgets : public ::testing::Test {
protected:
    void TearDown() override { DamageIndicator::playingList = {}; }
    Engine::Testing::World world;
};

// The bar is wired by hand instead of from its template, which fixes the track at 400 wide. Every
// expected width is then current / full * 400, held between 0 and 400.
TEST_F(HudWidgets, TheHealthBarFillsItsTrackAndWritesTheValue) {
    auto* bar = Engine::GameObject::Create("Bar")->AddComponent<HealthBarScript>();
    auto* track =
        Engine::GameObject::Create("Track", bar->transform())->AddComponent<Engine::RectTransform>();
    track->SetSizeDelta({400, 20});
    auto* fill =
        Engine::GameObject::Create("Fill", track->transform())->AddComponent<Engine::RectTransform>();
    bar->healthBarTrackRect = track;
    bar->healthBarFillRect = fill;
    bar->Val_FillText = MakeLabel("Value", bar->transform());

    struct Case {
        float current, full;
        // When set, this text replaces the number, even if the fraction is asked for as well. The
        // fill still follows the values: 75 of 100 gives 300 under "KO".
        std::optional<std::string> overrideText;
        bool fraction;
        // The fill uses the unrounded value and is clamped, while the text is rounded and not
        // clamped. So 50.5 of 200 gives 101 wide but reads "50", and 250 of 200 stops at 400 but
        // reads "250".
        float width;
        const char* text;
    } cases[] = {
        {50, 200, std::nullopt, true, 100, "50/200"},
        {50.5f, 200, std::nullopt, false, 101, "50"}, // halves round to even
        {250, 200, std::nullopt, false, 400, "250"},
        {-5, 200, std::nullopt, false, 0, "-5"},
        {10, 0, std::nullopt, true, 0, "10/0"}, // no full value: an empty bar, never a ratio of zero
        {75, 100, std::string("KO"), true, 300, "KO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bar->SetHealth(c.current, c.full, c.overrideText, c.fraction);
        EXPECT_FLOAT_EQ(fill->rect().width, c.width);
        EXPECT_EQ(bar->Val_FillText->text(), c.text);
        // With a usable track width SetHealth sizes the fill itself, so nothing is left for a
        // later frame.
        EXPECT_FALSE(bar->barNeedsRefresh);
    }

    // Before layout the track has no width: the fill waits for it.
    track->SetSizeDelta({-10, 20});
    // The bar has to remember 1 of 4 while the track is unusable. Two steps leave the refresh
    // pending. Once the track is 200 wide, a single step gives 200 * 1 / 4 = 50 without another
    // SetHealth call.
    bar->SetHealth(1, 4);
    EXPECT_TRUE(bar->barNeedsRefresh);
    world.Step(2);
    EXPECT_TRUE(bar->barNeedsRefresh);
    track->SetSizeDelta({200, 20});
    world.Step(1);
    EXPECT_FALSE(bar->barNeedsRefresh);
    EXPECT_FLOAT_EQ(fill->rect().width, 50);
}

// The shared bar is made from its template under the short name, fills the place it is made in
// and shows the health there; a registry's own path for the name is kept.
TEST_F(HudWidgets, TheSharedHealthBarIsMadeFromItsTemplateAndFillsItsPlace) {
    // The prefab paths are static. They are reset here and again at the end, so that neither an
    // earlier test's paths nor the made-up one below leaks into another test.
    UIPrefabs::Reset();
    auto* place = Engine::GameObject::Create("Place")->AddComponent<Engine::RectTransform>();
    place->SetSizeDelta({300, 24});
    HealthBarScript* bar = HealthBarScript::CreateHealthBar(place->transform());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->transform()->parent(), place->transform());
    // The test has not registered the name itself, so the path must be in place once
    // CreateHealthBar has run.
    EXPECT_EQ(UIPrefabs::Paths.at(HealthBarScript::prefabName), HealthBarScript::kTemplatePath);
    ASSERT_TRUE(bar->healthBarTrackRect && bar->healthBarFillRect && bar->Val_FillText && bar->FillBar);
    // The track takes its width from the 300 wide place, which makes the fill for 50 of 200 come
    // to 75.
    EXPECT_FLOAT_EQ(bar->healthBarTrackRect->rect().width, 300);
    bar->SetHealth(50, 200, std::nullopt, true);
    EXPECT_FLOAT_EQ(bar->healthBarFillRect->rect().width, 75);
    EXPECT_EQ(bar->Val_FillText->text(), "50/200");
    EXPECT_NE(HealthBarScript::CreateHealthBar(place->transform()), bar) << "each call makes a bar of its own";

    UIPrefabs::Reset();
    UIPrefabs::Paths[HealthBarScript::prefabName] = "UI/Elsewhere/no_such_bar";
    // The name already has a path here, so registering must leave that entry alone.
    // CreateHealthBar then follows it and returns null, a result its callers have to expect.
    HealthBarScript::RegisterTemplate();
    EXPECT_EQ(UIPrefabs::Paths.at(HealthBarScript::prefabName), "UI/Elsewhere/no_such_bar");
    EXPECT_EQ(HealthBarScript::CreateHealthBar(place->transform()), nullptr) << "the registry's path has no template";
    UIPrefabs::Reset();
}

TEST_F(HudWidgets, DamageNumbersOfASideTakeSuccessiveSlotsUntilAllHaveFinished) {
    // The slot an indicator gets picks its tween, and so how long it lives. On side 0 the slots
    // last 0.1, 0.2 and 0.3 seconds; side 1 has a single tween of 0.1. Setup comes last because it
    // needs the label and both tween lists.
    auto make = [&](int damage, int side) {
        auto* go = Engine::GameObject::Create("Damage");
        auto* indicator = go->AddComponent<DamageIndicator>();
        indicator->damageLabel = MakeLabel("Label", go->transform());
        for (int i = 0; i < 3; ++i) {
            indicator->tweenControllers_P1.push_back(
                MakeTween("P1_" + std::to_string(i), 0.1f + 0.1f * i, go->transform()));
        }
        indicator->tweenControllers_P2.push_back(MakeTween("P2", 0.1f, go->transform()));
        indicator->Setup(side, damage);
        return indicator;
    };
    // The indicators are held by Ref because they are destroyed when their tween ends. A Ref then
    // tests false, where a raw pointer would dangle.
    Engine::Ref<DamageIndicator> first = make(120, 0);
    EXPECT_EQ(first->damageLabel->text(), "120");
    EXPECT_EQ(first->damageLabel->color(), (Engine::Color{1, 0, 0, 1}));
    Engine::Ref<DamageIndicator> second = make(-35, 0);
    // The sign of the damage chooses the colour, and the text shows the amount without it.
    EXPECT_EQ(second->damageLabel->text(), "35");
    EXPECT_EQ(second->damageLabel->color(), (Engine::Color{0, 1, 0, 1})) << "healing is green";
    // A side's list holds one entry for each indicator started, whose value is the slot it took.
    EXPECT_EQ(DamageIndicator::playingList[0], (std::vector<int>{0, 1}));
    make(7, 1);
    EXPECT_EQ(DamageIndicator::playingList[1], (std::vector<int>{0}));
    make(9, 5); // only sides 0 and 1 animate
    EXPECT_EQ(DamageIndicator::playingList[0].size(), 2u);

    // At 0.15 seconds the first tween (0.1) is over and the second (0.2) still runs. The finished
    // entry turns into -1 instead of being erased, so the second keeps its position in the list.
    world.StepSeconds(0.15f);
    EXPECT_FALSE(first) << "an indicator goes when its tween ends";
    EXPECT_TRUE(second);
    EXPECT_EQ(DamageIndicator::playingList[0], (std::vector<int>{-1, 1}));
    // At 0.35 seconds in all, the last tween of the side has ended. Only then is the list emptied,
    // which lets numbering start again at slot 0.
    world.StepSeconds(0.2f);
    EXPECT_FALSE(second);
    EXPECT_TRUE(DamageIndicator::playingList[0].empty());
    EXPECT_TRUE(DamageIndicator::playingList[1].empty());
    make(1, 0);
    EXPECT_EQ(DamageIndicator::playingList[0], (std::vector<int>{0})) << "slot 0 again";

    // An indicator without tweens shows the number and stays.
    auto* bare = Engine::GameObject::Create("Bare")->AddComponent<DamageIndicator>();
    // The one entry belongs to the indicator made just before, so this one took no slot. It has no
    // label set either, and Setup must cope with that.
    bare->Setup(0, 3);
    EXPECT_EQ(DamageIndicator::playingList[0].size(), 1u);
}

TEST_F(HudWidgets, HudElementsPinAboveTheBoneOfTheirKindOnceTheModelHasIt) {
    auto* modelObject = Engine::GameObject::Create("Model");
    auto* model = modelObject->AddComponent<WrestlerModel>();
    auto* root = Engine::GameObject::Create("Root", modelObject->transform())->transform();
    root->SetPosition({1, 2, 3});
    auto* muzzle = Engine::GameObject::Create("Muzzle", modelObject->transform())->transform();
    muzzle->SetPosition({0, 5, 0});

    // The expected positions are the bone's plus a height that depends on the type: the health bar
    // sits 60 above the root (2 + 60 = 62), the insignia 10 above the muzzle (5 + 10 = 15).
    struct Case {
        OpponentUIAttachType type;
        Engine::Transform* bone;
        Engine::Vector3 at;
    } cases[] = {{OpponentUIAttachType::HealthBar, root, {1, 62, 3}},
                 {OpponentUIAttachType::Insignia, muzzle, {0, 15, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        // Both bones are cleared for each case, since the case before leaves them set and the
        // element would otherwise bind during Init.
        model->RootBone.Reset();
        model->MuzzleBone.Reset();
        auto* attach = Engine::GameObject::Create("Hud")->AddComponent<OpponentUIAttach>();
        attach->Init(nullptr, c.type, model);
        EXPECT_FALSE(attach->mInitDone) << "no bone yet";
        world.Step(2);
        EXPECT_FALSE(attach->mInitDone);
        model->RootBone = root;
        model->MuzzleBone = muzzle;
        world.Step(1);
        ASSERT_TRUE(attach->mInitDone) << "set-up is retried each frame and binds once the bone is there";
        EXPECT_EQ(attach->AttachParam.attachBone.Get(), c.bone);
        EXPECT_EQ(attach->transform()->position(), c.at);
        // Each case moves just its own bone, so the second still finds the muzzle where it was
        // first placed.
        c.bone->SetPosition(c.bone->position() + Engine::Vector3{0, 1, 0});
        world.Step(1);
        EXPECT_EQ(attach->transform()->position(), (c.at + Engine::Vector3{0, 1, 0}))
            << "it follows the bone";
    }
    auto* orphan = Engine::GameObject::Create("Hud")->AddComponent<OpponentUIAttach>();
    // Without a model there is nothing to bind to. The retry in the next frame must cope with the
    // null and leave set-up undone.
    orphan->Init(nullptr, OpponentUIAttachType::HealthBar, nullptr);
    world.Step(1);
    EXPECT_FALSE(orphan->mInitDone);
}

TEST_F(HudWidgets, TheFlyoutCallsBackAtOnceWithoutItsTween) {
    auto* flyout = Engine::GameObject::Create("Flyout")->AddComponent<CharacterActionFlyout>();
    int called = 0;
    // No show tween is assigned, so the callback runs inside Show, before it returns.
    flyout->Show(true, [&] { ++called; });
    EXPECT_TRUE(flyout->isShowing);
    EXPECT_EQ(called, 1);
    flyout->HideTween = MakeTween("Hide", 0.1f, flyout->transform());
    // With a hide tween the state flips at once but the callback waits for the tween. The count
    // stays at 1 until the 0.2 second step has passed the tween's 0.1 seconds.
    flyout->Show(false, [&] { ++called; });
    EXPECT_FALSE(flyout->isShowing);
    EXPECT_EQ(called, 1);
    world.StepSeconds(0.2f);
    EXPECT_EQ(called, 2);
    flyout->FXOriginPoint = flyout->transform();
    EXPECT_EQ(flyout->GetCharacterPortrait(), flyout->transform());
}

TEST_F(HudWidgets, TheSuperstarBoostTileShowsItsRarityInStars) {
    auto* tile = Engine::GameObject::Create("Tile")->AddComponent<BattleSuperstarInfoBoostTileController>();
    tile->BoostText = MakeLabel("Text", tile->transform());
    auto* iconObject = Engine::GameObject::Create("Icon", tile->transform());
    tile->BoostIcon = iconObject->AddComponent<Engine::Image>();
    tile->StarsGridObject = Engine::GameObject::Create("Stars", tile->transform());
    for (int i = 0; i < 5; ++i) {
        tile->RarityStars.push_back(Engine::GameObject::Create("Star", tile->StarsGridObject->transform())
                                        ->AddComponent<Engine::Image>());
    }
    // The stars are switched in list order: a rarity of 3 leaves the first three of five on and
    // turns the rest off.
    tile->Populate("", "+10% power", 3);
    EXPECT_EQ(tile->BoostText->text(), "+10% power");
    EXPECT_FALSE(iconObject->activeSelf()) << "no icon name";
    EXPECT_TRUE(tile->StarsGridObject->activeSelf());
    std::vector<bool> shown;
    for (const auto& star : tile->RarityStars) {
        shown.push_back(star->gameObject()->activeSelf());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, false}));
    // A rarity of 0 hides the whole grid, not just the single stars.
    tile->Populate("", "none", 0);
    EXPECT_FALSE(tile->StarsGridObject->activeSelf());

    auto* partner = Engine::GameObject::Create("Partner")->AddComponent<PartnerAbilityIcon>();
    // Until Init is called the slot reads -1, which cannot be mistaken for a real slot 0.
    EXPECT_EQ(partner->Slot, -1);
    partner->Init(2, 5);
    EXPECT_EQ(partner->Slot, 2);
    EXPECT_EQ(partner->allPlayersIndex, 5);
}

} // namespace
