// One tile of the missions screen: the objective, points against the target rung, a fill bar, the
// rung's rewards and the Claim control (Show Me for a first-time achievement with a tutorial; Go is
// hidden in every state). A claim holds one input count until its presentation ends; when the
// claim lands while another screen is over the missions screen there is no presentation, and the
// tile lets its hold go itself.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "events/missions/MissionTileCell.h"

namespace Engine {
struct AudioClip;
class Button;
class GameObject;
class Image;
class TextLabel;
class RectTransform;
} // namespace Engine

class CurrencyData;
class MissionInfo;
class UITweenController;
class UIWidthFillBar;
class ItemTileScript;
class PosterData;
class RewardEntry;

class MissionTileController : public Engine::Behaviour {
public:
    enum class MissionTileState { PROGRESS = 0, COMPLETED = 1, TIMEOUT = 2, COLLECTED = 3 };

    // The deep link of a point method's condition word, for when Go is shown; empty for none.
    static std::string GoLink(const std::string& condition, const std::string& completionType1,
                              const std::string& pointType);

    Engine::Ref<Engine::TextLabel> title, description, progress;
    // The fill bar sizes its fill rectangle to a fraction of its track; progressFillWidth is the
    // fill's full width for a template without a bar.
    Engine::Ref<UIWidthFillBar> progressFillBar;
    Engine::Ref<Engine::RectTransform> progressFillRect;
    float progressFillWidth = 600;
    // The tile's content root (put back in place by each fill from a cell), and the mission-type
    // picture, which only a table-driven mission's fill touches (it hides its holder).
    Engine::Ref<Engine::GameObject> MainContent;
    Engine::Ref<Engine::Image> img_MissionType;
    Engine::Ref<Engine::GameObject> GoButtonHolder, ShowMeButtonHolder, ClaimButtonHolder, NewLabel;
    // Each reward holder's icon sits on the attach point of the same index, which carries the
    // icon's scale and its dimming.
    std::vector<Engine::Ref<Engine::GameObject>> RewardHolders, RewardHoldersAttachPoints;
    // The frames of each look, and the checks of a collected tile.
    std::vector<Engine::Ref<Engine::GameObject>> NormalFrames, DullFrames, CompletedFrames, CollectedChecks;
    // The bars coloured by the tile's state.
    std::vector<Engine::Ref<Engine::Image>> typeColoredBarImages;
    Engine::Ref<Engine::GameObject> completeButton;
    Engine::Color completeBarColor{0.3f, 0.75f, 0.4f, 1}, defaultBarColor{0.2f, 0.45f, 0.85f, 1},
        descTextColor{1, 1, 1, 1}, fadedDescTextColor{0.6f, 0.6f, 0.6f, 1};
    float PrizeScale1Prize = 0.45f, PrizeScale2Prize = 0.4f, PrizeScale3Prize = 0.35f;
    std::shared_ptr<Engine::AudioClip> ClaimSound, clickSound, InventorySound;
    // Played by the screen's collection sequence: the claim's own, then one per reward holder
    // (same index).
    Engine::Ref<UITweenController> claimRewardsTween;
    std::vector<Engine::Ref<UITweenController>> claimRewardItemsTweens;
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
    // Short of the rush's hard currency, the cash-pack offer for what is missing; the tile waits
    // until the offer closes.
    void OnClickRushRefresh();
    // A reward icon tapped: a poster opens its poster screen, a currency its loot popup.
    void OnClickReward(PosterData* poster);
    void OnClickReward(const CurrencyData* currency, int amount);
    // The reward icons' scale for that many rewards.
    void SetRewardScale(int numrewards);
    void SetBGStyle(bool setNormal, bool setComplete);
    bool IsTrashable() const;
    // The table-driven list's insert and remove have no animation of their own; the remove's
    // callback is not called (the screen's RemoveMissionTile removes the tile).
    void PlayInsertTween() {}
    void PlayRemoveTween(const std::function<void()>&) {}
    // False while a call is pending; otherwise marks one pending.
    bool ReadyForServerCall();
    void OnMissionCallback(bool success);
    std::string GetCondition() const;
    Engine::GameObject* GetClaimButton() const;
    Engine::GameObject* GetShowMeButton() const;
    Engine::GameObject* GetGoButton() const;

private:
    void ShowFill(int value, int of);
    // The attach point of reward holder i: its own child when the template has one, else the holder.
    Engine::GameObject* AttachPoint(std::size_t i) const;
    void SetAttachAlpha(std::size_t i, float alpha);
    void ClearRewardHolders();
    // The icon's tap leads to the reward's poster or currency.
    void ShowReward(ItemTileScript& tile, const std::shared_ptr<RewardEntry>& reward);
};
