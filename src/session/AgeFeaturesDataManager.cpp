#include "session/AgeFeaturesDataManager.h"

#include "core/data/TableInstance.h"
#include "engine/platform/SettingsStore.h"

bool AgeFeaturesDataManager::PlayerAgeStatusSetYet() {
    return Engine::SettingsStore::HasKey(UNDERAGE_PLAY_PREF_KEY);
}

bool AgeFeaturesDataManager::IsPlayerUnderage() {
    return Engine::SettingsStore::GetInt(UNDERAGE_PLAY_PREF_KEY, 0) == 1;
}

bool AgeFeaturesDataManager::PlayerAllowedToSeeAds(bool consentRequired) {
    if (IsPlayerUnderage()) {
        return false;
    }
    return PlayerHasConsentedToAds(consentRequired);
}

bool AgeFeaturesDataManager::PlayerHasConsentedToAds(bool consentRequired) {
    return !consentRequired || Engine::SettingsStore::GetInt(ADS_CONSENT_PREF_KEY, 0) == 1;
}

template class OrvCore::DataManagerCore<AgeFeaturesDataManager, AgeFeaturesData>;
template class OrvCore::DataManager<AgeFeaturesDataManager, AgeFeaturesData>;
