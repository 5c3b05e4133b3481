// The small popups around the craft popup: the swap of a running boost for a new one (counting
// the running boost down), the possible results of a recipe (one per tier), what a finished craft
// gave (one result in detail or a collated grid) and a plain framed popup.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class RectTransform;
class ScrollRect;
class Button;
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
namespace Orv::Jobs {
class BoostJob;
class CraftJobEvent;
} // namespace Orv::Jobs
class RewardEntry;
struct CraftingRecipeTileData;

class CraftingCraftSwapBoostPopup : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "UI_FrontEnd_Crafting_SwapBoost";
    static constexpr const char* infoCurrentBoostData = "infoCurrentBoostData";
    static constexpr const char* infoNewBoostData = "infoNewBoostData";
    static constexpr const char* infoSwapCallback = "infoSwapCallback";
    using Callback = std::function<void()>;

    static void RaiseSwapPopup(Orv::Jobs::BoostJob* currentBoostJob, Orv::Jobs::BoostJob* newBoostJob,
                               Callback swapCallback);

    // Copies of the two jobs' ids: the running job may be replaced while the popup is open.
    std::string currentBoostID, currentJobRowID, newJobRowID;
    int totalSeconds = 0;
    Callback swapCallback;
    Engine::Ref<Engine::TextLabel> val_BoostInProgress, val_Timer, val_DeactivateBoost, val_SwapLabel;
    Engine::Ref<Engine::Image> img_BoostIcon;
    Engine::Ref<Engine::Button> swapButton;

    Engine::Routine PushRoutine(InfoPtr info) override;
    void Update() override;
    void OnClickSwap();

private:
    float sinceTick_ = 0;
    float closeIn_ = -1;
    std::int64_t startUnix_ = 0;
};

class CraftingLootTablePopup : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "UI_FrontEnd_Crafting_LootTable";
    static constexpr const char* infoCraftRecipeTileData = "infoCraftRecipeTileData";
    static void Raise(const std::shared_ptr<CraftingRecipeTileData>& recipe);

    std::shared_ptr<CraftingRecipeTileData> craftRecipeTileData;
    Engine::Ref<Engine::TextLabel> val_Heading;
    Engine::Ref<Engine::Transform> LootTableTileGrid;

    Engine::Routine PushRoutine(InfoPtr info) override;
    void Populate(const std::vector<std::shared_ptr<RewardEntry>>& rewards);
};

// One line of the collated results: an item and the summed amount of every reward of it.
struct CraftingResultCollationData {
    std::string rewardItemID;
    std::shared_ptr<RewardEntry> rewardEntry;
    int collatedCount = 0;
};

class CraftingResultsPopup : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "UI_FrontEnd_Crafting_Results";
    static constexpr const char* infoCraftRewardsList = "infoCraftRewardsList";
    static constexpr const char* infoCraftVerb = "infoCraftVerb";

    // Logs each reward of the event and pushes the popup with them.
    static void RaiseResults(const Orv::Jobs::CraftJobEvent& ev, int craftVerb);
    // Lines in the order of first appearance.
    static std::vector<CraftingResultCollationData> Collate(const std::vector<std::shared_ptr<RewardEntry>>& rewards);
    // The grid's minimum height for that many lines, and whether it scrolls.
    static float GridMinHeight(std::size_t lines);
    static bool GridScrolls(std::size_t lines) { return lines > 9; }
    // The fills (0..1) of a shard goal: what was owned before the reward and what is owned now.
    // A goal of 0 (no character row) reads as reached, without dividing.
    struct ShardProgress {
        float oldFill = 0;
        float newFill = 0;
        bool ready = false;
    };
    static ShardProgress ShardBars(int owned, int amount, int needed);

    std::vector<std::shared_ptr<RewardEntry>> rewardsList;
    int craftVerb = 0;
    std::function<void()> actionCallback;
    std::vector<CraftingResultCollationData> lines;
    float gridMinHeight = 0;

    Engine::Ref<Engine::GameObject> SingleRewardSectionRoot, ScrollerSectionRoot, ShardInfoRoot, WeaponInfoRoot,
        readyGlow;
    Engine::Ref<Engine::Transform> SingleRewardAttachPoint, RewardTileGrid;
    // The results grid scrolls only when it holds more lines than fit.
    Engine::Ref<Engine::ScrollRect> Scroller;
    // A shard reward's progress toward its racer: what was owned before, and what is owned now.
    Engine::Ref<Engine::RectTransform> progBarTrackRect, progBarFillOldRect, progBarFillNewRect;
    Engine::Ref<Engine::TextLabel> val_Title, val_SingleItemTitle, val_Shards, val_ActionText, val_EffectList;

    Engine::Routine PushRoutine(InfoPtr info) override;
    void Populate(const std::vector<std::shared_ptr<RewardEntry>>& rewards);
    void OnClickAction();
    // A crew member's tile answers a tap with nothing: its effects are already listed.
    static void OnClickNull(Engine::GameObject*) {}
};

class CraftingModalsPopup : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "UI_FrontEnd_Crafting_Modals";
};
