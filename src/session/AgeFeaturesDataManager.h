// The table "db_AgeFeatures.json" of the menus an age answer locks, and the age and consent flags
// the device keeps: the age question's answer, compared with the segment's age gate and the
// social-network minimum age, and the targeted-ads consent. The flags keep adverts away from
// minors and from players who have not consented. While the feature gate age_gate is off no age
// flag is written and nobody counts as under age; stored flags are read as they are.
#pragma once
#include <string>

#include "core/data/DataManager.h"
#include "core/features/MenuType.h"

class AgeFeaturesData : public OrvCore::LoadableData {
public:
    enum class AgeLockType { General = 0, SocialNetwork = 1 };

    MenuType MenuAgeLocked = MenuType::None;
    AgeLockType LockType = AgeLockType::General;

    void Populate(const Engine::Json::Object* row) override;
};

class AgeFeaturesDataManager : public OrvCore::DataManager<AgeFeaturesDataManager, AgeFeaturesData> {
public:
    // Device settings (1 = yes, 0 = no). The presence of the first means the age was asked.
    static constexpr const char* UNDERAGE_PLAY_PREF_KEY = "UnderagePlayer";
    static constexpr const char* UNDERAGE_SOCIAL_NETWORK_PREF_KEY = "UnderageForSocialNetwork";
    static constexpr const char* UNDERAGE_FOR_ADS_KEY = "UnderageForAds";
    static constexpr const char* ADS_CONSENT_PREF_KEY = "AdsConsent";

    // The player's segment: its age gate (0 when it names none) and whether it asks for consent.
    // The segmentation keeps them current.
    static inline int segmentAgeGate = 0;
    static inline bool segmentConsentRequired = false;

    // The feature gate age_gate.
    static bool AgeRulesOn();

    // Each writes its flag (and saves it) only while the age rules are on.
    static void MarkPlayerAsUnderage();
    static void MarkPlayerAsNotUnderage();
    static void MarkPlayerAsUnderageForSocialNetwork();
    static void MarkPlayerAsNotUnderageForSocialNetwork();
    static void MarkPlayerAsUnderageForAds();
    static void MarkPlayerAsNotUnderageForAds();
    // Only when the segment asks for consent; otherwise nothing is stored.
    static void SavePlayerAdsConsent(bool consentGiven);

    // The age rules are on and the age is below the age gate (or the social-network minimum).
    static bool IsPlayerUnderage(int age);
    static bool IsPlayerUnderageForAds(int age);
    static bool IsPlayerUnderageForSocialNetwork(int age);
    // The age gate, or the social-network minimum age, while the age rules are on; else 0.
    static int GetAgeThreshold();
    static int GetAgeSocialNetworkThreshold();

    // The player has answered the age question on this device.
    static bool PlayerAgeStatusSetYet();
    static bool PlayerAdsConsentSetYet();
    // The stored answer marks the player under age (no answer counts as not).
    static bool IsPlayerUnderage();
    // Not under age, and consent recorded unless none is required (the segment says whether).
    static bool PlayerAllowedToSeeAds(bool consentRequired);
    static bool PlayerHasConsentedToAds(bool consentRequired);
    static bool PlayerAllowedToSeeAds() { return PlayerAllowedToSeeAds(segmentConsentRequired); }
    static bool PlayerHasConsentedToAds() { return PlayerHasConsentedToAds(segmentConsentRequired); }
    // "yes" or "no", as analytics reports it.
    static std::string GetPlayerUnderageString();

    // A restricted player (under age, or under the social-network age when that lock is asked
    // about) finds a menu locked when any row names it.
    bool IsMenuAgeLocked(MenuType menuType, AgeFeaturesData::AgeLockType lockTypeToTest) const;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_AgeFeatures.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<AgeFeaturesDataManager, AgeFeaturesData>;
extern template class OrvCore::DataManager<AgeFeaturesDataManager, AgeFeaturesData>;
