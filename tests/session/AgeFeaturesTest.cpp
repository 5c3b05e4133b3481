// The age rules: who counts as under age for play, adverts and social networks against the
// segment's gate and the social-network minimum, the flags written only while the rules are on,
// the consent stored only when the segment asks for it, the menus a restricted player finds
// locked, and the table's rows with names that are not menus or lock types.
#include <gtest/gtest.h>

#include <string>

#include "core/data/MiscParams.h"
#include "core/features/FeatureGateDataManager.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Log.h"
#include "session/AgeFeaturesDataManager.h"

namespace {

using Ages = AgeFeaturesDataManager;

// The age rules under test live in static fields, singleton tables and stored settings, all of
// which outlast a single test. The fixture therefore wipes the stored keys on both sides of each
// test, and afterwards unloads the tables and resets the segment's values. Tests switch the rules
// through a one-row gate table, then call the static functions directly.
class AgeRules : public ::testing::Test {
protected:
    void SetUp() override {
        Clear();
        // Read before it is overwritten, so that TearDown can put back the value other tests
        // expect.
        socialAge = MiscParams::SocialNetworkMinimumAge();
        MiscParams::SetSocialNetworkMinimumAge(13);
    }
    void TearDown() override {
        Clear();
        FeatureGateDataManager::Instance().Unload();
        Ages::Instance().Unload();
        Ages::segmentAgeGate = 0;
        Ages::segmentConsentRequired = false;
        MiscParams::SetSocialNetworkMinimumAge(socialAge);
    }
    static void Clear() {
        for (const char* key : {Ages::UNDERAGE_PLAY_PREF_KEY, Ages::UNDERAGE_SOCIAL_NETWORK_PREF_KEY,
                                Ages::UNDERAGE_FOR_ADS_KEY, Ages::ADS_CONSENT_PREF_KEY}) {
            Engine::SettingsStore::DeleteKey(key);
        }
    }
    // Unloads first, so the single row loaded here is the whole gate table and a test can switch
    // back and forth. Rules(true) loads one "age_gate" row with "a" true; Rules(false) loads the
    // same row with "a" false.
    static void Rules(bool on) {
        FeatureGateDataManager::Instance().Unload();
        FeatureGateDataManager::Instance().Load(std::string(R"([{"id": "age_gate", "a": )") + (on ? "true" : "false") +
                                                R"(, "f": true}])");
    }
    int socialAge = 13;
};

// Both limits are strict: with a gate of 16, age 15 is under it and 16 is not; with a social
// minimum of 13, 12 is under it and 13 is not. The two are judged separately, so a gate of 0 still
// leaves age 5 under the social minimum.
TEST_F(AgeRules, AnAgeIsUnderTheGateOnlyBelowItAndOnlyWhileTheRulesAreOn) {
    const struct Case {
        const char* what;
        bool on;
        int gate, age;
        bool underage, social;
    } cases[] = {
        {"the gate's own age", true, 16, 16, false, false},
        {"one year less", true, 16, 15, true, false},
        {"below the social minimum too", true, 16, 12, true, true},
        {"the social minimum itself", true, 16, 13, true, false},
        {"a gate of 0 marks nobody", true, 0, 5, false, true},
        {"rules off", false, 16, 5, false, false},
    };
    for (const Case& c : cases) {
        Rules(c.on);
        Ages::segmentAgeGate = c.gate;
        // These overloads judge the age passed in; the ones without an age, used in the next test,
        // answer from the stored flag.
        EXPECT_EQ(Ages::IsPlayerUnderage(c.age), c.underage) << c.what;
        EXPECT_EQ(Ages::IsPlayerUnderageForAds(c.age), c.underage) << c.what;
        EXPECT_EQ(Ages::IsPlayerUnderageForSocialNetwork(c.age), c.social) << c.what;
        // With the rules off both thresholds read 0, even though the segment's gate is still 16.
        EXPECT_EQ(Ages::GetAgeThreshold(), c.on ? c.gate : 0) << c.what;
        EXPECT_EQ(Ages::GetAgeSocialNetworkThreshold(), c.on ? 13 : 0) << c.what;
    }
}

TEST_F(AgeRules, FlagsAreWrittenOnlyWhileTheRulesAreOnAndReadWhateverTheGate) {
    Rules(false);
    Ages::MarkPlayerAsUnderage();
    Ages::MarkPlayerAsUnderageForAds();
    // The marks made above were dropped, so the player still counts as not having answered.
    EXPECT_FALSE(Ages::PlayerAgeStatusSetYet());
    EXPECT_FALSE(Ages::IsPlayerUnderage());
    EXPECT_TRUE(Ages::PlayerAllowedToSeeAds(false));

    Rules(true);
    Ages::MarkPlayerAsUnderage();
    Ages::MarkPlayerAsUnderageForSocialNetwork();
    EXPECT_TRUE(Ages::PlayerAgeStatusSetYet());
    EXPECT_TRUE(Ages::IsPlayerUnderage());
    EXPECT_EQ(Ages::GetPlayerUnderageString(), "yes");
    // No adverts mark is made after the rules come on, so the marks for play and social networks
    // must be enough to block adverts.
    EXPECT_FALSE(Ages::PlayerAllowedToSeeAds(false)) << "no adverts for a minor";
    Rules(false);
    EXPECT_TRUE(Ages::IsPlayerUnderage()) << "a stored answer stands when the gate closes";
    Rules(true);
    // The new answer replaces the "yes", and a "no" still counts as an answer given.
    Ages::MarkPlayerAsNotUnderage();
    EXPECT_TRUE(Ages::PlayerAgeStatusSetYet());
    EXPECT_EQ(Ages::GetPlayerUnderageString(), "no");
}

TEST_F(AgeRules, ConsentIsStoredOnlyWhenTheSegmentAsksForIt) {
    Ages::segmentConsentRequired = false;
    Ages::SavePlayerAdsConsent(false);
    EXPECT_FALSE(Ages::PlayerAdsConsentSetYet());
    EXPECT_TRUE(Ages::PlayerHasConsentedToAds()) << "declining where nobody asks changes nothing";
    Ages::segmentConsentRequired = true;
    // Once consent is asked for, no answer counts as no consent; the refusal above left nothing
    // stored.
    EXPECT_FALSE(Ages::PlayerHasConsentedToAds());
    Ages::SavePlayerAdsConsent(false);
    EXPECT_TRUE(Ages::PlayerAdsConsentSetYet());
    EXPECT_FALSE(Ages::PlayerAllowedToSeeAds());
    Ages::SavePlayerAdsConsent(true);
    EXPECT_TRUE(Ages::PlayerAllowedToSeeAds());
}

TEST_F(AgeRules, ARestrictedPlayerFindsTheTablesMenusLocked) {
    // Must exist before Load, since the bad names are reported while the rows are read.
    Engine::LogCapture log;
    Ages::Instance().Load(R"([{"LockedMenuType": "Chat", "LockType": "SocialNetwork"},
                              {"LockedMenuType": "NoSuchMenu"}, {"LockedMenuType": "Store", "LockType": "Odd"}])");
    EXPECT_TRUE(log.Contains("\"NoSuchMenu\" is not a menu type"));
    EXPECT_TRUE(log.Contains("\"Odd\" is not a lock type"));
    using Lock = AgeFeaturesData::AgeLockType;
    Rules(true);
    EXPECT_FALSE(Ages::Instance().IsMenuAgeLocked(MenuType::Chat, Lock::General)) << "nobody restricted yet";
    Ages::MarkPlayerAsUnderageForSocialNetwork();
    // A social network mark answers only for the SocialNetwork lock; the General lock needs the
    // under-age mark set further down.
    EXPECT_FALSE(Ages::Instance().IsMenuAgeLocked(MenuType::Chat, Lock::General));
    EXPECT_TRUE(Ages::Instance().IsMenuAgeLocked(MenuType::Chat, Lock::SocialNetwork));
    // The Store row stays in the table despite its unknown lock type.
    EXPECT_TRUE(Ages::Instance().IsMenuAgeLocked(MenuType::Store, Lock::SocialNetwork))
        << "the rows' own lock types are not consulted";
    EXPECT_FALSE(Ages::Instance().IsMenuAgeLocked(MenuType::Roster, Lock::SocialNetwork));
    // The row with the unknown menu name must not end up locking None.
    EXPECT_FALSE(Ages::Instance().IsMenuAgeLocked(MenuType::None, Lock::SocialNetwork));
    Ages::MarkPlayerAsUnderage();
    EXPECT_TRUE(Ages::Instance().IsMenuAgeLocked(MenuType::Chat, Lock::General));
    // Unlike the stored under-age answer, which stands with the rules off, a menu lock lifts
    // although the marks remain.
    Rules(false);
    EXPECT_FALSE(Ages::Instance().IsMenuAgeLocked(MenuType::Chat, Lock::General));
}

} // namespace
