// Skins on the devserver: a skin is bought at the table's price for a racer the player holds and
// only once, a form that names another cost or currency is refused, the worn skin must be owned and
// stays in the racer's record, a repeated nonce gets its first answer and a refusal changes nothing.
#include <gtest/gtest.h>

#include "DevserverTestUtil.h"
#include "devserver/SkinRoutes.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"

#include <string>

namespace {

using Form = std::map<std::string, std::string>;
using JObject = Engine::Json::Object;
constexpr const char* kPurchase = "/qf_inventory/purchase_item/";
constexpr const char* kSetSkin = "/qf_skins/set_skin/";

// The sample player races Character_1 (group SSGroup_1) and already owns and wears its skin
// Skins_1; its other skin Skins_2 costs 25 skin tokens, which the player holds. Skins_3 is of a
// group the player holds no racer of.
class SkinRoutes : public DevserverTest::SignedSession {
protected:
    // The currency request comes first so that the player's record is in the store before it is
    // read. The result is a parsed copy: a test that changes it must Put it back for the server to
    // see the change.
    JObject Holdings() {
        Post("/qf_userdata/get_all_user_currency/", {});
        return Engine::Json::Parse(*server->Store().Get("holdings:p1")).as_object();
    }
    // What a skin request may change: the balances, the racers and the player's skins.
    std::string Kept() {
        // Joined as text, so two snapshots compare with one equality check. A missing skins entry
        // adds nothing, so a request that creates one shows up as a difference.
        const JObject h = Holdings();
        return Engine::Json::Write(h.at("currency")) + Engine::Json::Write(h.at("characters")) +
               (h.contains("skins") ? Engine::Json::Write(h.at("skins")) : "");
    }
    // Reads the first racer in the holdings, which is Character_1 for the sample player.
    JObject Racer() { return Holdings().at("characters").as_array().at(0).as_object(); }
    // An empty string means the racer has no SkinsOwned entry; an entry with no skins would read
    // "[]".
    std::string Owned() {
        const auto racer = Racer();
        return racer.contains("SkinsOwned") ? Engine::Json::Write(racer.at("SkinsOwned")) : "";
    }
    long long Balance(const char* currency) {
        const JObject h = Holdings();
        const auto& c = h.at("currency").as_object();
        return c.contains(currency) ? c.at(currency).as_int64() : 0;
    }
    // The cost is passed as text so that a test can send an empty or wrong one. Each new request
    // needs its own nonce, since a repeated one gets the first answer.
    static Form Buy(const std::string& item, const std::string& currency, const std::string& cost,
                    const std::string& nonce) {
        return {{"item_id", item}, {"currency_id", currency}, {"cost", cost}, {"unique_nonce", nonce}};
    }
    static Form Wear(const std::string& racer, const std::string& skin, const std::string& nonce) {
        return {{"superstar_id", racer}, {"skin_id", skin}, {"unique_nonce", nonce}};
    }
    // Writes each message as its type and code, so "9000 0;3085 0;" is a balance message followed
    // by a successful purchase. The text fixes the number and order of the messages too.
    static std::string Codes(const Engine::Json::Array& reply) {
        std::string out;
        for (const auto& m : reply) {
            out += Engine::Json::Write(m.as_array().at(0)) + " " + Engine::Json::Write(m.as_array().at(1)) + ";";
        }
        return out;
    }
};

// Follows one skin through the purchase, a retry with the same nonce, and a second purchase with a
// new nonce.
TEST_F(SkinRoutes, ASkinIsBoughtAtTheTablePriceOnce) {
    // The exact balance matters: one purchase at 25 must bring it to 0.
    ASSERT_EQ(Balance("SkinShardToken"), 25) << "the sample player affords exactly one skin";
    const Form buy = Buy("Skins_2", "SkinShardToken", "25", "b1");
    const auto first = Post(kPurchase, buy);
    ASSERT_EQ(Codes(first), "9000 0;3085 0;");
    // The message gives the new balance, not the amount taken: 25 held less 25 paid is 0.
    EXPECT_EQ(Engine::Json::Write(first.front().as_array().at(2)),
              R"({"Skins":{"Skins_2":1},"Currency":{"SkinShardToken":0}})");
    EXPECT_EQ(Owned(), R"(["Skins_1","Skins_2"])");
    EXPECT_EQ(Balance("SkinShardToken"), 0);

    // The retry gets the first answer and is not charged again.
    EXPECT_EQ(Post(kPurchase, buy), first);
    // The balance was 0 already, so it is the equal answer above that tells a replay from a second
    // purchase refused for lack of tokens.
    EXPECT_EQ(Balance("SkinShardToken"), 0);

    // A second purchase of an owned skin is refused, even when it could be paid.
    auto h = Holdings();
    // With 100 tokens held, lack of funds cannot be the reason for the refusal; code -35 then
    // stands for the skin being owned.
    h["currency"].as_object()["SkinShardToken"] = 100;
    server->Store().Put("holdings:p1", Engine::Json::Write(h));
    EXPECT_EQ(Codes(Post(kPurchase, Buy("Skins_2", "SkinShardToken", "25", "b2"))), "3085 -35;");
    EXPECT_EQ(Owned(), R"(["Skins_1","Skins_2"])");
    EXPECT_EQ(Balance("SkinShardToken"), 100);
}

// A form has to name the table's currency and amount exactly. The cost it sends is checked against
// the table and never used as the price.
TEST_F(SkinRoutes, APurchaseTheTableDoesNotPriceSoIsRefusedAndChangesNothing) {
    struct Case {
        Form form;
        const char* code;
        const char* why;
    };
    // Every case has its own nonce, so none is answered with the reply to an earlier one. The
    // player holds the full 25 tokens throughout, so no case here fails for lack of them.
    const Case cases[] = {
        {Buy("Skins_2", "SkinShardToken", "1", "r1"), "3085 -34;", "a cost below the table's"},
        {Buy("Skins_2", "SkinShardToken", "", "r2"), "3085 -34;", "no cost"},
        {Buy("Skins_2", "HardCurrency", "25", "r3"), "3085 -34;", "another currency at the table's amount"},
        {Buy("Skins_2", "SoftCurrency", "250", "r4"), "3085 -34;", "a price the player could pay"},
        {Buy("Skins_9", "SkinShardToken", "25", "r5"), "3085 -34;", "no such skin"},
        {Buy("", "SkinShardToken", "25", "r6"), "3085 -34;", "no item"},
        {Buy("Skins_3", "SkinShardToken", "1", "r7"), "3085 -3001;", "a group the player holds no racer of"},
        {Buy("Skins_1", "SkinShardToken", "25", "r8"), "3085 -35;", "a skin already owned"},
    };
    // Taken once, before the loop, so a small change made by any case would also fail the ones
    // after it.
    const std::string before = Kept();
    for (const auto& c : cases) {
        EXPECT_EQ(Codes(Post(kPurchase, c.form)), c.code) << c.why;
        EXPECT_EQ(Kept(), before) << c.why;
    }
    auto h = Holdings();
    // The form below is correct in every field, so the one missing token is the only reason left
    // to refuse it.
    h["currency"].as_object()["SkinShardToken"] = 24;
    server->Store().Put("holdings:p1", Engine::Json::Write(h));
    // A new snapshot is needed because the test has just changed the balance itself.
    const std::string short_ = Kept();
    EXPECT_EQ(Codes(Post(kPurchase, Buy("Skins_2", "SkinShardToken", "25", "r9"))), "3085 -2090;");
    EXPECT_EQ(Kept(), short_) << "one short of the price";
}

TEST_F(SkinRoutes, TheWornSkinIsOwnedAndKeptInTheRecord) {
    ASSERT_EQ(Racer().at("SkinID"), "Skins_1");
    // Skins_2 fits the racer's group, so what is refused here is ownership alone, with code -2902.
    EXPECT_EQ(Codes(Post(kSetSkin, Wear("Character_1", "Skins_2", "w1"))), "3500 -2902;") << "not owned yet";
    EXPECT_EQ(Racer().at("SkinID"), "Skins_1");

    ASSERT_EQ(Codes(Post(kPurchase, Buy("Skins_2", "SkinShardToken", "25", "w2"))), "9000 0;3085 0;");
    const auto worn = Post(kSetSkin, Wear("Character_1", "Skins_2", "w3"));
    // Wearing a skin costs nothing, so the answer is a single message with no balance message
    // before it.
    ASSERT_EQ(Codes(worn), "3500 0;");
    EXPECT_EQ(worn.front().as_array().at(2).as_object().at("SkinID"), "Skins_2") << "the answer carries the record";
    EXPECT_EQ(Racer().at("SkinID"), "Skins_2") << "the record keeps it, so later records carry it";
    // The same nonce returns the whole first answer, record included.
    EXPECT_EQ(Post(kSetSkin, Wear("Character_1", "Skins_2", "w3")), worn);

    // Skins_3 is not owned either, yet it gets -34 and not -2902: a skin of the wrong group is
    // refused as invalid input before ownership counts. The last form leaves skin_id out
    // altogether.
    const struct {
        Form form;
        const char* code;
        const char* why;
    } refused[] = {
        {Wear("Character_1", "Skins_3", "w4"), "3500 -34;", "a skin of another group"},
        {Wear("Character_1", "Skins_9", "w5"), "3500 -34;", "no such skin"},
        {Wear("Character_9", "Skins_1", "w6"), "3500 -3001;", "a racer the player does not hold"},
        {{{"superstar_id", "Character_1"}, {"unique_nonce", "w7"}}, "3500 -34;", "no skin field"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(Codes(Post(kSetSkin, c.form)), c.code) << c.why;
        EXPECT_EQ(Racer().at("SkinID"), "Skins_2") << c.why;
    }

    // An empty skin_id is a valid request to take the skin off, unlike the missing field refused
    // above.
    ASSERT_EQ(Codes(Post(kSetSkin, Wear("Character_1", "", "w8"))), "3500 0;");
    EXPECT_EQ(Racer().at("SkinID"), "") << "the default look";
    EXPECT_EQ(Owned(), R"(["Skins_1","Skins_2"])") << "taking a skin off keeps it";
}

// Calls GrantSkin directly on a parsed copy of the holdings, so the checks read that copy and not
// the store.
TEST_F(SkinRoutes, AGrantedDuplicateConvertsIntoItsCurrency) {
    JObject h = Holdings();
    const long long soft = h.at("currency").as_object().at("SoftCurrency").as_int64();
    EXPECT_EQ(Engine::Json::Write(Devserver::GrantSkin(options, h, "Skins_2")), R"({"Skins":{"Skins_2":1}})");
    // The second grant of the same skin pays 200 soft currency, and the result names the new
    // balance: with 1000 held before, it would say 1200.
    EXPECT_EQ(Engine::Json::Write(Devserver::GrantSkin(options, h, "Skins_2")),
              "{\"Currency\":{\"SoftCurrency\":" + std::to_string(soft + 200) + "}}");
    EXPECT_EQ(Engine::Json::Write(h.at("characters").as_array().at(0).as_object().at("SkinsOwned")),
              R"(["Skins_1","Skins_2"])")
        << "nothing granted twice";
    // A skin the table does not know yields an empty result and no error.
    EXPECT_EQ(Engine::Json::Write(Devserver::GrantSkin(options, h, "Skins_9")), "{}");
}

} // namespace
