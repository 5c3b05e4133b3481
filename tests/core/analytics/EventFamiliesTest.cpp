// The key sets of the game's event families, as the manager reports them: battles, progression,
// the economy, navigation and factions, start-up and the device, marketing attributes.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/analytics/QFAnalyticsManager.h"
#include "core/analytics/QFAnalyticsTransaction.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "support/FakeAnalyticsHost.h"

namespace {

using OrvCore::AnalyticsCharacter;
using OrvCore::AnalyticsKeySet;
using OrvCore::AnalyticsValue;
using Keys = std::vector<std::string>;

// Builds a character from its id, so expected values can be read off the call: "C1" gives the name
// "name C1" and the group "G_C1". The rest is fixed (Red, gear level 2, level 3, ovr 70), and the
// roster, promotion and battle tests count on those values; change a default here and their
// expectations change too.
AnalyticsCharacter Racer(const std::string& id, int rarity = 1, long long talent = 100) {
    AnalyticsCharacter c;
    c.id = id;
    c.name = "name " + id;
    c.groupId = "G_" + id;
    c.className = "Red";
    c.mainGemType = "Red";
    c.rarity = rarity;
    c.level = 3;
    c.gearLevel = 2;
    c.talent = talent;
    c.currentHp = 40;
    c.racing = true;
    c.ovr = 70;
    c.power = 1.5f;
    return c;
}

// Each test fills the fake host with the facts of a situation, calls the manager's Track methods
// and reads the reports back from its list of tracked events, or from the properties and
// attributes that reached the host. The list only grows during a test; Clear moves a mark, and
// Reports, Last and Names look from that mark on. Host facts may change between two calls, and the
// next report follows them.
class Families : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the manager exists, so it starts for a player who is past the tutorial; tests
        // about the tutorial switch it back.
        host.ftueComplete = true;
        analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
        // The manager is not ready at once. A fatal failure in SetUp keeps the test body from
        // running, so no test works with a half-started manager.
        ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    }
    // The reports of that name since the last Clear, oldest first.
    std::vector<AnalyticsKeySet> Reports(const std::string& name) const {
        std::vector<AnalyticsKeySet> out;
        const auto& tracked = analytics->TrackedEvents();
        // Starts at the mark, so start-up reports and earlier phases of a test stay out once Clear
        // was called.
        for (std::size_t i = mark_; i < tracked.size(); ++i) {
            if (tracked[i].name == name) {
                out.push_back(tracked[i].parameters);
            }
        }
        return out;
    }
    // The newest report of that name. A missing one is recorded as a failure and an empty set
    // returned, because a fatal assertion cannot be used in a function that returns a value.
    AnalyticsKeySet Last(const std::string& name) const {
        const auto all = Reports(name);
        EXPECT_FALSE(all.empty()) << "no " << name;
        return all.empty() ? AnalyticsKeySet{} : all.back();
    }
    // Every name since the mark, in order. Comparing the whole list also catches a report that
    // should not have been sent.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        const auto& tracked = analytics->TrackedEvents();
        for (std::size_t i = mark_; i < tracked.size(); ++i) {
            out.push_back(tracked[i].name);
        }
        return out;
    }
    // Keeps the set's own order, so a comparison with a list pins the order of the keys as well as
    // their presence.
    static Keys KeysOf(const AnalyticsKeySet& set) {
        Keys out;
        for (const auto& [k, v] : set) {
            out.push_back(k);
        }
        return out;
    }
    // Nothing is erased: the manager's list stays whole and later reads simply begin at its
    // present end.
    void Clear() { mark_ = analytics->TrackedEvents().size(); }

    // Declared before the world, so it is built first and destroyed last: the host is still there
    // while the world is torn down.
    Testing::FakeAnalyticsHost host;
    Engine::Testing::World world;
    QFAnalyticsManager* analytics = nullptr;

private:
    std::size_t mark_ = 0;
};

// ---- battles ----

TEST_F(Families, APlayerVersusPlayerRaceReportsItsEloArithmetic) {
    host.battle.isPvp = true;
    host.battle.opponentId = "opp";
    host.battle.prematchOpponentElo = 1100;
    host.battle.prematchOpponentTalent = 900;
    host.battle.playerCharacters = {Racer("C1")};
    host.battle.opponentCharacters = {Racer("C2")};
    // The player's rating before the race is 1000; the reward set below brings it to 1020.
    host.standing = {{1000, 30, 12}};
    host.pvpReward = {{1020, 33, 0}};
    host.tournament = {{"T1", "S1"}};
    analytics->TrackBattleStart(true);
    const AnalyticsKeySet start = Last("battle.start");
    // A search that may match only at position 0, so this means "begins with".
    EXPECT_EQ(start.TextOf("battle_id").value().rfind("PVP__opp__", 0), 0u);
    EXPECT_EQ(start.at("battle_type"), AnalyticsValue("PvP"));
    EXPECT_EQ(start.at("team_2_power"), AnalyticsValue(900LL)); // the pre-match opponent's, over the sum
    EXPECT_EQ(start.at("character_1_id"), AnalyticsValue("C1"));
    EXPECT_EQ(start.at("tournament_id"), AnalyticsValue("T1"));
    EXPECT_EQ(host.mirror.at("elo_score"), AnalyticsValue(1000));

    // A static that the next completed battle takes as its transaction id.
    QFAnalyticsManager::lastMatchTransaction = "tx9";
    // The last two arguments are the two lead racers' times, checked below as 28 and the largest
    // int.
    analytics->TrackBattleComplete(true, 3, 0, 120, {}, "ignored", -1, -1, 1, 2, 3, 4, 28.9f,
                                   std::numeric_limits<float>::max());
    const AnalyticsKeySet end = Last("battle.complete");
    EXPECT_EQ(end.at("team_1_elo_end"), AnalyticsValue(1020));
    // The opponent loses what the player gains, so the sum of 2100 is kept: 1000 + 1100 - 1020 =
    // 1080.
    EXPECT_EQ(end.at("team_2_elo_end"), AnalyticsValue(1000 + 1100 - 1020));
    EXPECT_EQ(end.at("outcome"), AnalyticsValue("win"));
    EXPECT_EQ(end.at("transaction_id"), AnalyticsValue("tx9"));
    // Start and end are joined by this id, so it must not be made anew at the end.
    EXPECT_EQ(end.at("battle_id"), start.at("battle_id"));
    // 28.9 is cut, not rounded.
    EXPECT_EQ(end.at("character_1_time"), AnalyticsValue(28));
    // A loss's "time" (the largest float) stays in range.
    EXPECT_EQ(end.at("character_2_time"), AnalyticsValue(std::numeric_limits<int>::max()));
    // No frame rate was tracked during this race, so both keys are left out instead of being sent
    // as 0.
    EXPECT_FALSE(end.Has("min_frame_rate"));
    EXPECT_FALSE(end.Has("avg_frame_rate"));
    // Used up by the report, so the next battle cannot carry this one's transaction.
    EXPECT_FALSE(QFAnalyticsManager::lastMatchTransaction);
    EXPECT_EQ(host.mirror.at("elo_score"), AnalyticsValue(1020));
    // The record is gone: a second complete sends nothing.
    Clear();
    analytics->TrackBattleComplete(true, 3, 0, 0, {}, "", -1, -1, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(Names().empty());
}

TEST_F(Families, ACampaignRaceWithoutRankDataAndWithFrameRates) {
    host.battle.quest = OrvCore::AnalyticsQuest{"Q_B1_CH1_N3", 1, "3", false, false};
    AnalyticsCharacter partsOneAndThree = Racer("C1");
    // The slots are the point: one filled, one empty, and one whose variant is negative.
    partsOneAndThree.parts = {AnalyticsCharacter::Part{"engine_1", 2, 4}, std::nullopt,
                              AnalyticsCharacter::Part{"wheels_1", -1, 1}};
    host.battle.playerCharacters = {std::nullopt, partsOneAndThree};
    // The opponents' ordinary list stays empty here; the lead opponent is expected from the last
    // wave.
    host.battle.lastWaveCharacters = {Racer("AI1")};
    Engine::LogCapture log;
    analytics->TrackBattleStart(false);
    const AnalyticsKeySet start = Last("battle.start");
    EXPECT_EQ(start.at("battle_type"), AnalyticsValue("PvE"));
    EXPECT_EQ(start.at("stage_id"), AnalyticsValue("Q_B1_CH1_N3"));
    EXPECT_EQ(start.at("level_difficulty"), AnalyticsValue("Hard"));
    EXPECT_EQ(start.at("mission_number"), AnalyticsValue("3"));
    // Compares the id with its own tail behind "Rider__", which is 7 characters long: another way
    // to say that it begins with that prefix.
    EXPECT_EQ(start.TextOf("battle_id").value(), "Rider__" + start.TextOf("battle_id").value().substr(7));
    // The empty first entry keeps its place: the character is the side's second, and its only one.
    EXPECT_FALSE(start.Has("team_1_char_1"));
    EXPECT_EQ(start.at("team_1_size"), AnalyticsValue(1));
    const std::string character = start.TextOf("team_1_char_2").value();
    // A part is written as id, variant and level: "engine_1", 2 and 4 give "engine_1_2_4".
    EXPECT_NE(character.find(R"("weapon1":"engine_1_2_4")"), std::string::npos) << character;
    // The empty slot gets no key, and the part behind it keeps its own number, 3.
    EXPECT_EQ(character.find("weapon2"), std::string::npos) << character;
    // A later slot repeats the parts before it, joined by a comma. The variant -1 is written as 0,
    // giving "wheels_1_0_1", and the log names the bad value.
    EXPECT_NE(character.find(R"("weapon3":"engine_1_2_4,wheels_1_0_1")"), std::string::npos) << character;
    EXPECT_TRUE(log.Contains("Weapon variant No is Negative!!! [-1]  ID [wheels_1]"));
    // No lead racer on the player's side: its keys are the defaults.
    EXPECT_EQ(start.at("character_1_id"), AnalyticsValue(""));
    EXPECT_EQ(start.at("character_2_id"), AnalyticsValue("AI1"));

    analytics->SetBattleStartTimeForBattleDataTrack();
    // Two samples: the lowest rate is the smaller of 40 and 30, and the average is (58 + 50) / 2 =
    // 54.
    analytics->TrackFramerate("BattleScene", 58, 40, 60, 100, 1);
    analytics->TrackFramerate("BattleScene", 50, 30, 60, 100, 1);
    analytics->TrackBattleComplete(false, 0, 0, 0, {}, "", -1, -1, 0, 0, 0, 0, 0, 0);
    const AnalyticsKeySet end = Last("battle.complete");
    // Without rank data the player's rating is sent as -1, while the opponent's key is left out
    // altogether.
    EXPECT_EQ(end.at("team_1_elo_end"), AnalyticsValue(-1));
    EXPECT_FALSE(end.Has("team_2_elo_end"));
    EXPECT_EQ(end.at("min_frame_rate"), AnalyticsValue(30));
    EXPECT_EQ(end.at("avg_frame_rate"), AnalyticsValue(54));
    EXPECT_EQ(end.at("outcome"), AnalyticsValue("lose"));
    // The quest's facts are reported at the end of the battle too, not just at its start.
    EXPECT_EQ(end.at("mission_number"), AnalyticsValue("3"));
}

TEST_F(Families, SimulationsQuickTimeEventsAndTutorialActions) {
    analytics->StartSimBattle(2, OrvCore::AnalyticsQuest{"Q1", 0, "", false, true}, 0, {{"Bag_A"}, {"Bag_B"}});
    // Openings add up over several updates: three bags in two calls give the 2 and the 1 below.
    // "Gold" is not one of the bags named at the start and gets no key of its own.
    analytics->UpdateSimBattleResult({{"Bag_A"}, {"Gold"}, {"Bag_B"}});
    analytics->UpdateSimBattleResult({{"Bag_B"}});
    analytics->TrackSimBattle("b7");
    const AnalyticsKeySet sim = Last("battle_sim");
    EXPECT_EQ(sim.at("mode"), AnalyticsValue("Invasion"));
    EXPECT_EQ(sim.at("loot_box1_opens"), AnalyticsValue(2));
    EXPECT_EQ(sim.at("loot_box2_opens"), AnalyticsValue(1));
    EXPECT_FALSE(sim.Has("loot_box3_opens"));
    Engine::LogCapture log;
    // The first report used up the simulation's record, so this one has nothing to send and logs
    // that instead.
    analytics->TrackSimBattle("b8");
    EXPECT_TRUE(log.Contains("QFAnalytics: NO Sim Battle Information"));

    // Some types are renamed on the way out ("Gas" becomes "Start") and "Jump" stays. An unknown
    // type is still reported with its result, only without the type key.
    const struct {
        const char* type;
        const char* cloudType; // nullptr: no type key
    } qtes[] = {{"Gas", "Start"}, {"Turn", "Drift"}, {"Jump", "Jump"}, {"Shift", nullptr}};
    for (const auto& q : qtes) {
        analytics->TrackQTEResult(q.type, QFAnalyticsManager::QTEResult::Success_Green);
        const AnalyticsKeySet keys = Last("qte");
        EXPECT_EQ(keys.at("qte_result"), AnalyticsValue(3));
        // A missing key reads as no value, so one comparison covers both the named types and the
        // unknown one.
        EXPECT_EQ(keys.TextOf("qte_type"), q.cloudType ? std::optional<std::string>(q.cloudType) : std::nullopt);
    }
    EXPECT_TRUE(log.Contains("Incorrect QTE type in QTE analytic tracker"));

    analytics->TrackBattleAction("use consumable");
    // The host names no map here, and the report says "unknown" instead of dropping the key.
    EXPECT_EQ(Last("ftue_battle_actions").at("map_name"), AnalyticsValue("unknown"));
    // The fixture has already marked the first-time experience complete, yet the action above was
    // reported: this separate flag is what ends these reports.
    host.allTutorialComplete = true;
    Clear();
    analytics->TrackBattleAction("use consumable");
    EXPECT_TRUE(Names().empty());
}

// ---- the economy ----

TEST_F(Families, TransactionsCarryTheirContextAndKnockOns) {
    host.currencyNames["Gold"] = "CURRENCY_GOLD";
    // What is sent depends on the context's text. "Daily Reward - 3" also sends a login report for
    // day 3; "Daily Reward - x" has no number to read and sends the transaction alone. In the
    // tutorial the context is replaced, and the login report goes with it.
    const struct {
        const char* name;
        bool ftueComplete;
        std::optional<std::string> context;
        Keys events;
        const char* sentContext; // nullptr: no key
    } cases[] = {
        {"a daily reward's day", true, "Daily Reward - 3", {"sys.transaction.rewards.Retention", "daily_login"}, "Daily Reward - 3"},
        {"a day that is no number", true, "Daily Reward - x", {"sys.transaction.rewards.Retention"}, "Daily Reward - x"},
        {"during the tutorial", false, "Daily Reward - 3", {"sys.transaction.rewards.Retention"}, "tutorial"},
        {"without a context", true, std::nullopt, {"sys.transaction.rewards.Retention"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.ftueComplete = c.ftueComplete;
        Clear();
        // A fresh transaction for each row: the call may change the one it is given, so a shared
        // one would carry one row's effects into the next.
        auto transaction = QFAnalyticsTransaction::Make(
            "rewards", "Retention", c.context ? std::optional<AnalyticsKeySet>({{"context", *c.context}}) : std::nullopt);
        Engine::LogCapture log;
        analytics->TrackGameTransaction("Gold", "CURRENCY_GOLD", 5, 10, {}, transaction);
        EXPECT_EQ(Names(), c.events);
        // The transaction's own report comes first, the knock-on after it.
        const AnalyticsKeySet keys = Last(c.events.front());
        EXPECT_EQ(keys.TextOf("context"), c.sentContext ? std::optional<std::string>(c.sentContext) : std::nullopt);
        // The warning must appear in the tutorial row and in no other, so both directions are
        // checked at once.
        EXPECT_EQ(log.Contains("[ANALYTICS] replacing transaction context during tutorial"), !c.ftueComplete);
        if (c.events.size() == 2) {
            EXPECT_EQ(Last("daily_login").at("reward_number"), AnalyticsValue(3));
            // The login report carries the transaction's id, so the two can be matched.
            EXPECT_EQ(Last("daily_login").at("transaction_id"), AnalyticsValue(transaction->mTransactionID));
        }
    }
}

TEST_F(Families, CurrencyChangesTheirBalancesAndProperties) {
    host.currencyNames["PVPCurrency"] = "CURRENCY_PVP";
    // A null transaction is still reported, under the type and description "unknown" and the id
    // "0"; the ignore transaction at the end of this test is the one that silences the report.
    analytics->TrackCurrencyTransaction("SoftCurrency", 50, 150, nullptr);
    const AnalyticsKeySet soft = Last("sys.transaction.unknown.unknown");
    EXPECT_EQ(soft.at("soft_currency_change"), AnalyticsValue(50.0));
    // The currency that did not move still has its key, with 0.
    EXPECT_EQ(soft.at("hard_currency_change"), AnalyticsValue(0));
    EXPECT_EQ(soft.at("transaction_id"), AnalyticsValue("0"));
    // A default transaction started at 0: the time since then is the current Unix time.
    EXPECT_GT(*soft.at("time").Number(), 1.0e9);
    // An exact list: a key added, dropped or moved fails here.
    EXPECT_EQ(KeysOf(soft), (Keys{"trans_type", "trans_desc", "item_id", "item_name", "time", "quantity", "item_balance",
                                  "transaction_id", "tickets", "soft_currency_change", "hard_currency_change"}));
    // The balance is the one passed in, 150, not the change of 50. It goes both to the mirrored
    // properties and to the marketing profile.
    EXPECT_EQ(host.mirror.at("soft_currency_balance"), AnalyticsValue(150));
    EXPECT_EQ(host.ProfileCustom("lp.sc"), AnalyticsValue(150));

    // The player-versus-player currency has a property of its own, not the faction's member count.
    analytics->TrackCurrencyTransaction("PVPCurrency", 2, 9, nullptr);
    EXPECT_EQ(host.mirror.at("pvp_currency_balance"), AnalyticsValue(9));
    EXPECT_FALSE(host.mirror.contains("alliance_members"));

    // A currency the table does not know: only the balance properties.
    Clear();
    Engine::LogCapture log;
    analytics->TrackCurrencyTransaction("PremiumGachaToken", 1, 4, nullptr);
    EXPECT_TRUE(Names().empty());
    EXPECT_TRUE(log.Contains("QFAnalytics Error: Can't find Currency Data.  id[PremiumGachaToken]"));
    EXPECT_EQ(host.mirror.at("premium_gacha_tokens"), AnalyticsValue(4));

    // The ignore transaction reports nothing.
    analytics->TrackCurrencyTransaction("SoftCurrency", 1, 151, QFAnalyticsTransaction::IGNORE());
    EXPECT_TRUE(Names().empty());
}

TEST_F(Families, SpendingTheEntryCurrencyOfAPlayerVersusPlayerMatchIsABattle) {
    host.battle.isPvp = true;
    host.battle.opponentId = "opp";
    host.pvpEntryCurrency = "PVPCurrency";
    host.currencyNames["PVPCurrency"] = "CURRENCY_PVP";
    // The spending report takes its play id from the current battle, so the battle must be started
    // first.
    analytics->TrackBattleStart(false);
    Clear();
    // Negative means spent. A whole amount of the match's entry currency sends the battle report
    // behind the transaction.
    analytics->TrackGameTransaction("PVPCurrency", "CURRENCY_PVP", -5, 10, {}, nullptr);
    EXPECT_EQ(Names(), (Keys{"sys.transaction.unknown.unknown", "pvp"}));
    EXPECT_EQ(Last("pvp").at("action"), AnalyticsValue("battle"));
    EXPECT_EQ(Last("pvp").at("play_id"), AnalyticsValue(analytics->BattleID()));
    Clear();
    analytics->TrackGameTransaction("PVPCurrency", "CURRENCY_PVP", -2.5, 10, {}, nullptr); // no whole number
    analytics->TrackGameTransaction("PVPCurrency", "CURRENCY_PVP", 5, 10, {}, nullptr);    // not spent
    // Both are ordinary transactions: -2.5 is no whole amount and 5 is a gain, so neither counts
    // as entering a match.
    EXPECT_EQ(Names(), (Keys{"sys.transaction.unknown.unknown", "sys.transaction.unknown.unknown"}));
}

TEST_F(Families, OffersAndTheirPosition) {
    // A price of 100 is reported as -100, the change it makes to the player's balance.
    const QFAnalyticsManager::StoreRow row{"pack_1", "HardCurrency", 100, "com.quillfen.pack1"};
    using A = QFAnalyticsManager::ProposalActionType;
    // The index counts from 0 and the reported position from 1. Without a proposal context the
    // location falls back to "home" and the context to "unknown".
    analytics->TrackProposal_Cash(&row, std::nullopt, A::open, 0, "", "tx");
    AnalyticsKeySet open = Last("offer");
    EXPECT_EQ(open.at("position"), AnalyticsValue(1));
    EXPECT_EQ(open.at("location"), AnalyticsValue("home"));
    EXPECT_EQ(open.at("context"), AnalyticsValue("unknown"));
    EXPECT_EQ(open.at("cost_currency_quantity"), AnalyticsValue(-100));
    EXPECT_EQ(open.at("iap_id"), AnalyticsValue("com.quillfen.pack1"));
    EXPECT_FALSE(open.Has("transaction_id")); // only a completed offer names it
    analytics->TrackProposal_Gold(
        &row,
        QFAnalyticsManager::ProposalContext{QFAnalyticsManager::ProposalLocationType::battle, "continue"},
        A::complete, -1, "tagline", "body", "", "tx");
    const AnalyticsKeySet done = Last("offer");
    // The index -1 stands for no position, so the key is left out instead of being sent as 0.
    EXPECT_FALSE(done.Has("position"));
    EXPECT_FALSE(done.Has("sku"));
    EXPECT_EQ(done.at("transaction_id"), AnalyticsValue("tx"));
    EXPECT_EQ(done.at("location"), AnalyticsValue("battle"));
    Clear();
    // With a null row this call reports nothing: the list below holds just the two content
    // reports.
    analytics->TrackProposal_Offer("o1", nullptr, "", std::nullopt, A::open, 0, "", "", 0, 0, "");
    // One report per entry, in the order given, each under its own offer id.
    analytics->TrackOfferContents({{"o1", "Gems", 3}, {"o2", "Gold", 1}});
    EXPECT_EQ(Names(), (Keys{"offer_contents", "offer_contents"}));
    EXPECT_EQ(Reports("offer_contents")[1].at("offer_id"), AnalyticsValue("o2"));
}

// Works without the fixture: building a transaction needs the host for the tournament, but neither
// a manager nor a world.
TEST(AnalyticsTransaction, FromTheServersAnalyticsObject) {
    Testing::FakeAnalyticsHost host;
    host.tournament = {{"T1", "S1"}};
    // An ignored object is not read any further: its "battle" and "x" are dropped in favour of
    // "unknown" and "0". A time of 0 in a row means that the time is not checked.
    const struct {
        const char* name;
        const char* object;
        bool ignored;
        const char* type;
        const char* id; // nullptr: a new one
        std::uint32_t time;
    } cases[] = {
        {"ignore", R"({"ignore": true, "type": "battle", "id": "x"})", true, "unknown", "0", 0},
        {"defaults", R"({})", false, "unknown", nullptr, 0},
        {"the server's id and time", R"({"type": "battle", "desc": "Victory", "id": "abc", "time": 77})", false, "battle",
         "abc", 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QFAnalyticsTransaction t(Engine::Json::Parse(c.object).as_object());
        EXPECT_EQ(t.ignoreGameTransactions, c.ignored);
        EXPECT_EQ(t.mTransactionType, c.type);
        if (c.id) {
            EXPECT_EQ(t.mTransactionID, c.id);
        } else {
            // 36 characters is the length of a UUID written with its hyphens; the value differs
            // from run to run, so only the length can be compared.
            EXPECT_EQ(t.mTransactionID.size(), 36u);
        }
        if (c.time) {
            EXPECT_EQ(t.mTransactionStartTime, c.time);
        }
    }
    const QFAnalyticsTransaction extras(
        Engine::Json::Parse(R"({"type": "promo", "extra": {"label": "!!OFFER", "n": 5}})").as_object());
    EXPECT_EQ(extras.mTransactionType, "promo"); // a category outside the known list is taken as it is
    // Validation accepts the unlisted type and, as the next line shows, leaves it in place.
    EXPECT_TRUE(extras.ValidateTypeAndDescription(true));
    EXPECT_EQ(extras.mTransactionType, "promo");
    // The known lists, whose positions the reports' readers rely on.
    EXPECT_EQ(std::string(QFAnalyticsTransaction::TransType[0]), "iap");
    EXPECT_EQ(std::string(QFAnalyticsTransaction::TransType[13]), "rbe");
    EXPECT_EQ(std::string(QFAnalyticsTransaction::DescType[6]), "PvE");
    EXPECT_EQ(std::string(QFAnalyticsTransaction::DescType[47]), "fight_card");
    EXPECT_EQ(std::string(QFAnalyticsTransaction::DescType[57]), "SimTickets");
    // The label is not sent with its "!!" prefix but as "<OFFER>"; the number beside it passes
    // unchanged.
    EXPECT_EQ(extras.extra_info->at("label"), AnalyticsValue("<OFFER>"));
    EXPECT_EQ(extras.extra_info->at("n"), AnalyticsValue(5LL));
    // The server's object names no tournament: the host's current one is added to its extras.
    EXPECT_EQ(extras.extra_info->at("tournament_id"), AnalyticsValue("T1"));
    using G = QFAnalyticsTransaction::GachaFacts;
    EXPECT_EQ(QFAnalyticsTransaction::CreateGachaGameTransaction(G{"PVPGacha", "PvP", false}, 1)->mTransactionDescription,
              "PvP");
    // An unlisted kind gives an empty description, not the text passed beside it.
    EXPECT_EQ(QFAnalyticsTransaction::CreateGachaGameTransaction(G{"Other", "x", false}, 1)->mTransactionDescription, "");
    EXPECT_EQ(QFAnalyticsTransaction::CreateGachaGameTransaction(G{"PVPGacha", "x", true}, 10)->mTransactionDescription,
              "Limited Time");
}

// ---- progression ----

TEST_F(Families, TheTutorialFunnelTipsAndCharacters) {
    // A load start other than 0 lets the first funnel step also report the initial load time; the
    // later step sends no second one.
    QFAnalyticsManager::InitialLoad_Start = 1;
    host.lastFunnelTime = 0;
    analytics->TrackFteFlow(0, "Race1_LearnControls", false, "Race1", 0);
    EXPECT_EQ(Names(), (Keys{"funnel.ftue.0.Race1_LearnControls", "initial_load_time"}));
    // The funnel report is last but one because the load time follows it. Its key stops before the
    // step number and label that its name carries.
    EXPECT_EQ(analytics->TrackedEvents()[analytics->TrackedEvents().size() - 2].Key(), "funnel.ftue");
    EXPECT_EQ(Last("funnel.ftue.0.Race1_LearnControls").at("tutorial_type"), AnalyticsValue("tutorial"));
    Clear();
    analytics->TrackFteFlow(4, "Home1_Welcome", true, "Home1", 2);
    EXPECT_EQ(Names(), (Keys{"funnel.ftue.4.Home1_Welcome"}));
    EXPECT_EQ(Last("funnel.ftue.4.Home1_Welcome").at("duration"), AnalyticsValue(0)); // the step just before

    host.tips["T1"] = {"LevelStart", "!!TIP_1"};
    Clear();
    analytics->TrackTipsPopup("T9", 0, false, true); // not in the table: nothing
    analytics->TrackTipsPopup("T1", 0, false, true);
    analytics->TrackTipsPopup("T1", 4, true, false);
    EXPECT_EQ(Names(), (Keys{"tutorial_step_starts", "tutorial_step_ends"}));
    // The flag is sent as text with a capital letter, not as a boolean.
    EXPECT_EQ(Last("tutorial_step_ends").at("dismiss_button"), AnalyticsValue("True"));
    EXPECT_EQ(Last("tutorial_step_starts").at("tutorial_type"), AnalyticsValue("LevelStart"));

    AnalyticsCharacter promoted = Racer("C1", 4);
    // The cost is handed over beforehand, and the promotion report sends it as spent: 1200 becomes
    // -1200.
    analytics->SetCharacterUpgradeCost(1200);
    analytics->TrackCharacterPromote(promoted, "tx");
    const AnalyticsKeySet progression = Last("character_progression");
    // The character passed in already has its new rarity, 4, so the one before it is reported: 3.
    EXPECT_EQ(progression.at("character_base_rarity"), AnalyticsValue(3));
    EXPECT_EQ(progression.at("soft_currency"), AnalyticsValue(-1200));
    EXPECT_EQ(progression.at("ovr"), AnalyticsValue(70));

    Clear();
    // The upgrade sends its report at once and leaves nothing for the drop that follows.
    analytics->TrackUpgradeUpgradableEntity_Upgrade({"engine_1", 2, 5, "Engine"});
    analytics->TrackUpgradeUpgradableEntity_Drop(); // no preset left
    EXPECT_EQ(Names(), (Keys{"eupi"}));
    EXPECT_EQ(Last("eupi").at("action"), AnalyticsValue("level up"));

    AnalyticsCharacter trainer = Racer("T");
    // A percentage buff is sent as whole percent, cut: 0.155 gives 15. An absolute one keeps its
    // value, 3.0. The type keys add up: the second holds "Buff,Debuff".
    analytics->TrackTrainer(&promoted, &trainer, true, 0,
                            {{true, 0.155f, "b1", "Buff", "Speed"}, {false, 3.0f, "b2", "Debuff", "Grip"}});
    const AnalyticsKeySet trained = Last("trainer");
    EXPECT_EQ(trained.at("buff_value_percentage_1"), AnalyticsValue(15));
    EXPECT_EQ(trained.at("buff_value_absolute_2"), AnalyticsValue(3.0f));
    EXPECT_EQ(trained.at("buff_type_1"), AnalyticsValue("Buff"));
    EXPECT_EQ(trained.at("buff_type_2"), AnalyticsValue("Buff,Debuff"));
    EXPECT_EQ(trained.at("ss_trainers_received"), AnalyticsValue(1));
}

// ---- navigation and factions ----

TEST_F(Families, NavigationNamesTheScreenUnderPopupsAndTheDeepLinkFollowed) {
    using S = OrvCore::AnalyticsHost::StackedScreen;
    // The top of the stack comes first and true marks a popup. The screen reported is the first
    // entry that is none, here "home", below two popups; the popup itself goes into the
    // sub-element.
    host.stack = {{"popup_b", true}, {"popup_a", true}, {"home", false}};
    host.lastPressed = "Race";
    analytics->TrackNavActions("popup_b", "");
    AnalyticsKeySet nav = Last("nav_actions");
    EXPECT_EQ(nav.at("nav_element_name"), AnalyticsValue("home"));
    EXPECT_EQ(nav.at("sub_nav_element_name"), AnalyticsValue("popup_b"));
    EXPECT_EQ(nav.at("origin"), AnalyticsValue("Race"));
    // An empty product id leaves the key out.
    EXPECT_FALSE(nav.Has("prod_id"));
    host.stack = {S{"store", false}};
    analytics->TrackDeeplinkStart("quillfen://dat.Action.store");
    host.stack = {S{"pvp", false}};
    analytics->TrackNavActions("pvp", "p1");
    nav = Last("nav_actions");
    // While the deep link is open the report keeps naming "store", although "pvp" is now on top.
    // The origin becomes the link, with the last pressed element in brackets.
    EXPECT_EQ(nav.at("nav_element_name"), AnalyticsValue("store"));
    EXPECT_EQ(nav.at("origin"), AnalyticsValue("quillfen://dat.Action.store (Race)"));
    EXPECT_EQ(nav.at("prod_id"), AnalyticsValue("p1"));
    // Ends the deep link's hold: the next report names the screen on the stack again.
    analytics->TrackDeeplinkEnd();
    analytics->TrackNavActions("pvp", "");
    EXPECT_EQ(Last("nav_actions").at("nav_element_name"), AnalyticsValue("pvp"));
}

TEST_F(Families, FactionEventsKeepTheFactionProperties) {
    analytics->TrackAllianceDataV2("Join", std::nullopt); // no faction: nothing
    EXPECT_TRUE(Names().empty());
    host.faction = OrvCore::AnalyticsFaction{true, "F1", "Racers", 3, 12, "open", 99.7f, "hi", 2, "Officer"};
    analytics->TrackAllianceAttributeDataV2("edit_day_message");
    const AnalyticsKeySet attribute = Last("alliance");
    EXPECT_EQ(attribute.at("type"), AnalyticsValue("attribute"));
    EXPECT_EQ(attribute.at("attribute_type"), AnalyticsValue("edit_day_message"));
    EXPECT_EQ(attribute.at("id"), AnalyticsValue(1));
    // 99.7 is cut to 99.
    EXPECT_EQ(attribute.at("power"), AnalyticsValue(99));
    EXPECT_EQ(host.mirror.at("alliance_members"), AnalyticsValue(12));
    EXPECT_EQ(host.mirror.at("alliance_role"), AnalyticsValue("Officer"));
    // The host still holds the faction at this point, yet its properties must go: leaving clears
    // them by the action, not by what the host says.
    analytics->TrackAllianceDataV2("Leave", std::nullopt);
    for (const char* key : {"alliance_members", "alliance_rank", "alliance_role", "alliance_id", "alliance_name"}) {
        EXPECT_FALSE(host.mirror.contains(key)) << key;
    }
    // A kick names the faction just left and leaves the player in none.
    const std::optional<OrvCore::AnalyticsFaction> left = host.faction;
    host.faction.reset();
    analytics->TrackAllianceDataV2("Kick Out", std::nullopt, left);
    EXPECT_EQ(Last("alliance").at("type"), AnalyticsValue("Kick Out"));
    EXPECT_EQ(Last("alliance").at("members"), AnalyticsValue(12));
    for (const char* key : {"alliance_members", "alliance_rank", "alliance_role", "alliance_id", "alliance_name"}) {
        EXPECT_FALSE(host.mirror.contains(key)) << "after a kick: " << key;
    }
    // Two squads are given, but the third still gets its keys, with size and power 0. A squad's
    // power is the sum of its entries: 10 + 20 = 30.
    analytics->TrackFactionFeudLineups(QFAnalyticsManager::FeudLineup{"L1", {{10, 20}, {5}}, false});
    const AnalyticsKeySet lineup = Last("ff_lineups");
    EXPECT_EQ(lineup.at("squad_1_power"), AnalyticsValue(30));
    EXPECT_EQ(lineup.at("squad_3_size"), AnalyticsValue(0));
    EXPECT_EQ(lineup.at("squad_3_power"), AnalyticsValue(0));
}

// ---- start-up and the device ----

TEST_F(Families, StartUpTimingsCountFromTheFirstReportOrTheBattleLoad) {
    Clear();
    QFAnalyticsManager::ReportStartupTime("LAUNCH");
    // The clock is moved by hand, so the phase lengths are known without waiting.
    world.AdvanceRealtime(2.5);
    world.Step();
    QFAnalyticsManager::ReportStartupTime("BUNDLE_DL_READY");
    analytics->ResetLoadTimerFlagForBattle();
    world.AdvanceRealtime(1.0);
    world.Step();
    QFAnalyticsManager::ReportStartupTime("BATTLE_LOAD_START");
    std::vector<std::string> got;
    for (const auto& keys : Reports("startup_timing")) {
        got.push_back(keys.TextOf("phase_completed").value() + " " + keys.at("phase_time").ToText() + " " +
                      keys.at("total_time").ToText());
    }
    // The first report brings a "START" of its own, so three calls make four entries. Fatal,
    // because the entries are indexed below.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], "START 0 0");
    EXPECT_EQ(got[1], "LAUNCH 0 0");
    // Only the beginning is compared, so the further digits of the measured time do not matter:
    // the name, a space and "2.5" are 19 characters.
    EXPECT_EQ(got[2].substr(0, 19), "BUNDLE_DL_READY 2.5");
    // The phase counts from the previous report, the total from the battle load's start.
    EXPECT_EQ(got[3].substr(0, 17), "BATTLE_LOAD_START");

    // A returning player's front end ends the initial load without the new player's label.
    host.newPlayer = false;
    Clear();
    analytics->OnSceneFullyLoaded();
    Keys phases;
    for (const auto& keys : Reports("startup_timing")) {
        phases.push_back(keys.TextOf("phase_completed").value());
    }
    EXPECT_EQ(phases, (Keys{"END"}));

    // Seconds become whole milliseconds, cut: 1.2345 gives 1234.
    analytics->TrackLoadingEnds(1.2345f, "LoadingScreen_FrontEnd");
    EXPECT_EQ(Last("loading_ends").at("load_time_ms"), AnalyticsValue(1234));
    // The scene is named as the scene flow names it, not as the loaded level is called.
    host.scene = "BattleScene";
    host.flowScene = "Battle";
    analytics->TrackErrorNotification("no_connection", "", "Oops", "down");
    // The menu key is missing in battle and present once the host is in the front end with a menu
    // open.
    EXPECT_FALSE(Last("game_crash").Has("menu"));
    EXPECT_EQ(Last("game_crash").at("scene"), AnalyticsValue("Battle"));
    host.scene = "FrontEndScene";
    host.flowScene = "FrontEnd";
    host.menu = "Main";
    analytics->TrackErrorNotification("no_connection", "", "Oops", "down");
    EXPECT_EQ(Last("game_crash").at("menu"), AnalyticsValue("Main"));
    EXPECT_EQ(Last("game_crash").at("scene"), AnalyticsValue("FrontEnd"));
}

// ---- marketing ----

TEST_F(Families, ForcedAttributeWritesWithinSixSecondsShareOneRefresh) {
    analytics->SetUserAttributeForLeanplum("lp.hc", 1, true);
    world.StepSeconds(2);
    analytics->SetUserAttributeForLeanplum("lp.hc", 2, true);
    analytics->SetUserAttributeForLeanplum("lp.sc", 3, true);
    // 6.1 seconds after the first write but only 4.1 after the last: the window runs from the
    // first request, and later ones join it without pushing it back.
    world.StepSeconds(4.1f);
    ASSERT_EQ(host.forcedUpdates, 1);
    Keys types;
    for (const auto& keys : Reports("segmentvars")) {
        types.push_back(keys.TextOf("type").value());
    }
    EXPECT_EQ(types, (Keys{"begin_segmentation_force_refresh"}));
    // Plays the part of the refresh finishing. The end report comes from this callback, so until
    // now only the begin report could be there.
    host.pendingRefreshes.front()();
    EXPECT_EQ(Last("segmentvars").at("type"), AnalyticsValue("end_segmentation_force_refresh"));
    EXPECT_TRUE(Last("segmentvars").Has("refresh_elapsed_time"));
    // A request after the begin event starts a new refresh.
    analytics->SetUserAttributeForLeanplum("lp.hc", 4, true);
    // The full wait applies again, counted from this new request.
    world.StepSeconds(6.1f);
    EXPECT_EQ(host.forcedUpdates, 2);
}

TEST_F(Families, TheRosterAttributes) {
    AnalyticsCharacter red1 = Racer("R1", 3, 10);
    AnalyticsCharacter red2 = Racer("R2", 3, 10);
    AnalyticsCharacter blue = Racer("B1", 1, 11);
    blue.mainGemType = "Blue";
    blue.gearLevel = 1;
    // Two red characters at gear level 2 and one blue at level 1, so each count and list below has
    // a different expected value.
    host.owned = {red1, red2, blue};
    analytics->TrackLeanPlumCharacterCount(true);
    EXPECT_EQ(host.ProfileCustom("lp.characters.red"), AnalyticsValue(2));
    EXPECT_EQ(host.ProfileCustom("lp.characters.blue"), AnalyticsValue(1));
    EXPECT_EQ(host.ProfileCustom("lp.characters.gear1"), AnalyticsValue("G_B1"));
    // Lists group ids, not character ids, joined by semicolons.
    EXPECT_EQ(host.ProfileCustom("lp.characters.gear2"), AnalyticsValue("G_R1;G_R2"));
    EXPECT_EQ(host.ProfileCustom("lp.characters.rarity1"), AnalyticsValue(1));
    // A rarity nobody has is written as 0, so an older count cannot stay behind in the profile.
    EXPECT_EQ(host.ProfileCustom("lp.characters.rarity2"), AnalyticsValue(0));
    EXPECT_EQ(host.ProfileCustom("lp.characters.rarity3"), AnalyticsValue(2));
    EXPECT_TRUE(analytics->IsSegmentationRefreshPending()); // the last rarity forced it
    analytics->TrackLeanPlumTotalTalent(false);
    // (10 + 10 + 11) / 3 is 10.33, sent as 10.
    EXPECT_EQ(host.ProfileCustom("lp.characters.power.average"), AnalyticsValue(10));
    EXPECT_EQ(host.ProfileCustom("lp.characters"), AnalyticsValue("r3_R1;r3_R2;r1_B1"));
    // A rarity above the reported range. The profile is emptied first so that the counts written
    // earlier cannot hide a missing or surplus key; rarity 12 is written, 13 is not.
    host.owned = {Racer("X", 14)};
    host.profileCustoms.clear();
    analytics->TrackLeanPlumCharacterCount(false);
    EXPECT_TRUE(host.ProfileCustom("lp.characters.rarity12"));
    EXPECT_FALSE(host.ProfileCustom("lp.characters.rarity13"));
}

TEST_F(Families, OffersSeenStayListedAndTriggersWaitForTheTutorial) {
    host.preferences["offer_seen_list"] = "old;o1";
    // "o1" is stored already and not listed twice, "o2" is added, "o3" is not marked as seen.
    // "old" stays although it is not among today's offers.
    analytics->TrackLeanPlumSeenOffer({{"o1", true}, {"o2", true}, {"o3", false}}, false);
    EXPECT_EQ(host.ProfileCustom("lp.offer_seen"), AnalyticsValue("old;o1;o2"));
    // The longer list is also saved back, so the next call builds on it.
    EXPECT_EQ(host.preferences["offer_seen_list"], "old;o1;o2");
    host.ftueComplete = false;
    analytics->TriggerInterstitialForLeanPlum("trigger.interstitial_home", "", "");
    EXPECT_TRUE(host.customEvents.empty());
    host.ftueComplete = true;
    analytics->TriggerInterstitialForLeanPlum("trigger.interstitial_roster", "param.ssid", "");
    // One event, not two: the trigger from the tutorial was dropped, not kept for later.
    ASSERT_EQ(host.customEvents.size(), 1u);
    // A parameter name with an empty value is not sent.
    EXPECT_TRUE(host.customEvents[0].second.empty());
}

} // namespace

namespace {

// An event's progress reports each scoring entry that moved, one "rbe" each; none moved, nothing.
TEST_F(Families, RulesBasedEventProgressIsOneEventPerMovedEntry) {
    QFAnalyticsManager::RBEProgress progress;
    progress.eventType = 1;
    progress.eventId = "RBE_Rally";
    progress.segment = "S1";
    progress.score = 75;
    progress.startTime = "2026-12-29 10:00:00";
    progress.endTime = "2027-01-05 10:00:00";
    Clear();
    // The return value tells whether anything was reported; a score alone, without an entry that
    // moved, is not enough.
    EXPECT_FALSE(analytics->TrackRBEProgress(progress));
    EXPECT_TRUE(Names().empty());
    // Entries are sent in the order given, so the last report is the bonus one.
    progress.objectives = {{"Primary", 1, 50}, {"Bonus", 1, 25}};
    EXPECT_TRUE(analytics->TrackRBEProgress(progress));
    ASSERT_EQ(Names(), (Keys{"rbe", "rbe"}));
    const AnalyticsKeySet bonus = Last("rbe");
    EXPECT_EQ(bonus.at("event_type"), AnalyticsValue("faction"));
    // Each report carries the event's whole score, 75, next to its own entry's points, 25 here.
    // For a faction event it stands under the faction's key, and the player's is left out.
    EXPECT_EQ(bonus.at("faction_points"), AnalyticsValue(75));
    EXPECT_FALSE(bonus.Has("player_points"));
    EXPECT_EQ(bonus.at("objective_type"), AnalyticsValue("Bonus"));
    EXPECT_EQ(bonus.at("objective_points"), AnalyticsValue(25));
    EXPECT_EQ(bonus.at("rbe_event_id"), AnalyticsValue("RBE_Rally"));
    EXPECT_EQ(bonus.at("end_time"), AnalyticsValue("2027-01-05 10:00:00"));
}

} // namespace

namespace {

// A server record names its character by "ID": the owned character of that id, or none.
TEST_F(Families, ARecordsCharacterIsTheOwnedOneOfItsId) {
    host.owned = {Racer("C1"), Racer("C2")};
    // Beyond the match: an id nobody owns, an empty id and a record without "ID" must each give no
    // character; another id field is not used in its place.
    const struct {
        const char* record;
        std::optional<std::string> found;
    } cases[] = {
        {R"({"ID": "C2", "Level": 4})", "C2"},
        {R"({"ID": "Z9"})", std::nullopt},
        {R"({"ID": ""})", std::nullopt},
        {R"({"UniqueID": "u-1"})", std::nullopt},
    };
    for (const auto& c : cases) {
        const Engine::Json::Value record = Engine::Json::Parse(c.record);
        const auto character = analytics->GetCharacterDataByDict(record.as_object());
        EXPECT_EQ(character ? std::optional<std::string>(character->id) : std::nullopt, c.found) << c.record;
    }
}

// During the tutorial the record's own context gives way to "tutorial": it leaves the shared
// record and the extra keys, each with its warning, so it is not sent once the tutorial is over.
TEST_F(Families, TheTutorialTakesTheContextOutOfTheTransaction) {
    host.ftueComplete = false;
    // The context is given twice, as "Map" in the record and as "Extra" in the call, so that both
    // places are seen to be emptied.
    auto transaction =
        QFAnalyticsTransaction::Make("rewards", "Quest", AnalyticsKeySet{{"context", "Map"}, {"node", "N1"}});
    Engine::LogCapture log;
    analytics->TrackGameTransaction("Gold", "CURRENCY_GOLD", 5, 10, {{"context", "Extra"}}, transaction);
    EXPECT_EQ(Last("sys.transaction.rewards.Quest").TextOf("context"),
              std::optional<std::string>("tutorial"));
    ASSERT_TRUE(transaction->extra_info);
    // The call changes the caller's own object: the context is gone from it, while "node" beside
    // it stays.
    EXPECT_FALSE(transaction->extra_info->Has("context"));
    EXPECT_TRUE(transaction->extra_info->Has("node"));
    EXPECT_TRUE(log.Contains("[ANALYTICS] replacing transaction context during tutorial: Map"));
    EXPECT_TRUE(log.Contains("[ANALYTICS] replacing transaction context during tutorial: Extra"));

    host.ftueComplete = true;
    Clear();
    // The same transaction once the tutorial is over: neither "Map" nor the substitute "tutorial"
    // comes back.
    analytics->TrackGameTransaction("Gold", "CURRENCY_GOLD", 5, 15, {}, transaction);
    EXPECT_FALSE(Last("sys.transaction.rewards.Quest").Has("context"));
}

} // namespace
