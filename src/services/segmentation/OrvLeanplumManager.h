// The segmentation provider backed by the marketing service's client kit: it defines the remote
// variables with their defaults, starts the service for the logged-in player, passes on user
// attributes and events, and spaces out forced refreshes and attribute uploads so that the
// service is not asked too often.
#pragma once
#include <optional>
#include <string>

#include "services/segmentation/OrvSegmentationProvider.h"

// One variable: its provider value is the kit's value of the text variable of that name.
class OrvLeanplumVariable : public OrvCore::OrvSegmentationVariable {
public:
    OrvLeanplumVariable(std::string varName, std::string varDefault);
    std::optional<std::string> GetValueFromProvider() const override;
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

    // A forced refresh is scheduled and not sent yet.
    bool isForcedUpdatePending = false;
    // Real seconds since start-up of the last forced refresh and the last attribute upload.
    double lastForcedRefreshTime = -30;
    double lastAtttributeUpdateTime = -5;

    OrvLeanplumManager();

    const Variables& GetAllVariables() const override { return variables_; }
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
    // the last upload; a request while one is scheduled is dropped and its callback never runs.
    void ForceContentUpdate(std::function<void()> callback) override;

private:
    Variables variables_;
    std::optional<Engine::Json::Object> pendingAttributes_;
};
