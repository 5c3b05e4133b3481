// The marketing segmentation client. No marketing service runs on this machine: the stand-in
// holds the declared variables with their defaults and serves, for the player, the values it has
// been configured with (tests, or a tool standing in for the service's dashboard).
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"

namespace OrvCore {

class OrvSegmentationManager : public DetachedSingleton<OrvSegmentationManager> {
public:
    bool IsInitialized = false;
    // The service has answered with the player's variables.
    bool AreVariablesLoaded = false;

    void Init(bool isProduction, const std::string& deviceToken);
    // Declares a variable; a later declaration of the same name replaces the default.
    void AddVariable(const std::string& name, const std::string& defaultValue);
    // The value the service gives the player, its default when the service has none; none (with
    // a warning) for a variable nobody declared.
    std::optional<std::string> GetVariableValue(const std::string& name) const;
    std::optional<std::string> GetVariableDefault(const std::string& name) const;
    // Declared variable names, in declaration order.
    const std::vector<std::string>& GetAllVariables() const { return order_; }
    // Marks the variables as loaded, as the service does once it has started.
    void StartProvider() { AreVariablesLoaded = true; }

    // What the service answers for this player (the stand-in's configuration).
    void ServeValue(const std::string& name, const std::string& value) { served_[name] = value; }
    void ClearServedValues() { served_.clear(); }
    // Forgets the declarations and the loaded state (a reload of the game declares them again).
    void Reset();

private:
    std::vector<std::string> order_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> served_;
};

} // namespace OrvCore
