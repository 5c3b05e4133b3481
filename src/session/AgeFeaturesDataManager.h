// The table "db_AgeFeatures.json". So far its rows read only their ID; the rest belongs to the session.
#pragma once
#include "core/data/DataManager.h"

class AgeFeaturesData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "LockedMenuType"));
    }
};

class AgeFeaturesDataManager : public OrvCore::DataManager<AgeFeaturesDataManager, AgeFeaturesData> {
public:
    // Device settings (1 = yes, 0 = no). The presence of the first means the age was asked.
    static constexpr const char* UNDERAGE_PLAY_PREF_KEY = "UnderagePlayer";
    static constexpr const char* UNDERAGE_SOCIAL_NETWORK_PREF_KEY = "UnderageForSocialNetwork";
    static constexpr const char* UNDERAGE_FOR_ADS_KEY = "UnderageForAds";
    static constexpr const char* ADS_CONSENT_PREF_KEY = "AdsConsent";

    // The player has answered the age question on this device.
    static bool PlayerAgeStatusSetYet();
    // The stored answer marks the player under age (no answer counts as not).
    static bool IsPlayerUnderage();
    // Not under age, and consent recorded unless none is required (the segment says whether).
    static bool PlayerAllowedToSeeAds(bool consentRequired);
    static bool PlayerHasConsentedToAds(bool consentRequired);

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_AgeFeatures.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<AgeFeaturesDataManager, AgeFeaturesData>;
extern template class OrvCore::DataManager<AgeFeaturesDataManager, AgeFeaturesData>;
