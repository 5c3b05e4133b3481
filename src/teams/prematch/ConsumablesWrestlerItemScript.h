// A character's entry beside the consumables: its big portrait (the mystery portrait without a
// character), its class icon, one pip per active move in the move's cost colour, and the moves
// as display-only cards with their descriptions behind the help button.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Math.h"
#include "roster/moves/MoveTileScript.h"

class CharacterItem;

class ConsumablesWrestlerItemScript : public Engine::Behaviour {
public:
    static constexpr int kMoveCount = 3;

    Engine::Ref<Engine::Image> portrait, classIcon;
    std::vector<Engine::Ref<Engine::Image>> movePips;
    Engine::Color fadedColor{0.5f, 0.5f, 0.5f, 1.0f};
    std::array<Engine::Ref<Engine::Transform>, kMoveCount> helpMoveAnchors;
    Engine::Ref<Engine::GameObject> helpMoveTemplate;
    std::array<Engine::Ref<Engine::TextLabel>, kMoveCount> helpDescriptions;
    Engine::Ref<Engine::GameObject> helpButton;
    // Holds the move cards and their descriptions; shown by the help button.
    Engine::Ref<Engine::GameObject> helpRoot;
    std::array<Engine::Ref<MoveTileScript>, kMoveCount> moveTiles;
    // The entry whose help is open: one at a time, as they show in the same place.
    static inline Engine::Ref<ConsumablesWrestlerItemScript> OpenHelp;

    void Populate(const std::shared_ptr<CharacterItem>& character);
    // A fresh move card from the template under each help anchor.
    void UpdateMoveTiles();
    void SetFaded();
    void SetUnFaded();
    // The help button: shows this entry's moves (closing another entry's), or hides them again.
    void OnClickHelp();
    void HideHelp();
};
