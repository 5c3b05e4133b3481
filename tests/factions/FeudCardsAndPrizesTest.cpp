// The faction card of the feud board and the war sequences (its emblem, member line, place and
// own-faction flag), the stand-in feud history, and the prize popup's colours and refills.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/DateTime.h"
#include "engine/util/Json.h"
#include "engine/util/Random.h"
#include "engine/util/Unicode.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudLayouts.h"
#include "factions/feud/FactionFeudLeaderboardController.h"
#include "factions/feud/FactionFeudLeaderboardDataManager.h"
#include "factions/feud/FactionFeudLiveFeedTileScript.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudPrizePopupController.h"
#include "factions/feud/FactionFeudWarAnimsScript.h"
#include "factions/feud/WarGamesTileScript.h"
#include "factions/logos/AllianceLogoDataManager.h"
#include "support/TableRows.h"
#include "ui/input/InputLock.h"
#include "ui/screens/ScreensFixture.h"

namespace {

using Card = FactionFeudFactionTileScript;
using Popup = FactionFeudPrizePopupController;

// Builds the expected member line from the localised word in upper case, a colon and the count.
// The count is a string, so the same helper serves a bare "5" and an "18/30" with a maximum.
std::string MembersText(const std::string& count) {
    return Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get("!!ALLIANCE_MEMBERS")) + ": " + count;
}

// Builds feud cards from the registered layout templates and gives the logo table two known rows.
// The cards hang under the base fixture's root, so its SetUp has to run before any card is made.
class FeudCards : public ScreensTest::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // The templates must be registered before BoardRow or WarBlock load them by their template
        // path.
        FactionFeudLayouts::RegisterTemplates();
        // The cards are given a logo by its Name, while Loading is asked about the Filename:
        // "!!LOGO_CROWN" has to lead to "crown". Two rows are needed so that a card taking the
        // wrong row is noticed.
        TableRows::Reload(AllianceLogoDataManager::Instance(), R"([
            {"Id": "L_quill", "Index": 0, "Name": "!!LOGO_QUILL", "Filename": "quill"},
            {"Id": "L_crown", "Index": 1, "Name": "!!LOGO_CROWN", "Filename": "crown"}])");
    }
    void TearDown() override {
        // The logo table is a singleton, so its two rows would otherwise stay loaded for the tests
        // that run afterwards.
        AllianceLogoDataManager::Instance().Unload();
        ScreensFixture::TearDown();
    }
    // A card as the game builds it: a row of the feud board's faction list, or the faction block
    // of the war sequences.
    Card* BoardRow() {
        auto* board = Engine::Resources::Load(FactionFeudLeaderboardController::kTemplatePath)
                          ->GetComponent<FactionFeudLeaderboardController>();
        // The row is a copy of the tile template the board controller itself points at, so its
        // child references are the ones the layout sets up, not ones wired by the test.
        Engine::GameObject* row = Engine::Instantiate(board->FactionTileTemplate.Get(), root->transform());
        // The copy is switched on explicitly, so the card does not depend on the active state its
        // template was stored with.
        row->SetActive(true);
        return row->GetComponent<Card>();
    }
    Card* WarBlock() {
        auto* anims =
            Engine::Resources::Load(FactionFeudWarAnimsScript::kTemplatePath)->GetComponent<FactionFeudWarAnimsScript>();
        // FactionTile refers to the script, so the copy is made from its game object and the card
        // is then looked up on the copy; the template's own card stays untouched.
        Engine::GameObject* block = Engine::Instantiate(anims->FactionTile->gameObject(), root->transform());
        block->SetActive(true);
        return block->GetComponent<Card>();
    }
    static bool Loading(const char* file, const Card* card) {
        // Asks whether a load of this file into this card's own image is under way. The check
        // therefore covers both the file and its target, and the art itself need not arrive.
        return OrvCore::OrvResourceManager::Instance()->IsODLLoading(file, card->factionImage.Get());
    }
};

// Makes an entry from the keys of a server row. The row's own rank and the player's rank are
// separate arguments because the card shows the first and compares the second with the row's
// index.
FactionFeudLeaderboardEntryData Entry(int rank, int playerRank) {
    Engine::Json::Object o;
    o["rank"] = rank;
    o["name"] = "Iron Wolves";
    o["syndicate_symbol"] = "!!LOGO_CROWN";
    o["syndicate_level"] = 4;
    o["member_count"] = 5;
    o["score"] = 1200;
    FactionFeudLeaderboardEntryData entry(o);
    // The player's rank is not among the row's keys, so it is set on the finished entry.
    entry.playerRank = playerRank;
    return entry;
}

} // namespace

// The flag marks the row at the player's faction's place in the list, whatever the row's own rank.
TEST_F(FeudCards, ABoardRowShowsTheFactionsEmblemMembersAndTheFlagAtThePlayersPlace) {
    // The index counts from 0 and the player's rank from 1, so the flag is due when index + 1
    // equals playerRank: 2 + 1 = 3 is flagged, 3 + 1 = 4 against 3 is not, and rank 0 matches no
    // row.
    const struct {
        int playerRank, index;
        bool flag;
    } cases[] = {
        {3, 2, true},  // the player's faction is third and shown third
        {3, 3, false}, // the fourth row of a board whose third is the player's
        {1, 0, true},
        {0, 0, false}, // the player's faction is not on the board
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Each case gets a new card, so a flag set by the case before cannot carry over.
        Card* card = BoardRow();
        ASSERT_TRUE(card);
        ASSERT_TRUE(card->factionImage) << "the row has its emblem";
        // The entry's rank 7 differs from every list place tested here (3, 4 and 1), so the two
        // numbers cannot be mixed up without a failure.
        card->PopulateLeaderboard(Entry(7, c.playerRank), c.index);
        EXPECT_EQ(card->MyFactionFlag->activeSelf(), c.flag);
        EXPECT_EQ(card->val_ListNum->text(), std::to_string(c.index + 1));
        EXPECT_EQ(card->val_Rank->text(), "7");
        EXPECT_EQ(card->val_FactionMembers->text(), MembersText("5"));
        EXPECT_TRUE(Loading("crown", card)) << "the emblem by the entry's logo";
    }
}

TEST_F(FeudCards, TheWarSequencesCardWritesTheMemberLineLoadsTheLogoAndHidesTheFlag) {
    Card* card = WarBlock();
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->factionImage) << "the block has its emblem";
    // Of the numbers, 12 is expected in the member line and 9100 as the power. All the values
    // differ, so a swapped argument would show up in these two texts.
    card->PopulateValues("Iron Wolves", "!!LOGO_QUILL", 4, 12, 3400, 2, 9100);
    EXPECT_EQ(card->val_FactionMembers->text(), MembersText("12")) << "the line, not the bare count";
    EXPECT_EQ(card->val_FactionName->text(), "Iron Wolves");
    EXPECT_EQ(card->val_Power->text(), "9100");
    EXPECT_TRUE(Loading("quill", card));

    // A board row once flagged loses its flag when filled by values.
    Card* row = BoardRow();
    // Rank 1 at index 0 meets the flag's condition. The assertion after it makes sure the later
    // check sees a flag being taken away, not one that was never set.
    row->PopulateLeaderboard(Entry(1, 1), 0);
    ASSERT_TRUE(row->MyFactionFlag->activeSelf());
    row->PopulateValues("", "", 0, 0, 0, 0, 0);
    EXPECT_FALSE(row->MyFactionFlag->activeSelf());
    EXPECT_EQ(row->val_FactionName->text(), "") << "no name, no text";
}

TEST_F(FeudCards, AFactionRecordFillsTheCardWithItsMembersOfTheMaximumAndNoScore) {
    Card* card = BoardRow();
    // The card first takes a board entry with a score of 1200 and a flag, so the empty score and
    // hidden flag below show that the faction record clears what was there.
    card->PopulateLeaderboard(Entry(1, 1), 0);
    AllianceData faction("Iron Wolves", "IW", 18);
    faction.MaxMemberCount = 30;
    faction.Level = 6;
    faction.Symbol = "!!LOGO_QUILL";
    // Index 4 gives place 5 in both number fields, since a faction record brings no rank of its
    // own here.
    card->Populate(&faction, 4);
    EXPECT_EQ(card->index, 4);
    EXPECT_EQ(card->val_FactionName->text(), "Iron Wolves");
    EXPECT_EQ(card->val_FactionLevel->text(), "6");
    EXPECT_EQ(card->val_FactionMembers->text(), MembersText("18/30"));
    EXPECT_EQ(card->val_WarScore->text(), "");
    EXPECT_EQ(card->val_Rank->text(), "5");
    EXPECT_EQ(card->val_ListNum->text(), "5");
    EXPECT_FALSE(card->MyFactionFlag->activeSelf());
    EXPECT_TRUE(Loading("quill", card)) << "the emblem by the faction's symbol";

    // Without a record only the place follows the index the card already has.
    card->Populate(nullptr, 9);
    // The 9 passed in is not taken over: it would have shown as place 10, but the card keeps index
    // 4 and so place 5.
    EXPECT_EQ(card->index, 4);
    EXPECT_EQ(card->val_Rank->text(), "5");
    EXPECT_EQ(card->val_FactionName->text(), "Iron Wolves");
}

namespace {

// Gives the shared alliance manager a faction of three members with cached records for two of
// them. The tests read that faction through the manager, so TearDown has to put the singleton
// back.
class FeudHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto faction = std::make_shared<AllianceData>("Iron Wolves", "IW", 3);
        faction->MemberIds = {"u1", "u2", "u3"};
        AllianceManager::Instance().PlayerAlliance = faction;
        // The third member's record is not cached: the member stays, without a name.
        AllianceManager::Instance().AddAllianceUserData(std::make_shared<AllianceUserData>("Ana", "u1", 1, 0, 0, 0, 0));
        AllianceManager::Instance().AddAllianceUserData(std::make_shared<AllianceUserData>("Bo", "u2", 2, 0, 0, 0, 0));
    }
    void TearDown() override {
        // A failed ASSERT leaves the test body before its own clean-up, so the forced draws are
        // cleared here too; otherwise later tests would draw them.
        Engine::Random::ClearForcedValues();
        AllianceManager::Instance().RemoveAllianceUserData("u1");
        AllianceManager::Instance().RemoveAllianceUserData("u2");
        // An empty faction is put in place instead of a null pointer, so code that reads
        // PlayerAlliance afterwards still finds an object.
        AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
    }
};

} // namespace

// Every draw at the bottom of its range, then every draw at the top.
TEST_F(FeudHistoryTest, TheStandInRecordTakesThePlayersFactionOnBothSidesWithValuesInTheirRanges) {
    // The injured count depends on the wrestler count: it runs from 1 to one less than that count,
    // but not below 1. With 1 wrestler the result is 1, with 11 it is 10.
    const struct {
        float r;
        int side, talent, count, injured, score;
    } cases[] = {
        {0.0f, 5, 100, 1, 1, 10},
        {1.0f, 19, 2999, 11, 10, 199},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        // The 64 equal draws are more than the values checked: 2 sides, each with 3 totals and 3
        // members of 4 figures, make 30.
        Engine::Random::ForceNextValues(std::vector<float>(64, c.r));
        FactionFeudHistory history;
        history.PopulateTest();
        ASSERT_TRUE(history.AllianceSide);
        ASSERT_TRUE(history.OpponentSide);
        for (const auto* side : {history.AllianceSide.get(), history.OpponentSide.get()}) {
            // The comparison is of pointers, so both sides must refer to the very faction the
            // manager holds and not to an equal copy.
            EXPECT_EQ(side->allianceData, AllianceManager::Instance().PlayerAlliance);
            EXPECT_EQ(side->winCount, c.side);
            EXPECT_EQ(side->injureCount, c.side);
            EXPECT_EQ(side->teamsCleared, c.side);
            ASSERT_EQ(side->members.size(), 3u);
            for (const auto& m : side->members) {
                EXPECT_EQ(m.teamTalent, c.talent);
                EXPECT_EQ(m.wrestlerCount, c.count);
                EXPECT_EQ(m.wrestlerInjuredCount, c.injured);
                EXPECT_EQ(m.scoreWon, c.score);
            }
        }
        std::vector<std::string> own, rival;
        for (const auto& m : history.AllianceSide->members) {
            own.push_back(m.playerName);
        }
        for (const auto& m : history.OpponentSide->members) {
            rival.push_back(m.playerName);
        }
        EXPECT_EQ(own, (std::vector<std::string>{"Ana", "Bo", ""})) << "in the faction's order";
        // The rival's names are the own names with a prefix. The uncached third member has an
        // empty name, which leaves the bare prefix with its trailing blank.
        EXPECT_EQ(rival, (std::vector<std::string>{"Evil Ana", "Evil Bo", "Evil "}));
        // Drops any draws left over from this pass, so the next one starts with its own value.
        Engine::Random::ClearForcedValues();
    }
}

TEST_F(FeudHistoryTest, MembersGoOnlyToASideThatExists) {
    FactionFeudHistory history;
    // The argument true picks the opponent's side. As that side does not exist yet, the call has
    // to leave it empty instead of creating it.
    history.PopulateMembersTest(true);
    EXPECT_FALSE(history.OpponentSide);
    // The three numbers are the wins, the injuries and the cleared teams, in that order; they
    // differ so that a swap would be seen below.
    history.PopulateSide(AllianceManager::Instance().PlayerAlliance, 1, 2, 3, true);
    history.PopulateMembersTest(true);
    ASSERT_TRUE(history.OpponentSide);
    EXPECT_EQ(history.OpponentSide->winCount, 1);
    EXPECT_EQ(history.OpponentSide->injureCount, 2);
    EXPECT_EQ(history.OpponentSide->teamsCleared, 3);
    EXPECT_EQ(history.OpponentSide->members.size(), 3u);
    EXPECT_FALSE(history.AllianceSide) << "the own side is made only when asked for";
    // Nothing is forced here, so the draws vary from run to run and the injured count can be
    // checked against its bounds alone.
    for (const auto& m : history.OpponentSide->members) {
        EXPECT_GE(m.wrestlerInjuredCount, 1);
        EXPECT_LE(m.wrestlerInjuredCount, std::max(1, m.wrestlerCount - 1));
    }
}

namespace {

// Opens the prize popup under a fixed clock, with one finished feud and none running. The feuds
// are built by hand and put straight into the feud manager.
class FeudPrizes : public ScreensTest::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        FactionFeudLayouts::RegisterTemplates();
        FactionFeudManager::Instance().Clear();
        now = Engine::DateTime(2030, 3, 6, 12, 0, 0, Engine::DateTimeKind::Utc);
        // The clock source captures the fixture and returns its current now. It has to be removed
        // in TearDown, or it would refer to a destroyed fixture.
        Engine::DateTime::SetUtcNowSource([this] { return now; });
        // A "^" continues the board of the row above, so these rows are one board with five tiers
        // starting at ranks 1, 2, 3, 4 and 11.
        TableRows::Reload(FactionFeudLeaderboardDataManager::Instance(),
                          R"([{"LeaderboardID": "LB", "MinimumRank": 1}, {"LeaderboardID": "^", "MinimumRank": 2},
                              {"LeaderboardID": "^", "MinimumRank": 3}, {"LeaderboardID": "^", "MinimumRank": 4},
                              {"LeaderboardID": "^", "MinimumRank": 11}])");
        ended = Feud("Feud_1", -3 * 86400, -60, {0.2f, 0.4f, 0.6f, 1}, {0.1f, 0.1f, 0.3f, 1});
        FactionFeudManager::Instance().prevFactionFeud = ended;
        // The manager's state is refreshed after the feud is assigned, since the assignment is a
        // plain write to a field.
        FactionFeudManager::Instance().RefreshCurState();
    }
    void TearDown() override {
        Engine::DateTime::SetUtcNowSource(nullptr);
        // The manager lets go of its feuds before the leaderboard table is unloaded, because each
        // feud holds a row obtained from that table.
        FactionFeudManager::Instance().Clear();
        FactionFeudLeaderboardDataManager::Instance().Unload();
        ScreensFixture::TearDown();
    }
    // Both times are offsets in seconds from now, negative for the past. Each colour fills both
    // slots of its pair, so a primary and a secondary part can be told apart but not the two slots
    // of one pair.
    std::shared_ptr<FactionFeudData> Feud(const char* id, int startIn, int endIn, Engine::Color primary1,
                                          Engine::Color secondary2) {
        auto feud = std::make_shared<FactionFeudData>();
        feud->SetID(id);
        feud->startTime = now.AddSeconds(startIn);
        feud->endTime = now.AddSeconds(endIn);
        feud->leaderboard = FactionFeudLeaderboardDataManager::Instance().GetData("LB", true);
        feud->primaryColor1 = primary1;
        feud->primaryColor2 = primary1;
        feud->secondaryColor1 = secondary2;
        feud->secondaryColor2 = secondary2;
        return feud;
    }
    Popup* Open() {
        manager->QueuePush(Popup::kShortName);
        Settle();
        // The popup fills itself over more than one frame, so a few frames are run before a test
        // reads its rows or colours.
        Frames(3);
        return manager->TryGetScreen<Popup>();
    }
    int Rows(const Popup* popup) const {
        int n = 0;
        for (Engine::Transform* child : popup->TrophyScrollerGrid->transform()->children()) {
            // Inactive children are left out, so the count is of the rows a player could see.
            n += child->gameObject()->activeSelf() ? 1 : 0;
        }
        return n;
    }
    static int Heard(const std::string& clip) {
        const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
        // Counts the clip among those heard since the last ResetCounts, so a test has to reset
        // before the part it measures.
        return int(std::count(heard.begin(), heard.end(), clip));
    }
    Engine::DateTime now;
    std::shared_ptr<FactionFeudData> ended;
};

Engine::Color ColourOf(const Engine::Ref<Engine::GameObject>& part) {
    // A part is coloured through its text label if it has one, else through its image. A part must
    // carry one of the two, as the image is read without a check.
    if (auto* text = part->GetComponent<Engine::TextLabel>()) {
        return text->color();
    }
    return part->GetComponent<Engine::Image>()->color();
}

} // namespace

TEST_F(FeudPrizes, ThePopupTakesTheColoursOfTheRunningFeudElseOfTheLastOne) {
    Popup* popup = Open();
    ASSERT_TRUE(popup);
    for (const auto* group : {&popup->ColorizePrimary1, &popup->ColorizePrimary2, &popup->ColorizeSecondary1,
                              &popup->ColorizeSecondary2}) {
        // The groups are read with front() and back() below, which need at least one element.
        ASSERT_FALSE(group->empty()) << "the layout gives each group its parts";
    }
    EXPECT_EQ(ColourOf(popup->ColorizePrimary1.front()), ended->primaryColor1) << "between feuds: the last one's";
    EXPECT_EQ(ColourOf(popup->ColorizePrimary2.front()), ended->primaryColor2);
    EXPECT_EQ(ColourOf(popup->ColorizeSecondary1.front()), ended->secondaryColor1);
    EXPECT_EQ(ColourOf(popup->ColorizeSecondary2.front()), ended->secondaryColor2);

    const Engine::Color red(0.9f, 0.1f, 0.1f, 1), gold(0.9f, 0.7f, 0.1f, 1);
    FactionFeudManager::Instance().curFactionFeud = Feud("Feud_2", -60, 86400, red, gold);
    // The open popup is refilled directly, without a new push, so the change of colour comes from
    // the refill itself.
    popup->PopulateMainFinish();
    Frames(3);
    // The last part of a group is read this time, the first one above, so colouring just one part
    // of a group would fail.
    EXPECT_EQ(ColourOf(popup->ColorizePrimary1.back()), red) << "a running feud's own";
    EXPECT_EQ(ColourOf(popup->ColorizeSecondary2.back()), gold);
}

TEST_F(FeudPrizes, ARefillRebuildsTheRowsWithoutTheShowSoundAndTheButtonRefillsWithIt) {
    OrvCore::OrvSoundPlayer::ResetCounts();
    Popup* popup = Open();
    ASSERT_TRUE(popup);
    EXPECT_EQ(Heard("SFX_Feud_Show"), 1);
    // Five tiers less the three of the podium leave two rows.
    EXPECT_EQ(Rows(popup), 2) << "tiers past the podium are list rows";
    popup->PopulatePopupData();
    Frames(3);
    EXPECT_EQ(Rows(popup), 2) << "rebuilt, not added to";
    EXPECT_EQ(Heard("SFX_Feud_Show"), 1) << "a plain refill is silent";
    Engine::Button* prizes = nullptr;
    // The search includes inactive objects and goes by the object's name, since the popup has more
    // than one way to reach the same kind of component.
    for (auto* button : popup->GetComponentsInChildren<Engine::Button>(true)) {
        if (button->gameObject()->name == "Prizes") {
            prizes = button;
        }
    }
    ASSERT_TRUE(prizes) << "the popup carries its own prize button";
    // The click goes through the button's own event, which also proves that the layout connected
    // the button to the refill.
    prizes->onClick.Invoke();
    Frames(3);
    EXPECT_EQ(Rows(popup), 2);
    EXPECT_EQ(Heard("SFX_Feud_Show"), 2);
}

TEST_F(FeudPrizes, APopupDestroyedMidFillLeavesTheInputFree) {
    Popup* popup = Open();
    ASSERT_TRUE(popup);
    // The input must be free first, so the lock seen after the refill is known to come from it.
    ASSERT_FALSE(InputLock::IsLocked());
    popup->PopulatePopupData();
    ASSERT_TRUE(InputLock::IsLocked()) << "the fill holds the input until its second step";
    // The popup is destroyed before another frame runs, so the fill cannot reach the step that
    // would normally release the input.
    Engine::Object::DestroyImmediate(popup->gameObject());
    Frames(2);
    EXPECT_FALSE(InputLock::IsLocked());
}
