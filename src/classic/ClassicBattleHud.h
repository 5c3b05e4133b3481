// The classic battle screen's HUD: each fighter's name, hit-point bar and ability meters, the move
// being played, and the board as coloured squares. It shows what the match and the board hold,
// once a frame.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

class AbilityState;

namespace Engine {
class Button;
class Image;
class RectTransform;
class TextLabel;
} // namespace Engine

class ClassicBattleHud : public Engine::Behaviour {
public:
    // The HUD's canvas and parts under a new root object.
    static ClassicBattleHud* Build();

    void LateUpdate() override;
    // Where the board's square of that cell lies (world position), once the squares are made.
    std::optional<Engine::Vector3> SquarePosition(int col, int row) const;

    struct FighterPanel {
        Engine::Ref<Engine::TextLabel> name;
        Engine::Ref<Engine::RectTransform> hpFill;
        Engine::Ref<Engine::TextLabel> hp;
        Engine::Ref<Engine::TextLabel> meters;
    };
    FighterPanel panels[2];
    Engine::Ref<Engine::TextLabel> turn;
    // The person's ability buttons ("AbilityButton_<ability id>"), made once the fighters exist,
    // in the person's panel where its meters line was (each button shows its meter); a press
    // uses the ability when it is charged on the person's move.
    struct AbilityButton {
        AbilityState* ability = nullptr;
        Engine::Ref<Engine::Button> button;
        Engine::Ref<Engine::Image> face;
        Engine::Ref<Engine::TextLabel> label;
    };
    std::vector<AbilityButton> abilityButtons;
    bool abilityButtonsMade = false;
    static std::string AbilityButtonName(const std::string& abilityId) { return "AbilityButton_" + abilityId; }
    Engine::Ref<Engine::RectTransform> boardRect;
    // The board's squares, row by row from row 0; made when the board's size is known.
    std::vector<Engine::Ref<Engine::Image>> squares;
    int squaresWidth = 0;
    int squaresHeight = 0;
};
