// The city as a list screen reached from the home's "City" button: one entry per slot with the
// building's name and level (or "Empty") and the state of its current job; an entry with a
// building opens its menu of "Upgrade", "Collect" and "Speed up". While the list is shown,
// finished constructions and boosts are queued for claiming and the claims go out one per frame.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Text.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/tweens/UITweenController.h"

namespace OrvCore {
class JobHouse;
}

class CitySlotEntry : public Engine::Behaviour {
public:
    std::string slotID;
    Engine::Ref<Engine::TextLabel> val_Name, val_Level, val_State;

    void Update() override;
    // The building's name and level, or "Empty"; and the current job's state and time left.
    void Refresh();
    void OnClickEntry();
    OrvCore::JobHouse* House() const;

private:
    std::string lastLine_;
    float sinceRefresh_ = 1.0f;
};

class CityListController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_city";
    static void RegisterTemplate();

    Engine::Ref<Engine::GameObject> scrollListContent;
    Engine::Ref<CitySlotEntry> entryPrefab;
    std::vector<Engine::Ref<CitySlotEntry>> entries;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void Update() override;
    void Populate();
};

class CityBuildingMenu : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_city_menu";
    static void RegisterTemplate();

    std::string jobHouseUID;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnClickUpgrade();
    void OnClickCollect();
    void OnClickSpeedUp();
};

// Shows its child (the home's "City" button) only while the city is on.
class CityHomeButton : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> button;
    void Update() override;
    void OnClickCity();
};
