/*
 * Checks the full-screen blocker in its two roles: a cover that takes touches meant for the screen
 * beneath it, and a first-playable panel where a car, level and track are chosen before a PVE race
 * is started. The fixture sets the feature gate, then builds either a small blocker by hand or, in
 * the last test, the front end's own. The gate has to be set before the blocker runs its first
 * frame, as that is when the panel is shown or hidden. Choices are kept in statics of the blocker
 * and a started race shows up as the static PendingBattle, so both are reset around the tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/features/FeatureGateDataManager.h"
#include "engine/ui/UiFixture.h"
#include "modes/racing/BattleGameZU.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "ui/input/FullscreenBlocker.h"
#include "ui/screens/ScreenLayout.h"

using namespace Engine;
using namespace UiTest;

namespace {

class Blocker : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        BattleGameZU::PendingBattle.reset();
        // The choices are static and outlive any blocker, so one test's taps would otherwise
        // decide which car the next test finds highlighted.
        FullscreenBlocker::selectedCar = FullscreenBlocker::selectedLevel = FullscreenBlocker::selectedTrack =
            0;
    }
    void TearDown() override {
        GameSegmentationManager::Instance().FeatureGates.clear();
        GameSegmentationManager::Instance().ResetIsReady();
        FeatureGateDataManager::Instance().Unload();
        BattleGameZU::PendingBattle.reset();
        // The base fixture is torn down last, mirroring SetUp, where it comes first.
        UiFixture::TearDown();
    }
    static void FirstPlayable(bool on) {
        GameSegmentationManager& segmentation = GameSegmentationManager::Instance();
        // Marks the segmentation as ready by hand, so its gate list can be used without a service
        // answering.
        segmentation.IsReady = true;
        segmentation.FeatureGates =
            on ? std::vector<std::string>{"first_playable"} : std::vector<std::string>{};
        FeatureGateDataManager::Instance().Unload();
        // The table names a different gate, with false in both fields, so the difference between
        // on and off lies in the segmentation list alone.
        FeatureGateDataManager::Instance().Load(std::string(R"([{"id": "chatV2", "a": false, "f": false}])"));
    }
    // A blocker with one cover, one first-playable panel, a tutorial panel and three cars.
    FullscreenBlocker* Make() {
        auto* go = MakeBox("blocker", root(), {0, 0}, {1000, 2000});
        auto* blocker = go->AddComponent<FullscreenBlocker>();
        cover = MakeBox("cover", go->transform(), {0, 0}, {1000, 2000});
        // Starts hidden, so that the cover test can see SetActive(true) turn it on.
        cover->SetActive(false);
        blocker->mRoots = {Ref<GameObject>(cover)};
        panel = MakeBox("first playable", go->transform(), {0, 0}, {1000, 2000});
        blocker->FirstPlayableRoots = {Ref<GameObject>(panel)};
        tutorial = MakeBox("tutorial", panel->transform(), {0, 0}, {500, 500});
        blocker->FirstPlayableTutorialRoot.Reset(tutorial);
        for (int i = 0; i < 3; ++i) {
            blocker->carSelections.emplace_back(
                AddImage(MakeBox("car", panel->transform(), {0, 0}, {10, 10})));
        }
        return blocker;
    }
    std::vector<bool> Cars(FullscreenBlocker* b) const {
        std::vector<bool> shown;
        for (const auto& image : b->carSelections) {
            // Reads each image's own flag, not whether its parents are shown, so the highlight can
            // be checked apart from the panel.
            shown.push_back(image->gameObject()->activeSelf());
        }
        return shown;
    }

    // These point into the blocker made last. They are stale once it is destroyed, until Make is
    // called again.
    GameObject *cover = nullptr, *panel = nullptr, *tutorial = nullptr;
};

} // namespace

TEST_F(Blocker, CoversShowAndHideTogether) {
    FirstPlayable(false);
    auto* blocker = Make();
    blocker->SetActive(true);
    EXPECT_TRUE(cover->activeSelf());
    blocker->SetActive(false);
    EXPECT_FALSE(cover->activeSelf());
}

TEST_F(Blocker, WithTheGateOffTheFirstPlayableFrontEndStaysHiddenAndStartsNothing) {
    FirstPlayable(false);
    auto* blocker = Make();
    Frame();
    EXPECT_FALSE(panel->activeSelf());
    // The handlers are called directly, as if a tap had reached the hidden panel, to show that the
    // gate is respected there too.
    blocker->OnTapStart(2);
    blocker->OnTapCloseTutorial();
    EXPECT_FALSE(BattleGameZU::PendingBattle);
}

TEST_F(Blocker, WithTheGateOnChoicesAreHighlightedAndKeptAndStartRacesPve) {
    FirstPlayable(true);
    auto* blocker = Make();
    Frame();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(tutorial->activeSelf());
    // The choice starts at 0, so the first car is highlighted before any tap.
    EXPECT_EQ(Cars(blocker), (std::vector<bool>{true, false, false}));
    blocker->OnTapCar(2);
    EXPECT_EQ(Cars(blocker), (std::vector<bool>{false, false, true}));
    blocker->OnTapCar(7); // outside the row: nothing highlighted
    EXPECT_EQ(Cars(blocker), (std::vector<bool>{false, false, false}));
    // Moves to a valid car other than the first, so the next blocker's highlight cannot be
    // mistaken for the starting choice.
    blocker->OnTapCar(1);

    // A new blocker (after a scene change) shows the earlier choice.
    Object::DestroyImmediate(blocker->gameObject());
    auto* again = Make();
    Frame();
    EXPECT_EQ(Cars(again), (std::vector<bool>{false, true, false}));

    again->OnTapStart(4);
    ASSERT_TRUE(BattleGameZU::PendingBattle);
    EXPECT_EQ(BattleGameZU::PendingBattle->matchMode, MatchMode::PVE);
    // The pending battle carries no line-up of its own.
    EXPECT_FALSE(BattleGameZU::PendingBattle->racers);
    EXPECT_EQ(BattleGameZU::PendingBattle->adPlacement, QFAdsPlacementType::Invalid);
}

// The front end's own blocker, driven through its controls as a finger would: with the gate on,
// tapping a choice moves its row's highlight and the start control races; the shown cover takes a
// tap meant for a screen's button under it, and hiding it lets the tap through again.
TEST_F(Blocker, TheFrontEndsBlockerIsTappedThroughItsControlsAndItsCoverTakesEveryTouch) {
    FirstPlayable(true);
    FullscreenBlocker* blocker = FullscreenBlocker::Build();
    Frame(2);
    auto highlighted = [](const std::vector<Ref<Image>>& row) {
        std::vector<bool> shown;
        for (const auto& image : row) {
            shown.push_back(image->gameObject()->activeSelf());
        }
        return shown;
    };
    ASSERT_EQ(blocker->trackSelections.size(), 3u);
    EXPECT_FALSE(blocker->FirstPlayableTutorialRoot->activeSelf());
    ASSERT_TRUE(Testing::TapButton("Track 3"));
    Frame();
    // Labels count from 1 and choices from 0: tapping "Track 3" highlights the third image and
    // stores 2. The car row must stay as it was, since each row has its own choice.
    EXPECT_EQ(highlighted(blocker->trackSelections), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(FullscreenBlocker::selectedTrack, 2);
    EXPECT_EQ(highlighted(blocker->carSelections), (std::vector<bool>{true, false, false}));
    ASSERT_TRUE(Testing::TapButton("START"));
    Frame();
    ASSERT_TRUE(BattleGameZU::PendingBattle);
    EXPECT_EQ(BattleGameZU::PendingBattle->matchMode, MatchMode::PVE);
    Object::DestroyImmediate(blocker->gameObject());

    // With the gate off the panel stays hidden; the cover alone covers a screen.
    FirstPlayable(false);
    // Clears the battle started above, so that the last check of this test speaks for the part
    // with the gate off.
    BattleGameZU::PendingBattle.reset();
    int taps = 0;
    GameObject* screen = ScreenLayout::ScreenRoot("Screen", 5);
    ScreenLayout::MakeButton("Play", screen->transform(), {0, 0}, {400, 200}, "Play")
        ->onClick.AddListener([&] { ++taps; });
    blocker = FullscreenBlocker::Build();
    Frame(2);
    EXPECT_FALSE(blocker->FirstPlayableRoots[0]->activeSelf());
    EXPECT_EQ(Testing::FindButtonByLabel("START"), nullptr);
    // The point is worked out while the button is uncovered. Tapping a point, instead of the
    // button by name, lets whatever lies on top take the touch.
    const auto play = Testing::ScreenPointOf(Testing::FindButtonByLabel("Play")->gameObject());
    ASSERT_TRUE(play);
    blocker->SetActive(true);
    Testing::TapAt(*play);
    Frame();
    EXPECT_EQ(taps, 0);
    blocker->SetActive(false);
    Testing::TapAt(*play);
    Frame();
    // The same point now reaches the button. Exactly 1 also shows that the covered tap was dropped
    // and not delivered late.
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(BattleGameZU::PendingBattle);
}
