// The resource section's own rules beyond the balance messages: what the saved document carries,
// the event calendar's owned-currency boost, what is marked new and what is reported when the
// inventory changes.
#include "EconomyFixture.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/features/GameFeatureManager.h"
#include "crew/calendar/EventCalendar.h"
#include "engine/util/DateTime.h"
#include "events/PlayerEventCalendarFeature.h"
#include "session/player/QFPlayerData.h"
#include "support/TableRows.h"

namespace {

using EconomyTest::Economy;

// Puts a hook back as the game had it.
template <class Hook> struct HookGuard {
    explicit HookGuard(Hook& hook) : hook(hook), saved(hook) {}
    ~HookGuard() { hook = saved; }
    Hook& hook;
    Hook saved;
};

// Takes the feature manager down however the test ends, so no later test finds its calendar.
struct FeatureManagerGuard {
    ~FeatureManagerGuard() {
        if (auto* features = Orv::GameFeatures::GameFeatureManager::GetInstance(false, false)) {
            Engine::Object::DestroyImmediate(features->gameObject());
        }
    }
};

// Clears the badge counts however the test ends.
struct BadgeGuard {
    ~BadgeGuard() { StackCountManager::Instance().Reset(); }
};

// The player owns a character, a poster and a skin: the document still holds only what the
// client keeps, and the two writers that are not part of it write their lists.
TEST_F(Economy, TheSavedDocumentCarriesNeitherCharactersNorPosters) {
    auto racer = CharacterItem::Create();
    racer->Populate(Engine::Json::Parse(R"({"ID": "A_1", "UniqueID": "u-1", "Level": 2})").as_object(), true,
                    false);
    Res().Characters.push_back(racer);
    Res().AddPosterLocal(PosterDataManager::Instance().GetData("Poster_A", true), 3, nullptr);
    Res().AddSkinsLocal({SkinDataManager::Instance().GetData("Skin_A", true)}, nullptr);

    const Engine::Json::Object section = Res().SaveToDict();
    std::vector<std::string> keys;
    for (const auto& [key, value] : section) {
        keys.emplace_back(key);
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"HealthPackLastUpdated", "Skins", "WrestlerSorts"}));

    Engine::Json::Object table;
    PlayerInfoScript::SaveWrestlersToDict(table, Res());
    PlayerInfoScript::SavePostersToDict(table, Res());
    ASSERT_EQ(table.at("Wrestlers").as_array().size(), 1u);
    EXPECT_EQ(table.at("Wrestlers").as_array()[0].as_object().at("UniqueID"), "u-1");
    EXPECT_EQ(table.at("Posters"), Engine::Json::Parse(R"([{"ID": "Poster_A", "Count": 3}])"));
}

// A running owned-currency boost counts as held wherever a balance is compared; caps, other
// currencies and a boost that has ended do not take it.
TEST_F(Economy, AnOwnedCurrencyBoostOfTheCalendarCountsAsHeld) {
    TableRows::Reload(BoostDataManager::Instance(), R"([
        {"ID": "Coins", "Type": "Automatic", "BuffType": "CurrencyOwned_Abs", "BoostResultValue1": "40.9",
         "BoostResultValue2": "softcurrency"}])");
    FeatureManagerGuard featuresGone;
    auto* features = Orv::GameFeatures::GameFeatureManager::Instance();
    features->Initialize();
    features->RegisterFeature(std::make_unique<Orv::GameFeatures::PlayerEventCalendarFeature>());
    auto* feature = dynamic_cast<Orv::GameFeatures::PlayerEventCalendarFeature*>(
        features->GetFeature(Orv::GameFeatures::PlayerEventCalendarFeature::ID));
    ASSERT_NE(feature, nullptr);
    EventCalendar::Event event;
    event.uniqueID = "e1";
    event.eventID = "Coins";
    event.type = "boost";
    event.start = Engine::DateTime::UtcNow() - Engine::TimeSpan::FromSeconds(60);
    event.duration = 3600;
    feature->calendar.AddEvent(std::move(event));

    Res().SetCurrencyToInventoryLocal("SoftCurrency", 10, nullptr);
    Res().SetCurrencyToInventoryLocal("HardCurrency", 10, nullptr);
    EXPECT_EQ(Res().GetCurrencyAmount("SoftCurrency"), 50) << "10 held and 40 boosted (the value cut off)";
    EXPECT_EQ(Res().GetCurrencyAmount("HardCurrency"), 10);
    EXPECT_EQ(Res().GetCurrencyAmount("Oil"), 0) << "nothing held, nothing boosted";
    EXPECT_TRUE(Res().CanAfford({CurrencyAmount{"SoftCurrency", 45}}));
    EXPECT_FALSE(Res().CanAfford({CurrencyAmount{"HardCurrency", 45}}));
    // Setting a balance moves the stored value, not the boosted one.
    Res().SetCurrencyToInventoryLocal("SoftCurrency", 12, nullptr);
    EXPECT_EQ(Res().CurrencyInventory().at("SoftCurrency"), 12);

    Engine::Object::DestroyImmediate(features->gameObject());
    EXPECT_EQ(Res().GetCurrencyAmount("SoftCurrency"), 12) << "no calendar, no boost";
}

// A skin the server grants again is shown as new again; a part the player had not owned before is
// reported as activated, a part replaced by its newer record is not.
TEST_F(Economy, GrantsMarkTheirSkinsNewAndReportNewlySeenParts) {
    HookGuard skinHook(QFResourceData::onSkinObtained);
    std::vector<std::string> markedNew;
    QFResourceData::onSkinObtained = [&](const std::string& id) { markedNew.push_back(id); };
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    const auto activations = [&] {
        return std::count_if(analytics->TrackedEvents().begin(), analytics->TrackedEvents().end(),
                             [](const auto& e) {
                                 const OrvCore::AnalyticsValue* action = e.parameters.Find("action");
                                 return e.Key() == "eupi" && action &&
                                        *action == OrvCore::AnalyticsValue(std::string("activate"));
                             });
    };

    Dispatch(R"([[9001,0,{"Skins": {"Skin_A": 1}}]])");
    Dispatch(R"([[9001,0,{"Skins": {"Skin_A": 1}}]])");
    EXPECT_EQ(markedNew, (std::vector<std::string>{"Skin_A", "Skin_A"}));
    EXPECT_EQ(Res().Skins.size(), 1u);

    Dispatch(R"([[9001,0,{"Weapons": {"W_1": [1, 1, {"UniqueID": "u1", "ID": "W_1"}]}}]])");
    EXPECT_EQ(activations(), 1);
    Dispatch(R"([[9001,0,{"Weapons": {"W_1": [1, 1, {"UniqueID": "u1", "ID": "W_1", "Level": 2}]}}]])");
    EXPECT_EQ(activations(), 1) << "the same part again";
}

// Spending a currency the player has no entry for is logged, and still counts towards the
// currency's achievements.
TEST_F(Economy, AnAbsentCurrencySpentStillCountsTowardsItsAchievements) {
    HookGuard changeHook(QFResourceData::onCurrencyChanged);
    std::vector<std::pair<std::string, int>> counted;
    QFResourceData::onCurrencyChanged = [&](const std::string& id, int change) {
        counted.emplace_back(id, change);
    };
    Res().ConsumeCurrencyFromInventoryLocal("HardCurrency", 5, nullptr);
    Res().ConsumeCurrencyFromInventoryLocal("HardCurrency", 0, nullptr);
    EXPECT_EQ(counted, (std::vector<std::pair<std::string, int>>{{"HardCurrency", -5}}));
}

// What stops being new changes its badge at once: the roster badge is counted again, and the
// formations badge is the formations owned less those seen.
TEST_F(Economy, BadgesAreCountedAgainWhenThingsStopBeingNew) {
    HookGuard owned(QFPlayerData::formationsOwnedCount);
    QFPlayerData::formationsOwnedCount = [] { return 3; };
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    QFPlayerData& player = *holder->SaveData.PlayerData;
    BadgeGuard badgesCleared;
    StackCountManager& badges = StackCountManager::Instance();
    const struct {
        const char* name;
        std::function<void()> act;
    } rosterCases[] = {
        {"character seen", [&] { player.SetCharacterNotNewStatus("A"); }},
        {"part seen", [&] { player.SetWeaponNotNewStatus("W_1"); }},
        {"part mark cleared", [&] { player.ClearWeaponNotNewStatus("W_1"); }},
    };
    for (const auto& c : rosterCases) {
        SCOPED_TRACE(c.name);
        badges.Set(StackCountType::Stack_Roster, 7); // a count left from before
        c.act();
        EXPECT_EQ(badges.Get(StackCountType::Stack_Roster), 0) << "nothing on the roster to act on";
    }
    player.SetFormationNotNew("Form_1");
    EXPECT_EQ(badges.Get(StackCountType::Stack_Formations), 2);
    player.SetFormationNotNew("Form_2");
    EXPECT_EQ(badges.Get(StackCountType::Stack_Formations), 1);
}

} // namespace
