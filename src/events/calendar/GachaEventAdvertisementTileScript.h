// The carousel's tile of a limited-time loot event (or league, or tournament): its name, its
// countdown kept current every frame, and its description running across a window from the right,
// copy after copy, the next copy setting off once the one before has moved past the window. A tap
// goes to the event through the entry's jump.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/DateTime.h"
#include "events/calendar/LiveEventAdvertisementTileScript.h"

class LimitedTimeEventItem;

class GachaEventAdvertisementTileScript : public LiveEventAdvertisementTileScript {
public:
    // The template's name on the carousel rows.
    static constexpr const char* kTemplateName = "EventTile_Gacha";
    static constexpr float kHandOverDelay = 0.5f;
    static constexpr float kStepSeconds = 0.02f;

    // Each description root holds one copy of the description label.
    float mPrefferedWidth = 0;
    float DescriptionWindowWidth = 700;
    float DescriptionStartPosX = 550;
    float DescriptionMoveSpeed = 3;

    void Populate(std::shared_ptr<LimitedTimeEventItem> event) override;
    // True without an event, else the event's own test.
    bool IsEventActive() const { return LiveEventAdvertisementTileScript::IsEventActive(); }
    void OnClickAdButton() override;
    // Starts the description's run again from the first free copy.
    void SetScrollAnimation() override;

    // How far one copy travels, and how far it goes before the next copy sets off.
    float TravelWidth() const;
    float HandOverWidth() const;

    void Update() override;
    void OnEnable() override;

    // The code-built tile under parent.
    static GachaEventAdvertisementTileScript* Spawn(Engine::Transform* parent);

private:
    Engine::Routine DescriptionScroll(float startDelay);
    float TextWidth() const;
    std::string DescriptionText() const;
};
