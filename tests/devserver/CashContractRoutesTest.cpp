// Cash contracts on the devserver: a held token starts its contract (and only a token with a
// contract row is taken), drops are claimed one per interval on the server's clock with the bag
// drawn from the seed and sent before the claim, a finished contract refuses, refusals change
// nothing, and the test hooks push their messages on the player's channel.
#include <gtest/gtest.h>

#include "DevserverTestUtil.h"
#include "devserver/CashContractRoutes.h"
#include "devserver/Clock.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/JsonValues.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

#include <chrono>
#include <fstream>
#include <map>
#include <string>

namespace {

using Form = std::map<std::string, std::string>;
using namespace std::chrono_literals;

// Fixture that runs the routes on a clock the tests move themselves, so waits of whole days pass
// at once and times can be compared exactly.
class CashContractRoutes : public DevserverTest::SignedSession {
protected:
    CashContractRoutes() {
        // The clock must be in the options before Serve() starts a server with them. The fixture
        // keeps the same pointer, so Advance in a test is seen by the server.
        options.clock = std::make_shared<Devserver::Clock>(*Devserver::ParseUtcTime("2026-12-29T10:00:00Z"));
        Serve();
    }
    // Sets the amount instead of adding to it, and writes to the store without using a route, so
    // no message is produced.
    void SetBalance(const char* currency, long long amount) {
        auto h = Devserver::LoadHoldings(server->Store(), options, "p1");
        h["currency"].as_object()[currency] = amount;
        Devserver::SaveHoldings(server->Store(), "p1", h);
    }
    // A currency without an entry counts as 0.
    long long Balance(const char* currency) {
        const auto h = Devserver::LoadHoldings(server->Store(), options, "p1");
        const auto* v = h.at("currency").as_object().if_contains(currency);
        return v ? v->as_int64() : 0;
    }
    Engine::Json::Array Send(const char* route, Form form = {}) {
        // A new nonce for each request, "n1", "n2" and so on. Two equal claims in a row are thus
        // judged separately and not answered as a repeat.
        form["unique_nonce"] = "n" + std::to_string(++nonce);
        return Post(std::string("/qf_cashcontract/") + route + "/", form);
    }
    Engine::Json::Array Start(const char* token = "CashContractToken_1") {
        return Send("start_contract", {{"currency_id", token}});
    }
    Engine::Json::Array Claim(const char* contract = "CashContract_1") {
        return Send("claim_contract_rewards", {{"contract_id", contract}});
    }
    // Joins type and code of each message, as in "9000 0;3301 0;". One comparison then covers how
    // many messages came, their order and their results, and a refusal shows that no balances were
    // sent.
    static std::string Codes(const Engine::Json::Array& reply) {
        std::string codes;
        for (const auto& m : reply) {
            codes += std::to_string(m.as_array().at(0).as_int64()) + " " +
                     std::to_string(m.as_array().at(1).as_int64()) + ";";
        }
        return codes;
    }
    // The contract record of a reply's last message at its item.
    static Engine::Json::Object ContractOf(const Engine::Json::Array& reply, std::size_t item) {
        // Type and code fill elements 0 and 1, so item 0 is element 2. A start has its contract at
        // item 0, a claim at item 1.
        return reply.back().as_array().at(2 + item).as_object();
    }
    long long Now() const { return options.clock->NowUnixSeconds(); }

    int nonce = 0;
};

// Follows one token through info, start and first claim, and compares each reply with the store.
TEST_F(CashContractRoutes, AHeldTokenStartsItsContractOnceAndTheFirstDropIsClaimedAtOnce) {
    SetBalance("CashContractToken_1", 1);
    const auto info = Send("get_player_contract_info");
    ASSERT_EQ(Codes(info), "3300 0;");
    EXPECT_TRUE(info[0].as_array().at(2).as_array().empty()) << "no contract yet";

    const auto started = Start();
    ASSERT_EQ(Codes(started), "9000 0;3301 0;");
    // The update carries the new total, not the change: one token held and one spent gives 0, not
    // -1.
    EXPECT_EQ(started[0].as_array().at(2).as_object().at("Currency").as_object().at("CashContractToken_1"), 0);
    const auto contract = ContractOf(started, 0);
    EXPECT_EQ(contract.at("contract"), "CashContract_1");
    EXPECT_EQ(contract.at("start"), Now());
    EXPECT_EQ(contract.at("claims"), 0);
    EXPECT_EQ(contract.at("active"), true);
    EXPECT_EQ(Balance("CashContractToken_1"), 0);

    // The bag of the drop before the claim, its items in the balances once.
    const long long coins = Balance("SoftCurrency");
    // Both balances are noted before the claim because the amounts drawn are known only from its
    // reply.
    const long long gems = Balance("HardCurrency");
    const auto claimed = Claim();
    ASSERT_EQ(Codes(claimed), "9000 0;6500 0;3302 0;");
    const auto& opened = claimed[1].as_array().at(2).as_array();
    ASSERT_FALSE(opened.empty());
    const auto& update = claimed[0].as_array().at(2).as_object().at("Currency").as_object();
    long long drawnCoins = 0;
    // Coins may come in several items of the bag, so they are summed before the balance is
    // compared.
    for (const auto& item : opened) {
        EXPECT_EQ(item.as_object().at("bag_id"), "GB_Token");
        if (item.as_object().at("item_id") == "SoftCurrency") {
            drawnCoins += item.as_object().at("amount").as_int64();
        }
    }
    // Exact equality: a bag added twice, or only reported and never added, would fail here.
    EXPECT_EQ(Balance("SoftCurrency"), coins + drawnCoins);
    EXPECT_EQ(Balance("HardCurrency"), gems + 100) << "the first drop's bonus";
    // The total sent to the client must match the one stored.
    EXPECT_EQ(update.at("HardCurrency"), gems + 100);
    EXPECT_EQ(ContractOf(claimed, 1).at("claims"), 1);
    // The claim's time is what the wait for the next drop is measured from; here it equals the
    // start, as the clock has not moved.
    EXPECT_EQ(ContractOf(claimed, 1).at("time"), Now());

    // The running contract is what the info now lists, with nothing proposed.
    const auto after = Send("get_player_contract_info");
    ASSERT_EQ(after[0].as_array().at(2).as_array().size(), 1u);
    EXPECT_EQ(after[0].as_array().at(2).as_array()[0].as_object().at("claims"), 1);
    EXPECT_TRUE(after[0].as_array().at(3).as_object().empty());
}

TEST_F(CashContractRoutes, TheNextDropWaitsForTheIntervalAndTheLastFinishesTheContract) {
    SetBalance("CashContractToken_1", 1);
    ASSERT_EQ(Codes(Start()), "9000 0;3301 0;");
    ASSERT_EQ(Codes(Claim()), "9000 0;6500 0;3302 0;");
    const long long coins = Balance("SoftCurrency");
    // Refused with a lone message: no balances and no bag come before it.
    EXPECT_EQ(Codes(Claim()), "3302 -2903;");
    ASSERT_TRUE(options.clock->Advance(24h - 1s));
    EXPECT_EQ(Codes(Claim()), "3302 -2903;") << "a second early";
    EXPECT_EQ(Balance("SoftCurrency"), coins) << "a refusal gives nothing";
    for (int drop = 2; drop <= 7; ++drop) {
        // The clock already stands one second short of a day, so drop 2 needs just 1s to reach
        // 24h; each later drop needs a full day.
        ASSERT_TRUE(options.clock->Advance(drop == 2 ? 1s : 24h));
        const auto reply = Claim();
        ASSERT_EQ(Codes(reply), "9000 0;6500 0;3302 0;") << "drop " << drop;
        EXPECT_EQ(ContractOf(reply, 1).at("claims"), drop);
    }
    // Another full day passes first, so the refusal can only come from the seven claimed drops
    // (-2904) and not from the wait (-2903).
    ASSERT_TRUE(options.clock->Advance(24h));
    EXPECT_EQ(Codes(Claim()), "3302 -2904;");
    // A finished contract lets the next token start again.
    SetBalance("CashContractToken_1", 1);
    EXPECT_EQ(Codes(Start()), "9000 0;3301 0;");
}

TEST_F(CashContractRoutes, BadStartsAndClaimsAreRefusedAndKeepTheToken) {
    DevserverTest::ScratchDir scratch;
    // The extra row goes into a copy, so the other tests keep the original tables.
    ServeDataCopy(scratch, [](const std::filesystem::path& data) {
        // A second token that no contract row names.
        const auto file = data / "blueprints" / "db_Currency.json";
        auto rows = Devserver::ReadJsonFile(file).value();
        Engine::Json::Object orphan;
        orphan["CurrencyID"] = "CashContractToken_Orphan";
        orphan["CurrencyCategory"] = "CashContractToken";
        // The row has a token's category but no contract refers to it, which separates "is a
        // token" from "has a contract".
        rows.as_array().emplace_back(std::move(orphan));
        std::ofstream(file, std::ios::trunc) << Engine::Json::Write(rows);
    });
    // Set once the copy is being served, so that the amounts go into the store of the server now
    // in use. Both currencies are held, so neither refusal below can be put down to an empty
    // balance.
    SetBalance("CashContractToken_Orphan", 1);
    SetBalance("SoftCurrency", 10);
    // The codes tell the reasons apart: -34 for something that is no token, -2090 for a token not
    // held, -2901 where no contract is found. None of the rows starts a contract, so the last
    // still finds none.
    const struct Case {
        const char* what;
        const char* route;
        const char* key;
        const char* id;
        const char* codes;
    } cases[] = {
        {"a token no contract names", "start_contract", "currency_id", "CashContractToken_Orphan", "3301 -2901;"},
        {"a token the player lacks", "start_contract", "currency_id", "CashContractToken_1", "3301 -2090;"},
        {"a currency that is no token", "start_contract", "currency_id", "SoftCurrency", "3301 -34;"},
        {"no currency", "start_contract", "currency_id", "", "3301 -34;"},
        {"a claim without a contract", "claim_contract_rewards", "contract_id", "CashContract_1", "3302 -2901;"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Codes(Send(c.route, {{c.key, c.id}})), c.codes) << c.what;
    }
    EXPECT_EQ(Balance("CashContractToken_Orphan"), 1);
    EXPECT_EQ(Balance("SoftCurrency"), 10);

    // Two tokens, so the second start fails because a contract runs and not for want of a token.
    // The one left over shows that the refused start took nothing.
    SetBalance("CashContractToken_1", 2);
    ASSERT_EQ(Codes(Start()), "9000 0;3301 0;");
    EXPECT_EQ(Codes(Start()), "3301 -2900;") << "while a contract runs";
    EXPECT_EQ(Balance("CashContractToken_1"), 1);
    EXPECT_EQ(Codes(Claim("CashContract_2")), "3302 -2901;") << "another contract's claim";
}

// Draws must depend on the seed alone, which the two runs check by differing in date and nonces.
TEST_F(CashContractRoutes, AFreshServerWithTheSameSeedDrawsTheSameDrops) {
    std::vector<std::string> first;
    for (int run = 0; run < 2; ++run) {
        // A new server, but the same clock, which is not set back: the second run begins 48 hours
        // after the first, and its nonces go on from n5.
        Serve();
        SetBalance("CashContractToken_1", 1);
        ASSERT_EQ(Codes(Start()), "9000 0;3301 0;");
        std::vector<std::string> items;
        for (int drop = 0; drop < 3; ++drop) {
            // The first drop is due at the start; only later ones need a day.
            if (drop > 0) {
                ASSERT_TRUE(options.clock->Advance(24h));
            }
            const auto reply = Claim();
            ASSERT_EQ(Codes(reply), "9000 0;6500 0;3302 0;");
            for (const auto& item : reply[1].as_array().at(2).as_array()) {
                // Kept as text and in order, so a change of item, amount or sequence shows up.
                items.push_back(Engine::Json::Write(item));
            }
        }
        // Without this, two runs that drew nothing would count as equal.
        ASSERT_FALSE(items.empty());
        if (run == 0) {
            first = items;
        } else {
            EXPECT_EQ(items, first);
        }
    }
}

TEST_F(CashContractRoutes, TestHooksMoveTheContractAndPushTheirMessages) {
    // A plain unsigned request with an empty body; the player is named in the path and not by a
    // session.
    auto Hook = [this](const char* what) {
        return DevserverTest::Client(server->Port())
            .Post((std::string("/dev/cashcontract/p1/") + what).c_str(), "", "text/plain");
    };
    auto none = Hook("expedite");
    // The result is null when the request itself fails, so it is checked before the status is
    // read.
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 404) << "no contract to move";

    SetBalance("CashContractToken_1", 1);
    ASSERT_EQ(Codes(Start()), "9000 0;3301 0;");
    ASSERT_EQ(Codes(Claim()), "9000 0;6500 0;3302 0;");
    // Shows that the second drop is not due yet. The clock is never moved in this test, so the
    // later success comes from the hook alone.
    ASSERT_EQ(Codes(Claim()), "3302 -2903;");
    auto expedite = Hook("expedite");
    ASSERT_TRUE(expedite && expedite->status == 200);
    EXPECT_EQ(Engine::Json::Parse(expedite->body).as_array().at(0), 3303);
    EXPECT_EQ(Codes(Claim()), "9000 0;6500 0;3302 0;") << "the drop is due once expedited";

    auto finish = Hook("finish");
    ASSERT_TRUE(finish && finish->status == 200);
    const auto finished = Engine::Json::Parse(finish->body).as_array();
    EXPECT_EQ(finished.at(0), 3305);
    EXPECT_EQ(finished.at(2).as_array().at(0).as_object().at("active"), false);
    // Only two of the seven drops were claimed, yet the claim is answered like that of a completed
    // contract.
    EXPECT_EQ(Codes(Claim()), "3302 -2904;");

    auto removed = Hook("delete");
    ASSERT_TRUE(removed && removed->status == 200);
    EXPECT_EQ(Engine::Json::Parse(removed->body).as_array().at(0), 3304);
    // After the deletion the code changes from -2904 to -2901: the contract is gone, not just
    // finished.
    EXPECT_EQ(Codes(Claim()), "3302 -2901;");

    // Each hook's message went out on the player's channel.
    const auto [entries, next] = server->Server().GetPush().Read({"user_p1"}, 1, std::chrono::milliseconds(0));
    // Four hook calls but three entries: the first call, answered with 404, pushed nothing. The
    // count is asserted because the lines below index into the list.
    ASSERT_EQ(entries.size(), 3u);
    // The hook answers with the same text it pushes, so the two are compared character by
    // character.
    EXPECT_EQ(entries[0].text, expedite->body);
    EXPECT_EQ(entries[2].text, removed->body);
}

} // namespace
