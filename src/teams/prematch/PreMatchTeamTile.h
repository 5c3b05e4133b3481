// The card of one team before a basketball match: its logo, code and colours, the player's name,
// the overall rating with its boost arrow, the formation's name, the switch between the player's
// teams and the hint that its formation beats the other side's. The lineups card builds on it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "fightcard/formations/FormationLoadoutItem.h"
#include "teams/screens/TeamsSelectorWidget.h"
#include "ui/popups/UIToolTipController.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
} // namespace Engine
class ColorizeImageAdjuster;
class FormationData;
class SportsCharacterTeam;

class PreMatchTeamTile : public Engine::Behaviour {
public:
    // A value with the mark of its boost: up for a gain, down for a loss, none without one.
    struct StatInfo {
        Engine::Ref<Engine::TextLabel> StatValue;
        Engine::Ref<Engine::GameObject> BuffDebuffRoot, BuffArrow, DebuffArrow;
        void SetValue(int statValue, int statBuff);
        void UpdateBuffDebuff(int statBuff);
    };

    Engine::Ref<Engine::Image> teamLogo;
    Engine::Ref<Engine::TextLabel> val_TeamCode, val_UserName, val_FormationName;
    StatInfo OVRStat;
    std::vector<Engine::Ref<Engine::Image>> mainColorImages, accentColorImages;
    // Optional: keyed with the team's own first colour, unblended.
    Engine::Ref<ColorizeImageAdjuster> imageColorizer;
    Engine::Ref<TeamsSelectorWidget> teamsSelectorWidget;
    FormationLoadoutItem formationLoadoutItem;
    Engine::Ref<Engine::GameObject> rpsArrow;
    UIToolTipController::ConfigPtr rpsToolTipConfig;
    Engine::Ref<Engine::GameObject> rpsToolTipRoot;
    std::string rpsTipString;
    int currentTeamIndex = 0;
    std::function<void(int)> OnActionChangeTeamIndex;

    virtual ~PreMatchTeamTile() = default;
    virtual void Populate(const SportsCharacterTeam& teamInfo, bool showTeamSelector, int teamCount, int teamIndex,
                          const std::string& userName);
    void ChangeTeamIndex(int index);
    void SetFormationComparison(const std::string& compareFormationID);
    void OnClickRPS();
    // "!!TEAM_NAME" with "<index>" the team's number from 1.
    static std::string TeamName(int index);

    void Start() override;
    void OnDestroy() override;

protected:
    const FormationData* formation_ = nullptr;
};
