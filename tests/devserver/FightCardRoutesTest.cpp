// The Fight Card on the devserver: a card is open while its league's weekly window runs on the
// server clock; a join takes the free play first and then the tier's ticket, once per nonce, and
// refuses without charging or storing; an exit clears the lineup and keeps the league's other
// fields; the run's end releases the lineup and empties the league's record.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <stdexcept>
#include <string>

#include "DevserverTestUtil.h"
#include "devserver/Clock.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FightCardRoutes.h"
#include "devserver/HealRoutes.h"
#include "devserver/JsonValues.h"
#include "engine/util/Json.h"

namespace {

using Form = std::map<std::string, std::string>;
using JObject = Engine::Json::Object;
using Devserver::FightCardRules::WindowEnd;

// The optional from ParseUtcTime is dereferenced unchecked, so the text must be a time it can
// read. The result is whole seconds since the epoch, the unit in which WindowEnd takes the current
// time and gives the window's end.
long long Unix(const char* text) {
    return std::chrono::duration_cast<std::chrono::seconds>(Devserver::ParseUtcTime(text)->time_since_epoch()).count();
}

} // namespace

// WindowEnd gives an empty optional for a closed window and for an unreadable bound, and
// value_or(0) folds both into the table's 0. The same function takes both forms of bound, a
// weekday with a time and a full date.
TEST(FightCardRules, WeeklyWindowsEndOnTheirWeekdayAndDateWindowsOnTheirDate) {
    struct Case {
        const char* what;
        const char* start;
        const char* end;
        const char* now;
        long long ends; // 0: closed
    };
    // 2026-12-28 is a Monday, so the usual window runs from that midnight to Sunday 2027-01-03 at
    // 22:00. The start second belongs to the window and the end second does not: at exactly
    // 22:00:00 the card is closed. A window from Saturday to Tuesday is still open on Monday at
    // 08:00, although its end weekday comes before its start weekday in a week counted from
    // Monday.
    const Case cases[] = {
        {"inside the week", "Monday, 00:00", "Sunday, 22:00", "2026-12-30T12:00:00Z", Unix("2027-01-03T22:00:00Z")},
        {"the window's first second", "Monday, 00:00", "Sunday, 22:00", "2026-12-28T00:00:00Z",
         Unix("2027-01-03T22:00:00Z")},
        {"after Sunday 22:00", "Monday, 00:00", "Sunday, 22:00", "2027-01-03T22:00:00Z", 0},
        {"a window over the week's turn", "Saturday, 12:00", "Tuesday, 12:00", "2026-12-28T08:00:00Z",
         Unix("2026-12-29T12:00:00Z")},
        {"dates", "01/01/2026 00:00", "01/01/2028 00:00", "2026-12-30T12:00:00Z", Unix("2028-01-01T00:00:00Z")},
        {"past dates", "01/01/2020 00:00", "01/01/2021 00:00", "2026-12-30T12:00:00Z", 0},
        {"unreadable", "Funday, 00:00", "Sunday, 22:00", "2026-12-30T12:00:00Z", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowEnd(c.start, c.end, Unix(c.now)).value_or(0), c.ends) << c.what;
    }
    // The loss is a share of the maximum rounded up to whole points: a quarter for a win, (10 + 3)
    // / 4 = 3, and half for a loss, (10 + 1) / 2 = 5. A maximum of 0 loses 0.
    EXPECT_EQ(Devserver::FightCardRules::RaceHPLoss(10, true), 3);
    EXPECT_EQ(Devserver::FightCardRules::RaceHPLoss(10, false), 5);
    EXPECT_EQ(Devserver::FightCardRules::RaceHPLoss(0, false), 0);
}

namespace {

// Runs the routes against a served session whose clock the test holds. Requests go through Post,
// while the helpers read and write the player "p1" straight in the server's store, so a test can
// set balances beforehand and check what a route really stored.
class FightCardRoutes : public DevserverTest::SignedSession {
protected:
    FightCardRoutes() {
        // The clock is put in the options before Serve starts the server with them. The fixture
        // keeps the same shared pointer, so a later options.clock->Set moves the time the running
        // server sees. The start is a Wednesday inside the Monday to Sunday window.
        options.clock = std::make_shared<Devserver::Clock>(*Devserver::ParseUtcTime("2026-12-30T12:00:00Z"));
        Serve();
    }

    // Loads the holdings from the store on every call and returns them by value. A change to the
    // result reaches the server only through SaveHoldings, and a result taken before a request
    // does not show what that request changed.
    JObject Holdings() { return Devserver::LoadHoldings(server->Store(), options, "p1"); }
    long long Tickets() { return Devserver::IntOf(Holdings()["currency"].as_object().if_contains("FightCardGenericTicket")); }
    // Loads, changes one balance and saves the whole holdings back, so the player's other fields,
    // the league record among them, stay as they were.
    void SetTickets(long long n) {
        JObject h = Holdings();
        h["currency"].as_object()["FightCardGenericTicket"] = n;
        Devserver::SaveHoldings(server->Store(), "p1", h);
    }
    // Returns a pointer into the caller's object, so it is valid only while that object lives; the
    // non-const reference also keeps a temporary from being passed. The result is null when the
    // holdings have no fightcard entry, when the league has no record in it or when either is not
    // an object.
    JObject* Record(JObject& holdings) {
        auto* leagues = holdings.if_contains("fightcard");
        auto* record = leagues && leagues->is_object() ? leagues->as_object().if_contains("FC_NeonCup") : nullptr;
        return record && record->is_object() ? &record->as_object() : nullptr;
    }
    // A character without a record or without the flag counts as not in a card, so the check works
    // before the first join as well as after a release.
    bool InCard() {
        JObject h = Holdings();
        const JObject* c = Devserver::CharacterRecord(h, "Character_1");
        return c && c->contains("InFightCard") && c->at("InFightCard").as_bool();
    }
    // The loadout is sent as JSON text inside a form field. Two calls with the same nonce and
    // loadout give the same form fields, which the replay checks rely on; a changed loadout under
    // an old nonce is another request.
    Engine::Json::Array Join(const std::string& nonce, const std::string& loadout = R"(["Character_1"])") {
        return Post("/fightcard/join_fight_card/", {{"fight_card_id", "FC_Neon"}, {"loadout", loadout}, {"unique_nonce", nonce}});
    }
    // "type code;" of each message.
    static std::string Codes(const Engine::Json::Array& reply) {
        std::string out;
        for (const auto& m : reply) {
            const auto& message = m.as_array();
            // A route's own message is named by a string and a balance message by a number, so
            // both kinds are turned into text. A paid join reads "9000 0;fightcard/join_fight_card
            // 0;", which checks the number and order of the messages along with their codes.
            out += (message.at(0).is_string() ? std::string(message.at(0).as_string())
                                              : std::to_string(message.at(0).as_int64())) +
                   " " + std::to_string(message.at(1).as_int64()) + ";";
        }
        return out;
    }
};

} // namespace

// The order of calls carries the test: the first join uses up the window's free play, the exit
// makes a second join possible, and that join then has to pay. The player starts with three
// tickets, so exactly one charge leaves two.
TEST_F(FightCardRoutes, AJoinUsesTheFreePlayThenTheTicketOnceAndAnExitKeepsTheLeague) {
    ASSERT_EQ(Tickets(), 3);
    const auto free = Join("j1");
    ASSERT_EQ(Codes(free), "fightcard/join_fight_card 0;") << "a free play moves no balance";
    // The third item of the join message is a pair: the run's id, then the list of characters in
    // the lineup as they now stand.
    const auto& pair = free[0].as_array().at(2).as_array();
    // The run's id joins the card's id with the end of the current window in seconds, so a join in
    // another week gets another id.
    EXPECT_EQ(pair.at(0).as_string(), "FC_Neon:" + std::to_string(Unix("2027-01-03T22:00:00Z")));
    EXPECT_EQ(pair.at(1).as_array().at(0).as_object().at("InFightCard"), true);
    // The whole replies are compared. A second join under a new nonce would be refused with -34,
    // as the next check shows, so an equal reply can only be the kept one.
    EXPECT_EQ(Join("j1"), free) << "a repeated nonce is answered again, not joined again";
    EXPECT_EQ(Codes(Join("j2")), "fightcard/join_fight_card -34;") << "joined already";
    {
        JObject h = Holdings();
        const JObject* record = Record(h);
        // Stops the test before the null pointer is read, should the join have stored no record.
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->at("used_free_plays"), 1);
        EXPECT_EQ(record->at("reward_tier"), 1);
        EXPECT_EQ(record->at("total_talent"), 10);
        EXPECT_TRUE(InCard());
    }

    const auto exit = Post("/fightcard/exit_fight_card/", {{"fight_card_id", "FC_Neon"}, {"unique_nonce", "e1"}});
    EXPECT_EQ(Codes(exit), "fightcard/exit_fight_card 0;");
    EXPECT_FALSE(InCard());
    {
        JObject h = Holdings();
        const JObject* record = Record(h);
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->contains("loadout"));
        // The count has to outlive the exit. If leaving cleared it, a player could leave and join
        // again for free as often as they liked within one window.
        EXPECT_EQ(record->at("used_free_plays"), 1) << "the other fields stay";
    }
    EXPECT_EQ(Codes(Post("/fightcard/exit_fight_card/", {{"fight_card_id", "FC_Neon"}, {"unique_nonce", "e2"}})),
              "fightcard/exit_fight_card -34;")
        << "nothing to leave";

    const auto paid = Join("j3", R"(["SSGroup_1"])"); // saved teams name superstar groups
    ASSERT_EQ(Codes(paid), "9000 0;fightcard/join_fight_card 0;") << "the balance comes first";
    // The balance message carries the new total and not the change: 3 - 1 = 2.
    EXPECT_EQ(paid[0].as_array().at(2).as_object().at("Currency").as_object().at("FightCardGenericTicket"), 2);
    EXPECT_EQ(Join("j3", R"(["SSGroup_1"])"), paid);
    EXPECT_EQ(Codes(Join("j3")), "fightcard/join_fight_card -34;") << "the nonce on another form is refused";
    EXPECT_EQ(Tickets(), 2) << "charged once";
}

TEST_F(FightCardRoutes, ARefusedJoinChargesAndStoresNothing) {
    // Uses up the free play and leaves again. Without this the case with 0 tickets would be let in
    // for free, and the league would have no record for the loop to look at.
    Join("free");
    Post("/fightcard/exit_fight_card/", {{"fight_card_id", "FC_Neon"}, {"unique_nonce", "out"}});
    struct Case {
        const char* what;
        long long tickets;
        Form form;
        const char* codes;
    };
    // One row alone is short of tickets. The others hold three, enough for a paid join, so their
    // refusal must come from the form, and the unchanged balance shows that the check was made
    // before the charge.
    const Case cases[] = {
        {"short of tickets", 0, {{"fight_card_id", "FC_Neon"}, {"loadout", R"(["Character_1"])"}},
         "fightcard/join_fight_card -2090;"},
        {"a character not owned", 3, {{"fight_card_id", "FC_Neon"}, {"loadout", R"(["Character_4"])"}},
         "fightcard/join_fight_card -2902;"},
        {"a group not owned", 3, {{"fight_card_id", "FC_Neon"}, {"loadout", R"(["SSGroup_4"])"}},
         "fightcard/join_fight_card -2902;"},
        {"no lineup", 3, {{"fight_card_id", "FC_Neon"}, {"loadout", R"([])"}}, "fightcard/join_fight_card -34;"},
        {"a lineup that is no list", 3, {{"fight_card_id", "FC_Neon"}, {"loadout", R"({"a": 1})"}},
         "fightcard/join_fight_card -34;"},
        {"the same character twice", 3, {{"fight_card_id", "FC_Neon"}, {"loadout", R"(["Character_1","Character_1"])"}},
         "fightcard/join_fight_card -34;"},
        {"an unknown card", 3, {{"fight_card_id", "FC_None"}, {"loadout", R"(["Character_1"])"}},
         "fightcard/join_fight_card -2000;"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SetTickets(c.tickets);
        Form form = c.form;
        // A fresh nonce for each case makes the server judge the form itself. A reused one would
        // be refused as a conflict with the earlier form, with a code that several rows also
        // expect.
        form["unique_nonce"] = "r" + std::to_string(++n);
        EXPECT_EQ(Codes(Post("/fightcard/join_fight_card/", form)), c.codes) << c.what;
        EXPECT_EQ(Tickets(), c.tickets) << c.what;
        JObject h = Holdings();
        // The record exists because the setup's join created it and its exit kept it, so the
        // pointer is read without a null check. A refused join must not put a lineup back into it.
        EXPECT_FALSE(Record(h)->contains("loadout")) << c.what;
        EXPECT_FALSE(InCard()) << c.what;
    }
}

// Moves one run through its window: joined on Wednesday, over one second after Sunday 22:00, and
// joined anew on the following Monday. The progress request between the last two is what shows the
// ended run's record emptied.
TEST_F(FightCardRoutes, TheRunsEndReleasesTheLineupAndEmptiesTheLeagueRecord) {
    ASSERT_EQ(Codes(Join("j1")), "fightcard/join_fight_card 0;");
    auto progress = Post("/pve/progress/", {{"unique_nonce", "p1"}});
    ASSERT_FALSE(progress.empty());
    // The leagues hang under the book "Default" and the difficulty "normal" in the progress tree,
    // which is the third item of the reply's first message.
    const auto& leagues = progress[0].as_array().at(2).as_object().at("books").as_object().at("Default").as_object()
                              .at("difficulties").as_object().at("normal").as_object().at("leagues").as_object();
    ASSERT_TRUE(leagues.contains("FC_NeonCup"));
    EXPECT_EQ(leagues.at("FC_NeonCup").as_object().at("loadout").as_array().at(0), "Character_1");
    EXPECT_FALSE(leagues.at("FC_NeonCup").as_object().contains("run_end"));

    ASSERT_TRUE(options.clock->Set(*Devserver::ParseUtcTime("2027-01-03T22:00:01Z")));
    // A closed card is refused with the same code as a card that does not exist.
    EXPECT_EQ(Codes(Join("j2")), "fightcard/join_fight_card -2000;") << "the card is closed";
    // Assigning the new reply replaces the tree that the leagues reference above points into, so
    // that reference must not be used from here on and the path is walked again.
    progress = Post("/pve/progress/", {{"unique_nonce", "p2"}});
    const auto& books = progress[0].as_array().at(2).as_object().at("books").as_object();
    const auto& ended = books.at("Default").as_object().at("difficulties").as_object().at("normal").as_object()
                            .at("leagues").as_object().at("FC_NeonCup").as_object();
    // The league's key is still in the tree with its run fields gone; at() would throw if the key
    // itself had been removed.
    EXPECT_FALSE(ended.contains("loadout")) << "an emptied record: the league is no longer joined";
    EXPECT_FALSE(ended.contains("unique_id"));
    EXPECT_FALSE(InCard()) << "the lineup is released";

    ASSERT_TRUE(options.clock->Set(*Devserver::ParseUtcTime("2027-01-04T08:00:00Z")));
    const auto next = Join("j3");
    EXPECT_EQ(Codes(next), "fightcard/join_fight_card 0;") << "the next run starts clean: a free play again";
    // The three tickets are untouched by both successful joins: each fell in its own window and
    // used that window's free play.
    EXPECT_EQ(Tickets(), 3);
}

TEST_F(FightCardRoutes, LineupsAreStoredPerPlayer) {
    EXPECT_EQ(Codes(Post("/fightcard/save_loadouts/", {{"loadouts", R"([{"item_ids": ["Character_1"], "formation_id": "Formation_FC_Neon"}])"}, {"unique_nonce", "s1"}})),
              "fightcard/save_loadouts 0;");
    // An entry without item_ids is refused, and the refused save must not replace the stored list:
    // the read below still finds the first formation and not "x".
    EXPECT_EQ(Codes(Post("/fightcard/save_loadouts/", {{"loadouts", R"([{"formation_id": "x"}])"}, {"unique_nonce", "s2"}})),
              "fightcard/save_loadouts -34;");
    const auto got = Post("/fightcard/get_loadouts/", {{"unique_nonce", "g1"}});
    ASSERT_EQ(Codes(got), "fightcard/get_loadouts 0;");
    EXPECT_EQ(got[0].as_array().at(2).as_array().at(0).as_object().at("formation_id"), "Formation_FC_Neon");
}

// Calls the race functions directly on holdings in memory, with no request and no save between the
// steps. The changes add up in h: each race starts from the health, the record and the balances
// that the one before left.
TEST_F(FightCardRoutes, ARaceKeepsTheOpponentsHealthTakesTheRacersHPAndPaysEachWonMatchOnce) {
    ASSERT_EQ(Codes(Join("j1")), "fightcard/join_fight_card 0;");
    // Taken after the join, because the race functions look for the joined run inside these
    // holdings.
    JObject h = Holdings();
    const auto maximum = Devserver::HealthAt(options, *Devserver::CharacterRecord(h, "Character_1"), Unix("2026-12-30T12:00:00Z")).maximum;
    ASSERT_GT(maximum, 0);
    const long long soft = Devserver::IntOf(h["currency"].as_object().if_contains("SoftCurrency"));
    EXPECT_TRUE(Devserver::FightCardQuestOpen(options, h, "FC_NeonCup", "Q_FC_Neon_1", "Character_1"));
    EXPECT_FALSE(Devserver::FightCardQuestOpen(options, h, "FC_NeonCup", "Q_FC_Neon_2", "Character_1"))
        << "the second match opens with a win of the first";
    EXPECT_FALSE(Devserver::FightCardQuestOpen(options, h, "FC_NeonCup", "Q_FC_Neon_1", "Character_2"))
        << "only the lineup races";

    JObject balances;
    // Runs one race for Character_1, with three stars for a win and none for a loss. The damage
    // text is a list with an entry for each opponent. The lambda returns the league's record and
    // leaves any changed balance in balances.
    auto race = [&](const char* quest, bool won, const char* damage) {
        return Devserver::FightCardRaceEnd(options, h, "FC_NeonCup", quest, won, won ? 3 : 0, "Character_1",
                                           Engine::Json::Parse(damage), balances);
    };
    race("Q_FC_Neon_1", false, "[1, 0]");
    // Half of the maximum, rounded up, is lost. With a maximum of 10 that leaves 10 - 5 = 5.
    const int afterLoss = maximum - (maximum + 1) / 2;
    EXPECT_EQ(Devserver::CharacterRecord(h, "Character_1")->at("CurrentHP"), afterLoss);
    EXPECT_TRUE(balances.empty()) << "a lost race pays nothing";
    JObject record = race("Q_FC_Neon_1", true, "[0, 0]");
    // The record holds the damage of the latest race: the [1, 0] of the lost race is gone and not
    // added in.
    EXPECT_EQ(record["quests"].as_object()["Q_FC_Neon_1"].as_object()["opponent_damage"], Engine::Json::Parse("[0.0, 0.0]"));
    // The win gives the second match an entry with star -1 before it has been raced, which sets it
    // apart from the 0 of a lost race.
    EXPECT_EQ(record["quests"].as_object()["Q_FC_Neon_2"].as_object()["star"], -1);
    // The win takes a quarter of the maximum and not of what is left: from 5 of 10 it takes 3 and
    // leaves 2. Health stops at 0, so a small maximum cannot push it below.
    EXPECT_EQ(record["character_health_state"].as_object()["Character_1"], std::max(0, afterLoss - (maximum + 3) / 4));
    EXPECT_EQ(balances.at("SoftCurrency"), soft + 150);
    EXPECT_TRUE(Devserver::FightCardQuestOpen(options, h, "FC_NeonCup", "Q_FC_Neon_2", "Character_1"));
    // The race adds to this object, so it is emptied first; otherwise the 150 paid for the first
    // win would still be in it and hide whether the repeated win paid.
    balances.clear();
    race("Q_FC_Neon_1", true, "[0, 0]");
    EXPECT_TRUE(balances.empty()) << "a match pays once per run";
    EXPECT_EQ(Devserver::IntOf(h["currency"].as_object().if_contains("SoftCurrency")), soft + 150);

    // The quest has two opponents, so a third damage entry is rejected. Bad input to the race end
    // is reported by an exception here, not by a reply code.
    EXPECT_THROW(race("Q_FC_Neon_2", true, "[0, 0, 0]"), std::invalid_argument) << "more opponents than the quest";
    EXPECT_THROW(race("Q_Other", true, "[]"), std::invalid_argument);
    EXPECT_THROW(Devserver::FightCardRaceEnd(options, h, "B1_CH1", "Q_FC_Neon_1", true, 3, "Character_1",
                                             Engine::Json::Parse("[]"), balances),
                 std::invalid_argument)
        << "no joined run";
}

namespace {

// Adds balance helpers for any currency and a player who has already won the league's matches,
// which a simulation needs before it is allowed.
class FightCardSimulation : public FightCardRoutes {
protected:
    void SetCurrency(const char* id, long long n) {
        JObject h = Holdings();
        h["currency"].as_object()[id] = n;
        Devserver::SaveHoldings(server->Store(), "p1", h);
    }
    long long Currency(const char* id) { return Devserver::IntOf(Holdings()["currency"].as_object().if_contains(id)); }
    // Each match of the Neon Cup won in an earlier run.
    void WinEveryMatchOnce() {
        // Expects a join without a balance message, so this must be called while the window's free
        // play is unused and no run is joined. Afterwards that free play is spent.
        ASSERT_EQ(Codes(Join("win")), "fightcard/join_fight_card 0;");
        JObject h = Holdings();
        JObject balances;
        // The matches are won in their order, as the second one opens with a win of the first.
        for (const char* quest : {"Q_FC_Neon_1", "Q_FC_Neon_2"}) {
            Devserver::FightCardRaceEnd(options, h, "FC_NeonCup", quest, true, 3, "Character_1",
                                        Engine::Json::Parse("[0, 0]"), balances);
        }
        // The races changed only this copy, so it is saved before the exit reads the store. Saved
        // after the exit, it would bring the lineup back, since it was loaded while the run was
        // joined. The exit matters because a joined card cannot be simulated.
        Devserver::SaveHoldings(server->Store(), "p1", h);
        ASSERT_EQ(Codes(Post("/fightcard/exit_fight_card/", {{"fight_card_id", "FC_Neon"}, {"unique_nonce", "left"}})),
                  "fightcard/exit_fight_card 0;");
    }
    // match_count is the number of runs through the card, not of single matches: one run plays
    // both matches and so costs two sim tickets.
    Engine::Json::Array Simulate(const std::string& nonce, int runs, const std::string& loadout = R"(["Character_1"])") {
        return Post("/fightcard/simulate_fight_card/", {{"fight_card_id", "FC_Neon"},
                                                        {"loadout", loadout},
                                                        {"match_count", std::to_string(runs)},
                                                        {"opponent_talent_by_quest", R"({"Q_FC_Neon_1": 10})"},
                                                        {"unique_nonce", nonce}});
    }
};

} // namespace

TEST_F(FightCardSimulation, ARunCostsATicketAMatchAndTheEntryPastTheFreePlaysAndPaysEachMatchOnce) {
    // Before any run won the league's matches there is nothing to simulate.
    SetCurrency("SimTicket", 10);
    EXPECT_EQ(Codes(Simulate("early", 1)), "fightcard/simulate_fight_card -2112;");
    EXPECT_EQ(Currency("SimTicket"), 10);

    // A new window's free play is still there after the run that won everything ended.
    WinEveryMatchOnce();
    // Monday of the next week opens a new window, which brings back the free play that the setup
    // used up.
    ASSERT_TRUE(options.clock->Set(*Devserver::ParseUtcTime("2027-01-04T08:00:00Z")));
    // Read after the setup, whose wins were paid as well, so that later sums count only what the
    // simulations pay.
    const long long soft = Currency("SoftCurrency");
    SetCurrency("FightCardGenericTicket", 3);

    const auto first = Simulate("s1", 1);
    ASSERT_EQ(Codes(first), "9000 0;fightcard/simulate_fight_card 0;");
    EXPECT_EQ(Currency("SimTicket"), 8) << "a ticket for each of the two matches";
    EXPECT_EQ(Currency("FightCardGenericTicket"), 3) << "the free play pays the entry";
    // The two matches pay 150 and 300, which makes 450 a run.
    EXPECT_EQ(Currency("SoftCurrency"), soft + 150 + 300) << "the tier's reward of each match";
    const auto& message = first[1].as_array();
    // Type, code and id take the first three places, so the two matches' result groups are at 3
    // and 4.
    ASSERT_EQ(message.size(), 5u) << "the id and one result group a match";
    EXPECT_EQ(message.at(3).as_array().at(0).as_array().at(0).as_object().at("base").as_array().at(0).as_object().at(
                  "amount"),
              150);
    EXPECT_EQ(first[0].as_array().at(2).as_object().at("Currency").as_object().at("SimTicket"), 8);
    EXPECT_EQ(Simulate("s1", 1), first) << "a retry is answered again";
    EXPECT_EQ(Currency("SimTicket"), 8) << "and charged once";
    EXPECT_EQ(Currency("SoftCurrency"), soft + 450) << "and paid once";
    {
        JObject h = Holdings();
        const JObject* record = Record(h);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->at("used_free_plays"), 1);
        EXPECT_FALSE(record->contains("loadout")) << "a simulation joins nothing";
        EXPECT_FALSE(InCard());
    }

    const auto two = Simulate("s2", 2);
    ASSERT_EQ(Codes(two), "9000 0;fightcard/simulate_fight_card 0;");
    // Two runs of two matches take four sim tickets, 8 - 4 = 4, and two entry tickets, 3 - 2 = 1.
    // With the first run that makes three paid runs of 450 each.
    EXPECT_EQ(Currency("SimTicket"), 4);
    EXPECT_EQ(Currency("FightCardGenericTicket"), 1) << "no free play left: the tier's ticket a run";
    EXPECT_EQ(Currency("SoftCurrency"), soft + 3 * 450);
}

TEST_F(FightCardSimulation, ARefusedSimulationChargesPaysAndStoresNothing) {
    WinEveryMatchOnce();
    struct Case {
        const char* what;
        long long simTickets;
        long long tickets;
        int runs;
        std::string loadout;
        const char* codes;
    };
    // Each row breaks one condition and meets the others. One sim ticket is short of the two a run
    // needs; no entry ticket is too few because the setup used the free play; 21 runs would need
    // 42 sim tickets and 21 entry tickets, and with 100 and 30 in hand only the cap can refuse
    // them.
    const Case cases[] = {
        {"a sim ticket short", 1, 3, 1, R"(["Character_1"])", "fightcard/simulate_fight_card -2090;"},
        {"an entry ticket short", 10, 0, 1, R"(["Character_1"])", "fightcard/simulate_fight_card -2090;"},
        {"no run", 10, 3, 0, R"(["Character_1"])", "fightcard/simulate_fight_card -34;"},
        {"more runs than the cap", 100, 30, 21, R"(["Character_1"])", "fightcard/simulate_fight_card -34;"},
        {"a character not owned", 10, 3, 1, R"(["Character_4"])", "fightcard/simulate_fight_card -2902;"},
        {"an empty lineup", 10, 3, 1, R"([])", "fightcard/simulate_fight_card -34;"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SetCurrency("SimTicket", c.simTickets);
        SetCurrency("FightCardGenericTicket", c.tickets);
        const long long soft = Currency("SoftCurrency");
        EXPECT_EQ(Codes(Simulate("r" + std::to_string(++n), c.runs, c.loadout)), c.codes) << c.what;
        EXPECT_EQ(Currency("SimTicket"), c.simTickets) << c.what;
        EXPECT_EQ(Currency("FightCardGenericTicket"), c.tickets) << c.what;
        EXPECT_EQ(Currency("SoftCurrency"), soft) << c.what;
    }
    // A joined run races its own lineup.
    SetCurrency("SimTicket", 10);
    SetCurrency("FightCardGenericTicket", 3);
    // The free play is gone, so this join pays a ticket and its reply starts with the balance.
    ASSERT_EQ(Codes(Join("again")), "9000 0;fightcard/join_fight_card 0;");
    EXPECT_EQ(Codes(Simulate("joined", 1)), "fightcard/simulate_fight_card -2030;");
    EXPECT_EQ(Currency("SimTicket"), 10);
}

TEST_F(FightCardSimulation, TheProgressGivesEachMatchsStarsAndTheLeaguesWinsOverEveryRun) {
    WinEveryMatchOnce();
    ASSERT_EQ(Codes(Join("again")), "9000 0;fightcard/join_fight_card 0;");
    const auto progress = Post("/pve/progress/", {{"unique_nonce", "p1"}});
    const auto& tree = progress[0].as_array().at(2).as_object();
    // Takes the root as a parameter because the lifetime data repeats the tree's own shape one
    // level down. The return type deduced by auto is a value, so the caller holds a copy of the
    // league.
    auto league = [](const Engine::Json::Object& root) {
        return root.at("books").as_object().at("Default").as_object().at("difficulties").as_object().at("normal")
            .as_object().at("leagues").as_object().at("FC_NeonCup").as_object();
    };
    const auto lifetime = league(tree.at("lte_persistent_data").as_object());
    EXPECT_EQ(lifetime.at("quests").as_object().at("Q_FC_Neon_2").as_object().at("stars"), 3);
    // This run's record keeps its quests of the same window, read as "stars".
    const auto run = league(tree);
    // The stored record names this field "star", while the progress reply gives it as "stars". The
    // stars survive the exit and the new join because both fall in the same window.
    EXPECT_EQ(run.at("quests").as_object().at("Q_FC_Neon_1").as_object().at("stars"), 3);
}

namespace {

// A fight card race starts without naming its quest; the end then names the card's quest, which
// the server checks against the run it holds.
TEST_F(FightCardRoutes, AQuestlessStartEndsOnlyAsAnOpenQuestOfTheRacersRun) {
    ASSERT_EQ(Codes(Join("j1")), "fightcard/join_fight_card 0;");
    // "Unknown" stands in the quest field, so the server has no quest to hold the race to until
    // the end names one.
    auto start = [&] {
        std::map<std::string, std::string> form = DevserverTest::FirstRaceStartForm();
        form["league_id"] = "Default";
        form["quest_id"] = "Unknown";
        return Codes(Post("/qf_match/match/start_match/", form));
    };
    const std::string stats = R"({"playerScore":2,"opponentScore":-1,"bestTime":48.5,"trackDrops":"{}",)"
                              R"("perfectJumps":0,"perfectDrifts":0,"slimeBoosts":0})";
    auto end = [&](const char* league, const char* quest) {
        std::map<std::string, std::string> form = DevserverTest::FirstRaceWonEndForm(stats);
        form["league_id"] = league;
        form["quest_id"] = quest;
        // One entry for each of the quest's two opponents; a longer list would be rejected.
        form["opponent_damage_list"] = "[0, 0]";
        const auto reply = Post("/qf_match/match/end_match/", form);
        // The end's own result is the last message, behind any others in the reply, so its code is
        // read from the back.
        return reply.back().as_array().at(1).as_int64();
    };
    // One start serves all three ends below. The two refusals must leave the race open, or the
    // last end would have nothing to finish.
    ASSERT_EQ(start(), "8000 0;");
    EXPECT_EQ(end("B1_CH1", "Q_B1_CH1_N1"), -2030) << "a campaign quest cannot end a questless race";
    EXPECT_EQ(end("FC_NeonCup", "Q_FC_Neon_2"), -2112) << "the card's second match is not open yet";
    EXPECT_EQ(end("FC_NeonCup", "Q_FC_Neon_1"), 0);
    JObject h = Holdings();
    EXPECT_TRUE(Devserver::FightCardQuestOpen(options, h, "FC_NeonCup", "Q_FC_Neon_2", "Character_1"))
        << "the won match was filed to the run";
}

} // namespace
