// The new-skin presentation: each skin in turn is marked presented and logged once, then the
// presentation closes itself; continue presents the rest at once; the close happens even while the
// screen stack has work queued; two skins sharing an icon the image already shows do not stall it;
// a skin its racer wears loses its mark, one it does not wear keeps it, presented.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SkinScreensFixture.h"
#include "engine/ui/Graphic.h"
#include "roster/skins/SkinUnlockPresentationController.h"

namespace RosterTest {
namespace {

using Presentation = SkinUnlockPresentationController;
using Lines = std::vector<std::string>;

class SkinPresentation : public SkinScreensFixture {
protected:
    // Queued and stepped until the screen is there, its start delay not yet over.
    Presentation* Begin(const std::vector<std::string>& skins, bool isAuto = false) {
        for (const std::string& id : skins) {
            marks->Add(id);
        }
        Presentation::Show(skins, isAuto);
        world.StepUntil([this] { return manager->GetScreen(Presentation::kShortName) != nullptr; }, 30);
        return dynamic_cast<Presentation*>(manager->GetScreen(Presentation::kShortName));
    }
    bool Owed(const std::string& id) const {
        const auto owed = marks->GetSkinIDsForUnlockPresentation("");
        return std::find(owed.begin(), owed.end(), id) != owed.end();
    }
};

TEST_F(SkinPresentation, EachSkinIsPresentedInTurnAndThePresentationClosesItself) {
    Presentation* screen = Begin({"Skin_1", "Skin_3"});
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(JourneyWith("skin presentation").empty());
    EXPECT_FALSE(screen->skinIcon->enabled()) << "no icon is drawn before the first one has come";
    world.StepSeconds(0.6f);
    EXPECT_EQ(JourneyWith("skin presentation"), (Lines{"skin presentation Skin_1"})) << "one skin per tween";
    EXPECT_FALSE(Owed("Skin_1"));
    EXPECT_TRUE(Owed("Skin_3"));
    world.StepSeconds(0.6f);
    Settle();
    EXPECT_EQ(JourneyWith("skin presentation"), (Lines{"skin presentation Skin_1", "skin presentation Skin_3"}));
    EXPECT_FALSE(OnStack(Presentation::kShortName));
    for (const char* id : {"Skin_1", "Skin_3"}) {
        EXPECT_TRUE(marks->IsMarked(id)) << id << ": presented, still new until chosen";
        EXPECT_FALSE(Owed(id)) << id;
    }
}

// The start delay: 0.3 s when the presentation comes by itself, else 0.1 s.
TEST_F(SkinPresentation, AnAutomaticPresentationStartsLater) {
    struct Case {
        bool isAuto;
        bool startedAfterTwoTenths;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.isAuto ? "automatic" : "asked for");
        Presentation* screen = Begin({"Skin_1"}, c.isAuto);
        ASSERT_NE(screen, nullptr);
        world.StepSeconds(0.2f);
        EXPECT_EQ(screen->SequenceStarted(), c.startedAfterTwoTenths);
        world.StepSeconds(0.2f);
        EXPECT_TRUE(screen->SequenceStarted());
        screen->OnClickContinue();
        Settle();
    }
}

TEST_F(SkinPresentation, ContinuePresentsEverySkinLeftOnceAndCloses) {
    Presentation* screen = Begin({"Skin_1", "Skin_3"});
    ASSERT_NE(screen, nullptr);
    world.StepSeconds(0.2f); // the first skin's tween is playing
    ASSERT_TRUE(JourneyWith("skin presentation").empty());
    screen->OnClickContinue();
    screen->OnClickContinue();
    EXPECT_EQ(JourneyWith("skin presentation"), (Lines{"skin presentation Skin_1", "skin presentation Skin_3"}));
    EXPECT_TRUE(marks->GetSkinIDsForUnlockPresentation("").empty());
    Settle();
    EXPECT_FALSE(OnStack(Presentation::kShortName));
    world.StepSeconds(1.0f);
    EXPECT_EQ(JourneyWith("skin presentation").size(), 2u) << "a late tween end presents nothing again";
}

// A push queued behind the presentation keeps the stack busy; the presentation closes all the same.
TEST_F(SkinPresentation, TheCloseHappensEvenWhileTheStackHasWorkQueued) {
    Presentation* screen = Begin({"Skin_1"});
    ASSERT_NE(screen, nullptr);
    world.StepSeconds(0.2f);
    manager->QueuePush("cover");
    screen->OnClickContinue();
    Settle();
    EXPECT_FALSE(OnStack(Presentation::kShortName));
    EXPECT_TRUE(OnStack("cover"));
}

// The loader skips an icon the image already shows and never calls back: the skin counts as loaded.
TEST_F(SkinPresentation, TwoSkinsSharingTheIconShownAlreadyDoNotStallIt) {
    Presentation* screen = Begin({"Skin_1", "Skin_2"});
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->skinIcon);
    screen->skinIcon->SetSprite(Engine::Sprite::Create("ODLSprite___UI/SkinIcons/SkinIcon_Shared", {64, 64}));
    world.StepSeconds(1.5f);
    Settle();
    EXPECT_EQ(JourneyWith("skin presentation"), (Lines{"skin presentation Skin_1", "skin presentation Skin_2"}));
    EXPECT_FALSE(OnStack(Presentation::kShortName));
}

TEST_F(SkinPresentation, AWornSkinLosesItsMarkAndAnUnwornOneKeepsItPresented) {
    racer->SkinID = "Skin_1";
    Presentation* screen = Begin({"Skin_1", "Skin_3", "Skin_Gone"});
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->SkinIDs(), (Lines{"Skin_1", "Skin_3"})) << "a skin the table lacks is left out";
    screen->OnClickContinue();
    Settle();
    EXPECT_FALSE(marks->IsMarked("Skin_1"));
    EXPECT_TRUE(marks->IsMarked("Skin_3"));
    EXPECT_EQ(marks->GetStackType("Skin_3"), SkinStackType::New);
    EXPECT_FALSE(Owed("Skin_3"));
}

} // namespace
} // namespace RosterTest
