// The boost controller: the legal boosts with the held one-time boosts and their expiry, the
// conditional pool, the buff maps of the preview and of the match (order, link, class advantage,
// team sharing, buffs from outside), and the per-side formula over them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "characters/tables/RPSDataManager.h"
#include "crew/boosts/BoostController.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/boosts/BoostItem.h"
#include "factions/AllianceManager.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudRecords.h"
#include "factions/feud/FactionFeudTrophyDataManager.h"
#include "factions/feud/FightCardSlotTemplateDataManager.h"
#include "crew/skins/SkinBoostsDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/util/DateTime.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponEffectDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "crew/calendar/EventCalendar.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "support/TableRows.h"
#include "support/TwoFighters.h"

namespace {

using Effect = BuffData::BuffEffectType;
using Engine::DateTime;
using Engine::DateTimeKind;

// Every clock value used with the fixture falls on one fixed UTC day, so a window such as At(10)
// to At(12) is two hours long and does not depend on the machine's date or zone.
DateTime At(int hour, int minute = 0, int second = 0) {
    return DateTime(2026, 12, 28, hour, minute, second, DateTimeKind::Utc);
}

// Two colour classes (red beats green by 20 %, green hurts red by 10 %), three superstars of
// three groups, and boosts of each source.
class Controller : public CharacterTest::CharacterTables {
protected:
    // The base set-up runs first, then the tables are filled, and the controller is reset before
    // its hooks are set. The hooks capture this and read the fixture's members at call time, so a
    // test moves the clock or changes the mode by plain assignment, even after the boosts were
    // built.
    void SetUp() override {
        CharacterTables::SetUp();
        TableRows::Reload(CharacterCategoryDataManager::Instance(), R"([
            {"ID": "Color_Red", "LinkCategory": "Color"}, {"ID": "Color_Green", "LinkCategory": "Color"}])");
        // The percentages turn into fractions with the sign moved into the buff's type: 20 is met
        // later as a Buff of 0.2, and -10 as a Debuff of 0.1.
        TableRows::Reload(RPSDataManager::Instance(), R"([
            {"ID": "Color_Red", "vs": "Color_Green", "pct": 20},
            {"ID": "Color_Green", "vs": "Color_Red", "pct": -10}])");
        // One row for each way a boost comes into play. Always applies by itself, Shop and Grant
        // need an item or a grant, Token waits in the conditional pool, and Over has a window that
        // closed in 2020, long before the fixture's clock. Grant's Duration of 2 counts hours:
        // granted at 10:00, it ends at 12:00.
        TableRows::Reload(BoostDataManager::Instance(), R"([
            {"ID": "Always", "Type": "Automatic", "BuffType": "Gem_All_Dmg_Perc", "BoostResultValue1": "10"},
            {"ID": "Shop", "Type": "Item", "BuffType": "Power_Abs", "BoostResultValue1": "3"},
            {"ID": "Grant", "Type": "OneTime", "Duration": 2, "BuffType": "Power_Abs", "BoostResultValue1": "1"},
            {"ID": "Token", "Type": "ConditionLimited", "BuffType": "Power_Abs", "BoostResultValue1": "2"},
            {"ID": "Over", "Type": "Automatic", "StartTime": "01/01/2020 00:00:00", "EndTime": "01/02/2020 00:00:00",
             "BuffType": "Power_Abs", "BoostResultValue1": "9"}])");
        // The e8 values G, H and K are the group keys under which the buff maps are looked up in
        // the tests. Red and Other share a class but not a group, so they can stand in one team
        // without being taken for a repeat.
        LoadCharacters(R"([{"ID": "Red", "e8": "G", "cat": ["Color_Red"]},
                           {"ID": "Green", "e8": "H", "cat": ["Color_Green"]},
                           {"ID": "Other", "e8": "K", "cat": ["Color_Red"]}])");
        bc().Reset();
        bc().ServerClock = [this] { return now; };
        bc().InBattleScene = [this] { return inBattle; };
        bc().CurrentMatchMode = [this] { return mode; };
        bc().PreMatchGameMode = [this] { return setUp; };
        bc().Calendar = [] { return nullptr; };
    }
    // The controller is a singleton that outlives the fixture, so the state a test built is
    // dropped here before the next fixture starts.
    void TearDown() override { bc().Reset(); }

    static BoostController& bc() { return BoostController::Instance(); }
    // The teams handed to the controller hold raw pointers. Keeping a shared pointer in made keeps
    // every superstar alive until the fixture is destroyed, even when a test drops its own handle.
    std::shared_ptr<CharacterItem> Make(const char* id) {
        auto c = CharacterItem::Create();
        c->Populate(std::string(id), 1);
        made.push_back(c);
        return c;
    }
    // Returns the keys in the map's own iteration order. Comparisons with it therefore check the
    // order in which buffs were added as well as which ones are there.
    static std::vector<std::string> Keys(const BuffMap& map) {
        std::vector<std::string> keys;
        for (const auto& [key, buff] : map) {
            keys.push_back(key);
        }
        return keys;
    }
    // The ID travels beside the buff and BuffData::BuffID is left unset here, so the key seen in a
    // map comes from the first half of the pair.
    static BoostController::LinkBonus Link(const char* id, float value) {
        BuffData buff;
        buff.Effect = Effect::Power;
        buff.Source = BuffData::BuffSource::Link;
        buff.Value = value;
        return {id, buff};
    }
    // Copies a table row and gives it a window of its own, as a boost read from a save would have.
    // The row is dereferenced unchecked, so the ID must be in the table loaded at that moment.
    static BoostItem Held(const char* id, DateTime start, DateTime end) {
        BoostItem boost(*BoostDataManager::Instance().GetData(id, true));
        boost.Start = start;
        boost.End = end;
        return boost;
    }

    // Ten o'clock lies inside the windows the tests use for boosts in force, and a grant made now
    // ends at At(12).
    DateTime now = At(10);
    bool inBattle = false;
    MatchMode mode = MatchMode::PVE;
    // Kept apart from mode because event types are judged by the match's mode in battle and by
    // this one outside it.
    MatchMode setUp = MatchMode::PVE;
    std::vector<std::shared_ptr<CharacterItem>> made;
};

} // namespace

TEST_F(Controller, LegalBoostsHoldTheHeldOnesAndTheTablesInForce) {
    // The held boosts come first in the legal list and the table rows follow in table order, hence
    // Grant before Always and Shop.
    bc().InitLegalBoosts({Held("Grant", At(10), At(12))});
    std::vector<std::string> ids;
    for (const BoostItem& boost : bc().legal_boosts) {
        ids.push_back(boost.ID);
    }
    // The expired automatic row and the one-time row of the table stay out.
    EXPECT_EQ(ids, (std::vector<std::string>{"Grant", "Always", "Shop"}));
    // A ConditionLimited row never enters the legal list by itself. It waits in this pool until a
    // slot, a token, a skin or the calendar names it.
    ASSERT_EQ(bc().conditional_boosts.size(), 1u);
    EXPECT_EQ(bc().conditional_boosts[0].ID, "Token");
}

// The trophy of the player's faction grants the boosts its row names, in its order; a player
// without a faction, a faction without a trophy or a trophy without a row gets none.
TEST_F(Controller, TheFactionsTrophyGrantsTheBoostsItsRowNames) {
    // The list has an empty entry and an ID with no boost row between two good ones. Both are
    // skipped without ending the list, so Gold yields Shop and Always.
    TableRows::Reload(FactionFeudTrophyDataManager::Instance(),
                      R"([{"TrophyID": "Gold", "TrophyBoost": "Shop;;Gone;Always"}, {"TrophyID": "Bare", "TrophyBoost": ""}])");
    auto& faction = AllianceManager::Instance().PlayerAlliance;
    // A copy of the record, not of the pointer: the cases overwrite the shared faction in place,
    // and the copy is written back after the loop.
    const AllianceData saved = *faction;
    struct Case {
        const char* what;
        const char* name;
        const char* trophy;
        std::vector<std::string> boosts;
    };
    // The last case keeps the trophy Gold but clears the name, which shows that an empty faction
    // name alone is enough to grant nothing.
    const Case cases[] = {
        {"a trophy with boosts", "Herons", "Gold", {"Shop", "Always"}},
        {"a trophy naming none", "Herons", "Bare", {}},
        {"a trophy without a row", "Herons", "Lost", {}},
        {"no trophy", "Herons", "", {}},
        {"no faction", "", "Gold", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        faction->Name = c.name;
        faction->FactionFeudTrophy = c.trophy;
        std::vector<std::string> ids;
        // The rows come back as pointers into the boost table, so they are read at once and only
        // their IDs are kept.
        for (const BoostData* row : bc().GetTrophyBoosts()) {
            ids.push_back(row->ID());
        }
        EXPECT_EQ(ids, c.boosts);
    }
    *faction = saved;
    FactionFeudTrophyDataManager::Instance().Unload();
}

// Slots of 2, 3 and 1 superstars take the card's places 0-1, 2-4 and 5; a short card logs and
// answers false; an empty place ends the slot.
TEST_F(Controller, ASlotIsFilledByTheSuperstarsOfItsOwnPlaces) {
    auto red = Make("Red");
    auto green = Make("Green");
    auto other = Make("Other");
    LineupBoosts::FightCardLineup card;
    // A slot's first place is the sum of the sizes before it: 0 for the first, 2 for the second
    // and 2 + 3 = 5 for the third.
    card.slots = {{2, {}}, {3, {}}, {1, {}}};
    // Red stands only at place 5, so just the one-place slot at index 2 may find it. A search that
    // ignored the slot's bounds would also find it for index 1.
    card.characters = {other, other, other, other, other, red};
    LineupBoosts::FightCardLineup shortCard = card;
    // Four places remain, fewer than the 5 that come before slot 2, so the slot cannot even begin.
    // This is the one case in the table that must log.
    shortCard.characters.resize(4);
    LineupBoosts::FightCardLineup gap = card;
    // Slot 1 covers places 2 to 4. Place 2 is empty, so the search stops there and never reaches
    // green at place 3.
    gap.characters = {other, other, nullptr, green, other, other};
    const struct {
        const char* what;
        const LineupBoosts::FightCardLineup* card;
        const CharacterItem* character;
        int index;
        bool filled;
        bool logs;
    } cases[] = {
        {"the last slot reads place 5", &card, red.get(), 2, true, false},
        {"an earlier slot misses place 5", &card, red.get(), 1, false, false},
        {"a card shorter than the slot's first place", &shortCard, red.get(), 2, false, true},
        {"an empty place ends the slot", &gap, green.get(), 1, false, false},
        {"a superstar not on the card", &card, green.get(), 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so that a message logged by one case cannot satisfy or
        // spoil the check of the next.
        Engine::LogCapture log;
        EXPECT_EQ(BoostController::CheckSlotIsFilled(*c.card, *c.character, c.index), c.filled);
        EXPECT_EQ(log.Contains("Fight Card wrestlers list length does not match slot requirements index"),
                  c.logs);
    }

    // The roster form has one list per slot and needs no place arithmetic. An empty place still
    // ends the list, and an index past the last list logs the same message as a short card.
    LineupBoosts::FeudRoster roster;
    roster.lineups = {{red, nullptr, green}, {green}};
    EXPECT_TRUE(BoostController::CheckSlotIsFilled(roster, *red, 0));
    EXPECT_FALSE(BoostController::CheckSlotIsFilled(roster, *green, 0)); // after the empty place
    EXPECT_TRUE(BoostController::CheckSlotIsFilled(roster, *green, 1));
    Engine::LogCapture log;
    EXPECT_FALSE(BoostController::CheckSlotIsFilled(roster, *green, 2));
    EXPECT_TRUE(log.Contains("Fight Card wrestlers list length does not match slot requirements index"));
}

// In a feud the player's superstars carry the boosts of the slots they fill and of their
// faction's tokens; the opponent's carry its own faction's tokens in the preview and neither in
// the match. A token held 3 times stacks 3 times; one held 0 times gives nothing.
TEST_F(Controller, FeudSlotsAndTokensGrantTheirConditionalBoosts) {
    auto red = Make("Red");
    auto green = Make("Green");
    FactionFeudManager& feud = FactionFeudManager::Instance();
    // The feud manager is shared by the whole process, so the four members changed below are saved
    // here and put back at the end.
    const auto savedFeud = feud.curFactionFeud;
    const auto savedRoster = feud.curPlayerRoster;
    const auto savedOwn = feud.curAllianceMatchup;
    const auto savedOpponent = feud.curOpponentMatchup;
    // The feud stores plain pointers to these two locals, so they have to live until
    // curFactionFeud is restored at the end of the body.
    FightCardSlotTemplateData pair, single;
    pair.Slots = 2;
    pair.BonusIDs = {"Token"};
    single.Slots = 1;
    single.BonusIDs = {"Token", "Token"};
    feud.curFactionFeud = std::make_shared<FactionFeudData>();
    // The third entry is a slot without a template, which the lookup has to pass over without
    // reading it.
    feud.curFactionFeud->slots = {&pair, &single, nullptr};
    feud.curPlayerRoster = FactionFeudMember{};
    // Red fills the two-place slot and green the one-place slot. A list shorter than its slot is
    // enough to fill it for the superstar named in it.
    feud.curPlayerRoster->wrestlerTeams = {{red}, {green}};
    feud.curAllianceMatchup = FactionFeudMatchup{};
    feud.curAllianceMatchup->activeBoosts = std::map<std::string, int>{{"Token", 1}};
    feud.curOpponentMatchup = FactionFeudMatchup{};
    // Missing has no boost row and Zero is held 0 times, so of these three only Token can add
    // boosts to a superstar.
    feud.curOpponentMatchup->activeBoosts =
        std::map<std::string, int>{{"Missing", 2}, {"Token", 3}, {"Zero", 0}};
    // Builds the conditional pool from the boost table. The slots and the faction tokens only name
    // IDs, and the Token boost they ask for is in this pool.
    bc().InitLegalBoosts({});

    const auto tokens = [](const std::vector<BoostItem>& boosts) {
        return std::count_if(boosts.begin(), boosts.end(),
                             [](const BoostItem& b) { return b.ID == "Token"; });
    };
    // Red gets 1 Token from its slot and 1 from the faction, 2 in all. Green's slot names Token
    // twice, so it gets 2 + 1 = 3. On the opponent's side red's slot does not count, and the 3
    // come from the rival faction's tokens alone.
    const struct {
        const char* what;
        const CharacterItem* character;
        MatchMode mode;
        bool opponent;
        long tokens;
    } cases[] = {
        {"a superstar of the first slot", red.get(), MatchMode::FF, false, 2},
        {"a superstar of the second slot", green.get(), MatchMode::FF, false, 3},
        {"the opponent's side", red.get(), MatchMode::FF, true, 3},
        {"a fight card without a card", red.get(), MatchMode::FC, false, 0},
        {"a campaign race", red.get(), MatchMode::PVE, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tokens(bc().GetWrestlerBoosts(*c.character, c.mode, c.opponent)), c.tokens);
    }

    // Red stands on both sides here, so what differs between the two maps comes from the side and
    // not from the superstar.
    bc().UpdateFightBoosts(MatchMode::FF, {{red.get()}, {red.get()}});
    ASSERT_EQ(bc().buffs.size(), 2u);
    const BuffDataPtr* own = bc().buffs[0].Find("G") ? bc().buffs[0].Find("G")->Find("Token") : nullptr;
    ASSERT_TRUE(own);
    // Two Tokens worth 2 each stack into one buff of 4 under the plain boost ID.
    EXPECT_FLOAT_EQ((*own)->Value, 4.0f);
    ASSERT_TRUE(bc().buffs[1].Find("G"));
    EXPECT_FALSE(bc().buffs[1].Find("G")->Find("Token"));

    // The next call takes no mode and reads it through the CurrentMatchMode hook, so mode has to
    // be set first.
    mode = MatchMode::FF;
    // Each ID is repeated as often as it is held, in the map's key order. The names are not
    // checked against the boost table here, so Missing appears twice, while Zero with a count of 0
    // does not appear.
    EXPECT_EQ(bc().GetPVPOpponentFightCardBoosts(),
              (std::vector<std::string>{"Missing", "Missing", "Token", "Token", "Token"}));
    mode = MatchMode::PVP;
    EXPECT_TRUE(bc().GetPVPOpponentFightCardBoosts().empty());

    feud.curFactionFeud = savedFeud;
    feud.curPlayerRoster = savedRoster;
    feud.curAllianceMatchup = savedOwn;
    feud.curOpponentMatchup = savedOpponent;
}

// The end itself still belongs to the window. At 12:00:00 all three boosts are saved, and one
// second later only the perpetual one is left.
TEST_F(Controller, AHeldBoostLeavesTheSavedListOnlyAfterItsEnd) {
    const struct {
        DateTime saveAt;
        std::size_t kept;
    } cases[] = {{At(12), 3}, {At(12, 0, 1), 1}};
    for (const auto& c : cases) {
        // Two expiring boosts side by side and a perpetual one.
        bc().InitLegalBoosts({Held("Grant", At(10), At(12)), Held("Grant", At(9), At(12)),
                              Held("Grant", DateTime::MinValue(), DateTime::MinValue())});
        // The clock moves only after the list is built, so the expiry is judged at the moment of
        // saving.
        now = c.saveAt;
        std::vector<BoostItem> saved;
        bc().SaveOneTimeBoosts(saved);
        EXPECT_EQ(saved.size(), c.kept);
        EXPECT_TRUE(saved.back().IsPerpetual());
    }
}

// The saved record is exactly the ID and the window in whole seconds, whatever the held boost was
// read from: members a record carried and fractions of a second are not written back.
TEST_F(Controller, AHeldBoostIsSavedAsItsIdAndItsWindowInWholeSeconds) {
    // The extra 750 milliseconds must vanish from the written text: both 14:05:09 and the end two
    // hours later, 16:05:09, are whole seconds.
    const DateTime grantedAt = DateTime(2021, 3, 15, 14, 5, 9, 750, DateTimeKind::Utc);
    now = grantedAt;
    // The dates are written as month, day and year with a 24-hour clock that still carries AM or
    // PM, as in 14:05:09 PM. A second Grant does not extend or replace the first. It is appended
    // with its own window, and the older one keeps the end it was saved with.
    const struct {
        const char* saved; // the player's saved list, before the grant
        const char* written;
    } cases[] = {
        {R"([])", R"([{"ID":"Grant","Start":"03/15/2021 14:05:09 PM","End":"03/15/2021 16:05:09 PM"}])"},
        {R"([{"ID": "Grant", "Note": "kept?", "Start": "03/15/2021 14:05:09 PM", "End": "03/16/2021 00:30:00 AM"}])",
         R"([{"ID":"Grant","Start":"03/15/2021 14:05:09 PM","End":"03/16/2021 00:30:00 AM"},)"
         R"({"ID":"Grant","Start":"03/15/2021 14:05:09 PM","End":"03/15/2021 16:05:09 PM"}])"},
        // No dates at all: perpetual, and written with the minimum date.
        {R"([{"ID": "Grant"}])",
         R"([{"ID":"Grant","Start":"01/01/0001 00:00:00 AM","End":"01/01/0001 00:00:00 AM"},)"
         R"({"ID":"Grant","Start":"03/15/2021 14:05:09 PM","End":"03/15/2021 16:05:09 PM"}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        QFPlayerData player;
        Engine::LogCapture log;
        // The order follows a session: read the saved list, hand it to the controller, grant,
        // save. The grant goes to the controller and not to the player, yet it has to appear in
        // the player's section.
        player.DeserializeBoosts(Engine::Json::Parse(c.saved).as_array());
        bc().InitLegalBoosts(player.ActiveBoosts);
        bc().AddOneTimeBoost(*BoostDataManager::Instance().GetData("Grant", true));
        Engine::Json::Object section;
        player.SaveBoostsToDict(section);
        EXPECT_EQ(Engine::Json::Write(section.at("Boosts")), c.written);
        // A missing date is no fault of the record: nothing is logged for it.
        EXPECT_FALSE(log.Contains("unreadable"));
    }
}

TEST_F(Controller, GrantingAndPickingConditionalBoosts) {
    bc().InitLegalBoosts({});
    const std::size_t before = bc().legal_boosts.size();
    // Only a OneTime row can be granted. Any other type leaves the list as it was, without an
    // added entry.
    bc().AddOneTimeBoost(*BoostDataManager::Instance().GetData("Always", true)); // not one-time
    EXPECT_EQ(bc().legal_boosts.size(), before);
    bc().AddOneTimeBoost(*BoostDataManager::Instance().GetData("Grant", true));
    ASSERT_EQ(bc().legal_boosts.size(), before + 1);
    // The window is stamped from the controller's clock, 10:00, and the row's Duration of 2 hours.
    EXPECT_EQ(bc().legal_boosts.back().Start, At(10));
    EXPECT_EQ(bc().legal_boosts.back().End, At(12));

    // A token named three times stacks into one buff of three times the value.
    std::vector<BoostItem> picked;
    // Missing matches nothing in the pool and is passed over, so four names give three boosts. The
    // picks stay separate here and are merged only by GetBuffList, as 3 times 2 = 6.
    bc().PopulateConditionalBoosts({"Token", "Token", "Missing", "Token"}, &picked);
    ASSERT_EQ(picked.size(), 3u);
    const std::vector<BuffData> list = BoostController::GetBuffList(picked);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FLOAT_EQ(list[0].Value, 6.0f);
    // The output list is optional, and a null pointer must be accepted even when a name does
    // match.
    bc().PopulateConditionalBoosts({"Token"}, nullptr);
}

TEST_F(Controller, EventTypesFitTheMatchOrTheSetUp) {
    BoostItem boost;
    // A fight card counts as PVE inside the match but as PVP during the set-up, so the same mode
    // gives opposite answers on either side of the battle flag.
    const struct {
        bool battle;
        MatchMode state; // the game state's mode, left from the last match outside one
        MatchMode setUp; // the pre-match screens' mode
        Boost_Event_Type type;
        bool legal;
    } cases[] = {
        {true, MatchMode::PVP, MatchMode::PVP, Boost_Event_Type::PVE, false},
        {true, MatchMode::PVP, MatchMode::PVP, Boost_Event_Type::PVP, true},
        {true, MatchMode::FC, MatchMode::FC, Boost_Event_Type::PVP, false},
        {true, MatchMode::FC, MatchMode::FC, Boost_Event_Type::PVE, true},
        {false, MatchMode::PVE, MatchMode::PVE, Boost_Event_Type::PVP, false},
        {false, MatchMode::FF, MatchMode::FF, Boost_Event_Type::PVP, true},
        // After a PVP match with no pre-match screen open the set-up is PVE: a PVP boost is out.
        {false, MatchMode::PVP, MatchMode::PVE, Boost_Event_Type::PVP, false},
        {false, MatchMode::PVE, MatchMode::PVP, Boost_Event_Type::PVE, false},
        {false, MatchMode::PVE, MatchMode::FC, Boost_Event_Type::PVP, true},
        // In the match the match's own mode decides.
        {true, MatchMode::PVE, MatchMode::PVP, Boost_Event_Type::PVP, false},
    };
    for (const auto& c : cases) {
        inBattle = c.battle;
        mode = c.state;
        setUp = c.setUp;
        // The boost stores its event type as a plain integer, so the enum value is cast on the way
        // in.
        boost.event_type = static_cast<int>(c.type);
        EXPECT_EQ(bc().IsEventTypeLegal(boost), c.legal)
            << c.battle << " " << int(c.state) << " " << int(c.setUp) << " " << int(c.type);
    }
}

TEST_F(Controller, PreviewMapsOneGroupOnceStopAtAGapAndPutTheLinkFirst) {
    const auto red = Make("Red");
    const auto other = Make("Other");
    const auto green = Make("Green");
    const auto redAgain = Make("Red");
    // Red appears twice under group G, and Other stands behind an empty place. Only one map may
    // result: the repeat would double the boosts, and the gap closes the team.
    const BoostController::Team team{red.get(), redAgain.get(), nullptr, other.get()};
    const BoostController::Team rivals{green.get()};
    // This link's ID matches no table boost, so it keeps an entry of its own and its place in the
    // order can be checked.
    bc().UpdatePreviewBoosts(team, &rivals, MatchMode::PVE, Link("Link_1", 5));
    ASSERT_TRUE(bc().preview_buffs);
    const CharactersBuffsDict& mine = (*bc().preview_buffs)[0];
    ASSERT_EQ(mine.size(), 1u); // the repeat skipped, nobody after the gap
    EXPECT_EQ(Keys(*mine.Find("G")), (std::vector<std::string>{"Link_1", "Always", "RPS"}));
    // The opponent side gets its table boosts and its own class advantage, no link.
    EXPECT_EQ(Keys(*(*bc().preview_buffs)[1].Find("H")), (std::vector<std::string>{"Always", "RPS"}));

    // A lookup that finds nothing answers with an empty optional and not with an empty list. That
    // holds for K, which stood after the gap, and for side 2, which does not exist.
    const auto buffs = bc().GetPreviewBuffs(0, "G");
    ASSERT_TRUE(buffs);
    EXPECT_EQ(buffs->size(), 3u);
    EXPECT_FALSE(bc().GetPreviewBuffs(0, "K"));
    EXPECT_FALSE(bc().GetPreviewBuffs(2, "G"));

    // Without the other team there is no class advantage.
    bc().UpdatePreviewBoosts(team, nullptr, MatchMode::PVE);
    // The preview is built anew on every call: neither the earlier link nor the earlier class
    // advantage is carried over.
    EXPECT_EQ(Keys(*(*bc().preview_buffs)[0].Find("G")), (std::vector<std::string>{"Always"}));
}

TEST_F(Controller, MatchMapsPutTheLinkLastReplacingAndAnswerTheClassAdvantageOnAsk) {
    const auto red = Make("Red");
    const auto green = Make("Green");
    // The link deliberately has the ID of a table boost. In the match map it takes that key over,
    // so a single entry with source Link is left.
    bc().UpdateFightBoosts(MatchMode::PVE, {{red.get()}, {green.get()}}, Link("Always", 5));
    ASSERT_EQ(bc().buffs.size(), 2u);
    const BuffMap& mine = *bc().buffs[0].Find("G");
    EXPECT_EQ(Keys(mine), (std::vector<std::string>{"Always"}));
    EXPECT_EQ((*mine.Find("Always"))->Source, BuffData::BuffSource::Link); // replaced, not merged

    // The advantage is worked out for this question and appended to the returned list. It is not
    // stored in the map, whose only key was checked above.
    const auto withTarget = bc().GetCurrentBuffsInBattle(0, red.get(), green.get());
    ASSERT_TRUE(withTarget);
    ASSERT_EQ(withTarget->size(), 2u);
    EXPECT_EQ(withTarget->back().BuffID, "RPS");
    EXPECT_FLOAT_EQ(withTarget->back().Value, 0.2f);
    // Without a target there is nothing to compare classes with, so just the map's one buff comes
    // back.
    EXPECT_EQ(bc().GetCurrentBuffsInBattle(0, red.get())->size(), 1u);
    EXPECT_FALSE(bc().GetCurrentBuffsInBattle(5, red.get()));

    // A fighter in the match: its side from its type, its target from the match game.
    PlayerState redFighter;
    PlayerState greenFighter;
    // The player type decides which side's map is read: User leads to side 0 and Opponent to side
    // 1.
    redFighter.Init(OrvCore::PlayerType::User(), red);
    greenFighter.Init(OrvCore::PlayerType::Opponent(), green);
    Testing::TwoFighters game;
    // The match game knows both fighters, so each can be answered with the other as its target.
    game.a = &redFighter;
    game.b = &greenFighter;
    using T = BuffData::BuffType;
    const struct {
        IBattleGame* game;
        const PlayerState* fighter;
        std::size_t size;
        std::optional<T> advantage; // the class-advantage buff appended last, when there is one
    } cases[] = {
        {&game, &redFighter, 2, T::Buff},        // red beats green by 20 %
        {&game, &greenFighter, 2, T::Debuff},    // green hurts red by 10 %
        {nullptr, &redFighter, 1, std::nullopt}, // no match game, no target
    };
    // A debuff carries a positive value and tells its direction by its type, so green's -10 % is
    // expected as Debuff with 0.1.
    for (const auto& c : cases) {
        bc().BattleGame = c.game;
        const auto list = bc().GetCurrentBuffsInBattle(c.fighter);
        ASSERT_TRUE(list);
        ASSERT_EQ(list->size(), c.size);
        EXPECT_EQ(list->back().BuffID == "RPS", c.advantage.has_value());
        if (c.advantage) {
            EXPECT_EQ(list->back().Type, *c.advantage);
            EXPECT_FLOAT_EQ(list->back().Value, *c.advantage == T::Buff ? 0.2f : 0.1f);
        }
    }
    bc().BattleGame = &game;
    EXPECT_FALSE(bc().GetCurrentBuffsInBattle(nullptr)) << "no fighter, no list";
    // The game object is a local of this test, so the singleton must let go of it before the body
    // ends.
    bc().BattleGame = nullptr;
}

TEST_F(Controller, TeamBuffsAreSharedAsRecordsAndOutsideBuffsMakeTheirOwnMaps) {
    CharactersBuffsDict side;
    // Both groups start with their own team buff of value 1 under the same ID, so that sharing has
    // to stack and cannot simply insert.
    for (const char* group : {"A", "B"}) {
        auto buff = std::make_shared<BuffData>();
        buff->BuffID = "Team";
        buff->Effect = Effect::Power;
        buff->IsTeamBuff = true;
        buff->Value = 1;
        BoostController::UpdateBuff(side.GetOrAdd(group), buff);
    }
    // The buffs are passed on one group after the other, and a later group passes on what it has
    // already received. A gives its 1 to B, which then holds 2, and B gives those 2 to A, which
    // ends at 1 + 2 = 3.
    BoostController::DuplicateBuffsForTeam(side);
    EXPECT_FLOAT_EQ((*side.Find("A")->Find("Team"))->Value, 3.0f);
    EXPECT_FLOAT_EQ((*side.Find("B")->Find("Team"))->Value, 2.0f);

    const auto red = Make("Red");
    bc().UpdatePreviewBoosts({red.get()}, nullptr, MatchMode::PVE);
    BuffData formation;
    formation.BuffID = "F1";
    formation.Effect = Effect::Power;
    formation.Source = BuffData::BuffSource::Boost;
    CharactersBuffListDict outside;
    outside.Set("Nobody", {formation});
    outside.Set("Empty", {});
    // With false the buffs go into the preview's maps. A group without a map gets one made for it,
    // keyed by source and ID as BoostF1, but an empty list makes no map.
    bc().AddExternalBoosts({outside}, false);
    const BuffMap* made = (*bc().preview_buffs)[0].Find("Nobody");
    ASSERT_TRUE(made);
    EXPECT_EQ(Keys(*made), (std::vector<std::string>{"BoostF1"}));
    EXPECT_FALSE((*bc().preview_buffs)[0].Find("Empty"));
}

TEST_F(Controller, GearBuffsAreKeyedAndNotCounted) {
    const auto red = Make("Red");
    // The same Shop boost is also in the legal list as an Item row, yet it reaches the map only
    // through the superstar's persistent buffs, under the gear key.
    red->PersistentBuffs.push_back(Held("Shop", DateTime::MinValue(), DateTime::MinValue()));
    bc().UpdatePreviewBoosts({red.get()}, nullptr, MatchMode::PVE);
    const BuffMap& map = *(*bc().preview_buffs)[0].Find("G");
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"Always", "GearShop"}));
    EXPECT_EQ((*map.Find("GearShop"))->Source, BuffData::BuffSource::Gear);
    // The map holds two buffs, but gear is left out of this count, so only Always is counted.
    EXPECT_EQ(bc().GetBoostCountOfWreslter(*red, false), 1);
}

// Every equipped part's effect buffs enter both maps as copies under "Weapon" + the effect's ID:
// two parts with one effect stack there, a team effect reaches the teammates, and building the
// maps again starts from the parts' own values.
TEST_F(Controller, PartEffectBuffsReachBothMapsUnderTheirSourceAndID) {
    // Grip gives 1 at its low end and 10 at its high end and stays with its owner. Crew gives 2 at
    // both ends and is marked as a team effect.
    TableRows::Reload(WeaponEffectDataManager::Instance(), R"([
        {"ID": "Grip", "b": "Control_Abs", "v0": 0, "d0": 1, "d1": 10},
        {"ID": "Crew", "b": "Drift_Abs", "t": true, "v0": 1, "d0": 2, "d1": 2}])");
    // The engine carries both effects and the wheels only Grip, so Grip is the one that has to
    // stack across two parts.
    TableRows::Reload(WeaponDataManager::Instance(), R"([
        {"ID": "Engine_A", "a5": "Red", "fam1": "Engine", "a7": "10", "c0": "Grip", "c1": "Crew"},
        {"ID": "Wheels_A", "a5": "Red", "fam1": "Wheels", "a7": "10", "c0": "Grip"}])");
    const auto red = Make("Red");
    const auto mate = Make("Other");
    red->WeaponSet = CharacterItem::CreateBlankWeaponSet();
    // Variant 3 reads variance 0 for the first effect and 1 for the second.
    red->WeaponSet[0] = std::make_shared<WeaponItem>("Engine_A", 10.0f, 3, false);
    red->WeaponSet[2] = std::make_shared<WeaponItem>("Wheels_A", 1.0f, 0, false);
    // A stock part carries no effects.
    mate->WeaponSet = CharacterItem::CreateBlankWeaponSet();
    // The last argument makes this a stock part. Though its row names Grip, it must add nothing to
    // the teammate's map.
    mate->WeaponSet[2] = std::make_shared<WeaponItem>("Wheels_A", 10.0f, 0, true);

    // The second round shows that the maps hold copies. If they shared the parts' own records,
    // stacking would raise the engine's Grip from 10 to 11 and the next build would start too
    // high.
    for (int build = 0; build < 2; ++build) {
        SCOPED_TRACE(build);
        bc().UpdatePreviewBoosts({red.get(), mate.get()}, nullptr, MatchMode::PVE);
        bc().UpdateFightBoosts(MatchMode::PVE, {{red.get(), mate.get()}});
        for (const CharactersBuffsDict* side : {&(*bc().preview_buffs)[0], &bc().buffs[0]}) {
            const BuffMap& mine = *side->Find("G");
            EXPECT_EQ(Keys(mine), (std::vector<std::string>{"Always", "WeaponGrip", "WeaponCrew"}));
            // The engine at 10 gives 10 and the wheels at 1 give 1, which stack to 11.
            EXPECT_FLOAT_EQ((*mine.Find("WeaponGrip"))->Value, 11.0f);
            EXPECT_EQ((*mine.Find("WeaponGrip"))->Source, BuffData::BuffSource::Weapon);
            EXPECT_EQ((*mine.Find("WeaponGrip"))->Effect, Effect::Control);
            // The teammate has no Crew of its own to send back, so the owner's value stays 2 and
            // does not grow through sharing.
            EXPECT_FLOAT_EQ((*mine.Find("WeaponCrew"))->Value, 2.0f);
            const BuffMap& theirs = *side->Find("K");
            // Of red's two effects only the team one crosses over. Grip stays with the superstar
            // whose parts carry it.
            EXPECT_EQ(Keys(theirs), (std::vector<std::string>{"Always", "WeaponCrew"}));
        }
        EXPECT_FLOAT_EQ(red->WeaponSet[0]->EffectItems[0].buffEffect->Value, 10.0f);
        EXPECT_FLOAT_EQ(red->WeaponSet[2]->EffectItems[0].buffEffect->Value, 1.0f);
    }
    const auto preview = bc().GetPreviewBuffs(0, "G");
    ASSERT_TRUE(preview);
    // An absolute buff is added to the value: 5 + 11 = 16.
    EXPECT_FLOAT_EQ(BoostController::GetBoostEffectR15(Effect::Control, &*preview, 5.0f), 16.0f);
    // These tables are singletons that the fixture's set-up does not fill, so the rows are
    // unloaded here to keep parts and effects away from later tests.
    WeaponDataManager::Instance().Unload();
    WeaponEffectDataManager::Instance().Unload();
}

// The preview map holds a class-advantage buff against the first rival; asking with an opponent
// row adds the advantage against that row. It must count once.
TEST_F(Controller, ThePreviewCountsTheClassAdvantageOnce) {
    const auto red = Make("Red");
    const auto green = Make("Green");
    // Both teams are named so that the preview can be built with a rival, which is what puts the
    // class advantage into the map.
    const BoostController::Team mine{red.get()}, theirs{green.get()};
    bc().UpdatePreviewBoosts(mine, &theirs, MatchMode::PVE);
    const CharacterData* own = red->Form;
    const CharacterData* rival = green->Form;
    // Own buffs: "Always" 10 % gem damage on every colour and the 20 % advantage.
    EXPECT_FLOAT_EQ(
        bc().GetWrestlerDamageBoostFloat(0, Effect::GemDamage, own, rival, 100, false, GemType::Red),
        (0.1f + 0.2f + 1.0f) * 100);
    // With no opponent row the advantage still counts, because it is taken from the preview map.
    // The result is 130, the same as with the row given.
    EXPECT_FLOAT_EQ(
        bc().GetWrestlerDamageBoostFloat(0, Effect::GemDamage, own, nullptr, 100, false, GemType::Red),
        (0.1f + 0.2f + 1.0f) * 100);
    // The green side's advantage is negative and counts once, as a debuff.
    EXPECT_FLOAT_EQ(
        bc().GetWrestlerDamageBoostFloat(1, Effect::GemDamage, rival, own, 100, false, GemType::Red),
        (0.1f + 1.0f - 0.1f) * 100);
}

TEST_F(Controller, ThePerSideFormulaTakesBasesDebuffsAndFallsBackWithoutMaps) {
    const auto red = Make("Red");
    const auto green = Make("Green");
    // No preview yet: the value rounded up.
    EXPECT_FLOAT_EQ(bc().GetWrestlerDamageBoostFloat(0, Effect::Power, red->Form, nullptr, 10.2f), 11.0f);
    // Always raises gem damage only, so it plays no part in the Power sum that follows: 0.7 of 10
    // is 7, and 7 - 4 gives 3.
    bc().UpdatePreviewBoosts({red.get()}, nullptr, MatchMode::PVE);
    // A base percent of -0.3 is a 30 % debuff and a base absolute of -4 takes 4 off.
    EXPECT_FLOAT_EQ(bc().GetWrestlerDamageBoostFloat(0, Effect::Power, red->Form, nullptr, 10, false,
                                                     GemType::None, GemModifier::None, GemType::None, 0,
                                                     nullptr, {}, -0.3f, -4),
                    -4 + (1.0f - 0.3f) * 10);

    // From here on the formula reads the match's maps and no longer the preview's.
    inBattle = true;
    bc().UpdateFightBoosts(MatchMode::PVE, {{red.get()}});
    // Only one side built: every per-side form falls back.
    EXPECT_EQ(bc().GetWrestlerDamageBoostR15(0, Effect::GemDamage, red->Form, green->Form, 10.5f), 11);
    // In the match the opponent's debuffs count against the own value.
    auto debuff = std::make_shared<BuffData>();
    debuff->BuffID = "Def";
    debuff->Effect = Effect::GemDamage;
    debuff->Type = BuffData::BuffType::Debuff;
    debuff->ParamType = BuffData::BuffParamType::Percent;
    // A Rainbow buff applies to a gem of any colour, so this debuff also counts for the red gem
    // asked about below.
    debuff->Gem = GemType::Rainbow;
    debuff->Value = 0.5f;
    // Adds the second side by hand, so the formula has both maps and stops falling back to the
    // rounded-up value.
    bc().buffs.emplace_back();
    BoostController::UpdateBuff(bc().buffs[1].GetOrAdd("H"), debuff);
    // Red's own 0.1 and its 0.2 advantage over green are added to 1, and the rival's 0.5 is taken
    // off: 0.8 of 100 is 80. The advantage comes from green's row, as the match map does not store
    // it.
    EXPECT_FLOAT_EQ(bc().GetWrestlerDamageBoostFloat(0, Effect::GemDamage, red->Form, green->Form, 100, false,
                                                     GemType::Red),
                    (0.1f + 0.2f + 1.0f - 0.5f) * 100);
}

TEST_F(Controller, HealthIsBoostedOnItsSideAndAFeudWoundShowsAsItIs) {
    // The reload replaces the fixture's boosts, which leaves Tough with its flat 50 health as the
    // only one that can change the results.
    TableRows::Reload(BoostDataManager::Instance(), R"([
        {"ID": "Tough", "Type": "Automatic", "BuffType": "Health_Abs", "BoostResultValue1": "50"}])");
    LoadCharacters(R"([{"ID": "Red", "e8": "G", "b0": "1000", "b1": "5000"}])");
    const auto red = Make("Red");
    const BoostController::Team team{red.get()};
    // The same team is given for both sides, so either side's map holds Tough and both answers are
    // 1000 + 50.
    bc().UpdatePreviewBoosts(team, &team, MatchMode::PVE);
    EXPECT_EQ(bc().GetWrestlerHealthBoost(*red, true, false), 1050);
    EXPECT_EQ(bc().GetWrestlerHealthBoost(*red, true, true), 1050);
    // This clock belongs to CharacterItem and is separate from the controller's hook. It is shared
    // by all superstars, so the old one is saved and put back after use.
    const auto savedClock = CharacterItem::ServerClock();
    CharacterItem::ServerClock() = [] { return std::uint32_t(2); };
    red->InFactionFeud = true;
    red->StoreCurrentHPBase(400);
    // One tick passes between this time and the clock's 2, so some health may have come back. The
    // expected value is therefore asked from CalculateCurrentHP and not written as 400.
    red->HPUpdatedTime = 1;
    const int wounded = red->CalculateCurrentHP();
    // If the superstar had fully recovered, the two checks after this could not tell a wounded
    // value from a full one.
    ASSERT_LT(wounded, 1000);
    // The two calls differ only in the last flag: set, it returns the wounded health untouched,
    // and cleared, it adds Tough's 50.
    EXPECT_EQ(bc().GetWrestlerHealthBoost(*red, false, true), wounded);
    EXPECT_EQ(bc().GetWrestlerHealthBoost(*red, false, false), wounded + 50);
    CharacterItem::ServerClock() = savedClock;

    // A gem-damage buff or debuff of the gem's colour is enough for the preview's loss mark.
    BuffData debuff;
    debuff.Effect = Effect::GemDamage;
    debuff.Type = BuffData::BuffType::Debuff;
    debuff.Gem = GemType::Blue;
    // The check takes a plain list and no controller state. A debuff of another colour does not
    // set the mark, and a null list counts as holding no buffs.
    const std::vector<BuffData> list{debuff};
    EXPECT_TRUE(BoostController::IsBoostPreviewActiveLose(&list, false, GemType::Blue, GemModifier::None,
                                                          GemType::None, 0));
    EXPECT_FALSE(BoostController::IsBoostPreviewActiveLose(&list, false, GemType::Red, GemModifier::None,
                                                           GemType::None, 0));
    EXPECT_FALSE(BoostController::IsBoostPreviewActiveLose(nullptr, false, GemType::Blue, GemModifier::None,
                                                           GemType::None, 0));
}

TEST_F(Controller, CalendarBoostsGoToThePlayersSideAndSkinBoostsToBoth) {
    // All three rows are ConditionLimited, so none applies by itself. Whatever shows up in the
    // results was named by the calendar or by a skin.
    TableRows::Reload(BoostDataManager::Instance(), R"([
        {"ID": "Event", "Type": "ConditionLimited", "BuffType": "Power_Abs", "BoostResultValue1": "1"},
        {"ID": "Look1", "Type": "ConditionLimited", "BuffType": "Drift_Abs", "BoostResultValue1": "1"},
        {"ID": "Look2", "Type": "ConditionLimited", "BuffType": "Jump_Abs", "BoostResultValue1": "1"}])");
    TableRows::Reload(SkinDataManager::Instance(),
                      R"([{"SkinID": "S1", "SSGroupID": "G", "SkinVisualsID": "Look_1"},
                                                        {"SkinID": "S2", "SSGroupID": "H", "SkinVisualsID": "Look_2"}])");
    TableRows::Reload(SSGroupDataManager::Instance(), R"([{"ID": "G", "d1": "Look_1", "d2": "Boosts"},
                                                          {"ID": "H", "d1": "Look_2", "d2": "Boosts"}])");
    // Look2 asks for two skins, while Look1 states no count and is met by the default look alone.
    TableRows::Reload(SkinBoostsDataManager::Instance(), R"([
        {"id": "1", "SkinBoostGroupID": "Boosts", "BoostID": "Look1"},
        {"id": "2", "SkinBoostGroupID": "Boosts", "SkinCount": 2, "BoostID": "Look2"}])");
    LoadCharacters(R"([{"ID": "Red", "e8": "G"}, {"ID": "Green", "e8": "H"}])");
    EventCalendar calendar;
    EventCalendar::Event event;
    event.eventID = "Event";
    event.type = "boost";
    event.start = At(9);
    // The duration is in seconds: 7200 from 9:00 runs to 11:00, which covers the fixture's 10:00.
    event.duration = 7200;
    calendar.AddEvent(event);
    // The hook hands out the address of the local calendar, so the boosts have to be asked for
    // while this body is still running.
    bc().Calendar = [&calendar] { return &calendar; };

    const auto red = Make("Red");
    const auto green = Make("Green");
    // Red keeps only the default look and gets Look1, while green with its second look also
    // reaches Look2.
    green->acquiredSkinIDs = {"S2"}; // two looks with the default
    auto ids = [](const std::vector<BoostItem>& boosts) {
        std::vector<std::string> out;
        for (const BoostItem& boost : boosts) {
            out.push_back(boost.ID);
        }
        return out;
    };
    EXPECT_EQ(ids(bc().GetWrestlerBoosts(*red, MatchMode::PVE, false)),
              (std::vector<std::string>{"Event", "Look1"}));
    // Green is asked about as the opponent, so the running Event is left out while the skin boosts
    // stay.
    EXPECT_EQ(ids(bc().GetWrestlerBoosts(*green, MatchMode::PVE, true)),
              (std::vector<std::string>{"Look1", "Look2"}));

    // The match maps are built from the same picks, so they must show the same split between the
    // two sides.
    bc().UpdateFightBoosts(MatchMode::PVE, {{red.get()}, {green.get()}});
    EXPECT_EQ(Keys(*bc().buffs[0].Find("G")), (std::vector<std::string>{"Event", "Look1"}));
    EXPECT_EQ(Keys(*bc().buffs[1].Find("H")), (std::vector<std::string>{"Look1", "Look2"}));
}

// A grant must survive the rebuild of the legal list that every preview makes before a save.
TEST_F(Controller, AGrantedBoostSurvivesThePreviewsRebuild) {
    auto* info = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    // A fresh player record with nothing granted yet. The grant below goes to the controller
    // alone, so the one boost expected at the end can only have come from there.
    info->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    bc().InitLegalBoosts();
    bc().AddOneTimeBoost(*BoostDataManager::Instance().GetData("Grant", true));
    const auto red = Make("Red");
    bc().UpdatePreviewBoosts({red.get()}, nullptr, MatchMode::PVE);
    // Works on a copy of the player's list, so the check reads what the controller hands over and
    // leaves the record itself untouched.
    std::vector<BoostItem> saved = info->SaveData.PlayerData->ActiveBoosts;
    bc().SaveOneTimeBoosts(saved);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].ID, "Grant");
    // The end is still two hours after the grant: the rebuild kept the boost's window and did not
    // only keep its ID.
    EXPECT_EQ(saved[0].End, At(12));
}

TEST_F(Controller, TrainerSidesFollowTheMatchAndNamesComeFromTheTable) {
    // The opponent is a User in PVP and in a feud, where another player stands behind it, but AI
    // in PVE and on a fight card. The own side is checked once, as User.
    const struct {
        bool opponent;
        MatchMode mode;
        TrainerData::TrainerType type;
    } cases[] = {
        {false, MatchMode::PVE, TrainerData::TrainerType::User},
        {true, MatchMode::PVE, TrainerData::TrainerType::AI},
        {true, MatchMode::PVP, TrainerData::TrainerType::User},
        {true, MatchMode::FF, TrainerData::TrainerType::User},
        {true, MatchMode::FC, TrainerData::TrainerType::AI},
    };
    for (const auto& c : cases) {
        mode = c.mode;
        EXPECT_EQ(bc().GetTrainerFilterTypeByGameMode(c.opponent), c.type)
            << c.opponent << " " << int(c.mode);
    }
    // The row holds only an ID and a name, which is all the lookup needs.
    TableRows::Reload(BoostDataManager::Instance(), R"([{"ID": "Named", "Name": "Big boost"}])");
    EXPECT_EQ(BoostController::GetBoostNameByID("Named"), "Big boost");
    Engine::LogCapture log;
    // An unknown ID answers with an empty name and leaves a message in the log, so a caller can
    // print the result without a check of its own.
    EXPECT_EQ(BoostController::GetBoostNameByID("Gone"), "");
    EXPECT_TRUE(log.Contains("BOOST CONTROLLER - Cannot find ID Gone"));
}
