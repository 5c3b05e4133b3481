// The survivor stories list's rules: playable stories first, then the chosen order, descending
// unless reversed; the weak-team warning's names and when it shows. On screen: the divider between
// the playable and the locked stories, the reward previews refilled without piling up, the
// cleared-story sequence played once, the controls reset with each visit, and the story progress
// screen's collected look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CampaignTesting.h"
#include "campaign/screens/SurvivorStoriesController.h"
#include "campaign/tables/LeagueManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/util/Journey.h"
#include "navigation/dropdown/DropDownControllerScript.h"
#include "modes/racing/screens/RaceScreenLayouts.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPVEProgressionData.h"
#include "session/player/QFPlayerData.h"
#include "tutorial/TutorialController.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/tweens/UITweenController.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "teams/screens/LineupsPopup.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/ScreenLayout.h"

namespace {

using SortType = SurvivorStoriesController::SortType;

TEST(SurvivorStoriesRules, TheWarningNamesReadAsOneList) {
    // The last two names are joined by "& " with no space before it, and earlier ones by ", ".
    // Three names therefore give "A, B& C", a single name stands alone, and an empty list gives an
    // empty text.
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
    // The first row is the only one that warns, and the next three each change one condition of
    // it. The 20 against 20 row fixes the boundary: equal power is enough, so the comparison must
    // be strict. The 0 against 0 row keeps a story without a recommended power silent.
    const Case cases[] = {
        {true, false, 10, 20, true},  {true, false, 20, 20, false}, {true, true, 10, 20, false},
        {false, false, 10, 20, false}, {true, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SurvivorStoriesTileScript::ShowsWarning(c.unlocked, c.complete, c.owned, c.recommended), c.warns)
            << c.unlocked << c.complete << " " << c.owned << "/" << c.recommended;
    }
}

// The warning opens the weak-team tool tip with the story's names and powers.
TEST(SurvivorStoriesRules, TheWarningOpensTheWeakTeamTipWithTheNamesAndPowers) {
    // The world is declared first so that it exists before any object is created and is destroyed
    // after the test's other locals.
    Engine::Testing::World world;
    auto* tips = Engine::GameObject::Create("Tips")->AddComponent<UIToolTipController>();
    // The controller is added to a bare object, so the body it opens tips in has to be wired by
    // hand.
    tips->body.Reset(dynamic_cast<Engine::RectTransform*>(
        ScreenLayout::Box("Body", tips->transform(), {0, 0}, {600, 300})->transform()));
    auto* tile = Engine::GameObject::Create("story")->AddComponent<SurvivorStoriesTileScript>();
    tile->warningButton.Reset(Engine::GameObject::Create("Warning", tile->transform()));
    // These fields are filled directly in place of a real story. The difficulty is what the tip
    // shows as the recommended power, so 40 and 75 must come out in that order.
    tile->characterNames = {"Rook", "Vella"};
    tile->ownedPower = 40;
    tile->difficulty = 75;
    tile->OnClickWarning();
    // The tile is never handed the tip controller; it has to reach it by itself. The two asserts
    // stop the test before a null screen or tip is used.
    ASSERT_TRUE(tips->screen);
    auto* tip = tips->screen->GetComponentInChildren<WeakWarningTooltip>(true);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->val_Name->text(), "Rook& Vella");
    EXPECT_EQ(tip->val_CurrentPower->text(), "40");
    EXPECT_EQ(tip->val_RecommendedPower->text(), "75");
    // The warning text is a pattern with a placeholder, and a leftover "<val1>" would mean the
    // value was never filled in.
    EXPECT_EQ(tip->val_Warning->text().find("<val1>"), std::string::npos);
}

TEST(SurvivorStoriesRules, PlayableStoriesComeFirstThenMostStarsUnlessReversed) {
    Engine::Testing::World world;
    // Sets just the two fields these comparisons depend on, so no tables or player data are
    // needed.
    auto tile = [](bool unlocked, int stars) {
        auto* t = Engine::GameObject::Create("story")->AddComponent<SurvivorStoriesTileScript>();
        t->unlocked = unlocked;
        t->currentStars = stars;
        return t;
    };
    const auto* few = tile(true, 1);
    const auto* many = tile(true, 5);
    // The locked story has the most stars, 9 against 5 and 1. Ordering by stars alone would put it
    // first, so the checks below fail unless the lock is compared before the stars.
    const auto* locked = tile(false, 9);
    EXPECT_TRUE(SurvivorStoriesController::Before(*many, *few, SortType::Stars, false));
    // Asking both ways round matters for a sort predicate: if each of two tiles claimed to come
    // before the other, the sort's result would be undefined.
    EXPECT_FALSE(SurvivorStoriesController::Before(*few, *many, SortType::Stars, false));
    EXPECT_TRUE(SurvivorStoriesController::Before(*few, *many, SortType::Stars, true));
    // A locked story never goes before a playable one, whichever the order.
    for (const bool reverse : {false, true}) {
        // Reversing flips the star comparison but not the playable-first rule, hence the same
        // answers on both passes.
        EXPECT_TRUE(SurvivorStoriesController::Before(*few, *locked, SortType::Stars, reverse));
        EXPECT_FALSE(SurvivorStoriesController::Before(*locked, *few, SortType::Stars, reverse));
    }
    // Equal values keep their order.
    EXPECT_FALSE(SurvivorStoriesController::Before(*few, *few, SortType::Stars, false));
}

// Two stories: Talla's racer needs no roster row (so it is playable), Ulme's group is one the
// player lacks (so it is locked). Talla's last quest gives a guaranteed drop.
CampaignTesting::TableTexts Stories() {
    CampaignTesting::TableTexts t;
    t.templates = R"([{"MapNodeTemplateID": "S", "Q1": "T1", "Q2": "T2"},
                      {"MapNodeTemplateID": "U", "Q1": "U1"}])";
    t.leagues = R"([
        {"ID": "Talla", "Name": "Talla", "QuestLine": "Character", "BookID": "B_TALLA", "Unlock": "G_TALLA",
         "MapNodeTemplateID_0": "S"},
        {"ID": "Ulme", "Name": "Ulme", "QuestLine": "Character", "BookID": "B_ULME", "Unlock": "G_ULME",
         "MapNodeTemplateID_0": "U"}
    ])";
    // Talla's two quests at three stars each give the total of 6 seen in the progress texts. Only
    // T2 carries a drop, so a preview holding one child shows that the last quest was used.
    t.quests[0] = R"([
        {"QuestID": "T1", "a0": "Talla", "o": 1}, {"QuestID": "T2", "a0": "Talla", "o": 2, "c": ["SoftCurrency:50"]},
        {"QuestID": "U1", "a0": "Ulme", "o": 1}
    ])";
    return t;
}

// Shared set-up for tests that open real screens. It loads the tables, the player and the
// templates, records the journey log so tests can count events, and puts shared static state back
// afterwards. The world is the first member, so it outlives the tables and the other members.
class StoriesScreen : public ::testing::Test {
protected:
    // The texts are a parameter so that a derived fixture can bring its own leagues and quests.
    explicit StoriesScreen(CampaignTesting::TableTexts texts = Stories())
        : tables(std::move(texts), Engine::DateTime(2026, 1, 10, 12, 0, 0)) {
        // Only G_ULME becomes a known group. Ulme then requires a group the player lacks and is
        // locked, while Talla's G_TALLA is unknown here and so requires nothing.
        SSGroupDataManager::Instance().Load(std::string(R"([{"ID": "G_ULME"}])"));
        auto* root = Engine::GameObject::Create("Managers");
        holder = root->AddComponent<PlayerInfoScript>();
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        root->AddComponent<LeagueManager>()->Initiate();
        TutorialController::sFTUEComplete = true;
        // The templates have to be registered before Push, which loads a screen by its template
        // path.
        RaceScreenLayouts::RegisterTemplates(); // the item tiles
        SurvivorStoriesController::RegisterTemplate();
        DropDownControllerScript::RegisterTemplates(); // the sort's button and drawer
        // The callback captures this and writes to lines, so the token is kept for the destructor
        // to unsubscribe before lines is destroyed.
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) { lines.push_back(line); });
    }
    // The group table, the tutorial flag and the sort type are static or singleton state that
    // outlives the fixture. Without this, a test that chose Stars would change the order seen by
    // the next one.
    ~StoriesScreen() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        SSGroupDataManager::Instance().Unload();
        TutorialController::sFTUEComplete.reset();
        SurvivorStoriesController::mSortType = SortType::Name;
    }
    // Opens a screen as a visit does: instantiate the template, activate it, run Setup, then start
    // the push routine and step the world once so that it can run. The default info is a new,
    // empty object for each call. The returned pointer does not own the screen.
    template <class Screen> Screen* Push(UIScreen::InfoPtr info = std::make_shared<UIScreen::ScreenInfo>()) {
        Engine::GameObject* made = Engine::Instantiate(Engine::Resources::Load(Screen::kTemplatePath));
        made->SetActive(true);
        auto* screen = made->GetComponent<Screen>();
        screen->Setup();
        screen->StartRoutine(screen->PushRoutine(std::move(info)));
        world.Step();
        return screen;
    }
    QFPVEProgressionData& Progress() { return holder->SaveData.PVEProgressionData; }
    // The quests are Talla's whichever league is named, so the argument has to be "Talla" for
    // stars and completion to agree. Each quest gets the full 3 stars, then the league itself is
    // entered as complete.
    void Clear(const char* league) {
        for (const char* quest : {"T1", "T2"}) {
            Progress().AddQuestToCompList(0, CampaignTesting::Tables::Quest(quest), 3, -1);
        }
        Progress().AddLeagueToCompList(0, CampaignTesting::Tables::League(league));
    }
    // Counts the lines that start with the prefix; a match further inside a line does not count.
    // "stories cleared" therefore covers any story, and "stories cleared Talla" just the one.
    int Count(const char* prefix) const {
        int n = 0;
        for (const std::string& line : lines) {
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    Engine::Testing::World world;
    CampaignTesting::Tables tables;
    PlayerInfoScript* holder = nullptr;
    std::vector<std::string> lines;
    Engine::SubscriptionToken token = 0;
};

TEST_F(StoriesScreen, PlayableStoriesStandAboveTheDividerAndPreviewsAreRefilledNotPiledUp) {
    auto* screen = Push<SurvivorStoriesController>();
    // Stops here if a tile is missing, since the next lines index both.
    ASSERT_EQ(screen->storyTiles.size(), 2u);
    const SurvivorStoriesTileScript* talla = screen->storyTiles[0].Get();
    const SurvivorStoriesTileScript* ulme = screen->storyTiles[1].Get();
    ASSERT_EQ(talla->league->ID(), "Talla");
    ASSERT_EQ(ulme->league->ID(), "Ulme");
    EXPECT_TRUE(talla->unlocked);
    EXPECT_FALSE(ulme->unlocked);
    // Playable stories over all listed ones: Talla alone out of two.
    EXPECT_EQ(screen->countText->text(), "1 / 2");
    ASSERT_TRUE(screen->goDivider->activeSelf());
    // The y axis grows upwards, so a divider between the two groups lies below Talla and above
    // Ulme.
    const float divider = screen->goDivider->transform()->localPosition().y;
    EXPECT_LT(divider, talla->transform()->localPosition().y);
    EXPECT_GT(divider, ulme->transform()->localPosition().y);
    EXPECT_EQ(screen->storyTiles[0]->progressText->text(), "0 / 6");

    // Each visit refills the preview with the last quest's one drop.
    for (int visit = 0; visit < 3; ++visit) {
        screen->OnFocus();
        world.Step();
        // The single child is T2's drop. If refilling added to the old content, the count would
        // grow by one with each visit.
        EXPECT_EQ(talla->rewardPreview->transform()->childCount(), 1) << "visit " << visit;
    }
    // One push and three more focuses log a single build of the tiles, so later visits reuse them.
    EXPECT_EQ(Count("stories tiles 2"), 1);
}

TEST_F(StoriesScreen, WithEveryStoryPlayableOrNoneActiveTheDividerIsHidden) {
    // With the group table empty, Ulme's requirement is unknown too, and both stories become
    // playable.
    SSGroupDataManager::Instance().Unload(); // no group is known, so nothing is required
    auto* screen = Push<SurvivorStoriesController>();
    EXPECT_EQ(screen->countText->text(), "2 / 2");
    EXPECT_FALSE(screen->goDivider->activeSelf());

    // The first screen is destroyed at once, before the league table its tiles refer to is
    // unloaded.
    Engine::Object::DestroyImmediate(screen->gameObject());
    LeagueDataManager::Instance().Unload();
    auto* empty = Push<SurvivorStoriesController>();
    EXPECT_TRUE(empty->storyTiles.empty());
    EXPECT_EQ(empty->countText->text(), "0 / 0");
    EXPECT_FALSE(empty->goDivider->activeSelf());
}

TEST_F(StoriesScreen, AClearedStoryIsScrolledToAndShowsItsCompletedLookOnce) {
    Clear("Talla");
    // The mark names the story just cleared. It is set before the push so that the first visit
    // already finds it.
    Progress().SetUnlockFeature(SurvivorStoriesController::kClearedKey, "Talla", "");
    auto* screen = Push<SurvivorStoriesController>();
    const SurvivorStoriesTileScript* talla = screen->storyTiles[0].Get();
    ASSERT_EQ(talla->league->ID(), "Talla");
    EXPECT_TRUE(talla->complete);
    // The tile knows the story is complete, yet keeps the label hidden so that the sequence has
    // something to reveal.
    EXPECT_FALSE(talla->completeLabel->activeSelf()) << "the completed look waits for its sequence";
    // Long enough for the scroll and the completed look to finish, after which the mark is gone.
    world.StepSeconds(3.0f);
    EXPECT_FALSE(Progress().GetUnlockFeature(SurvivorStoriesController::kClearedKey)) << "the mark is consumed";
    EXPECT_TRUE(talla->checkMark->activeSelf());
    EXPECT_TRUE(talla->completeLabel->activeSelf());
    EXPECT_FALSE(talla->rewardPreview->activeSelf()) << "a finished story shows no reward";
    // A second visit finds no mark, so the log count must stay at one even after time for another
    // run.
    screen->OnFocus();
    world.StepSeconds(2.0f);
    EXPECT_EQ(Count("stories cleared Talla"), 1);
}

// Switching the screen off stops the cleared-story sequence; a later visit must still be able to
// play one, whether it was stopped while scrolling or while the completed look was playing.
TEST_F(StoriesScreen, AClearedStorySequenceStoppedMidwayDoesNotBlockTheNextOne) {
    for (const float stopAfter : {0.5f, 1.05f}) {
        SCOPED_TRACE(stopAfter);
        // The log is shared by both passes; without clearing it, the first pass's line would break
        // the zero check in the second.
        lines.clear();
        Clear("Talla");
        Progress().SetUnlockFeature(SurvivorStoriesController::kClearedKey, "Talla", "");
        auto* screen = Push<SurvivorStoriesController>();
        world.StepSeconds(stopAfter);
        // Time goes on while the screen is off and the log stays empty, which shows that the
        // sequence really stopped and that its line is not written before the completed look is
        // under way.
        screen->gameObject()->SetActive(false);
        world.StepSeconds(2.0f);
        screen->gameObject()->SetActive(true);
        EXPECT_EQ(Count("stories cleared"), 0);
        // The mark is set again because the stopped run may already have used it; the next visit
        // then has a sequence to play in either case.
        Progress().SetUnlockFeature(SurvivorStoriesController::kClearedKey, "Talla", "");
        screen->OnFocus();
        world.StepSeconds(3.0f);
        EXPECT_EQ(Count("stories cleared Talla"), 1);
        // The old screen is removed, with a step for the removal to take effect, before the next
        // pass pushes its own.
        Engine::Object::Destroy(screen->gameObject());
        world.Step();
    }
}

// Three playable stories whose names sort differently by bytes and as a reader sorts them; one
// has no races yet.
class NamedStories : public StoriesScreen {
protected:
    // Texts runs before the base class is constructed, which is why it has to be static.
    NamedStories() : StoriesScreen(Texts()) {}
    static CampaignTesting::TableTexts Texts() {
        CampaignTesting::TableTexts t;
        t.templates = R"([{"MapNodeTemplateID": "E", "Q1": "E1"}, {"MapNodeTemplateID": "Z", "Q1": "Z1"}])";
        // All three name G_TALLA, which the group table lacks, so none is locked and only the
        // names decide the order. By bytes, descending would give émile, alma, Zed, because
        // capitals come before lower case and the accented letter after both. Alma has no map node
        // template and so no quests. In a raw string the é escape is left for the JSON parser to
        // decode.
        t.leagues = R"([
            {"ID": "Emile", "Name": "\u00e9mile", "QuestLine": "Character", "BookID": "B_E", "Unlock": "G_TALLA",
             "MapNodeTemplateID_0": "E"},
            {"ID": "Zed", "Name": "Zed", "QuestLine": "Character", "BookID": "B_Z", "Unlock": "G_TALLA",
             "MapNodeTemplateID_0": "Z"},
            {"ID": "Alma", "Name": "alma", "QuestLine": "Character", "BookID": "B_A", "Unlock": "G_TALLA"}
        ])";
        t.quests[0] = R"([{"QuestID": "E1", "a0": "Emile", "o": 1}, {"QuestID": "Z1", "a0": "Zed", "o": 1}])";
        return t;
    }
    std::vector<std::string> Order(const SurvivorStoriesController& screen) const {
        std::vector<std::string> ids;
        for (const auto& tile : screen.storyTiles) {
            ids.push_back(tile->league->ID());
        }
        return ids;
    }
};

TEST_F(NamedStories, TheNameOrderIsAReadersAndAStoryWithoutRacesIsListed) {
    SurvivorStoriesController::mSortType = SortType::Name;
    auto* screen = Push<SurvivorStoriesController>();
    EXPECT_EQ(screen->countText->text(), "3 / 3") << "the story without races counts too";
    // Descending: "Zed", then "émile" (read as an e), then "alma" (lower case sorts as its letter).
    EXPECT_EQ(Order(*screen), (std::vector<std::string>{"Zed", "Emile", "Alma"}));
    // The button sorts the tiles already on screen again; no new visit is needed for the order to
    // change.
    screen->OnClickSortReverseButton();
    EXPECT_EQ(Order(*screen), (std::vector<std::string>{"Alma", "Emile", "Zed"}));
}

TEST_F(StoriesScreen, AnotherVisitKeepsTheSortButNotTheReverseOrTheFilter) {
    auto* first = Push<SurvivorStoriesController>();
    // Chosen from the drawer: the tapped row's own number is the sort it names.
    first->sortDropDown->OnClickButton();
    // The sort's enum value is used as the row index, so the drawer must hold more rows than that
    // value.
    ASSERT_GT(first->sortDropDown->dropDownItemScripts.size(), std::size_t(SortType::Stars));
    first->sortDropDown->dropDownItemScripts[std::size_t(SortType::Stars)]->OnClickItemButton();
    first->OnClickSortReverseButton();
    first->OnClickFilterButton();
    EXPECT_TRUE(SurvivorStoriesController::mReverseSort);
    // The arrow's direction is the sign of its vertical scale: positive when reversed, negative in
    // the default descending order.
    EXPECT_GT(first->sortArrow->transform()->localScale().y, 0) << "reversed, the arrow points up";
    // A second screen stands in for the next visit. The sort type and the reverse flag are static,
    // so the reverse flag is false here only because the visit resets it, while the sort type is
    // left alone.
    auto* second = Push<SurvivorStoriesController>();
    EXPECT_EQ(SurvivorStoriesController::mSortType, SortType::Stars);
    EXPECT_FALSE(SurvivorStoriesController::mReverseSort);
    EXPECT_FALSE(second->mFilterCompleted);
    EXPECT_FALSE(second->filterSelected->activeSelf());
    EXPECT_LT(second->sortArrow->transform()->localScale().y, 0);
}

TEST_F(StoriesScreen, TheProgressScreenShowsTheRewardCollectedOnlyAfterItsLookPlayed) {
    Clear("Talla");
    // The mark says that the collected look is still due. While it is set, the screen must not
    // show the reward as collected, although all 6 stars are there.
    Progress().SetUnlockFeature(SurvivorStoryProgressController::kCollectedKey, "Talla", "");
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // The story reaches the screen through the push info, under this key.
    info->Add(SurvivorStoryProgressController::infoLeagueData, CampaignTesting::Tables::League("Talla"));
    auto* screen = Push<SurvivorStoryProgressController>(info);
    EXPECT_EQ(screen->progressText->text(), "6 / 6");
    EXPECT_EQ(screen->rewardPreview->transform()->childCount(), 1);
    EXPECT_FALSE(screen->completeRoot->activeSelf()) << "the collected look has not played yet";
    // The test starts the look itself, then allows a second for it to end. Only then is the mark
    // cleared and the collected root shown.
    screen->PlayRewardCollectedTween();
    world.StepSeconds(1.0f);
    EXPECT_FALSE(Progress().GetUnlockFeature(SurvivorStoryProgressController::kCollectedKey));
    EXPECT_TRUE(screen->completeRoot->activeSelf());

    // Opened without a story it shows nothing to collect.
    auto* blank = Push<SurvivorStoryProgressController>();
    // Without a story both numbers are 0. They are equal, as in "6 / 6", but that must not count
    // as complete, so the collected root stays hidden.
    EXPECT_EQ(blank->progressText->text(), "0 / 0");
    EXPECT_FALSE(blank->completeRoot->activeSelf());
}

} // namespace

