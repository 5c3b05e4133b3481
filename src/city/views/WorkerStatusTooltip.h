// The builders at work: one tile per worker of the city's build-job limit, a busy tile with the
// building it raises, the level it goes to, a bar and a countdown, and a button that leads to the
// building; an idle tile otherwise. While a second builder is hired its tile shows how long it
// stays. With a single builder and a matching contract offer, an upsell opens the contract.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "city/jobs/JobTypes.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "crew/calendar/EventCalendar.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
class RectTransform;
}
namespace OrvCore {
class JobHouseData;
}

class WorkerStatusTooltipTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> IdeRoot, ProgressRoot, divLine, divIdleLine, SecondWorkerProgressTimeLeftRoot,
        SecondWorkerIdleTimeLeftRoot;
    const OrvCore::JobHouseData* buildingData = nullptr;
    Engine::Ref<Engine::TextLabel> val_BuildingMessage, val_progTimer, val_SecondWorkerProgressTimeLeft,
        val_SecondWorkerIdleTimeLeft;
    Engine::Ref<Engine::Image> img_Building;
    Engine::Ref<Engine::RectTransform> progBarTrackRect, progBarFillRect;
    Engine::Ref<UITweenController> WorkerIdleTween;
    float progCurrentTime = 0, progTotalTime = 0;
    bool isTimerNeeded = false, isTimerStarted = false;
    bool isIdleTweenNeeded = false, isIdleTweenStarted = false;
    std::string showSlotID;
    EventCalendar::EventPtr secondWorkerBoostEvent;

    void Populate(const Orv::Jobs::LatentJob* latentJob, EventCalendar::EventPtr workerBoostEvent);
    void OnClickGo();
    // One countdown step of dt seconds.
    void StepCountdown(float dt);
    void UpdateSecondWorkerTimeLeftText();
    void Update() override;
};

class WorkerStatusTooltip : public Engine::Behaviour, public UIToolTipScreen {
public:
    static constexpr const char* infoJobList = "infoJobList";
    static constexpr int kMaxTiles = 5;
    static constexpr const char* kSecondWorkerBoostID = "Boost_CityWorker_001";
    static constexpr const char* kUpsellContractID = "10_cashcontract_base";

    Engine::Ref<Engine::GameObject> workerGrid, upsellRoot;
    Engine::Ref<WorkerStatusTooltipTile> workerTilePrefab;
    Engine::Ref<Engine::TextLabel> val_upsellDesc;
    std::vector<Orv::Jobs::BuildJob*> jobList;
    EventCalendar::EventPtr secondWorkerBoost;
    std::vector<Engine::Ref<WorkerStatusTooltipTile>> tiles;

    // The tool tip's content template.
    static Engine::GameObject* Template();
    static EventCalendar::EventPtr GetSecondWorkerBoost();
    void Populate(UIScreen::InfoPtr info) override;
    void OnClickUpsell();
    void Close();
};
