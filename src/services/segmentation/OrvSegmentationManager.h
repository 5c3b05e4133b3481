// The player's remote segmentation variables: named text values whose per-player value comes from
// the marketing service, each with a built-in default. The manager starts the provider once the
// player is logged in, tells listeners when the variables have been delivered, and passes custom
// marketing events, payments, user attributes and the user id to the provider, keeping events that
// arrive before the provider runs and replaying them in order afterwards.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Event.h"
#include "engine/util/Json.h"
#include "engine/objects/Routine.h"
#include "services/segmentation/OrvSegmentationProvider.h"

namespace OrvCore {

class OrvSegmentationManager : public OrvSingleton<OrvSegmentationManager> {
public:
    // The device settings key that keeps the user id between runs.
    static constexpr const char* UserIdPrefsKey = "JX.PushNotificationService.UserId";
    // Events and payments kept while the provider does not run: a provider that never starts must
    // not make them grow without end. Later ones are dropped (logged).
    static constexpr std::size_t MaxPendingEvents = 500;
    // Seconds after a failed provider start before the variables are asked for again.
    static constexpr float RetryAfterFailedStartSeconds = 4.5f;

    // Which TrackCustomEvent form an event came through, so that it reaches the provider in the
    // same form whether it is sent at once or replayed after the start.
    enum class TrackForm { Extras, Value, ValueAndInfo };
    struct PendingEvent {
        std::string Name;
        std::optional<std::string> Info;
        // 0 when not given.
        double Value = 0;
        std::optional<Engine::Json::Object> Args;
        TrackForm Form = TrackForm::ValueAndInfo;
    };
    struct PendingPurchaseEvent {
        double AmountUsDollars = 0;
        std::string StoreSku;
    };

    Engine::Event<bool> OnProviderStarted;
    Engine::Event<> OnVariablesLoaded;
    Engine::Event<> OnContentDownloaded;

    bool isProduction = true;
    std::string userId;
    std::string deviceToken;
    // The provider accepted initialisation; while false every tracking call is dropped.
    bool isActive = false;
    // The provider has delivered variables; set again at every change.
    bool AreVariablesLoaded = false;
    bool IsContentDownloaded = false;
    bool IsInitialized = false;
    // The provider's Start has been called.
    bool isStarted = false;
    // Unset until the provider's start has been reported.
    std::optional<bool> startSucceeded;
    // The provider runs and takes calls directly.
    bool IsServiceRunning = false;
    // Every user attribute set during the run, and those not yet handed to the provider.
    Engine::Json::Object userAttributes;
    Engine::Json::Object pendingUserAttributes;
    std::vector<PendingEvent> pendingEvents;
    std::vector<PendingPurchaseEvent> pendingPurchaseEvents;

    ~OrvSegmentationManager() override;

    // No flag means a production build; an empty token is the device's identifier.
    void Init(std::optional<bool> isProd, std::string token);
    // Creates the provider when there is none.
    void GameInit();
    void SetDeviceToken(const std::string& token);
    bool IsUserIdReady() const { return !userId.empty(); }
    const std::string& GetUserId() const { return userId; }
    const std::string& GetDeviceToken() const { return deviceToken; }
    OrvSegmentationProvider* Provider() const { return segmentationProvider_.get(); }

    // Defines the variable at the provider and keeps the provider's variable under its name.
    void AddVariable(const std::string& varName, const std::string& varValue);
    bool HasVariable(const std::string& name) const;
    // The variable's value; none (with a warning) for a name never added here.
    std::optional<std::string> GetVariableValue(const std::string& name) const;
    // The variable added under the name, or null.
    const OrvSegmentationVariable* GetVariable(const std::string& name) const;
    // Every variable the provider holds, in definition order.
    const OrvSegmentationProvider::Variables& GetAllVariables() const;
    // Passed to the provider while it runs; otherwise nothing happens and callback never runs.
    void ForceContentUpdate(std::function<void()> callback);

    void TrackCustomEvent(const std::string& eventName, const std::optional<Engine::Json::Object>& extras);
    void TrackCustomEvent(const std::string& eventName, const std::optional<Engine::Json::Object>& extras,
                          double value);
    void TrackCustomEvent(const std::string& eventName, const std::optional<Engine::Json::Object>& extras,
                          double value, const std::optional<std::string>& info);
    // Only the amount and the store sku are passed on; before the provider's start the payment is
    // dropped.
    void TrackPayment(bool success, const std::string& error, double amountLocal, long long amountUsCents,
                      const std::string& localCurrencyName, bool special, const std::string& specialId,
                      const std::string& storeSku, const std::string& gameSku, const std::string& paymentId,
                      const std::string& context);
    // The named marketing events, all sent as two-argument custom events.
    void TrackFteFlow(int step, bool fteComplete, bool skipped, double duration);
    void TrackLogin(const std::string& loginType);
    void TrackLevelUp(int level);
    void TrackRegistration(const std::string& email, const std::string& registrationType, const std::string& error,
                           bool isNew);
    // The pairs of extras (key, value, key, value ...) written over the event's keys; an odd last
    // key has no value and is left out.
    void TrackViral(const std::string& viralType, const std::vector<std::string>& extras);
    void TrackPromo(const std::string& action, const std::string& type, const std::string& promoId);
    void TrackAchievement(const std::string& achievementId, const std::string& name,
                          const std::string& achievementSystem);
    // The router's connection event: the parameters, with "connection" when they lack it.
    void TrackConnect(const std::string& connection, const std::optional<Engine::Json::Object>& parameters);
    static void CombineArgs(Engine::Json::Object& l, const std::vector<std::string>& extras);
    void SetProfileCustom(const std::string& name, const Engine::Json::Value& val);
    enum class ProfileGender { Unknown = 0, Male = 1, Female = 2, Other = 3 };
    // The "age" and "gender" attributes (the gender by its name).
    void SetProfileAge(int age);
    void SetProfileGender(ProfileGender gender);
    // The game server's player id: kept in the settings store for later runs.
    void SetProfileUserId(const std::string& id);

    // Runs the call once after so many seconds of real time, on this manager.
    void DeferredCall(float secondsToWait, std::function<void()> deferredMethod);

private:
    Engine::Routine StartUpRoutine();
    Engine::Routine Deferred(float seconds, std::function<void()> call);
    void OnProviderStartedInternal(bool success);
    void PostProviderStarted(bool success);
    void OnVariablesLoadedInternal();
    void OnContentDownloadedInternal();
    bool HasRoomForPending(std::size_t count, const std::string& what);
    // Sends the event while the service runs, else keeps it for the start.
    void TrackOrKeep(PendingEvent event);
    void SendTrack(const PendingEvent& event);

    std::unique_ptr<OrvSegmentationProvider> segmentationProvider_;
    // The provider's variables added here, by name.
    std::vector<std::shared_ptr<OrvSegmentationVariable>> variables_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace OrvCore
