// The lineups popup "UI_FrontEnd_Lineups": the player's selected team and the quest's opponent
// side by side, each with its team name, formation and slot dots, overall, offense and defense
// ratings, formation boosts and characters, and a marker when one formation is strong against
// the other. Its edit button opens the teams screen.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Text.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "fightcard/formations/FormationLoadoutItem.h"
#include "teams/prematch/PreMatchTeamTile.h"
#include "teams/screens/FormationTile.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/tweens/UITweenController.h"

class CharacterItem;
class FormationData;
class QuestData;
class SportsCharacterTeam;

// The pre-match team card with the full team name, offense and defense, the formation's slots and
// boosts, and the characters.
class LineupsTeamTile : public PreMatchTeamTile {
public:
    Engine::Ref<Engine::TextLabel> val_Boosts;
    StatInfo OffenseStat, DefenseStat;
    Engine::Ref<FormationTile> formationTile;
    Engine::Ref<Engine::GameObject> tileGrid, tilePrefab;
    std::vector<Engine::Ref<WrestlerTileScript>> tileScripts;
    // The OVR flyout's animations; it counts as open or closed once its animation has ended.
    Engine::Ref<UITweenController> showOVRTween, hideOVRTween;
    bool isFlyoutOpen = false;

    void Populate(const SportsCharacterTeam& teamInfo, bool showTeamSelector, int teamCount, int teamIndex,
                  const std::string& userName) override;
    void Populate(const SportsCharacterTeam& teamInfo, const std::string& userName) {
        Populate(teamInfo, false, 1, 0, userName);
    }
    void OnClickOVR();
};

class LineupsPopup : public PopupContentScreen {
public:
    static constexpr const char* PREFAB_NAME = "UI_FrontEnd_Lineups";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/Lineups";

    static void RaiseLineupsPopup(const QuestData* questData);
    static void RegisterTemplate();

    Engine::Ref<Engine::GameObject> teamsGrid, teamTilePrefab;
    Engine::Ref<LineupsTeamTile> opponentTeamTile, playerTeamTile;
    const QuestData* questData = nullptr;

    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;
    void OnFocus() override;

    void Populate(bool isRefresh);
    void SwitchTeam(int teamIndex);
    void OnClickEditTeams();

private:
    void SetBottomTitle();
};

// The tool-tip that warns that the player's characters are weaker than a challenge recommends:
// "message" (a localisation key whose "<val1>" takes the names), "currName", "currPower" and
// "recommendedPower".
class WeakWarningTooltip : public Engine::Behaviour, public UIToolTipScreen {
public:
    Engine::Ref<Engine::TextLabel> val_Warning, val_Name, val_CurrentPower, val_RecommendedPower;

    void Populate(UIScreen::InfoPtr info) override;
    // The tool tip's content template: the warning, the names and the two powers.
    static Engine::GameObject* Template();
};
