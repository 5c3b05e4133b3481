// Who races a card's match (the first lineup character with HP left), and what a card race leaves
// of the quest's opponents: the ones the player's kart finished ahead of are out, the ones ahead
// of it and the ones already out keep their health, in wave order.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"

#include "fightcard/FightCardRace.h"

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
