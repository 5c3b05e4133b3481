#include "services/segmentation/OrvSegmentationManager.h"

#include <algorithm>

#include "engine/util/Log.h"

namespace OrvCore {

void OrvSegmentationManager::Init(bool, const std::string&) {
    if (IsInitialized) {
        Engine::Debug::Log("OrvSegmentationManager already initialized");
        return;
    }
    IsInitialized = true;
}

void OrvSegmentationManager::AddVariable(const std::string& name, const std::string& defaultValue) {
    if (!defaults_.contains(name)) {
        order_.push_back(name);
    }
    defaults_[name] = defaultValue;
}

std::optional<std::string> OrvSegmentationManager::GetVariableValue(const std::string& name) const {
    auto declared = defaults_.find(name);
    if (declared == defaults_.end()) {
        Engine::Debug::LogWarning("Segmentation variable not declared: " + name);
        return std::nullopt;
    }
    if (auto served = served_.find(name); served != served_.end() && AreVariablesLoaded) {
        return served->second;
    }
    return declared->second;
}

std::optional<std::string> OrvSegmentationManager::GetVariableDefault(const std::string& name) const {
    auto declared = defaults_.find(name);
    return declared == defaults_.end() ? std::nullopt : std::optional(declared->second);
}

void OrvSegmentationManager::Reset() {
    order_.clear();
    defaults_.clear();
    AreVariablesLoaded = false;
}

} // namespace OrvCore
