// One tile of the missions screen: the objective, points against the target rung, a fill bar, the
// rung's rewards and the Claim control (Show Me for a first-time achievement with a tutorial; Go is
// hidden in every state). A claim holds one input count until its presentation ends; when the
// claim lands while another screen is over the missions screen there is no presentation, and the
// tile lets its hold go itself.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "events/missions/MissionTileCell.h"

namespace Engine {
class Button;
class GameObject;
class TextLabel;
class RectTransform;
} // namespace Engine

class MissionInfo;
class ItemTileScript;

class MissionTileController : public Engine::Behaviour {
public:
    enum class MissionTileState { PROGRESS = 0, COMPLETED = 1, TIMEOUT = 2, COLLECTED = 3 };

    // The deep link of a point method's condition word, for when Go is shown; empty for none.
    static std::string GoLink(const std::string& condition, const std::string& completionType1,
                              const std::string& pointType);

    Engine::Ref<Engine::TextLabel> title, description, progress;
    Engine::Ref<Engine::RectTransform> progressFillRect;
    float progressFillWidth = 600;
    Engine::Ref<Engine::GameObject> GoButtonHolder, ShowMeButtonHolder, ClaimButtonHolder, NewLabel;
    std::vector<Engine::Ref<Engine::GameObject>> RewardHolders;
    MissionTileState m_CurrState = MissionTileState::PROGRESS;
    MissionTileCell Cell;
    bool hasCell = false;
    std::shared_ptr<MissionInfo> m_Mission;
    bool m_IsWaitingForServerCallback = false;
    int rewardCount = 0;
    Engine::Event<MissionTileController*> OnRemoved;

    MissionTileState currState() const { return m_CurrState; }
    void SetCurrState(MissionTileState state);
    void Populate(const MissionTileCell& entry);
    void Populate(std::shared_ptr<MissionInfo> mission);

    void OnClickClaim();
    void OnClickShowMe();
    // Leads to where the objective is progressed; before the first-run tutorial ends, to its
    // first quest whatever the objective.
    void OnClickGo();
    void OnClickDump() {}
    void OnClickRushRefresh();
    bool IsTrashable() const;
    // False while a call is pending; otherwise marks one pending.
    bool ReadyForServerCall();
    void OnMissionCallback(bool success);
    std::string GetCondition() const;
    Engine::GameObject* GetClaimButton() const;
    Engine::GameObject* GetShowMeButton() const;
    Engine::GameObject* GetGoButton() const;

private:
    void ShowFill(int value, int of);
};
