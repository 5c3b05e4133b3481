// The order of character lists: every sort type both ways with ties kept in their input order,
// the chain of criteria, a failing criterion, the saved criteria and the types' names and labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "CharacterTablesFixture.h"
#include "characters/CharacterItem.h"
#include "characters/model/SortEntry.h"
#include "characters/sorting/WrestlerComparer.h"
#include "characters/model/Trainer.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"
#include "session/economy/QFResourceData.h"
#include "support/FeatureGateSwitch.h"

namespace {

// A character with a racing rating of its own.
class Racer : public CharacterItem {
public:
    int rating = 0;
    std::optional<int> RacerOverallRating() const override { return rating; }
};

using Characters = std::vector<std::shared_ptr<CharacterItem>>;

// Rows K0, K1, K2 whose every row-held key grows with the number: rarity, name, collection,
// model group, class, era, tier, country and stats.
class Comparer : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        TableRows::Reload(CharacterCategoryDataManager::Instance(), R"([
            {"ID": "Color_Red", "Name": "a class", "LinkCategory": "Color"},
            {"ID": "Color_Green", "Name": "B class", "LinkCategory": "Color"},
            {"ID": "Color_Blue", "Name": "c class", "LinkCategory": "Color"},
            {"ID": "Era_1", "LinkCategory": "Era"}, {"ID": "Era_2", "LinkCategory": "Era"},
            {"ID": "Era_3", "LinkCategory": "Era"},
            {"ID": "Tier_1", "LinkCategory": "Tier"}, {"ID": "Tier_2", "LinkCategory": "Tier"},
            {"ID": "Tier_10", "LinkCategory": "Tier"}, {"ID": "Tier_x", "LinkCategory": "Tier"},
            {"ID": "Land_1", "LinkCategory": "Country", "LogoTexture": "Flags/A"},
            {"ID": "Land_2", "LinkCategory": "Country", "LogoTexture": "Flags/B"},
            {"ID": "Land_3", "LinkCategory": "Country", "LogoTexture": "Flags/C"}])");
        // "able" < "The Baker" < "Cooper" by the collation; byte order would put "able" last.
        TableRows::Reload(SSGroupDataManager::Instance(), R"([
            {"ID": "G0", "a0": "able", "c5": "1", "b1": "kit_a", "d1": "Look_1"},
            {"ID": "G1", "a0": "The Baker", "c5": "2", "b1": "kit_b", "d1": "Look_1"},
            {"ID": "G2", "a0": "Cooper", "c5": "3", "b1": "kit_c", "d1": "Look_1"}])");
        std::string rows = "[";
        const char* classes[] = {"Color_Red", "Color_Green", "Color_Blue"};
        const char* tiers[] = {"Tier_1", "Tier_2", "Tier_10"};
        for (int k = 0; k < 3; ++k) {
            const std::string stat = std::to_string(10 * (k + 1));
            rows += std::string(k ? "," : "") + R"({"ID": "K)" + std::to_string(k) + R"(", "a0": ")" +
                    std::to_string(k + 1) + R"(", "e8": "G)" + std::to_string(k) + R"(", "cat": [")" +
                    classes[k] + R"(", "Era_)" + std::to_string(k + 1) + R"(", ")" + tiers[k] +
                    R"(", "Land_)" + std::to_string(k + 1) + R"("])";
            for (int b = 0; b < 14; ++b) {
                rows += R"(, "b)" + std::to_string(b) + R"(": ")" + stat + "\"";
            }
            rows += "}";
        }
        LoadCharacters(
            rows +
            R"(, {"ID": "Plain", "a0": "1", "e8": "G0"}, {"ID": "OddTier", "a0": "1", "e8": "G0", "cat": ["Tier_x"]}])");
    }

    static std::shared_ptr<Racer> Make(const std::string& row) {
        auto c = std::make_shared<Racer>();
        c->Populate(row, 0);
        return c;
    }
    static std::vector<std::string> Order(const Characters& list, const Characters& named) {
        std::vector<std::string> out;
        for (const auto& c : list) {
            const auto at = std::find(named.begin(), named.end(), c);
            out.push_back(at == named.end() ? "?" : std::string(1, char('A' + (at - named.begin()))));
        }
        return out;
    }
};

} // namespace

TEST_F(Comparer, EverySortTypeOrdersBothWaysAndKeepsTiesInTheirInputOrder) {
    using S = SortTypeEnum;
    // How a character gets key k (0..2): from its row, or a field of a K0 character. "up" is the
    // natural order: the smaller key first.
    using Setter = std::function<std::shared_ptr<Racer>(int k)>;
    auto row = [](int k) { return Make("K" + std::to_string(k)); };
    auto field = [](std::function<void(Racer&, int)> set) {
        return [set](int k) {
            auto c = Make("K0");
            set(*c, k);
            return c;
        };
    };
    const struct {
        S type;
        bool up;
        Setter make;
        int levels; // distinct keys the type can hold
    } cases[] = {
        {S::Talent, true, field([](Racer& c, int k) { c.rating = k; }), 3},
        {S::Racer_Talent, true, field([](Racer& c, int k) { c.rating = k; }), 3},
        {S::Level, false, field([](Racer& c, int k) { c.Level = k + 1; }), 3},
        {S::GemFocus, true, row, 3},
        {S::Rarity, false, row, 3},
        {S::Alphabetical, true, row, 3},
        {S::Era, true, row, 3},
        {S::CollectionID, true, row, 3},
        {S::Trainer, false, field([](Racer& c, int k) {
             c.Trainers.assign(3, nullptr);
             for (int i = 0; i < k; ++i) {
                 c.Trainers[std::size_t(i)] = std::make_shared<Trainer>("K1", 1, true, false);
             }
         }),
         3},
        {S::Skin, false, field([](Racer& c, int k) { c.acquiredSkinIDs.assign(std::size_t(k), "Skin"); }), 3},
        {S::WrestlerGroup, true, row, 3},
        {S::Favorites, false, field([](Racer& c, int k) { c.Favorite = k > 0; }), 2},
        {S::InUse, false, field([](Racer& c, int k) { c.UniqueId = k > 0    ? "7"
                                                                   : k == 0 ? "0"
                                                                            : ""; }), 2},
        {S::HP, true, row, 3},
        {S::ATK, true, row, 3},
        {S::PWR, true, row, 3},
        {S::AGI, true, row, 3},
        {S::TEC, true, row, 3},
        {S::RES, true, row, 3},
        {S::CHT, true, row, 3},
        {S::Tier, false, row, 3}, // Tier_10 is the highest: numbers, not text
        {S::Country, false, row, 3},
    };
    // Inputs B, C, A, D with keys 1, 2, 0 and 1: D ties with B and stays after it.
    const int keys[] = {1, 2, 0, 1};
    for (const auto& c : cases) {
        for (const bool reversed : {false, true}) {
            Characters input;
            for (const int k : keys) {
                input.push_back(c.make(c.levels == 2 ? std::min(k, 1) : k));
            }
            WrestlerComparer comparer({SortEntry(c.type, reversed)});
            Characters sorted = input;
            comparer.Sort(sorted);
            // The expected order: a stable sort of the keys themselves.
            std::vector<int> index(input.size());
            std::iota(index.begin(), index.end(), 0);
            const bool smallFirst = c.up != reversed;
            std::stable_sort(index.begin(), index.end(), [&](int x, int y) {
                const int kx = c.levels == 2 ? std::min(keys[x], 1) : keys[x];
                const int ky = c.levels == 2 ? std::min(keys[y], 1) : keys[y];
                return smallFirst ? kx < ky : kx > ky;
            });
            Characters expected;
            for (const int i : index) {
                expected.push_back(input[std::size_t(i)]);
            }
            EXPECT_EQ(Order(sorted, input), Order(expected, input))
                << Engine::EnumToString(c.type) << (reversed ? " reversed" : "");
        }
    }
}

TEST_F(Comparer, EveryCriterionIsTotalAndRowlessCharactersHaveAPlace) {
    Engine::LogCapture log;
    auto rowless = std::make_shared<Racer>();
    Characters all = {Make("K0"), Make("K1"), Make("K2"), Make("Plain"), Make("OddTier"), rowless, nullptr};
    for (int t = 0; t <= int(SortTypeEnum::Racer_Talent); ++t) {
        const auto function = WrestlerComparer::GetCompareFunction(SortTypeEnum(t));
        if (!function) {
            continue;
        }
        WrestlerComparer comparer({SortEntry(SortTypeEnum(t), false)});
        for (const auto& a : all) {
            for (const auto& b : all) {
                EXPECT_EQ(comparer.Compare(a.get(), b.get()), -comparer.Compare(b.get(), a.get()))
                    << Engine::EnumToString(SortTypeEnum(t));
            }
        }
        EXPECT_EQ(comparer.Compare(all[0].get(), nullptr), -1) << "missing characters go last";
    }
    EXPECT_FALSE(log.Contains("error comparing wrestlers"));
    // A tier without a number sorts after every tier, and the data error is said once.
    Characters tiers = {Make("OddTier"), Make("K0"), Make("Plain"), Make("K2")};
    WrestlerComparer({SortEntry(SortTypeEnum::Tier, false)}).Sort(tiers);
    EXPECT_EQ(tiers[0]->ID, "K2");
    EXPECT_EQ(tiers[1]->ID, "K0");
    EXPECT_EQ(tiers[2]->ID, "OddTier") << "no number and no tier are alike and keep their order";
    EXPECT_TRUE(log.Contains("DATA ERROR: db_CharacterCategories.json: tier category Tier_x"));
    // A character without a class goes before those with one.
    Characters classes = {Make("K1"), Make("Plain")};
    WrestlerComparer({SortEntry(SortTypeEnum::GemFocus, false)}).Sort(classes);
    EXPECT_EQ(classes[0]->ID, "Plain");
}

TEST_F(Comparer, TheChainAsksTheNextCriterionOnlyOnATie) {
    auto a = Make("K0");
    auto b = Make("K0");
    auto c = Make("K0");
    a->Level = 5;
    a->rating = 1;
    b->Level = 7;
    b->rating = 1;
    c->Level = 5;
    c->rating = 9;
    Characters list = {a, b, c};
    // Higher levels first; among equal levels, higher ratings first.
    WrestlerComparer({SortEntry(SortTypeEnum::Level, false), SortEntry(SortTypeEnum::Talent, true)})
        .Sort(list);
    EXPECT_EQ(Order(list, {a, b, c}), (std::vector<std::string>{"B", "C", "A"}));
    // No criteria: every pair is equal and the list stays.
    WrestlerComparer none({});
    EXPECT_EQ(none.Compare(a.get(), b.get()), 0);
    list = {c, a, b};
    none.Sort(list);
    EXPECT_EQ(Order(list, {a, b, c}), (std::vector<std::string>{"C", "A", "B"}));
    // Rarity 3 started at 2 (key 32) before rarity 3 started at 1 (key 31).
    auto early = Make("K2");
    auto late = Make("K2");
    early->StartedRarity = 1;
    late->StartedRarity = 2;
    list = {early, late};
    WrestlerComparer({SortEntry(SortTypeEnum::Rarity, false)}).Sort(list);
    EXPECT_EQ(list.front(), late);
    // Types without a function of their own are skipped with a warning.
    Engine::LogCapture log;
    WrestlerComparer skipped({SortEntry(SortTypeEnum::Newest, false), SortEntry(SortTypeEnum::Level, false)});
    EXPECT_EQ(skipped.SortFunctions().size(), 1u);
    EXPECT_TRUE(log.Contains("Comparison function not set for sort type Newest"));
}

TEST_F(Comparer, AFailingCriterionDropsOutAndTheSortStartsAgainWithoutIt) {
    auto a = Make("K0");
    auto b = Make("K1");
    auto c = Make("K2");
    a->Level = b->Level = c->Level = 4;
    // A screen's own order that gives up on one pair. Taken as "equal" there, it would tie A and C
    // while putting B before both, and the names then decide A and C only in some comparisons.
    auto flaky = [&](const CharacterItem* x, const CharacterItem* y) -> int {
        if ((x == a.get() && y == c.get()) || (x == c.get() && y == a.get())) {
            throw std::runtime_error("no value");
        }
        return x == b.get() ? -1 : y == b.get() ? 1 : 0;
    };
    Engine::LogCapture log;
    Characters list = {c, a, b};
    WrestlerComparer comparer({SortEntry(flaky, false), SortEntry(SortTypeEnum::Alphabetical, false)});
    comparer.Sort(list);
    EXPECT_TRUE(log.Contains("error comparing wrestlers: "));
    // The list is what the chain without the failing criterion gives.
    EXPECT_EQ(Order(list, {a, b, c}), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(SortEntries, SavedCriteriaAndTheirTexts) {
    using Engine::Json::Parse;
    const auto none = SortEntry::FromSaved(Parse("{}").as_object());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->SortType, SortTypeEnum::Talent);
    EXPECT_FALSE(none->Reversed);
    const auto read = SortEntry::FromSaved(Parse(R"({"Sort": 3, "Rv": true, "Keep": [1]})").as_object());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->SortType, SortTypeEnum::Rarity);
    EXPECT_EQ(Engine::Json::Write(read->SaveToDict()), R"({"Sort":3,"Rv":true,"Keep":[1]})");
    for (const char* bad : {R"({"Sort": 36})", R"({"Sort": -1})", R"({"Sort": "3"})", R"({"Sort": 1.5})",
                            R"({"Sort": 2, "Rv": 1})"}) {
        std::string error;
        EXPECT_FALSE(SortEntry::FromSaved(Parse(bad).as_object(), &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }

    // The saved list keeps its good criteria when one is bad.
    Engine::Testing::World world;
    Engine::LogCapture log;
    QFResourceData resources;
    ASSERT_TRUE(resources.LoadFromDict(
        Parse(R"({"WrestlerSorts": [{"Sort": 1}, {"Sort": 99, "Rv": true}, {"Sort": 4, "Rv": true}]})")
            .as_object()));
    ASSERT_EQ(resources.CharacterSorts.size(), 2u);
    EXPECT_EQ(resources.CharacterSorts[1].SortType, SortTypeEnum::Alphabetical);
    EXPECT_TRUE(log.Contains("DATA ERROR: saved WrestlerSorts entry 1 dropped: \"Sort\" 99 is no sort type"));

    EXPECT_FALSE(SortEntry::GetDirection(SortTypeEnum::Level, true));
    EXPECT_TRUE(SortEntry::GetDirection(SortTypeEnum::Talent, true));
    EXPECT_TRUE(SortEntry::GetDirection(SortTypeEnum::Tier, true)) << "above SellValue";
    EXPECT_FALSE(SortEntry::GetDirection(SortTypeEnum::SellValue, true));
    const struct {
        SortTypeEnum type;
        const char* name;
        const char* first;
        const char* reversed;
    } texts[] = {
        {SortTypeEnum::Talent, "!!SORT_TALENT", "!!SORT_FIRST", "!!SORT_LAST"},
        {SortTypeEnum::Alphabetical, "!!SORT_ALPHABETICAL", "!!SORT_ASCENNDING", "!!SORT_DESCENDING"},
        {SortTypeEnum::MaxLevel, "!!SORT_UPGRADE", "!!SORT_DESCENDING", "!!SORT_ASCENNDING"},
        {SortTypeEnum::WrestlerToRecruit, "!!SORT_RECRUITABLE", "!!SORT_RECRUITABLE", "!!SORT_RECRUITED"},
        {SortTypeEnum::Favorites, "!!FAVORITES", "!!SORT_FIRST", "!!SORT_LAST"},
        {SortTypeEnum::Country, "!!SORT_COUNTRY", "!!SORT_DESCENDING", "!!SORT_ASCENNDING"},
        {SortTypeEnum::Stars, "!!SORT_STARS", "", ""},
        {SortTypeEnum::RCV, "", "", ""},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(SortEntry::GetName(t.type), t.name);
        EXPECT_EQ(SortEntry::GetDirectionLabel(t.type, false), t.first);
        EXPECT_EQ(SortEntry::GetDirectionLabel(t.type, true), t.reversed);
    }
    EXPECT_TRUE(log.Contains("No name for RCV"));
    EXPECT_TRUE(log.Contains("No DirectionLabel for Stars"));
}

TEST(Collation, TextsSortByLetterThenAccentThenCase) {
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"able", "Baker", -1}, {"Baker", "baker", 1},  {"baker", "Baker", -1}, {"élan", "Elan", 1},
        {"elan", "élan", -1},  {"Éclair", "edge", -1}, {"same", "same", 0},    {"", "a", -1},
        {"ab", "a", 1},        {"\xff", "a", 1}, // not UTF-8: bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Engine::Unicode::CollationCompare(c.a, c.b), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(Engine::Unicode::CollationCompare(c.b, c.a), -c.order) << c.b << " / " << c.a;
    }
}

// HP orders by the health a character would fight with now: a hurt racer with the largest full
// health sorts by what it has left.
TEST_F(Comparer, HPSortsByTheHealthLeftNotTheFullHealth) {
    auto k0 = Make("K0"), k1 = Make("K1"), k2 = Make("K2"); // full health 10, 20, 30
    k1->SetCurrentHPBase(5);
    Characters list{k0, k1, k2};
    const Characters named = list;
    WrestlerComparer({SortEntry(SortTypeEnum::HP, false)}).Sort(list);
    EXPECT_EQ(Order(list, named), (std::vector<std::string>{"B", "A", "C"}));
    WrestlerComparer({SortEntry(SortTypeEnum::HP, true)}).Sort(list);
    EXPECT_EQ(Order(list, named), (std::vector<std::string>{"C", "A", "B"}));
}

// Sorting reads the health a fighter would start with; it must not set one up, which in a
// first-playable build fills the character's health.
TEST_F(Comparer, AnHPSortLeavesTheCharactersHealthAsItWas) {
    struct Gates {
        Gates() { Testing::SetFeatureGates({"first_playable"}); }
        ~Gates() {
            GameSegmentationManager::Instance().FeatureGates.clear();
            GameSegmentationManager::Instance().ResetIsReady();
            FeatureGateDataManager::Instance().Unload();
        }
    } gates;
    auto k0 = Make("K0"), k1 = Make("K1");
    k1->SetCurrentHPBase(5);
    Characters list{k1, k0};
    WrestlerComparer({SortEntry(SortTypeEnum::HP, false)}).Sort(list);
    EXPECT_EQ(k1->CurrentHPBase(), 5);
    // In a first-playable build every fighter starts at full health, so full health orders them.
    EXPECT_EQ(list.front(), k0);
}
