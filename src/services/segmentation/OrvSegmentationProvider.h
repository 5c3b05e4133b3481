// The source of the segmentation variables: a named text value per player with a built-in
// default, delivered by an outside service. OrvCore::OrvSegmentationManager is its only caller.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/Json.h"

namespace OrvCore {

class OrvSegmentationVariable {
public:
    OrvSegmentationVariable(std::string varName, std::string varDefault)
        : name(std::move(varName)), defaultValue(std::move(varDefault)) {}
    virtual ~OrvSegmentationVariable() = default;

    // The provider's current value; none when it has none.
    virtual std::optional<std::string> GetValueFromProvider() const = 0;
    // The provider's value without surrounding white space; the default when that is empty.
    std::string GetValue() const;

    std::string name;
    std::string defaultValue;
};

class OrvSegmentationProvider {
public:
    using Variables = std::vector<std::shared_ptr<OrvSegmentationVariable>>;
    using StartHandler = std::function<void(bool success)>;

    virtual ~OrvSegmentationProvider() = default;
    // Every variable the provider holds, in the order they were defined.
    virtual const Variables& GetAllVariables() const = 0;
    // Defines a variable with varValue as its default.
    virtual std::shared_ptr<OrvSegmentationVariable> AddVariable(const std::string& varName,
                                                                 const std::string& varValue) = 0;
    // Prepares the provider; startHandler hears when it has started. False: it cannot run.
    virtual bool Initialize(StartHandler startHandler) = 0;
    // changedHandler hears of every change of the delivered variables, contentDownloadedHandler of
    // changes once no downloads are pending.
    virtual void Start(bool isProduction, const std::string& userId, const std::string& deviceToken,
                       const Engine::Json::Object& userAttributes, std::function<void()> changedHandler,
                       std::function<void()> contentDownloadedHandler) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetDeviceId(const std::string& deviceId) = 0;
    virtual void SetUserAttributes(const Engine::Json::Object& atts) = 0;
    virtual void Track(const std::string& property, const std::optional<Engine::Json::Object>& extras) = 0;
    virtual void Track(const std::string& property, const std::optional<Engine::Json::Object>& extras,
                       double value) = 0;
    virtual void Track(const std::string& property, const std::optional<Engine::Json::Object>& extras,
                       double value, const std::optional<std::string>& info) = 0;
    virtual void TrackPayment(double usDollars, const std::string& sku) = 0;
    // Asks for the variables again; callback runs once they have arrived (a provider may drop the
    // request, and then never calls it).
    virtual void ForceContentUpdate(std::function<void()> callback) = 0;
    // Whether the provider records the events it is given.
    virtual bool IsTrackingEnabled() const { return false; }
};

} // namespace OrvCore
