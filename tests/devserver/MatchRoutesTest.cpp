// The match on the devserver: a start checks the racer and the quest, an end grants the rules
// file's rewards once, and a result that disagrees with itself or with the started match is
// refused without changing anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DevserverTestUtil.h"
#include "devserver/CampaignRecord.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FeatureRoutes.h"
#include "devserver/JsonValues.h"
#include "engine/platform/Gzip.h"
#include "engine/util/Base64.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

using Form = std::map<std::string, std::string>;

// Plays races as player p1 from one accepted start form and one accepted end form. Most tests
// change a single field of such a form, so that a refusal can be put down to that field. Replies
// are judged by their last message, and the effects by loading the holdings and the campaign
// record from the store.
class MatchRoutes : public DevserverTest::SignedSession {
protected:
    static Form StartForm() { return DevserverTest::FirstRaceStartForm(); }
    // The track drops are JSON inside a JSON string, hence the escaped quotes. Each entry gives
    // the coins picked and then the coins placed, so the default claims 3 out of 12.
    static std::string Stats(const std::string& drops = R"({\"SoftCurrency\":\"[3,12]\"})") {
        return R"({"playerScore":2,"opponentScore":-1,"bestTime":48.5,"trackDrops":")" + drops +
               R"(","perfectJumps":1,"perfectDrifts":0,"slimeBoosts":2})";
    }
    static Form EndForm() { return DevserverTest::FirstRaceWonEndForm(Stats()); }
    Engine::Json::Object Holdings() { return Devserver::LoadHoldings(server->Store(), options, "p1"); }
    // Updates such as balances come first and the route's own message comes last, so the result
    // code is element 1 of the last message: 0 for success, negative for a refusal. The reply must
    // not be empty.
    static long long Code(const Engine::Json::Array& reply) {
        return reply.back().as_array().at(1).as_int64();
    }
    // The type of the route's own message, again taken from the end of the reply; a refusal keeps
    // the type and differs in its code.
    static long long Type(const Engine::Json::Array& reply) {
        return reply.back().as_array().at(0).as_int64();
    }
};

TEST_F(MatchRoutes, AWonRaceGrantsTheRulesRewardsOnceAndARetryGetsTheSameReply) {
    const auto start = Post("/qf_match/match/start_match/", StartForm());
    ASSERT_EQ(start.size(), 1u) << "a free quest charges nothing";
    EXPECT_EQ(Type(start), 8000);
    EXPECT_EQ(Code(start), 0);
    EXPECT_EQ(start[0].as_array().at(2).as_array().at(0).as_object().at("ID"), "Character_1");

    Form end = EndForm();
    // A fixed nonce lets the same form be posted twice as a retry.
    end["unique_nonce"] = "end-1";
    const auto reply = Post("/qf_match/match/end_match/", end);
    // The balances first, then the part the guaranteed reward unlocked, the running events'
    // progress, then the end itself.
    ASSERT_EQ(reply.size(), 4u);
    EXPECT_EQ(reply[0].as_array().at(0), 9000);
    const auto& currency = reply[0].as_array().at(2).as_object().at("Currency").as_object();
    // The 1000 held at the start, 150 from the rules file and the 3 coins that the statistics say
    // were picked up.
    EXPECT_EQ(currency.at("SoftCurrency"), 1000 + 150 + 3);
    EXPECT_EQ(currency.at("HardCurrency"), 55);
    EXPECT_EQ(reply[1].as_array().at(0), 12105);
    EXPECT_EQ(reply[1].as_array().at(2).as_object().at("ID"), "Weapon_Exhaust_1");
    EXPECT_EQ(reply[2].as_array().at(0), 3412);
    const auto& done = reply[3].as_array();
    EXPECT_EQ(done.at(0), 8001);
    EXPECT_EQ(done.at(2), "pve");
    const auto& results = done.at(5).as_object();
    EXPECT_EQ(results.at("xp"), 20);
    EXPECT_EQ(results.at("base").as_array().size(), 1u);
    EXPECT_EQ(results.at("track_drop").as_array().at(0).as_object().at("amount"), 3);
    EXPECT_TRUE(done.at(6).is_object()) << "the campaign's partial tree";
    // The racer's own XP, 300 before and 120 earned. It is apart from the xp of 20 in the results,
    // which counts towards the player's rank.
    EXPECT_EQ(done.at(8).as_object().at("Xp"), 300 + 120);

    // The identical form again: the kept reply, nothing granted twice.
    EXPECT_EQ(Post("/qf_match/match/end_match/", end), reply);
    // Loaded after the retry, so it shows both posts together: a second grant would have made the
    // balance 1306 instead of 1153 and added another part.
    const auto holdings = Holdings();
    EXPECT_EQ(holdings.at("currency").as_object().at("SoftCurrency"), 1153);
    EXPECT_EQ(holdings.at("weapons").as_array().size(), 7u) << "the six sample parts and the reward";
    EXPECT_EQ(holdings.at("characters").as_array().at(0).as_object().at("Xp"), 420);
    const auto record = Devserver::Campaign::Load(server->Store(), options, "p1");
    EXPECT_EQ(record.at("difficulties").at("0").at("B1_CH1").at("quests").at("Q_B1_CH1_N1").at("stars"), 2);

    // A second end of the same match under a new nonce finds no match to end.
    end["unique_nonce"] = "end-2";
    // The new nonce gets past the stored reply and reaches the match check, which finds the match
    // already ended.
    EXPECT_EQ(Code(Post("/qf_match/match/end_match/", end)), -3008);
    EXPECT_EQ(Holdings(), holdings);
}

// A start names the player's whole team; the race that ends it is run by one of that team, and a
// racer the start did not name cannot end it.
TEST_F(MatchRoutes, TheEndsRacerIsOneOfTheTeamTheStartNamed) {
    // Gives the player a second racer by copying the first one's record under its own ID and
    // UniqueID. It is written straight to the store, where the next request reads it.
    auto h = Holdings();
    auto second = h["characters"].as_array().at(0).as_object();
    second["ID"] = "Character_2";
    second["UniqueID"] = "Character_2-1";
    h["characters"].as_array().emplace_back(second);
    server->Store().Put("holdings:p1", Engine::Json::Write(h));

    Form start = StartForm();
    // A start sends the team as an object keyed by racer ID, while an end sends a plain list of
    // IDs.
    start["wrestler_ids"] = R"({"Character_1":["",""],"Character_2":[]})";
    ASSERT_EQ(Code(Post("/qf_match/match/start_match/", start)), 0);
    Form end = EndForm();
    end["wrestler_ids"] = R"(["Character_2"])";
    EXPECT_EQ(Code(Post("/qf_match/match/end_match/", end)), 0) << "the team's second racer";

    // Starts again with Character_1 alone, so that Character_2 is now owned but not part of the
    // team. That tells the refusal for the wrong team, -2030, apart from the one for a racer not
    // owned, -2902.
    ASSERT_EQ(Code(Post("/qf_match/match/start_match/", StartForm())), 0);
    const auto before = Holdings();
    end = EndForm();
    end["wrestler_ids"] = R"(["Character_2"])";
    EXPECT_EQ(Code(Post("/qf_match/match/end_match/", end)), -2030) << "owned, but not in the started team";
    EXPECT_EQ(Holdings(), before);
    // The refused end left the match open, so the right racer can still finish it.
    EXPECT_EQ(Code(Post("/qf_match/match/end_match/", EndForm())), 0);
}

TEST_F(MatchRoutes, ALostRaceGrantsNoRewardAndNoCoinsAndCompletesNothing) {
    ASSERT_EQ(Code(Post("/qf_match/match/start_match/", StartForm())), 0);
    const auto before = Holdings();
    Form end = EndForm();
    // Both fields have to change: a loss that still claims stars is refused as contradicting
    // itself.
    end["win"] = "0";
    end["stars"] = "0";
    const auto reply = Post("/qf_match/match/end_match/", end);
    // The statistics still report 3 coins picked up, yet the reply is the end message alone,
    // because a loss pays none of them.
    ASSERT_EQ(reply.size(), 1u) << "no balances and no part: nothing was granted";
    const auto& results = reply[0].as_array().at(5).as_object();
    EXPECT_EQ(results.at("xp"), 0);
    for (const char* key : {"base", "loot", "guaranteed", "track_drop"}) {
        EXPECT_TRUE(results.at(key).as_array().empty()) << key;
    }
    // Compares only the balances and the parts, not the whole holdings, so this test makes no
    // promise about the rest.
    const auto after = Holdings();
    EXPECT_EQ(after.at("currency"), before.at("currency"));
    EXPECT_EQ(after.at("weapons"), before.at("weapons"));
    const auto record = Devserver::Campaign::Load(server->Store(), options, "p1");
    // The lost quest does get an entry in the record, with zero stars.
    EXPECT_EQ(record.at("difficulties").at("0").at("B1_CH1").at("quests").at("Q_B1_CH1_N1").at("stars"), 0);
}

TEST_F(MatchRoutes, AnEndFormThatDisagreesIsRefusedAndChangesNothing) {
    // One start serves every case below, which works only because a refused end leaves the match
    // open.
    ASSERT_EQ(Code(Post("/qf_match/match/start_match/", StartForm())), 0);
    const auto before = Holdings();
    const auto recordBefore = Devserver::Campaign::Load(server->Store(), options, "p1");
    // Each row spoils one field of an accepted form. Code -34 is for a form that is malformed or
    // contradicts itself, such as 13 coins picked of 12 placed, or stars without a win; win may be
    // 1, 0 or -1, so 2 is no sign. The other codes are for a sound form that does not fit: -2030
    // for a quest other than the started one, -4000 for a PVP end of a campaign match and -2902
    // for a racer the player does not own.
    const struct {
        const char* what;
        const char* key;
        std::string value;
        long long code;
    } cases[] = {
        {"stars above three", "stars", "4", -34},
        {"stars below zero", "stars", "-1", -34},
        {"win not a sign", "win", "2", -34},
        {"a loss with stars", "win", "0", -34},
        {"a quit with stars", "win", "-1", -34},
        {"more coins picked than placed", "battle_stats", Stats(R"({\"SoftCurrency\":\"[13,12]\"})"), -34},
        {"statistics missing a member", "battle_stats", R"({"playerScore":2})", -34},
        {"statistics not an object", "battle_stats", "[1,2]", -34},
        {"another quest than the started one", "quest_id", "Q_B1_CH1_N2", -2030},
        {"another match type", "match_type", "pvp", -4000},
        {"a racer not owned", "wrestler_ids", R"(["Character_9"])", -2902},
    };
    for (const auto& c : cases) {
        Form end = EndForm();
        end[c.key] = c.value;
        const auto reply = Post("/qf_match/match/end_match/", end);
        // A refusal is one message, with no balance update ahead of it.
        ASSERT_EQ(reply.size(), 1u) << c.what;
        EXPECT_EQ(Type(reply), 8001) << c.what;
        EXPECT_EQ(Code(reply), c.code) << c.what;
    }
    EXPECT_EQ(Holdings(), before);
    EXPECT_EQ(Devserver::Campaign::Load(server->Store(), options, "p1"), recordBefore);
    // The match is still open: the agreeing form ends it.
    EXPECT_EQ(Code(Post("/qf_match/match/end_match/", EndForm())), 0);
}

TEST_F(MatchRoutes, AStartIsRefusedForALockedQuestARacerNotOwnedOrAFormWithoutItsFields) {
    // The codes tell the reasons apart: -2112 for a quest that exists but is still locked, -2901
    // for one that does not exist or does not belong to the named league, -2902 for a racer not
    // owned, and -34 for a field that is empty or unreadable.
    const struct {
        const char* what;
        const char* key;
        const char* value;
        long long code;
    } cases[] = {
        {"a quest not yet unlocked", "quest_id", "Q_B1_CH1_N3", -2112},
        {"a quest of another league", "league_id", "B1_CH2", -2901},
        {"a quest that does not exist", "quest_id", "Q_NONE", -2901},
        {"a racer not owned", "wrestler_ids", R"({"Character_9":[]})", -2902},
        {"no racer", "wrestler_ids", "{}", -34},
        {"an unknown match type", "match_type", "race", -34},
        {"a difficulty that is no number", "difficulty", "hard", -34},
    };
    for (const auto& c : cases) {
        Form start = StartForm();
        start[c.key] = c.value;
        const auto reply = Post("/qf_match/match/start_match/", start);
        ASSERT_EQ(reply.size(), 1u) << c.what;
        EXPECT_EQ(Type(reply), 8000) << c.what;
        EXPECT_EQ(Code(reply), c.code) << c.what;
    }
    // Nothing was started: an end has no match to end.
    EXPECT_EQ(Code(Post("/qf_match/match/end_match/", EndForm())), -3008);
    // A PVP start sends only the racers and the type.
    EXPECT_EQ(Code(Post("/qf_match/match/start_match/",
                        {{"wrestler_ids", R"({"Character_1":[]})"}, {"match_type", "pvp"}})),
              0);
}

TEST_F(MatchRoutes, TheTournamentAndConsumableRoutesAnswerTheirMessages) {
    // The rows run in this order against one server, so the tournament rows build on each other:
    // the team is set, the tournament joined and the opponents requested before a match against
    // one of them starts.
    const struct {
        const char* path;
        Form form;
        long long type;
    } cases[] = {
        {"/qf_tournament/r6/set_pvp/", {{"pName", "P"}, {"loadout", "[]"}, {"talent", "10"}}, 2040},
        {"/qf_tournament/r6/join_tournament/", {}, 2003},
        {"/qf_tournament/r6/get_pvp/", {}, 2050},
        {"/qf_tournament/r6/request_opponents/", {{"refresh", "0"}}, 2005},
        {"/qf_tournament/r6/match_start/", {{"opponent_id", "pvpbot_2"}}, 2007},
        {"/qf_match/match/resurrect_all/",
         {{"wrestler_ids", "[]"}, {"resurrect_count", "1"}, {"battle_id", "b"}},
         8006},
        {"/qf_consumables/use_consumable/", {{"consumable_id", "Consumables_1"}}, 3200},
    };
    for (const auto& c : cases) {
        const auto reply = Post(c.path, c.form);
        // A consumable's use also carries the balance it left.
        ASSERT_EQ(reply.size(), c.type == 3200 ? 2u : 1u) << c.path;
        EXPECT_EQ(Type(reply), c.type) << c.path;
        EXPECT_EQ(Code(reply), 0) << c.path;
        // Compares two truths: a route whose row has fields must refuse a form without them, and a
        // route whose row is empty must accept the stray field. join_tournament and get_pvp are
        // the two that need nothing.
        EXPECT_EQ(Code(Post(c.path, {{"nothing", "x"}})) < 0, !c.form.empty()) << c.path;
    }
    // The name from the first row is still there, although set_pvp was posted a second time with a
    // bad form: the refusal did not overwrite it.
    EXPECT_EQ(Post("/qf_tournament/r6/get_pvp/", {}).at(0).as_array().at(2).as_object().at("player_name"),
              "P");
}

TEST_F(MatchRoutes, AConsumableUseSpendsOneHeldUnitOnceAndRefusesUnknownRowsAndEmptyBalances) {
    const auto held = [this] { return Devserver::IntOf(Holdings().at("currency").as_object().if_contains("Consumable_Nitro")); };
    const long long before = held();
    // The uses below count on exactly two units: one for u-1 and one for u-2, which leaves none
    // for the refusals.
    ASSERT_EQ(before, 2);
    const auto use = [this](const char* id, const char* nonce) {
        return Post("/qf_consumables/use_consumable/", {{"consumable_id", id}, {"unique_nonce", nonce}});
    };
    const auto first = use("Consumables_1", "u-1");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first.at(0).as_array().at(0).as_int64(), 9000);
    EXPECT_EQ(first.at(0).as_array().at(2).as_object().at("Currency").as_object().at("Consumable_Nitro").as_int64(), 1);
    EXPECT_EQ(Type(first), 3200);
    EXPECT_EQ(Code(first), 0);
    // The same nonce again: the stored reply, nothing spent twice.
    EXPECT_EQ(Engine::Json::Write(Engine::Json::Value(use("Consumables_1", "u-1"))),
              Engine::Json::Write(Engine::Json::Value(first)));
    // Down by one after two posts, since the second one repeated the nonce.
    EXPECT_EQ(held(), 1);
    EXPECT_EQ(Code(use("Consumables_1", "u-2")), 0);
    EXPECT_EQ(held(), 0);
    // Consumables_1 is a known row whose balance has reached zero, so it gives -2902; ids that
    // match no row give -2901.
    const struct {
        const char* id;
        long long code;
    } refusals[] = {{"Consumables_1", -2902}, {"Consumables_Nope", -2901}, {"", -2901}};
    // Starts at 3 because u-1 and u-2 are taken; a repeated nonce would be answered with the
    // stored success instead of being checked again.
    int n = 3;
    for (const auto& r : refusals) {
        // The temporary string lives until the end of this statement, so the pointer stays valid
        // during the call.
        const auto reply = use(r.id, ("u-" + std::to_string(n++)).c_str());
        EXPECT_EQ(Type(reply), 3200) << r.id;
        EXPECT_EQ(Code(reply), r.code) << r.id;
    }
    EXPECT_EQ(held(), 0) << "a refusal spends nothing";
}

// The player rank of every threshold of the client's XP table, and of one XP short of it.
TEST(PlayerRank, EachThresholdOfTheClientsTableIsWhereItsRankBegins) {
    const auto options = Testing::TestDevserver::DefaultOptions();
    const auto table = Devserver::ReadJsonFile(options.dataDir / "blueprints" / "db_XPTables.json");
    ASSERT_TRUE(table && table->is_array());
    const auto& rows = table->as_array();
    ASSERT_GT(rows.size(), 2u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The table's PlayerRank member holds the XP at which the row's rank begins, written as
        // text, and not the rank itself.
        const long long threshold = std::stoll(std::string(rows[i].as_object().at("PlayerRank").as_string()));
        // Rows count from 0 and ranks from 1, so the threshold of row 1 gives rank 2 and one XP
        // less still gives rank 1. Row 0 has no rank below it, so only its threshold is checked.
        EXPECT_EQ(Devserver::PlayerRankAt(options, threshold), int(i + 1)) << threshold;
        if (i > 0) {
            EXPECT_EQ(Devserver::PlayerRankAt(options, threshold - 1), int(i)) << threshold;
        }
    }
    // An XP total far beyond the last threshold stays at the last rank, and a negative one counts
    // as rank 1.
    EXPECT_EQ(Devserver::PlayerRankAt(options, 1LL << 40), int(rows.size())) << "the table's last rank at most";
    EXPECT_EQ(Devserver::PlayerRankAt(options, -5), 1);
}

// The player's rank XP lives on the server: every match end moves it by exactly the XP its reply
// names, sends the new total in the inventory update, and the XP request and the saved state's
// player section answer it; a lost race earns none.
TEST_F(MatchRoutes, RankXpGrowsByEachMatchsXpAndTheRankRisesAtTheTablesThreshold) {
    // A copy of the data whose first stage earns half of rank 2's XP (the sample's 20 would take
    // a dozen wins).
    DevserverTest::ScratchDir scratch;
    // Works on a copy because the rules file is rewritten below, which must not touch the data
    // that other tests read.
    for (const char* folder : {"blueprints", "devserver", "settings"}) {
        std::filesystem::copy(options.dataDir / folder, scratch.Path() / folder,
                              std::filesystem::copy_options::recursive);
    }
    const auto table = Devserver::ReadJsonFile(options.dataDir / "blueprints" / "db_XPTables.json");
    // Row 1 holds the threshold of rank 2.
    const long long rankTwo = std::stoll(std::string(table->as_array().at(1).as_object().at("PlayerRank").as_string()));
    const std::filesystem::path rulesFile = scratch.Path() / "devserver" / "match" / "rules.json";
    Engine::Json::Value rules = *Devserver::ReadJsonFile(rulesFile);
    // This is an integer division, so two wins reach the threshold exactly only if it is even. The
    // checks for rank 2 after the second win, and for rank 1 at one XP less, rely on that.
    rules.as_object()["quests"].as_object()["Q_B1_CH1_N1"].as_object()["xp"] = rankTwo / 2;
    scratch.Write("devserver/match/rules.json", Engine::Json::Write(rules));
    // The old server is taken down before the options change, and the new one is built from them,
    // so that it reads the edited rules.
    server.reset();
    options.dataDir = scratch.Path();
    server.emplace(options);
    // The new server has to be told about session N1 again: that its nonce was issued and that it
    // belongs to p1. Without these entries the signed posts below would not count as p1's.
    server->Store().Put("nonce:N1", "issued");
    server->Store().Put("session_player:N1", "p1");

    // Asks the server for the total through its own route, so the checks compare the stored XP
    // with what the match replies announced.
    const auto xpAsked = [this] {
        const auto reply = Post("/qf_userdata/get_user_xp/", {});
        EXPECT_EQ(Type(reply), 3050);
        EXPECT_EQ(Code(reply), 0);
        return reply.back().as_array().at(2).as_int64();
    };
    EXPECT_EQ(xpAsked(), 0) << "a new player starts without XP";

    int match = 0;
    // Plays one whole match. Each end gets its own nonce, since a repeated one would return the
    // earlier match's reply and earn nothing.
    const auto race = [&](bool won) {
        ++match;
        EXPECT_EQ(Code(Post("/qf_match/match/start_match/", StartForm())), 0);
        Form end = EndForm();
        end["unique_nonce"] = "end-" + std::to_string(match);
        if (!won) {
            end["win"] = "0";
            end["stars"] = "0";
        }
        return Post("/qf_match/match/end_match/", end);
    };
    for (int win = 1; win <= 2; ++win) {
        SCOPED_TRACE(win);
        const auto reply = race(true);
        ASSERT_GE(reply.size(), 2u);
        // The results name what this match earned, while the update below carries the running
        // total: the first win shows half the threshold in both, the second shows half here and
        // the whole there.
        EXPECT_EQ(reply.back().as_array().at(5).as_object().at("xp"), rankTwo / 2);
        const auto& update = reply[0].as_array().at(2).as_object();
        EXPECT_EQ(update.at("None").as_object().at("RankXP"), win * (rankTwo / 2));
        EXPECT_TRUE(update.contains("Currency")) << "one update carries the balances and the XP";
        EXPECT_EQ(xpAsked(), win * (rankTwo / 2));
        // Half the threshold is still rank 1, and the second win lands on the threshold and so on
        // rank 2.
        EXPECT_EQ(Devserver::PlayerRankAt(options, xpAsked()), win == 1 ? 1 : 2);
    }
    EXPECT_EQ(Devserver::PlayerRankAt(options, xpAsked() - 1), 1) << "rank 2 begins at its threshold";

    const auto lost = race(false);
    ASSERT_EQ(lost.size(), 1u) << "a lost race sends no update";
    EXPECT_EQ(xpAsked(), 2 * (rankTwo / 2));

    // A PVP end names its XP in its results: the stored XP moves by that.
    ASSERT_EQ(Code(Post("/qf_tournament/r6/join_tournament/", {{"unique_nonce", "join-1"}})), 0);
    // A PVP match takes several steps: join, ask for opponents, name the opponent, and only then
    // start the match itself.
    ASSERT_EQ(Code(Post("/qf_tournament/r6/request_opponents/", {{"refresh", "0"}, {"unique_nonce", "opp-1"}})), 0);
    ASSERT_EQ(Code(Post("/qf_tournament/r6/match_start/", {{"opponent_id", "pvpbot_2"}})), 0);
    ASSERT_EQ(Code(Post("/qf_match/match/start_match/", {{"wrestler_ids", R"({"Character_1":[]})"},
                                                         {"match_type", "pvp"},
                                                         {"unique_nonce", "start-pvp"}})),
              0);
    // Written out in full because a PVP end has no quest. A win with zero stars is accepted here.
    const auto pvp = Post("/qf_match/match/end_match/", {{"match_type", "pvp"},
                                                          {"stars", "0"},
                                                          {"win", "1"},
                                                          {"wrestler_ids", R"(["Character_1"])"},
                                                          {"battle_stats", Stats()},
                                                          {"quest_id", ""},
                                                          {"unique_nonce", "end-pvp"}});
    ASSERT_EQ(pvp.size(), 2u);
    // The test does not know the PVP amount in advance, so it takes it from the results, requires
    // it to be positive and then holds the update, the XP request and the saved state to it.
    const long long pvpXp = pvp.back().as_array().at(5).as_object().at("xp").as_int64();
    EXPECT_GT(pvpXp, 0);
    EXPECT_EQ(pvp[0].as_array().at(2).as_object().at("None").as_object().at("RankXP"), rankTwo + pvpXp);
    EXPECT_EQ(xpAsked(), rankTwo + pvpXp);

    // The saved state's player section carries the same total.
    ASSERT_EQ(Post("/kq_multiplayer/set_client_data/", {{"client_data", "{}"}, {"unique_nonce", "save-1"}}).size(), 0u);
    auto res = DevserverTest::Client(server->Port())
                   .Get("/kq_multiplayer/multiplayer_game/p1/", {{"Cookie", "qf_session=N1"}});
    ASSERT_TRUE(res && res->status == 200);
    // The saved state is sent as gzip data in Base64 text, so it is decoded first, then unpacked,
    // and only then parsed.
    const auto packed = Engine::Base64::Decode(res->body);
    const auto unpacked = Engine::Gzip::Decompress(packed);
    const auto body = Engine::Json::TryParse(std::string(unpacked.begin(), unpacked.end()));
    ASSERT_TRUE(body && body->is_object());
    EXPECT_EQ(body->as_object().at("player_data").as_object().at("RankXP"), rankTwo + pvpXp);
}

} // namespace

namespace {

// A revive is priced by the server from each character's rarity and the revive count, paid once
// per nonce, and refused for a character the player does not own or a price the player cannot pay.
TEST_F(MatchRoutes, AReviveChargesItsPriceInHardCurrencyOnceAndRefusesWhatCannotBePaid) {
    const auto held = [this] {
        return Devserver::IntOf(Holdings().at("currency").as_object().if_contains("HardCurrency"));
    };
    const long long before = held();
    // The sample data: rarity 1 costs 10, and 5 more for each earlier revive.
    const long long price = 10 + 2 * 5;
    ASSERT_GE(before, price);
    const auto revive = [this](const char* ids, const char* count, const char* nonce) {
        return Post(
            "/qf_match/match/resurrect_all/",
            {{"wrestler_ids", ids}, {"resurrect_count", count}, {"battle_id", "b"}, {"unique_nonce", nonce}});
    };
    const auto first = revive(R"(["Character_1"])", "2", "r-1");
    ASSERT_EQ(first.size(), 2u);
    // The update carries the balance that is left, not the amount paid.
    EXPECT_EQ(
        first.at(0).as_array().at(2).as_object().at("Currency").as_object().at("HardCurrency").as_int64(),
        before - price);
    EXPECT_EQ(Type(first), 8006);
    EXPECT_EQ(Code(first), 0);
    // The same nonce gives the stored reply, compared as text, and the balance check after it
    // shows that the price was taken once.
    EXPECT_EQ(Engine::Json::Write(Engine::Json::Value(revive(R"(["Character_1"])", "2", "r-1"))),
              Engine::Json::Write(Engine::Json::Value(first)));
    EXPECT_EQ(held(), before - price) << "a retried nonce pays once";
    // An unknown character gives -2902 and a negative count gives -34. A count of 100000000 is
    // valid in form but prices the revive at 500000010, more than the player holds, which gives
    // -2090.
    const struct {
        const char* ids;
        const char* count;
        long long code;
    } refusals[] = {
        {R"(["Character_Nope"])", "0", -2902},
        {R"(["Character_1"])", "100000000", -2090},
        {R"(["Character_1"])", "-1", -34},
    };
    // Starts at 2 because r-1 already has a stored reply, which would be returned in place of the
    // refusal.
    int n = 2;
    for (const auto& r : refusals) {
        const auto reply = revive(r.ids, r.count, ("r-" + std::to_string(n++)).c_str());
        EXPECT_EQ(Type(reply), 8006) << r.ids << " " << r.count;
        EXPECT_EQ(Code(reply), r.code) << r.ids << " " << r.count;
    }
    EXPECT_EQ(held(), before - price) << "a refusal takes nothing";
}

} // namespace
