// Advert placements and their limits, the segment's placement list with the age and consent
// gates, the zone file, and the advert rewards table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/RJUtilsFiles.h"
#include "core/data/MiscParams.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "services/ads/QFAdsPlacementInfo.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/AgeFeaturesDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/economy/EconomyFixture.h"
#include "store/ads/OrvAdRewardsDataManager.h"

namespace {

using Type = QFAdsPlacementType;

// Counts the log lines that contain the text, not its occurrences: a line holding it twice adds 1.
// The tests use it where a message must appear exactly once, which a plain Contains cannot show.
int Lines(const Engine::LogCapture& log, std::string_view text) {
    int n = 0;
    for (const auto& line : log.lines) {
        n += line.message.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

// Spaces around a part and the case of the name do not matter, but a space inside the name makes
// it invalid. A limit that is no number reads as 0 without spoiling the next one, so "Store:x:10"
// gives 0 and 10, and a fourth part is ignored.
TEST(AdPlacements, PlacementTextsParseToTheirPlacementAndLimits) {
    const struct {
        const char* text;
        Type type;
        int daily, lifetime;
        bool logged;
    } cases[] = {
        {"store", Type::Store, 0, 0, false},
        {"  Store  ", Type::Store, 0, 0, false},
        {"Store:3", Type::Store, 3, 0, false},
        {"Store:3:10", Type::Store, 3, 10, false},
        {"Store:x:10", Type::Store, 0, 10, false},
        {"Store:3:10:7", Type::Store, 3, 10, false},
        {"PreRace : 2 : 4", Type::PreRace, 2, 4, false},
        {"Nowhere:3", Type::Invalid, 0, 0, true},
        {"St ore", Type::Invalid, 0, 0, true},
        {"", Type::Invalid, 0, 0, true},
        {"4", Type::Invalid, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Engine::LogCapture log;
        // Starting from 9 and 9 shows that parse overwrites both limits: "Store:3" must bring the
        // lifetime limit back to 0, and an invalid text must clear both.
        QFAdsPlacementInfo info(9, 9);
        EXPECT_EQ(info.parse(c.text), c.type);
        EXPECT_EQ(info, QFAdsPlacementInfo(c.daily, c.lifetime));
        EXPECT_EQ(log.Contains(std::string("invalid advert placement string: ") + c.text), c.logged);
    }
}

// The text leaves out trailing zero limits, but a lifetime limit alone still needs the daily 0
// before it to hold its position: 0 and 5 give "Store:0:5", since "Store:5" would read back as a
// daily limit.
TEST(AdPlacements, TextFormReadsBackAndLimitsAllowByBothCounts) {
    const struct {
        int daily, lifetime;
        const char* text;
    } forms[] = {{3, 0, "Store:3"}, {0, 5, "Store:0:5"}, {0, 0, "Store"}, {-1, 2, "Store:-1:2"}};
    for (const auto& f : forms) {
        const QFAdsPlacementInfo info(f.daily, f.lifetime);
        EXPECT_EQ(info.ToString(Type::Store), f.text);
        QFAdsPlacementInfo back;
        EXPECT_EQ(back.parse(info.ToString(Type::Store)), Type::Store);
        EXPECT_EQ(back, info) << f.text;
    }
    // A limit of 0 means no limit, a positive one allows while the count is below it, and a
    // negative one refuses even at a count of 0. With 3 a day, 2 views today still allow another
    // and 3 do not. Both limits have to allow.
    const struct {
        int daily, lifetime, today, total;
        bool allowed;
    } limits[] = {
        {0, 0, 1000, 1000, true}, {3, 0, 2, 0, true}, {3, 0, 3, 0, false}, {0, 5, 0, 4, true},
        {0, 5, 0, 5, false},      {-1, 0, 0, 0, false}, {0, -1, 0, 0, false},
    };
    for (const auto& l : limits) {
        EXPECT_EQ(QFAdsPlacementInfo(l.daily, l.lifetime).isAllowed(l.today, l.total), l.allowed)
            << l.daily << ":" << l.lifetime << " at " << l.today << "/" << l.total;
    }
    EXPECT_NE(QFAdsPlacementInfo(2, 0), QFAdsPlacementInfo(2, 5));
    EXPECT_TRUE(QFAdsPlacementInfo(2, 5).Equals(QFAdsPlacementInfo(2, 5)));
}

TEST(AdPlacements, TheZoneFileKeepsItsTextMembersAndNamesEachOtherOnce) {
    Engine::Testing::World world;
    const std::string path = OrvCore::RJFileUtils::GetPersistentAssetsPath();
    std::filesystem::create_directories(path);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the first lookup reads it.
    std::ofstream(path + "/" + QFAdsPlacementInfo::ADVERT_ZONES_ANDROID_FILEPATH) << R"({"Android": "zone-7", "Count": 3})";
    // Drops a mapping that an earlier lookup may have kept, so that the lookups below read the
    // file just written.
    QFAdsPlacementInfo::ResetZoneMapping();
    Engine::LogCapture log;
    EXPECT_EQ(QFAdsPlacementInfo::getZoneId("Android"), "zone-7");
    EXPECT_EQ(QFAdsPlacementInfo::getZoneId("Count"), "");
    EXPECT_EQ(QFAdsPlacementInfo::getZoneId("iOS"), "");
    // Three lookups give one line: the file is checked when the mapping is read, not again for
    // each key asked.
    EXPECT_EQ(Lines(log, "In checkZoneMapping, entry for key: Count is not a string.  zoneId's must be strings!"), 1);
    // The file goes as well as the mapping; otherwise a later lookup could load these zones again.
    std::filesystem::remove(path + "/" + QFAdsPlacementInfo::ADVERT_ZONES_ANDROID_FILEPATH);
    QFAdsPlacementInfo::ResetZoneMapping();
}

TEST(AdPlacements, TheSegmentListsItsPlacementsAndTheGatesDecideWhetherTheyOffer) {
    Engine::Testing::World world;
    Engine::LogCapture log;
    // Five entries give two placements: the unknown name is logged and left out, "None" is left
    // out, and "store:9" loses to the earlier "Store:3" because names match without regard to
    // case.
    const auto parsed = GameSegmentationManager::ParseAdvertPlacements(std::string("Store:3, Carousel ,Nowhere,None,store:9"));
    EXPECT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed.at(Type::Store), QFAdsPlacementInfo(3, 0)) << "the first of two entries stands";
    EXPECT_EQ(parsed.at(Type::Carousel), QFAdsPlacementInfo(0, 0));
    EXPECT_EQ(Lines(log, "invalid advert placement string: Nowhere"), 1);

    // A manager of the test's own keeps the shared instance's placement list as it was.
    GameSegmentationManager segmentation;
    int changes = 0;
    segmentation.OnUpdateAdvertPlacements.Subscribe([&] { ++changes; });
    // The result tells whether the list changed. Setting an equal list again returns false and
    // raises no event, so the count stays at 1.
    EXPECT_TRUE(segmentation.SetAdvertPlacements(parsed, false));
    EXPECT_FALSE(segmentation.SetAdvertPlacements(parsed, false));
    EXPECT_EQ(changes, 1);

    // A placement is offered only if it is in the segment's list, the player is not marked under
    // age, and consent is stored as 1 wherever it is required. A missing age answer does not
    // block, but a missing consent answer does.
    const struct {
        const char* what;
        int underage; // -1: never answered
        bool consentRequired;
        int consent; // -1: never asked
        bool storeActive;
    } cases[] = {
        {"no age answer, no consent needed", -1, false, -1, true},
        {"of age", 0, false, -1, true},
        {"under age", 1, false, -1, false},
        {"consent needed, not asked", 0, true, -1, false},
        {"consent refused", 0, true, 0, false},
        {"consent given", 0, true, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A value of -1 stands for a missing key, so both keys are deleted first; otherwise a row
        // would see the answer stored by the row before it.
        Engine::SettingsStore::DeleteKey(AgeFeaturesDataManager::UNDERAGE_PLAY_PREF_KEY);
        Engine::SettingsStore::DeleteKey(AgeFeaturesDataManager::ADS_CONSENT_PREF_KEY);
        if (c.underage >= 0) {
            Engine::SettingsStore::SetInt(AgeFeaturesDataManager::UNDERAGE_PLAY_PREF_KEY, c.underage);
        }
        if (c.consent >= 0) {
            Engine::SettingsStore::SetInt(AgeFeaturesDataManager::ADS_CONSENT_PREF_KEY, c.consent);
        }
        segmentation.AdsConsentRequired = c.consentRequired;
        EXPECT_EQ(segmentation.IsAdvertPlacementActive(Type::Store), c.storeActive);
        EXPECT_FALSE(segmentation.IsAdvertPlacementActive(Type::Daily)) << "not in the segment";
    }
    Engine::SettingsStore::DeleteKey(AgeFeaturesDataManager::UNDERAGE_PLAY_PREF_KEY);
    Engine::SettingsStore::DeleteKey(AgeFeaturesDataManager::ADS_CONSENT_PREF_KEY);
}

// Supplies the currency table that reward texts are checked against and a fallback cooldown of 45
// minutes, a value no row in these tests uses, so a 45 in a result can only come from the
// parameter.
class AdRewardsTable : public ::testing::Test {
protected:
    void SetUp() override {
        EconomyTest::Reload(CurrencyDataManager::Instance(), std::string(EconomyTest::kCurrencies));
        MiscParams::SetAdvertVideoCooldownMinutes(45);
    }
    // The tables and the parameter outlive the fixture, so they are emptied or set to 0 for the
    // tests that follow.
    void TearDown() override {
        CurrencyDataManager::Instance().Unload();
        OrvAdRewardsDataManager::Instance().Unload();
        MiscParams::SetAdvertVideoCooldownMinutes(0);
    }
};

// Blank entries and entries without an item are skipped silently. A missing amount counts as 1,
// while an amount that is no number counts as 0 and the entry stays: "HardCurrency:x" gives 0 of
// it. An unknown item costs only its own entry, and those after it are still read.
TEST_F(AdRewardsTable, RewardTextsParseInOrderAndAnUnknownItemIsLeftOutWithALogLine) {
    const struct {
        const char* text;
        std::vector<std::pair<std::string, int>> expected;
        bool logged;
    } cases[] = {
        {"HardCurrency:5, SoftCurrency : 10 ,,HealthPack", {{"HardCurrency", 5}, {"SoftCurrency", 10}, {"HealthPack", 1}}, false},
        {":5, HardCurrency:x", {{"HardCurrency", 0}}, false},
        {"NoSuchItem:3, HardCurrency:2", {{"HardCurrency", 2}}, true},
        {"", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Engine::LogCapture log;
        std::vector<RewardEntry> rewards;
        EXPECT_NO_THROW(rewards = OrvAdRewardsData::ParseRewards(c.text));
        std::vector<std::pair<std::string, int>> got;
        for (const RewardEntry& r : rewards) {
            got.emplace_back(r.GetItemID(), r.Amount);
        }
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(log.Contains("advert reward 'NoSuchItem' left out"), c.logged);
    }
}

// A cooldown written as 0 is kept as 0; only a missing one falls back to the parameter. Of the two
// "Daily" rows the first answers, so its cooldown is 60 and not 5.
TEST_F(AdRewardsTable, RowsTakeTheirDefaultsAndTheFirstRowOfAPlacementIsFound) {
    EconomyTest::Reload(OrvAdRewardsDataManager::Instance(), R"([
      {"Placement": "Daily", "Rewards": "HardCurrency:5", "AllowedViewsRate": 2, "Cooldown": 60},
      {"Placement": "Daily", "Cooldown": 5},
      {"Rewards": "SoftCurrency"},
      {"Placement": "PreRace", "Cooldown": 0}
    ])");
    OrvAdRewardsDataManager& table = OrvAdRewardsDataManager::Instance();
    EXPECT_TRUE(table.DataReady);
    const OrvAdRewardsData* daily = table.GetRewards("Daily");
    // Stops the test here on a missing row, since the lines below dereference the pointer.
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->RewardString(), "HardCurrency:5");
    EXPECT_TRUE(daily->Rewards().empty()) << "the text is parsed only on demand";
    EXPECT_EQ(daily->AllowedViewsRate(), 2);
    EXPECT_EQ(daily->AllowedViewsTimeFrameInHours(), 24);
    EXPECT_EQ(table.GetRewardCooldown("Daily"), 60);
    EXPECT_EQ(table.GetRewardCooldown("PreRace"), 0);
    EXPECT_EQ(table.GetRewardCooldown("Store"), 45) << "no row: the parameter";
    EXPECT_EQ(table.GetRewards("Store"), nullptr);
    ASSERT_NE(table.GetRewards("Invalid"), nullptr) << "a row without a placement";
    EXPECT_EQ(table.GetRewards("Invalid")->Cooldown(), 45);
    // Unknown names and bare numbers are dropped, but "None" is kept as a value here, unlike in
    // the segment's placement list.
    EXPECT_EQ(OrvAdRewardsData::ParseImmediateBonuses(" SpecialPowerActivated, Nope,None,1"),
              (std::vector<BasicRewardAction>{BasicRewardAction::SpecialPowerActivated, BasicRewardAction::None}));
}

} // namespace

namespace {

// The check itself opens or restarts a placement's window in adData, so the order of checks and
// recorded views matters. Cooldowns are in minutes while times are epoch seconds.
TEST_F(AdRewardsTable, TheViewRateCountsPerPlacementWindow) {
    EconomyTest::Reload(OrvAdRewardsDataManager::Instance(), R"([
      {"Placement": "PreRace", "AllowedViewsRate": 2, "Cooldown": 60},
      {"Placement": "PostRace", "AllowedViewsRate": 1, "Cooldown": 0}
    ])");
    OrvAdRewardsDataManager& table = OrvAdRewardsDataManager::Instance();
    Engine::Json::Object adData;
    const long long start = 1'800'000'000;
    EXPECT_TRUE(table.IsAdReady(adData, "PreRace", start));
    table.RecordAdView(adData, "PreRace", start + 10);
    EXPECT_TRUE(table.IsAdReady(adData, "PreRace", start + 20));
    table.RecordAdView(adData, "PreRace", start + 30);
    // Both allowed views, at 10 and 30 seconds, fall in the window opened at start, so 3540
    // seconds is still too early. At 3600 the window is over; counted from the first view it would
    // last until 3610.
    EXPECT_FALSE(table.IsAdReady(adData, "PreRace", start + 59 * 60));
    EXPECT_TRUE(table.IsAdReady(adData, "PreRace", start + 60 * 60)) << "the window began at the first check";

    table.RecordAdView(adData, "PostRace", start);
    EXPECT_TRUE(table.IsAdReady(adData, "PostRace", start)) << "a cooldown of 0 starts the count again at every check";
    // Five views are recorded for a placement that the table has no row for, to show that
    // recording copes with it and that no count can block it.
    for (int i = 0; i < 5; ++i) {
        table.RecordAdView(adData, "Home", start);
    }
    EXPECT_TRUE(table.IsAdReady(adData, "Home", start)) << "no row: no limit";
}

} // namespace
