// The moves tool tip: one move tooltip per move of a superstar, its equipped moves first, then its
// passive ones. The superstar details tab holds its template; the pre-match screens open it for a
// racer they show.
#pragma once
#include <memory>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "ui/popups/UIToolTipController.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
class CharacterItem;

class RosterSuperstarDetailsMovesTooltip : public Engine::Behaviour, public UIToolTipScreen {
public:
    static constexpr const char* infoCharacterItem = "infoCharacterItem";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/Roster/MovesTooltip";

    Engine::Ref<Engine::Transform> moveTileGrid;
    // A move tooltip's template.
    Engine::Ref<Engine::GameObject> moveTilePrefab;

    void Populate(UIScreen::InfoPtr info) override;

    // Drops any open tip and shows the template at the root for the superstar.
    static void CreateMovesTooltip(const UIToolTipController::ConfigPtr& toolTipConfig,
                                   const Engine::GameObject* toolTipPrefab, Engine::GameObject* toolTipRoot,
                                   const std::shared_ptr<CharacterItem>& characterItem);
    // The content's template, registered on first use.
    static Engine::GameObject* Template();
};
