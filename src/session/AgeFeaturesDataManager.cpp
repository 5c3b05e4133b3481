/*
 * Keeps the player's age status and ads consent as 0 or 1 in the device's settings, and answers
 * from them which menus and ads are open. An age passed in is only compared with a threshold; the
 * Mark methods store the outcome. While the age_gate feature is off, they write nothing, the tests
 * on a given age say no and no menu is locked, but flags stored earlier remain and can still be
 * read.
 */
#include "session/AgeFeaturesDataManager.h"

#include <string>

#include "core/data/MiscParams.h"
#include "core/data/DataTables.h"
#include "core/data/TableInstance.h"
#include "core/features/FeatureGateManager.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Enum.h"
#include "engine/util/Log.h"

namespace {

using Engine::SettingsStore::GetInt;

void Write(const char* key, bool yes) {
    // With the rules off the key is not even created, so a player who was never asked still counts
    // as having no age status.
    if (!AgeFeaturesDataManager::AgeRulesOn()) {
        return;
    }
    Engine::SettingsStore::SetInt(key, yes ? 1 : 0);
    Engine::SettingsStore::Save();
}

} // namespace

void AgeFeaturesData::Populate(const Engine::Json::Object* row) {
    const std::string menu = OrvCore::DataTables::RowText(row, "LockedMenuType");
    SetID(menu);
    if (const auto parsed = Engine::ParseEnum<MenuType>(menu)) {
        MenuAgeLocked = *parsed;
    } else {
        Engine::Debug::LogWarning("db_AgeFeatures.json: \"" + menu + "\" is not a menu type");
        // None is turned away at the top of IsMenuAgeLocked, so a row with an unknown menu locks
        // nothing.
        MenuAgeLocked = MenuType::None;
    }
    const std::string lock = OrvCore::DataTables::RowText(row, "LockType");
    // An empty lock type is an accepted way to write General; an unknown one ends up the same but
    // is logged.
    if (lock.empty() || lock == "General") {
        LockType = AgeLockType::General;
    } else if (lock == "SocialNetwork") {
        LockType = AgeLockType::SocialNetwork;
    } else {
        Engine::Debug::LogWarning("db_AgeFeatures.json: \"" + lock + "\" is not a lock type");
        LockType = AgeLockType::General;
    }
}

bool AgeFeaturesDataManager::AgeRulesOn() { return FeatureGateManager::IsFeatureActive(FeatureGate::age_gate); }

void AgeFeaturesDataManager::MarkPlayerAsUnderage() { Write(UNDERAGE_PLAY_PREF_KEY, true); }
void AgeFeaturesDataManager::MarkPlayerAsNotUnderage() { Write(UNDERAGE_PLAY_PREF_KEY, false); }
void AgeFeaturesDataManager::MarkPlayerAsUnderageForSocialNetwork() { Write(UNDERAGE_SOCIAL_NETWORK_PREF_KEY, true); }
void AgeFeaturesDataManager::MarkPlayerAsNotUnderageForSocialNetwork() {
    Write(UNDERAGE_SOCIAL_NETWORK_PREF_KEY, false);
}
void AgeFeaturesDataManager::MarkPlayerAsUnderageForAds() { Write(UNDERAGE_FOR_ADS_KEY, true); }
void AgeFeaturesDataManager::MarkPlayerAsNotUnderageForAds() { Write(UNDERAGE_FOR_ADS_KEY, false); }

void AgeFeaturesDataManager::SavePlayerAdsConsent(bool consentGiven) {
    // Consent depends on the segment and not on the age rules. Where it is not required nothing is
    // stored, so the consent still counts as not set.
    if (!segmentConsentRequired) {
        return;
    }
    Engine::SettingsStore::SetInt(ADS_CONSENT_PREF_KEY, consentGiven ? 1 : 0);
    Engine::SettingsStore::Save();
}

// The limit itself is old enough: with a gate of 13, age 12 is underage and 13 is not.
bool AgeFeaturesDataManager::IsPlayerUnderage(int age) { return AgeRulesOn() && age < segmentAgeGate; }

bool AgeFeaturesDataManager::IsPlayerUnderageForAds(int age) { return AgeRulesOn() && age < segmentAgeGate; }

bool AgeFeaturesDataManager::IsPlayerUnderageForSocialNetwork(int age) {
    return AgeRulesOn() && age < MiscParams::SocialNetworkMinimumAge();
}

// With the rules off the threshold is 0, which no real age falls below, in line with
// IsPlayerUnderage.
int AgeFeaturesDataManager::GetAgeThreshold() { return AgeRulesOn() ? segmentAgeGate : 0; }

int AgeFeaturesDataManager::GetAgeSocialNetworkThreshold() {
    return AgeRulesOn() ? MiscParams::SocialNetworkMinimumAge() : 0;
}

bool AgeFeaturesDataManager::PlayerAgeStatusSetYet() {
    // Asks for the key and not its value, since a stored 0 (not underage) would look the same as
    // the default for no answer.
    return Engine::SettingsStore::HasKey(UNDERAGE_PLAY_PREF_KEY);
}

bool AgeFeaturesDataManager::PlayerAdsConsentSetYet() { return Engine::SettingsStore::HasKey(ADS_CONSENT_PREF_KEY); }

bool AgeFeaturesDataManager::IsPlayerUnderage() { return GetInt(UNDERAGE_PLAY_PREF_KEY, 0) == 1; }

bool AgeFeaturesDataManager::PlayerAllowedToSeeAds(bool consentRequired) {
    // The underage flag comes first: such a player sees no ads even where no consent is required.
    if (IsPlayerUnderage()) {
        return false;
    }
    return PlayerHasConsentedToAds(consentRequired);
}

bool AgeFeaturesDataManager::PlayerHasConsentedToAds(bool consentRequired) {
    // If consent is required, a missing record counts as a refusal; if not, even a stored refusal
    // is passed over.
    return !consentRequired || GetInt(ADS_CONSENT_PREF_KEY, 0) == 1;
}

std::string AgeFeaturesDataManager::GetPlayerUnderageString() { return IsPlayerUnderage() ? "yes" : "no"; }

bool AgeFeaturesDataManager::IsMenuAgeLocked(MenuType menuType, AgeFeaturesData::AgeLockType lockTypeToTest) const {
    if (menuType == MenuType::None || !AgeRulesOn()) {
        return false;
    }
    // The play flag restricts under both lock types, the social network flag only when that type
    // is tested. With just the social flag set, a General test returns false and a SocialNetwork
    // test goes on to the table.
    const bool restricted = GetInt(UNDERAGE_PLAY_PREF_KEY, 0) == 1 ||
                            (lockTypeToTest == AgeFeaturesData::AgeLockType::SocialNetwork &&
                             GetInt(UNDERAGE_SOCIAL_NETWORK_PREF_KEY, 0) == 1);
    if (!restricted) {
        return false;
    }
    // Being restricted is not enough: the menu must also have a row in the table, otherwise it
    // stays open.
    for (const AgeFeaturesData* row : GetDatabase()) {
        if (row->MenuAgeLocked == menuType) {
            return true;
        }
    }
    return false;
}

// These explicit instantiations generate the members of both templates here, so that other source
// files can link to them.
template class OrvCore::DataManagerCore<AgeFeaturesDataManager, AgeFeaturesData>;
template class OrvCore::DataManager<AgeFeaturesDataManager, AgeFeaturesData>;
