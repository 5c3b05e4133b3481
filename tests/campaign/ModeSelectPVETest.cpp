// The campaign's mode select carousel: which league it opens on, its arrows, the roster lock, the
// once-per-league unlock animation, the race tiles of each fill and the lines it tells; and the
// star progress of a circuit tile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CampaignTesting.h"
#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/tables/LeagueManager.h"
#include "campaign/tiles/CircuitTileCell.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testing/World.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "home/MainMenuController.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPVEProgressionData.h"
#include "tutorial/TutorialController.h"
#include "ui/tweens/UITweenController.h"

using CampaignTesting::Tables;
using CampaignTesting::TableTexts;
using Engine::DateTime;

namespace {

// Tables for a campaign of seven leagues, with table order as carousel order. With the clock in
// January 2026, five of them are both active and on the main line: A, B, Two, Many and
// League_FTUE.
TableTexts Carousel() {
    TableTexts t;
    t.templates = R"([{"MapNodeTemplateID": "T", "Q1": "A1", "Q2": "A2", "Q3": "A3"}])";
    // The order of the rows carries meaning for the tests: A has to come first and League_FTUE
    // last, because cycling past either end is checked by those IDs. Old sits between A and B, so
    // moving on from A to B also shows that a closed league is skipped.
    t.leagues = R"([
        {"ID": "A", "QuestLine": "Main", "Name": "!!LEAGUE_A", "MapNodeTemplateID_0": "T"},
        {"ID": "Old", "QuestLine": "Main", "StartTime1": "01/01/2020 00:00", "EndTime1": "01/31/2020 00:00"},
        {"ID": "B", "QuestLine": "Main", "RosterSizeRequirement": 1},
        {"ID": "Two", "QuestLine": "Main"},
        {"ID": "Many", "QuestLine": "Main"},
        {"ID": "Ev", "QuestLine": "Event"},
        {"ID": "League_FTUE", "QuestLine": "Main", "MapNodeTemplateID_0": "T"}
    ])";
    // The quest counts are picked for the tile layouts: three quests in A fill the three general
    // slots, two in Two switch to the pair layout, and four in Many are one more than there are
    // slots.
    t.quests[0] = R"([
        {"QuestID": "A1", "a0": "A", "o": 1}, {"QuestID": "A2", "a0": "A", "o": 2}, {"QuestID": "A3", "a0": "A", "o": 3},
        {"QuestID": "B1", "a0": "B", "o": 1},
        {"QuestID": "W1", "a0": "Two", "o": 1}, {"QuestID": "W2", "a0": "Two", "o": 2},
        {"QuestID": "M1", "a0": "Many", "o": 1}, {"QuestID": "M2", "a0": "Many", "o": 2},
        {"QuestID": "M3", "a0": "Many", "o": 3}, {"QuestID": "M4", "a0": "Many", "o": 4},
        {"QuestID": "F1", "a0": "League_FTUE", "o": 1}, {"QuestID": "F2", "a0": "League_FTUE", "o": 2}
    ])";
    return t;
}

// Builds the carousel screen by hand, without a prefab, on top of the tables and a save. Tests set
// the save through Win() or progress(), call the screen's methods directly, and read the result
// from the screen, its slots and the captured journey lines.
class ModeSelect : public ::testing::Test {
protected:
    // The fixed clock lies years after the end of Old's window. The tables are built in the
    // initialiser list, so they are in place before the body initiates the LeagueManager.
    ModeSelect() : tables(Carousel(), DateTime(2026, 1, 10, 12, 0, 0)) {
        auto* root = Engine::GameObject::Create("Managers");
        holder = root->AddComponent<PlayerInfoScript>();
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        root->AddComponent<LeagueManager>()->Initiate();
        // A static flag outlives the fixture, so it is set again for each test instead of being
        // taken as another suite left it.
        TutorialController::sFTUEComplete = true;
        // The settings store is reached through static calls too. Without this reset, a league
        // stored by one test could count as already shown in the next.
        Engine::SettingsStore::SetString(ModeSelectPVEController::kFurthestLeagueKey, "");

        auto* go = Engine::GameObject::Create("ModeSelect");
        screen = go->AddComponent<ModeSelectPVEController>();
        // Makes a named child of the screen's own object, so that the parts belong to the same
        // hierarchy as the screen.
        auto part = [go](const char* name) { return Engine::GameObject::Create(name, go->transform()); };
        screen->leftArrow.Reset(part("Left"));
        screen->rightArrow.Reset(part("Right"));
        screen->lockedOverlay.Reset(part("Locked"));
        screen->rosterText.Reset(part("Roster")->AddComponent<Engine::Text>());
        screen->leagueTitle.Reset(part("Title")->AddComponent<Engine::Text>());
        screen->completedMark.Reset(part("Done"));
        // Three slots for the general layout. They start without children, so whatever Tiles()
        // counts in them was put there by a fill.
        for (int i = 0; i < 3; ++i) {
            screen->raceTileParents.emplace_back(part("Slot")->transform());
        }
        // The two-quest layout has slots of its own, which lets a test tell from the child counts
        // which layout was used.
        for (int i = 0; i < 2; ++i) {
            screen->raceTileParents2Tile.emplace_back(part("PairSlot")->transform());
        }
        screen->generalDecorations.emplace_back(part("General"));
        screen->twoQuestDecorations.emplace_back(part("Pair"));
        // The callback captures this, so the token is kept for the destructor to end the
        // subscription.
        token = Engine::Journey::lineLogged().Subscribe(
            [this](const std::string& line) { lines.push_back(line); });
    }
    // Runs before the members are destroyed. If the subscription stayed, the next logged line
    // would be pushed into a vector that no longer exists.
    ~ModeSelect() override { Engine::Journey::lineLogged().Unsubscribe(token); }

    // Returns a reference into the save, so assigning a new QFPVEProgressionData to it wipes the
    // campaign progress in place.
    QFPVEProgressionData& progress() { return holder->SaveData.PVEProgressionData; }
    // Records three stars at difficulty 0. The -1 is the star count held before, the same value
    // that a quest without a result reads as.
    void Win(const char* quest) { progress().AddQuestToCompList(0, Tables::Quest(quest), 3, -1); }
    // Gives "none" for a null league, so an empty carousel can be compared like the others without
    // dereferencing anything.
    std::string Current() const { return screen->CurrentLeague() ? screen->CurrentLeague()->ID() : "none"; }
    // Sums the children over the given slots. The step has to come first: right after a refill of
    // league A the old tiles would still hang there beside the new ones, and the count would be
    // too high.
    int Tiles(const std::vector<Engine::Ref<Engine::Transform>>& slots) {
        world.Step(); // the last fill's tiles go at the end of the frame
        int n = 0;
        for (const auto& slot : slots) {
            n += slot->childCount();
        }
        return n;
    }

    // Declared first, so it is constructed before the tables and the objects made in the
    // constructor body, and destroyed after the other members.
    Engine::Testing::World world;
    Tables tables;
    PlayerInfoScript* holder = nullptr;
    ModeSelectPVEController* screen = nullptr;
    std::vector<std::string> lines;
    Engine::SubscriptionToken token = 0;
};

} // namespace

// Runs the choice over five starting points on one screen. The focus cases expect furthestLeagueID
// to stay as cleared, even when the focus league is refused: the furthest league is worked out
// when no focus is given.
TEST_F(ModeSelect, TheCarouselOpensOnTheFocusLeagueElseOnTheFurthestLeague) {
    struct Case {
        const char* name;
        const char* focus;
        std::vector<const char*> won;
        const char* expected;
        const char* furthest;
    } cases[] = {
        {"fresh player: the first league", nullptr, {}, "A", "A"},
        {"first league won: the next active main league", nullptr, {"A1", "A2", "A3"}, "B", "B"},
        {"focus league", "Two", {}, "Two", ""},
        {"a focus league not active keeps the index", "Old", {}, "A", ""},
        {"a focus league not main keeps the index", "Ev", {}, "A", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, the three wins of the second case would still count in the later
        // ones.
        progress() = QFPVEProgressionData();
        for (const char* quest : c.won) {
            Win(quest);
        }
        // Index 0 is A, which is why the cases whose focus league is refused expect A: the index
        // stays where it was put here.
        screen->currentLeagueIndex = 0;
        screen->furthestLeagueID.clear();
        screen->FocusLeague = c.focus ? Tables::League(c.focus) : nullptr;
        screen->ChooseCarouselLeague();
        EXPECT_EQ(Current(), c.expected);
        EXPECT_EQ(screen->furthestLeagueID, c.furthest);
    }
    ASSERT_EQ(screen->leagueList.size(), 5u) << "Old (closed) and Ev (event line) stay out";
}

// The five leagues have indices 0 to 4. From 0, a step of -3 stays at 0, a step of 1 goes to 1,
// and a step of 10 stops at 4. An arrow shows when there is a league on its side.
TEST_F(ModeSelect, CyclingClampsAndSetsTheArrows) {
    screen->ChooseCarouselLeague();
    screen->CycleLeague(-3);
    EXPECT_EQ(Current(), "A");
    EXPECT_FALSE(screen->leftArrow->activeSelf());
    EXPECT_TRUE(screen->rightArrow->activeSelf());
    screen->CycleLeague(1);
    EXPECT_TRUE(screen->leftArrow->activeSelf());
    EXPECT_TRUE(screen->rightArrow->activeSelf());
    screen->CycleLeague(10);
    EXPECT_EQ(Current(), "League_FTUE");
    EXPECT_TRUE(screen->leftArrow->activeSelf());
    EXPECT_FALSE(screen->rightArrow->activeSelf());
}

// Goes through leagues of three, two and four quests on the same screen, so each change of layout
// also has to clear what the fill before it left.
TEST_F(ModeSelect, EachFillRemakesOneTileAQuestUpToTheSlotsAndTellsItsStars) {
    Win("A1");
    screen->FocusLeague = Tables::League("A");
    screen->ChooseCarouselLeague();
    EXPECT_EQ(Tiles(screen->raceTileParents), 3);
    // Fills the same league a second time without choosing again. Tiles that were added to the old
    // ones would give 6 here.
    screen->PopulateLeagueUI();
    EXPECT_EQ(Tiles(screen->raceTileParents), 3) << "the tiles of a fill are remade, not added";
    // The lines of both fills are in the vector, so the checks search it and do not rely on a
    // position.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "campaign league A"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "race tile A1 stars 3"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "race tile A2 stars -1"), lines.end()) << "never played";

    // Two quests move the tiles to the pair slots; the general slots must end up empty and the two
    // sets of decorations swap.
    screen->FocusLeague = Tables::League("Two");
    screen->ChooseCarouselLeague();
    EXPECT_EQ(Tiles(screen->raceTileParents2Tile), 2) << "exactly two quests: the two-quest layout";
    EXPECT_EQ(Tiles(screen->raceTileParents), 0);
    EXPECT_TRUE(screen->twoQuestDecorations[0]->activeSelf());
    EXPECT_FALSE(screen->generalDecorations[0]->activeSelf());

    screen->FocusLeague = Tables::League("Many");
    screen->ChooseCarouselLeague();
    EXPECT_EQ(Tiles(screen->raceTileParents), 3) << "four quests, three slots: no index past the slots";
    EXPECT_EQ(screen->RaceTiles().size(), 3u);
}

// B asks for a roster of 1 and the fresh player data counts 0, hence the text "0/1". The rest
// shows that the stored league depends on the lock as well as on being the furthest one.
TEST_F(ModeSelect, ARosterTooSmallLocksTheLeagueAndTheUnlockAnimationIsStoredOncePerLeague) {
    screen->FocusLeague = Tables::League("B");
    screen->ChooseCarouselLeague();
    EXPECT_TRUE(screen->lockedOverlay->activeSelf());
    EXPECT_EQ(screen->rosterText->text(), "0/1");

    // Winning all of A makes B the furthest league, and clearing the focus below makes the screen
    // use it.
    Win("A1"), Win("A2"), Win("A3");
    screen->FocusLeague = nullptr;
    screen->ChooseCarouselLeague(); // B is the furthest league, but locked: nothing is stored
    EXPECT_EQ(Engine::SettingsStore::GetString(ModeSelectPVEController::kFurthestLeagueKey), "");

    // With the progress wiped, the furthest league is A again. A has no roster requirement, so the
    // overlay goes and its ID is stored.
    progress() = QFPVEProgressionData();
    screen->ChooseCarouselLeague();
    EXPECT_FALSE(screen->lockedOverlay->activeSelf());
    EXPECT_EQ(Engine::SettingsStore::GetString(ModeSelectPVEController::kFurthestLeagueKey), "A");
}

TEST_F(ModeSelect, WithNoActiveMainLeagueTheCarouselIsEmpty) {
    TableTexts none = Carousel();
    none.leagues = R"([{"ID": "Ev", "QuestLine": "Event"}])";
    none.quests[0] = R"([{"QuestID": "E1", "a0": "Ev"}])";
    // A second set of tables takes over from the fixture's while it lives. Being a local, it is
    // destroyed before the fixture's own set.
    Tables empty(none, DateTime(2026, 1, 10, 12, 0, 0));
    screen->ChooseCarouselLeague();
    EXPECT_EQ(Current(), "none");
    EXPECT_FALSE(screen->leftArrow->activeSelf());
    EXPECT_FALSE(screen->rightArrow->activeSelf());
    EXPECT_EQ(Tiles(screen->raceTileParents), 0);
}

// Three quests of 3 stars give league A a total of 9, of which the one win supplies 3. League_FTUE
// has two quests, so 2 x 3 - 3 = 3.
TEST_F(ModeSelect, StarProgressCountsOfferedDifficultiesAndTheFirstRunLeagueCountsThreeFewer) {
    Win("A1");
    CircuitTileCell single;
    single.League = Tables::League("A");
    MainMenuController::GetStarProgress(single, false);
    EXPECT_TRUE(single.Unlocked) << "a single league is always open";
    ASSERT_EQ(single.ProgressInfo.size(), 1u) << "only difficulty 0 has a template";
    EXPECT_EQ(single.Progress.TotalStars, 9);
    EXPECT_EQ(single.Progress.CurrentStars, 3);
    // Progress is kept per difficulty and league ID. A has a template for difficulty 0 alone, so
    // asking for difficulty 1 gives null and a caller has to check for it.
    ASSERT_NE(single.GetLeagueProgress(0, "A"), nullptr);
    EXPECT_EQ(single.GetLeagueProgress(1, "A"), nullptr);

    CircuitTileCell ftue;
    ftue.League = Tables::League("League_FTUE");
    MainMenuController::GetStarProgress(ftue, false);
    EXPECT_EQ(ftue.Progress.TotalStars, 3) << "two quests of 3 stars, 3 fewer";

    // A cell without a league is accepted: it gets no progress entries and stays locked.
    CircuitTileCell none;
    MainMenuController::GetStarProgress(none, false);
    EXPECT_TRUE(none.ProgressInfo.empty());
    EXPECT_FALSE(none.Unlocked);
}
