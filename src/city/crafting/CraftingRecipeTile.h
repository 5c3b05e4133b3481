// One recipe of the crafting hub in one of its looks: locked (the building's level is too low),
// available (its materials against what the player owns), busy (another recipe is crafted) or
// running (count, time left over every queued run, queue buttons, finish-now price), which turns
// into the finished look that collects the result. Every request it sends refreshes the hub from
// the server's answer, whatever the answer was.
#pragma once
#include <memory>
#include <string>

#include "city/crafting/CraftEventWatch.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/DateTime.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class TextLabel;
class Transform;
} // namespace Engine
namespace Orv::Jobs {
class CraftJobEvent;
class LatentJob;
class RepeatableLatentJob;
} // namespace Orv::Jobs
namespace OrvCore {
class JobHouse;
}
struct CraftingRecipeTileData;
class UIButtonArt;
class UITweenController;

// One material of a recipe: its icon, owned against needed, and a check once enough is owned.
class CraftingMaterialTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> ItemAttachPoint;
    Engine::Ref<Engine::GameObject> ReqCheck;
    Engine::Ref<Engine::TextLabel> val_AmtOwned;

    // The crafting currencies read as a plain price, the rest as owned / needed.
    static bool IsCraftingCurrency(const std::string& id);
    // The player's balance of the currency.
    static int Owned(const std::string& id);
    static std::string AmountText(const std::string& id, int owned, int needed);
    void Populate(const std::string& id, int owned, int needed);
};

// One run of a running boost.
class CraftingRecipeTileBoostPip : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> inProgressRoot, completedRoot;
    void SetRunning(bool running);
};

class CraftingRecipeTile : public Engine::Behaviour {
public:
    enum class Look { Locked, Available, Busy, Running, Finished };
    static const char* LookName(Look look);
    // The look of a recipe in a building of that level with that current job (none when idle).
    static Look DecideLook(int unlockLevel, int houseLevel, const std::string& recipeID,
                           const Orv::Jobs::RepeatableLatentJob* currentJob, Engine::DateTime now);
    // "<verb> 1" for a single run, "<verb> <run> / <total>" for a queue.
    static std::string CountText(const std::string& verb, int done, int total);
    // A repeat more is sent only while the queue behind the run stays within the row's maximum;
    // one fewer only while a run is queued.
    static bool CanQueueMore(int repeats, int done, int repeatMax) { return repeats - done < repeatMax; }
    static bool CanQueueLess(int repeats, int done) { return repeats - done >= 1; }

    Engine::Ref<Engine::Button> button, cancelButton, minusButton, addButton;
    Engine::Ref<UIButtonArt> finishNowButton;
    Engine::Ref<Engine::GameObject> displayBlock, MaterialsBlock, inProgressBlock, progressCompleteBlock,
        lockedBlock, lockedBG, grayedBlock, grayedBG, progressFillPulse;
    Engine::Ref<Engine::RectTransform> progressTrackRect, progressFillRect;
    Engine::Ref<Engine::Transform> MaterialTilesGrid, boostPipGrid;
    Engine::Ref<CraftingMaterialTile> materialTemplate;
    Engine::Ref<CraftingRecipeTileBoostPip> pipTemplate;
    Engine::Ref<UITweenController> showErrorMessageTween;
    Engine::Ref<Engine::Image> img_RecipeIcon, img_AddIcon;
    Engine::Ref<Engine::TextLabel> val_RecipeName, val_CraftingCount, val_CraftingTimer, val_CraftedCount,
        val_LockedRequirement, val_ErrorMessage;

    std::shared_ptr<CraftingRecipeTileData> data;
    Look look = Look::Available;
    int craftVerb = 0;
    bool runUpdateTimer = false;

    void Populate(std::shared_ptr<CraftingRecipeTileData> recipe);
    void PopulateMaterials();
    void SetLock(bool isLocked);
    // Greys the tile while another recipe is crafted; a locked tile is never greyed.
    void SetBusy(bool isBusy);
    void StartUpdateTimer();
    Engine::GameObject* GetShowMeButton() const;

    void OnClickTile();
    void OnClickAdd();
    void OnClickSubtract();
    void OnClickCancel();
    void OnClickFinishNow();
    void OnClickComplete();
    void RefreshCallback(bool success);
    void OnCraftJobComplete(const Orv::Jobs::CraftJobEvent& ev);

    void OnEnable() override;
    void OnDestroy() override;

private:
    OrvCore::JobHouse* House() const;
    Orv::Jobs::RepeatableLatentJob* RunningJob() const;
    void ShowRunning(Orv::Jobs::RepeatableLatentJob& job);
    // Runs each frame while a repeat counts down; ends when the queue is done or the next repeat
    // begins, and refreshes the hub so the count and pips follow.
    Engine::Routine UpdateTimer();
    void DrawTimer(Orv::Jobs::RepeatableLatentJob& job, Engine::DateTime now);
    CraftEventWatch craftWatch_;
    // The verb of the recipe whose request armed the watch; a refresh may repopulate the tile with
    // another recipe before the event comes.
    int watchVerb_ = 0;
    Engine::RoutineHandle timer_;
};
