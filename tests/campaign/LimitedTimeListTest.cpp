// The mode select screen's limited-time list: one tile per active limited-time event book, sorted
// by priority then id, reused across fills with the surplus hidden; a league chapter enters with
// no quest of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CampaignTesting.h"
#include "campaign/CampaignFeatureHooks.h"
#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/tables/LeagueManager.h"
#include "campaign/tiles/PVEChapterTileScript.h"
#include "campaign/tiles/PVEEventTileScript.h"
#include "content/OrvResourceManager.h"
#include "core/MainThread.h"
#include "core/RJUtils.h"
#include "core/StackCountManager.h"
#include "core/features/FeatureGateDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testing/World.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/WarGamesTileScript.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardTables.h"
#include "server/bus/WireVocabulary.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPVEProgressionData.h"
#include "session/player/QFPlayerData.h"
#include "tutorial/TutorialController.h"
#include "ui/input/InputLock.h"
#include "ui/tweens/UITweenController.h"

using CampaignTesting::Tables;
using CampaignTesting::TableTexts;
using Engine::DateTime;

namespace {

// League and quest rows for five event books and one main-line league. On 10 January 2026 the open
// event rows are Late1, Late2, Soon1, Also1 and Soon, which belong to three books: Late, Soon and
// Also. Next1 opens on the 22nd and Soon1 closes on the 15th, so moving the clock changes which
// books have a tile. Also and Late share priority 2, which leaves the id to decide their order.
TableTexts Events() {
    TableTexts t;
    t.leagues = R"([
        {"ID": "Late1", "QuestLine": "Event", "BookID": "Late", "Priority": 2,
         "StartTime1": "01/01/2026 00:00", "EndTime1": "01/31/2026 00:00"},
        {"ID": "Late2", "QuestLine": "Event", "BookID": "Late", "Priority": 2,
         "StartTime1": "01/01/2026 00:00", "EndTime1": "01/31/2026 00:00"},
        {"ID": "Soon1", "QuestLine": "Event", "BookID": "Soon", "Priority": 1,
         "StartTime1": "01/01/2026 00:00", "EndTime1": "01/15/2026 00:00"},
        {"ID": "Also1", "QuestLine": "Event", "BookID": "Also", "Priority": 2,
         "StartTime1": "01/01/2026 00:00", "EndTime1": "01/31/2026 00:00"},
        {"ID": "Next1", "QuestLine": "Event", "BookID": "Next", "Priority": 3,
         "StartTime1": "01/22/2026 00:00", "EndTime1": "01/31/2026 00:00"},
        {"ID": "Main1", "QuestLine": "Main"},
        {"ID": "Soon", "QuestLine": "Event", "BookID": "Late", "Priority": 2,
         "StartTime1": "01/01/2026 00:00", "EndTime1": "01/31/2026 00:00"}
    ])"; // the last: a chapter of Late whose id is also the book id of Soon1
    // Each league has at least one quest here. Late2 has two, ordered by "o".
    t.quests[0] = R"([
        {"QuestID": "L1", "a0": "Late1", "o": 1}, {"QuestID": "L2", "a0": "Late2", "o": 1},
        {"QuestID": "L3", "a0": "Late2", "o": 2},
        {"QuestID": "S1", "a0": "Soon1", "o": 1}, {"QuestID": "A1", "a0": "Also1", "o": 1},
        {"QuestID": "N1", "a0": "Next1", "o": 1},
        {"QuestID": "M1", "a0": "Main1", "o": 1}, {"QuestID": "X1", "a0": "Soon", "o": 1}
    ])";
    return t;
}

// Builds a mode select screen by hand, with just the parts a fill needs, on top of the event
// tables. Each test gets a fresh screen that has not been filled yet, so it calls Populate itself.
class LimitedTimeList : public ::testing::Test {
protected:
    // Noon on 10 January lies inside Soon1's window and before Next1's. The body can create
    // objects because the world member is already constructed by then.
    LimitedTimeList() : tables(Events(), DateTime(2026, 1, 10, 12, 0, 0)) {
        auto* root = Engine::GameObject::Create("Managers");
        holder = root->AddComponent<PlayerInfoScript>();
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        root->AddComponent<LeagueManager>()->Initiate();
        TutorialController::sFTUEComplete = true;

        auto* go = Engine::GameObject::Create("ModeSelect");
        screen = go->AddComponent<ModeSelectPVEController>();
        screen->scrollContent.Reset(Engine::GameObject::Create("Content", go->transform())->transform());
        auto* tileObject = Engine::GameObject::Create("LeagueTile", go->transform());
        // The template is inactive and hangs under the screen, not under the scroll content, so
        // neither Shown nor the childCount checks count it.
        tileObject->SetActive(false);
        auto* tile = tileObject->AddComponent<PVEEventTileScript>();
        tile->eventNameText.Reset(
            Engine::GameObject::Create("Name", tileObject->transform())->AddComponent<Engine::Text>());
        tile->chapterGroup.Reset(
            Engine::GameObject::Create("Chapters", tileObject->transform())->transform());
        auto* chapterObject = Engine::GameObject::Create("Chapter", tileObject->transform());
        tile->chapterTemplate.Reset(chapterObject->AddComponent<PVEChapterTileScript>());
        screen->leagueTileTemplate.Reset(tile);
    }
    // Reads the list as a player would see it: the content's children in sibling order, with
    // hidden tiles skipped. The ids are those of each tile's league, not of its book, so the tile
    // of book Late reads "Late1".
    std::vector<std::string> Shown() const {
        std::vector<std::string> ids;
        for (int i = 0; i < screen->scrollContent->childCount(); ++i) {
            Engine::GameObject* go = screen->scrollContent->GetChild(i)->gameObject();
            auto* tile = go->GetComponent<PVEEventTileScript>();
            if (tile && go->activeSelf()) {
                ids.push_back(tile->TileLeague()->ID());
            }
        }
        return ids;
    }

    // Declared before the tables and the screen pointers, so the world is constructed first and
    // destroyed last. The raw pointers below do not own what they point to.
    Engine::Testing::World world;
    Tables tables;
    PlayerInfoScript* holder = nullptr;
    ModeSelectPVEController* screen = nullptr;
};

} // namespace

TEST_F(LimitedTimeList, OneTilePerActiveEventBookSortedByPriorityThenIdAndReusedAcrossFills) {
    screen->Populate(nullptr);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Soon1", "Also1", "Late1"}))
        << "one tile a book, the main line left out";
    // A fatal check, because the next line indexes the vector.
    ASSERT_EQ(screen->leagueTiles.size(), 3u);
    // Index 0 is the Late tile although Soon1 is shown first: leagueTiles does not follow the
    // display order. The pointer is kept through the later fills, which works only because tiles
    // are reused and Late goes back to the same one.
    const PVEEventTileScript* late = screen->leagueTiles[0].Get();
    ASSERT_NE(late->GetChapter("Late2"), nullptr) << "one chapter per active league of the book";
    EXPECT_TRUE(late->IsExpanded) << "a fresh tile opens expanded";
    // One walk in list order: the first tile holding a chapter of that id answers before a later
    // tile whose book has the id.
    ASSERT_NE(late->GetChapter("Soon"), nullptr);
    // Book Soon has a tile of its own at this date, so the lookup has two candidates, and the
    // result tells which one wins.
    EXPECT_EQ(screen->GetEventTileObject("Soon"), late->GetChapter("Soon")->gameObject());

    // On the 20th Soon1 has been over for five days and Next1 is two days away, which leaves the
    // books Also and Late for three existing tiles.
    tables.SetNow(DateTime(2026, 1, 20, 12, 0, 0)); // Soon has closed
    screen->Populate(nullptr);
    EXPECT_EQ(Shown().size(), 2u);
    EXPECT_EQ(screen->leagueTiles.size(), 3u) << "the surplus tile is hidden and kept";
    EXPECT_EQ(screen->scrollContent->childCount(), 3);

    // On the 25th three books are open again, so the tile hidden by the previous fill is needed
    // once more and no fourth one is made.
    tables.SetNow(DateTime(2026, 1, 25, 12, 0, 0)); // Next has opened
    screen->Populate(nullptr);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Also1", "Late1", "Next1"}));
    EXPECT_EQ(screen->scrollContent->childCount(), 3) << "tiles are reused, not made again";
    // No chapter has the id "Late", so this lookup is answered by the book id, while "Late2" below
    // is answered by a chapter inside the same tile. An unknown id gives null.
    EXPECT_EQ(screen->GetEventTileObject("Late"), late->gameObject());
    EXPECT_EQ(screen->GetEventTileObject("Late2"), late->GetChapter("Late2")->gameObject());
    EXPECT_EQ(screen->GetEventTileObject("Nope"), nullptr);
    EXPECT_TRUE(screen->CenteringPanel("Late"));
    EXPECT_FALSE(screen->CenteringPanel("Nope"));
}

TEST_F(LimitedTimeList, ALeagueChapterEntersWithoutAQuestOfItsOwn) {
    // With a current quest set, a chapter that fell back to it would return M1 from QuestToEnter
    // instead of null.
    holder->SaveData.PVEProgressionData.LastActiveQuest = "M1"; // the player's campaign quest elsewhere
    // Unlocked before the fill, since EnterMapIfUnlocked is expected to succeed on this chapter
    // further down.
    holder->SaveData.PVEProgressionData.AddUnlockedLeague(0, "Late2");
    screen->Populate(nullptr);
    PVEChapterTileScript* chapter = screen->leagueTiles[0]->GetChapter("Late2");
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->QuestToEnter(), nullptr) << "a league chapter has no quest";
    // The pre-race screen is asked for without a quest: it races the current campaign quest.
    CampaignFeatureHooks::EnsureInstalled();
    // Copied after EnsureInstalled, so that the installed hook is what gets put back. The
    // replacement captures the local vector by reference and must not stay in place after the
    // test.
    const auto saved = CampaignFeatureHooks::openPreRace;
    std::vector<QuestData*> opened;
    CampaignFeatureHooks::openPreRace = [&](QuestData* quest) { opened.push_back(quest); };
    EXPECT_TRUE(chapter->EnterMapIfUnlocked());
    CampaignFeatureHooks::openPreRace = saved;
    // One null entry means that the hook ran exactly once and was given no quest. An empty vector
    // would mean that it never ran.
    EXPECT_EQ(opened, std::vector<QuestData*>{nullptr});
}

TEST_F(LimitedTimeList, SettingOneFocusClearsTheOtherTwo) {
    // The card is given this row's address, so the row is declared first and is destroyed after
    // the local card pointer.
    FightCardData row;
    row.League = Tables::League("Late1");
    auto card = std::make_shared<FightCard>(nullptr, &row);
    auto feud = std::make_shared<FactionFeudData>();
    LeagueData* league = Tables::League("Also1");
    struct Case {
        const char* name;
        std::vector<char> order; // l: league, c: card, f: feud
        bool league, card, feud;
    } cases[] = {
        {"card then feud clears the card", {'c', 'f'}, false, false, true},
        {"feud then card clears the feud", {'f', 'c'}, false, true, false},
        {"card then league clears the card", {'c', 'l'}, true, false, false},
        {"league then feud clears the league", {'l', 'f'}, false, false, true},
    };
    // The screen is not reset between cases, so each one starts with the focus the previous one
    // left. The expectations still hold, because the last setter of a case decides all three
    // fields: the second case starts with a feud focused, sets the feud again, then the card, and
    // ends with the card alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (char which : c.order) {
            if (which == 'l') {
                screen->SetFocusLeague(league);
            } else if (which == 'c') {
                screen->SetFocusFightCard(card);
            } else {
                screen->SetFocusFactionFeud(feud);
            }
        }
        EXPECT_EQ(screen->FocusLeague != nullptr, c.league);
        EXPECT_EQ(screen->FocusFightCard != nullptr, c.card);
        EXPECT_EQ(screen->FocusFactionFeud != nullptr, c.feud);
    }
}

TEST_F(LimitedTimeList, AFightCardLinkWithoutATileLogsAndOpensNothing) {
    screen->Populate(nullptr);
    // Capturing starts after the fill, so the expected line has to come from EnterFightCard
    // itself.
    Engine::LogCapture log;
    EXPECT_FALSE(screen->EnterFightCard("FC_Nope"));
    EXPECT_TRUE(log.Contains("deeplink to FightCard failed to find active cell for league FC_Nope"));
    EXPECT_FALSE(InputLock::IsLocked()) << "no input lock is left behind";
    EXPECT_EQ(screen->FocusFightCard, nullptr);
}

TEST_F(LimitedTimeList, APendingUnlockPlaysOnceAfterTheNextFill) {
    std::vector<std::string> lines;
    // The handler writes into a local vector by reference, so it has to be unsubscribed before the
    // test returns. The checks in between are non-fatal, which means a failed one still reaches
    // the Unsubscribe call.
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) { lines.push_back(line); });
    // Both unlocks are queued before the list has any tiles. They are played by the fill that
    // follows, the difficulty unlock first.
    screen->SetDifficultyUnlockSequence("Late2", 1);
    screen->SetLeagueUnlockSequence("Soon1");
    screen->Populate(nullptr);
    world.StepSeconds(2.0f);
    // Counts whole-line matches over everything logged since the subscription. The lines are not
    // cleared between the two fills, so a replay in the second would raise the count to 2.
    const auto count = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
    EXPECT_EQ(count("campaign unlock difficulty Late2"), 1);
    EXPECT_EQ(count("campaign unlock league Soon1"), 1) << "the difficulty unlock chains to the next";
    screen->Populate(nullptr);
    world.StepSeconds(2.0f);
    EXPECT_EQ(count("campaign unlock league Soon1"), 1) << "played once";
    Engine::Journey::lineLogged().Unsubscribe(token);
}

// A tap on a collapsed league tile expands it, and the scroll waits for the new height before it
// measures and moves.
TEST_F(LimitedTimeList, AFocusWaitsForTheTilesExpandBeforeItScrolls) {
    // The fixture makes no MainThread, so the tests that wait for a scroll add one themselves.
    Engine::GameObject::Create("MainThread")->AddComponent<OrvCore::MainThread>();
    screen->Populate(nullptr);
    world.StepSeconds(1.0f);
    PVEEventTileScript* late = screen->leagueTiles[0].Get();
    // Fresh tiles open expanded, so the tile is collapsed first and given a second to settle.
    // Otherwise the tap would have no expand to wait for.
    late->SetExpandCollapse(false);
    world.StepSeconds(1.0f);
    ASSERT_FALSE(late->IsExpanded);
    // Read after the collapse has finished and before the tap, so any change seen in the loop
    // comes from the scroll.
    const float before = screen->scrollContent->localPosition().y;
    screen->OnClickTile(late);
    ASSERT_TRUE(late->IsTweening());
    int waited = 0;
    // The limit of 300 frames keeps a tween that never ends from hanging the test.
    while (late->IsTweening() && waited < 300) {
        world.Step(1);
        ++waited;
        // Checked again after the step, because the scroll may begin on the very frame in which
        // the expand ends. Only frames that are still tweening must show an unmoved list.
        if (late->IsTweening()) {
            EXPECT_FLOAT_EQ(screen->scrollContent->localPosition().y, before) << "frame " << waited;
            EXPECT_FALSE(screen->doneScrolling);
        }
    }
    // Two or more frames also prove that the checks inside the loop ran at least once, since the
    // tile was then still tweening after the first step.
    EXPECT_GT(waited, 1) << "the expand spans frames";
    // The scroll's own duration plus a small margin, counted from the end of the expand.
    world.StepSeconds(screen->autoScrollDuration + 0.2f);
    EXPECT_TRUE(screen->doneScrolling);
    // The tile lies at height 0 in the list here, so the nudge is all that remains of the target
    // position.
    EXPECT_FLOAT_EQ(screen->scrollContent->localPosition().y, screen->focusTileNudgeAmt)
        << "the tile's place, nudged";
}

// A tile lower in the list, whose current race sits in its chapter group: the scroll brings that
// race to the nudge line of the window, measured in the list's space.
TEST_F(LimitedTimeList, AFocusBringsTheTilesCurrentRaceToTheSameLineWhereverTheTileLies) {
    Engine::GameObject::Create("MainThread")->AddComponent<OrvCore::MainThread>();
    screen->Populate(nullptr);
    world.StepSeconds(1.0f);
    PVEEventTileScript* late = screen->leagueTiles[0].Get();
    ASSERT_TRUE(late->IsExpanded);
    // The tile, its chapter group and the race each get a different offset, so leaving one out
    // gives a different result: 440 without the group's 50, 470 without the race's 20, and 420 if
    // the tile alone were measured. They are set after the fill has settled and before the tap
    // that measures them.
    late->transform()->SetLocalPosition({0, -300, 0});
    late->chapterGroup->SetLocalPosition({0, -50, 0});
    Engine::GameObject* race = late->GetChapter("Late2")->gameObject();
    race->transform()->SetLocalPosition({0, -20, 0});
    // Marks the race as the tile's current one, which makes it the scroll's target in place of the
    // tile itself.
    late->activeRaceTile.Reset(race);
    screen->OnClickTile(late);
    world.StepSeconds(screen->autoScrollDuration + 0.2f);
    ASSERT_TRUE(screen->doneScrolling);
    // The race lies at -300 - 50 - 20 = -370 in the list; with the content at 120 + 370 it shows
    // 120 above the window's centre line.
    EXPECT_FLOAT_EQ(screen->scrollContent->localPosition().y, 490.0f);
}

// The fill asks for the feud's state while the feud feature is on, and the screen listens for the
// answer until it closes.
class LimitedTimeListFeud : public LimitedTimeList {
protected:
    void SetUp() override {
        // Stands in for the connection: it counts the feud state requests, ignores other message
        // types and delivers no answer. It captures the fixture, so TearDown must remove it before
        // the fixture is destroyed.
        FactionFeudManager::Hooks().send = [this](int awaited, const std::string&) {
            requests += awaited == int(OrvCore::KQMPMessageType::FF_GET_FEUD_STATE) ? 1 : 0;
            return true;
        };
    }
    // The managers are reached through static accessors and outlive the fixture, so the feud, the
    // gates and the segmentation state are dropped here to keep them from the next test.
    void TearDown() override {
        FactionFeudManager::Hooks().send = nullptr;
        FactionFeudManager::Instance().curFactionFeud.reset();
        FactionFeudManager::Instance().UnifiedUpdateRefused();
        GameSegmentationManager::Destroy();
        FeatureGateDataManager::Instance().Unload();
    }
    // Replaces the whole gate table with one row, for example [{"id": "gate_faction_wars", "a":
    // true}]. Unloading first lets a test call this more than once.
    static void Gate(bool on) {
        FeatureGateDataManager::Instance().Unload();
        FeatureGateDataManager::Instance().Load(std::string(R"([{"id": "gate_faction_wars", "a": )") +
                                                (on ? "true" : "false") + "}]");
        // Set by hand, as no segmentation data is loaded in these tests.
        GameSegmentationManager::Instance().IsReady = true;
    }
    int requests = 0;
};

TEST_F(LimitedTimeListFeud, TheFillAsksForTheFeudOnlyWhileItsGateIsOn) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        Gate(on);
        // Both rounds use the same screen and counter, so the count restarts before each fill.
        requests = 0;
        screen->Populate(nullptr);
        EXPECT_EQ(requests, on ? 1 : 0);
    }
}

TEST_F(LimitedTimeListFeud, AClosedScreenNoLongerFillsTheFeudTileOnAnUpdate) {
    Gate(true);
    screen->Populate(nullptr);
    ASSERT_FALSE(screen->warGamesTile) << "no feud yet";
    screen->CloseScreen();
    FactionFeudManager& feud = FactionFeudManager::Instance();
    // The feud arrives only after the screen has closed, and the update is raised by hand. A
    // handler still subscribed would now have a feud to build a tile from.
    feud.curFactionFeud = std::make_shared<FactionFeudData>();
    feud.OnFactionFeudUnifiedUpdate.Invoke();
    EXPECT_FALSE(screen->warGamesTile) << "the closed screen stopped listening";
    screen->Populate(nullptr);
    ASSERT_TRUE(screen->warGamesTile);
    // The fill has just shown the tile, so it is hidden by hand. Only the update handler can then
    // make it active again.
    screen->warGamesTile->gameObject()->SetActive(false);
    feud.OnFactionFeudUnifiedUpdate.Invoke();
    EXPECT_TRUE(screen->warGamesTile->gameObject()->activeSelf()) << "a new fill listens again";
}

// The game's feud tile carries the background, the feud's logo and the new-feud mark: the mark
// shows while the feud is new to the player and the feud badge counts.
TEST_F(LimitedTimeListFeud, TheFeudTileShowsItsArtAndTheNewMarkWhileTheFeudIsNewAndBadged) {
    auto record = std::make_shared<FactionFeudData>();
    record->SetID("Feud_TileArt");
    record->battleHubOTAArt = "HarbourHub";
    const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    // The feud starts an hour from now and ends a day from now, so in the first two cases it has
    // not started and the player has not seen it.
    record->startTime = now.AddSeconds(3600);
    record->endTime = now.AddSeconds(86400);
    FactionFeudManager::Instance().curFactionFeud = record;
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance(); // the game has one
    const struct {
        int badge;
        bool started, shown;
    } cases[] = {
        {1, false, true},
        {0, false, false}, // nothing badged
        {1, true, false},  // seen since it started
    };
    // The cases run on one record and their order matters: the third moves the start into the past
    // and stores a seen time, and both changes would carry over into any case placed after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.badge);
        if (c.started) {
            // The start goes back a minute and the seen time is logged now, so the player has seen
            // the feud after its start. The badge stays at 1, which leaves the seen time as the
            // reason the mark is hidden.
            record->startTime = now.AddSeconds(-60);
            PlayerInfoScript::LogLastSeenTime(record->ID());
        }
        // The badge is set before the fill, which is what decides whether the mark shows.
        StackCountManager::Instance().Set(StackCountType::Stack_WarGame, c.badge);
        screen->Populate(nullptr);
        // The screen holds the tile through a more general type, and the cast gives null if it is
        // of another kind. The fatal checks keep the lines below from using a null part.
        auto* tile = dynamic_cast<WarGamesTileScript*>(screen->warGamesTile.Get());
        ASSERT_TRUE(tile);
        ASSERT_TRUE(tile->BGImage && tile->FFLogoImage && tile->newObj);
        // Asks whether a load into this image was requested, so the test needs no real art. The
        // logo's name below is the one set on the record.
        EXPECT_TRUE(resources->IsODLLoading("UI/Misc/FactionsFeuds_Tile_Background", tile->BGImage.Get()));
        EXPECT_TRUE(resources->IsODLLoading("HarbourHub", tile->FFLogoImage.Get()));
        EXPECT_EQ(tile->newObj->activeSelf(), c.shown);
    }
    // The badge count and the stored seen time are kept outside the fixture, so both are cleared
    // by hand.
    StackCountManager::Instance().Set(StackCountType::Stack_WarGame, 0);
    Engine::SettingsStore::DeleteKey(std::string(PlayerInfoScript::LAST_SEEN_TIME_PREFIX) + record->ID());
}
