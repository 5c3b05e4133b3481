// The character requests' forms, and the level-up, promotion and move replies applied only to a
// character the player owns: anything else changes nothing and is logged.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityUpgradeCostDataManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponItem.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/Session.h"
#include "session/SessionHooks.h"
#include "session/economy/EconomyFixture.h"
#include "session/economy/EconomyMessages.h"
#include "session/player/QFPlayerData.h"
#include "support/FakeAnalyticsHost.h"

namespace {

// Starts each test with one owned character, A_1 at level 2 with Move_1 at level 1, and with two
// trainer slots at most. B_1 and C_1 are not owned, which makes them the foreign characters of the
// tests below.
class CharacterMessages : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        EconomyTest::LoadParams(R"({"Parameter": "TrainerSlotsMax", "Value": 2})");
        auto racer = CharacterItem::Create();
        racer->Populate(Engine::Json::Parse(R"({"ID": "A_1", "UniqueID": "u-1", "Level": 2, "Xp": 150,
            "InnateCards": [{"ID": "Move_1", "Level": 1}]})")
                            .as_object(),
                        true, false);
        Res().Characters.push_back(racer);
    }

    // The cast is to a reference, so a request that is no JSON post throws and fails the test
    // instead of giving an empty form.
    static const Engine::Json::Object& Form(const std::shared_ptr<OrvCore::RJServerOp>& op) {
        return dynamic_cast<OrvCore::RJServerOpPostJson&>(*op).payload();
    }
    // Cuts the address before "qf_", so the tests don't depend on the server's base address. An
    // address without that part makes `substr` throw.
    static std::string Path(const std::shared_ptr<OrvCore::RJServerOp>& op) {
        const std::string& url = dynamic_cast<OrvCore::RJServerOpPostJson&>(*op).url();
        return url.substr(url.find("qf_"));
    }
    // A field that is absent or no text reads "(missing)", which keeps it apart from a field sent
    // as an empty text.
    static std::string Field(const std::shared_ptr<OrvCore::RJServerOp>& op, const char* key) {
        const auto* v = Form(op).if_contains(key);
        return v && v->is_string() ? std::string(v->as_string()) : std::string("(missing)");
    }

    // The analytics manager, once it has started.
    QFAnalyticsManager* StartAnalytics() {
        // The start takes several world steps. A test that uses a fake host creates it before
        // calling this, so the manager finds it when it starts.
        auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
        EXPECT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
        return analytics;
    }
    // Builds the facts the fake host gives for an owned character; the host's list is separate
    // from the roster in the fixture.
    static OrvCore::AnalyticsCharacter Owned(const char* id, int rarity, long long talent = 0) {
        OrvCore::AnalyticsCharacter facts;
        facts.id = id;
        facts.rarity = rarity;
        facts.talent = talent;
        return facts;
    }

    Session session;
};

using Multiplayer::Multiplayer;

TEST_F(CharacterMessages, TheRequestsSendTheirFieldsAsTheServerReadsThem) {
    // The currencies go as JSON text within the form. Both sides are parsed before they are
    // compared, so the order of the keys doesn't matter.
    auto level = Multiplayer::LevelUpWrestler(session, "A_1", {{"XP_2", 3}, {"XP_1", 1}}, nullptr);
    EXPECT_EQ(Path(level), "qf_superstars/superstar/level_up/");
    EXPECT_EQ(Field(level, "character_id"), "A_1");
    EXPECT_EQ(Engine::Json::Parse(Field(level, "currency_dict")),
              Engine::Json::Parse(R"({"XP_1": 1, "XP_2": 3})"));
    // The request leaves the character's id as the sub-type, which the next partial inventory
    // update puts on its transaction.
    EXPECT_EQ(OrvCore::KQMultiplayer::OnGoingTransactionSubType, "A_1");

    auto evo = Multiplayer::EvoWrestler(session, "A_1", nullptr);
    EXPECT_EQ(Path(evo), "qf_superstars/superstar/evo/");
    EXPECT_EQ(Field(evo, "character_id"), "A_1");

    // The second slot is free and goes as an empty text, so the list keeps one element per slot.
    auto trainers = Multiplayer::UpdateTrainers(session, {{"A_1", {"B_1", ""}}}, nullptr);
    EXPECT_EQ(Path(trainers), "qf_superstars/superstar/update_trainers/");
    EXPECT_EQ(Engine::Json::Parse(Field(trainers, "changes")),
              Engine::Json::Parse(R"({"A_1": ["B_1", ""]})"));

    // No skin goes as the empty text.
    const struct {
        std::optional<std::string> skin;
        const char* sent;
    } skins[] = {{std::string("Skin_A"), "Skin_A"}, {std::nullopt, ""}};
    for (const auto& c : skins) {
        auto op = Multiplayer::SetSkin(session, "A_1", c.skin, nullptr);
        EXPECT_EQ(Path(op), "qf_skins/set_skin/");
        EXPECT_EQ(Field(op, "superstar_id"), "A_1");
        EXPECT_EQ(Field(op, "skin_id"), c.sent);
    }
    for (const auto* op : {&level, &evo, &trainers}) {
        EXPECT_FALSE(Field(*op, "signature").empty());
    }
}

TEST_F(CharacterMessages, ALevelUpReplyChangesOnlyAnOwnedCharacter) {
    Engine::LogCapture log;
    // A character the player does not own, a record that is no object, and a refusal that names an
    // owned character. B_1 must not be added to the roster by a level-up.
    for (const char* reply : {R"([[7000,0,{"ID":"B_1","Level":5,"Xp":900}]])", R"([[7000,0,"A_1"]])",
                              R"([[7000,-3001,{"ID":"A_1","Level":5,"Xp":900}]])"}) {
        Dispatch(reply);
        EXPECT_EQ(Res().GetCharacter("A_1")->Level, 2) << reply;
        EXPECT_FALSE(Res().GetCharacter("B_1")) << reply;
    }
    EXPECT_GE(log.Count(Engine::LogType::Error), 2);
    // The same message in good order sets both level and XP to the values of the record, 4 and
    // 700, rather than adding to the 2 and 150 held.
    Dispatch(R"([[7000,0,{"ID":"A_1","UniqueID":"u-1","Level":4,"Xp":700}]])");
    EXPECT_EQ(Res().GetCharacter("A_1")->Level, 4);
    EXPECT_EQ(Res().GetCharacter("A_1")->Xp, 700);
}

TEST_F(CharacterMessages, APromotionReplacesTheGroupsCharacterAndIsTold) {
    std::vector<std::string> told;
    const auto token = bus->onEvoWrestler.Subscribe(
        [&](const std::shared_ptr<CharacterItem>& c) { told.push_back(c ? c->ID : "(none)"); });
    // Installed first, so the hook saved next is the game's own and can be restored after the
    // test.
    SessionHooks::EnsureInstalled();
    const auto gameRefresh = ::Economy::refreshFeudPlayerRoster;
    int feudRefreshes = 0;
    ::Economy::refreshFeudPlayerRoster = [&] { ++feudRefreshes; };
    {
        Engine::LogCapture log;
        // A row no table knows, a record of no character, a refusal: nothing changes.
        for (const char* reply : {R"([[7005,0,{"ID":"Z_9"}]])", R"([[7005,0,[1,2]]])",
                                  R"([[7005,-3016,{"ID":"A_2","UniqueID":"u-1"}]])"}) {
            Dispatch(reply);
            ASSERT_EQ(Res().Characters.size(), 1u) << reply;
            EXPECT_EQ(Res().Characters.front()->ID, "A_1") << reply;
        }
        EXPECT_TRUE(told.empty());
        EXPECT_EQ(feudRefreshes, 0);
        // Three replies but two warnings: not every reply that changes nothing is logged with this
        // text.
        EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                                [](const auto& l) {
                                    return l.type == Engine::LogType::Warning &&
                                           l.message == "Failed to receive Evo/Awakened Wrestler Information";
                                }),
                  2);
    }
    // A group the player does not own here: the server holds the promoted character, so does the
    // client, and no presentation of a previous one is queued.
    Dispatch(R"([[7005,0,{"ID":"B_1","UniqueID":"u-9"}]])");
    ASSERT_EQ(Res().Characters.size(), 2u);
    EXPECT_EQ(Res().Characters.back()->ID, "B_1");
    EXPECT_EQ(told, std::vector<std::string>{"B_1"});
    EXPECT_EQ(feudRefreshes, 1);
    // Takes B_1 out again, so the next promotion finds A_1 alone and a roster of one shows that it
    // was replaced.
    Res().Characters.pop_back();
    told.clear();

    std::vector<std::string> presented;
    ::Economy::queuePromotePresentation = [&](const std::shared_ptr<CharacterItem>& previous) {
        presented.push_back(previous ? previous->ID + " " + previous->UniqueId : "(none)");
    };
    // A_1 is made both the current character in slot 0 and the selected one. Both places refer to
    // the character that is about to be replaced, so both have to move on to A_2.
    Res().SetCurrentCharacter(Res().GetCharacter("A_1"), 0);
    QFResourceData::SetSelectedCharacterID("A_1");
    // The part must be in the inventory before the reply, since the record names it only by its
    // unique id, p-1.
    Res().Weapons.emplace_back("p-1", std::make_shared<WeaponItem>());
    Dispatch(
        R"([[7005,0,{"ID":"A_2","UniqueID":"u-1","Level":2,"Xp":150,"IsEvoed":true,"Weapons":["p-1",null,null]}]])");
    // Still one character: A_2 takes the place of A_1 and keeps its unique id u-1, where B_1 above
    // was added.
    ASSERT_EQ(Res().Characters.size(), 1u);
    EXPECT_EQ(Res().Characters.front()->ID, "A_2");
    EXPECT_EQ(Res().Characters.front()->UniqueId, "u-1");
    // The part the record names by unique id is the player's own.
    EXPECT_EQ(Res().Characters.front()->WeaponSet[0], Res().GetWeapon("p-1"));
    EXPECT_EQ(told, std::vector<std::string>{"A_2"});
    // The presentation gets the character as it was before the promotion, so it has to be queued
    // with the old object, not with the one now in the roster.
    EXPECT_EQ(presented, std::vector<std::string>{"A_1 u-1"});
    ::Economy::queuePromotePresentation = nullptr;
    ::Economy::refreshFeudPlayerRoster = gameRefresh;
    // One refresh for B_1 and one for A_2; the three replies that changed nothing added none.
    EXPECT_EQ(feudRefreshes, 2);
    EXPECT_EQ(holder->StateData.PlayerCharacters[0]->ID, "A_2");
    EXPECT_EQ(QFResourceData::SelectedCharacterID(), "A_2");
    bus->onEvoWrestler.Unsubscribe(token);
}

TEST_F(CharacterMessages, AMoveUpgradeReplyForNoOwnedMoveChangesNothing) {
    // The move of the owned character itself, so its level can be read after each reply without
    // looking it up again.
    const auto& move = Res().GetCharacter("A_1")->InnateCards.front();
    ASSERT_TRUE(move);
    Engine::LogCapture log;
    const struct {
        const char* character;
        const char* ability;
    } cases[] = {{"B_1", "Move_1"}, {"A_1", "Move_9"}};
    for (const auto& c : cases) {
        // The request is made first, so the reply matches one that is waiting and the level can
        // stay at 1 only because the character or the move is not owned.
        Multiplayer::CharacterUpgradeAbility(session, c.character, c.ability, nullptr);
        Dispatch(std::string(R"([[7008,0,{"character_id":")") + c.character + R"(","ability_id":")" +
                 c.ability + R"("}]])");
        EXPECT_EQ(move->AbilityLevel(), 1) << c.character << " " << c.ability;
    }
    EXPECT_EQ(log.Count(Engine::LogType::Error), 2);
    // A refusal, naming the move or (as the server sends it) bare, answers the request: a later
    // reply nobody asked for keeps the level.
    for (const char* refusal :
         {R"([[7008,-2090,{"character_id":"A_1","ability_id":"Move_1"}]])", R"([[7008,-2090]])"}) {
        // Ask, refuse, then send a success. The refusal has to forget the waiting request even
        // when it names no move, or the late success would raise the level to 2.
        Multiplayer::CharacterUpgradeAbility(session, "A_1", "Move_1", nullptr);
        Dispatch(refusal);
        EXPECT_EQ(move->AbilityLevel(), 1) << refusal;
        Dispatch(R"([[7008,0,{"character_id":"A_1","ability_id":"Move_1"}]])");
        EXPECT_EQ(move->AbilityLevel(), 1) << refusal;
    }
    // Asked again, the upgrade lands once.
    Multiplayer::CharacterUpgradeAbility(session, "A_1", "Move_1", nullptr);
    Dispatch(R"([[7008,0,{"character_id":"A_1","ability_id":"Move_1"}]])");
    // The first reply uses up the request, so this repeat finds none waiting: the level goes from
    // 1 to 2 and not to 3.
    Dispatch(R"([[7008,0,{"character_id":"A_1","ability_id":"Move_1"}]])");
    EXPECT_EQ(move->AbilityLevel(), 2);
}

// The upgrade's analytics event reports the transaction of the inventory update that came with
// the reply.
TEST_F(CharacterMessages, AMoveUpgradeNamesItsReplysTransactionForAnalytics) {
    // A value that is wrong from the start shows that the upgrade really writes the transaction.
    // It is a static, so the end of the test clears it.
    QFAnalyticsManager::lastAbilityUpgradeTransaction = "stale";
    Multiplayer::CharacterUpgradeAbility(session, "A_1", "Move_1", nullptr);
    // Both messages come in one dispatch with the inventory update first, so its transaction t-77
    // is the ongoing one when the upgrade reply is handled. In the other order there would be
    // nothing to name yet.
    Dispatch(R"([[9000,0,{"Currency":{"SoftCurrency":5}},{"type":"upgrade_move","id":"t-77"}],)"
             R"([7008,0,{"character_id":"A_1","ability_id":"Move_1"}]])");
    EXPECT_EQ(QFAnalyticsManager::lastAbilityUpgradeTransaction, std::optional<std::string>("t-77"));
    QFAnalyticsManager::lastAbilityUpgradeTransaction.reset();
}

TEST_F(CharacterMessages, AnActivationOrARecruitTellsTheNewCharactersGroup) {
    std::vector<std::string> told;
    ::Economy::queueActivatePresentation = [&](const std::string& group) { told.push_back(group); };
    Engine::LogCapture log;
    // Neither a refusal nor a record of no known row has anything to present.
    Dispatch(R"([[7013,-2090,{"ID":"B_1","UniqueID":"u-2"}]])");
    // Z_9 has no table row, so no character can be made from the record and nobody is presented.
    Dispatch(R"([[7007,0,{"ID":"Z_9","UniqueID":"u-3"}]])");
    EXPECT_TRUE(told.empty());
    Dispatch(R"([[7013,0,{"ID":"B_1","UniqueID":"u-2"}]])");
    const auto added = Res().GetCharacter("B_1");
    ASSERT_TRUE(added);
    ASSERT_FALSE(added->SSGroupID.empty());
    // The hook is given the group's id, not the character's, and once for the one accepted reply.
    EXPECT_EQ(told, std::vector<std::string>{added->SSGroupID});
    ::Economy::queueActivatePresentation = nullptr;
}

TEST_F(CharacterMessages, ANewCharacterMarksItsRaisableMovesAndIsNoUpdate) {
    EconomyTest::Reload(AbilityDataManager::Instance(),
                        std::string(R"([{"ID": "Kick", "b0": "5", "a3": "P", "c4": "4", "c5": "12"}])"));
    // The only cost row is 2_P, at 100 SoftCurrency, and the balance below is exactly 100. The
    // step to level 2 can just be paid; a step beyond it has no row.
    EconomyTest::Reload(AbilityUpgradeCostDataManager::Instance(),
                        std::string(R"([{"ID": "2_P", "c": "SoftCurrency:100"}])"));
    AbilityUpgradeCostData::CurrencyBalance() = [](std::string_view id) {
        return id == "SoftCurrency" ? 100 : 0;
    };
    // Counts the update event, which has to stay silent: a character that has just arrived is new,
    // not changed.
    int updates = 0;
    const auto token = Res().onCharacterUpdated.Subscribe([&](CharacterItem*) { ++updates; });
    // B_1 can pay for its move's next level; C_1's move has no next level to pay for.
    Dispatch(R"([[7013,0,{"ID":"B_1","UniqueID":"u-2","InnateCards":[{"ID":"Kick","Level":1}]}]])");
    Dispatch(R"([[7007,0,{"ID":"C_1","UniqueID":"u-3","InnateCards":[{"ID":"Kick","Level":2}]}]])");
    ASSERT_TRUE(Res().GetCharacter("B_1"));
    ASSERT_TRUE(Res().GetCharacter("C_1"));
    const QFPlayerData& player = *holder->SaveData.PlayerData;
    // The badges are kept under the group, so B_1 is looked up as "B" and C_1 as "C".
    EXPECT_EQ(player.GetSSBadgeStackInfo(QFPlayerData::SS_MOVE_BADGE_HEADER, "B"), 1);
    EXPECT_EQ(player.GetSSBadgeStackInfo(QFPlayerData::SS_MOVE_BADGE_HEADER, "C"), 0);
    EXPECT_EQ(updates, 0);
    Res().onCharacterUpdated.Unsubscribe(token);
    // The balance function and both tables are shared by the tests, so they are put back to a
    // balance of 0 and to no rows.
    AbilityUpgradeCostData::CurrencyBalance() = [](std::string_view) { return 0; };
    AbilityUpgradeCostDataManager::Instance().Unload();
    AbilityDataManager::Instance().Unload();
}

} // namespace

namespace {

// The level-up, activation and promotion replies each report the character once; a refused or
// foreign reply reports nothing.
TEST_F(CharacterMessages, ProgressionRepliesAreReportedOnceAndRefusalsNot) {
    Testing::FakeAnalyticsHost host;
    // The analytics facts come from this list, not from the roster. A_2 is listed beforehand so
    // that the promotion to it can be reported.
    for (const char* id : {"A_1", "A_2", "C_1"}) {
        host.owned.push_back(Owned(id, 2));
    }
    auto* analytics = StartAnalytics();
    // Counts the progression events of one type. `Has` is asked before `at`, so an event without a
    // type is passed over.
    auto progression = [&](const char* type) {
        int n = 0;
        for (const auto& e : analytics->TrackedEvents()) {
            if (e.name == "character_progression" && e.parameters.Has("progression_type") &&
                e.parameters.at("progression_type") == OrvCore::AnalyticsValue(type)) {
                ++n;
            }
        }
        return n;
    };
    Engine::LogCapture log;
    Dispatch(R"([[7000,-3001,{"ID":"A_1","Level":5,"Xp":900}]])");
    Dispatch(R"([[7000,0,{"ID":"B_1","Level":5,"Xp":900}]])");
    EXPECT_EQ(progression("Level Up Character"), 0);
    Dispatch(R"([[7000,0,{"ID":"A_1","UniqueID":"u-1","Level":4,"Xp":700}]])");
    EXPECT_EQ(progression("Level Up Character"), 1);
    Dispatch(R"([[7005,-3016,{"ID":"A_2","UniqueID":"u-1"}]])");
    EXPECT_EQ(progression("Promote Character"), 0);
    Dispatch(R"([[7005,0,{"ID":"A_2","UniqueID":"u-1","Level":4,"Xp":700,"IsEvoed":true}]])");
    EXPECT_EQ(progression("Promote Character"), 1);
    // The promotion record also carries a level and XP, but it counts as a promotion alone: the
    // level-up count stays at 1.
    EXPECT_EQ(progression("Level Up Character"), 1);
}

// The roster replies refresh the marketing attributes of the owned characters, also after a
// promotion that could not be applied; "nothing changed" refreshes nothing. The whole list tells
// the Fight Card to rebuild its character lists.
TEST_F(CharacterMessages, RosterRepliesRefreshTheMarketingAttributes) {
    Testing::FakeAnalyticsHost host;
    host.owned.push_back(Owned("A_1", 0, 40));
    StartAnalytics();
    SessionHooks::EnsureInstalled();
    const auto gameRefresh = ::Economy::refreshFightCardCharacters;
    int fightCardRefreshes = 0;
    ::Economy::refreshFightCardCharacters = [&] { ++fightCardRefreshes; };
    // `refreshed` is about the total power and `rarityCounted` about the counts per rarity. The
    // 7002 update refreshes the first but not the second; the whole list and a promotion reply
    // refresh both.
    const struct {
        const char* reply;
        bool refreshed;
        bool rarityCounted;
    } cases[] = {
        {R"([[7004,0,{"wrestler_data":"[{\"ID\":\"A_1\",\"UniqueID\":\"u-1\"}]"}]])", true, true},
        {R"([[7002,0,[{"ID":"A_1","UniqueID":"u-1","Level":3}]]])", true, false},
        {R"([[7002,0,"0"]])", false, false},
        {R"([[7005,0,{"ID":"Z_9"}]])", true, true},
        {R"([[7004,-3001,{"wrestler_data":"[]"}]])", false, false},
    };
    for (const auto& c : cases) {
        // Cleared before each reply, so an attribute found afterwards was sent by that reply and
        // not by an earlier one.
        host.profileCustoms.clear();
        Dispatch(c.reply);
        EXPECT_EQ(host.ProfileCustom("lp.characters.power.total").has_value(), c.refreshed) << c.reply;
        EXPECT_EQ(host.ProfileCustom("lp.characters.rarity1").has_value(), c.rarityCounted) << c.reply;
    }
    // Two of the replies are whole lists (7004), but one is a refusal, so the Fight Card is told
    // once.
    EXPECT_EQ(fightCardRefreshes, 1);
    ::Economy::refreshFightCardCharacters = gameRefresh;
}

// An activation reports what the player paid for it.
TEST_F(CharacterMessages, AnActivationReportsTheCostAskedFor) {
    Testing::FakeAnalyticsHost host;
    host.owned.push_back(Owned("B_1", 1));
    auto* analytics = StartAnalytics();
    Engine::LogCapture log; // no session here to send the request
    // The request can't be sent, but the cost asked for is still remembered until the 7013 reply,
    // which itself carries no price.
    Res().UnlockWrestler("B_1", 250, nullptr);
    Dispatch(R"([[7013,0,{"ID":"B_1","UniqueID":"u-2"}]])");
    std::vector<OrvCore::AnalyticsValue> paid;
    for (const auto& e : analytics->TrackedEvents()) {
        if (e.name == "character_progression" && e.parameters.Has("soft_currency")) {
            paid.push_back(e.parameters.at("soft_currency"));
        }
    }
    // Exactly one event carries the cost, as -250, since the player spent it.
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid.front(), OrvCore::AnalyticsValue(-250));
}

} // namespace

namespace {

// A recruit reply the server sent without its analytics record still reports the recruit, under a
// transaction made for it; and an activation reports the record's own owned character.
TEST_F(CharacterMessages, ARecruitWithoutATransactionIsReportedUnderANewOne) {
    // The game's own host: the recruit's facts are read from the roster itself.
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    Engine::LogCapture log;
    // No inventory update comes before this reply, so there is no transaction to report the
    // recruit under.
    Dispatch(R"([[7007,0,{"ID":"C_1","UniqueID":"u-3"}]])");
    ASSERT_TRUE(Res().GetCharacter("C_1"));
    EXPECT_TRUE(log.Contains(
        "[ANALYTICS] missing transaction for wrestler recruit. Will create a new transaction ID."));
    const OrvCore::OrvAnalyticsEvent* recruit = nullptr;
    for (const auto& e : analytics->TrackedEvents()) {
        if (e.name == "sys.transaction.progression.Superstar Recruit") {
            recruit = &e;
        }
    }
    // `recruit` points at a tracked event, so it is read here, before the next dispatch can add
    // events to that list.
    ASSERT_NE(recruit, nullptr);
    EXPECT_EQ(recruit->parameters.TextOf("item_id"), std::optional<std::string>("C_1"));
    // One character was gained and one is now owned, read from the roster after C_1 was added to
    // it.
    EXPECT_EQ(recruit->parameters.at("item_balance"), OrvCore::AnalyticsValue(1.0));
    EXPECT_EQ(recruit->parameters.at("quantity"), OrvCore::AnalyticsValue(1.0));
    // The new transaction has to bring an id of its own, so a plain "0" does not count as one.
    EXPECT_NE(recruit->parameters.TextOf("transaction_id"), std::optional<std::string>("0"));

    // C_1 was recruited just before, so the event must name B_1, the character of this record, and
    // not the last one reported.
    Dispatch(R"([[7013,0,{"ID":"B_1","UniqueID":"u-4"}]])");
    bool sawActivate = false;
    for (const auto& e : analytics->TrackedEvents()) {
        if (e.name == "character_progression" &&
            e.parameters.TextOf("progression_type") == std::optional<std::string>("Activate Character")) {
            sawActivate = true;
            EXPECT_EQ(e.parameters.TextOf("character_id"), std::optional<std::string>("B_1"));
        }
    }
    EXPECT_TRUE(sawActivate);
}

} // namespace
