// A change of one job house announced to the screens: the house, what the change yielded, and the
// display state it leaves and enters.
#pragma once
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "city/jobs/JobHouse.h"
#include "engine/util/Json.h"

namespace OrvCore {

struct JobHouseEventArgs {
    JobHouse* jobHouse = nullptr;
    std::optional<Engine::Json::Value> ResultData;
    bool showConstructionCompleteVFX = false;
    eJobHouseState CurrentState = eJobHouseState::JOBHOUSESTATE_NONE;
    eJobHouseState NewState = eJobHouseState::JOBHOUSESTATE_NONE;
};

class IJobHouseEventManager {
public:
    virtual ~IJobHouseEventManager() = default;
    virtual void FireEventJobHouseUpdated(const JobHouseEventArgs& args) = 0;
};

// The city's hub: listeners called in the order added.
class JobHouseSlotterEventManager : public IJobHouseEventManager {
public:
    using Listener = std::function<void(const JobHouseEventArgs&)>;
    int AddJobHouseUpdatedListener(Listener listener) {
        listeners_.push_back({++lastID_, std::move(listener)});
        return lastID_;
    }
    void RemoveJobHouseUpdatedListener(int id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    void FireEventJobHouseUpdated(const JobHouseEventArgs& args) override {
        const auto listeners = listeners_;
        for (const auto& [id, listener] : listeners) {
            listener(args);
        }
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastID_ = 0;
};

} // namespace OrvCore
