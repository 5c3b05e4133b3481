// The limited-time league tile and its chapters: the countdown and its end, the Normal/Hard
// switch, the staggered expand with its height tween, and the race details of a chapter (best
// time, stars, prize, rival, the loot badge).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CampaignTesting.h"
#include "campaign/CampaignFeatureHooks.h"
#include "campaign/tables/LeagueManager.h"
#include "campaign/tiles/CircuitTileCell.h"
#include "campaign/tiles/PVEChapterTileScript.h"
#include "campaign/tiles/PVEEventTileScript.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/MainThread.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPVEProgressionData.h"
#include "session/player/QFPlayerData.h"
#include "session/tiles/ItemTileScript.h"
#include "tutorial/TutorialController.h"
#include "ui/widgets/StackBubbleController.h"

using CampaignTesting::Tables;
using CampaignTesting::TableTexts;
using Engine::DateTime;
using OrvCore::OrvLocalization;

// The suites carry the names of the classes they test; inside this namespace those names are the
// fixtures, and the classes are spelt with "::".
namespace league_tile_tests {

// Builds the table rows both tile suites run on. Hb1 and Hb2 share the book Hb, so a tile filled
// with Hb1 gets two chapters. Plain has an end time but no hard quests, NoEnd has no times at all,
// and Simple has no book. Several tests depend on these differences, so check them before changing
// a row.
TableTexts Harbour() {
    TableTexts t;
    t.leagues = R"([
        {"ID": "Hb1", "QuestLine": "Event", "BookID": "Hb", "BookName": "!!BOOK_HB", "Priority": 1,
         "StartTime1": "01/01/2020 00:00", "EndTime1": "01/01/2040 00:00"},
        {"ID": "Hb2", "QuestLine": "Event", "BookID": "Hb", "BookName": "!!BOOK_HB", "Priority": 1,
         "StartTime1": "01/01/2020 00:00", "EndTime1": "01/01/2040 00:00"},
        {"ID": "Plain", "QuestLine": "Event", "BookID": "Pl", "Priority": 2,
         "StartTime1": "01/01/2020 00:00", "EndTime1": "01/01/2040 00:00"},
        {"ID": "NoEnd", "QuestLine": "Event", "BookID": "Ne", "Priority": 3},
        {"ID": "Simple", "QuestLine": "PVESimple"}
    ])";
    // The index of quests is the difficulty, 0 for normal and 1 for hard. Hb1 has two normal
    // quests, H1 and H2, which is where the "1 / 2" of the progress test comes from.
    t.quests[0] = R"([
        {"QuestID": "H1", "a0": "Hb1", "o": 1, "fr": "SoftCurrency:100", "a3": "Rival_H1"},
        {"QuestID": "H2", "a0": "Hb1", "o": 2, "fr": "HardCurrency:5"},
        {"QuestID": "H3", "a0": "Hb2", "o": 1},
        {"QuestID": "P1", "a0": "Plain", "o": 1}, {"QuestID": "N1", "a0": "NoEnd", "o": 1},
        {"QuestID": "S1", "a0": "Simple", "o": 1, "fr": "SoftCurrency:10"}
    ])";
    // One hard quest, for Hb1, is what makes its tile show the hard switch. Plain has no row here,
    // so its switch stays hidden.
    t.quests[1] = R"([{"QuestID": "H1", "a0": "Hb1", "o": 1}])";
    return t;
}

// The tile's end is 01/01/2040 00:00; 27 hours before it.
const DateTime kFriday(2039, 12, 30, 21, 0, 0);

// Sets up the managers, the tables with a fixed clock and a hand-built tile with the parts the
// tests read. SetNow moves the countdown and stepping the world moves the tweens, so a test can
// advance either without the other. Journal lines are gathered as they are logged and checked
// through Logged.
class LeagueTileFixture : public ::testing::Test {
protected:
    // The clock starts 27 hours before the end time shared by the timed leagues, so a tile filled
    // without a further SetNow is still running.
    LeagueTileFixture() : tables(Harbour(), kFriday) {
        auto* root = Engine::GameObject::Create("Managers");
        root->AddComponent<OrvCore::MainThread>();
        holder = root->AddComponent<PlayerInfoScript>();
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        root->AddComponent<LeagueManager>()->Initiate();
        TutorialController::sFTUEComplete = true;
        // This setting is written by OnClickLoot, so it is put back to 0 here. A value of 1 left
        // from an earlier test would remove the mark that the loot badge test expects.
        Engine::SettingsStore::SetInt(::PVEChapterTileScript::kCheckedRewardsKey, 0);
        // The handler captures this, so the subscription must not outlive the fixture. The token
        // is kept for the destructor to end it.
        token = Engine::Journey::lineLogged().Subscribe(
            [this](const std::string& line) { lines.push_back(line); });

        auto* go = Engine::GameObject::Create("LeagueTile");
        layout = go->AddComponent<Engine::LayoutElement>();
        layout->SetMinHeight(140);
        tile = go->AddComponent<::PVEEventTileScript>();
        tile->mainLayoutElement.Reset(layout);
        // The collapsed height, which the tile returns to after a collapse. The expanded height
        // adds the chapters to it.
        tile->minHeight = 140;
        tile->startHeight = 140;
        auto part = [go](const char* name) { return Engine::GameObject::Create(name, go->transform()); };
        tile->timerGroup.Reset(part("Timer"));
        tile->timerText.Reset(part("TimeLeft")->AddComponent<Engine::Text>());
        tile->progressText.Reset(part("Progress")->AddComponent<Engine::Text>());
        tile->hardModeButton.Reset(part("Hard"));
        tile->hardModeBadge.Reset(part("HardBadge"));
        tile->chapterGroup.Reset(part("Chapters")->transform());
        auto* chapterObject = part("Chapter");
        // With two chapters of 60 each, the open tile measures 140 + 2 * 60 = 260, the height the
        // expand test checks and finds in the log.
        chapterObject->AddComponent<Engine::LayoutElement>()->SetMinHeight(60);
        auto* chapter = chapterObject->AddComponent<::PVEChapterTileScript>();
        chapter->chapterNameText.Reset(
            Engine::GameObject::Create("Name", chapterObject->transform())->AddComponent<Engine::Text>());
        // The template itself stays hidden, so what Shown reports comes from the chapters the tile
        // made and not from this object.
        chapterObject->SetActive(false);
        tile->chapterTemplate.Reset(chapter);
    }
    // Without this the journal would keep calling a handler that writes to the destroyed lines
    // vector.
    ~LeagueTileFixture() override { Engine::Journey::lineLogged().Unsubscribe(token); }

    // A cell of the league with progress records at the given difficulties.
    static std::shared_ptr<CircuitTileCell> Cell(const char* league, std::vector<int> difficulties = {0, 1}) {
        auto cell = std::make_shared<CircuitTileCell>();
        cell->League = Tables::League(league);
        // The keys are the difficulty numbers as text, "0" and "1" by default. Passing {0} gives a
        // cell with no hard record, which makes the tile refuse hard mode.
        for (int d : difficulties) {
            cell->ProgressInfo[std::to_string(d)] = CircuitProgressInfo{};
        }
        return cell;
    }
    QFPlayerData& player() { return *holder->SaveData.PlayerData; }
    // Compares whole lines, not parts of them, so the expected text must match the log exactly.
    // Lines pile up over the whole test unless it clears them.
    bool Logged(const std::string& line) const {
        for (const auto& l : lines) {
            if (l == line) {
                return true;
            }
        }
        return false;
    }
    // The index is not checked, so the tile must have been filled first and the chapter must
    // exist. For Hb1 the valid indexes are 0 and 1.
    bool Shown(int chapter) const { return tile->chapters[std::size_t(chapter)]->gameObject()->activeSelf(); }

    // Declared before the tables, so the world is built first and destroyed after them. Members
    // are torn down in reverse order, so moving this line changes that.
    Engine::Testing::World world;
    Tables tables;
    PlayerInfoScript* holder = nullptr;
    ::PVEEventTileScript* tile = nullptr;
    Engine::LayoutElement* layout = nullptr;
    std::vector<std::string> lines;
    Engine::SubscriptionToken token = 0;
};

class PVEEventTileScript : public LeagueTileFixture {};

// The two largest units are shown and the rest is dropped. The second unit is padded to two
// digits, the first is not. For example 90061 s is 1 day, 1 hour, 1 minute and 1 second and reads
// as 1 day 01 hours, while 3700 s is 1 hour 01 minute with 40 seconds dropped. Under a minute
// there is a single unit.
TEST_F(PVEEventTileScript, CountdownShowsTwoUnitsWithTheirAbbreviations) {
    // The abbreviations come from the same localization the tile uses, so the test checks the
    // format and holds whatever the texts are.
    const std::string d = OrvLocalization::Get("!!DAY_ABBREV"), h = OrvLocalization::Get("!!HR_ABBREV"),
                      m = OrvLocalization::Get("!!MIN_ABBREV"), s = OrvLocalization::Get("!!SEC_ABBREV");
    struct Case {
        int seconds;
        std::string text;
    } cases[] = {
        {97200, "1" + d + " 03" + h},
        {90061, "1" + d + " 01" + h},
        {3700, "1" + h + " 01" + m},
        {61, "1" + m + " 01" + s},
        {59, "59" + s},
    };
    // Must equal EndTime1 of Hb1 in Harbour, since the remaining seconds are counted back from it.
    const DateTime end(2040, 1, 1, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The clock has to be set before the fill, because the text is checked straight after
        // Populate with no world step between.
        tables.SetNow(end.AddSeconds(-c.seconds));
        // Earlier lines are dropped so that the log check below can be met only by this fill.
        lines.clear();
        tile->Populate(Cell("Hb1"));
        EXPECT_EQ(tile->timerText->text(), c.text);
        EXPECT_TRUE(tile->timerGroup->activeSelf());
        EXPECT_TRUE(Logged("campaign league timer Hb1 " + std::to_string(c.seconds))) << "logged on fill";
    }
}

// Follows one tile over its end: 125 s left, then 119 s, then 5 s past it. The clock jumps with
// SetNow, and a step after each jump lets the tile notice the new time.
TEST_F(PVEEventTileScript, TheCountdownEndsTheTileCollapsesAndIgnoresTaps) {
    tables.SetNow(DateTime(2040, 1, 1, 0, 0, 0).AddSeconds(-125));
    tile->Populate(Cell("Hb1"));
    // Populate starts the expand by itself. The wait lets that tween finish, so the collapse at
    // the end starts from a fully open tile.
    world.StepSeconds(0.3f);
    ASSERT_TRUE(tile->IsExpanded);
    // 125 s holds two whole minutes and 119 s holds one, so the minute changes and a timer line is
    // due.
    tables.SetNow(DateTime(2040, 1, 1, 0, 0, 0).AddSeconds(-119));
    world.Step();
    EXPECT_TRUE(Logged("campaign league timer Hb1 119")) << "a new whole minute is logged";
    tables.SetNow(DateTime(2040, 1, 1, 0, 0, 5));
    world.Step();
    EXPECT_TRUE(tile->mIsEnded);
    EXPECT_EQ(tile->timerText->text(), OrvLocalization::Get("!!ENDED"));
    EXPECT_TRUE(Logged("campaign league ended Hb1"));
    // The collapse is finished before the tap below. A tap during a tween is ignored anyway, so
    // tapping earlier would not show that it is the ended state that blocks it.
    world.StepSeconds(0.3f);
    EXPECT_FALSE(tile->IsExpanded) << "an ended tile collapses";
    tile->OnClickTile();
    world.StepSeconds(0.3f);
    EXPECT_FALSE(tile->IsExpanded) << "and ignores taps";

    // The ended state belongs to the last fill. Filling the tile again with the clock before the
    // end clears it.
    tables.SetNow(kFriday);
    tile->Populate(Cell("Hb1"));
    EXPECT_FALSE(tile->mIsEnded) << "until it is filled again";
}

// The row has no EndTime1, so the tile hides its timer group and reports the data error instead of
// treating the missing time as already past. The capture is opened before the fill so that an
// error raised there is caught.
TEST_F(PVEEventTileScript, ALeagueWithoutAnEndTimeHasNoCountdownAndNeverEnds) {
    Engine::LogCapture log;
    tile->Populate(Cell("NoEnd"));
    world.Step(3);
    EXPECT_FALSE(tile->timerGroup->activeSelf());
    EXPECT_FALSE(tile->mIsEnded);
    EXPECT_TRUE(log.Contains("DATA ERROR: league NoEnd"));
}

// Walks the expand tween in small steps: at 0.03 s no chapter shows, at 0.06 s the first does, and
// by 0.16 s both do and the tween is over. Changing the tween's length or stagger means changing
// these steps too.
TEST_F(PVEEventTileScript, ExpandShowsTheChaptersOneAfterAnotherWhileTheHeightGrows) {
    tile->Populate(Cell("Hb1"));
    // The cell names Hb1 alone. The second chapter comes from Hb2, which has the same BookID and
    // is active at this time.
    ASSERT_EQ(tile->chapters.size(), 2u) << "one chapter per active league of the book";
    EXPECT_TRUE(tile->IsTweening());
    EXPECT_TRUE(tile->IsExpanded) << "expanding counts as expanded";
    world.StepSeconds(0.03f);
    EXPECT_FALSE(Shown(0));
    world.StepSeconds(0.03f); // past 0.05 s: the first of two
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_GT(layout->minHeight(), 140.0f);
    EXPECT_LT(layout->minHeight(), 260.0f);
    // If this tap counted, the tile would be closing, and the checks below for an open tile of
    // height 260 would fail.
    tile->OnClickTile(); // ignored while the tween runs
    world.StepSeconds(0.1f);
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(tile->IsTweening());
    EXPECT_TRUE(tile->IsExpanded);
    EXPECT_FLOAT_EQ(layout->minHeight(), 260.0f);
    EXPECT_TRUE(Logged("campaign league expand Hb1 height=260"));

    // The tween is over now, so the same tap is accepted and collapses the tile.
    tile->OnClickTile();
    world.StepSeconds(0.3f);
    EXPECT_FALSE(tile->IsExpanded);
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_FLOAT_EQ(layout->minHeight(), 140.0f);
    EXPECT_TRUE(Logged("campaign league collapse Hb1 height=140"));
}

// The clips carry just a name, as the player's count and last clip name are all that is checked.
// One expand brings the count to 1, and the collapse adds two more for 3. The last name being the
// expand clip fixes the order of the pair.
TEST_F(PVEEventTileScript, ACollapseSoundsBothClipsAndAnExpandOnlyTheExpandClip) {
    tile->ExpandSound = std::make_shared<Engine::AudioClip>();
    tile->ExpandSound->name = "Tile_Expand";
    tile->CollapseSound = std::make_shared<Engine::AudioClip>();
    tile->CollapseSound->name = "Tile_Collapse";
    // The counts are static, so they are cleared before the fill, which plays the expand clip at
    // once.
    OrvCore::OrvSoundPlayer::ResetCounts();
    tile->Populate(Cell("Hb1"));
    EXPECT_EQ(OrvCore::OrvSoundPlayer::playCount(), 1);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), "Tile_Expand");
    // Lets the opening tween end before the collapse is asked for.
    world.StepSeconds(0.3f);
    tile->SetExpandCollapse(false);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::playCount(), 3) << "the collapse clip, then the expand clip";
    EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), "Tile_Expand");
    world.StepSeconds(0.3f);
}

// The switch has two outcomes. From normal it goes to hard if the cell has a hard record, and from
// any other difficulty it goes to normal, so 2 becomes 0 and not 1 or 3.
TEST_F(PVEEventTileScript, TheHardSwitchTogglesBetweenNormalAndHard) {
    struct Case {
        const char* name;
        int before;
        std::vector<int> records;
        int after;
    } cases[] = {
        {"normal to hard", 0, {0, 1}, 1},
        {"hard to normal", 1, {0, 1}, 0},
        {"any other to normal", 2, {0, 1, 2}, 0},
        {"no hard record: stays normal", 0, {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tile->Populate(Cell("Hb1", c.records));
        // Set after the fill, because a fill may itself put a chosen difficulty without a record
        // back to normal. The toggle then starts from exactly the value of the case.
        player().SetBookDifficulty("Hb", c.before);
        tile->OnClickDifficultyToggle();
        EXPECT_EQ(player().GetBookDifficulty("Hb"), c.after);
        EXPECT_EQ(tile->hardModeBadge->activeSelf(), c.after > 0);
        EXPECT_TRUE(Logged("campaign difficulty Hb " + std::to_string(c.after)));
    }
    EXPECT_TRUE(tile->hardModeButton->activeSelf()) << "the league has hard quests";
    // This cell has a hard record by default, so the switch is hidden because the quest table has
    // no hard quest for Plain, not because progress is missing.
    tile->Populate(Cell("Plain"));
    EXPECT_FALSE(tile->hardModeButton->activeSelf()) << "no hard quests, no switch";
}

// The fallback is written to the player's data and does not just change the badge. The second half
// then completes H1 on normal and shows the tile in hard mode.
TEST_F(PVEEventTileScript, AChosenDifficultyWithoutARecordGoesBackToNormalAndProgressCountsNormal) {
    player().SetBookDifficulty("Hb", 1);
    tile->Populate(Cell("Hb1", {0}));
    EXPECT_EQ(player().GetBookDifficulty("Hb"), 0);
    EXPECT_FALSE(tile->hardModeBadge->activeSelf());

    holder->SaveData.PVEProgressionData.AddQuestToCompList(0, Tables::Quest("H1"), 3, -1);
    player().SetBookDifficulty("Hb", 1);
    tile->Populate(Cell("Hb1"));
    EXPECT_TRUE(tile->hardModeBadge->activeSelf());
    // Hb1 has H1 and H2 on normal but just H1 on hard, so a total of 2 shows that the count is
    // taken from the normal quests.
    EXPECT_EQ(tile->progressText->text(), "1 / 2") << "normal completions while the hard badge shows";
}

// Callers wait for the callback to go on, so it must run even with nothing to play. The three
// calls cover an unknown chapter, a chapter without an animation and a tile without one. No world
// step is made, so the callbacks have to run inside the calls.
TEST_F(PVEEventTileScript, AMissingChapterUnlockCallsBackAtOnce) {
    tile->Populate(Cell("Hb1"));
    int called = 0;
    tile->PlayChapterUnlockTween("Nope", [&] { ++called; });
    tile->PlayChapterUnlockHardTween("Hb2", [&] { ++called; }); // no animation on the chapter
    tile->PlayUnlockTween([&] { ++called; });
    EXPECT_EQ(called, 3);
}

// ---- chapters ------------------------------------------------------------------------------------

class PVEChapterTileScript : public LeagueTileFixture {
protected:
    // Runs after the base fixture, so the managers and tables already exist. This chapter stands
    // alone and is not one of the tile's chapters.
    PVEChapterTileScript() {
        auto* go = Engine::GameObject::Create("Chapter");
        chapter = go->AddComponent<::PVEChapterTileScript>();
        auto part = [go](const char* name) { return Engine::GameObject::Create(name, go->transform()); };
        chapter->bestTimeText.Reset(part("Best")->AddComponent<Engine::Text>());
        chapter->ratingStarsParent.Reset(part("Stars"));
        for (int i = 0; i < 3; ++i) {
            chapter->ratingStars.emplace_back(part("Star"));
        }
        chapter->unlockedGroupObj.Reset(part("Open"));
        chapter->lockedGroupObj.emplace_back(part("Locked"));
        chapter->rewardTileParent.Reset(part("Reward")->transform());
        chapter->rewardsStackBubble.Reset(part("Badge")->AddComponent<StackBubbleController>());
        // Created without a parent, so the template is not counted among the children of the
        // reward parent. The tests can then expect exactly 1 child with a prize and 0 without.
        auto* rewardTemplate = Engine::GameObject::Create("RewardTile");
        rewardTemplate->SetActive(false);
        chapter->rewardTileTemplate.Reset(rewardTemplate->AddComponent<ItemTileScript>());
    }
    // Takes the JSON object of quests and wraps it as normal progress of Hb1 in the book Hb. The
    // closing braces must match those opened in the prefix. A quest listed here counts as unlocked
    // even with 0 stars, and one left out stays locked.
    void Progress(const char* quests) {
        holder->SaveData.PVEProgressionData.DeserializePVEProgress(
            Engine::Json::Parse(
                std::string(
                    R"({"books": {"Hb": {"difficulties": {"normal": {"leagues": {"Hb1": {"quests": )") +
                quests + "}}}}}}}")
                .as_object());
    }
    // Counts the stars that are switched on themselves, without regard to whether their parent is
    // hidden.
    int StarsShown() const {
        int n = 0;
        for (const auto& star : chapter->ratingStars) {
            n += star->activeSelf() ? 1 : 0;
        }
        return n;
    }
    ::PVEChapterTileScript* chapter = nullptr;
};

// Fills one tile with three quests in turn: H1 raced, H2 unlocked but never raced, and H3 with no
// record and so locked. Reusing the tile also checks that nothing of the quest before is left on
// it.
TEST_F(PVEChapterTileScript, ARacedQuestShowsItsBestTimeStarsPrizeAndRival) {
    Progress(R"({"H1": {"stars": 2, "stats": {"playerScore": 2, "bestTime": 12.345}}, "H2": {"stars": 0}})");
    // The tile's own class picture stays when the race names no racer to take one from.
    auto* classIcon =
        Engine::GameObject::Create("Class", chapter->transform())->AddComponent<Engine::Image>();
    const auto art = std::make_shared<Engine::Sprite>();
    classIcon->SetSprite(art);
    chapter->classIcon.Reset(classIcon);
    chapter->PopulateQuest(Tables::Quest("H1"), nullptr, "");
    EXPECT_EQ(classIcon->sprite(), art);
    EXPECT_TRUE(classIcon->enabled());
    // The saved 12.345 is shown with two decimals, rounded up to 12.35.
    EXPECT_EQ(chapter->ShownBestTime(), "12.35");
    // The label holds the time inside a localized text, so it is searched for the number. A
    // leftover "!!" would mean that a localization key was not replaced.
    EXPECT_NE(chapter->bestTimeText->text().find("12.35"), std::string::npos);
    EXPECT_EQ(chapter->bestTimeText->text().find("!!"), std::string::npos) << "no key on screen";
    EXPECT_EQ(StarsShown(), 2);
    EXPECT_EQ(chapter->ShownReward(), "SoftCurrency");
    EXPECT_EQ(chapter->ShownRival(), "Rival_H1");
    EXPECT_TRUE(chapter->unlockedGroupObj->activeSelf());
    EXPECT_TRUE(Logged("campaign chapter H1 best 12.35 stars 2 reward SoftCurrency rival Rival_H1"));
    EXPECT_EQ(chapter->rewardTileParent->childCount(), 1) << "the featured reward's tile";

    chapter->PopulateQuest(Tables::Quest("H2"), nullptr, "");
    EXPECT_EQ(chapter->ShownBestTime(), "---") << "unlocked, never raced";
    EXPECT_EQ(StarsShown(), 0);
    // The tile shows "---" for a missing time, but the log writes a single "-". H2 names no rival,
    // so that is a "-" as well.
    EXPECT_TRUE(Logged("campaign chapter H2 best - stars 0 reward HardCurrency rival -"));

    chapter->PopulateQuest(Tables::Quest("H3"), nullptr, "");
    EXPECT_TRUE(chapter->lockedGroupObj[0]->activeSelf());
    EXPECT_FALSE(chapter->bestTimeText->gameObject()->activeSelf()) << "a locked race hides its time";
    EXPECT_FALSE(chapter->ratingStarsParent->activeSelf());
    EXPECT_FALSE(chapter->EnterMapIfUnlocked()) << "a locked chapter opens nothing";
}

// A league chapter has no race of its own: it shows its name and lock state, and entering it
// passes no quest (the pre-race screen races the current campaign quest) and sets none active.
TEST_F(PVEChapterTileScript, ALeagueChapterShowsOnlyItsNameAndLockAndEntersWithoutAQuest) {
    Progress(R"({"H1": {"stars": 3, "stats": {"playerScore": 3, "bestTime": 40}}, "H2": {"stars": 0}})");
    // Opens the league itself on normal difficulty. Lock state of a league chapter is checked
    // against this, apart from the records of its quests.
    holder->SaveData.PVEProgressionData.AddUnlockedLeague(0, "Hb1");
    // A quest chapter first leaves its race on the tile; the league chapter takes it away.
    chapter->PopulateQuest(Tables::Quest("H1"), nullptr, "");
    ASSERT_EQ(chapter->rewardTileParent->childCount(), 1);
    chapter->Populate(Tables::League("Hb1"), nullptr, "");
    EXPECT_EQ(chapter->QuestToEnter(), nullptr);
    EXPECT_TRUE(chapter->unlockedGroupObj->activeSelf());
    EXPECT_FALSE(chapter->bestTimeText->gameObject()->activeSelf());
    EXPECT_FALSE(chapter->ratingStarsParent->activeSelf());
    // The step gives the removed reward tile time to leave its parent before the children are
    // counted.
    world.Step();
    EXPECT_EQ(chapter->rewardTileParent->childCount(), 0) << "no featured reward";
    EXPECT_TRUE(Logged("campaign chapter league Hb1 open"));

    // Installed before the hook is saved, so that the saved value is the installed one and a later
    // install does not replace the recorder.
    CampaignFeatureHooks::EnsureInstalled();
    const auto saved = CampaignFeatureHooks::openPreRace;
    std::vector<QuestData*> opened;
    // The hook is static and the recorder refers to a local vector, so the old hook goes back
    // right after the call. Left in place, it would point into a finished test.
    CampaignFeatureHooks::openPreRace = [&](QuestData* quest) { opened.push_back(quest); };
    QuestData* active = holder->StateData.CurrentActiveQuest();
    EXPECT_TRUE(chapter->EnterMapIfUnlocked());
    CampaignFeatureHooks::openPreRace = saved;
    // Checks two things at once: the pre-race screen was opened exactly one time, and it was given
    // no quest.
    EXPECT_EQ(opened, std::vector<QuestData*>{nullptr});
    EXPECT_EQ(holder->StateData.CurrentActiveQuest(), active) << "no active quest set";

    // The last argument names the league whose unlock is still to be shown. Hb1 is already open in
    // the saved data, yet the tile looks locked and cannot be entered when its own ID is passed.
    chapter->Populate(Tables::League("Hb1"), nullptr, "Hb1");
    EXPECT_TRUE(chapter->lockedGroupObj[0]->activeSelf()) << "a league being unlocked keeps its locked look";
    EXPECT_FALSE(chapter->EnterMapIfUnlocked());
}

// S1 is the unlocked quest without stars in the league Simple, so it is the current campaign
// quest. That league has no BookID, and its progress is saved under the book "Default". The badge
// count is -1 for the mark and 0 for none.
TEST_F(PVEChapterTileScript, TheCurrentRacesPrizeIsMarkedUntilAnyLootWasOpened) {
    holder->SaveData.PVEProgressionData.DeserializePVEProgress(
        Engine::Json::Parse(
            R"({"books": {"Default": {"difficulties": {"normal": {"leagues": {"Simple": {"quests": {"S1": {"stars": 0}}}}}}}}})")
            .as_object());
    QuestData* current = ::PVEChapterTileScript::CurrentCampaignQuest();
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(current->ID(), "S1");
    chapter->PopulateQuest(current, nullptr, "");
    EXPECT_EQ(chapter->rewardsStackBubble->lastKnownCount, -1) << "the mark on the current race's prize";
    EXPECT_FALSE(chapter->bestTimeText->gameObject()->activeSelf()) << "the current race shows no time";
    // Looking at any loot stores the setting, and the badge changes with the next fill, so the
    // chapter is filled again before the second check.
    chapter->OnClickLoot(nullptr);
    EXPECT_EQ(Engine::SettingsStore::GetInt(::PVEChapterTileScript::kCheckedRewardsKey), 1);
    chapter->PopulateQuest(current, nullptr, "");
    EXPECT_EQ(chapter->rewardsStackBubble->lastKnownCount, 0) << "gone once any loot was looked at";
}

// The player section's views of the campaign: a league's book difficulty and the analytics name
// of the difficulty being played.
class QFPlayerData : public ::testing::Test {
protected:
    // These tests need just the player's data and the tables, so no tile, tutorial flag or league
    // manager is set up.
    QFPlayerData() : tables(Texts()) {
        holder = Engine::GameObject::Create("Managers")->AddComponent<PlayerInfoScript>();
        holder->SaveData.PlayerData = std::make_unique<::QFPlayerData>();
    }
    // H1 is in all three difficulty tables under the same ID, so a quest's difficulty has to come
    // from the table it was taken from. Simple has no book, and no test sets a difficulty for the
    // book Pl.
    static TableTexts Texts() {
        TableTexts t;
        t.leagues = R"([{"ID": "Hb1", "QuestLine": "Event", "BookID": "Hb"},
                        {"ID": "Pl1", "QuestLine": "Event", "BookID": "Pl"},
                        {"ID": "Simple", "QuestLine": "PVESimple"}])";
        t.quests[0] =
            R"([{"QuestID": "H1", "a0": "Hb1", "o": 1}, {"QuestID": "S1", "a0": "Simple", "o": 1}])";
        t.quests[1] = R"([{"QuestID": "H1", "a0": "Hb1", "o": 1}])";
        t.quests[2] = R"([{"QuestID": "H1", "a0": "Hb1", "o": 1}])";
        return t;
    }
    ::QFPlayerData& player() { return *holder->SaveData.PlayerData; }

    Engine::Testing::World world;
    Tables tables;
    PlayerInfoScript* holder = nullptr;
};

// Covers the lookup by league: a book with a chosen difficulty, no league, a league without a
// book, and a book never chosen.
TEST_F(QFPlayerData, ALeaguesBookDifficultyIsZeroWithoutALeagueOrABook) {
    player().SetBookDifficulty("Hb", 1);
    EXPECT_EQ(player().GetBookDifficulty(Tables::League("Hb1")), 1);
    // The cast selects the overload that takes a league, as the method can also be called with a
    // book's name.
    EXPECT_EQ(player().GetBookDifficulty(static_cast<const LeagueData*>(nullptr)), 0);
    EXPECT_EQ(player().GetBookDifficulty(Tables::League("Simple")), 0);
    EXPECT_FALSE(player().BookDifficultyTracker.Contains("")) << "a league without a book stores nothing";
    // An unknown book reads as normal and is remembered as chosen normal.
    EXPECT_EQ(player().GetBookDifficulty(Tables::League("Pl1")), 0);
    EXPECT_TRUE(player().BookDifficultyTracker.Contains("Pl"));
}

// The name follows the active quest: Normal, Hard and Hell for 0, 1 and 2, and Normal when there
// is none.
TEST_F(QFPlayerData, TheDifficultyPlayedIsNamedForAnalytics) {
    EXPECT_EQ(player().GetGameDifficultyAnalyticsText(), "Normal") << "no quest active";
    const struct {
        int difficulty;
        const char* text;
    } cases[] = {{0, "Normal"}, {1, "Hard"}, {2, "Hell"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        // The ID is the same in each case, and the second argument picks the table, so the
        // difficulty is the one thing that changes.
        QuestData* quest = Tables::Quest("H1", c.difficulty);
        ASSERT_NE(quest, nullptr);
        holder->StateData.SetActiveQuest(quest, quest->League());
        EXPECT_EQ(player().GetGameDifficultyAnalyticsText(), c.text);
    }
    // The last case leaves a Hell quest active. Clearing it shows that the name falls back to
    // Normal and does not keep the last difficulty.
    holder->StateData.SetActiveQuest(nullptr, nullptr);
    EXPECT_EQ(player().GetGameDifficultyAnalyticsText(), "Normal");
}

} // namespace league_tile_tests
