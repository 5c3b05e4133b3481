// The segmentation provider backed by the marketing service's client kit: it defines the remote
// variables with their defaults, starts the service for the logged-in player, passes on user
// attributes and events, and spaces out forced refreshes and attribute uploads so that the
// service is not asked too often.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Routine.h"
#include "services/segmentation/OrvSegmentationProvider.h"

namespace Engine::Http {
struct Response;
}

// One variable: its provider value is the kit's value of the text variable of that name.
class OrvLeanplumVariable : public OrvCore::OrvSegmentationVariable {
public:
    OrvLeanplumVariable(std::string varName, std::string varDefault);
    std::optional<std::string> GetValueFromProvider() const override;
};

// Every defined variable by name, in the order of definition; one for the run.
class OrvLeanplumVariableCache {
public:
    using Variables = OrvCore::OrvSegmentationProvider::Variables;
    static OrvLeanplumVariableCache& Instance();

    // The values a fetch of the player's variables would use.
    void Init(bool prodMode, std::string userId, std::string deviceId, std::string appId, std::string productionKey,
              std::string developmentKey);
    bool Initialized() const { return initialized_; }
    // The client key of the mode: the production key in production mode, else the development key.
    const std::string& ClientKey() const { return isProductionMode_ ? productionKey_ : developmentKey_; }

    bool Exists(const std::string& name) const { return Find(name) != nullptr; }
    // The variable of that name; none when it is not defined.
    std::shared_ptr<OrvCore::OrvSegmentationVariable> GetValue(const std::string& name) const { return Find(name); }
    const Variables& GetAll() const { return variables_; }
    // False, changing nothing, when the name is defined already.
    bool Add(const std::string& name, std::shared_ptr<OrvCore::OrvSegmentationVariable> value);
    void AddOrReplace(const std::string& name, std::shared_ptr<OrvCore::OrvSegmentationVariable> value);
    // The kit keeps the values current: the callback runs at once.
    void RefreshVariableCache(const std::function<void()>& callback);
    // Called once, with the outcome, after the next REST fetch.
    void SetDeferredStartHandler(std::function<void(bool)> handler) { deferredStartHandler_ = std::move(handler); }
    // The REST address of the player's variables. It carries the mode's client key: never logged.
    std::string FetchAddress() const;
    // Reads the player's variables from the service's REST interface, across frames (the caller
    // starts it on an owner of its choice); a failed fetch leaves the cache as it was, bar the
    // entries read before a reply turned out unreadable.
    Engine::Routine Fetch();
    static constexpr float FETCH_TIMEOUT_SECONDS = 7.0f;
    // Takes the variables of a getVars reply in; false when the request failed or the reply
    // could not be read.
    bool ApplyVariablesReply(const Engine::Http::Response& reply);
    // Forgets everything (tests).
    void Clear();

private:
    std::shared_ptr<OrvCore::OrvSegmentationVariable> Find(const std::string& name) const;
    Variables variables_;
    bool initialized_ = false;
    bool isProductionMode_ = true;
    std::function<void(bool)> deferredStartHandler_;
    std::string userId_, deviceId_, appId_, productionKey_, developmentKey_;
};

class OrvLeanplumManager : public OrvCore::OrvSegmentationProvider {
public:
    static constexpr double REFRESH_MIN_SECONDS_BETWEEN_REQUESTS = 30.0;
    static constexpr double ATTRIBUTES_MIN_SECONDS_BETWEEN_UPDATES = 5.0;
    static constexpr double GLOBAL_MIN_SECONDS_BETWEEN_REQUESTS = 1.5;

    // The service's application and its production client key (settings of the build); no
    // application id, no service.
    std::string AppID;
    std::string ProductionKey;
    std::string DevelopmentKey;

    // A forced refresh is scheduled and not sent yet.
    bool isForcedUpdatePending = false;
    // Real seconds since start-up of the last forced refresh and the last attribute upload.
    double lastForcedRefreshTime = -30;
    double lastAtttributeUpdateTime = -5;

    // Adds a listener to the notifications manager's "notifications enabled" event; the game fills
    // it (the notifications live above this layer). Empty: the kit never registers for remote
    // notifications.
    static inline std::function<void(std::function<void()>)> addNotificationsEnabledListener;

    OrvLeanplumManager();

    OrvLeanplumVariableCache& variableCache() const { return OrvLeanplumVariableCache::Instance(); }
    const Variables& GetAllVariables() const override { return variableCache().GetAll(); }
    bool IsTrackingEnabled() const override { return true; }
    // A name defined already keeps its first definition (with a warning).
    std::shared_ptr<OrvCore::OrvSegmentationVariable> AddVariable(const std::string& varName,
                                                                  const std::string& varValue) override;
    bool Initialize(StartHandler startHandler) override;
    void Start(bool isProduction, const std::string& userId, const std::string& deviceToken,
               const Engine::Json::Object& userAttributes, std::function<void()> changedHandler,
               std::function<void()> contentDownloadedHandler) override;
    void SetUserId(const std::string& userId) override;
    void SetDeviceId(const std::string& deviceId) override;
    // Uploads at least 6.5 s after the later of the last refresh and the last upload; attributes
    // set before the kit has started wait for the first call after it.
    void SetUserAttributes(const Engine::Json::Object& atts) override;
    void Track(const std::string& property, const std::optional<Engine::Json::Object>& extras) override;
    void Track(const std::string& property, const std::optional<Engine::Json::Object>& extras,
               double value) override;
    void Track(const std::string& property, const std::optional<Engine::Json::Object>& extras, double value,
               const std::optional<std::string>& info) override;
    void TrackPayment(double usDollars, const std::string& sku) override;
    // At most one scheduled refresh, sent at least 31.5 s after the later of the last refresh and
    // the last upload; a request while one is scheduled is dropped, its callback answered after
    // the scheduled refresh's own, in the order they were asked, so that whoever waits on it goes on.
    void ForceContentUpdate(std::function<void()> callback) override;

private:
    std::optional<Engine::Json::Object> pendingAttributes_;
    // Callbacks of requests dropped while a refresh is scheduled.
    std::vector<std::function<void()>> waitingCallbacks_;
};
