/*
 * Turns the text values of the segmentation layer's variables into the lists and flags the game
 * asks about: offers, blueprint variants, feature gates, advert placements, labels, age gate and
 * ads consent. Initialize starts the layer, AddVariablesFromGameSegmentationDataManager declares
 * the table's variables and subscribes, and OnVariablesUpdated parses the values and hands the
 * lists to the Set methods, which store them and raise events. A list set as an override is left
 * alone by later updates. Variants and gates are taken from the layer only while IsReady is false;
 * Reload clears it to let new ones in.
 */
#include "services/segmentation/GameSegmentationManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/platform/Device.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "core/analytics/OrvAnalyticsManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "services/segmentation/GameSegmentationDataManager.h"
#include "services/segmentation/OrvSegmentationManager.h"
#include "core/RJUtilsClock.h"
#include "session/AgeFeaturesDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionHooks.h"

namespace {

// The casts matter: std::tolower is undefined for negative char values. Words that differ only in
// case compare as equal.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) {
        // The comma depends on the text so far, not on the position: {"a", "b"} gives "a,b", and a
        // leading empty word adds no comma.
        out += (out.empty() ? "" : ",") + w;
    }
    return out;
}

bool Contains(const std::vector<std::string>& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Every entry of one list is in the other.
bool AllIn(const std::vector<std::string>& entries, const std::vector<std::string>& in) {
    // The test is one-sided and an empty first list passes. Callers that want equality compare the
    // sizes too, which is enough when neither list repeats an entry.
    return std::all_of(entries.begin(), entries.end(), [&](const std::string& e) { return Contains(in, e); });
}

OrvCore::OrvSegmentationManager* Layer() {
    return OrvCore::OrvSegmentationManager::Instance();
}

std::optional<std::string> Variable(const char* name) {
    OrvCore::OrvSegmentationManager* layer = Layer();
    // Without a layer the variable reads as absent, so the parsers fall back to empty lists, 0 or
    // false.
    return layer ? layer->GetVariableValue(name) : std::nullopt;
}

} // namespace

void SegmentationOfferData::Parse(const std::optional<std::string>& offerRaw) {
    // A missing text leaves no id, whereas a blank one gives an id that is present but empty.
    offerId = offerRaw ? std::optional(std::string(Engine::Trim(*offerRaw))) : std::nullopt;
}

GameSegmentationManager::~GameSegmentationManager() {
    // The layer's events hold this object as a subscriber and must not call it once it is gone.
    StopListening();
}

void GameSegmentationManager::Initialize() {
    // A repeated call asks for fresh values; it does not start the layer again.
    if (IsInitialized) {
        Reload();
        return;
    }
    // Set before the layer is looked at, so the next call takes the Reload path whatever is found
    // below.
    IsInitialized = true;
    Engine::Debug::Log("**** GameSegmentationManager.Initialize ****");
    OrvCore::OrvSegmentationManager* layer = Layer();
    if (!layer || layer->IsInitialized) {
        return;
    }
    // The analytics router's token names the device the same way to every service it feeds.
    using Router = OrvCore::Singleton<OrvCore::OrvAnalyticsManager>;
    const std::string token =
        Router::HasInstance() ? Router::Instance()->DeviceToken : Engine::Device::UniqueIdentifier();
    // Tracked before the layer starts, so it precedes the events that the start brings about.
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackSegmentationVarsEvent("session_init", {});
    }
    layer->Init(true, token);
}

void GameSegmentationManager::Reload() {
    Engine::Debug::Log("Segmentation - reload");
    // Must come before the update: OnVariablesUpdated ignores new variants and gates while IsReady
    // is true.
    ResetIsReady();
    if (OrvCore::OrvSegmentationManager* layer = Layer()) {
        layer->ForceContentUpdate([] {
            // The update may finish after the manager is gone, so the callback looks the instance
            // up instead of capturing it.
            if (HasInstance()) {
                Instance().OnVariablesUpdated();
            }
        });
    }
}

// The lists themselves stay, so old gates and offers keep answering until the next update. With
// both flags down, even an identical variant list is announced again and OnReady is raised once
// more.
void GameSegmentationManager::ResetIsReady() {
    IsReady = false;
    AreBlueprintVariantsSet = false;
}

bool GameSegmentationManager::IsFeatureActive(std::string_view gate) {
    if (!AreGatesInUse) {
        Engine::Debug::Log("Segmentation - gates are now in use");
        AreGatesInUse = true;
    }
    // A filled list is enough before readiness, for example an override or the gates kept over a
    // reload. An empty list is a valid "no gates" only once ready; before that the answer is false
    // and an error is logged.
    if (!FeatureGates.empty() || IsReady) {
        return Contains(FeatureGates, gate);
    }
    Engine::Debug::LogError(
        "Feature Switch Checked before Segmentation Variables initialized. Probably not good idea. gate[" +
        std::string(gate) + "]");
    return false;
}

bool GameSegmentationManager::IsOfferActive(std::string_view offerId) const {
    return std::any_of(Offers.begin(), Offers.end(), [&](const auto& group) {
        return std::any_of(group.second.begin(), group.second.end(), [&](const SegmentationOfferData& o) {
            // Offers without an id match nothing, and the comparison is case-sensitive.
            return o.offerId && *o.offerId == offerId;
        });
    });
}

bool GameSegmentationManager::IsAdvertPlacementActive(QFAdsPlacementType placement) const {
    const auto found = AdvertPlacements.find(placement);
    // A placement has to pass three tests in turn: being listed, the player being allowed to see
    // ads, and the limits on today's and lifetime views.
    if (found == AdvertPlacements.end()) {
        return false;
    }
    if (!AgeFeaturesDataManager::PlayerAllowedToSeeAds(AdsConsentRequired)) {
        return false;
    }
    // Without player data both counts stay 0, so the limits are applied as for a player who has
    // seen no advert.
    int today = 0;
    int lifetime = 0;
    if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        QFPlayerData& player = *PlayerInfoScript::Instance()->SaveData.PlayerData;
        // Today's count starts again once its day has ended; a count without an end (or an end
        // without a count) is no count at all.
        player.CheckResetAdvertCountToday();
        today = player.AdvertCountToday;
        lifetime = player.AdvertCountLifetime;
    }
    return found->second.isAllowed(today, lifetime);
}

bool GameSegmentationManager::SetAdvertPlacements(AdvertPlacementMap placements, bool isOverride) {
    // Recorded even when the placements are the same, because it decides whether later updates may
    // replace them.
    IsOverridingAdvertPlacements = isOverride;
    // Compared before the move below overwrites the old map.
    const bool same = placements == AdvertPlacements;
    AdvertPlacements = std::move(placements);
    if (same) {
        return false;
    }
    OnUpdateAdvertPlacements.Invoke();
    return true;
}

GameSegmentationManager::AdvertPlacementMap
GameSegmentationManager::ParseAdvertPlacements(const std::optional<std::string>& raw) {
    AdvertPlacementMap out;
    for (const std::string& entry : ParseCommaDelimited(raw, DEFAULT_ADVERT_PLACEMENTS)) {
        QFAdsPlacementInfo info;
        const QFAdsPlacementType type = info.parse(entry);
        // Entries that do not parse to a known type are dropped one by one; the others still
        // count.
        if (type != QFAdsPlacementType::Invalid) {
            out.emplace(type, info);
        }
    }
    return out;
}

void GameSegmentationManager::UpdateAgeGate() {
    // The trimmed view needs a text that outlives it.
    const std::string ageText = AgeGateRaw().value_or("");
    const std::string_view age = Engine::Trim(ageText);
    int parsed = 0;
    const auto [end, error] = std::from_chars(age.data(), age.data() + age.size(), parsed);
    // The whole trimmed text has to be a number: " 16 " gives 16, while "16+", an empty text or a
    // value too large for int gives 0. A minus sign is accepted, so "-3" gives -3.
    AgeGate = error == std::errc() && end == age.data() + age.size() && !age.empty() ? parsed : 0;
    // Copied to the age features, whose checks read their own static value and not this manager.
    AgeFeaturesDataManager::segmentAgeGate = AgeGate;
}

void GameSegmentationManager::UpdateConsent() {
    // Only "true", in any letter case, requires consent; a missing variable or any other text
    // means false.
    AdsConsentRequired = Engine::EqualsIgnoreCase(Engine::Trim(AdsConsentRequiredRaw().value_or("")), "true");
    AgeFeaturesDataManager::segmentConsentRequired = AdsConsentRequired;
}

std::vector<std::string> GameSegmentationManager::GetAllOfferIds() const {
    std::vector<std::string> ids;
    for (const auto& [group, offers] : Offers) {
        for (const SegmentationOfferData& o : offers) {
            // An offer listed in several groups appears once, at the place where it was first
            // seen.
            if (o.offerId && !Contains(ids, *o.offerId)) {
                ids.push_back(*o.offerId);
            }
        }
    }
    return ids;
}

bool GameSegmentationManager::EventRequiresRefresh(const std::string& eventName) const {
    // The index is filled from the active table rows, so it knows no events until those have been
    // added.
    return EventIndex.contains(eventName);
}

std::set<const GameSegmentationData*>
GameSegmentationManager::GetVariablesToRefreshForEvent(const std::string& eventName) const {
    auto it = EventIndex.find(eventName);
    return it == EventIndex.end() ? std::set<const GameSegmentationData*>() : it->second;
}

std::vector<std::string>
GameSegmentationManager::ParseCommaDelimited(const std::optional<std::string>& raw,
                                             std::optional<std::string_view> ignoreValue) {
    // Pieces are trimmed, and blanks, the ignored word and repeats are dropped, keeping the order.
    // With "none" ignored, " a, None ,b,,a" gives a, b. The ignored word matches in any case but
    // repeats only exactly, so "A" and "a" both stay.
    std::vector<std::string> out;
    if (!raw || raw->empty()) {
        return out;
    }
    std::string_view rest = *raw;
    while (true) {
        const std::size_t comma = rest.find(',');
        // When no comma is left, substr takes the whole rest, so the last piece goes through the
        // same code before the loop ends.
        const std::string_view piece = Engine::Trim(rest.substr(0, comma));
        if (!piece.empty() && !(ignoreValue && Engine::EqualsIgnoreCase(piece, *ignoreValue)) &&
            !Contains(out, piece)) {
            out.emplace_back(piece);
        }
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    return out;
}

std::optional<std::string> GameSegmentationManager::OfferGroupsRaw() const {
    return Variable(VAR_OFFER_GROUPS);
}
std::optional<std::string> GameSegmentationManager::FeatureGatesRaw() const {
    return Variable(VAR_FEATURE_GATES);
}
std::optional<std::string> GameSegmentationManager::AdvertPlacementsRaw() const {
    return Variable(VAR_ADVERT_PLACEMENTS);
}
std::optional<std::string> GameSegmentationManager::AgeGateRaw() const {
    return Variable(VAR_AGE_GATE);
}
std::optional<std::string> GameSegmentationManager::AdsConsentRequiredRaw() const {
    return Variable(VAR_GDPR_CONSENT);
}
std::optional<std::string> GameSegmentationManager::CSLabelsRaw() const {
    return Variable(VAR_CS_LABELS);
}
std::optional<std::string> GameSegmentationManager::PrivacyPolicy() const {
    return Variable(VAR_PRIVACY_POLICY);
}
std::optional<std::string> GameSegmentationManager::TermsOfService() const {
    return Variable(VAR_TOS);
}
bool GameSegmentationManager::AreVariablesLoaded() const {
    OrvCore::OrvSegmentationManager* layer = Layer();
    return layer && layer->AreVariablesLoaded;
}

void GameSegmentationManager::Listen(OrvCore::OrvSegmentationManager& layer) {
    // Repeated calls for the same layer keep a single subscription; a second one would run each
    // update twice.
    if (listened_.Get() == &layer) {
        return;
    }
    StopListening();
    layer.OnProviderStarted.Subscribe(this, &GameSegmentationManager::OnSegmentationProviderStarted);
    layer.OnVariablesLoaded.Subscribe(this, &GameSegmentationManager::OnVariablesUpdated);
    listened_.Reset(&layer);
}

void GameSegmentationManager::StopListening() {
    // If the layer is already gone there is nothing to unsubscribe from, and only the handle is
    // reset.
    if (OrvCore::OrvSegmentationManager* layer = listened_.Get()) {
        layer->OnProviderStarted.Unsubscribe(this, &GameSegmentationManager::OnSegmentationProviderStarted);
        layer->OnVariablesLoaded.Unsubscribe(this, &GameSegmentationManager::OnVariablesUpdated);
    }
    listened_.Reset();
}

void GameSegmentationManager::AddVariablesFromGameSegmentationDataManager() {
    OrvCore::OrvSegmentationManager* layer = Layer();
    if (!layer) {
        return;
    }
    if (GameSegmentationDataManager::HasInstance()) {
        for (const GameSegmentationData* row : GameSegmentationDataManager::Instance().GetDatabase()) {
            // A "name" that is present but empty does not fall back to the id, so such a row is
            // skipped like an inactive one, and its events are not indexed either.
            if (row->Name().empty() || !row->IsActive()) {
                continue;
            }
            layer->AddVariable(row->Name(), row->DefaultValue());
            for (const std::string& event : row->RefreshOnEvents()) {
                // The index holds pointers to the table's rows, not copies, so it depends on the
                // table keeping them. The set absorbs repeats when the rows are added again.
                EventIndex[event].insert(row);
            }
        }
    }
    // Subscribing comes before the check below. If the values were loaded earlier, their event has
    // already passed, so the handler is called directly.
    Listen(*layer);
    if (layer->AreVariablesLoaded) {
        OnVariablesUpdated();
    }
}

void GameSegmentationManager::OnSegmentationProviderStarted(bool success) {
    EmitEvent("started", "success", success ? "True" : "False");
}

void GameSegmentationManager::EmitEvent(const std::string& sType, const std::string& sName,
                                        const std::string& sValue) {
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    if (!analytics) {
        return;
    }
    // The name becomes a lower-case key: "offers_changed" with "OfferID" and "a,b" is sent as type
    // "offers_changed" and offerid "a,b".
    std::string key = sName;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    analytics->TrackSegmentationVarsEvent(sType, {{"type", sType}, {key, sValue}});
}

GameSegmentationManager::OfferStrings
GameSegmentationManager::ParseOfferGroups(const std::optional<std::string>& offerGroupIdsRaw) {
    OfferStrings groups;
    OrvCore::OrvSegmentationManager* layer = Layer();
    for (const std::string& group : ParseCommaDelimited(offerGroupIdsRaw, DEFAULT_OFFER)) {
        // A group's id is also the name of the variable that lists its offers. A group not yet
        // known is declared here with the default offer, which the parsing below ignores.
        if (layer && !layer->HasVariable(group)) {
            layer->AddVariable(group, DEFAULT_OFFER);
        }
        // A group without offers is kept with an empty list, so it still counts when SetOffers
        // compares the number of groups.
        groups.emplace_back(
            group, ParseCommaDelimited(layer ? layer->GetVariableValue(group) : std::nullopt, DEFAULT_OFFER));
    }
    return groups;
}

bool GameSegmentationManager::SetOffers(const OfferStrings& offerStrings, bool isOverride) {
    // Recorded even if nothing else changes, since OnVariablesUpdated reads it to decide whether
    // to touch the offers.
    IsOverridingOffers = isOverride;
    // A group that lost one of its offers is a change; one that only gained offers is not: the
    // new offer is kept, but no change is reported for it.
    bool changed = offerStrings.size() != Offers.size();
    for (std::size_t i = 0; !changed && i < offerStrings.size(); ++i) {
        const auto& [name, ids] = offerStrings[i];
        auto current =
            std::find_if(Offers.begin(), Offers.end(), [&](const auto& g) { return g.first == name; });
        if (current == Offers.end()) {
            changed = true;
            break;
        }
        std::vector<std::string> held;
        for (const SegmentationOfferData& o : current->second) {
            held.push_back(o.offerId.value_or(""));
        }
        // Held {a, b} against new {a, b, c} is no change; against {a, c} it is one, because b is
        // lost.
        changed = !AllIn(held, ids);
    }
    // The old offers are needed for the comparison above, so they are cleared only now. The list
    // is rebuilt in either case, which is how a gained offer gets in.
    Offers.clear();
    std::vector<std::string> every;
    for (const auto& [name, ids] : offerStrings) {
        std::vector<SegmentationOfferData> offers;
        for (const std::string& raw : ids) {
            // Skipping blanks here means that Parse gives each remaining offer a non-empty id, so
            // the dereference below holds.
            if (Engine::Trim(raw).empty()) {
                continue;
            }
            SegmentationOfferData offer;
            offer.Parse(raw);
            // The id is copied before the offer is moved away on the next line.
            every.push_back(*offer.offerId);
            offers.push_back(std::move(offer));
        }
        Offers.emplace_back(name, std::move(offers));
    }
    if (!changed) {
        return false;
    }
    EmitEvent("offers_changed", "OfferID", Joined(every));
    // Raised after Offers is complete, so handlers that call IsOfferActive see the new list.
    OnUpdateOffers.Invoke();
    return true;
}

void GameSegmentationManager::UpdateBlueprintVariantsRaw() {
    OrvCore::OrvSegmentationManager* layer = Layer();
    // The base variable takes the first slot even when it is empty, so list.front() exists without
    // a layer too.
    std::vector<std::string> list{Variable(VAR_BLUEPRINT_VARIANTS).value_or("")};
    const std::string_view prefix = VAR_BLUEPRINT_VARIANTS;
    if (layer) {
        for (const auto& variable : layer->GetAllVariables()) {
            const std::string_view trimmed = Engine::Trim(variable->name);
            // The name has to be longer than the prefix, which leaves out the base variable
            // already taken above.
            if (trimmed.size() <= prefix.size() ||
                !Engine::EqualsIgnoreCase(trimmed.substr(0, prefix.size()), prefix)) {
                continue;
            }
            const std::string value(Engine::Trim(variable->GetValue()));
            // A variable still at its default adds nothing, nor does a value already listed. With
            // a base of "a" and further values "b" and "a", the result is "a,b".
            if (value.empty() || value == Engine::Trim(variable->defaultValue) || Contains(list, value)) {
                continue;
            }
            list.push_back(value);
        }
    }
    // The first piece may be empty ("BlueprintID" without a value); parsing drops it.
    std::string raw = list.front();
    for (std::size_t i = 1; i < list.size(); ++i) {
        raw += "," + list[i];
    }
    BlueprintVariantsRaw = std::move(raw);
}

bool GameSegmentationManager::SetBlueprintVariants(const std::string& variantsRaw, bool isOverride) {
    IsOverridingBlueprintVariants = isOverride;
    std::vector<std::string> variants = ParseCommaDelimited(variantsRaw, DEFAULT_BLUEPRINT_VARIANTS);
    // Sorting makes the stored order independent of the order in the text; variants that differ
    // only in case keep their order.
    std::stable_sort(variants.begin(), variants.end(), LessIgnoringCase);
    // Until the manager is ready, or after a reset, a list counts as changed even if it is the
    // same, so listeners hear of it at least once per load.
    const bool unchanged = IsReady && AreBlueprintVariantsSet &&
                           variants.size() == BlueprintVariants.size() && AllIn(variants, BlueprintVariants);
    BlueprintVariants = std::move(variants);
    AreBlueprintVariantsSet = true;
    if (unchanged) {
        return false;
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        // Analytics gets the text as passed in, not the parsed and sorted list.
        analytics->SetAbGroup(variantsRaw);
    }
    OnUpdateBlueprintVariants.Invoke();
    return true;
}

bool GameSegmentationManager::SetFeatureGates(std::vector<std::string> gates, bool isOverride) {
    IsOverridingFeatureGates = isOverride;
    // Compared before the move. Before readiness each call counts as a change, even from empty to
    // empty.
    const bool changed = !(IsReady && gates.size() == FeatureGates.size() && AllIn(gates, FeatureGates));
    FeatureGates = std::move(gates);
    if (changed) {
        Engine::Debug::LogWarning("FeatureGates updated: " + Joined(FeatureGates));
    }
    // Raised even when the gates are the same, so handlers must cope with repeats; the return
    // value tells whether there was a change.
    OnUpdateFeatureGates.Invoke();
    return changed;
}

bool GameSegmentationManager::SetCSLabels(const std::optional<std::string>& csLabelsRaw, bool isOverride) {
    IsOverridingCSLabels = isOverride;
    // No word is ignored for labels, so any non-blank text is kept as one.
    std::vector<std::string> labels = ParseCommaDelimited(csLabelsRaw, std::nullopt);
    // Readiness plays no part here: a first update without labels matches the empty list and
    // raises nothing.
    const bool unchanged = labels.size() == CSLabels.size() && AllIn(labels, CSLabels);
    CSLabels = std::move(labels);
    if (unchanged) {
        return false;
    }
    OnUpdateCSLabels.Invoke();
    return true;
}

void GameSegmentationManager::OnVariablesUpdated() {
    const bool loaded = AreVariablesLoaded();
    Engine::Debug::Log(std::string("Variables updated callback - loaded: ") + (loaded ? "True" : "False"));
    if (!loaded) {
        return;
    }
    // Taken once at the start, so that handlers run by the calls below cannot switch the decision
    // halfway through.
    const bool wasReady = IsReady;
    // With an override in place the right side is not evaluated: the groups are not parsed, no
    // group variables are declared and offersChanged is false.
    const bool offersChanged = !IsOverridingOffers && SetOffers(ParseOfferGroups(OfferGroupsRaw()), false);

    // Refreshed even once ready, because the log and the analytics event report the latest text;
    // the variants in use stay as they are.
    UpdateBlueprintVariantsRaw();
    if (wasReady) {
        Engine::Debug::LogWarning("Segmentation - ignoring blueprint update: " +
                                  BlueprintVariantsRaw.value_or(""));
    } else if (!IsOverridingBlueprintVariants) {
        SetBlueprintVariants(BlueprintVariantsRaw.value_or(""), false);
    }
    const std::optional<std::string> gatesRaw = FeatureGatesRaw();
    if (wasReady) {
        Engine::Debug::LogWarning("Segmentation - ignoring feature gate update: " + gatesRaw.value_or(""));
    } else {
        Engine::Debug::Log("Segmentation - processing feature gate update: " + gatesRaw.value_or(""));
        if (!IsOverridingFeatureGates) {
            SetFeatureGates(ParseCommaDelimited(gatesRaw, DEFAULT_FEATURE_GATES), false);
        }
    }

    const std::optional<std::string> ageRaw = AgeGateRaw();
    // Age gate and consent have no override and no readiness condition, so each loaded update
    // applies them.
    UpdateAgeGate();
    const std::optional<std::string> consentRaw = AdsConsentRequiredRaw();
    UpdateConsent();

    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        // Sent after the values above were applied, so the parsed age and consent are the new ones
        // beside their raw texts.
        analytics->TrackSegmentationVarsEvent(
            "variables_updated", {{"variants", BlueprintVariantsRaw.value_or("")},
                                  {"variants_applied", !wasReady && !IsOverridingBlueprintVariants},
                                  {"feature_gates", gatesRaw.value_or("")},
                                  {"feature_gates_applied", !wasReady},
                                  {"offers_changed", offersChanged},
                                  {"age_gate_raw", ageRaw.value_or("")},
                                  {"age_gate_parsed", static_cast<long long>(AgeGate)},
                                  {"ads_consent_info", consentRaw.value_or("")},
                                  {"ads_consent_required", AdsConsentRequired}});
    }
    // Comes after the consent update, so a handler that calls IsAdvertPlacementActive gets an
    // answer based on the new consent value.
    const bool placementsChanged = !IsOverridingAdvertPlacements &&
                                   SetAdvertPlacements(ParseAdvertPlacements(AdvertPlacementsRaw()), false);
    if (offersChanged || placementsChanged) {
        // The offers the server lists depend on both: one refetch covers either change.
        if (!updateOffersAndDisplays) {
            // The callback may not be set yet; it is tested again below, so an update still goes
            // through if it stays empty.
            SessionHooks::EnsureInstalled();
        }
        if (updateOffersAndDisplays) {
            updateOffersAndDisplays();
        }
    }
    if (!IsOverridingCSLabels) {
        SetCSLabels(CSLabelsRaw(), false);
    }
    // Taken once the offers have settled, overridden ones included.
    allOfferIds = GetAllOfferIds();
    if (!wasReady) {
        // Set before the event, so handlers can query gates without the not-ready error. OnReady
        // is not raised again until ResetIsReady clears the flag.
        IsReady = true;
        OnReady.Invoke();
    }
}
