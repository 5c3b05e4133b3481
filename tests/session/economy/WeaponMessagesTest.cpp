// The gear and part messages: slot changes, the part changes of merges and promotions, the cache
// space, the error popup a refused part request shows while nothing changes, and the report and
// journey line of a gear change.
#include "EconomyFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "core/analytics/QFAnalyticsManager.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponLevelDataManager.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/Session.h"
#include "session/economy/WeaponMessages.h"
#include "session/player/QFPlayerData.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"

namespace {

using EconomyTest::Economy;
using EconomyTest::Reload;
using OrvCore::PopupPriority;

class PartMessages : public Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        popups = PopupLayouts::BuildSimplePopup();
        ::Economy::LastUpgradedWeapon.reset();
        // A racer holding part e1 in its engine slot, and a loose part l1.
        Dispatch(
            R"([[12100, 0, [{"UniqueID": "e1", "ID": "W_1", "Xp": 0}, {"UniqueID": "l1", "ID": "W_1", "Xp": 0}]]])");
        Dispatch(R"([[7004, 0, {"wrestler_data": "[{\"ID\":\"A_1\",\"Weapons\":[\"e1\",null,null]}]"}]])");
        ASSERT_EQ(Res().Characters.size(), 1u);
    }
    CharacterItem& Racer() { return *Res().Characters.front(); }
    // The error popups raised so far: the one on screen and those waiting behind it.
    std::size_t ErrorsRaised() const {
        const auto shown = popups->currentPopupData();
        const bool showing = popups->GetPopupPriority() == PopupPriority::ServerError && shown;
        std::size_t count = showing && shown->Title == "!!SERVER_ERROR" ? 1 : 0;
        for (const auto& waiting : popups->Waiting(PopupPriority::ServerError)) {
            count += waiting && waiting->Title == "!!SERVER_ERROR" ? 1 : 0;
        }
        return count;
    }
    std::string State() {
        std::string out;
        for (const auto& [uid, part] : Res().Weapons) {
            out += uid + ":" + part->WeaponID + "/" + std::to_string(part->Xp) + " ";
        }
        for (const auto& part : Racer().WeaponSet) {
            out += part ? part->UniqueID + "," : std::string("-,");
        }
        return out;
    }

    OrvCore::SimplePopupController* popups = nullptr;
};

TEST_F(PartMessages, ARefusedPartRequestShowsTheErrorAndChangesNothing) {
    const std::string before = State();
    const struct {
        const char* reply;
        bool popup;
    } cases[] = {
        {R"([[12101, -2902]])", true},  // equip
        {R"([[12102, -2902]])", false}, // drop: logged only
        {R"([[12103, -2090]])", true},  // merge
        {R"([[12106, -3016]])", true},  // promotion
        {R"([[12104, -2090]])", true},  // cache space
        {R"([[12000, -7000]])", false}, // gear: logged only
        {R"([[12100, -1]])", false},    // the owned list: logged only
    };
    for (const auto& c : cases) {
        const std::size_t raised = ErrorsRaised();
        Dispatch(c.reply);
        EXPECT_EQ(ErrorsRaised(), raised + (c.popup ? 1 : 0)) << c.reply;
        EXPECT_EQ(State(), before) << c.reply;
    }
    EXPECT_FALSE(::Economy::LastUpgradedWeapon);
}

TEST_F(PartMessages, AnEquipOrDropAppliesTheRacersUpdates) {
    Dispatch(R"([[12101, 0, [{"ID": "A_1", "Weapons": [null, "l1", null]}]]])");
    EXPECT_EQ(Racer().WeaponSet[1], Res().GetWeapon("l1"));
    EXPECT_FALSE(Racer().WeaponSet[0]);
    // An equip that names no racer, or a payload that is no list of records, changes nothing.
    const std::string before = State();
    for (const char* bad : {R"([[12101, 0, []]])", R"([[12101, 0, {"ID": "A_1"}]])", R"([[12101, 0, [1]]])",
                            R"([[12102, 0, "oops"]])", R"([[12102, 0, []]])"}) {
        Dispatch(bad);
        EXPECT_EQ(State(), before) << bad;
    }
    Dispatch(R"([[12102, 0, [{"ID": "A_1", "Weapons": [null, null, null]}]]])");
    EXPECT_FALSE(Racer().WeaponSet[1]);
    EXPECT_EQ(ErrorsRaised(), 0u);
}

TEST_F(PartMessages, AChangedPartReplacesTheOldOneEverywhere) {
    // A merge: the server's record carries the new XP alone; the racer holds the new part.
    Dispatch(R"([[12103, 0, {"UniqueID": "e1", "ID": "W_1", "Xp": 150}]])");
    ASSERT_TRUE(::Economy::LastUpgradedWeapon);
    EXPECT_EQ(::Economy::LastUpgradedWeapon->Xp, 150);
    EXPECT_EQ(Res().GetWeapon("e1"), ::Economy::LastUpgradedWeapon);
    EXPECT_EQ(Racer().WeaponSet[0], ::Economy::LastUpgradedWeapon);
    EXPECT_EQ(Res().Weapons.size(), 2u);
    // A promotion without item 1: the new part is stored, and no racer holds it.
    Dispatch(R"([[12106, 0, {"UniqueID": "n1", "ID": "W_1", "Xp": 0}]])");
    EXPECT_EQ(Res().Weapons.size(), 3u);
    EXPECT_EQ(::Economy::LastUpgradedWeapon->UniqueID, "n1");
    // With item 1 the racer's slots follow it.
    Dispatch(
        R"([[12106, 0, {"UniqueID": "n2", "ID": "W_1", "Xp": 0}, [{"ID": "A_1", "Weapons": ["n2", null, null]}]]])");
    EXPECT_EQ(Racer().WeaponSet[0], Res().GetWeapon("n2"));
    // A record without its catalogue id or with a unique id that is no text, or an item 1 that
    // is no list of records, changes nothing.
    const std::string before = State();
    for (const char* bad :
         {R"([[12103, 0, {"UniqueID": 7, "ID": "W_1"}]])", R"([[12103, 0, {"UniqueID": "e1", "Xp": 5}]])",
          R"([[12103, 0, "e1"]])", R"([[12103, 0, {"UniqueID": "e1", "ID": "W_1", "Xp": 9}, 7]])"}) {
        Dispatch(bad);
        EXPECT_EQ(State(), before) << bad;
    }
    // Nor does the last good change's part stay behind for the popup to open as the promoted one.
    EXPECT_FALSE(::Economy::LastUpgradedWeapon);
    // A record without a unique id is stored under the empty id, and no racer holds it.
    Dispatch(R"([[12103, 0, {"ID": "W_1", "Xp": 5}]])");
    ASSERT_TRUE(Res().GetWeapon(""));
    EXPECT_EQ(Res().GetWeapon("")->Xp, 5);
    EXPECT_EQ(::Economy::LastUpgradedWeapon, Res().GetWeapon(""));
    EXPECT_EQ(Racer().WeaponSet[0], Res().GetWeapon("n2"));
}

TEST_F(PartMessages, APromotedPartIsRemovedUnderItsOldIdOnlyWhenTheServerGaveANewOne) {
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    Dispatch(R"([[12106, 0, {"UniqueID": "e1", "ID": "W_1", "Xp": 0}]])");
    ::Economy::RetirePromotedWeapon(Res(), "e1", {"l1"});
    EXPECT_TRUE(Res().GetWeapon("e1")) << "promoted in place: the part under that id is the new one";
    EXPECT_FALSE(Res().GetWeapon("l1"));
    Dispatch(R"([[12106, 0, {"UniqueID": "n1", "ID": "W_1", "Xp": 0}]])");
    ::Economy::RetirePromotedWeapon(Res(), "e1", {});
    EXPECT_FALSE(Res().GetWeapon("e1"));
    EXPECT_TRUE(Res().GetWeapon("n1"));
}

TEST_F(PartMessages, GearUpdatesAndTheCacheSpace) {
    MiscParams::SetGantrekGearSlotCount(6);
    // A gear level-up empties all six gear slots, whatever the update says.
    Dispatch(R"([[12001, 0, {"ID": "A_1", "GearLevel": 2, "GearSlots": [true, true]}]])");
    EXPECT_EQ(Racer().GearSlotState, std::vector<bool>(6, false));
    Dispatch(R"([[12000, 0, {"ID": "A_1", "GearSlots": [true, false, false, false, false, false]}]])");
    EXPECT_TRUE(Racer().GearSlotState.at(0));
    Dispatch(R"([[12104, 0, 120]])");
    EXPECT_EQ(Res().WeaponInventorySpace, 120);
    Dispatch(R"([[12104, 0, "lots"]])");
    EXPECT_EQ(Res().WeaponInventorySpace, 120);
}

// A granted equip is reported even when it names no racer; a refused one or a drop is not.
TEST_F(PartMessages, AGrantedEquipIsReportedEvenWithNoRacerChanged) {
    auto* analytics = Engine::GameObject::Create("analytics")->AddComponent<QFAnalyticsManager>();
    auto equips = [&] {
        int n = 0;
        for (const auto& e : analytics->TrackedEvents()) {
            n += e.parameters.TextOf("action") == std::optional<std::string>("equip") ? 1 : 0;
        }
        return n;
    };
    const struct {
        const char* reply;
        int reported;
    } cases[] = {
        {R"([[12101, 0, []]])", 1},
        {R"([[12101, 0, [{"ID": "A_1", "Weapons": [null, "l1", null]}]]])", 1},
        {R"([[12101, -2902]])", 0},
        {R"([[12102, 0, []]])", 0},
    };
    for (const auto& c : cases) {
        const int before = equips();
        analytics->PresetUpgradableEntityPrams(::Economy::WeaponAnalyticsFacts(*Res().GetWeapon("l1")));
        Dispatch(c.reply);
        EXPECT_EQ(equips() - before, c.reported) << c.reply;
    }
}

// A granted gear change is reported once, with the racer and the pending transaction, and logs
// its journey line; a refused one, or one naming no owned racer, reports and logs nothing.
TEST_F(PartMessages, GearChangesAreReportedAndLogged) {
    MiscParams::SetGantrekGearSlotCount(6);
    auto* analytics = Engine::GameObject::Create("analytics")->AddComponent<QFAnalyticsManager>();
    std::vector<std::string> journey;
    const auto token =
        Engine::Journey::lineLogged().Subscribe([&](const std::string& line) { journey.push_back(line); });
    auto progressions = [&] {
        std::vector<std::string> out;
        for (const auto& e : analytics->TrackedEvents()) {
            if (const auto type = e.parameters.TextOf("progression_type")) {
                out.push_back(*type);
            }
        }
        return out;
    };
    Dispatch(R"([[12000, 0, {"ID": "A_1", "Slot": 2}]])");
    Dispatch(R"([[12002, 0, {"ID": "A_1", "Slots": [0, 4]}]])");
    Dispatch(R"([[12001, 0, {"ID": "A_1", "GearLevel": 2}]])");
    Dispatch(R"([[12000, -7000]])");
    Dispatch(R"([[12001, -7007]])");
    Dispatch(R"([[12000, 0, {"ID": "Nobody", "Slot": 1}]])");
    Engine::Journey::lineLogged().Unsubscribe(token);
    EXPECT_EQ(progressions(),
              (std::vector<std::string>{"Equip Character Gear", "Equip Character Gear", "Level Up Character Gear"}));
    std::vector<std::string> gear;
    for (const std::string& line : journey) {
        if (line.starts_with("gear ")) {
            gear.push_back(line);
        }
    }
    EXPECT_EQ(gear, (std::vector<std::string>{"gear equip A_1 slots=2", "gear equip A_1 slots=0,4",
                                              "gear tier A_1 1->2"}));
    EXPECT_EQ(Racer().GearLevel, 2);
}

// Each request's path and form, as the server reads them (the nonce and signature aside).
TEST_F(PartMessages, EachPartRequestPostsItsForm) {
    Session session;
    using M = Multiplayer::Multiplayer;
    const auto none = [](bool, const Engine::Json::Object*) {};
    const struct {
        std::shared_ptr<OrvCore::RJServerOp> op;
        const char* path;
        const char* form;
    } cases[] = {
        {M::GantrekGearEquip(session, "A_1", 3, none), "sb_gear/equip/", R"({"gantrek_id":"A_1","slot":3})"},
        {M::GantrekGearMultiEquip(session, "A_1", {0, 2}, none), "sb_gear/multi_equip/",
         R"({"gantrek_id":"A_1","slots":"[0,2]"})"},
        {M::GantrekGearLevelUpgrade(session, "A_1", none), "sb_gear/upgrade/", R"({"gantrek_id":"A_1"})"},
        {M::GetWeaponsOwned(session, none), "weapons/owned/", "{}"},
        {M::WeaponEquip(session, "A_1", "e1", 1, none), "weapons/equip/",
         R"({"character_id":"A_1","weapon_uid":"e1","slot":1})"},
        {M::WeaponDrop(session, "e1", none), "weapons/drop/", R"({"weapon_uid":"e1"})"},
        {M::WeaponUpgrade(session, "e1", {"l1", "l2"}, none), "weapons/upgrade/",
         R"({"weapon_uid":"e1","consumed_weapon_uids":"[\"l1\",\"l2\"]"})"},
        {M::WeaponIncreaseLimit(session, none), "weapons/increase_limit/", "{}"},
        {M::PromoteWeapon(session, "e1", std::vector<std::string>{"l1"}, none), "weapons/promote_weapon/",
         R"({"weapon_uid":"e1","additional_consumed_items":"[\"l1\"]"})"},
        // No copies, or an empty list of them: the field is left out.
        {M::PromoteWeapon(session, "e1", std::nullopt, none), "weapons/promote_weapon/",
         R"({"weapon_uid":"e1"})"},
        {M::PromoteWeapon(session, "e1", std::vector<std::string>{}, none), "weapons/promote_weapon/",
         R"({"weapon_uid":"e1"})"},
        {M::AddWeaponLevels(session, "e1", 2, none), "weapons/add_levels/",
         R"({"weapon_uid":"e1","num_levels":2})"},
        {M::Max_All_Weapon_Levels(session, none), "weapons/max_all_levels/", "{}"},
    };
    for (const auto& c : cases) {
        const auto* post = dynamic_cast<OrvCore::RJServerOpPostJson*>(c.op.get());
        ASSERT_TRUE(post) << c.path;
        const std::string url = post->url();
        EXPECT_EQ(url.substr(url.size() - std::string(c.path).size()), c.path);
        Engine::Json::Object form = post->payload();
        form.erase("unique_nonce");
        form.erase("signature");
        EXPECT_EQ(Engine::Json::Write(form), c.form) << c.path;
    }
}

// A merge of no parts is the server's to judge: it is sent like any other.
TEST_F(PartMessages, AMergeOfNothingIsSentForTheServerToJudge) {
    Session session;
    auto op = Multiplayer::Multiplayer::WeaponUpgrade(session, "e1", {}, nullptr);
    const auto* post = dynamic_cast<OrvCore::RJServerOpPostJson*>(op.get());
    ASSERT_TRUE(post);
    EXPECT_EQ(std::string(post->payload().at("consumed_weapon_uids").as_string()), "[]");
    EXPECT_EQ(OrvCore::KQMultiplayer::OnGoingTransactionSubType.value_or(""), "e1");
    OrvCore::KQMultiplayer::OnGoingTransactionSubType.reset();
}

// A merged part whose holder defends, and whose holder's power it raises, re-sends the PVP defence
// even when the reply's updates change no defender.
TEST_F(PartMessages, AStrongerPartOfADefenderResendsTheDefence) {
    // The grace cap keeps the part's three levels open whatever the player's rank.
    EconomyTest::LoadParams(R"({"Parameter": "GantrekLevelGraceProgressionCap", "Value": 10})");
    Reload(WeaponLevelDataManager::Instance(),
           R"([{"lvl": "1", "xp": 100, "r": 1}, {"lvl": "2", "xp": 100, "r": 1},
        {"lvl": "3", "xp": 100, "r": 1}])");
    Reload(
        WeaponDataManager::Instance(),
        std::string(
            R"([{"ID": "W_1", "a0": "WRENCH", "a5": "Red", "fam1": "Engine", "a7": "3", "e0": "10", "e1": "40"}])"));
    Dispatch(
        R"([[12100, 0, [{"UniqueID": "e1", "ID": "W_1", "Xp": 0}, {"UniqueID": "l1", "ID": "W_1", "Xp": 0}]]])");
    Dispatch(
        R"([[7004, 0, {"wrestler_data": "[{\"ID\":\"A_1\",\"Weapons\":[\"e1\",null,null]},{\"ID\":\"B_1\"}]"}]])");
    ASSERT_EQ(Res().Characters.size(), 2u);
    std::vector<bool> sent;
    QFMultiplayerData::SendPVPData = [&](OrvCore::MessageCallback, bool block) {
        sent.push_back(block);
        return true;
    };
    QFMultiplayerData& teams = holder->SaveData.MultiplayerData;
    const struct {
        const char* part;
        int xp;
        bool defends;
        std::size_t sends;
    } cases[] = {
        {"e1", 100, true, 1},  // level 2: more power, on a defender
        {"e1", 150, true, 0},  // still level 2: the same power
        {"e1", 200, false, 0}, // more power, but no defender
        {"l1", 200, true, 0},  // held by no one
    };
    // Each reply also changes B_1 (no defender): its part set grows by a slot.
    std::string slots;
    for (const auto& c : cases) {
        slots += slots.empty() ? "null" : ",null";
        teams.SetDefensiveTeam(c.defends ? std::vector<CharacterItemPtr>{Res().Characters[0]}
                                         : std::vector<CharacterItemPtr>{},
                               false);
        sent.clear();
        Dispatch(std::string(R"([[12103, 0, {"UniqueID": ")") + c.part + R"(", "ID": "W_1", "Xp": )" +
                 std::to_string(c.xp) + R"(}, [{"ID": "B_1", "Weapons": [)" + slots + "]}]]]");
        EXPECT_EQ(sent.size(), c.sends) << c.part << " " << c.xp;
    }
    QFMultiplayerData::SendPVPData = nullptr;
}

} // namespace
