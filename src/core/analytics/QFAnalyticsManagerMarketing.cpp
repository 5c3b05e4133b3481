// Marketing user attributes ("lp.*"), the interstitial triggers, the debounced forced refresh of
// the segmentation variables, and the segmentation's own diagnostics ("segmentvars").
#include <algorithm>
#include <map>

#include "core/analytics/AnalyticsHost.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/objects/Time.h"
#include "engine/util/Log.h"

using OrvCore::GetAnalyticsHost;

namespace {

// Splits at semicolons, keeps the order of first appearance and drops empty pieces and repeats:
// "a;;b;a" gives a and b. An empty text gives an empty list.
std::vector<std::string> SplitIds(const std::string& text) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (start <= text.size()) {
        // With no further semicolon find returns npos, which min cuts to the end of the text. The
        // next start then lies past the end and stops the loop.
        const std::size_t end = std::min(text.find(';', start), text.size());
        std::string piece = text.substr(start, end - start);
        if (!piece.empty() && std::find(ids.begin(), ids.end(), piece) == ids.end()) {
            ids.push_back(std::move(piece));
        }
        start = end + 1;
    }
    return ids;
}

// The separator is put in front of an id once there is text before it, so none is left at the end.
// An empty list gives an empty text.
std::string Join(const std::vector<std::string>& ids, const char* separator) {
    std::string out;
    for (const std::string& id : ids) {
        out += (out.empty() ? "" : separator) + id;
    }
    return out;
}

std::string Lower(std::string text) {
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

// The value is stored first and the refresh is requested after it. Callers that write several
// attributes pass true with the last one only, so that the request follows the whole group. The
// overloads differ only in the type of the value.
void QFAnalyticsManager::SetUserAttributeForLeanplum(const std::string& atr_name, int val, bool forceUpdate) {
    GetAnalyticsHost().SetProfileCustom(atr_name, val);
    if (forceUpdate) {
        UpdateSegmentationVariables();
    }
}

void QFAnalyticsManager::SetUserAttributeForLeanplum(const std::string& atr_name, const std::string& val, bool forceUpdate) {
    GetAnalyticsHost().SetProfileCustom(atr_name, val);
    if (forceUpdate) {
        UpdateSegmentationVariables();
    }
}

void QFAnalyticsManager::SetUserAttributeForLeanplum(const std::string& atr_name, float val, bool forceUpdate) {
    GetAnalyticsHost().SetProfileCustom(atr_name, val);
    if (forceUpdate) {
        UpdateSegmentationVariables();
    }
}

// None of these calls asks for a refresh, because the last step, SetUserAttributeForLeanplumSS,
// always does.
void QFAnalyticsManager::ForceUpdateUserAttributeForLeanplum() {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    SetUserAttributeForLeanplum("lp.hc", host.CurrencyAmount("HardCurrency"), false);
    SetUserAttributeForLeanplum("lp.sc", host.CurrencyAmount("SoftCurrency"), false);
    SetUserAttributeForLeanplum("lp.player_level", host.PlayerRank(), false);
    SetUserAttributeForLeanplum("lp.inventory.health_packs", host.HealthPacks(), false);
    SetUserAttributeForLeanplumSS();
}

void QFAnalyticsManager::SetUserAttributeForLeanplumSS() {
    const auto owned = GetAnalyticsHost().OwnedCharacters();
    // max_element returns the end iterator for an empty list, which must not be dereferenced. With
    // no characters lp.power.highest is not written.
    if (!owned.empty()) {
        const auto highest = std::max_element(owned.begin(), owned.end(), [](const auto& a, const auto& b) {
            return a.talent < b.talent;
        });
        // The value is the id of the character with the highest talent, not the talent itself.
        // Among equals the first in the list wins.
        SetUserAttributeForLeanplum("lp.power.highest", highest->id, false);
    }
    SetUserAttributeForLeanplum("lp.characters.count", static_cast<int>(owned.size()), true);
}

void QFAnalyticsManager::TrackLeanPlumTotalTalent(bool force_update) {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    if (host.HasPlayerInfo()) {
        const auto owned = host.OwnedCharacters();
        // Added up in a wider type, so the sum of many int talents does not overflow on the way.
        long long total = 0;
        for (const auto& c : owned) {
            total += c.talent;
        }
        SetUserAttributeForLeanplum("lp.characters.power.total", static_cast<int>(total), false);
        // Integer division drops the fraction: talents of 100, 101 and 103 make 304, and the
        // average is 101. An empty list is caught first to avoid dividing by zero.
        SetUserAttributeForLeanplum("lp.characters.power.average",
                                    owned.empty() ? 0 : static_cast<int>(total / static_cast<long long>(owned.size())),
                                    force_update);
    }
    // This call writes its attribute with a forced refresh, so a refresh is requested even when
    // force_update is false, provided there is player info.
    TrackLeanPlumCharacterRecruited();
}

void QFAnalyticsManager::TrackLeanPlumCharacterRecruited() {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    if (!host.HasPlayerInfo()) {
        return;
    }
    std::vector<std::string> pieces;
    for (const auto& c : host.OwnedCharacters()) {
        // Each piece joins rarity and id, so a character "abc" of rarity 3 becomes "r3_abc".
        pieces.push_back("r" + std::to_string(c.rarity) + "_" + c.id);
    }
    SetUserAttributeForLeanplum("lp.characters", Join(pieces, ";"), true);
}

void QFAnalyticsManager::TrackLeanPlumCharacterCount(bool force_update) {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    if (!host.HasPlayerInfo()) {
        return;
    }
    std::vector<std::pair<std::string, int>> classes;
    std::map<int, int> rarities;
    std::map<int, std::vector<std::string>> gears;
    // Starting at 1 makes both loops below run at least once, even with no characters. The forced
    // refresh depends on that, as it rides on the last rarity written.
    int highestRarity = 1;
    int highestGear = 1;
    for (const auto& c : host.OwnedCharacters()) {
        auto it = std::find_if(classes.begin(), classes.end(), [&](const auto& p) { return p.first == c.mainGemType; });
        if (it == classes.end()) {
            classes.emplace_back(c.mainGemType, 1);
        } else {
            ++it->second;
        }
        ++rarities[c.rarity];
        gears[c.gearLevel].push_back(c.groupId);
        highestRarity = std::max(highestRarity, c.rarity);
        highestGear = std::max(highestGear, c.gearLevel);
    }
    // Only classes that are present are written, so a class without characters gets no zero here.
    for (const auto& [name, count] : classes) {
        SetUserAttributeForLeanplum("lp.characters." + Lower(name), count, false);
    }
    // Levels without characters are written as an empty text, because indexing the map creates an
    // empty entry. With gear levels 1 and 3 owned, gear2 is sent empty between them. Levels above
    // 12 are not written.
    for (int n = 1; n <= std::min(highestGear, 12); ++n) {
        SetUserAttributeForLeanplum("lp.characters.gear" + std::to_string(n), Join(gears[n], ";"), false);
    }
    const int lastRarity = std::min(highestRarity, 12);
    for (int n = 1; n <= lastRarity; ++n) {
        // Only the last rarity carries the refresh, so the earlier counts are already stored when
        // it is requested.
        SetUserAttributeForLeanplum("lp.characters.rarity" + std::to_string(n), rarities[n],
                                    force_update && n == lastRarity);
    }
}

void QFAnalyticsManager::TrackLeanPlumLastRecruite(const std::string& class_, int rarity_index) {
    // This event is held back until the tutorial is finished, but the attributes below are written
    // regardless.
    TrackLeanPlumMarketingEvent("last_recruit", {{"class", class_}, {"rarity", rarity_index}});
    SetUserAttributeForLeanplum("lp.last_recruit.class", class_, false);
    SetUserAttributeForLeanplum("lp.last_recruit.rarity", rarity_index, true);
    TrackLeanPlumTotalTalent(false);
    TrackLeanPlumCharacterCount(true);
}

void QFAnalyticsManager::TrackLeanPlumSeenOffer(const std::vector<MarketingOffer>& offers, bool force_update) {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    // Starts from the list kept on the device, so an offer once seen stays in the attribute even
    // when it is absent from the offers passed in.
    std::vector<std::string> ids = SplitIds(host.DevicePreference("offer_seen_list"));
    for (const MarketingOffer& o : offers) {
        if (o.hasInteractionDate && std::find(ids.begin(), ids.end(), o.id) == ids.end()) {
            ids.push_back(o.id);
        }
    }
    if (!ids.empty()) {
        const std::string value = Join(ids, ";");
        SetUserAttributeForLeanplum("lp.offer_seen", value, force_update);
        // The merged list is saved back for the next call to build on.
        host.SetDevicePreference("offer_seen_list", value);
    } else if (force_update) {
        // With no ids there is no attribute write to carry the refresh, so it is requested
        // directly. The purchased and stock variants do the same.
        UpdateSegmentationVariables();
    }
}

void QFAnalyticsManager::TrackLeanPlumPurchasedOffer(const std::vector<MarketingOffer>& offers,
                                                     const std::vector<std::string>& purchasedIds, bool force_update) {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    std::vector<std::string> ids = SplitIds(host.DevicePreference("offer_purchased_list"));
    // Both sources go through this one check, so an offer that has a purchase date and is also in
    // purchasedIds is listed once.
    auto add = [&](const std::string& id) {
        if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        }
    };
    for (const MarketingOffer& o : offers) {
        if (o.hasLastPurchaseDate) {
            add(o.id);
        }
    }
    for (const std::string& id : purchasedIds) {
        add(id);
    }
    if (!ids.empty()) {
        const std::string value = Join(ids, ";");
        SetUserAttributeForLeanplum("lp.offer_purchased", value, force_update);
        host.SetDevicePreference("offer_purchased_list", value);
    } else if (force_update) {
        UpdateSegmentationVariables();
    }
}

// Built from the current offers alone, with no list kept on the device. If no offer shows stock,
// the attribute is not written.
void QFAnalyticsManager::TrackLeanPlumOfferStock(const std::vector<MarketingOffer>& offers, bool force_update) {
    std::vector<std::string> ids;
    for (const MarketingOffer& o : offers) {
        if (o.showsStock) {
            ids.push_back(o.id);
        }
    }
    if (!ids.empty()) {
        SetUserAttributeForLeanplum("lp.offer_stock", Join(ids, ";"), force_update);
    } else if (force_update) {
        UpdateSegmentationVariables();
    }
}

void QFAnalyticsManager::TriggerInterstitialForLeanPlum(const std::string& name, const std::string& paramName,
                                                        const std::string& paramVal) {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    if (!host.HasTutorialController() || !host.IsFTUEComplete()) {
        return;
    }
    KeySet keys;
    // Both a name and a value are needed for the parameter; otherwise the event still goes out,
    // without it.
    if (!paramName.empty() && !paramVal.empty()) {
        keys.Set(paramName, paramVal);
    }
    host.TrackCustomEvent(name, keys);
}

void QFAnalyticsManager::TrackLeanPlumMarketingEvent(const std::string& name, const KeySet& dict) {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    if (!host.HasTutorialController() || !host.IsFTUEComplete()) {
        return;
    }
    host.TrackCustomEvent(name, dict);
}

// While a refresh is waiting, further requests are dropped because that refresh will cover them.
// If one starts the wait and others follow two and five seconds later, there is one refresh, six
// seconds after the first; later requests do not prolong the wait.
void QFAnalyticsManager::UpdateSegmentationVariables() {
    if (segmentationRefresh_.IsRunning()) {
        return;
    }
    segmentationRefresh_ = StartRoutine(UpdateSegmentationVariablesCoroutine());
}

Engine::Routine QFAnalyticsManager::UpdateSegmentationVariablesCoroutine() {
    co_await Engine::WaitForSeconds{6.0f};
    // Taken after the wait, so the elapsed time in the end event covers the refresh and not the
    // six seconds before it.
    const float started = Engine::Time::realtimeSinceStartup();
    TrackSegmentationVarsEvent("begin_segmentation_force_refresh");
    // Requests from now on start a new refresh.
    segmentationRefresh_ = {};
    // The callback may run after this routine has ended, so it goes through the reference and
    // checks the result of Get(). If that is null, no end event is sent.
    Engine::Ref<QFAnalyticsManager> self(this);
    GetAnalyticsHost().ForceSegmentationUpdate([self, started] {
        if (QFAnalyticsManager* manager = self.Get()) {
            manager->TrackSegmentationVarsEvent(
                "end_segmentation_force_refresh",
                KeySet{{"refresh_elapsed_time", Engine::Time::realtimeSinceStartup() - started}});
        }
    });
}

void QFAnalyticsManager::TrackSegmentationVarsEvent(const std::string& sType, const KeySet& parameters) {
    KeySet keys{{"type", sType},
                {"seconds_since_startup", Engine::Time::realtimeSinceStartup()},
                {"frame_number", static_cast<int>(Engine::Time::frameCount())}};
    keys.Merge(parameters);
    TrackEvent("segmentvars", std::move(keys));
}

// Sends at once when segmentation is ready. Otherwise the first call starts a waiting routine and
// later calls are absorbed by the flag, so several early calls lead to one event.
void QFAnalyticsManager::SendLeanPlumSegmentDataTrack() {
    if (GetAnalyticsHost().IsGameSegmentationInitialized()) {
        SendLeanPlumSegmentDataTrack_Process();
        return;
    }
    if (!segmentDataWaitRunning_) {
        // Set before the routine starts, so that this line cannot overwrite the routine's own
        // reset.
        segmentDataWaitRunning_ = true;
        StartRoutine(SendLeanPlumSegmentDataTrack_Wait());
    }
}

Engine::Routine QFAnalyticsManager::SendLeanPlumSegmentDataTrack_Wait() {
    // Checked once per frame with no time limit, so the routine lasts as long as segmentation
    // stays uninitialised.
    while (!GetAnalyticsHost().IsGameSegmentationInitialized()) {
        co_await Engine::NextFrame{};
    }
    segmentDataWaitRunning_ = false;
    SendLeanPlumSegmentDataTrack_Process();
}

void QFAnalyticsManager::SendLeanPlumSegmentDataTrack_Process() {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    KeySet keys{{"device_token", host.SegmentationDeviceToken()}};
    int n = 0;
    for (const auto& [variable, offers] : host.SegmentationOfferGroups()) {
        ++n;
        // Groups are numbered from 1, and the number ties each offer list to its variable: a first
        // group "A" with offers x and y gives offer_segment_1 "x,y" and variable_1 "A". Commas
        // separate the ids here, unlike the semicolons of the lp attributes.
        keys.Set("offer_segment_" + std::to_string(n), Join(offers, ","));
        keys.Set("variable_" + std::to_string(n), variable);
    }
    host.TrackCustomEvent("offer_segments", keys);
}
