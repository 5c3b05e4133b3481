// The player's holdings on the devserver: seeded once, answered from the store, changed only by
// the server's own prices, and never twice for a retried request.
#include <gtest/gtest.h>

#include "DevserverTestUtil.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FeatureRoutes.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Form = std::map<std::string, std::string>;

// Posts signed forms to the devserver's economy endpoints and checks the messages that come back,
// each an array of type, code and then its payload. A successful purchase answers a 9000 message
// with the new balances ahead of its own reply, while a refusal answers one message with a
// negative code. The fixtures differ in their data: this one serves the sample data, while the
// later ones edit a copy first to bring about costs and shortages that the sample lacks. The tests
// run in steps on one store, so an expected balance often rests on the requests before it.
class EconomyRoutes : public DevserverTest::SignedSession {
protected:
    // The payload is a string that itself holds JSON, so it is parsed a second time. The type is
    // checked with EXPECT because gtest's ASSERT macros only work in functions that return void.
    // Each call posts again, so the result is the state at that moment and not a kept copy.
    Engine::Json::Object Balances() {
        auto messages = Post("/qf_userdata/get_all_user_currency/", {});
        EXPECT_EQ(messages.at(0).as_array().at(0), 3016);
        return Engine::Json::Parse(messages.at(0).as_array().at(2).as_string()).as_object();
    }
};

// The player starts with 50 gems and 1000 coins. One conversion costs 10 gems for 500 coins, which
// gives 40 and 1500. The form's cost of 0 must not change that.
TEST_F(EconomyRoutes, ConversionIsPricedByTheServerAndARetryChargesOnce) {
    EXPECT_EQ(Balances().at("HardCurrency"), 50);
    // The form's own amounts are not read.
    const Form convert{{"package_id", "Store_SoftCurrency_1"}, {"cost", "0"}, {"unique_nonce", "c1"}};
    const auto first = Post("/qf_userdata/convert_user_currency/", convert);
    ASSERT_EQ(first.size(), 2u);
    // The balances move in the inventory update, which comes before the conversion's own reply.
    EXPECT_EQ(first[0].as_array().at(0), 9000);
    EXPECT_EQ(first[0].as_array().at(2).as_object().at("Currency").as_object().at("HardCurrency"), 40);
    EXPECT_EQ(first[1].as_array().at(0), 3012);
    // The same nonce must bring back the whole first reply, balances included. The balances read
    // next prove that nothing was charged again: a second charge would leave 30 gems and 2000
    // coins.
    EXPECT_EQ(Post("/qf_userdata/convert_user_currency/", convert), first);
    auto balances = Balances();
    EXPECT_EQ(balances.at("HardCurrency"), 40);
    EXPECT_EQ(balances.at("SoftCurrency"), 1500);

    // A package that exists but is no conversion gets the same code as one that does not exist.
    const struct {
        const char* package;
        long long code;
    } refusals[] = {{"Store_HardCurrency_1", -2100}, {"Nope", -2100}};
    for (const auto& r : refusals) {
        const auto reply = Post("/qf_userdata/convert_user_currency/", {{"package_id", r.package}});
        ASSERT_EQ(reply.size(), 1u);
        EXPECT_EQ(reply[0].as_array().at(0), 3012);
        EXPECT_EQ(reply[0].as_array().at(1), r.code);
    }
    // These forms carry no nonce, so each one is a new purchase. Four at 10 gems take the
    // remaining 40 down to 0, which sets up the refusal that follows.
    for (int i = 0; i < 4; ++i) {
        Post("/qf_userdata/convert_user_currency/", {{"package_id", "Store_SoftCurrency_1"}});
    }
    const auto broke = Post("/qf_userdata/convert_user_currency/", {{"package_id", "Store_SoftCurrency_1"}});
    EXPECT_EQ(broke.at(0).as_array().at(1), -2090);
    EXPECT_EQ(Balances().at("HardCurrency"), 0);
}

// The steps share one set of holdings, so their order matters: gems go 50, 45, 25 and finally 15,
// and each expected value builds on the one before.
TEST_F(EconomyRoutes, ConversionAmountIsTheOverrideOrTheRowsShareOfTheRoomBelowTheCapacity) {
    const auto balance = [this](const char* id) { return Balances().at(id).as_int64(); };
    // 250 coins of a 10 gems -> 500 coins row cost 5; the reply names the package at items 0 and 1.
    const auto part = Post("/qf_userdata/convert_user_currency/", {{"package_id", "Store_SoftCurrency_1"},
                                                                  {"override_to_amount", "250"},
                                                                  {"unique_nonce", "t1"}});
    // The size is asserted first because the next line indexes the second message. The reply's
    // items follow its type and code, so item 0 stands at index 2 and the nonce, item 2, at index
    // 4.
    ASSERT_EQ(part.size(), 2u);
    const auto& done = part[1].as_array();
    EXPECT_EQ(done.at(0), 3012);
    EXPECT_EQ(done.at(1), 0);
    EXPECT_EQ(done.at(2), "Store_SoftCurrency_1");
    EXPECT_EQ(done.at(3), "Store_SoftCurrency_1");
    EXPECT_EQ(done.at(4), "t1");
    // The price is the row's share: 10 gems * 250 / 500 coins = 5, so 50 - 5 = 45 gems and 1000 +
    // 250 = 1250 coins.
    EXPECT_EQ(balance("HardCurrency"), 45);
    EXPECT_EQ(balance("SoftCurrency"), 1250);
    // The repair kits refill fills the room held here (5 of 10) at 4 gems a kit.
    Post("/qf_userdata/convert_user_currency/", {{"package_id", "Conversion_HC_to_HP_1"}});
    // Five missing kits at 4 gems each cost 20, so 45 - 20 = 25.
    EXPECT_EQ(balance("HardCurrency"), 25);
    EXPECT_EQ(balance("HealthPack"), 10);

    // The first case holds only because the refill above has already brought the kits to their
    // capacity of 10. The last one would cost 100000 * 10 / 500 = 2000 gems against the 25 held.
    // "5x" shows that the override must be a number to its end, not just begin with one.
    const struct {
        const char* what;
        Form form;
        long long code;
    } refusals[] = {
        {"no room left", {{"package_id", "Conversion_HC_to_HP_1"}}, -2100},
        {"a pack is no conversion", {{"package_id", "Store_HardCurrency_1"}}, -2100},
        {"no such package", {{"package_id", "Nope"}}, -2100},
        {"no package", {}, -2100},
        {"an override that is no number", {{"package_id", "Store_SoftCurrency_1"}, {"override_to_amount", "5x"}}, -34},
        {"too few gems", {{"package_id", "Store_SoftCurrency_1"}, {"override_to_amount", "100000"}}, -2090},
    };
    for (const auto& r : refusals) {
        const auto reply = Post("/qf_userdata/convert_user_currency/", r.form);
        // A single message means that no 9000 balance update was sent with the refusal.
        ASSERT_EQ(reply.size(), 1u) << r.what;
        EXPECT_EQ(reply[0].as_array().at(0), 3012) << r.what;
        EXPECT_EQ(reply[0].as_array().at(1), r.code) << r.what;
    }
    EXPECT_EQ(balance("HardCurrency"), 25) << "refusals charge nothing";
    // An override of 0 is no override: the row's own amount.
    Post("/qf_userdata/convert_user_currency/", {{"package_id", "Store_SoftCurrency_1"}, {"override_to_amount", "0"}});
    // The row's full amount is sold again: 25 - 10 = 15 gems, and 1250 + 500 = 1750 coins.
    EXPECT_EQ(balance("HardCurrency"), 15);
    EXPECT_EQ(balance("SoftCurrency"), 1750);
}

// An override of the amount is held to the currency's capacity like the refill (5 repair kits
// of 10 held at first, 4 gems a kit, 50 gems); a negative one is refused, never read as none.
TEST_F(EconomyRoutes, AConversionOverrideStopsAtTheCapacityAndANegativeOneIsRefused) {
    // Packs and gems are the balances after the request. An override of 2 gives 5 + 2 = 7 kits for
    // 8 gems, leaving 42. An override of 6 is cut to the 5 that fit and costs 20, leaving 30, just
    // as 999999999999 does. The long values check that a large number is neither wrapped into a
    // small one nor priced before it is cut.
    const struct {
        const char* override;
        long long code, packs, gems;
    } cases[] = {
        {"-3", -34, 5, 50},
        {"-99999999999", -34, 5, 50},
        {"99999999999999999999", -34, 5, 50}, // no whole number
        {"0", 0, 10, 30},                     // no override: the refill of the room
        {"2", 0, 7, 42},
        {"5", 0, 10, 30},
        {"6", 0, 10, 30},
        {"999999999999", 0, 10, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.override);
        // Every case expects to begin from 5 kits and 50 gems, so the server is started anew for
        // each one. The last case leaves the kits full, and the check after the loop depends on
        // that.
        Serve();
        const auto reply = Post("/qf_userdata/convert_user_currency/",
                                {{"package_id", "Conversion_HC_to_HP_1"}, {"override_to_amount", c.override}});
        ASSERT_FALSE(reply.empty());
        // The conversion's own message is the last one in both outcomes: a sale puts the balance
        // update before it, and a refusal sends it alone.
        EXPECT_EQ(reply.back().as_array().at(0), 3012);
        EXPECT_EQ(reply.back().as_array().at(1), c.code);
        const auto balances = Balances();
        EXPECT_EQ(balances.at("HealthPack"), c.packs);
        EXPECT_EQ(balances.at("HardCurrency"), c.gems);
    }
    // Full: an override finds no room and nothing is sold.
    const auto full = Post("/qf_userdata/convert_user_currency/",
                           {{"package_id", "Conversion_HC_to_HP_1"}, {"override_to_amount", "1"}});
    EXPECT_EQ(full.back().as_array().at(1), -2100);
    // Still the 30 gems left by the last case of the table.
    EXPECT_EQ(Balances().at("HardCurrency"), 30);
}

TEST_F(EconomyRoutes, RecruitSpendsAPosterAndAnOwnedGroupIsRefused) {
    // Flattens a reply to "type code;" for each message, so that one comparison covers the number
    // of messages, their order and their codes. The payloads are left out and checked separately.
    const auto types = [](const Engine::Json::Array& reply) {
        std::string out;
        for (const auto& m : reply) {
            out +=
                Engine::Json::Write(m.as_array().at(0)) + " " + Engine::Json::Write(m.as_array().at(1)) + ";";
        }
        return out;
    };
    EXPECT_EQ(types(Post("/qf_superstars/superstar/recruit/", {{"poster_id", "Poster_1"}})), "7007 -3003;");
    const auto recruited = Post("/qf_superstars/superstar/recruit/", {{"poster_id", "Poster_2"}});
    // This has to be an ASSERT, since the lines below index both messages. The poster's new count
    // of 0 comes first, then the recruited character.
    ASSERT_EQ(types(recruited), "9000 0;7007 0;");
    EXPECT_EQ(Engine::Json::Write(recruited[0].as_array().at(2)), R"({"Poster":{"Poster_2":0}})");
    EXPECT_EQ(recruited[1].as_array().at(2).as_object().at("ID"), "Character_2");
    EXPECT_EQ(recruited[1].as_array().at(2).as_object().at("StartedRarity"), 1) << "the row's rarity";
    // The group is owned now: neither its poster nor its shards bring it again.
    EXPECT_EQ(types(Post("/qf_superstars/superstar/unlock/", {{"character_id", "Character_2"}})),
              "7013 -2900;");
    EXPECT_EQ(types(Post("/qf_superstars/superstar/unlock/", {{"character_id", "Character_1"}})),
              "7013 -2900;");
    // A row without a shard type has no unlock.
    EXPECT_EQ(types(Post("/qf_superstars/superstar/unlock/", {{"character_id", "Character_4"}})),
              "7013 -2901;");
    const auto characters = Post("/kq_multiplayer/superstars/get/", {});
    const auto list =
        Engine::Json::Parse(characters.at(0).as_array().at(2).as_object().at("wrestler_data").as_string());
    // The starting character and the recruited one: the refused unlocks have added nobody.
    EXPECT_EQ(list.as_array().size(), 2u);
    // Ten shards are what Character_2's unlock costs, so it was refused for being owned and not
    // for a short balance, and the refusal took none of them.
    EXPECT_EQ(Balances().at("Shard_SSGroup_2"), 10);
}

// The asked ids travel as a JSON list inside one form field. The reply is a flat list of id and
// balance in pairs, in the order asked, and "Gold" is answered with 0 instead of a refusal.
TEST_F(EconomyRoutes, AskedBalancesCharactersAndUnsignedRequests) {
    const auto some =
        Post("/qf_userdata/get_user_currency/", {{"currency_ids", R"(["SoftCurrency","Gold"])"}});
    EXPECT_EQ(Engine::Json::Write(some.at(0)), R"([3015,0,["SoftCurrency",1000,"Gold",0]])");
    const auto characters = Post("/kq_multiplayer/superstars/get/", {});
    const auto list =
        Engine::Json::Parse(characters.at(0).as_array().at(2).as_object().at("wrestler_data").as_string());
    EXPECT_EQ(list.as_array().at(0).as_object().at("ID"), "Character_1");
    // A bad signature is refused with the awaited type.
    auto res = DevserverTest::Client(server->Port())
                   .Post("/qf_userdata/get_all_user_currency/", {{"Cookie", "qf_session=N1"}}, "signature=x",
                         "application/x-www-form-urlencoded");
    // This request is built by hand because Post would sign it correctly. The result is tested
    // before it is dereferenced, as httplib gives an empty one when no response came.
    ASSERT_TRUE(res);
    EXPECT_EQ(Engine::Json::Write(Engine::Json::Parse(res->body).as_object().at("data")), "[[3016,-34]]");
}

} // namespace

namespace {

// The sample data with a tier-2 part row beside the tier-1 ones, and a player holding 15 part
// shards.
class PartRoutes : public ::testing::Test {
protected:
    // Prepares the whole data directory before the server is started on it, then stores the
    // session that the cookie in Post names. The secret is read from the same directory that the
    // server is given, so that both sides sign with the same one.
    PartRoutes() {
        namespace fs = std::filesystem;
        const fs::path data = fs::path(QUILLFEN_SOURCE_DIR) / "data";
        fs::copy(data / "settings", scratch.Path() / "settings", fs::copy_options::recursive);
        fs::copy(data / "devserver", scratch.Path() / "devserver", fs::copy_options::recursive);
        fs::create_directories(scratch.Path() / "blueprints");
        auto parts = Engine::Json::Parse(ReadAll(data / "blueprints" / "db_Weapon.json")).as_array();
        // A copy of the first row: changing it leaves the original as it was, and the columns not
        // set here carry over.
        Engine::Json::Object tier2 = parts.at(0).as_object();
        tier2["ID"] = "Weapon_Engine_2";
        tier2["a9"] = "2";
        parts.emplace_back(tier2);
        scratch.Write("blueprints/db_Weapon.json", Engine::Json::Write(parts));
        auto player = Engine::Json::Parse(ReadAll(data / "devserver" / "economy" / "new_player.json")).as_object();
        // Fifteen shards pay for one part at 10 and leave 5, too few for a second, so one test can
        // cover both the purchase and the refusal.
        player["currency"].as_object()["Shard_Parts"] = 15;
        scratch.Write("devserver/economy/new_player.json", Engine::Json::Write(player));
        options = Testing::TestDevserver::DefaultOptions();
        options.dataDir = scratch.Path();
        options.logRequests = false;
        server.emplace(options);
        server->Store().Put("nonce:N1", "issued");
        server->Store().Put("session_player:N1", "p1");
        secret = Devserver::ReadSigningSecret(options.dataDir);
    }
    static std::string ReadAll(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The form is taken by value, so the caller's copy stays unsigned and can be posted again as a
    // retry. In the assignment the right side is evaluated first, so the signature is computed
    // before the form has a "signature" entry. No response, or a body that is not a JSON object,
    // comes back as an empty array, which the callers' checks then report.
    Engine::Json::Array Post(const std::string& path, std::map<std::string, std::string> form) {
        form["signature"] = Devserver::FormSignature(form, "N1", secret);
        httplib::Headers headers{{"Cookie", "qf_session=N1"}};
        auto res = DevserverTest::Client(server->Port())
                       .Post(path.c_str(), headers, DevserverTest::Encode(form), "application/x-www-form-urlencoded");
        auto reply = res ? Engine::Json::TryParse(res->body) : std::nullopt;
        return reply && reply->is_object() ? reply->as_object().at("data").as_array() : Engine::Json::Array();
    }
    Engine::Json::Array Owned() {
        const auto reply = Post("/weapons/owned/", {});
        return Engine::Json::Parse(reply.at(0).as_array().at(2).as_string()).as_array();
    }

    DevserverTest::ScratchDir scratch;
    Devserver::ServerOptions options;
    // Optional because the server can only be built once the constructor has filled the directory.
    // Members are destroyed in reverse order, so the server goes before the directory it was
    // started on.
    std::optional<Testing::TestDevserver> server;
    std::string secret;
};

// The same flattening to "type code;" as in the recruit test, for the fixtures that follow.
std::string Codes(const Engine::Json::Array& reply) {
    std::string out;
    for (const auto& m : reply) {
        out += Engine::Json::Write(m.as_array().at(0)) + " " + Engine::Json::Write(m.as_array().at(1)) + ";";
    }
    return out;
}

} // namespace

TEST_F(PartRoutes, APartFromShardsIsPaidOncePerNonceAndGetsANewUniqueId) {
    // The starting number of parts is read, not assumed, so the test depends only on the
    // difference of one.
    const std::size_t before = Owned().size();
    const Form make{{"weapon_id", "Weapon_Exhaust_1"}, {"unique_nonce", "w1"}};
    const auto first = Post("/weapons/unlock_weapon_by_currency/", make);
    ASSERT_EQ(Codes(first), "9000 0;12100 0;12105 0;");
    EXPECT_EQ(Engine::Json::Write(first[0].as_array().at(2)), R"({"Currency":{"Shard_Parts":5}})");
    const auto& part = first[2].as_array().at(2).as_object();
    EXPECT_EQ(part.at("ID"), "Weapon_Exhaust_1");
    const std::string uid(part.at("UniqueID").as_string());
    // The owned list that comes with it already holds the new part.
    const auto listed = Engine::Json::Parse(std::string(first[1].as_array().at(2).as_string())).as_array();
    ASSERT_EQ(listed.size(), before + 1);
    EXPECT_EQ(listed.back().as_object().at("UniqueID").as_string(), uid);
    EXPECT_EQ(Post("/weapons/unlock_weapon_by_currency/", make), first) << "a retry gets the first reply";
    auto owned = Owned();
    ASSERT_EQ(owned.size(), before + 1);
    // Counting the matches proves two things at once: the retry added no second copy, and the new
    // id belongs to no other part.
    int withId = 0;
    for (const auto& w : owned) {
        withId += w.as_object().at("UniqueID").as_string() == uid ? 1 : 0;
    }
    EXPECT_EQ(withId, 1);

    // Refusals: an unknown row, a row above tier 1, and too few shards (5 left of 10).
    EXPECT_EQ(Codes(Post("/weapons/unlock_weapon_by_currency/", {{"weapon_id", "Weapon_Nope"}})), "12105 -2901;");
    // The 5 shards left would be too few for this row as well, so the distinct code shows that the
    // tier is what refuses it.
    EXPECT_EQ(Codes(Post("/weapons/unlock_weapon_by_currency/", {{"weapon_id", "Weapon_Engine_2"}})), "12105 -34;");
    EXPECT_EQ(Codes(Post("/weapons/unlock_weapon_by_currency/", {{"weapon_id", "Weapon_Engine_1"}})), "12105 -2090;");
    EXPECT_EQ(Owned().size(), before + 1) << "a refusal makes nothing";
}

// The details are the server's own: without an event table (this data copy has none) the awaited
// message still comes, with no records.
TEST_F(PartRoutes, TheLootDetailsAnswerWithoutAnEventTable) {
    const auto reply = Post("/qf_gacha/r7/get_gacha_details/", {});
    ASSERT_EQ(Codes(reply), "6005 0;");
    EXPECT_TRUE(reply[0].as_array().at(2).as_array().empty());
}

// An unlock is charged once per nonce, by the row's whole unlock list as the client shows it (the
// shards first unless the list names them), and a short balance charges nothing.
class UnlockRoute : public EconomyRoutes {
protected:
    // Only the Character_3 row is changed. Character_2 keeps the sample's cost in shards alone,
    // which the short balance test relies on.
    UnlockRoute() {
        // A copy of the sample data whose Character_3 also costs currency to unlock.
        ServeDataCopy(scratch, [](const std::filesystem::path& data) {
            DevserverTest::EditRows(data / "blueprints" / "db_Character.json", [](Engine::Json::Array& rows) {
                for (auto& row : rows) {
                    if (row.as_object().at("ID") == "Character_3") {
                        row.as_object()["f6"] = "SoftCurrency:200";
                        row.as_object()["f2"] = "4";
                    }
                }
            });
        });
    }
    DevserverTest::ScratchDir scratch;
};

TEST_F(UnlockRoute, TheWholeUnlockListIsPaidOncePerNonce) {
    const Form unlock{{"character_id", "Character_3"}, {"unique_nonce", "u1"}};
    const auto first = Post("/qf_superstars/superstar/unlock/", unlock);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].as_array().at(0), 9000);
    // Both costs arrive in one update, with the shards first: they fall to 0, and the coins go
    // from 1000 to 800.
    EXPECT_EQ(Engine::Json::Write(first[0].as_array().at(2)),
              R"({"Currency":{"Shard_SSGroup_3":0,"SoftCurrency":800}})");
    EXPECT_EQ(first[1].as_array().at(0), 7013);
    EXPECT_EQ(first[1].as_array().at(2).as_object().at("ID"), "Character_3");
    EXPECT_EQ(Post("/qf_superstars/superstar/unlock/", unlock), first) << "a retry is the first reply";
    auto balances = Balances();
    EXPECT_EQ(balances.at("SoftCurrency"), 800);
    EXPECT_EQ(balances.at("Shard_SSGroup_3"), 0);
}

TEST_F(UnlockRoute, AShortBalanceIsRefusedAndChargesNothing) {
    // Character_2 needs 10 of its shards; the player holds 9.
    const auto unlockTwo = [&](const char* nonce) {
        return Post("/qf_superstars/superstar/unlock/", {{"character_id", "Character_2"}, {"unique_nonce", nonce}});
    };
    Balances(); // seeds the holdings
    // Edits the stored record directly, as no request here lowers a shard balance by one. The
    // whole record is read, changed and written back, so the other holdings stay as seeded.
    // Without the seeding call above there would be no record to read.
    auto h = Engine::Json::Parse(*server->Store().Get("holdings:p1")).as_object();
    h["currency"].as_object()["Shard_SSGroup_2"] = 9;
    server->Store().Put("holdings:p1", Engine::Json::Write(h));
    const auto refused = unlockTwo("s1");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].as_array().at(1), -2090);
    EXPECT_EQ(Balances().at("Shard_SSGroup_2"), 9);
    EXPECT_EQ(unlockTwo("s1"), refused) << "the refusal is kept for the nonce";
}

// The poster count falls from 1 to 0 on the first request. The retry must return that same reply,
// not a refusal for a poster already spent.
TEST_F(EconomyRoutes, ARetriedRecruitSpendsItsPosterOnce) {
    const Form recruit{{"poster_id", "Poster_2"}, {"unique_nonce", "r1"}};
    const auto first = Post("/qf_superstars/superstar/recruit/", recruit);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(Engine::Json::Write(first[0].as_array().at(2)), R"({"Poster":{"Poster_2":0}})");
    EXPECT_EQ(Post("/qf_superstars/superstar/recruit/", recruit), first);
    const auto characters = Post("/kq_multiplayer/superstars/get/", {});
    const auto list =
        Engine::Json::Parse(characters.at(0).as_array().at(2).as_object().at("wrestler_data").as_string());
    EXPECT_EQ(list.as_array().size(), 2u) << "one racer recruited, not two";
}
