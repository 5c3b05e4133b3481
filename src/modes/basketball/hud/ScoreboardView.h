// The scoreboard of the match HUD (both teams' scores with name, player name, colour and logo)
// and the phase-turn banner that announces whose ball it is.
#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/widgets/ColorizeImageAdjuster.h"
#include "modes/basketball/hud/BattleHudActionBar.h"
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/components/Animator.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace Engine {
class Animator;
class Image;
class TextLabel;
} // namespace Engine
namespace OrvCore {
class PlayerType;
}

class ScoreboardTile : public Engine::Behaviour {
public:
    Engine::Ref<ColorizeImageAdjuster> colorizeImages;
    Engine::Ref<VRNCountDownPlayer> val_Score;
    Engine::Ref<Engine::TextLabel> val_TeamName;
    Engine::Ref<Engine::TextLabel> val_PlayerName;
    Engine::Ref<Engine::Image> img_Logo;

    void Start() override;
    void SetTeamInfo(const std::string& teamName, Engine::Color teamColor, const std::string& playerName,
                     const std::string& logoTexturePath);
    void SetScore(int score, bool animate);
};

class ScoreboardView : public Engine::Behaviour {
public:
    // Index = team index: 0 the user's, 1 the opponent's.
    std::vector<Engine::Ref<ScoreboardTile>> scoreboardTiles;

    void Awake() override;
    ScoreboardTile* GetScoreboardTile(const OrvCore::PlayerType& playerType) const;
    ScoreboardTile* GetScoreboardTile(int teamIndex) const;
};

class BattleHudPhaseTurnBanner : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::TextLabel> val_PhaseText;
    Engine::Ref<Engine::TextLabel> val_PhaseText2;
    // The trigger given last ("right" or "left").
    std::string lastTrigger;
    // Seconds the banner stays up before it switches itself off; 0 keeps it (its owner hides it).
    float showSeconds = 0;

    void Show(const std::string& phase, bool rightOrLeft);
    void Update() override;

private:
    float shownFor_ = 0;
};
