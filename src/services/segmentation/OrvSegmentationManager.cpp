#include "services/segmentation/OrvSegmentationManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "server/HXSettings.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "services/segmentation/OrvLeanplumManager.h"
#include "session/SessionManager.h"

namespace OrvCore {

std::string OrvSegmentationVariable::GetValue() const {
    const std::optional<std::string> value = GetValueFromProvider();
    const std::string_view trimmed = Engine::Trim(value ? std::string_view(*value) : std::string_view());
    return trimmed.empty() ? defaultValue : std::string(trimmed);
}

OrvSegmentationManager::~OrvSegmentationManager() {
    *alive_ = false;
}

void OrvSegmentationManager::Init(std::optional<bool> isProd, std::string token) {
    if (IsInitialized) {
        Engine::Debug::Log("OrvSegmentationManager already initialized");
        return;
    }
    const bool production = isProd.value_or(true);
    if (Engine::Trim(token).empty()) {
        token = Engine::Device::UniqueIdentifier();
    }
    GameInit();
    IsInitialized = true;
    if (Engine::SettingsStore::HasKey(UserIdPrefsKey)) {
        userId = Engine::SettingsStore::GetString(UserIdPrefsKey);
    }
    std::weak_ptr<bool> alive = alive_;
    const bool accepted = segmentationProvider_->Initialize([this, alive](bool success) {
        if (!alive.expired()) {
            OnProviderStartedInternal(success);
        }
    });
    if (!accepted) {
        return;
    }
    isActive = true;
    isProduction = production;
    SetDeviceToken(token);
    StartRoutine(StartUpRoutine());
}

void OrvSegmentationManager::GameInit() {
    if (!segmentationProvider_) {
        segmentationProvider_ = std::make_unique<OrvLeanplumManager>();
    }
}

void OrvSegmentationManager::SetDeviceToken(const std::string& token) {
    if (Engine::Trim(token).empty()) {
        return;
    }
    SetProfileCustom("device_token", Engine::Json::Value(token));
    if (isActive && !isStarted) {
        deviceToken = token;
    }
}

Engine::Routine OrvSegmentationManager::StartUpRoutine() {
    // The provider starts for a logged-in player: the start carries the server's player id.
    while (!(isActive && !deviceToken.empty() && !userId.empty() && SessionManager::HasInstance() &&
             SessionManager::Instance()->IsLoggedIn())) {
        co_await Engine::NextFrame{};
    }
    SetProfileCustom("GameVersionName", Engine::Json::Value(Engine::Application::version()));
    SetProfileCustom("Environment",
                     Engine::Json::Value(HXSettings::SERVER_SUBDOMAIN_NAME().value_or("unknown")));
    GameSegmentationManager::Instance().AddVariablesFromGameSegmentationDataManager();
    std::weak_ptr<bool> alive = alive_;
    segmentationProvider_->Start(
        isProduction, userId, deviceToken, userAttributes,
        [this, alive] {
            if (!alive.expired()) {
                OnVariablesLoadedInternal();
            }
        },
        [this, alive] {
            if (!alive.expired()) {
                OnContentDownloadedInternal();
            }
        });
    isStarted = true;
    pendingUserAttributes = Engine::Json::Object();
}

void OrvSegmentationManager::OnProviderStartedInternal(bool success) {
    if (success) {
        PostProviderStarted(true);
        return;
    }
    Engine::Debug::Log(
        "OnProviderStartedInternal: Short-circuiting variables update and trying forced refresh in "
        "4.5s due to success = false");
    // The failure is told as it is; the service counts as running only once the refresh has
    // brought the variables.
    startSucceeded = false;
    OnProviderStarted.Invoke(false);
    DeferredCall(RetryAfterFailedStartSeconds, [this] {
        segmentationProvider_->ForceContentUpdate([this] { PostProviderStarted(true); });
    });
}

void OrvSegmentationManager::PostProviderStarted(bool success) {
    IsServiceRunning = true;
    startSucceeded = success;
    OnVariablesLoadedInternal();
    OnProviderStarted.Invoke(success);
    // Kept events all go out through the value-and-info form, whatever form they came in by: a
    // short event reaches the provider with value 0 and no info.
    for (PendingEvent& e : std::exchange(pendingEvents, {})) {
        e.Form = TrackForm::ValueAndInfo;
        TrackOrKeep(std::move(e));
    }
    for (const PendingPurchaseEvent& p : std::exchange(pendingPurchaseEvents, {})) {
        segmentationProvider_->TrackPayment(p.AmountUsDollars, p.StoreSku);
    }
}

void OrvSegmentationManager::OnVariablesLoadedInternal() {
    if (!isActive || !isStarted) {
        return;
    }
    if (!startSucceeded.value_or(false)) {
        Engine::Debug::Log(
            "OrvSegmentationManagerCore.OnVariablesLoadedInternal: Ignoring variables updated callback "
            "because `startSucceeded` hasn't been set or is false.");
        return;
    }
    AreVariablesLoaded = true;
    OnVariablesLoaded.Invoke();
}

void OrvSegmentationManager::OnContentDownloadedInternal() {
    IsContentDownloaded = true;
    OnContentDownloaded.Invoke();
}

void OrvSegmentationManager::AddVariable(const std::string& varName, const std::string& varValue) {
    GameInit();
    std::shared_ptr<OrvSegmentationVariable> variable = segmentationProvider_->AddVariable(varName, varValue);
    auto same = [&](const auto& v) { return v->name == varName; };
    if (auto it = std::find_if(variables_.begin(), variables_.end(), same); it != variables_.end()) {
        *it = std::move(variable);
    } else {
        variables_.push_back(std::move(variable));
    }
}

bool OrvSegmentationManager::HasVariable(const std::string& name) const {
    return GetVariable(name) != nullptr;
}

const OrvSegmentationVariable* OrvSegmentationManager::GetVariable(const std::string& name) const {
    for (const auto& v : variables_) {
        if (v->name == name) {
            return v.get();
        }
    }
    return nullptr;
}

std::optional<std::string> OrvSegmentationManager::GetVariableValue(const std::string& name) const {
    if (const OrvSegmentationVariable* v = GetVariable(name)) {
        return v->GetValue();
    }
    Engine::Debug::LogWarning("Attempt to get variable [" + name +
                              "] that wasn't defined with Segmentation Manager");
    return std::nullopt;
}

const OrvSegmentationProvider::Variables& OrvSegmentationManager::GetAllVariables() const {
    static const OrvSegmentationProvider::Variables kNone;
    return segmentationProvider_ ? segmentationProvider_->GetAllVariables() : kNone;
}

void OrvSegmentationManager::ForceContentUpdate(std::function<void()> callback) {
    if (isActive && IsServiceRunning) {
        segmentationProvider_->ForceContentUpdate(std::move(callback));
    }
}

bool OrvSegmentationManager::HasRoomForPending(std::size_t count, const std::string& what) {
    if (count < MaxPendingEvents) {
        return true;
    }
    Engine::Debug::LogWarning("segmentation: " + std::to_string(MaxPendingEvents) +
                              " calls wait for the provider already; " + what + " dropped");
    return false;
}

void OrvSegmentationManager::TrackCustomEvent(const std::string& eventName,
                                              const std::optional<Engine::Json::Object>& extras) {
    TrackOrKeep({eventName, std::nullopt, 0, extras, TrackForm::Extras});
}

void OrvSegmentationManager::TrackCustomEvent(const std::string& eventName,
                                              const std::optional<Engine::Json::Object>& extras,
                                              double value) {
    TrackOrKeep({eventName, std::nullopt, value, extras, TrackForm::Value});
}

void OrvSegmentationManager::TrackCustomEvent(const std::string& eventName,
                                              const std::optional<Engine::Json::Object>& extras, double value,
                                              const std::optional<std::string>& info) {
    TrackOrKeep({eventName, info, value, extras, TrackForm::ValueAndInfo});
}

void OrvSegmentationManager::TrackOrKeep(PendingEvent event) {
    if (!isActive) {
        return;
    }
    if (IsServiceRunning) {
        SendTrack(event);
        return;
    }
    if (HasRoomForPending(pendingEvents.size(), "the event " + event.Name)) {
        pendingEvents.push_back(std::move(event));
    }
}

void OrvSegmentationManager::SendTrack(const PendingEvent& event) {
    switch (event.Form) {
    case TrackForm::Extras:
        segmentationProvider_->Track(event.Name, event.Args);
        break;
    case TrackForm::Value:
        segmentationProvider_->Track(event.Name, event.Args, event.Value);
        break;
    case TrackForm::ValueAndInfo:
        segmentationProvider_->Track(event.Name, event.Args, event.Value, event.Info);
        break;
    }
}

void OrvSegmentationManager::TrackPayment(bool, const std::string&, double, long long amountUsCents,
                                          const std::string&, bool, const std::string&,
                                          const std::string& storeSku, const std::string&, const std::string&,
                                          const std::string&) {
    if (!isActive || !isStarted) {
        return;
    }
    const double amount = std::round(double(amountUsCents)) / 100.0;
    if (IsServiceRunning) {
        segmentationProvider_->TrackPayment(amount, storeSku);
    } else if (HasRoomForPending(pendingPurchaseEvents.size(), "the payment " + storeSku)) {
        pendingPurchaseEvents.push_back({amount, storeSku});
    }
}

void OrvSegmentationManager::TrackFteFlow(int step, bool fteComplete, bool, double) {
    Engine::Json::Object keys;
    keys["step"] = step;
    keys["complete"] = fteComplete;
    TrackCustomEvent("fte_flow", keys);
}

void OrvSegmentationManager::TrackLogin(const std::string& loginType) {
    Engine::Json::Object keys;
    keys["login_type"] = loginType.c_str();
    TrackCustomEvent("login", keys);
}

void OrvSegmentationManager::TrackLevelUp(int level) {
    Engine::Json::Object keys;
    keys["level"] = std::to_string(level).c_str();
    TrackCustomEvent("level_up", keys);
}

void OrvSegmentationManager::TrackRegistration(const std::string& email, const std::string& registrationType,
                                               const std::string&, bool) {
    Engine::Json::Object keys;
    keys["email"] = email.c_str();
    keys["type"] = registrationType.c_str();
    TrackCustomEvent("registration", keys);
}

void OrvSegmentationManager::CombineArgs(Engine::Json::Object& l, const std::vector<std::string>& extras) {
    for (std::size_t i = 0; i + 1 < extras.size(); i += 2) {
        l[extras[i]] = extras[i + 1].c_str();
    }
}

void OrvSegmentationManager::TrackViral(const std::string& viralType, const std::vector<std::string>& extras) {
    Engine::Json::Object keys;
    keys["type"] = viralType.c_str();
    CombineArgs(keys, extras);
    TrackCustomEvent("viral", keys);
}

void OrvSegmentationManager::TrackPromo(const std::string& action, const std::string& type, const std::string& promoId) {
    Engine::Json::Object keys;
    keys["action"] = action.c_str();
    keys["type"] = type.c_str();
    keys["promo_id"] = promoId.c_str();
    TrackCustomEvent("promo", keys);
}

void OrvSegmentationManager::TrackAchievement(const std::string& achievementId, const std::string& name,
                                              const std::string& achievementSystem) {
    Engine::Json::Object keys;
    keys["achievement_id"] = achievementId.c_str();
    keys["name"] = name.c_str();
    keys["achievement_system"] = achievementSystem.c_str();
    TrackCustomEvent("achievement", keys);
}

void OrvSegmentationManager::TrackConnect(const std::string& connection,
                                          const std::optional<Engine::Json::Object>& parameters) {
    if (!parameters) {
        return;
    }
    Engine::Json::Object keys = *parameters;
    if (!keys.contains("connection")) {
        keys["connection"] = connection.c_str();
    }
    TrackCustomEvent("connect", keys);
}

void OrvSegmentationManager::SetProfileCustom(const std::string& name, const Engine::Json::Value& val) {
    if (const Engine::Json::Value* held = userAttributes.if_contains(name); held && *held == val) {
        return;
    }
    userAttributes[name] = val;
    pendingUserAttributes[name] = val;
    if (isActive && IsServiceRunning && segmentationProvider_) {
        segmentationProvider_->SetUserAttributes(std::exchange(pendingUserAttributes, {}));
    }
}

void OrvSegmentationManager::SetProfileAge(int age) { SetProfileCustom("age", Engine::Json::Value(age)); }

void OrvSegmentationManager::SetProfileGender(ProfileGender gender) {
    static constexpr const char* names[] = {"Unknown", "Male", "Female", "Other"};
    const int index = int(gender);
    SetProfileCustom("gender", Engine::Json::Value(names[index >= 0 && index < 4 ? index : 0]));
}

void OrvSegmentationManager::SetProfileUserId(const std::string& id) {
    if (!isActive || id.empty()) {
        return;
    }
    userId = id;
    Engine::SettingsStore::SetString(UserIdPrefsKey, id);
    Engine::SettingsStore::Save();
    if (isStarted) {
        segmentationProvider_->SetUserId(id);
    }
}

void OrvSegmentationManager::DeferredCall(float secondsToWait, std::function<void()> deferredMethod) {
    StartRoutine(Deferred(secondsToWait, std::move(deferredMethod)));
}

Engine::Routine OrvSegmentationManager::Deferred(float seconds, std::function<void()> call) {
    co_await Engine::WaitForSecondsRealtime{seconds};
    if (call) {
        call();
    }
}

} // namespace OrvCore
