// The campaign's reward fly-in (its type, colours, flight and end) and the award token (amount,
// icon fit, collected state).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CampaignTesting.h"
#include "campaign/progress/MapExperienceController.h"
#include "campaign/tiles/AwardTokenTile.h"
#include "content/fx/ParticleCanvasController.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "navigation/BottomMenuController.h"
#include "navigation/TopMenuController.h"
#include "home/sidebar/SidebarLinksColumn.h"
#include "gear/economy/RewardEntry.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"

using CampaignTesting::Tables;
using CampaignTesting::TableTexts;

namespace {

// Shared base of both suites below. It gathers each line the journey log emits while a test runs,
// so a test can check what was logged as well as what is on screen.
class Journeyed : public ::testing::Test {
protected:
    Journeyed() {
        // The handler captures this, and the log it subscribes to is static and outlives the
        // fixture. The destructor therefore has to give the token back, or a line logged by a
        // later test would be pushed into a dead vector.
        token = Engine::Journey::lineLogged().Subscribe(
            [this](const std::string& line) { lines.push_back(line); });
    }
    ~Journeyed() override { Engine::Journey::lineLogged().Unsubscribe(token); }
    // Matches a whole line exactly, wherever it stands in the log. Nothing clears the lines within
    // a test, so a match shows that the line came at some point, not that it came last or once.
    bool Logged(const std::string& line) const {
        for (const auto& l : lines) {
            if (l == line) {
                return true;
            }
        }
        return false;
    }
    // Members are built in this order and destroyed in reverse, so the world exists before the
    // tables and outlasts them. The subscription ends in the destructor's body, before any member
    // goes.
    Engine::Testing::World world;
    Tables tables{TableTexts{}};
    std::vector<std::string> lines;
    Engine::SubscriptionToken token = 0;
};

// The fly-in from a parent placed at start; the last position it showed before it went.
struct Flight {
    Engine::Vector3 last;
    // Stays false when the frame limit runs out first; last is then a point in mid-flight rather
    // than the landing point.
    bool destroyed = false;
    MapExperienceController::RewardType type = MapExperienceController::RewardType::None;
    std::string amountText;
};

// Makes one fly-in under a fresh canvas, steps the world until the object is gone or 600 frames
// have passed, and returns what was seen on the way.
Flight Fly(Engine::Testing::World& world, Engine::Vector3 start, int amount,
           MapExperienceController::RewardType type, Engine::Vector3 end) {
    auto* parent =
        ScreenLayout::Box("Map", Engine::GameObject::Create("Canvas")->transform(), {0, 0}, {100, 100});
    MapExperienceController* fly = MapExperienceController::Create(parent->transform());
    // gtest's ASSERT macros need a function returning void, so a failed creation is recorded here
    // and the empty Flight is returned by hand.
    EXPECT_NE(fly, nullptr);
    Flight flight;
    if (!fly) {
        return flight;
    }
    // The start has to be in place before Populate: with type None the expected end is measured
    // from it, not from the end argument.
    fly->transform()->SetPosition(start);
    fly->Populate(0.1f, amount, type, end);
    // Read back after Populate, which can replace the type it was given: None comes back as
    // FactionXP.
    flight.type = fly->rewardType;
    flight.amountText = fly->textAmount ? fly->textAmount->text() : "";
    // The fly-in is destroyed during a step, which would leave the plain pointer dangling. The Ref
    // turns false instead, and that ends the loop.
    Engine::Ref<MapExperienceController> held(fly);
    for (int frame = 0; frame < 600 && held; ++frame) {
        // Sampled before the step, because the step may destroy the object. The last sample is
        // thus the position at the start of the frame in which it went.
        flight.last = held->transform()->position();
        world.Step();
    }
    flight.destroyed = !held;
    return flight;
}

} // namespace

// The suites carry the names of the classes they test; inside this namespace those names are the
// fixtures, and the classes are spelt with "::".
namespace map_experience_tests {

class MapExperienceController : public Journeyed {};

TEST_F(MapExperienceController, NoneFliesFactionXPAndWithoutABottomMenuEndsOneUnitAbove) {
    // The end point {500, 500} is passed but must not be used: from {10, 20} the flight finishes
    // at {10, 21}.
    const Flight flight =
        Fly(world, {10, 20, 0}, 25, ::MapExperienceController::RewardType::None, {500, 500, 0});
    EXPECT_EQ(flight.type, ::MapExperienceController::RewardType::FactionXP);
    EXPECT_EQ(flight.amountText, "25");
    EXPECT_TRUE(Logged("mapexp fly FactionXP 25"));
    EXPECT_TRUE(flight.destroyed) << "the fly-in goes when it lands";
    EXPECT_NEAR(flight.last.x, 10.0f, 1e-3f);
    EXPECT_NEAR(flight.last.y, 21.0f, 1e-3f);
}

TEST_F(MapExperienceController, HardCurrencyFliesToItsEndPoint) {
    // Here the end argument is used as it stands, without the one-unit lift of the faction XP
    // flights.
    const Flight flight =
        Fly(world, {0, 0, 0}, 1, ::MapExperienceController::RewardType::HardCurrency, {300, -40, 0});
    EXPECT_TRUE(Logged("mapexp fly HardCurrency 1"));
    EXPECT_TRUE(flight.destroyed);
    EXPECT_NEAR(flight.last.x, 300.0f, 1e-3f);
    EXPECT_NEAR(flight.last.y, -40.0f, 1e-3f);
}

TEST_F(MapExperienceController, FactionXPFliesOneUnitAboveTheBottomBarsItem) {
    auto* bar = Engine::GameObject::Create("BottomMenu")->AddComponent<BottomMenuController>();
    EXPECT_EQ(bar->GetMapExpMenuItemPosition(BottomMenuController::MapExperienceType::FactionXP),
              Engine::Vector3())
        << "zero without the item";
    auto* item = Engine::GameObject::Create("FactionXPItem");
    item->transform()->SetPosition({200, -800, 0});
    // Slot 0 is the one read for FactionXP; the landing point checked below comes from this item's
    // position.
    bar->nodeMapExperienceTargetRoot[0].Reset(item);
    world.Step(); // the bar starts shown
    // Set after the step, since the bar's own start, which leaves it shown, could otherwise
    // overwrite it.
    bar->mStatus = BottomMenuController::BottomMenuStatus::Hide;
    bar->FactionXP_RootNode.Reset(Engine::GameObject::Create("Root", bar->transform()));

    bar->CreateMapExpPresentation(20);
    EXPECT_TRUE(Logged("mapexp fly FactionXP 20"));
    ASSERT_EQ(bar->FactionXP_RootNode->transform()->childCount(), 1);
    Engine::Ref<::MapExperienceController> fly(bar->FactionXP_RootNode->transform()
                                                   ->GetChild(0)
                                                   ->gameObject()
                                                   ->GetComponent<::MapExperienceController>());
    ASSERT_TRUE(fly);
    Engine::Vector3 last;
    for (int frame = 0; frame < 900 && fly; ++frame) {
        last = fly->transform()->position();

        world.Step();
    }
    EXPECT_FALSE(fly) << "landed";
    EXPECT_NEAR(last.x, 200.0f, 1e-3f);
    // The item's -800 plus the one-unit lift.
    EXPECT_NEAR(last.y, -799.0f, 1e-3f);
}

TEST_F(MapExperienceController, AFollowedSideLinkFliesOneHardCurrencyToTheTopBarsCounterWhenItsPopupCloses) {
    auto* top = Engine::GameObject::Create("TopMenu")->AddComponent<TopMenuController>();
    top->MapExperience_RootNode.Reset(Engine::GameObject::Create("Root", top->transform()));
    auto* counter = Engine::GameObject::Create("HardCounter");
    counter->transform()->SetPosition({300, 800, 0});
    top->HardCurrencyTarget.Reset(counter);
    auto* column = Engine::GameObject::Create("Sidebar")->AddComponent<SidebarLinksColumn>();
    // Closing a popup starts a flight even when no link was followed, so this test has two fly-ins
    // under the same root.
    column->OnPopupClose();
    EXPECT_TRUE(Logged("mapexp fly HardCurrency 0")) << "without a followed link the amount is 0";
    column->OnClickSidebarLink();
    column->OnPopupClose();
    EXPECT_TRUE(Logged("mapexp fly HardCurrency 1"));
    world.StepSeconds(5.0f);
    EXPECT_EQ(top->MapExperience_RootNode->transform()->childCount(), 0) << "both landed and went";
}

TEST_F(MapExperienceController, TheBadgeEffectIsMadeOnTheButtonAndDrawnOnTheParticleCanvas) {
    auto* bar = Engine::GameObject::Create("BottomMenu")->AddComponent<BottomMenuController>();
    auto* canvasObject = Engine::GameObject::Create("ParticleCanvas");
    // The effect is given no layer of its own, so the 5 found on the copy must come from the
    // canvas.
    canvasObject->layer = 5;
    auto* canvas = canvasObject->AddComponent<ParticleCanvasController>();
    auto* effect = Engine::GameObject::Create("StackVfx");
    // The source effect is inactive, so the copy being active shows that ButtonStackVFX switches
    // it on.
    effect->SetActive(false);
    bar->ButtonStackVfxPrefab.Reset(effect);
    auto* button = Engine::GameObject::Create("RosterButton");
    button->transform()->SetPosition({120, -880, 0});
    bar->ButtonStackVFX(button);
    ASSERT_EQ(canvas->transform()->childCount(), 1);
    Engine::GameObject* made = canvas->transform()->GetChild(0)->gameObject();
    EXPECT_TRUE(made->activeSelf());
    EXPECT_EQ(made->layer, 5);
    EXPECT_EQ(made->transform()->position(), (Engine::Vector3{120, -880, 0})) << "where the button is";
    bar->ButtonStackVFX(nullptr); // nothing to put it on
    EXPECT_EQ(canvas->transform()->childCount(), 1);
}

// ---- award tokens --------------------------------------------------------------------------------

class AwardTokenTile : public Journeyed {
protected:
    AwardTokenTile() {
        auto* go =
            ScreenLayout::Box("Token", Engine::GameObject::Create("Canvas")->transform(), {0, 0}, {160, 80});
        tile = go->AddComponent<::AwardTokenTile>();
        tile->AwardIcon.Reset(ScreenLayout::ArtImage("Icon", go->transform(), {0, 0}, {90, 90}));
        tile->AmountText.Reset(ScreenLayout::BlankText("Amount", go->transform(), {0, 0}, {90, 40}, 20));
        auto* check = ScreenLayout::Box("Collected", go->transform(), {0, 0}, {30, 30});
        tile->CollectedIcon.Reset(ScreenLayout::Paint(check, Engine::Color::white()));
        // The fade works on the same object that serves as CollectedIcon, which is why a running
        // animation and SetCollected can compete for the mark.
        tile->CollectTween.Reset(ScreenLayout::Fade(check, go->transform(), "Collect", true, 0.3f, false));
        tile->leagueID = "L1";
    }
    ::AwardTokenTile* tile = nullptr;
};

// One tile takes all three rewards in turn, so the last case also proves that a text hidden by
// amount 0 comes back for amount 1, the smallest amount shown.
TEST_F(AwardTokenTile, TheAmountReadsPlusNAndHidesBelowOne) {
    struct Case {
        const char* reward;
        bool shown;
        const char* text;
    } cases[] = {{"SoftCurrency:12", true, "+ 12"},
                 {"SoftCurrency:0", false, nullptr},
                 {"HardCurrency:1", true, "+ 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        tile->Populate(std::make_shared<RewardEntry>(c.reward));
        EXPECT_EQ(tile->AmountText->gameObject()->activeSelf(), c.shown);
        if (c.text) {
            EXPECT_EQ(tile->AmountText->text(), c.text);
        }
        EXPECT_FALSE(tile->mIsCollected);
        EXPECT_FALSE(tile->CollectedIcon->gameObject()->activeSelf());
    }
}

// One scale serves both sides, 90 divided by the longer one: 200x100 is scaled by 0.45 to 90x45. A
// 50x50 sprite is enlarged to fill the box.
TEST_F(AwardTokenTile, TheSpritesLongSideTakesTheIconBox) {
    struct Case {
        Engine::Vector2 sprite;
        Engine::Vector2 fitted;
    } cases[] = {{{200, 100}, {90, 45}}, {{100, 200}, {45, 90}}, {{50, 50}, {90, 90}}};
    for (const Case& c : cases) {
        // The previous case left its fitted size on the icon, so the full box is restored first.
        tile->AwardIcon->rectTransform()->SetSizeDelta({90, 90});
        tile->AwardIcon->SetSprite(Engine::Sprite::Create("Reward", c.sprite));
        // The box travels in a std::any, which gives a value back only as the exact type stored,
        // so it has to be an Engine::Vector2.
        tile->LoadMapRewardSpriteCallback("Reward", nullptr, std::any(Engine::Vector2{90, 90}));
        EXPECT_EQ(tile->AwardIcon->rectTransform()->sizeDelta(), c.fitted);
    }
}

TEST_F(AwardTokenTile, CollectPlaysItsAnimationAndAPlayingAnimationKeepsTheMark) {
    tile->Populate(std::make_shared<RewardEntry>("SoftCurrency:200"));
    tile->Collect();
    EXPECT_TRUE(tile->mIsCollected);
    EXPECT_TRUE(Logged("award token L1 +200 collected"));
    // Without a running animation the next check would test nothing, so the test stops here if
    // none is playing.
    ASSERT_TRUE(tile->CollectTween->AnyTweenPlaying());
    tile->CollectedIcon->gameObject()->SetActive(false); // as the animation has it at this moment
    tile->SetCollected(true);
    EXPECT_FALSE(tile->CollectedIcon->gameObject()->activeSelf()) << "the running animation owns the mark";
    // Half a second outlasts the fade, so the same SetCollected(true) call now shows the mark
    // itself.
    world.StepSeconds(0.5f);
    tile->SetCollected(true);
    EXPECT_TRUE(tile->CollectedIcon->gameObject()->activeSelf());
    tile->SetCollected(false);
    EXPECT_FALSE(tile->CollectedIcon->gameObject()->activeSelf());
    EXPECT_FALSE(tile->mIsCollected);
}

} // namespace map_experience_tests
