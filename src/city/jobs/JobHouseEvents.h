// A change of one job house announced to the screens: the house, what the change yielded, and the
// display state it leaves and enters.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "city/jobs/JobHouse.h"
#include "engine/util/Json.h"

namespace Engine {
class GameObject;
}
// A slot's view on the city screen.
class SlotView;

namespace OrvCore {

class JobHouseSlotter;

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

// Listeners of one event, called in the order added; a listener added or removed while the event
// runs takes effect from the next one.
template <class Args> class EventListeners {
public:
    using Listener = std::function<void(const Args&)>;
    int Add(Listener listener) {
        listeners_.push_back({++lastID_, std::move(listener)});
        return lastID_;
    }
    void Remove(int id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    void Fire(const Args& args) const {
        const auto listeners = listeners_;
        for (const auto& [id, listener] : listeners) {
            listener(args);
        }
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastID_ = 0;
};

// The slot map was received or changed; the slotter when it is the city's.
struct SlotterEventArgs {
    JobHouseSlotter* Slotter = nullptr;
};

class ISlotterEventManager {
public:
    virtual ~ISlotterEventManager() = default;
    virtual void FireEventGotSlotter(const SlotterEventArgs& args) = 0;
};

// The city's hub of slot-map and job-house changes.
class JobHouseSlotterEventManager : public IJobHouseEventManager, public ISlotterEventManager {
public:
    using Listener = EventListeners<JobHouseEventArgs>::Listener;
    int AddJobHouseUpdatedListener(Listener listener) { return jobHouseUpdated_.Add(std::move(listener)); }
    void RemoveJobHouseUpdatedListener(int id) { jobHouseUpdated_.Remove(id); }
    int AddGotSlotterListener(EventListeners<SlotterEventArgs>::Listener listener) {
        return gotSlotter_.Add(std::move(listener));
    }
    void RemoveGotSlotterListener(int id) { gotSlotter_.Remove(id); }

    void FireEventJobHouseUpdated(const JobHouseEventArgs& args) override { jobHouseUpdated_.Fire(args); }
    void FireEventGotSlotter(const SlotterEventArgs& args) override { gotSlotter_.Fire(args); }

private:
    EventListeners<JobHouseEventArgs> jobHouseUpdated_;
    EventListeners<SlotterEventArgs> gotSlotter_;
};

// The display states of a slot.
enum class eSlotStateParam { SLOT_HIDDEN = 0, SLOT_DISABLED = 1, SLOT_ACTIVE = 2 };

struct SlotEventArgs {
    std::string SlotId;
    Engine::GameObject* ParentToAttach = nullptr;
};

struct SlotUpdateEventArgs {
    std::string SlotId;
    eSlotStateParam SlotState = eSlotStateParam::SLOT_HIDDEN;
    SlotView* SlotObject = nullptr;
};

// The city's hub as its screens use it: also a slot tapped, a slot's display state changed, and a
// building taken off the map (by its unique id).
class JobHouseSlotterUIEventManager : public JobHouseSlotterEventManager {
public:
    int AddSlotClickedListener(EventListeners<SlotEventArgs>::Listener listener) {
        return slotClicked_.Add(std::move(listener));
    }
    void RemoveSlotClickedListener(int id) { slotClicked_.Remove(id); }
    int AddSlotUpdatedListener(EventListeners<SlotUpdateEventArgs>::Listener listener) {
        return slotUpdated_.Add(std::move(listener));
    }
    void RemoveSlotUpdatedListener(int id) { slotUpdated_.Remove(id); }
    int AddBuildingRemoveListener(EventListeners<std::string>::Listener listener) {
        return buildingRemove_.Add(std::move(listener));
    }
    void RemoveBuildingRemoveListener(int id) { buildingRemove_.Remove(id); }

    void FireEventSlotClicked(const SlotEventArgs& args) { slotClicked_.Fire(args); }
    void FireEventSlotUpdated(const SlotUpdateEventArgs& args) { slotUpdated_.Fire(args); }
    void FireEventRemoveBuilding(const std::string& uniqueId) { buildingRemove_.Fire(uniqueId); }

private:
    EventListeners<SlotEventArgs> slotClicked_;
    EventListeners<SlotUpdateEventArgs> slotUpdated_;
    EventListeners<std::string> buildingRemove_;
};

} // namespace OrvCore
