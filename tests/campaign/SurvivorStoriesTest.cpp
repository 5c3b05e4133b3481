// The survivor stories list's rules: playable stories first, then the chosen order, descending
// unless reversed; the weak-team warning's names and when it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/screens/SurvivorStoriesController.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/tweens/UITweenController.h"
#include "engine/testing/World.h"

namespace {

using SortType = SurvivorStoriesController::SortType;

TEST(SurvivorStoriesRules, TheWarningNamesReadAsOneList) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, ""}, {{"A"}, "A"}, {{"A", "B"}, "A& B"}, {{"A", "B", "C"}, "A, B& C"}, {{"A", "B", "C", "D"}, "A, B, C& D"}};
    for (const auto& [names, text] : cases) {
        EXPECT_EQ(SurvivorStoriesTileScript::JoinNames(names), text);
    }
}

TEST(SurvivorStoriesRules, TheWarningShowsOnlyForAPlayableUnfinishedStoryTooStrongForTheTeam) {
    struct Case {
        bool unlocked, complete;
        int owned, recommended;
        bool warns;
    };
    const Case cases[] = {
        {true, false, 10, 20, true},  {true, false, 20, 20, false}, {true, true, 10, 20, false},
        {false, false, 10, 20, false}, {true, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SurvivorStoriesTileScript::ShowsWarning(c.unlocked, c.complete, c.owned, c.recommended), c.warns)
            << c.unlocked << c.complete << " " << c.owned << "/" << c.recommended;
    }
}

TEST(SurvivorStoriesRules, PlayableStoriesComeFirstThenMostStarsUnlessReversed) {
    Engine::Testing::World world;
    auto tile = [](bool unlocked, int stars) {
        auto* t = Engine::GameObject::Create("story")->AddComponent<SurvivorStoriesTileScript>();
        t->unlocked = unlocked;
        t->currentStars = stars;
        return t;
    };
    const auto* few = tile(true, 1);
    const auto* many = tile(true, 5);
    const auto* locked = tile(false, 9);
    EXPECT_TRUE(SurvivorStoriesController::Before(*many, *few, SortType::Stars, false));
    EXPECT_FALSE(SurvivorStoriesController::Before(*few, *many, SortType::Stars, false));
    EXPECT_TRUE(SurvivorStoriesController::Before(*few, *many, SortType::Stars, true));
    // A locked story never goes before a playable one, whichever the order.
    for (const bool reverse : {false, true}) {
        EXPECT_TRUE(SurvivorStoriesController::Before(*few, *locked, SortType::Stars, reverse));
        EXPECT_FALSE(SurvivorStoriesController::Before(*locked, *few, SortType::Stars, reverse));
    }
    // Equal values keep their order.
    EXPECT_FALSE(SurvivorStoriesController::Before(*few, *few, SortType::Stars, false));
}

} // namespace
