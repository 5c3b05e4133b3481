// The find-item dialogue and its where-to-get list: the health pack's bank increase never divides
// by a ratio that is not positive, a dialogue left by its frame tells its caller false once, and
// the unlocked places are listed first.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/tweens/UITweenController.h"
#include "engine/testing/World.h"
#include "menus/finditem/FindDialogueLinks.h"
#include "menus/finditem/RewardRedirectList.h"
#include "store/FindItemController.h"

namespace {

// Holds the find-item code to four small rules by feeding it values and comparing what comes back.
// Three of the tests call static functions and need no scene; the closing test makes a World
// first, because its dialogue is a component on a game object.
TEST(FindItemRules, TheBankIncreaseIsZeroForARatioThatIsNotPositive) {
    // The results match 1 / ratio with the fraction dropped: 0.3 gives 3.33 and so 3, 2.0 gives
    // 0.5 and so 0. NaN compares false with everything, so a guard written as ratio <= 0 would let
    // it through.
    const std::pair<float, int> cases[] = {{0.25f, 4}, {0.3f, 3}, {1.0f, 1}, {2.0f, 0},
                                           {0.0f, 0},  {-0.5f, 0}, {std::nanf(""), 0}};
    for (const auto& [ratio, increase] : cases) {
        EXPECT_EQ(FindItemController::HealthPackCapIncrease(ratio), increase) << ratio;
    }
}

TEST(FindItemRules, ClosingByTheFrameTellsTheCallerFalseOnce) {
    Engine::Testing::World world;
    auto* dialogue = Engine::GameObject::Create("find")->AddComponent<FindItemController>();
    std::vector<bool> heard;
    dialogue->OnFinishConvert = [&heard](bool success) { heard.push_back(success); };
    dialogue->CloseScreen();
    // A second close must stay silent: another call would add a second entry to heard.
    dialogue->CloseScreen();
    EXPECT_EQ(heard, std::vector<bool>{false});
}

TEST(FindItemRules, UnlockedPlacesComeFirstInTheirOwnOrder) {
    RewardRedirectList::Links links;
    for (const bool locked : {true, false, true, false}) {
        // The list's size before the push becomes the day, so days 0 and 2 are locked, 1 and 3
        // open.
        auto link = std::make_shared<FindDialogueDailyRewardLinkData>(int(links.size()));
        link->bModeLocked = locked;
        links.push_back(link);
    }
    RewardRedirectList::UnlockedFirst(links);
    std::vector<int> days;
    for (const auto& link : links) {
        days.push_back(static_cast<FindDialogueDailyRewardLinkData&>(*link).targetDay);
    }
    // Both halves keep their order; an unstable sort could give 3, 1.
    EXPECT_EQ(days, (std::vector<int>{1, 3, 0, 2}));
}

TEST(FindItemRules, AQuestLinkNamesItsDifficultyAndAnUnknownOneNothing) {
    // Values on both sides of the range 0 to 2 give an empty key.
    const std::pair<int, const char*> cases[] = {{0, "!!MODE_NORMAL"}, {1, "!!MODE_HARD"}, {2, "!!MODE_HELL"},
                                                 {3, ""}, {-1, ""}};
    for (const auto& [difficulty, key] : cases) {
        EXPECT_EQ(FindDialogueLinkData::GetDifficultyModeText(difficulty), std::string(key)) << difficulty;
    }
}

} // namespace
