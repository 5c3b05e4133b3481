// The city on the devserver: a new player's slots and buildings, builds and upgrades charged once
// from the server's tables, claims decided on the server's clock, speed-ups priced at its now,
// craft tiers drawn from its seeded stream, and refusals that answer the awaited type with a
// negative code and change nothing.
#include <gtest/gtest.h>

#include "DevserverTestUtil.h"
#include "devserver/CityRules.h"
#include "devserver/Clock.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

#include <string>
#include <vector>

namespace {

using Form = std::map<std::string, std::string>;
using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using Code = OrvCore::QuillfenErrorCode;

// The sample city's ids: the headquarters and the workshop a new player starts with.
constexpr const char* kHq = "jh-1";
// The workshop stands in Slot_10_03 of the new city. Its crafts and boosts are used by the tests
// that need a job which is neither a build nor an upgrade.
constexpr const char* kWorkshop = "jh-2";
// A slotter's id is "slotter-" followed by the player's id, so this one fits p1 only. Tests that
// play as someone else have to build the id from the player field.
constexpr const char* kSlotter = "slotter-p1";

// Tests drive the city by signed requests, and reach into the server's store where a request would
// not do: to set balances, to change the player, and to compare the holdings before and after a
// refusal.
class CityRoutes : public DevserverTest::SignedSession {
protected:
    CityRoutes() {
        // The clock stands still at a fixed time until Advance moves it, so a test can stop one
        // second before a job ends and then exactly at its end. The options share it with the
        // server, so it must be set before Serve.
        options.clock = std::make_shared<Devserver::Clock>(*Devserver::ParseUtcTime("2030-03-06T12:00:00Z"),
                                                         Devserver::Clock::Stopped{});
        Serve();
    }

    JArray City(const std::string& endpoint, Form form = {}) { return Post("/city/" + endpoint + "/", std::move(form)); }

    // "<type> <code>;" for each message of a reply.
    static std::string Codes(const JArray& reply) {
        // The type may be a number or a string; a number is written as JSON and a string without
        // quotes. [[9000,0,...],["city/get_slotter",0,...]] becomes "9000 0;city/get_slotter 0;".
        // Comparing the whole text thus checks the number and order of the messages too.
        std::string out;
        for (const auto& m : reply) {
            const auto& type = m.as_array().at(0);
            out += (type.is_string() ? std::string(type.as_string()) : Engine::Json::Write(type)) + " " +
                   Engine::Json::Write(m.as_array().at(1)) + ";";
        }
        return out;
    }
    // Element i (1 the first after the code) of the reply's city message.
    static const Engine::Json::Value& Element(const JArray& reply, std::size_t i) {
        // The city message is the last one, whether or not balances precede it. Items 0 and 1 are
        // the type and the code, so element 1 is item 2. The result refers into the reply, which
        // therefore has to outlive it.
        return reply.back().as_array().at(i + 1);
    }
    // The balances the reply's inventory update sends; empty without one.
    static JObject Update(const JArray& reply) {
        // An inventory update comes in front of the city message, so a reply of two messages has
        // one and a reply of one message has none.
        return reply.size() == 2 ? reply.front().as_array().at(2).as_object().at("Currency").as_object() : JObject();
    }

    // The raw text lets a test take a snapshot and show that a request changed nothing at all in
    // the holdings, balances and city alike. It is empty if nothing is stored.
    std::string HoldingsText() { return server->Store().Get("holdings:" + player).value_or(""); }
    static std::string Text(const Engine::Json::Value& v) { return v.is_string() ? std::string(v.as_string()) : Engine::Json::Write(v); }
    // Plays the session as another player, whose city is made afresh.
    void PlayAs(const std::string& id) {
        player = id;
        // Points the session N1 at the other id. The player field has to change with it, since the
        // holdings key and the slotter ids are made from it.
        server->Store().Put("session_player:N1", id);
    }
    // Forgets p1's holdings: the next request makes them (and the city) anew.
    void Forget() { server->Store().Put("holdings:" + player, "{}"); }
    JObject Holdings() { return Engine::Json::Parse(HoldingsText()).as_object(); }
    // Reads the stored holdings and not a reply, so it shows what was really kept. A currency the
    // player has never held counts as 0.
    long long Balance(const std::string& id) {
        const JObject holdings = Holdings();
        const auto* v = holdings.at("currency").as_object().if_contains(id);
        return v ? v->as_int64() : 0;
    }
    // Writes to the store directly, past the rules of the server. The get_slotter request comes
    // first because it makes the holdings of a new player; without it there would be nothing to
    // parse. Balances not named keep their values.
    void SetBalances(const std::map<std::string, long long>& balances) {
        City("get_slotter");
        JObject h = Holdings();
        for (const auto& [id, amount] : balances) {
            h["currency"].as_object()[id] = amount;
        }
        server->Store().Put("holdings:" + player, Engine::Json::Write(h));
    }
    // Enough of everything the tests spend. The oil stays at 500, well under the 800 that the
    // headquarters stores, so that produce claims have room to pay into.
    void Rich() {
        SetBalances({{"SoftCurrency", 100000}, {"HardCurrency", 10000}, {"SoftCurrency_Oil", 500}, {"Shard_Parts", 100}});
    }
    // The assertion ends this helper and not the calling test, as is usual for fatal assertions in
    // googletest; the test is still marked as failed.
    void Advance(long long seconds) { ASSERT_TRUE(options.clock->Advance(std::chrono::seconds(seconds))); }

    // Asks the server for the houses, so the result is the state as a client sees it. An unknown
    // id gives an empty object, on which the later reads of fields fail.
    JObject House(const std::string& uid) {
        const JArray reply = City("get_job_houses");
        for (const auto& h : Element(reply, 1).as_array()) {
            if (h.as_object().at("UniqueID").as_string() == uid) {
                return h.as_object();
            }
        }
        return JObject();
    }
    std::vector<std::string> JobTypes(const std::string& uid) {
        std::vector<std::string> types;
        const JObject house = House(uid);
        for (const auto& j : house.at("ActiveJobList").as_array()) {
            types.emplace_back(j.as_object().at("type").as_string());
        }
        return types;
    }
    // Uses the data copy with the edit applied, for tests that need other table values.
    void EditData(const std::function<void(const std::filesystem::path&)>& edit) {
        ServeDataCopy(scratch, edit);
    }
    // Changes the rows whose id matches. If none does, the table stays as it was without any
    // error, so a misspelt id shows only in the test's later expectations.
    void EditRow(const std::filesystem::path& data, const char* file, const std::string& id,
                 const std::function<void(JObject&)>& change) {
        DevserverTest::EditRows(data / "blueprints" / file, [&](JArray& rows) {
            for (auto& row : rows) {
                if (row.as_object().at("id").as_string() == id) {
                    change(row.as_object());
                }
            }
        });
    }

    DevserverTest::ScratchDir scratch;
    // The id the session starts with. PlayAs changes it together with the session's entry in the
    // store.
    std::string player = "p1";
};

// The first request makes the city and therefore carries balances, while the same request at the
// end finds the city in place and answers with the city message alone.
TEST_F(CityRoutes, ANewPlayerHasTheOwnedSlotsWithTheirBuildingsAtLevelOne) {
    const JArray reply = City("get_slotter");
    ASSERT_EQ(Codes(reply), "9000 0;city/get_slotter 0;");
    EXPECT_EQ(Update(reply).at("SoftCurrency_Oil_CurrentMax").as_int64(), 800) << "the headquarters' storage";
    const JObject& slotter = Element(reply, 1).as_object();
    EXPECT_EQ(slotter.at("UniqueID").as_string(), kSlotter);
    // Comparing the written JSON fixes the order of the fields and the null of the empty slot,
    // besides the values.
    EXPECT_EQ(Engine::Json::Write(slotter.at("SlotDict")),
              R"({"Slot_10_01":{"slot_type":"HQ","item_id":"jh-1"},"Slot_10_02":{"slot_type":"Production","item_id":null},)"
              R"("Slot_10_03":{"slot_type":"Workshop","item_id":"jh-2"}})")
        << "the slots of the group not yet unlocked are absent";
    const JArray houses = Element(City("get_job_houses"), 1).as_array();
    ASSERT_EQ(houses.size(), 2u);
    EXPECT_EQ(Engine::Json::Write(houses[0]),
              R"({"UniqueID":"jh-1","OwnerID":"p1","Level":1,"BaseDataID":"BLD_HQ","ActiveJobList":[]})");
    EXPECT_EQ(houses[1].as_object().at("BaseDataID").as_string(), "BLD_Crafting_Consumable");
    EXPECT_EQ(Codes(City("get_slotter")), "city/get_slotter 0;") << "an existing city sends no balances";
}

TEST_F(CityRoutes, AnUpgradeIsChargedOnceAndItsLevelArrivesWithTheClaimAfterItsEnd) {
    SetBalances({{"SoftCurrency", 10000}});
    // The fixed nonce lets the identical form be sent twice below, to show that a retry is
    // answered and not charged again.
    const Form upgrade{{"job_house_uid", kHq}, {"instantly", "False"}, {"unique_nonce", "u1"}};
    const JArray first = City("upgrade_job_house", upgrade);
    ASSERT_EQ(Codes(first), "9000 0;city/upgrade_job_house 0;");
    EXPECT_EQ(Update(first).at("SoftCurrency").as_int64(), 8000) << "the balance comes before the city message";
    // Element 1 of an upgrade reply is the house, element 2 the job and element 3 the rewards. The
    // build reply puts the slotter in front, so its indexes are one higher.
    EXPECT_EQ(Element(first, 2).as_object().at("duration").as_int64(), 3600);
    EXPECT_TRUE(Element(first, 3).is_null()) << "no rewards while the upgrade runs";
    EXPECT_EQ(City("upgrade_job_house", upgrade), first) << "a repeated nonce gets the kept reply";
    EXPECT_EQ(Balance("SoftCurrency"), 8000) << "and is not charged again";

    // One second short of the 3,600. Together with the single second added further down it shows
    // that a job may be claimed exactly at its end and not before.
    Advance(3599);
    const std::string before = HoldingsText();
    EXPECT_EQ(Codes(City("claim_job", {{"job_house_uid", kHq}, {"force_outcome", "False"}})),
              "city/claim_job " + std::to_string(OrvCore::Number(Code::PLAYERBUILDINGUPGRADEINPROGRESS)) + ";");
    EXPECT_EQ(HoldingsText(), before) << "an early claim changes nothing";

    Advance(1);
    const JArray claim = City("claim_job", {{"job_house_uid", kHq}, {"force_outcome", "False"}});
    ASSERT_EQ(Codes(claim), "city/claim_job 0;") << "the second level adds no storage: no balance changes";
    EXPECT_EQ(Element(claim, 1).as_object().at("type").as_string(), "Build") << "the claimed job";
    // The rewards of a finished level are a list of three: the new level, an object of results
    // named by reward kind, and a further list that is empty here.
    const JArray& rewards = Element(claim, 2).as_array();
    EXPECT_EQ(rewards.at(0).as_int64(), 2);
    const JObject& results = rewards.at(1).as_object();
    EXPECT_EQ(Engine::Json::Write(results.at("UnlockSlotGroup")),
              R"([["Slot_20_01",{"slot_type":"Production","item_id":null},null],)"
              R"(["Slot_20_02",{"slot_type":"Storage","item_id":null},null],)"
              R"(["Slot_20_03",{"slot_type":"Storage","item_id":null},null]])");
    EXPECT_TRUE(results.contains("AutoRunJob"));
    EXPECT_EQ(rewards.at(2).as_array().size(), 0u);
    const JObject& house = Element(claim, 3).as_object();
    EXPECT_EQ(house.at("Level").as_int64(), 2);
    EXPECT_EQ(JobTypes(kHq), std::vector<std::string>{"Produce"}) << "the new level's produce job runs";
    EXPECT_TRUE(Element(City("get_slotter"), 1).as_object().at("SlotDict").as_object().contains("Slot_20_02"));
    // The upgrade was replaced by a produce job when it was claimed, and no time has passed since.
    // The store is empty, so a second claim is refused and does not grant the level again.
    EXPECT_EQ(Codes(City("claim_job", {{"job_house_uid", kHq}})),
              "city/claim_job " + std::to_string(OrvCore::Number(Code::PLAYERBUILDINGUPGRADEINPROGRESS)) + ";")
        << "the level is granted once; the fresh produce job holds nothing yet";
    EXPECT_EQ(Balance("SoftCurrency"), 8000);
}

TEST_F(CityRoutes, AProduceClaimPaysWhatTheStoreHeldUpToItsCapacityAndRestarts) {
    Rich();
    // The instant upgrade brings the second level, whose produce job starts now. The first level
    // has no such job, so there would be nothing to claim.
    City("upgrade_job_house", {{"job_house_uid", kHq}, {"instantly", "True"}});
    struct Case {
        long long wait;
        long long paid;
    };
    // The store fills 100 oil over 600 s.
    for (const Case c : {Case{300, 50}, Case{1, 0}, Case{6, 1}, Case{599, 99}, Case{5000, 100}}) {
        // Read again in each round, so that each case checks its own payment whatever came before.
        const long long oil = Balance("SoftCurrency_Oil");
        Advance(c.wait);
        const JArray claim = City("claim_job", {{"job_house_uid", kHq}});
        if (c.paid == 0) {
            EXPECT_EQ(Codes(claim), "city/claim_job " + std::to_string(OrvCore::Number(Code::PLAYERBUILDINGUPGRADEINPROGRESS)) + ";")
                << "an empty store cannot be collected";
            continue;
        }
        ASSERT_EQ(Codes(claim), "9000 0;city/claim_job 0;") << c.wait;
        EXPECT_EQ(Element(claim, 2).as_array().at(0).as_object().at("amount").as_int64(), c.paid) << c.wait;
        EXPECT_EQ(Balance("SoftCurrency_Oil"), oil + c.paid) << c.wait;
        EXPECT_EQ(JobTypes(kHq), std::vector<std::string>{"Produce"});
        // The new run has another unique_id than the claimed one, which shows that the job was
        // replaced and not merely set back.
        EXPECT_NE(House(kHq).at("ActiveJobList").as_array().at(0).as_object().at("unique_id"),
                  Element(claim, 1).as_object().at("unique_id"))
            << "a fresh run";
    }
}

TEST_F(CityRoutes, ProduceBeyondTheStorageStaysInTheBuilding) {
    Rich();
    City("upgrade_job_house", {{"job_house_uid", kHq}, {"instantly", "True"}});
    // Leaves room for 30 oil. The store fills with 100 in the 600 s that follow, so 30 are paid
    // out and 70 have to stay; they become the base amount of the next run and are not lost.
    SetBalances({{"SoftCurrency_Oil", 770}}); // storage 800
    Advance(600);
    const JArray claim = City("claim_job", {{"job_house_uid", kHq}});
    EXPECT_EQ(Element(claim, 2).as_array().at(0).as_object().at("amount").as_int64(), 30);
    EXPECT_EQ(Balance("SoftCurrency_Oil"), 800);
    EXPECT_EQ(Engine::Json::Write(House(kHq).at("ActiveJobList").as_array().at(0).as_object().at("base_amounts")),
              R"({"SoftCurrency_Oil":70})");
}

// Checks that one request collects from the houses that have something to give, that a repeated
// nonce returns the kept reply, and that a new nonce right afterwards finds nothing.
TEST_F(CityRoutes, ClaimAllCollectsEachClaimableProduceJobOnce) {
    Rich();
    City("upgrade_job_house", {{"job_house_uid", kHq}, {"instantly", "True"}});
    Advance(120);
    const long long oil = Balance("SoftCurrency_Oil");
    const JArray all = City("claim_all_jobs", {{"unique_nonce", "a1"}});
    ASSERT_EQ(Codes(all), "9000 0;city/claim_all_jobs 0;");
    const JArray& claims = Element(all, 1).as_array();
    // The headquarters has the one produce job; the workshop has none and does not appear. An
    // entry lists the job, its rewards and the house. 120 s of the 600 give 20 of the 100 oil.
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].as_array().at(1).as_array().at(0).as_object().at("amount").as_int64(), 20);
    EXPECT_EQ(claims[0].as_array().at(2).as_object().at("UniqueID").as_string(), kHq);
    EXPECT_EQ(Balance("SoftCurrency_Oil"), oil + 20);
    EXPECT_EQ(City("claim_all_jobs", {{"unique_nonce", "a1"}}), all);
    // With nothing to collect the answer is an empty list, unlike claim_job, which refuses an
    // empty store.
    const JArray again = City("claim_all_jobs", {{"unique_nonce", "a2"}});
    EXPECT_EQ(Element(again, 1).as_array().size(), 0u) << "nothing more to collect";
    EXPECT_EQ(Balance("SoftCurrency_Oil"), oil + 20);
}

TEST_F(CityRoutes, InstantBuildsAndUpgradesFinishAtOnceForTheirCostAndFullSpeedUp) {
    Rich();
    // The headquarters' second level opens the storage plots.
    const JArray upgrade = City("upgrade_job_house", {{"job_house_uid", kHq}, {"instantly", "True"}});
    ASSERT_EQ(Codes(upgrade), "9000 0;city/upgrade_job_house 0;");
    // An instant upgrade takes the normal 2,000 coins and, on top, the gems that skipping the full
    // hour would cost, here 100.
    EXPECT_EQ(Update(upgrade).at("SoftCurrency").as_int64(), 100000 - 2000);
    EXPECT_EQ(Update(upgrade).at("HardCurrency").as_int64(), 10000 - 100);
    EXPECT_EQ(Element(upgrade, 1).as_object().at("Level").as_int64(), 2);
    // The finished job is returned with duration 0, and the rewards come in the same reply, so no
    // claim is needed.
    EXPECT_EQ(Element(upgrade, 2).as_object().at("duration").as_int64(), 0);
    EXPECT_EQ(Element(upgrade, 3).as_array().at(0).as_int64(), 2);
    EXPECT_EQ(JobTypes(kHq), std::vector<std::string>{"Produce"});

    const JArray build = City("build_job_house", {{"slotter_uid", kSlotter},
                                                  {"slot_id", "Slot_20_02"},
                                                  {"job_house_id", "BLD_Storage_Oil"},
                                                  {"instantly", "True"},
                                                  {"force_outcome", "False"}});
    ASSERT_EQ(Codes(build), "9000 0;city/build_job_house 0;");
    EXPECT_EQ(Update(build).at("SoftCurrency").as_int64(), 100000 - 2000 - 300);
    EXPECT_EQ(Update(build).at("HardCurrency").as_int64(), 10000 - 100 - 10) << "300 s to skip, past the free minute";
    // The second level of the headquarters adds no storage, so the limit rises by the 300 of the
    // new building alone, to 1,100.
    EXPECT_EQ(Update(build).at("SoftCurrency_Oil_CurrentMax").as_int64(), 800 + 300)
        << "the headquarters' first level and the storage";
    const std::string uid(Element(build, 2).as_object().at("UniqueID").as_string());
    // The slot holds the id of the new house. This ties the slotter in the reply to the house next
    // to it.
    EXPECT_EQ(Text(Element(build, 1).as_object().at("SlotDict").as_object().at("Slot_20_02").as_object().at("item_id")),
              uid);
    EXPECT_EQ(Element(build, 2).as_object().at("Level").as_int64(), 1);
    EXPECT_EQ(Element(build, 2).as_object().at("ActiveJobList").as_array().size(), 0u);
    EXPECT_EQ(Element(build, 3).as_object().at("duration").as_int64(), 0);
    // The rewards have the form that a claim would give: the level reached, the results by kind
    // and an empty list.
    EXPECT_EQ(Engine::Json::Write(Element(build, 4)), R"([1,{"WeaponLimit":10,"CurrencyLimit":{"SoftCurrency_Oil":300}},[]])");
}

// The oil rig's 30 s are within the free minute: built at once for its coins alone, and the plot it
// stands in takes no second building, charging nothing.
TEST_F(CityRoutes, AnInstantOilRigCostsItsCoinsOnlyAndItsPlotTakesNoSecondBuilding) {
    // The rig costs 5,000 of the 6,000 coins. The gems are there to show that none are taken,
    // because the whole build falls within the free time.
    SetBalances({{"SoftCurrency", 6000}, {"HardCurrency", 300}});
    const Form form{{"slotter_uid", kSlotter}, {"slot_id", "Slot_10_02"}, {"job_house_id", "BLD_Oil_Rig"},
                    {"instantly", "True"}, {"force_outcome", "False"}};
    const JArray build = City("build_job_house", form);
    ASSERT_EQ(Codes(build), "9000 0;city/build_job_house 0;");
    EXPECT_EQ(Balance("SoftCurrency"), 1000);
    EXPECT_EQ(Balance("HardCurrency"), 300);
    EXPECT_EQ(Element(build, 2).as_object().at("BaseDataID").as_string(), "BLD_Oil_Rig");
    EXPECT_EQ(Element(build, 2).as_object().at("Level").as_int64(), 1);

    // Refills the coins, so the second request could pay and is refused for the occupied plot
    // alone.
    SetBalances({{"SoftCurrency", 6000}});
    const std::string before = HoldingsText();
    EXPECT_EQ(Codes(City("build_job_house", form)),
              "city/build_job_house " + std::to_string(OrvCore::Number(Code::INVALIDINPUT)) + ";");
    EXPECT_EQ(HoldingsText(), before) << "a refused build charges nothing";
}

TEST_F(CityRoutes, ALevelUnlockingAGroupThatNoSlotNamesUnlocksTheOthers) {
    EditData([&](const std::filesystem::path& data) {
        // Adds to the real unlock of the second level one for a group that no slot belongs to. A
        // single bad table entry must not spoil the upgrade, nor the group that does exist.
        EditRow(data, "db_Buildings.json", "BLD_HQ_2", [](JObject& row) {
            JObject unlock;
            unlock["t"] = "UnlockSlotGroup";
            unlock["r"] = "G99";
            row["r"].as_array().emplace_back(unlock);
        });
    });
    Rich();
    const JArray upgrade = City("upgrade_job_house", {{"job_house_uid", kHq}, {"instantly", "True"}});
    ASSERT_EQ(Codes(upgrade), "9000 0;city/upgrade_job_house 0;");
    const JArray& unlocked = Element(upgrade, 3).as_array().at(1).as_object().at("UnlockSlotGroup").as_array();
    ASSERT_EQ(unlocked.size(), 3u) << "G20's slots; G99 is passed over with its data error";
    EXPECT_EQ(Text(unlocked[0].as_array().at(0)), "Slot_20_01");
}

// Follows a timed build from the order to the claim and shows, through an upgrade refused in
// between and accepted afterwards, that the player's one worker is held for that time.
TEST_F(CityRoutes, ABuildRunsOnItsWorkerAndItsClaimBringsLevelOne) {
    Rich();
    const JArray build = City("build_job_house", {{"slotter_uid", kSlotter},
                                                  {"slot_id", "Slot_10_02"},
                                                  {"job_house_id", "BLD_Oil_Rig"},
                                                  {"instantly", "False"}});
    ASSERT_EQ(Codes(build), "9000 0;city/build_job_house 0;");
    EXPECT_FALSE(Update(build).contains("HardCurrency"));
    const std::string uid(Element(build, 2).as_object().at("UniqueID").as_string());
    // The house stands in its slot at level 0 while it is being built; level 1 comes with the
    // claim. Until then the rewards are null.
    EXPECT_EQ(Element(build, 2).as_object().at("Level").as_int64(), 0);
    EXPECT_EQ(Element(build, 3).as_object().at("duration").as_int64(), 30);
    EXPECT_TRUE(Element(build, 4).is_null());
    EXPECT_EQ(Codes(City("upgrade_job_house", {{"job_house_uid", kHq}})),
              "city/upgrade_job_house " + std::to_string(OrvCore::Number(Code::NOTENOUGHBUILDERS)) + ";")
        << "the one worker builds";
    Advance(30);
    const JArray claim = City("claim_job", {{"job_house_uid", uid}});
    EXPECT_EQ(Element(claim, 2).as_array().at(0).as_int64(), 1);
    EXPECT_EQ(Codes(City("upgrade_job_house", {{"job_house_uid", kHq}})), "9000 0;city/upgrade_job_house 0;");
}

// A refused request answers the awaited type with its code and leaves the holdings as they were.
TEST_F(CityRoutes, RefusalsChangeNothing) {
    EditData([&](const std::filesystem::path& data) {
        // A building no level unlocks.
        DevserverTest::EditRows(data / "blueprints" / "db_Buildings.json", [](JArray& rows) {
            // Copies an existing row, so the new one has all the fields a row needs, and changes
            // only what the case is about. It has to be a copy: the row is added to the same
            // array, and growing that may move its elements.
            JObject row = rows.back().as_object();
            row["id"] = "BLD_Locked_1";
            row["bid"] = "BLD_Locked";
            row["t"] = "Production";
            rows.emplace_back(row);
        });
        // A recipe the workshop offers whose cost does not read.
        DevserverTest::EditRows(data / "blueprints" / "db_BuildingJobs.json", [](JArray& rows) {
            JObject row = rows.front().as_object();
            row["id"] = "Craft_Bad";
            row["t"] = "Craft";
            // The amount is no number, so the cost of this row cannot be read.
            row["c"] = "SoftCurrency_Oil:lots";
            rows.emplace_back(row);
        });
        // Lets the workshop offer the bad recipe. Otherwise the request would be refused because
        // the job is not unlocked, and the unreadable row would not be reached.
        EditRow(data, "db_Buildings.json", "BLD_Crafting_Consumable_1", [](JObject& row) {
            JObject unlock;
            unlock["t"] = "UnlockJob";
            unlock["r"] = "Craft_Bad";
            row["r"].as_array().emplace_back(unlock);
        });
    });
    // setUp brings the fresh city into the state the case needs. It runs before the snapshot, so
    // its own charges do not count as changes made by the refused request.
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::string endpoint;
        Form form;
        Code code;
    };
    const auto rich = [this] { Rich(); };
    // The running upgrade also occupies the one worker, so this state serves the cases about a
    // busy house as well as those about a missing builder.
    const auto upgrading = [this] {
        Rich();
        City("upgrade_job_house", {{"job_house_uid", kHq}});
    };
    const auto crafting = [this] {
        Rich();
        City("start_job", {{"job_house_uid", kWorkshop}, {"job_id", "Craft_Nitro_1"}});
    };
    const auto boosting = [this] {
        Rich();
        City("start_job", {{"job_house_uid", kWorkshop}, {"job_id", "Job_Boost_CityWorker_1"}});
    };
    // Both levels of the headquarters and an oil rig: the rig's cap of one is reached.
    const auto rigged = [this] {
        Rich();
        City("upgrade_job_house", {{"job_house_uid", kHq}, {"instantly", "True"}});
        City("build_job_house", {{"slotter_uid", "slotter-" + player},
                                 {"slot_id", "Slot_10_02"},
                                 {"job_house_id", "BLD_Oil_Rig"},
                                 {"instantly", "True"}});
    };
    // Keeps a new player's own balances, which do not cover the upgrade in the shortfall case. The
    // swaps and the slot requests do not depend on balances.
    const auto none = [] {};
    auto build = [](const char* slotter, const char* slot, const char* building) {
        return Form{{"slotter_uid", slotter}, {"slot_id", slot}, {"job_house_id", building}, {"instantly", "False"}};
    };
    // A form that names kSlotter means the slotter of whichever player runs the case; the loop
    // below puts in the right id. "slotter-p2" is left alone and so remains the slotter of
    // somebody else.
    const std::vector<Case> cases = {
        {"another slotter", rich, "build_job_house", build("slotter-p2", "Slot_10_02", "BLD_Oil_Rig"),
         Code::PLAYERBUILDINGNOTFOUND},
        {"a slot not yet unlocked", rich, "build_job_house", build(kSlotter, "Slot_20_02", "BLD_Storage_Oil"),
         Code::PLAYERBUILDINGNOTFOUND},
        {"an occupied slot", rich, "build_job_house", build(kSlotter, "Slot_10_03", "BLD_Crafting_Consumable"),
         Code::INVALIDINPUT},
        {"a type that does not fit", rich, "build_job_house", build(kSlotter, "Slot_10_02", "BLD_Storage_Oil"),
         Code::INVALIDINPUT},
        {"the number cap", rigged, "build_job_house", build(kSlotter, "Slot_20_01", "BLD_Oil_Rig"),
         Code::INCORRECTBUILDINGLEVEL},
        {"a locked building", rich, "build_job_house", build(kSlotter, "Slot_10_02", "BLD_Locked"),
         Code::INCORRECTBUILDINGLEVEL},
        {"an unknown building", rich, "build_job_house", build(kSlotter, "Slot_10_02", "BLD_Nothing"),
         Code::BLUEPRINTNOTFOUND},
        {"no free worker", upgrading, "build_job_house", build(kSlotter, "Slot_10_02", "BLD_Oil_Rig"),
         Code::NOTENOUGHBUILDERS},
        {"a shortfall", none, "upgrade_job_house", {{"job_house_uid", kHq}}, Code::NOTENOUGHRESOURCES},
        {"an unknown house", rich, "upgrade_job_house", {{"job_house_uid", "jh-99"}}, Code::PLAYERBUILDINGNOTFOUND},
        {"the level cap", rich, "upgrade_job_house", {{"job_house_uid", kWorkshop}}, Code::INCORRECTBUILDINGLEVEL},
        {"an upgrade running", upgrading, "upgrade_job_house", {{"job_house_uid", kHq}, {"instantly", "True"}},
         Code::PLAYERBUILDINGUPGRADEINPROGRESS},
        {"a craft running", crafting, "start_job", {{"job_house_uid", kWorkshop}, {"job_id", "Craft_Nitro_1"}},
         Code::PLAYERBUILDINGUPGRADEINPROGRESS},
        {"a job not unlocked", rich, "start_job", {{"job_house_uid", kHq}, {"job_id", "Craft_Nitro_1"}},
         Code::INCORRECTBUILDINGLEVEL},
        {"a job of no row", rich, "start_job", {{"job_house_uid", kWorkshop}, {"job_id", "Craft_None"}},
         Code::BLUEPRINTNOTFOUND},
        {"a job row that does not read", rich, "start_job", {{"job_house_uid", kWorkshop}, {"job_id", "Craft_Bad"}},
         Code::BLUEPRINTNOTFOUND},
        {"a material short", [this] { SetBalances({{"SoftCurrency", 1000}, {"Shard_Parts", 2}}); }, "start_job",
         {{"job_house_uid", kWorkshop}, {"job_id", "Craft_Nitro_1"}}, Code::NOTENOUGHRESOURCES},
        {"an instant boost", rich, "start_job",
         {{"job_house_uid", kWorkshop}, {"job_id", "Job_Boost_CityWorker_1"}, {"instantly", "True"}}, Code::CANNOTBESPEDUP},
        {"an early craft claim", crafting, "claim_job", {{"job_house_uid", kWorkshop}}, Code::PLAYERBUILDINGUPGRADEINPROGRESS},
        {"a claim of no job", rich, "claim_job", {{"job_house_uid", kWorkshop}}, Code::INVALIDINPUT},
        {"a boost speed-up", boosting, "speed_up_job", {{"job_house_uid", kWorkshop}}, Code::CANNOTBESPEDUP},
        {"a speed-up short of gems", [this] {
             // The upgrade is started while the player is rich and the gems are removed
             // afterwards. With the full hour left, skipping it is not free, so the empty balance
             // is what stops it.
             Rich();
             City("upgrade_job_house", {{"job_house_uid", kHq}});
             SetBalances({{"HardCurrency", 0}});
         },
         "speed_up_job", {{"job_house_uid", kHq}}, Code::NOTENOUGHRESOURCES},
        {"repeats past the limit", crafting, "repeat_job", {{"job_house_uid", kWorkshop}, {"count", "4"}}, Code::INVALIDINPUT},
        {"repeats below the runs done", crafting, "repeat_job", {{"job_house_uid", kWorkshop}, {"count", "-1"}},
         Code::INVALIDINPUT},
        {"repeats of a build", upgrading, "repeat_job", {{"job_house_uid", kHq}, {"count", "1"}}, Code::INVALIDINPUT},
        {"a cancelled build", upgrading, "cancel_job", {{"job_house_uid", kHq}}, Code::INVALIDINPUT},
        {"a swap in another slotter", none, "swap_slots",
         {{"slotter_uid", "slotter-p2"}, {"slot_id1", "Slot_10_03"}, {"slot_id2", "Slot_10_02"}}, Code::PLAYERBUILDINGNOTFOUND},
        {"a swap with itself", none, "swap_slots",
         {{"slotter_uid", kSlotter}, {"slot_id1", "Slot_10_03"}, {"slot_id2", "Slot_10_03"}}, Code::INVALIDINPUT},
        {"a permanent building moved", none, "swap_slots",
         {{"slotter_uid", kSlotter}, {"slot_id1", "Slot_10_01"}, {"slot_id2", "Slot_10_02"}}, Code::INVALIDINPUT},
        {"an empty slot moved", none, "swap_slots",
         {{"slotter_uid", kSlotter}, {"slot_id1", "Slot_10_02"}, {"slot_id2", "Slot_10_03"}}, Code::INVALIDINPUT},
        {"a building moved where it does not fit", none, "swap_slots",
         {{"slotter_uid", kSlotter}, {"slot_id1", "Slot_10_03"}, {"slot_id2", "Slot_10_02"}}, Code::INVALIDINPUT},
        {"construct_job_house", rich, "construct_job_house", {{"job_house_id", "BLD_Storage_Oil"}}, Code::NOTFOUND},
        {"fill_slot", none, "fill_slot", {{"slot_id", "Slot_10_02"}, {"item_id", "x"}}, Code::NOTFOUND},
        {"empty_slot", none, "empty_slot", {{"slot_id", "Slot_10_03"}}, Code::NOTFOUND},
        {"unlock_slot", none, "unlock_slot", {{"slot_id", "Slot_20_01"}}, Code::NOTFOUND},
        {"unlock_slot_group", none, "unlock_slot_group", {{"slot_group_id", "G20"}}, Code::NOTFOUND},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A player of its own for each case gives it an untouched city, so jobs and buildings of
        // one case cannot influence the next.
        PlayAs("refused-" + std::to_string(++n));
        Form form = c.form;
        if (form.count("slotter_uid") && form["slotter_uid"] == kSlotter) {
            form["slotter_uid"] = "slotter-" + player;
        }
        // Makes the city before the snapshot. Otherwise the refused request itself would create it
        // in the cases without a set-up, and both the reply and the holdings would differ.
        City("get_slotter");
        c.setUp();
        const std::string before = HoldingsText();
        const JArray reply = City(c.endpoint, form);
        // The expected text has a single message, so this also checks that no inventory update is
        // sent with a refusal.
        EXPECT_EQ(Codes(reply), "city/" + c.endpoint + " " + std::to_string(OrvCore::Number(c.code)) + ";") << c.what;
        EXPECT_EQ(HoldingsText(), before) << c.what;
    }
}

TEST_F(CityRoutes, ASwapMovesBothBuildingsAndKeepsTheSlotTypes) {
    // A second workshop plot for the workshop to move to.
    EditData([&](const std::filesystem::path& data) {
        // Both plots now have the type Workshop. With the tables as they are the same move is
        // refused, as one of the cases above shows.
        EditRow(data, "db_CitySlots.json", "Slot_10_02", [](JObject& row) { row["t"] = "Workshop"; });
    });
    City("get_slotter");
    const JArray swap = City("swap_slots", {{"slotter_uid", kSlotter}, {"slot_id1", "Slot_10_03"}, {"slot_id2", "Slot_10_02"}});
    ASSERT_EQ(Codes(swap), "city/swap_slots 0;");
    const JObject& slots = Element(swap, 1).as_object().at("SlotDict").as_object();
    EXPECT_EQ(Text(slots.at("Slot_10_02").as_object().at("item_id")), kWorkshop);
    EXPECT_TRUE(slots.at("Slot_10_03").as_object().at("item_id").is_null());
    // The type belongs to the plot and stays behind when the building leaves. The last two
    // elements repeat the two slot ids in the order in which the request gave them.
    EXPECT_EQ(Text(slots.at("Slot_10_03").as_object().at("slot_type")), "Workshop");
    EXPECT_EQ(Text(Element(swap, 2)), "Slot_10_03");
    EXPECT_EQ(Text(Element(swap, 3)), "Slot_10_02");
}

// The sample city's road to more oil storage: the headquarters' second level opens the storage
// plots, the silo built there on the clock adds its storage once claimed, and a move is refused
// into a permanent plot or one of another type, accepted into another storage plot.
TEST_F(CityRoutes, TheSiloIsBuiltOnTheClockAddsItsStorageAndMovesOnlyToAnotherStoragePlot) {
    Rich();
    ASSERT_EQ(Codes(City("upgrade_job_house", {{"job_house_uid", kHq}, {"instantly", "True"}})),
              "9000 0;city/upgrade_job_house 0;");
    // Read after the instant upgrade, so the difference below is the price of the silo alone.
    const long long coins = Balance("SoftCurrency");
    const JArray build = City("build_job_house", {{"slotter_uid", kSlotter},
                                                  {"slot_id", "Slot_20_02"},
                                                  {"job_house_id", "BLD_Silo"},
                                                  {"instantly", "False"}});
    ASSERT_EQ(Codes(build), "9000 0;city/build_job_house 0;");
    EXPECT_EQ(Balance("SoftCurrency"), coins - 500);
    EXPECT_EQ(Element(build, 3).as_object().at("duration").as_int64(), 1800);
    const std::string silo(Element(build, 2).as_object().at("UniqueID").as_string());
    Advance(1800);
    const JArray claim = City("claim_job", {{"job_house_uid", silo}});
    ASSERT_EQ(Codes(claim), "9000 0;city/claim_job 0;");
    // The 800 of the headquarters and the 500 of the silo. The limit arrives with the claim, which
    // is why that reply has an inventory update although nothing is paid out.
    EXPECT_EQ(Update(claim).at("SoftCurrency_Oil_CurrentMax").as_int64(), 800 + 500);
    EXPECT_EQ(Element(claim, 3).as_object().at("Level").as_int64(), 1);

    const std::string before = HoldingsText();
    // Slot_10_01 holds the permanent headquarters, and Slot_20_01 is an empty plot of type
    // Production, so the two stand for the two reasons to refuse.
    for (const char* other : {"Slot_10_01", "Slot_20_01"}) {
        const JArray refused =
            City("swap_slots", {{"slotter_uid", kSlotter}, {"slot_id1", "Slot_20_02"}, {"slot_id2", other}});
        ASSERT_EQ(refused.size(), 1u) << other;
        EXPECT_LT(refused.back().as_array().at(1).as_int64(), 0) << other;
    }
    EXPECT_EQ(HoldingsText(), before) << "a refused move changes nothing";
    const JArray moved = City("swap_slots", {{"slotter_uid", kSlotter}, {"slot_id1", "Slot_20_02"}, {"slot_id2", "Slot_20_03"}});
    ASSERT_EQ(Codes(moved), "city/swap_slots 0;");
    const JObject& slots = Element(moved, 1).as_object().at("SlotDict").as_object();
    EXPECT_EQ(Text(slots.at("Slot_20_03").as_object().at("item_id")), silo);
}

// The speed-up price at the server's now, by the table's steps: full price 100 gems for an hour.
TEST(CitySpeedUpPrice, FollowsTheStepsOfTheRemainingTime) {
    // step and free are in seconds. With step 0 the remaining time is not rounded, and with free 0
    // nothing is free.
    struct Case {
        std::uint32_t remaining;
        std::uint32_t duration;
        int step;
        float free;
        long long price;
    };
    // The remaining time is rounded up to whole steps and the price rounded down. 1,000 s make 17
    // steps of 60, or 1,020 s, and 100 * 1,020 / 3,600 gives 28; without steps it is 27. 60 s are
    // still free, but 61 s are priced in full as two steps, which gives 3. 7,000 s of several runs
    // cost more than the price of one hour, and a duration of 0 costs nothing.
    for (const Case c : {Case{1000, 3600, 60, 0, 28}, Case{1000, 3600, 0, 0, 27}, Case{30, 3600, 60, 60, 0},
                         Case{60, 3600, 60, 60, 0}, Case{61, 3600, 60, 60, 3}, Case{7000, 3600, 60, 0, 195},
                         Case{3600, 3600, 60, 0, 100}, Case{0, 0, 60, 0, 0}}) {
        const auto price = Devserver::City::SpeedUpPrice({{"HardCurrency", 100}}, c.remaining, c.duration, c.step, c.free);
        ASSERT_EQ(price.size(), 1u) << "a free speed-up keeps the currency, at 0";
        EXPECT_EQ(price[0].second, c.price) << c.remaining << " s left of " << c.duration << ", step " << c.step;
    }
}

TEST_F(CityRoutes, ASpeedUpIsPricedAtTheServersNow) {
    EditData([&](const std::filesystem::path& data) {
        // Takes the free time away, so that the remaining time alone decides the prices below.
        EditRow(data, "db_CityParams.json", "SpeedUpFreeThreshold", [](JObject& row) { row["v"] = "0"; });
        // A craft of an hour a run, to price several runs.
        EditRow(data, "db_BuildingJobs.json", "Craft_Nitro_1", [](JObject& row) {
            row["secs"] = 3600;
            row["su"] = "HardCurrency:100";
        });
    });
    Rich();
    City("upgrade_job_house", {{"job_house_uid", kHq}});
    // Leaves 1,000 s of the hour, the first case of the price table above: 28 gems.
    Advance(2600);
    const JArray build = City("speed_up_job", {{"job_house_uid", kHq}, {"force_outcome", "False"}});
    ASSERT_EQ(Codes(build), "9000 0;city/speed_up_job 0;");
    EXPECT_EQ(Update(build).at("HardCurrency").as_int64(), 10000 - 28) << "1000 s left";
    EXPECT_EQ(Element(build, 2).as_array().at(0).as_int64(), 2) << "the level comes as with a claim";
    EXPECT_EQ(House(kHq).at("Level").as_int64(), 2);

    City("start_job", {{"job_house_uid", kWorkshop}, {"job_id", "Craft_Nitro_1"}});
    // One repeat makes two runs, 7,200 s in all. After 200 s there are 7,000 left, and they are
    // priced together at 195, measured against the duration of a single run.
    ASSERT_EQ(Codes(City("repeat_job", {{"job_house_uid", kWorkshop}, {"count", "1"}})), "9000 0;city/repeat_job 0;");
    Advance(200);
    const long long gems = Balance("HardCurrency");
    const JArray craft = City("speed_up_job", {{"job_house_uid", kWorkshop}});
    ASSERT_EQ(Codes(craft), "9000 0;city/speed_up_job 0;");
    EXPECT_EQ(Balance("HardCurrency"), gems - 195) << "7000 s left over both runs";
    EXPECT_EQ(Element(craft, 2).as_array().at(0).as_array().size(), 2u) << "both runs' tiers";
    EXPECT_EQ(House(kWorkshop).at("ActiveJobList").as_array().size(), 0u);
}

// The tiers of three runs claimed, as "tier tier tier".
std::string ClaimedTiers(const JArray& claim) {
    // Walks to the reward pairs of the city message and takes the second item of each, the tier. A
    // space follows the last tier as well, so three first tiers read "0 0 0 ".
    std::string tiers;
    for (const auto& pair : claim.back().as_array().at(3).as_array().at(0).as_array()) {
        tiers += std::to_string(pair.as_array().at(1).as_int64()) + " ";
    }
    return tiers;
}

TEST_F(CityRoutes, CraftTiersComeFromTheSeededStreamAndAForcedOutcomeOnlyBeforeTheTutorialEnds) {
    // Weights that make three first tiers in a row rare, so that a forced outcome shows.
    EditData([&](const std::filesystem::path& data) {
        EditRow(data, "db_ImprovableReward.json", "IR_Nitro", [](JObject& row) {
            // The first tier now has a weight of 1 in 100, so three of them in a row by chance are
            // about one in a million. A result of "0 0 0 " can then be put down to the forced
            // outcome.
            auto& tiers = row["r"].as_array();
            tiers[0].as_object()["w"] = 1;
            tiers[1].as_object()["w"] = 50;
            tiers[2].as_object()["w"] = 49;
        });
    });
    // One start and two repeats are three runs of 600 s, finished after the 1,800 s. Rich also
    // makes the city if it was forgotten, so the lambda can follow Forget directly.
    auto threeRuns = [this](const char* force) {
        Rich();
        City("start_job", {{"job_house_uid", kWorkshop}, {"job_id", "Craft_Nitro_1"}});
        EXPECT_EQ(Codes(City("repeat_job", {{"job_house_uid", kWorkshop}, {"count", "2"}})), "9000 0;city/repeat_job 0;");
        Advance(1800);
        return City("claim_job", {{"job_house_uid", kWorkshop}, {"force_outcome", force}});
    };
    City("get_slotter");
    // A new player may already hold some of the product, so the claim is measured against this and
    // not against zero.
    const long long held = Balance("Consumable_Nitro");
    const JArray first = threeRuns("False");
    ASSERT_EQ(Codes(first), "9000 0;city/claim_job 0;");
    EXPECT_EQ(Text(Element(first, 2).as_array().at(1)), "IR_Nitro");
    const std::string tiers = ClaimedTiers(first);
    EXPECT_NE(tiers, "0 0 0 ");
    long long nitro = held;
    // A run of tier t pays t + 1 pieces. The sum over the three runs must match the stored
    // balance, so the tiers shown and the goods paid cannot drift apart.
    for (const auto& pair : Element(first, 2).as_array().at(0).as_array()) {
        const long long tier = pair.as_array().at(1).as_int64();
        EXPECT_EQ(pair.as_array().at(0).as_object().at("amount").as_int64(), tier + 1) << "the tier's output";
        nitro += tier + 1;
    }
    EXPECT_EQ(Balance("Consumable_Nitro"), nitro);
    EXPECT_EQ(House(kWorkshop).at("ActiveJobList").as_array().size(), 0u);

    // With the holdings emptied the draws begin again from the start, although the server keeps
    // running. That makes this run comparable with the first.
    Forget();
    EXPECT_EQ(ClaimedTiers(threeRuns("False")), tiers) << "the same seed draws the same tiers";

    Forget();
    EXPECT_EQ(ClaimedTiers(threeRuns("True")), "0 0 0 ") << "forced during the tutorial";

    Forget();
    // Makes the city first and then ends the tutorial before any craft is started. The request
    // still asks for the forced outcome, but the tiers are those of the unforced first run.
    City("get_slotter");
    ASSERT_EQ(Post("/kq_multiplayer/end_tutorial/", {}).size(), 0u);
    EXPECT_EQ(ClaimedTiers(threeRuns("True")), tiers) << "after the tutorial the request cannot choose";

    Forget();
    options.seed = 2;
    Serve();
    // Compares six draws and not three. A different seed may by chance repeat one group of three,
    // and both groups would have to match for the check to fail.
    EXPECT_NE(ClaimedTiers(threeRuns("False")) + ClaimedTiers(threeRuns("False")), tiers + tiers)
        << "another seed, another stream";
}

TEST_F(CityRoutes, ACraftClaimKeepsTheRunsLeftStartedAfterTheRunsTaken) {
    Rich();
    City("start_job", {{"job_house_uid", kWorkshop}, {"job_id", "Craft_Nitro_1"}});
    const long long start = House(kWorkshop).at("ActiveJobList").as_array().at(0).as_object().at("start_time").as_int64();
    City("repeat_job", {{"job_house_uid", kWorkshop}, {"count", "2"}});
    // Two runs of 600 s are finished and the third is 50 s old. The claim takes the two and must
    // leave those 50 s in place.
    Advance(1250);
    const JArray claim = City("claim_job", {{"job_house_uid", kWorkshop}});
    ASSERT_EQ(Codes(claim), "9000 0;city/claim_job 0;");
    EXPECT_EQ(Element(claim, 2).as_array().at(0).as_array().size(), 2u) << "two runs done";
    const JObject left = House(kWorkshop).at("ActiveJobList").as_array().at(0).as_object();
    EXPECT_EQ(left.at("repeats").as_int64(), 0);
    // The remaining run counts from the end of the second, 1,200 s after the start, and not from
    // the moment of the claim. The 550 s added below then complete it exactly.
    EXPECT_EQ(left.at("start_time").as_int64(), start + 1200);
    EXPECT_EQ(Text(left.at("unique_id")), Text(Element(claim, 1).as_object().at("unique_id")));
    Advance(550);
    EXPECT_EQ(Element(City("claim_job", {{"job_house_uid", kWorkshop}}), 2).as_array().at(0).as_array().size(), 1u);
    EXPECT_EQ(House(kWorkshop).at("ActiveJobList").as_array().size(), 0u);
}

// A boost job from the workshop is followed through three places: the event in the reply, the
// calendar, and the extra worker it provides.
TEST_F(CityRoutes, ABoostRunsInTheCalendarAndLendsAWorkerUntilCancelled) {
    Rich();
    const JArray start = City("start_job", {{"job_house_uid", kWorkshop}, {"job_id", "Job_Boost_CityWorker_1"}});
    ASSERT_EQ(Codes(start), "9000 0;city/start_job 0;");
    const JObject event = Element(start, 4).as_object();
    EXPECT_EQ(Text(event.at("event_id")), "Boost_CityWorker_001");
    EXPECT_EQ(event.at("duration").as_int64(), 3600);
    // Collects the ids of the calendar as the client would receive them, so that the event's
    // presence and later its absence can be checked by a search.
    auto calendar = [this] {
        std::string ids;
        const auto reply = Post("/event_calendar/get_calendar/", {});
        for (const auto& e : reply.at(0).as_array().at(2).as_array()) {
            ids += Text(e.as_object().at("unique_id")) + " ";
        }
        return ids;
    };
    EXPECT_NE(calendar().find(Text(event.at("unique_id"))), std::string::npos);

    // Two builds at once on the held worker and the boost's.
    EXPECT_EQ(Codes(City("upgrade_job_house", {{"job_house_uid", kHq}})), "9000 0;city/upgrade_job_house 0;");
    EXPECT_EQ(Codes(City("build_job_house", {{"slotter_uid", kSlotter},
                                             {"slot_id", "Slot_10_02"},
                                             {"job_house_id", "BLD_Oil_Rig"}})),
              "9000 0;city/build_job_house 0;");

    const JArray cancel = City("cancel_job", {{"job_house_uid", kWorkshop}});
    // The reply is the city message alone, with no balances in front. The job comes back with
    // duration 0, and the calendar no longer lists its event.
    ASSERT_EQ(Codes(cancel), "city/cancel_job 0;") << "nothing refunded";
    EXPECT_EQ(Element(cancel, 2).as_object().at("duration").as_int64(), 0);
    EXPECT_EQ(calendar().find(Text(event.at("unique_id"))), std::string::npos);
}

// Bought builder time runs as the worker boost: the first purchase starts the event at now, a
// second lengthens it; the gems go once per purchase (a retried nonce is answered from the cache)
// and no worker balance appears.
TEST_F(CityRoutes, BuilderTimeBoughtWithGemsStartsThenLengthensTheWorkerBoost) {
    SetBalances({{"HardCurrency", 100}});
    const long long workers = Balance("CityWorker");
    // Asks for 600 s of builder time, which costs 10 gems. The nonce is a parameter because a
    // retry has to repeat it and a new purchase has to change it.
    auto buy = [this](const char* nonce) {
        return Post("/qf_userdata/convert_user_currency/", {{"package_id", "Conversion_HC_to_CityWorker"},
                                                            {"override_to_amount", "600"},
                                                            {"unique_nonce", nonce}});
    };
    // Reads the events kept in the holdings, including those that are over, and returns copies. A
    // list longer than one therefore means that a new event was started and not an old one
    // lengthened.
    auto workerEvents = [this] {
        std::vector<JObject> out;
        const JObject holdings = Holdings();
        for (const auto& kept : holdings.at("city").as_object().at("events").as_array()) {
            const JObject& event = kept.as_object().at("event").as_object();
            if (Text(event.at("event_id")) == "Boost_CityWorker_001") {
                out.push_back(event);
            }
        }
        return out;
    };
    const JArray first = buy("w1");
    ASSERT_EQ(first.at(0).as_array().at(2).as_object().at("Currency").as_object().at("HardCurrency").as_int64(), 90);
    EXPECT_EQ(buy("w1"), first) << "a retry charges nothing more";
    ASSERT_EQ(workerEvents().size(), 1u);
    EXPECT_EQ(workerEvents()[0].at("duration").as_int64(), 600);
    EXPECT_EQ(workerEvents()[0].at("start").as_int64(), options.clock->NowUnixSeconds());

    // 500 s of the first purchase are still to run. The second is added to the same event, whose
    // duration becomes 600 + 600 and whose beginning stays where it was.
    Advance(100);
    buy("w2");
    ASSERT_EQ(workerEvents().size(), 1u) << "the running boost is lengthened";
    EXPECT_EQ(workerEvents()[0].at("duration").as_int64(), 1200);
    EXPECT_EQ(Balance("HardCurrency"), 80);
    EXPECT_EQ(Balance("CityWorker"), workers);

    // Once it has run out, the next purchase starts a new one.
    Advance(1200);
    buy("w3");
    ASSERT_EQ(workerEvents().size(), 2u);
    EXPECT_EQ(workerEvents()[1].at("start").as_int64(), options.clock->NowUnixSeconds());
}

} // namespace

// Calendar boosts run the city's jobs as the client reckons them: build and craft boosts shorten
// the job for the time they are in force, rate boosts fill a store faster and capacity boosts
// make it larger. Each case serves a data copy with one boost row in the calendar fixture.
class CityBoosts : public CityRoutes {
protected:
    // A boost row of the buff and value for the keys, in the calendar from `start` for `duration`
    // seconds after the clock's start; the clock starts afresh.
    void ServeWithBoost(const DevserverTest::ScratchDir& dir, const std::string& buff, const std::string& value,
                        const std::string& keys, long long start, long long duration) {
        // Goes back to the plain data first, so that a test calling this in a loop copies the
        // tables without the boost row of the case before it.
        options.dataDir = original;
        // Each case starts at the same moment, and the event times in the fixture count from
        // there. A clock already moved by an earlier case would shift the boost against the job.
        options.clock = std::make_shared<Devserver::Clock>(*Devserver::ParseUtcTime("2030-03-06T12:00:00Z"),
                                                         Devserver::Clock::Stopped{});
        ServeDataCopy(dir, [&](const std::filesystem::path& data) {
            // The row says what the boost does: the kind of job, the percentage and the ids it
            // applies to. The calendar event added below refers to it by event_id and says when it
            // is in force.
            DevserverTest::EditRows(data / "blueprints" / "db_Boost_Berrit.json", [&](JArray& rows) {
                JObject row;
                row["ID"] = "Boost_Test_City";
                row["Name"] = "!!BOOST_TEST";
                row["Type"] = "Automatic";
                row["BuffType"] = buff;
                row["BoostResultValue1"] = value;
                row["BoostResultValue2"] = keys;
                rows.emplace_back(std::move(row));
            });
            DevserverTest::EditRows(data / "devserver" / "events" / "calendar.json", [&](JArray& events) {
                JObject event;
                event["unique_id"] = "cal-test-city";
                event["event_id"] = "Boost_Test_City";
                event["type"] = "boost";
                event["start"] = start;
                event["duration"] = duration;
                events.emplace_back(std::move(event));
            });
        });
    }
    // Remembers the data directory before a copy replaces it. It also lets a test read the tables
    // without the boost.
    const std::filesystem::path original = options.dataDir;
};

TEST_F(CityBoosts, ABuildBoostShortensTheUpgradeForTheTimeItIsInForce) {
    struct Case {
        const char* what;
        const char* buff;
        const char* keys;
        long long start;
        long long duration;
        long long ends; // seconds after the 3,600 s upgrade starts
    };
    // At 100 percent a second of boost does two seconds of work. In force for the first 1,800 s,
    // it completes all 3,600. Beginning at 1,800 s, it does the other half in 900 s, so the job
    // ends at 2,700; that case also writes the key in small letters. The last boost begins at the
    // very moment the job ends and changes nothing.
    const Case cases[] = {
        {"double speed for the first half hour", "Build_Perc", "BLD_HQ", 0, 1800, 1800},
        {"double speed from half-way on", "Build_Perc", "bld_hq", 1800, 86400, 2700},
        {"for another building", "Build_Perc", "BLD_Crafting_Consumable", 0, 86400, 3600},
        {"a craft boost", "Craft_Perc", "BLD_HQ", 0, 86400, 3600},
        {"not yet begun when the job would end", "Build_Perc", "BLD_HQ", 3600, 86400, 3600},
    };
    for (const Case& c : cases) {
        DevserverTest::ScratchDir dir;
        ServeWithBoost(dir, c.buff, "100", c.keys, c.start, c.duration);
        SetBalances({{"SoftCurrency", 10000}});
        const JArray upgrade = City("upgrade_job_house", {{"job_house_uid", kHq}, {"instantly", "False"}});
        ASSERT_EQ(Codes(upgrade), "9000 0;city/upgrade_job_house 0;") << c.what;
        // The boost is not written into the job. The end is worked out from the calendar, so the
        // duration in the reply stays at the table's value.
        EXPECT_EQ(Element(upgrade, 2).as_object().at("duration").as_int64(), 3600) << "the job keeps its plain duration";
        // Check a second early, then at the end.
        Advance(c.ends - 1);
        // The unchanged holdings show that the claim one second early granted nothing. After the
        // last second the same claim succeeds.
        const std::string before = HoldingsText();
        EXPECT_NE(Codes(City("claim_job", {{"job_house_uid", kHq}})), "9000 0;city/claim_job 0;") << c.what;
        EXPECT_EQ(HoldingsText(), before) << c.what;
        Advance(1);
        EXPECT_EQ(Codes(City("claim_job", {{"job_house_uid", kHq}})), "city/claim_job 0;") << c.what;
        EXPECT_EQ(House(kHq).at("Level").as_int64(), 2) << c.what;
    }
}

TEST_F(CityBoosts, ABoostedUpgradeIsSpedUpByTheTimeItHasLeft) {
    DevserverTest::ScratchDir dir;
    ServeWithBoost(dir, "Build_Perc", "100", "BLD_HQ", 0, 86400);
    Rich();
    const JArray upgrade = City("upgrade_job_house", {{"job_house_uid", kHq}, {"instantly", "False"}});
    ASSERT_EQ(Codes(upgrade), "9000 0;city/upgrade_job_house 0;");
    // The prices and the job rows are read from the plain data, as the boost adds no change to
    // them.
    const Devserver::City::Tables tables = Devserver::City::Tables::Read(original);
    const Devserver::City::JobRow* row = tables.Job(Text(Element(upgrade, 2).as_object().at("data_id")));
    ASSERT_NE(row, nullptr);
    // Works out the expected gems with the same function the price test covers, so this test
    // checks which remaining time is used and not the price steps. The 0LL at the end has to match
    // the type of amount, because a lambda with a deduced return type allows just one.
    auto hard = [&](std::uint32_t remaining) {
        for (const auto& [id, amount] :
             Devserver::City::SpeedUpPrice(row->speedUp, remaining, 3600, tables.speedUpThreshold, tables.speedUpFreeThreshold)) {
            if (id == "HardCurrency") {
                return amount;
            }
        }
        return 0LL;
    };
    // At double speed the hour's job is done in 1,800 s: after 900 s, 900 s are left, not 2,700.
    ASSERT_NE(hard(900), hard(2700));
    Advance(900);
    const long long before = Balance("HardCurrency");
    ASSERT_EQ(Codes(City("speed_up_job", {{"job_house_uid", kHq}})), "9000 0;city/speed_up_job 0;");
    EXPECT_EQ(before - Balance("HardCurrency"), hard(900));
    EXPECT_EQ(House(kHq).at("Level").as_int64(), 2);
}

TEST_F(CityBoosts, RateAndCapacityBoostsFillTheStoreFasterAndLarger) {
    struct Case {
        const char* what;
        const char* buff;
        const char* value;
        const char* keys;
        long long wait;
        long long paid;
    };
    // The store fills 100 oil over 600 s without boosts.
    const Case cases[] = {
        {"double rate", "Produce_Perc", "100", "SoftCurrency_Oil", 150, 50},
        {"double rate, full", "Produce_Perc", "100", "SoftCurrency_Oil", 300, 100},
        {"half again the capacity", "ProduceCap_Perc", "50", "SoftCurrency_Oil", 5000, 150},
        {"a rate boost of another currency", "Produce_Perc", "100", "SoftCurrency", 150, 25},
    };
    for (const Case& c : cases) {
        DevserverTest::ScratchDir dir;
        // The boost begins 10 s before the clock's start, so it is already in force when the
        // produce job begins. The player's 500 oil and at most 150 more stay below the storage
        // limit.
        ServeWithBoost(dir, c.buff, c.value, c.keys, -10, 86400);
        Rich();
        City("upgrade_job_house", {{"job_house_uid", kHq}, {"instantly", "True"}});
        const long long oil = Balance("SoftCurrency_Oil");
        Advance(c.wait);
        const JArray claim = City("claim_job", {{"job_house_uid", kHq}});
        ASSERT_EQ(Codes(claim), "9000 0;city/claim_job 0;") << c.what;
        EXPECT_EQ(Element(claim, 2).as_array().at(0).as_object().at("amount").as_int64(), c.paid) << c.what;
        EXPECT_EQ(Balance("SoftCurrency_Oil"), oil + c.paid) << c.what;
    }
}

TEST_F(CityBoosts, ACraftBoostFinishesTheRunsSooner) {
    DevserverTest::ScratchDir dir;
    ServeWithBoost(dir, "Craft_Perc", "100", "Craft_Nitro_1", -10, 86400);
    Rich();
    const JArray start = City("start_job", {{"job_house_uid", kWorkshop}, {"job_id", "Craft_Nitro_1"}});
    // Starting a craft also charges for it, so balances may come before the city message. The
    // search looks just for the city's own answer.
    ASSERT_NE(Codes(start).find("city/start_job 0;"), std::string::npos) << Codes(start);
    // Its 600 s run takes 300 s at double speed.
    Advance(299);
    // Taken one second before the boosted end, to show that the refused claim neither pays out nor
    // disturbs the run, which the last second then completes.
    const std::string before = HoldingsText();
    EXPECT_NE(Codes(City("claim_job", {{"job_house_uid", kWorkshop}})), "9000 0;city/claim_job 0;");
    EXPECT_EQ(HoldingsText(), before);
    Advance(1);
    EXPECT_EQ(Codes(City("claim_job", {{"job_house_uid", kWorkshop}})), "9000 0;city/claim_job 0;");
}
