// The teams screen "UI_FrontEnd_Teams": one team per formation of a selection, on a court with
// the formation's slots. The player fills the slots from the owned characters, sees the team's
// ratings and met formation boosts, switches teams by picking another formation and confirms;
// the changed teams go to the server and replace the saved ones only once it accepts them.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "fightcard/formations/FormationLoadoutItem.h"
#include "teams/screens/FormationTile.h"
#include "teams/screens/TeamRatings.h"
#include "teams/screens/TeamsCharacterTile.h"
#include "teams/screens/TeamsSelectorWidget.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIScreen.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
namespace Orv::GameFeatures {
class LoadoutServerController;
}
class LinkBonusController;
class RosterSortBar;

class TeamsController : public UIScreen {
public:
    using DisplayMode = TeamsCharacterTile::DisplayMode;
    enum class TeamFlyoutMode { Closed = 0, Character = 1, Formation = 2, Jersey = 3 };

    static constexpr const char* PREFAB_NAME = "UI_FrontEnd_Teams";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/Teams";
    static constexpr const char* EMPTY_STATE = "--";
    // The share of the court's width left at the far end of the court.
    static constexpr float kFarRowWidth = 0.798828125f;

    static void PushTeams(FormationLoadoutItemSet* loadoutItemSet, Orv::GameFeatures::LoadoutServerController* server,
                          std::vector<std::string> formationSelection, int startingIndex);
    // The formations feature's teams and server client, every `Normal` formation in table order,
    // opened at startingIndex (the saved selected team when negative); false when the feature or
    // its teams are missing.
    static bool PushNormalTeams(int startingIndex = -1);
    static void RegisterTemplate();

    // Template references.
    Engine::Ref<Engine::TextLabel> val_OVR, val_Offense, val_Defense, val_OffenseDelta, val_DefenseDelta,
        val_FormationName, val_Counter, val_AvgZoneEfficiency, val_Instruction, val_BoostCount, val_LockedRequirement,
        val_TeamRequirement;
    Engine::Ref<Engine::GameObject> ovrBuff, ovrDebuff, offenseBuff, offenseDebuff, defenseBuff, defenseDebuff,
        Court, LockedCourt, LockedRoot, CharacterListRoot, JerseyRoot, FormationFlyoutRoot, CharacterFlyoutRoot,
        OKButton, InvalidWarning, CharacterGrid, FormationGrid, MapTileRoot, MapTilePrefab, CharacterTilePrefab,
        FormationTilePrefab, ReflectionRoot, BoostsPanelRoot, BoostRequirementGrid, BoostRequirementRowPrefab,
        SegmentsRoot, SegmentPrefab, CourtZones, AvgEfficiencyRoot, InformationBar, EfficiencyInfo, SkillLegend,
        LockedInfo, TurnOrderRoot, HideInTurnOrder, BoostOnlySortOnObj, BlackOutScrim, JerseySelectButton,
        JerseyUnlockButton, FormationBadge;
    // The boost button's rings for its unselected and its selected art, and their segment.
    std::array<Engine::Ref<Engine::GameObject>, 2> BoostButtonSegmentRoots;
    Engine::Ref<Engine::GameObject> BoostButtonSegmentPrefab;
    std::vector<Engine::Ref<Engine::GameObject>> TurnOrderGrids, TurnOrderRowLines;
    Engine::Ref<TeamsSelectorWidget> teamSelector;
    // Works out the link the current team's players form; placed on the screen.
    Engine::Ref<LinkBonusController> linkBonusController;
    // The character list's filter row; its sort control is hidden.
    Engine::Ref<RosterSortBar> rosterSortBar;
    Engine::Ref<UITweenController> ShowFlyoutTween, HideFlyoutTween, ShowBoostsTween, HideBoostsTween;
    // The screen's intro and outro: the normal ones, and the pair used around the character hub.
    Engine::Ref<UITweenController> normalIntroTween, normalOutroTween, introFromBlackTween, outroToBlackTween;
    // The favourite team's logo (loaded on demand) and the team art it colours.
    Engine::Ref<Engine::Image> img_TeamLogo, img_TeamArt;
    // The background of the average zone efficiency, coloured by the efficiency.
    Engine::Ref<Engine::Image> img_AvgEfficiencyBackground;
    // The change texts' animations: a reset when a change is shown, an apply when the list closes.
    Engine::Ref<UITweenController> OffenseDeltaResetTween, DefenseDeltaResetTween, OffenseDeltaApplyTween,
        DefenseDeltaApplyTween;
    // The pulse of one boost segment; copies of it are made beside it, one per segment.
    Engine::Ref<UITweenController> SegmentPulsePrefab;
    // The advantage counter's tool tip.
    UIToolTipController::ConfigPtr counterTipConfig = std::make_shared<UIToolTipController::Config>();
    std::string counterTip;
    Engine::Color boostsPosColor = Engine::Color(0.11f, 0.78f, 0.27f);
    Engine::Color boostsNegColor = Engine::Color(0.9f, 0.25f, 0.2f);
    Engine::Color defaultOVRColor = Engine::Color(1, 1, 1);

    // State.
    FormationLoadoutItemSet* originalLoadouts = nullptr;
    std::shared_ptr<FormationLoadoutItemSet> loadoutCopies;
    std::vector<std::string> formationSelection;
    Orv::GameFeatures::LoadoutServerController* server = nullptr;
    TeamRatings::Team teamInfo;
    DisplayMode displayMode = DisplayMode::Score;
    TeamFlyoutMode currentMode = TeamFlyoutMode::Closed;
    int currentMapCharacterSlotIndex = -1;
    int nextMapCharacterSlotIndex = -1;
    std::function<void()> OnActionOpenNewFlyout;
    bool isBoostFilterOn = false;
    bool isBoostsFlyoutOpen = false;
    bool isCurrentFormationLocked = false;
    bool isLostFocusToManage = false;
    bool rePopulateOnFocus = false;
    int prevOVR = 0, prevOffensiveStat = 0, prevDefensiveStat = 0, prevNumReqFilled = 0;
    int boostsMet = 0, boostsTotal = 0;
    std::vector<std::string> boostLabels;
    std::vector<Engine::Ref<TeamsCharacterTile>> mapCharacterTiles;
    std::vector<Engine::Ref<FormationTile>> FormationSelectTiles;
    std::vector<Engine::Ref<TeamsCharacterTile>> CharacterSelectTiles, turnOrderCharacterTiles;
    // The boost segments shown, and one pulse per segment (grown on demand, never shrunk).
    std::vector<Engine::Ref<Engine::GameObject>> boostSegments;
    std::vector<Engine::Ref<UITweenController>> segmentPulseTweens;
    std::vector<std::string> currentFilters;

    // One line of the boosts panel.
    struct BoostLine {
        std::string status, requirement;
        bool met = false;
    };
    std::vector<BoostLine> boostLines;

    void Setup() override {}
    void Start() override;
    void OnDestroy() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;
    void PostTween() override;
    void OnFocus() override;
    void OnLostFocus() override;
    // Back leaves without saving, through the same close as a save.
    void Back() override;
    // The selected formation's saved team becomes the selected one before the screen goes.
    void CloseScreen() override;

    void MarkCharacterUpgraded() { rePopulateOnFocus = true; }
    void ShowBlackOutScrim();
    void HideBlackOutScrim();
    bool IsBlackOutScrimVisible() const;
    void LosingFocusToManage();
    // The intro played on the next focus: the one from black after the character hub.
    void UseIntro(bool fromBlack);
    // Whether pulse k plays: the character list is open and k lies between the met count and the
    // count when the slot was opened.
    bool IsSegmentPulsing(int k) const;

    void OnClickDone();
    void OnClickClose();
    void OnClickChangeFormation();
    void OnClickJerseys();
    void OnClickBoostsInfo();
    void OnClickBoostOnlyToggle();
    void OnClickChangeDisplayMode(int tabIndex);
    void OnClickRPS();
    void OnClickSelectCharacter();
    void OnClickSelectFormation();
    void OnClickSelectJersey();
    void OnClickUnlockJersey();
    void OnChangeJersey(const std::string& jerseyID, bool isLocked);
    void OnClickZoneToggle() {}
    void OnClickMapCharacterTile(int index);
    void OnChangeCharacter(const CharacterItemPtr& character);
    void ShowZoneRequirementTooltip(const CharacterItemPtr& character);
    void OnChangeFormation(const std::string& formationID);
    // The sort bar's filters changed: kept, and the character list rebuilt.
    void OnSortFilterChanged(const std::vector<std::string>& filters);

    void Populate();
    void SwitchTeam(int teamIndex);
    void OpenFlyout(TeamFlyoutMode mode, int slotIndex = -1);
    void CloseFlyout(bool reOpen);
    void SelectSlot(int index);
    void PopulateCharacterFlyout();
    void PopulateFormationFlyout();
    void DarkenInvalidSlots();
    void UpdateOKButton();
    void SaveValidLoadoutsAndClose(bool confirmSave);
    void OnSaveLoadouts();
    void OnSaveLoadoutsCallback(bool success);

    // Boosts panel, rating changes and turn order.
    void PopulateBoosts();
    void SavePrevStats();
    void ApplyStatDeltas();
    void SetOffenseDelta(int delta) { SetStatDelta(val_OffenseDelta, OffenseDeltaResetTween, delta); }
    void SetDefenseDelta(int delta) { SetStatDelta(val_DefenseDelta, DefenseDeltaResetTween, delta); }
    void ShowTurnOrderMode(bool isOn);
    void PopulateTurnOrderTiles();

    FormationLoadoutItem* CurrentTeam();
    const FormationLayoutData* CurrentLayout();

    // Where a court slot sits: the court narrows toward its far end (y = 1).
    static Engine::Vector2 CourtPosition(float x, float y);
    // The whole number a rating text shows; 0 for any other text ("--").
    static int ParseShownNumber(const std::string& text);
    // "+5", "-5" or nothing.
    static std::string StatDeltaText(int delta);
    // Each of n ring segments covers this share of a circle, leaving a 10-degree gap.
    static float SegmentFill(int n) { return n > 0 ? (360.0f - 10.0f * float(n)) / 360.0f / float(n) : 0.0f; }
    // A ring of n segments from the template under the root, each followed by a 10-degree gap;
    // the template is hidden.
    static void PopulateBoostButtonSegments(Engine::GameObject* root, Engine::GameObject* segmentTemplate, int n);
    // The teams to send, in the saved set's order: each saved team's place takes the edited team
    // of its formation (or keeps the saved one); teams of new formations follow in their order.
    static std::vector<FormationLoadoutItem> OrderForSaving(const std::vector<FormationLoadoutItem>& saved,
                                                            const std::vector<FormationLoadoutItem>& copies);

private:
    void OnFormationsCount(int count);
    void PopulateMapCharacterTiles();
    void PopulateFormationInformation();
    void UpdateLinkBonuses();
    void RemoveInvalidCharacters();
    void FinishCloseFlyout();
    void SetStatDelta(const Engine::Ref<Engine::TextLabel>& text, const Engine::Ref<UITweenController>& tween,
                      int delta);
    void SetOVRDeltaColor(int currValue, int prevValue);
    void SetBottomTitle();
    const FormationLoadoutItem* SavedTeamOf(const std::string& formationID) const;
    bool OwnsFormation(const std::string& formationID) const;
    // The teams of the last save: the valid changed copies and the unchanged saved teams, without
    // empty ones, in the saved set's order once sent. They replace the saved teams on success.
    std::vector<FormationLoadoutItem> pendingSave_;
    bool flyoutClosing_ = false;
    bool listening_ = false;
};
