// Three small city screens: a built building's facts (name, level, what its level unlocks and
// produces), the move mode that swaps a building into another plot of its type, and why a locked
// building cannot be built yet, with a way to the headquarters.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "city/jobs/JobHouseEvents.h"
#include "engine/objects/Object.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
struct AudioClip;
}
namespace OrvCore {
class JobHouseData;
}

class BuildingInfoPanel : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "UI_City_BuildingInfo";
    static void RegisterTemplate();
    // What the level gives, one line per result with both texts and per produce or craft job.
    static std::string BenefitList(const OrvCore::JobHouse& house);

    Engine::Ref<Engine::TextLabel> val_BuildingName, val_CurrentLevel, val_MaxLevel, val_BenefitList;
    std::string SlotId, UniqueId, BuildingId;
    int Level = 0;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnClickOutside() { CloseScreen(); }
};

class MoveBuildingPanel : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "UI_City_MoveBuilding";
    static constexpr const char* infoMoveFromSlotID = "move_slot_from_id";
    static constexpr const char* infoCallback = "infoCallback";
    static void RegisterTemplate();
    // The move panel on top of the stack, if any.
    static MoveBuildingPanel* Active();
    // A refusal's code from a reply, -1 when it names none.
    static int RefusalCode(const Engine::Json::Object* reply);

    std::string MoveFromSlotID, MoveToSlotID;
    std::function<void(bool)> callback;
    // Played when a destination is chosen.
    std::shared_ptr<Engine::AudioClip> moveBldgSound;
    bool waiting = false;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;
    void OnClickCancel();
    void ClickedSlot(const std::string& slotId);
    void SwapSlots_Callback(bool success, const Engine::Json::Object* data);

private:
    bool ended_ = false;
};

class LockedBuildingPanel : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "UI_City_LockedBuilding";
    static constexpr const char* infoBuildingId = "infoBuildingId";
    static constexpr const char* infoSlotId = "infoSlotId";
    static void RegisterTemplate();

    Engine::Ref<Engine::TextLabel> val_BuildingName, val_BuildingDesc, val_Requirement;
    Engine::Ref<Engine::GameObject> goButton;
    std::string buildingId, slotId;
    const OrvCore::JobHouseData* requirement = nullptr;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void OnFocus() override;
    void OnJobHouseUpdated(const OrvCore::JobHouseEventArgs& args);
    void OnClickGo();
    void OnClickOutside() { CloseScreen(); }

private:
    void StopListening();
    int listener_ = -1;
    // A change came while another screen covered the panel: it closes once it is on top again.
    bool closeOnFocus_ = false;
};
