// The end view's standings step: how a game's result changes the two teams' records, where the
// player's row starts and ends in its conference, and the row's moves one place at a time.
#include <gtest/gtest.h>

#include "ui/input/InputLock.h"

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/ui/BattleIconPreloader.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "gear/economy/RewardEntry.h"
#include "session/economy/RewardManager.h"
#include "modes/basketball/frontend/SeasonScreens.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/hud/StandingChangeDisplay.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "session/tiles/ItemTileScript.h"
#include "teams/PostMatchUtils.h"
#include "support/TableRows.h"
#include "ui/screens/ScreenLayout.h"

namespace {

using Record = StandingChangeDisplay::Record;

class StandingChange : public ::testing::Test {
protected:
    void SetUp() override {
        TableRows::Reload(CharacterCategoryDataManager::Instance(), R"([
            {"ID": "Conf_Western", "LinkCategory": "Conference"}, {"ID": "Conf_Eastern", "LinkCategory": "Conference"},
            {"ID": "Me", "LinkCategory": "Team", "cat": ["Conf_Western"]},
            {"ID": "Harbour", "LinkCategory": "Team", "cat": ["Conf_Western"]},
            {"ID": "Fen", "LinkCategory": "Team", "cat": ["Conf_Western"]},
            {"ID": "Ember", "LinkCategory": "Team", "cat": ["Conf_Eastern"]}])");
    }
    void TearDown() override { CharacterCategoryDataManager::Instance().Unload(); }
    static const CharacterCategoryData* Team(const std::string& id) {
        return CharacterCategoryDataManager::Instance().GetData(id, true);
    }
    static std::vector<Record> Season(int meW, int meL, int harbourW, int harbourL, int fenW, int fenL) {
        return {{Team("Harbour"), harbourW, harbourL}, {Team("Ember"), 2, 0}, {Team("Me"), meW, meL},
                {Team("Fen"), fenW, fenL}};
    }
    static std::string Row(const Record& r) {
        return r.team->ID() + ":" + std::to_string(r.wins) + "-" + std::to_string(r.losses);
    }
    Engine::Testing::World world;
};

TEST_F(StandingChange, TheResultTableByGameKind) {
    struct Case {
        const char* name;
        bool victory, leading;
        int harbourW, harbourL; // Harbour (the opponent) as shown first
        int meW, meL;           // the player once adjusted
    };
    // Before the game: Me 1-1, Harbour 2-1.
    const Case cases[] = {
        {"won first play", true, true, 2, 2, 2, 1},
        {"lost first play", false, true, 3, 1, 1, 2},
        {"won replay", true, false, 1, 2, 2, 0},
        {"lost replay", false, false, 2, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const auto change = StandingChangeDisplay::Compute(Season(1, 1, 2, 1, 0, 3), "Me", "Harbour", "Conf_Western",
                                                           c.victory, c.leading);
        ASSERT_GE(change.startingRankIndex, 0) << c.name;
        ASSERT_GE(change.endingRankIndex, 0) << c.name;
        for (const Record& r : change.before) {
            if (r.team->ID() == "Harbour") {
                EXPECT_EQ(Row(r), "Harbour:" + std::to_string(c.harbourW) + "-" + std::to_string(c.harbourL)) << c.name;
            }
        }
        EXPECT_EQ(Row(change.after[std::size_t(change.endingRankIndex)]),
                  "Me:" + std::to_string(c.meW) + "-" + std::to_string(c.meL))
            << c.name;
        EXPECT_EQ(change.before.size(), 3u) << c.name << ": the Eastern team is left out";
    }
}

TEST_F(StandingChange, RanksMoveOnlyWhenTheSortedPlaceChanges) {
    // Harbour 1-1 over Me 0-0; a won first play puts Me 1-0 on top.
    auto change = StandingChangeDisplay::Compute(Season(0, 0, 1, 1, 0, 2), "Me", "Fen", "Conf_Western", true, true);
    EXPECT_EQ(change.startingRankIndex, 1);
    EXPECT_EQ(change.endingRankIndex, 0);
    // Then a lost game: Harbour (beating Me) 2-1 over Me 1-1.
    change = StandingChangeDisplay::Compute(Season(1, 0, 1, 1, 0, 3), "Me", "Harbour", "Conf_Western", false, true);
    EXPECT_EQ(change.startingRankIndex, 0);
    EXPECT_EQ(change.endingRankIndex, 1);
    EXPECT_EQ(Row(change.after[0]), "Harbour:2-1");
    // A lost replay moves nothing.
    change = StandingChangeDisplay::Compute(Season(1, 1, 2, 1, 0, 3), "Me", "Harbour", "Conf_Western", false, false);
    EXPECT_EQ(change.startingRankIndex, change.endingRankIndex);
    // Without a conference every row is listed.
    change = StandingChangeDisplay::Compute(Season(1, 1, 2, 1, 0, 3), "Me", "Harbour", "", false, false);
    EXPECT_EQ(change.before.size(), 4u);
    EXPECT_EQ(StandingChangeDisplay::PlayerConferenceID(Season(0, 0, 0, 0, 0, 0), "Me"), "Conf_Western");
    EXPECT_EQ(StandingChangeDisplay::PlayerConferenceID(Season(0, 0, 0, 0, 0, 0), "Nobody"), "");
}

TEST_F(StandingChange, AnOvertakeOfTwoPlacesStepsOnceEachFifthOfASecond) {
    std::vector<std::string> lines;
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& l) { lines.push_back(l); });
    auto* go = Engine::GameObject::Create("Standings");
    auto* display = go->AddComponent<StandingChangeDisplay>();
    bool done = false;
    // Me 0-2 under Harbour 1-2 and Fen 0-1; a won replay against the other conference makes it 1-1.
    const std::vector<Record> season = {{Team("Harbour"), 1, 2}, {Team("Fen"), 0, 1}, {Team("Me"), 0, 2}};
    display->ShowChange(true, false, season, "Me", "Ember", [&] { done = true; });
    EXPECT_EQ(display->startingRankIndex, 2);
    EXPECT_EQ(display->endingRankIndex, 0);
    world.StepSeconds(1.05f);
    EXPECT_EQ(display->currentRankIndex, 1) << "the first step after the opening second";
    world.StepSeconds(0.2f);
    EXPECT_EQ(display->currentRankIndex, 0);
    EXPECT_FALSE(done);
    world.StepSeconds(2.1f);
    EXPECT_FALSE(done) << "the last step's fifth of a second, then two seconds";
    world.StepSeconds(0.2f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(display->isSequencePlaying);
    Engine::Journey::lineLogged().Unsubscribe(token);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "basketball standing Me 3->1");
}

// With its rows, the table shows the conference before the game, the player's row with its new
// record, and the row climbing one place per step: the two rows slide past each other for a fifth
// of a second, and only then does the player's row take its new place, both snap back and every
// row is re-ranked.
TEST_F(StandingChange, ThePlayersRowClimbsThroughTheRowsAndEveryRowIsReRanked) {
    auto* go = Engine::GameObject::Create("Standings");
    auto* display = go->AddComponent<StandingChangeDisplay>();
    display->standingsGrid = Engine::GameObject::Create("Rows", go->transform())->transform();
    display->standingsPrefab = StandingsRankTeamTile::BuildTemplate(go->transform());
    const std::vector<Record> season = {{Team("Harbour"), 1, 2}, {Team("Fen"), 0, 1}, {Team("Me"), 0, 2}};
    display->ShowChange(true, false, season, "Me", "Ember", {});
    Engine::Transform* rows = display->standingsGrid.Get();
    ASSERT_EQ(rows->childCount(), 3);
    ASSERT_TRUE(display->playerTile);
    EXPECT_EQ(rows->GetChild(2)->gameObject(), display->playerTile->gameObject()) << "the player starts third";
    EXPECT_EQ(display->playerTile->val_Rank->text(), "3");
    EXPECT_EQ(display->playerTile->val_Wins->text(), "1") << "its record as the game leaves it";
    EXPECT_EQ(display->playerTile->val_Losses->text(), "1");
    EXPECT_TRUE(display->playerTile->bg_Highlight->activeSelf());
    const auto* passed = rows->GetChild(1)->gameObject()->GetComponent<StandingsRankTeamTile>();
    ASSERT_NE(passed, nullptr);
    world.StepSeconds(1.1f);
    EXPECT_EQ(rows->GetChild(2)->gameObject(), display->playerTile->gameObject()) << "still sliding";
    EXPECT_TRUE(display->playerTile->swapUpLinearTween->AnyTweenPlaying());
    EXPECT_TRUE(passed->swapDownLinearTween->AnyTweenPlaying()) << "the passed row slides the other way";
    EXPECT_GT(display->playerTile->animRoot->transform()->localPosition().y, 0) << "the row is seen moving up";
    world.StepSeconds(0.12f);
    EXPECT_EQ(rows->GetChild(1)->gameObject(), display->playerTile->gameObject());
    EXPECT_EQ(display->playerTile->val_Rank->text(), "2");
    EXPECT_EQ(passed->val_Rank->text(), "3") << "the overtaken row is re-ranked";
    EXPECT_EQ(passed->animRoot->transform()->localPosition().y, 0) << "snapped back in its new place";
    world.StepSeconds(0.2f);
    EXPECT_EQ(rows->GetChild(0)->gameObject(), display->playerTile->gameObject());
    for (int i = 0; i < rows->childCount(); ++i) {
        EXPECT_EQ(rows->GetChild(i)->gameObject()->GetComponent<StandingsRankTeamTile>()->val_Rank->text(),
                  std::to_string(i + 1));
    }
}

// The pauses count from the table's tweens' ends: the second before the first step from the end
// of the show, and the callback comes at the end of the hide. A new start (the developer's switch
// among them) plays the sequence again from its show, the switch without a callback.
TEST_F(StandingChange, ThePausesWaitForTheTablesTweensAndAStartPlaysTheSequenceAgain) {
    auto* go = Engine::GameObject::Create("Standings");
    auto* table = ScreenLayout::Box("Table", go->transform(), {0, 0}, {900, 300});
    auto* display = go->AddComponent<StandingChangeDisplay>();
    display->showStandingsTween = ScreenLayout::Fade(table, go->transform(), "Show", true, 0.5f, false);
    display->hideStandingsTween = ScreenLayout::Fade(table, go->transform(), "Hide", false, 0.5f, false);
    int done = 0;
    // Me 0-0 under Harbour 1-1; a won first play against Fen puts it on top: one step.
    display->ShowChange(true, true, Season(0, 0, 1, 1, 0, 2), "Me", "Fen", [&] { ++done; });
    EXPECT_TRUE(display->isAnimating);
    world.StepSeconds(0.55f);
    EXPECT_FALSE(display->isAnimating) << "the show is over";
    world.StepSeconds(0.9f);
    EXPECT_EQ(display->currentRankIndex, display->startingRankIndex) << "1 s from the show's end, not its start";
    world.StepSeconds(0.15f);
    EXPECT_EQ(display->currentRankIndex, display->endingRankIndex);
    // The step's fifth of a second, then 2 s, then the hide's half second.
    world.StepSeconds(2.2f);
    EXPECT_TRUE(display->isAnimating) << "hiding";
    EXPECT_EQ(done, 0);
    world.StepSeconds(0.55f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(display->isSequencePlaying);

    // A start in the pause after the show: the sequence runs again from its show (shown already,
    // so it ends at once), and its pause counts from there; the callback comes once, from it.
    display->ShowChange(true, true, Season(0, 0, 1, 1, 0, 2), "Me", "Fen", [&] { ++done; });
    world.StepSeconds(1.0f);
    display->StartChange();
    world.StepSeconds(0.7f);
    EXPECT_EQ(display->currentRankIndex, display->startingRankIndex) << "the first run would have stepped by now";
    world.StepSeconds(0.5f);
    EXPECT_EQ(display->currentRankIndex, display->endingRankIndex);
    world.StepSeconds(5.0f);
    EXPECT_EQ(done, 2) << "one callback for the second run, none for the replaced one";
    EXPECT_FALSE(display->isSequencePlaying);

    display->TEST = true;
    world.Step();
    EXPECT_FALSE(display->TEST);
    EXPECT_TRUE(display->isSequencePlaying) << "replayed with the stored result";
    EXPECT_EQ(display->startingRankIndex, 1);
    world.StepSeconds(5.0f);
    EXPECT_EQ(done, 2) << "the replay has no callback";
}

void RegisterItemTile() {
    if (!Engine::Resources::HasTemplate(ItemTileScript::kTemplatePath)) {
        Engine::Resources::RegisterTemplate(ItemTileScript::kTemplatePath, [] {
            auto* tile = Engine::GameObject::Create("ItemTile");
            auto* script = tile->AddComponent<ItemTileScript>();
            script->mainRoot = Engine::GameObject::Create("Main", tile->transform());
            script->img_Item = Engine::GameObject::Create("Item", script->mainRoot->transform())->AddComponent<Engine::Image>();
            return tile;
        });
    }
}

// A reward's icon loaded ahead into the battle icon cache is what its tile shows; an entry whose
// icon never arrived keeps the tile's own loading.
TEST(GameEndView, ARewardTileShowsTheIconLoadedAhead) {
    Engine::Testing::World world;
    RegisterItemTile();
    const BattleIconPreloader::TextureLoader saved = BattleIconPreloader::LoadTexture();
    std::vector<std::pair<ItemTextureCallback, std::any>> pending;
    BattleIconPreloader::LoadTexture() = [&pending](RewardEntry&, Engine::Image*, ItemTextureCallback callback,
                                                    std::any param) {
        pending.emplace_back(std::move(callback), std::move(param));
    };
    auto loaded = std::make_shared<RewardEntry>();
    loaded->Amount = 3;
    auto late = std::make_shared<RewardEntry>();
    late->Amount = 4;
    BattleHudGameEndView::PreloadRewardIcons({loaded, nullptr, late});
    ASSERT_EQ(pending.size(), 2u);
    auto texture = std::make_shared<Engine::Texture>();
    texture->name = "icon_loaded";
    texture->width = 64;
    texture->height = 64;
    pending[0].first(texture->name, texture, pending[0].second);
    BattleIconPreloader::LoadTexture() = saved;

    auto* go = Engine::GameObject::Create("End");
    auto* view = go->AddComponent<BattleHudGameEndView>();
    view->RewardGrid = Engine::GameObject::Create("Rewards", go->transform())->transform();
    const auto tiles = view->BuildRewardTiles(10, {loaded, late});
    ASSERT_EQ(tiles.size(), 3u);
    const auto* first = tiles[1]->GetComponent<ItemTileScript>();
    const auto* second = tiles[2]->GetComponent<ItemTileScript>();
    ASSERT_TRUE(first->img_Item && second->img_Item);
    EXPECT_EQ(first->img_Item->sprite(), BattleIconPreloader::Instance()->GetCachedRewardEntrySprite(loaded.get()));
    EXPECT_NE(first->img_Item->sprite(), nullptr);
    EXPECT_TRUE(!second->img_Item->sprite() || second->img_Item->sprite()->texture != "icon_loaded");
}

// The rewards come as tiles: the XP tile first (alone when the match gives nothing else), each
// shrunk and hidden until it is revealed; a defeat (a tie is one) shows none.
TEST(GameEndView, TheXPTileComesFirstAndADefeatShowsNoRewardTiles) {
    Engine::Testing::World world;
    RegisterItemTile();
    auto* go = Engine::GameObject::Create("End");
    auto* view = go->AddComponent<BattleHudGameEndView>();
    view->RewardGrid = Engine::GameObject::Create("Rewards", go->transform())->transform();
    const auto tiles = view->BuildRewardTiles(15, {nullptr});
    ASSERT_EQ(tiles.size(), 1u) << "an empty entry makes no tile";
    const auto* xp = tiles[0]->GetComponent<ItemTileScript>();
    ASSERT_NE(xp, nullptr);
    EXPECT_EQ(xp->itemCount, 15);
    EXPECT_FLOAT_EQ(tiles[0]->transform()->localScale().x, 0.8f);
    EXPECT_FALSE(xp->mainRoot->activeSelf()) << "hidden until revealed";
    Engine::Object::DestroyImmediate(tiles[0]);

    PostMatchUtils::resultReceived = true;
    view->Populate({80, "", "", "You", "Me"}, {80, "", "", "Them", "Harbour"});
    world.StepSeconds(5.0f);
    EXPECT_EQ(view->RewardGrid->childCount(), 0) << "a tie is a defeat: no reward tiles";
    PostMatchUtils::resultReceived = false;
    InputLock::ForceUnlock();
}

// The reward tiles show 0.1 s apart and the last stands 0.5 s before what follows: here the
// buttons, as a game outside a season has no standings to show.
TEST(GameEndView, TheRewardTilesComeATenthApartAndTheLastStandsHalfASecond) {
    Engine::Testing::World world;
    RegisterItemTile();
    struct Restore {
        ~Restore() {
            RewardManager::SetCurrentQuestRewards(nullptr);
            PostMatchUtils::resultReceived = false;
            InputLock::ForceUnlock();
        }
    } restore;
    auto rewards = std::make_shared<RewardManager::QuestRewards>();
    rewards->XP = 20;
    for (int amount : {5, 7}) {
        auto entry = std::make_shared<RewardEntry>();
        entry->Amount = amount;
        rewards->BaseRewards.push_back(entry);
    }
    RewardManager::SetCurrentQuestRewards(rewards);
    PostMatchUtils::resultReceived = true;
    auto* go = Engine::GameObject::Create("End");
    auto* view = go->AddComponent<BattleHudGameEndView>();
    view->RewardGrid = Engine::GameObject::Create("Rewards", go->transform())->transform();
    auto* button = Engine::GameObject::Create("Continue", go->transform());
    view->continueButton = button->AddComponent<Engine::Button>();
    button->SetActive(false);
    view->Populate({90, "", "", "You", "Me"}, {80, "", "", "Them", "Harbour"});
    std::vector<float> revealed;
    float buttons = -1;
    for (int frame = 0; frame < 900 && buttons < 0; ++frame) {
        world.Step();
        const float now = Engine::Time::unscaledTime();
        for (int i = int(revealed.size()); i < view->RewardGrid->childCount(); ++i) {
            const auto* tile = view->RewardGrid->GetChild(i)->gameObject()->GetComponent<ItemTileScript>();
            if (!tile || !tile->mainRoot->activeSelf()) {
                break;
            }
            revealed.push_back(now);
        }
        if (button->activeSelf()) {
            buttons = now;
        }
    }
    ASSERT_EQ(revealed.size(), 3u) << "the XP tile and one per reward";
    EXPECT_NEAR(revealed[1] - revealed[0], 0.1f, 0.02f);
    EXPECT_NEAR(revealed[2] - revealed[1], 0.1f, 0.02f);
    ASSERT_GT(buttons, 0);
    EXPECT_NEAR(buttons - revealed[2], 0.5f, 0.02f) << "half a second after the last tile, not more";
}

// The continue button comes after the answer, and also when the answer is refused or never
// comes: the player is never held in the match.
TEST(GameEndView, TheButtonsWaitForTheAnswerButNotForever) {
    // The intro (transition, title, scores, punch) takes 3.25 s; then the view waits for the
    // answer. Input is locked from the start, but a refused end frees it at once.
    struct Case {
        const char* name;
        bool received;
        bool refused;
        float seconds;
        bool shown;
        bool locked;
    };
    const Case cases[] = {
        {"still waiting", false, false, 5.0f, false, true},
        {"answered during the intro", true, false, 2.0f, false, true},
        {"answered", true, false, 4.5f, true, false},
        {"refused, in the intro", false, true, 0.1f, false, false},
        {"refused", false, true, 4.0f, true, false},
        {"no answer for 30 s", false, false, 34.0f, true, false},
    };
    for (const Case& c : cases) {
        Engine::Testing::World world;
        InputLock::ForceUnlock();
        auto* go = Engine::GameObject::Create("End");
        auto* view = go->AddComponent<BattleHudGameEndView>();
        auto* button = Engine::GameObject::Create("Continue", go->transform());
        view->continueButton = button->AddComponent<Engine::Button>();
        button->SetActive(false);
        PostMatchUtils::resultReceived = false;
        PostMatchUtils::resultErrorCode.reset();
        BattleHudGameEndView::TeamEntry user{83, "", "", "You", "Me"};
        BattleHudGameEndView::TeamEntry opponent{83, "", "", "Them", "Harbour"};
        view->Populate(user, opponent);
        EXPECT_FALSE(view->isVictory) << c.name << ": a tie is a defeat";
        PostMatchUtils::resultReceived = c.received;
        if (c.refused) {
            PostMatchUtils::resultErrorCode = 500;
        }
        world.StepSeconds(c.seconds);
        EXPECT_EQ(button->activeSelf(), c.shown) << c.name;
        EXPECT_EQ(InputLock::IsLocked(), c.locked) << c.name;
        PostMatchUtils::resultReceived = false;
        PostMatchUtils::resultErrorCode.reset();
        Engine::Object::Destroy(go);
        world.Step();
        InputLock::ForceUnlock();
    }
}

} // namespace

namespace {

TEST(SeasonTips, TheTurnsThatTeach) {
    const std::pair<int, const char*> cases[] = {{0, "LevelStart"}, {1, "FirstDefense"}, {2, "SecondOffense"},
                                                 {3, nullptr},      {4, "ThirdOffense"}, {5, nullptr}};
    for (const auto& [turns, code] : cases) {
        const char* got = BattleGameVRN::TurnTipCode(turns);
        EXPECT_EQ(got ? std::string(got) : std::string("none"), code ? std::string(code) : std::string("none"))
            << turns;
    }
}

} // namespace
