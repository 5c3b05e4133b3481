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
class BattleHudCharacterInfoController;
class CharacterActionFlyout;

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

    // A label's text made from a text sheet's pattern and whole numbers, remade only when the
    // pattern or a number changed (the HUD redraws every frame, its numbers seldom change).
    struct FormattedText {
        // The pattern with one number, with two, or with a name and two numbers.
        const std::string& For(std::string pattern, int a);
        const std::string& For(std::string pattern, int a, int b);
        const std::string& For(std::string pattern, const std::string& name, int a, int b);

    private:
        bool Same(const std::string& pattern, int places, const std::string* name, int a, int b) const;
        void Keep(std::string pattern, int places, const std::string* name, int a, int b);
        std::string pattern_;
        std::string name_;
        int places_ = 0; // 0 before the first text
        int a_ = 0;
        int b_ = 0;
        std::string text_;
    };

    struct FighterPanel {
        Engine::Ref<Engine::TextLabel> name;
        Engine::Ref<Engine::RectTransform> hpFill;
        Engine::Ref<Engine::TextLabel> hp;
        Engine::Ref<Engine::TextLabel> meters;
        FormattedText hpText;
        std::vector<FormattedText> meterTexts;
        // The hit-point share the bar last showed (below 0 before the first).
        float shownShare = -1;
        // The hit points last seen (below 0 before the first), whose changes float up as numbers.
        int seenHP = -1;
    };
    // A number rising over the side's panel: hit points lost (red) or, negative, gained (green).
    // Successive numbers of a side take successive rises until they have finished.
    void ShowDamageNumber(int side, int damage);
    static constexpr int kDamageRises = 3;
    // The character info panel on a side's fighter (one panel at a time); a tap on the
    // opponent's panel opens it.
    void ShowFighterInfo(int side);
    Engine::Ref<BattleHudCharacterInfoController> infoPanel;
    // Rows of the panel's status list, below its other parts.
    static constexpr int kInfoStatusRows = 4;
    // Each side's fly-out, laid over the side's own panel (never over the board): the fighter
    // whose ability is the move shows on it until the move ends.
    Engine::Ref<CharacterActionFlyout> actionFlyouts[2];
    // The ability the fly-outs last showed for (none between abilities) and the side showing.
    const AbilityState* flyoutAbility = nullptr;
    int flyoutSide = -1;
    // Shows the fly-out of the side whose fighter owns the ability used as the move, or hides
    // the one shown when no ability is used (called each frame with the match's).
    void ShowActionFlyout(const AbilityState* used);
    FighterPanel panels[2];
    // Where a side's ability meter shows: the person's ability button of it, else the side's
    // meters line; none before the HUD has them.
    Engine::Component* MeterTarget(int side, const AbilityState* ability) const;
    Engine::Ref<Engine::TextLabel> turn;
    // The person's ability buttons ("AbilityButton_<ability id>"), made once the fighters exist,
    // in the person's panel where its meters line was (each button shows its meter); a press
    // uses the ability when it is charged on the person's move.
    struct AbilityButton {
        AbilityState* ability = nullptr;
        Engine::Ref<Engine::Button> button;
        Engine::Ref<Engine::Image> face;
        Engine::Ref<Engine::TextLabel> label;
        FormattedText text;
    };
    std::vector<AbilityButton> abilityButtons;
    bool abilityButtonsMade = false;
    static std::string AbilityButtonName(const std::string& abilityId) { return "AbilityButton_" + abilityId; }
    Engine::Ref<Engine::RectTransform> boardRect;
    // The board's squares, row by row from row 0; made when the board's size is known.
    std::vector<Engine::Ref<Engine::Image>> squares;
    int squaresWidth = 0;
    int squaresHeight = 0;
    // What each square last showed: its gem's type and highlights, or none (kNoSquareShown
    // before the first frame), so that a square is painted again only when that changed.
    static constexpr long long kNoSquareShown = -2;
    std::vector<long long> squaresShown;
    FormattedText turnText;
};
