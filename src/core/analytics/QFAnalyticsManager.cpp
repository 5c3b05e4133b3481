// The manager itself: readiness, routing and deferral, the properties with their saved mirror and
// the device properties. The event families are in the QFAnalyticsManager*.cpp files beside it.
#include "core/analytics/QFAnalyticsManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/RJUtils.h"
#include "core/analytics/AnalyticsHost.h"
#include "core/analytics/OrvAWSAnalyticsManager.h"
#include "engine/platform/Device.h"
#include "engine/objects/Time.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"

using OrvCore::AnalyticsValue;
using OrvCore::GetAnalyticsHost;
using OrvCore::OrvAnalyticsEvent;

// Holds events and property changes back until the player's data is ready and the cloud service's
// start has run, then lets them through to the base manager. TrackEvent, SetProperty,
// ClearProperty and UpdateProperty either act at once or add to a class-wide queue, and Update
// polls readiness and calls ProcessPendings, which empties both queues with properties ahead of
// events. A queue that exists, even an empty one, means "still pending", so this reset creates
// both instead of leaving them unset. Live property changes are also written to the host's mirror,
// which is what GetProperty reads.
void QFAnalyticsManager::ResetClassState() {
    pendingEvents.emplace();
    pendingProperties.emplace();
    droppedPending_ = 0;
    lastInvasionTransaction.reset();
    lastMatchTransaction.reset();
    lastAbilityUpgradeTransaction.reset();
    lastUpgradableEntityUpgradeTransaction.reset();
    lastMissionTransaction.reset();
    IsAutofillFactionFeudLineup = false;
    stopwatch1.reset();
    stopwatch2.reset();
    InitialLoad_Start = 0;
}

// A queued change of any kind counts here, clears and updates included, while PendingPropertyValue
// looks at sets alone.
bool QFAnalyticsManager::HasPendingProperty(const std::string& name) {
    if (!pendingProperties) {
        return false;
    }
    return std::any_of(pendingProperties->begin(), pendingProperties->end(),
                       [&](const PendingProperty& p) { return p.name == name; });
}

// The loop runs to the end so that the latest set wins. Updates and clears are passed over: a set
// to 5 followed by an update of 2 still gives 5, because the sum is worked out only at the replay.
std::optional<AnalyticsValue> QFAnalyticsManager::PendingPropertyValue(const std::string& name) {
    std::optional<AnalyticsValue> value;
    if (pendingProperties) {
        for (const PendingProperty& p : *pendingProperties) {
            if (p.name == name && p.action == PendingProperty::Action::Set) {
                value = p.value;
            }
        }
    }
    return value;
}

void QFAnalyticsManager::Awake() {
    // Nothing can be queued before the first manager exists: what the class holds then is left
    // from an earlier run in this process (tests), not this one's.
    if (!OrvCore::Singleton<OrvCore::OrvAnalyticsManager>::HasInstance()) {
        ResetClassState();
    }
    OrvCore::OrvAnalyticsManager::Awake();
}

void QFAnalyticsManager::LogEventPipe(const OrvAnalyticsEvent& event) const {
    // An event that is not a replay carries no original number of 1 or more, so its own number is
    // used. With event number 40 and original 12 the line shows 40 and 12; with original 0 it
    // shows 40 twice.
    const int original = event.originalEventNumber >= 1 ? event.originalEventNumber : event.eventNumber;
    Engine::Debug::Log(Engine::Format("EVENT PIPE\t{0}\t{1}\t{2}\t{3}\t{4}\t{5}", event.eventNumber,
                                      Engine::Time::frameCount(), original, event.genOnFrame, event.Key(),
                                      event.parameters.ToJson()));
}

void QFAnalyticsManager::RememberTracked(const OrvAnalyticsEvent& event) {
    // Room is made before the push, so the list never exceeds kRecentEventLimit: the 513th report
    // pushes out the first and earlierEvents_ becomes 1.
    if (tracked_.size() == kRecentEventLimit) {
        tracked_.pop_front();
        ++earlierEvents_;
    }
    tracked_.push_back(event);
}

void QFAnalyticsManager::TrackEvent(const std::string& name, KeySet parameters, const std::string& keyOverride) {
    OrvAnalyticsEvent event(name, std::move(parameters), keyOverride);
    LogEventPipe(event);
    // A replayed event was already remembered when it was first reported, so it is not stored a
    // second time.
    if (!replaying_) {
        RememberTracked(event);
    }
    // Being ready is not enough: until ProcessPendings has removed both queues, new events join
    // the queue, which keeps them behind the ones reported earlier.
    if (ready_ && !IsPending()) {
        OrvCore::OrvAnalyticsManager::TrackEvent(event.name, event.parameters, event.keyOverride);
        return;
    }
    // After a replay the queue no longer exists. An event that arrives while this manager is not
    // ready creates it again, which makes IsPending true and leads to another replay from Update.
    if (!pendingEvents) {
        pendingEvents.emplace();
    }
    if (pendingEvents->size() >= kMaxPendingEvents) {
        // The count is tested before it goes up, so a warning comes with drops 1, 101, 201 and so
        // on. Enqueue shares the counter, so dropped property changes move it along too.
        if (droppedPending_++ % 100 == 0) {
            Engine::Debug::LogWarning(Engine::Format(
                "analytics: {0} events are waiting for the replay; dropping {1} ({2} dropped so far)",
                pendingEvents->size(), event.Key(), droppedPending_));
        }
        return;
    }
    pendingEvents->push_back(std::move(event));
}

void QFAnalyticsManager::ProcessDeferredEvent(const OrvAnalyticsEvent& wrappedEvent) {
    OrvAnalyticsEvent replay = OrvAnalyticsEvent::ReplayOf(wrappedEvent);
    LogEventPipe(replay);
    // The earlier flag is saved and put back instead of being set to false, so a nested call does
    // not end the outer replay's marking.
    const bool wasReplaying = replaying_;
    replaying_ = true;
    TrackEvent(replay.name, replay.parameters, replay.keyOverride);
    replaying_ = wasReplaying;
}

// A full queue refuses the newest change and keeps the older ones, as TrackEvent does with events.
void QFAnalyticsManager::Enqueue(PendingProperty property) {
    if (!pendingProperties) {
        pendingProperties.emplace();
    }
    if (pendingProperties->size() >= kMaxPendingProperties) {
        if (droppedPending_++ % 100 == 0) {
            Engine::Debug::LogWarning(Engine::Format(
                "analytics: {0} property changes are waiting for the replay; dropping {1} ({2} dropped so far)",
                pendingProperties->size(), property.name, droppedPending_));
        }
        return;
    }
    pendingProperties->push_back(std::move(property));
}

void QFAnalyticsManager::SetProperty(const std::string& name, Value value, const std::string& keyOverride) {
    if (ready_ && !IsPending()) {
        // The base manager gets the change first, then the mirror keeps the value under the plain
        // name; keyOverride does not reach the mirror.
        OrvCore::OrvAnalyticsManager::SetProperty(name, value, keyOverride);
        GetAnalyticsHost().SetMirrorProperty(name, value);
        return;
    }
    Enqueue({name, std::move(value), keyOverride, {}, PendingProperty::Action::Set});
}

void QFAnalyticsManager::ClearProperty(const std::string& name, const std::string& type, const std::string& keyOverride) {
    if (ready_ && !IsPending()) {
        OrvCore::OrvAnalyticsManager::ClearProperty(name, type, keyOverride);
        GetAnalyticsHost().ClearMirrorProperty(name);
        return;
    }
    // The type travels with the queued clear because the replay has to hand it to the base
    // manager; the mirror is cleared by name alone.
    Enqueue({name, {}, keyOverride, type, PendingProperty::Action::Clear});
}

// Type and key override are ignored, as the mirror is looked up by name. Changes still waiting in
// the queue are not visible here, and a stored null reads as no value.
std::optional<AnalyticsValue> QFAnalyticsManager::GetProperty(const std::string& name, const std::string&,
                                                              const std::string&) {
    if (!ready_) {
        Engine::Debug::LogWarning("trying to get property from analytics manager before player data has been loaded");
        return std::nullopt;
    }
    auto value = GetAnalyticsHost().MirrorProperty(name);
    if (!value || value->IsNull()) {
        return std::nullopt;
    }
    return value;
}

void QFAnalyticsManager::UpdateProperty(const std::string& name, Value delta, const std::string& keyOverride) {
    // The delta is queued unresolved, since the sum needs the mirror's value at replay time. The
    // type check below therefore runs for a queued delta only when it is replayed.
    if (!ready_ || IsPending()) {
        Enqueue({name, std::move(delta), keyOverride, {}, PendingProperty::Action::Update});
        return;
    }
    if (!delta.Is<int>() && !delta.Is<float>() && !delta.Is<double>()) {
        Engine::Debug::Log(std::string("ModProperty doesn't support type ") + delta.KindName());
        return;
    }
    // The mirror comes back from the saved state as JSON numbers: read as the delta's type.
    const std::optional<AnalyticsValue> current = GetProperty(name, delta.KindName(), keyOverride);
    // A missing or non-numeric value counts as 0, so a first update of 5 stores 5. With 100
    // stored, an int delta of -30 stores 70.
    const double stored = current && current->Number() ? *current->Number() : 0.0;
    // The delta's type decides the stored type: with 2.5 stored, an int delta of 1 gives 3,
    // because the old value is truncated first.
    if (delta.Is<int>()) {
        SetProperty(name, static_cast<int>(stored) + delta.As<int>(), keyOverride);
    } else if (delta.Is<float>()) {
        SetProperty(name, static_cast<float>(stored) + delta.As<float>(), keyOverride);
    } else {
        SetProperty(name, stored + delta.As<double>(), keyOverride);
    }
}

void QFAnalyticsManager::Update() {
    if (!ready_) {
        // The frame that finds the data ready only sets the flag; the replay starts on the next
        // Update at the earliest. Once true, the flag is not polled again.
        ready_ = GetAnalyticsHost().IsPlayerDataReady();
        return;
    }
    if (IsPending()) {
        ProcessPendings();
    }
}

void QFAnalyticsManager::ProcessPendings() {
    // The cloud service must have subscribed before the queued events are routed. Its start may
    // fail or be switched off by its gate: the other services must still get the events, so the
    // replay waits for the start to have run, whatever its outcome (and for nothing without one).
    if (OrvCore::OrvAWSAnalyticsManager::HasInstance() &&
        !OrvCore::OrvAWSAnalyticsManager::Instance()->HasStartRun()) {
        return;
    }
    std::vector<PendingProperty> properties = pendingProperties ? std::move(*pendingProperties) : std::vector<PendingProperty>{};
    std::vector<OrvAnalyticsEvent> events = pendingEvents ? std::move(*pendingEvents) : std::vector<OrvAnalyticsEvent>{};
    // Both queues must be gone before the loops below, because the calls made there check
    // IsPending and would otherwise queue every entry again. Moving the contents out is not
    // enough: the optional would still hold an empty vector.
    pendingProperties.reset();
    pendingEvents.reset();
    if (droppedPending_ > 0) {
        Engine::Debug::LogWarning(Engine::Format("analytics: {0} early reports did not fit the queues and are lost",
                                                 droppedPending_));
        droppedPending_ = 0;
    }
    // Changes are applied in the order they were made, so a set to 5 followed by an update of 2
    // ends at 7. Properties go first so that the replayed events are sent after them.
    for (PendingProperty& p : properties) {
        switch (p.action) {
        case PendingProperty::Action::Update:
            UpdateProperty(p.name, p.value, p.keyOverride);
            break;
        case PendingProperty::Action::Clear:
            ClearProperty(p.name, p.type, p.keyOverride);
            break;
        case PendingProperty::Action::Set:
            SetProperty(p.name, p.value, p.keyOverride);
            break;
        }
    }
    for (const OrvAnalyticsEvent& e : events) {
        ProcessDeferredEvent(e);
    }
}

void QFAnalyticsManager::StoreFirstPlayTime() {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    // Only the first call stores a time; later ones find the value and leave it. The write goes
    // straight to the mirror, bypassing the queue and the base manager.
    if (host.MirrorProperty("first_play_time")) {
        return;
    }
    host.SetMirrorProperty("first_play_time", FirstPlayTimeNow());
}

std::string QFAnalyticsManager::FirstPlayTimeNow() {
    return OrvCore::RJUtils::ServerTimeUtc().ToString("yyyy-MM-dd HH:mm:ss.ffffff");
}

// The host is read at the moment of the call. If the manager is still pending, the queue holds
// these values and the replay sends them as they were then.
void QFAnalyticsManager::SetDevicePropertiesForUser() {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    SetProperty("player_id", host.PlayerId());
    SetProperty("player_name", host.PlayerName());
    SetProperty("player_level", host.PlayerRank());
    SetProperty("asset_bundle", host.IsLowEndDevice() ? "low" : "high");
    SetProperty("hard_currency_balance", host.CurrencyAmount("HardCurrency"));
    SetProperty("soft_currency_balance", host.CurrencyAmount("SoftCurrency"));
    SetProperty("characters_owned", host.OwnedCharacterCount());
    const std::pair<const char*, int> counts[] = {
        {"posters_balance", host.OwnedPosterCount()},
        {"premium_gacha_tokens", host.CurrencyAmount("PremiumGachaToken")},
        {"pvp_gacha_tokens", host.CurrencyAmount("PVPGachaToken")},
        {"quest_gacha_tokens", host.CurrencyAmount("QuestGachaToken")},
        {"skin_mask_currency", host.CurrencyAmount("SkinShardToken")},
    };
    for (const auto& [key, amount] : counts) {
        // An amount below 1 makes no call at all: 4 tokens are set as 4, while 0 leaves the
        // property as it was.
        if (amount >= 1) {
            SetProperty(key, amount);
        }
    }
    if (auto faction = host.PlayerFaction(); faction && faction->hasRealName) {
        SetProperty("alliance_id", faction->id);
        SetProperty("alliance_name", faction->name);
        SetProperty("alliance_members", faction->memberCount);
        // Rank and role are sent as a pair; when either is missing, neither is set, though the id,
        // name and member count still are.
        if (faction->memberRank && faction->memberRole) {
            SetProperty("alliance_rank", *faction->memberRank);
            SetProperty("alliance_role", *faction->memberRole);
        }
    }
    if (auto standing = host.LastTournamentPlayerData()) {
        SetProperty("elo_score", standing->rankPoints);
        SetProperty("pvp_points", standing->fame);
    }
    ForceUpdateUserAttributeForLeanplum();
    SetProperty("internal_device", !IsProduction);
    const Engine::DeviceProfile& device = Engine::Device::Current();
    SetProperty("gpu_name", device.graphicsDeviceVendor + " " + device.graphicsDeviceName);
    SetProperty("system_memory", device.systemMemorySize);
    SetProperty("graphics_memory", device.graphicsMemorySize);
    SetProperty("push_enabled", host.PushNotificationsEnabled());
    SetUserAttributeForLeanplum("filter_type", std::string(IsProduction ? "" : "Test"), true);
}

void QFAnalyticsManager::ClearDevicePropertiesForUser() {
    // These names share the type "int", which is passed on with each clear; the remaining
    // properties are cleared one by one with their own types.
    const char* const ints1[] = {"player_level",         "hard_currency_balance", "soft_currency_balance",
                                 "posters_balance",      "characters_owned",      "evo_tokens",
                                 "premium_gacha_tokens", "pvp_gacha_tokens",      "alliance_gacha_tokens",
                                 "quest_gacha_tokens",   "skin_mask_currency"};
    for (const char* key : ints1) {
        ClearProperty(key, "int");
    }
    ClearProperty("alliance_id", "string");
    ClearProperty("alliance_name", "string");
    ClearProperty("alliance_members", "int");
    ClearProperty("alliance_rank", "int");
    ClearProperty("alliance_role", "string");
    ClearProperty("elo_score", "int");
    ClearProperty("pvp_points", "int");
    ClearProperty("asset_bundle", "string");
    ClearProperty("marketing", "bool");
    // The name is overwritten with the word "null" instead of being cleared, so an entry for it
    // remains in the mirror.
    SetProperty("player_name", "null");
    ClearProperty("internal_device", "bool");
    ClearProperty("gpu_name", "string");
    ClearProperty("system_memory", "int");
    ClearProperty("graphics_memory", "int");
    ClearProperty("push_enabled", "bool");
}

// The queues, the ready flag and the remembered events are left untouched, so a manager that is
// enabled again carries on from where it was.
void QFAnalyticsManager::OnDisable() {
    // Forget the pending segmentation refresh: a new request starts a new one.
    segmentationRefresh_ = {};
}
