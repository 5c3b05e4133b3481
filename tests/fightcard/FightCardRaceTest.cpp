// Who races a card's match (the first lineup character with HP left), and what a card race leaves
// of the quest's opponents: the ones the player's kart finished ahead of are out, the ones ahead
// of it and the ones already out keep their health, in wave order.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "core/features/GameFeatureManager.h"
#include "engine/util/Json.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardRace.h"
#include "fightcard/FightCardTables.h"
#include "support/FeatureGateSwitch.h"

TEST(FightCardRaceEnd, OpponentsBehindThePlayerAreOutAndTheOthersKeepTheirHealth) {
    struct Case {
        const char* what;
        std::vector<float> before;
        std::vector<bool> behind; // per raced opponent
        std::vector<float> after;
    };
    const Case cases[] = {
        {"a win puts every raced opponent out", {1.0f, 1.0f}, {true, true}, {0.0f, 0.0f}},
        {"a last place leaves them as they were", {1.0f, 0.5f}, {false, false}, {1.0f, 0.5f}},
        {"only the one behind is out", {1.0f, 1.0f}, {false, true}, {1.0f, 0.0f}},
        {"an opponent already out did not race: the flags skip it", {0.0f, 1.0f, 0.7f}, {true, false},
         {0.0f, 0.0f, 0.7f}},
        {"opponents without a flag keep their health", {1.0f, 1.0f}, {true}, {0.0f, 1.0f}},
        {"no opponents", {}, {true}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FightCardRace::RemainingAfterRace(c.before, c.behind), c.after) << c.what;
    }
}

TEST(FightCardRacer, IsTheFirstLineupCharacterWithHPLeft) {
    auto make = [](const char* id) {
        auto c = std::make_shared<CharacterItem>();
        c->ID = id;
        return c;
    };
    const auto a = make("A"), b = make("B"), c = make("C");
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<CharacterItem>> lineup;
        std::map<std::string, int> hp;
        const char* racer; // nullptr: nobody races
    };
    const Case cases[] = {
        {"the first while it has HP", {a, b}, {{"A", 40}, {"B", 90}}, "A"},
        {"the first is out: the next with HP races", {a, b, c}, {{"A", 0}, {"B", 0}, {"C", 7}}, "C"},
        {"empty slots are skipped", {nullptr, b}, {{"B", 1}}, "B"},
        {"everyone out", {a, b}, {{"A", 0}, {"B", 0}}, nullptr},
        {"no lineup", {}, {}, nullptr},
    };
    for (const Case& k : cases) {
        const auto racer = FightCardRace::FirstWithHP(k.lineup, [&k](CharacterItem& ch) { return k.hp.at(ch.ID); });
        EXPECT_EQ(racer ? racer->ID : std::string("none"), k.racer ? std::string(k.racer) : std::string("none")) << k.what;
    }
}

namespace {

// The small character tables and a row "R" (HP 1000..5000 at level 1), with the fight-card
// feature registered as the game registers it, so its HP hook is the game's.
class FightCardRacerHP : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        LoadCharacters(R"([{"ID": "R", "a0": "1", "b0": "1000", "b1": "5000", "b2": "10", "b3": "110",
                            "b14": "4", "b15": "3", "a7": "51", "e8": "G"}])");
        Testing::SetFeatureGates({});
        auto* features = Orv::GameFeatures::GameFeatureManager::Instance();
        features->Initialize();
        features->RegisterFeature(std::make_unique<Orv::GameFeatures::FightCardFeature>());
        feature = Orv::GameFeatures::FightCardFeature::Instance();
        ASSERT_NE(feature, nullptr);
        feature->Initialize();
    }
    void TearDown() override {
        CharacterItem::FightCardHP() = nullptr;
        Orv::GameFeatures::GameFeatureManager::Instance()->Initialize();
        Testing::SetFeatureGates({});
        CharacterTables::TearDown();
    }
    Orv::GameFeatures::FightCardFeature* feature = nullptr;
};

} // namespace

// The card keeps a lineup character's HP without the persistent HP boost, as the character
// stores its own: the racer's HP is that value scaled to the boosted HP stat, and with the
// game keeping health on its characters the card's value is not used at all.
TEST_F(FightCardRacerHP, IsTheCardsHPScaledByThePersistentHPBoost) {
    auto racer = CharacterItem::Create();
    racer->Populate(Engine::Json::Parse(R"({"ID": "R", "Level": 1, "CurrentHP": 800, "HPUpdatedTime": 1})").as_object(),
                    true, false);
    racer->PersistentParameterBoost[0] = 1000;
    racer->InFightCard = true;
    const int base = racer->GetBaseStat(0);
    ASSERT_GT(base, 0);
    ASSERT_EQ(racer->GetStat(0), base + 1000);
    feature->Manager->UpdateProgress(Engine::Json::Parse(
        R"({"0": {"FCL": {"loadout": ["R"], "character_health_state": {"R": 500}}}})").as_object());
    FightCardData row;
    const FightCard card(feature->Manager.get(), &row);

    const int boosted = racer->CalculateHPWithPersistentBoost(500);
    EXPECT_GT(boosted, 500);
    EXPECT_EQ(FightCardRace::RacerHP(card, *racer), boosted) << "the card's 500 in boosted units";

    racer->InFightCard = false;
    EXPECT_EQ(FightCardRace::RacerHP(card, *racer), racer->CalculateCurrentHP()) << "outside the card: its own HP";

    racer->InFightCard = true;
    Testing::SetFeatureGates({"gate_health_on"});
    EXPECT_NE(FightCardRace::RacerHP(card, *racer), boosted) << "health on: the stored HP, not the card's";
}
