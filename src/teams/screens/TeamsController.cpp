/*
 * Edits the teams of a loadout set on working copies and writes them back to the originals once
 * the server has accepted them. PushRoutine makes the copies; SwitchTeam and the slot edits change
 * them and run Populate, which redraws ratings, boosts, court and turn order from CurrentTeam.
 * Darkening and the OK button follow after Populate, because it resets the tiles. Flyouts change
 * over through currentMode and one queued action. The done and close buttons gather pendingSave_
 * in SaveValidLoadoutsAndClose and send it in OnSaveLoadouts, and CloseScreen carries the chosen
 * formation over to the originals.
 */
#include "teams/screens/TeamsController.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <utility>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/StackCountManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "fightcard/formations/CourtCharacterRules.h"
#include "fightcard/formations/FormationBoostConditionDataManager.h"
#include "fightcard/formations/FormationBoostDataManager.h"
#include "fightcard/formations/FormationLayoutDataManager.h"
#include "fightcard/loadouts/LoadoutServerController.h"
#include "fightcard/loadouts/LoadoutsFeature.h"
#include "navigation/BottomMenuController.h"
#include "roster/inventory/RosterSortBar.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "teams/LinkBonusController.h"
#include "teams/prematch/CharacterZoneFlyout.h"
#include "teams/screens/FormationTile.h"
#include "teams/screens/TeamsSelectorWidget.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

using Screen = TeamsController;

std::string Loc(const std::string& key) { return OrvCore::OrvLocalization::Get(key); }

using Engine::ReplaceAll;

std::string Replaced(std::string text, std::string_view placeholder, const std::string& with) {
    ReplaceAll(text, placeholder, with);
    return text;
}

QFPlayerData* PlayerData() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}

// The team record of the screen: the player's favourite team category, or none.
const CharacterCategoryData* TeamRecord() {
    const QFPlayerData* player = PlayerData();
    return player ? player->FavoriteCharacterCategory() : nullptr;
}

const char* ZoneKey(BasketballZoneEnum zone) {
    switch (zone) {
        case BasketballZoneEnum::Interior: return "!!ZONE_INTERIOR";
        case BasketballZoneEnum::MidRange: return "!!ZONE_MIDRANGE";
        case BasketballZoneEnum::Perimeter: return "!!ZONE_PERIMETER";
        default: return "";
    }
}

std::string FormationName(const std::string& formationID) {
    // Falls back to the raw ID, so a prompt can still name a formation that has no row.
    const FormationData* row = FormationDataManager::HasInstance() ? FormationDataManager::Instance().GetData(formationID, true)
                                                                  : nullptr;
    return row ? row->LocalizedName() : formationID;
}

BoostConditionTeam ConditionTeam(const FormationLoadoutItem& team, const IFormationParamsDataManager& params,
                                 const std::vector<const CharacterData*>& characters) {
    // Packs a team for the boost conditions, which ask for efficiencies through the two functions
    // set here, so these are computed when needed. Both functions refer to the caller's team, one
    // also to params, and out.loadout points to the team, so the result must not outlive them; the
    // characters are captured as a copy.
    BoostConditionTeam out;
    out.loadout = &team;
    out.characters = characters;
    out.averageZoneEfficiency = [&team, &params, characters] {
        return team.CalculateAverageZoneEfficiency(params, &characters);
    };
    out.zoneEfficiency = [&team](const CharacterData& character, int slotIndex) -> std::optional<int> {
        const FormationData* row = team.GetFormationData();
        const FormationLayoutData* layout = row ? row->GetLayout() : nullptr;
        const FormationSlotData* slot = layout && slotIndex >= 0 && slotIndex < layout->SlotCount() ? layout->GetSlot(slotIndex)
                                                                                                  : nullptr;
        // No value, as opposed to 0, tells the condition that the slot does not exist or the
        // character plays no court.
        if (!slot || !CourtCharacters::IsCourtRow(&character)) {
            return std::nullopt;
        }
        return CourtCharacters::GetZoneEfficiency(character, slot->SubZone());
    };
    return out;
}

bool Upgradable(const CharacterItem& character) {
    return character.CanLevelupNow() || (character.Form && character.Form->isPromotable());
}

// The role categories of the category table, in its order: equal ratings in the character list
// go by this. The roster bar's fixed list holds show IDs, against which no role ever matched, so
// the role sort ordered nothing.
std::vector<std::string> RoleSortOrder() {
    std::vector<std::string> roles;
    for (const CharacterCategoryData* category : CharacterCategoryDataManager::Instance().GetDatabase()) {
        if (category && category->Category() == Link_Category::Role) {
            roles.push_back(category->ID());
        }
    }
    return roles;
}

// The position of the row's role in the order; -1 (first) without a role or for a role not in it.
int RoleOrder(const CharacterData* row, const std::vector<std::string>& order) {
    const CharacterCategoryData* role = row ? row->GetCategory(Link_Category::Role) : nullptr;
    const auto it = role ? std::find(order.begin(), order.end(), role->ID()) : order.end();
    return it == order.end() ? -1 : int(it - order.begin());
}

} // namespace

// --- pure helpers ---------------------------------------------------------------------------------

Engine::Vector2 TeamsController::CourtPosition(float x, float y) {
    // Scales a row about its middle by a factor that runs from 1 at y = 0, where x is unchanged,
    // to kFarRowWidth at y = 1. The second term keeps the middle fixed: x = 0.5 gives 0.5a + 0.5 -
    // 0.5a = 0.5 for every y.
    const float a = 1.0f + y * (kFarRowWidth - 1.0f);
    return {x * a + (1.0f - a) * 0.5f, y};
}

// Reads a rating back from a label. Empty text, a lone sign and text with any other character give
// 0, so "--" is 0, while "+12" is 12 and "-7" is -7.
int TeamsController::ParseShownNumber(const std::string& text) {
    if (text.empty()) {
        return 0;
    }
    std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size()) {
        return 0;
    }
    long long value = 0;
    for (std::size_t k = i; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9' || value > 1000000000) {
            return 0;
        }
        value = value * 10 + (text[k] - '0');
    }
    return int(text[0] == '-' ? -value : value);
}

// Zero gives an empty text, so an unchanged stat shows nothing; 5 becomes "+5" and -3 becomes
// "-3". Negating in long long covers the smallest int, whose positive value does not fit an int.
std::string TeamsController::StatDeltaText(int delta) {
    if (delta >= 1) {
        return "+" + std::to_string(delta);
    }
    if (delta < 0) {
        return "-" + std::to_string(-static_cast<long long>(delta));
    }
    return std::string();
}

// Builds the list to send in the saved order. Each saved team is replaced by the first unused copy
// of its formation or stays as saved, and copies of new formations follow at the end. Saved A, B
// with copies B', C gives A, B', C. The used flags stop one copy from standing in for two saved
// teams of the same formation.
std::vector<FormationLoadoutItem> TeamsController::OrderForSaving(const std::vector<FormationLoadoutItem>& saved,
                                                                  const std::vector<FormationLoadoutItem>& copies) {
    std::vector<FormationLoadoutItem> out;
    std::vector<bool> used(copies.size(), false);
    for (const FormationLoadoutItem& team : saved) {
        bool found = false;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            if (!used[i] && copies[i].FormationID == team.FormationID) {
                used[i] = true;
                out.push_back(copies[i]);
                found = true;
                break;
            }
        }
        if (!found) {
            out.push_back(team);
        }
    }
    for (std::size_t i = 0; i < copies.size(); ++i) {
        if (!used[i]) {
            out.push_back(copies[i]);
        }
    }
    return out;
}

// --- opening --------------------------------------------------------------------------------------

void TeamsController::PushTeams(FormationLoadoutItemSet* loadoutItemSet,
                                Orv::GameFeatures::LoadoutServerController* server,
                                std::vector<std::string> formationSelection, int startingIndex) {
    if (!UIManager::HasInstance()) {
        return;
    }
    // The values travel under string keys and PushRoutine reads them with the same types, so a
    // change of type here has to be made there too. The loadout set and the server are passed as
    // plain pointers and must live as long as the screen uses them.
    auto info = std::make_shared<ScreenInfo>();
    info->Add("formation_loadout_set", loadoutItemSet);
    info->Add("starting_index", startingIndex);
    info->Add("loadout_server", server);
    info->Add("formation_selection", std::move(formationSelection));
    UIManager::Instance()->QueuePush(PREFAB_NAME, std::move(info));
}

// Returns false and pushes nothing while the formations feature, its loadouts or the formation
// table is absent.
bool TeamsController::PushNormalTeams(int startingIndex) {
    auto* feature = Orv::GameFeatures::FormationsFeature::Instance();
    FormationLoadoutItemSet* teams = feature ? feature->FormationLoadouts() : nullptr;
    if (!teams || !FormationDataManager::HasInstance()) {
        return false;
    }
    std::vector<std::string> formations;
    for (const FormationData* row : FormationDataManager::Instance().GetFormationsByType(FormationType::Normal)) {
        formations.push_back(row->ID());
    }
    // A negative index means the team that is selected now.
    PushTeams(teams, feature->Server(), std::move(formations),
              startingIndex < 0 ? teams->SelectedLoadoutIndex() : startingIndex);
    return true;
}

Engine::Routine TeamsController::PushRoutine(InfoPtr info) {
    int startingIndex = 0;
    try {
        if (info) {
            originalLoadouts = info->TryGet<FormationLoadoutItemSet*>("formation_loadout_set");
            startingIndex = info->TryGet<int>("starting_index");
            server = info->TryGet<Orv::GameFeatures::LoadoutServerController*>("loadout_server");
            formationSelection = info->TryGet<std::vector<std::string>>("formation_selection");
        }
    } catch (const std::bad_any_cast&) {
        Engine::Debug::LogError(std::string(PREFAB_NAME) + " pushed with a value of the wrong type: shown empty");
    }
    // The label's own colour is taken before the first Populate can tint it, since the end of an
    // edit goes back to it.
    if (val_OVR) {
        defaultOVRColor = val_OVR->color();
    }
    if (originalLoadouts) {
        // Edits go to copies, so that closing without saving leaves the originals as they were.
        // Copies are made from originalLoadouts and do not exist without it, and later code relies
        // on that.
        loadoutCopies = std::make_shared<FormationLoadoutItemSet>(*originalLoadouts, formationSelection);
        loadoutCopies->SetSelectedLoadoutIndex(startingIndex);
    }
    displayMode = DisplayMode::Score;
    SwitchTeam(loadoutCopies ? loadoutCopies->SelectedLoadoutIndex() : 0);
    if (teamSelector) {
        teamSelector->Populate(int(formationSelection.size()), loadoutCopies ? loadoutCopies->SelectedLoadoutIndex() : 0);
        // The callbacks hold a Ref and test it, because they can fire after the screen is gone.
        Engine::Ref<TeamsController> self(this);
        teamSelector->OnActionSelectTeam = [self](int index) {
            if (self) {
                self->SwitchTeam(index);
            }
        };
    }
    // The court is drawn over the plain background, not a downloaded one.
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("");
    }
    Engine::Journey::Log("teams screen formations=" + std::to_string(formationSelection.size()) + " shown=" +
                         (CurrentTeam() ? CurrentTeam()->FormationID : std::string("none")));
    co_await UIScreen::PushRoutine(std::move(info));
}

void TeamsController::SetBottomTitle() {
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->SetTitle(" ", false, true, true, true);
    }
}

void TeamsController::PostPush() {
    UIScreen::PostPush();
    SetBottomTitle();
    PopulateBoosts();
}

void TeamsController::PostTween() {
    UIScreen::PostTween();
    HideBlackOutScrim();
}

void TeamsController::UseIntro(bool fromBlack) {
    // Falls back to the normal intro when no fade from black is wired. The same tween is set for
    // opening and for regaining focus.
    UITweenController* intro =
        fromBlack && introFromBlackTween ? introFromBlackTween.Get() : normalIntroTween.Get();
    if (intro) {
        IntroTween.Reset(intro);
        FocusTween.Reset(intro);
    }
}

void TeamsController::LosingFocusToManage() {
    // Called before the character hub opens: the flag makes the next OnFocus fade in from black,
    // and the outro chosen here matches it.
    isLostFocusToManage = true;
    if (outroToBlackTween) {
        LostFocusTween = outroToBlackTween;
    }
}

void TeamsController::OnLostFocus() {
    // The base call comes first, so that it still finds the black outro.
    UIScreen::OnLostFocus();
    // The outro to black serves one hand-over to the character hub; the next one is normal.
    if (normalOutroTween) {
        LostFocusTween = normalOutroTween;
    }
}

void TeamsController::OnFocus() {
    // The intro is chosen before the base class handles the focus, and the flag is cleared so that
    // the next return is a normal one.
    UseIntro(isLostFocusToManage);
    isLostFocusToManage = false;
    UIScreen::OnFocus();
    SetBottomTitle();
    if (rePopulateOnFocus) {
        rePopulateOnFocus = false;
        Populate();
    }
}

void TeamsController::Back() { CloseScreen(); }

void TeamsController::Start() {
    UIScreen::Start();
    // Remembers the subscription, so that OnDestroy takes it back once, and not at all if Start
    // never ran.
    listening_ = true;
    StackCountManager::Instance().SubscribeToChanged(int(StackCountType::Stack_Formations), this,
                                                     &TeamsController::OnFormationsCount);
    if (rosterSortBar) {
        Engine::Ref<TeamsController> self(this);
        rosterSortBar->OnActionSortFilterChanged = [self](SortTypeEnum, const std::vector<std::string>& filters) {
            if (self) {
                self->OnSortFilterChanged(filters);
            }
        };
        rosterSortBar->PopulateFilterBar();
        rosterSortBar->SetShowSort(false);
    }
}

// The filters are kept for the list; they do not narrow it.
void TeamsController::OnSortFilterChanged(const std::vector<std::string>& filters) {
    currentFilters = filters;
    PopulateCharacterFlyout();
}

void TeamsController::OnDestroy() {
    if (listening_) {
        listening_ = false;
        StackCountManager::Instance().UnsubscribeFromChanged(int(StackCountType::Stack_Formations), this,
                                                             &TeamsController::OnFormationsCount);
    }
    if (teamSelector) {
        teamSelector->OnActionSelectTeam = nullptr;
    }
    if (rosterSortBar) {
        rosterSortBar->OnActionSortFilterChanged = nullptr;
    }
    UIScreen::OnDestroy();
}

// New formations show the "!" badge on the formation button.
void TeamsController::OnFormationsCount(int count) { UIUtils::SetShown(FormationBadge, count != 0); }

void TeamsController::ShowBlackOutScrim() { UIUtils::SetShown(BlackOutScrim, true); }
void TeamsController::HideBlackOutScrim() { UIUtils::SetShown(BlackOutScrim, false); }
bool TeamsController::IsBlackOutScrimVisible() const { return BlackOutScrim && BlackOutScrim->activeSelf(); }

FormationLoadoutItem* TeamsController::CurrentTeam() {
    // Null when there are no copies or the selected index is out of range, so callers test the
    // result. The pointer leads into the item list of loadoutCopies: edits through it change the
    // copy directly, and it goes stale when that list grows or is replaced.
    if (!loadoutCopies || loadoutCopies->Count() == 0) {
        return nullptr;
    }
    const int index = loadoutCopies->SelectedLoadoutIndex();
    if (index < 0 || index >= loadoutCopies->Count()) {
        return nullptr;
    }
    return &loadoutCopies->Items()[std::size_t(index)];
}

const FormationLayoutData* TeamsController::CurrentLayout() {
    const FormationLoadoutItem* team = CurrentTeam();
    const FormationData* row = team ? team->GetFormationData() : nullptr;
    return row ? row->GetLayout() : nullptr;
}

// Looks up by formation and not by index, because copies and originals need not stand in the same
// order. Null means that the originals hold no team for the formation.
const FormationLoadoutItem* TeamsController::SavedTeamOf(const std::string& formationID) const {
    if (!originalLoadouts) {
        return nullptr;
    }
    for (const FormationLoadoutItem& team : originalLoadouts->Items()) {
        if (team.FormationID == formationID) {
            return &team;
        }
    }
    return nullptr;
}

// Without a list of owned formations every formation counts as locked.
bool TeamsController::OwnsFormation(const std::string& formationID) const {
    const FormationItemSet* owned = originalLoadouts ? originalLoadouts->OwnedFormations() : nullptr;
    return owned && owned->Owns(formationID);
}

// --- populating -----------------------------------------------------------------------------------

void TeamsController::Populate() {
    // Redraws what depends on the current team and also works without one, showing EMPTY_STATE for
    // the ratings. It clears the darkening of the court tiles in use, so callers that need it run
    // DarkenInvalidSlots afterwards.
    const CharacterCategoryData* teamRecord = TeamRecord();
    const bool hasLogo =
        teamRecord && !teamRecord->LogoTexture().empty() && OrvCore::OrvResourceManager::HasInstance();
    if (img_TeamLogo && !hasLogo) {
        img_TeamLogo->gameObject()->SetActive(false);
    } else if (img_TeamLogo) {
        // The logo shows once its picture is there, never as an empty frame.
        Engine::Ref<Engine::Image> logo = img_TeamLogo;
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
            teamRecord->LogoTexture(), img_TeamLogo.Get(), {},
            [logo](const std::string&, const std::shared_ptr<Engine::Texture>& texture, const std::any&) {
                if (logo && texture) {
                    logo->gameObject()->SetActive(true);
                }
            },
            false, true, {}, 0.25f, true);
    }
    if (teamRecord && teamRecord->HasColor(0) && img_TeamArt) {
        img_TeamArt->SetColor(teamRecord->GetColor(0));
    }
    FormationLoadoutItem* team = CurrentTeam();
    teamInfo = team ? TeamRatings::RateTeam(*team) : TeamRatings::Team();
    // Stays true until one slot has an ID; with no team it stays true as well.
    bool empty = true;
    if (team) {
        for (const auto& id : team->GetCharacterGroupIDs(true)) {
            empty = empty && !id;
        }
    }
    UIUtils::SetText(val_OVR, empty ? EMPTY_STATE : std::to_string(teamInfo.overall));
    UIUtils::SetText(val_Offense, empty ? EMPTY_STATE : std::to_string(teamInfo.offense));
    UIUtils::SetText(val_Defense, empty ? EMPTY_STATE : std::to_string(teamInfo.defense));
    UIUtils::SetShown(ovrBuff, teamInfo.overallDiff > 0);
    UIUtils::SetShown(ovrDebuff, teamInfo.overallDiff < 0);
    UIUtils::SetShown(offenseBuff, teamInfo.offenseDiff > 0);
    UIUtils::SetShown(offenseDebuff, teamInfo.offenseDiff < 0);
    UIUtils::SetShown(defenseBuff, teamInfo.defenseDiff > 0);
    UIUtils::SetShown(defenseDebuff, teamInfo.defenseDiff < 0);
    PopulateBoosts();
    // Changes are measured from the numbers that SavePrevStats stored at the last tap on a court
    // slot: offense 70 then and 74 now shows +4. Outside the character flyout no comparison is
    // made and the change labels are left alone.
    if (currentMode == TeamFlyoutMode::Character) {
        SetOffenseDelta(teamInfo.offense - prevOffensiveStat);
        SetDefenseDelta(teamInfo.defense - prevDefensiveStat);
        SetOVRDeltaColor(teamInfo.overall, prevOVR);
    }
    PopulateMapCharacterTiles();
    PopulateFormationInformation();
    UpdateLinkBonuses();
}

// The players the team fields, in slot order: a slot whose player another slot took later is
// empty. There is no opponent on this screen.
void TeamsController::UpdateLinkBonuses() {
    if (!linkBonusController) {
        return;
    }
    const FormationLoadoutItem* team = CurrentTeam();
    linkBonusController->UpdateLinkBonuses(team ? team->GetCharacterItems(true) : LinkBonusController::Team(),
                                           LinkBonusController::Team());
}

void TeamsController::PopulateMapCharacterTiles() {
    const int slotMax = originalLoadouts ? originalLoadouts->FormationParams().LoadoutSlotMax() : 0;
    // The tiles are made once, as many as the slot maximum, and reused for each team. Their slot
    // callback and the move of the reflection are therefore set up a single time.
    if (mapCharacterTiles.empty() && MapTileRoot && MapTilePrefab) {
        for (auto* tile : UIUtils::InstantiateChildren<TeamsCharacterTile>(MapTileRoot.Get(), MapTilePrefab.Get(), slotMax)) {
            mapCharacterTiles.emplace_back(tile);
            if (tile) {
                Engine::Ref<TeamsController> self(this);
                tile->OnActionSelectSlot = [self](int slot) {
                    if (self) {
                        self->OnClickMapCharacterTile(slot);
                    }
                };
                tile->ReparentReflection(ReflectionRoot ? ReflectionRoot->transform() : nullptr);
            }
        }
    }
    FormationLoadoutItem* team = CurrentTeam();
    const FormationLayoutData* layout = CurrentLayout();
    const int slotCount = layout ? layout->SlotCount() : 0;
    // The list is read by slot index, so entry i belongs to tile i; an index past its end is shown
    // as empty.
    const auto characters = team ? team->GetCharacterItems(false) : std::vector<CharacterItemPtr>();
    auto* court = MapTileRoot ? dynamic_cast<Engine::RectTransform*>(MapTileRoot->transform()) : nullptr;
    for (std::size_t i = 0; i < mapCharacterTiles.size(); ++i) {
        TeamsCharacterTile* tile = mapCharacterTiles[i].Get();
        if (!tile) {
            continue;
        }
        // With five slots and eight tiles, tiles 0 to 4 are shown and 5 to 7 are switched off.
        // DarkenInvalidSlots skips the ones that are off.
        const bool shown = int(i) < slotCount;
        tile->gameObject()->SetActive(shown);
        if (!shown) {
            continue;
        }
        const FormationSlotData* slot = layout->GetSlot(int(i));
        if (slot && court) {
            const Engine::Vector2 at = CourtPosition(slot->c.x, slot->c.y);
            FormationRectTransformExtensions::SetNormalizedPosition(
                dynamic_cast<Engine::RectTransform*>(tile->transform()), at);
        }
        const CharacterCategoryData* requirement = slot ? slot->Requirement() : nullptr;
        // Set before populating, which ends by applying the tile's displayMode.
        tile->displayMode = displayMode;
        tile->PopulateInMapMode(int(i), slot, i < characters.size() ? characters[i] : nullptr,
                                requirement ? requirement->ShortName() : std::string());
    }
    if (team && originalLoadouts) {
        const int average = team->CalculateAverageZoneEfficiency(originalLoadouts->FormationParams());
        UIUtils::SetText(val_AvgZoneEfficiency, std::to_string(average) + "<voffset=0.2em><size=66%>%");
        if (img_AvgEfficiencyBackground) {
            img_AvgEfficiencyBackground->SetColor(CharacterZoneFlyout::GetZoneEfficiencyColor(average));
        }
    }
    // The turn-order tiles copy text from the court tiles, so they are rebuilt after them.
    if (displayMode == DisplayMode::TurnOrder) {
        PopulateTurnOrderTiles();
    }
}

void TeamsController::PopulateFormationInformation() {
    const FormationLoadoutItem* team = CurrentTeam();
    const FormationData* row = team ? team->GetFormationData() : nullptr;
    UIUtils::SetText(val_FormationName, row ? row->LocalizedName() : std::string());
    const FormationData* strong = row ? row->StrongAgainstFormation() : nullptr;
    UIUtils::SetText(val_Counter, strong ? strong->LocalizedName() : std::string());
    // An empty tip marks a formation that is strong against none, and OnClickRPS then shows
    // nothing.
    counterTip = strong ? Replaced(Loc("!!TEAM_ADVANTAGE_TIP"), "<formation>", strong->LocalizedName())
                        : std::string();
}

void TeamsController::PopulateFormationFlyout() {
    if (formationSelection.empty() || !loadoutCopies) {
        return;
    }
    // One tile per selectable formation, made on the first call and refilled on the later ones.
    if (FormationSelectTiles.empty() && FormationGrid && FormationTilePrefab) {
        for (auto* tile : UIUtils::InstantiateChildren<FormationTile>(FormationGrid.Get(), FormationTilePrefab.Get(),
                                                                      int(formationSelection.size()))) {
            FormationSelectTiles.emplace_back(tile);
            if (tile) {
                Engine::Ref<TeamsController> self(this);
                tile->OnActionChangeFormation = [self](const std::string& id) {
                    if (self) {
                        self->OnChangeFormation(id);
                    }
                };
            }
        }
    }
    const FormationLoadoutItem* current = CurrentTeam();
    const int slotMax = originalLoadouts ? originalLoadouts->FormationParams().LoadoutSlotMax() : 0;
    // Tile i shows copy i, so the loop ends at the shorter of the two lists.
    for (std::size_t i = 0; i < FormationSelectTiles.size() && i < std::size_t(loadoutCopies->Count()); ++i) {
        FormationTile* tile = FormationSelectTiles[i].Get();
        if (!tile) {
            continue;
        }
        const FormationLoadoutItem& copy = loadoutCopies->Items()[i];
        const FormationData* row = copy.GetFormationData();
        tile->Populate(row, row ? row->GetLayout() : nullptr, slotMax, &copy,
                       current && copy.FormationID == current->FormationID, !OwnsFormation(copy.FormationID));
    }
    PopulateFormationInformation();
}

void TeamsController::SwitchTeam(int teamIndex) {
    if (!loadoutCopies) {
        return;
    }
    // The order matters: the index goes first because CurrentTeam reads it, then Populate fills
    // the tiles, and DarkenInvalidSlots judges the filled tiles.
    loadoutCopies->SetSelectedLoadoutIndex(teamIndex);
    Populate();
    if (teamSelector) {
        // Shown from 1, so index 0 is team 1.
        teamSelector->SetName(Replaced(Loc("!!TEAM_NAME"), "<index>",
                                       std::to_string(loadoutCopies->SelectedLoadoutIndex() + 1)));
    }
    DarkenInvalidSlots();
    UpdateOKButton();
    PopulateFormationFlyout();
    const FormationLoadoutItem* team = CurrentTeam();
    Engine::Journey::Log("teams team " + std::to_string(loadoutCopies->SelectedLoadoutIndex()) + " " +
                         (team ? team->FormationID : std::string("none")));
    // Locked means that a team exists whose formation the player does not own. With no team it is
    // false, which is why team can be read below whenever it is true.
    isCurrentFormationLocked = team && !OwnsFormation(team->FormationID);
    UIUtils::SetShown(Court, !isCurrentFormationLocked);
    UIUtils::SetShown(LockedCourt, isCurrentFormationLocked);
    UIUtils::SetShown(LockedRoot, isCurrentFormationLocked);
    UIUtils::SetText(val_LockedRequirement,
                     isCurrentFormationLocked ? FormationDataManager::GetUnlockRequirement(team->FormationID) : std::string());
    // An open character list still shows players for the old team's slot, so the slot is selected
    // again to rebuild it.
    if (currentMode == TeamFlyoutMode::Character) {
        SelectSlot(currentMapCharacterSlotIndex);
    }
}

// --- flyouts --------------------------------------------------------------------------------------

void TeamsController::OpenFlyout(TeamFlyoutMode mode, int slotIndex) {
    // One flyout is open at a time. Asking for another one queues the request and closes the
    // present flyout; FinishCloseFlyout then runs the request. With the formation flyout open, a
    // tap on slot 2 stores 2, and the character list opens for slot 2 once the hide tween ends. A
    // new request during that tween replaces the queued one.
    if (currentMode != TeamFlyoutMode::Closed && currentMode != mode) {
        Engine::Ref<TeamsController> self(this);
        switch (mode) {
            case TeamFlyoutMode::Jersey:
                // The queued action calls the click handler and so checks again whether the menu
                // is unlocked.
                OnActionOpenNewFlyout = [self] { if (self) self->OnClickJerseys(); };
                break;
            case TeamFlyoutMode::Formation:
                OnActionOpenNewFlyout = [self] { if (self) self->OnClickChangeFormation(); };
                break;
            case TeamFlyoutMode::Character:
                nextMapCharacterSlotIndex = slotIndex;
                OnActionOpenNewFlyout = [self] {
                    if (self) self->OpenFlyout(TeamFlyoutMode::Character, self->nextMapCharacterSlotIndex);
                };
                break;
            case TeamFlyoutMode::Closed: break;
        }
        CloseFlyout(true);
        return;
    }
    // Another slot while the character list is open needs no animation: the list is refilled in
    // place.
    if (currentMode == TeamFlyoutMode::Character && mode == TeamFlyoutMode::Character &&
        slotIndex != currentMapCharacterSlotIndex) {
        SelectSlot(slotIndex);
        return;
    }
    if (currentMode == mode) {
        return;
    }
    UIUtils::SetShown(CharacterFlyoutRoot, mode == TeamFlyoutMode::Character);
    UIUtils::SetShown(JerseyRoot, mode == TeamFlyoutMode::Jersey);
    UIUtils::SetShown(FormationFlyoutRoot, mode == TeamFlyoutMode::Formation);
    currentMode = mode;
    if (mode == TeamFlyoutMode::Formation) {
        PopulateFormationFlyout();
    } else if (mode == TeamFlyoutMode::Character) {
        SelectSlot(slotIndex);
    }
    if (ShowFlyoutTween) {
        ShowFlyoutTween->Play();
    }
}

void TeamsController::CloseFlyout(bool reOpen) {
    // A plain close drops a queued flyout, and does so before the early return, so it also cancels
    // a change-over that is under way. OpenFlyout passes true to keep its request.
    if (!reOpen) {
        OnActionOpenNewFlyout = nullptr;
    }
    // flyoutClosing_ stops a second tap from starting the hide tween again while it plays.
    if (currentMode == TeamFlyoutMode::Closed || flyoutClosing_) {
        return;
    }
    flyoutClosing_ = true;
    Engine::Ref<TeamsController> self(this);
    UITweenController::PlayThen(HideFlyoutTween.Get(), this, [self] {
        if (self) {
            self->FinishCloseFlyout();
        }
    });
}

void TeamsController::FinishCloseFlyout() {
    flyoutClosing_ = false;
    // Checked while currentMode still names the flyout that is closing.
    if (currentMode == TeamFlyoutMode::Character) {
        ApplyStatDeltas();
    }
    UIUtils::SetShown(CharacterFlyoutRoot, false);
    UIUtils::SetShown(JerseyRoot, false);
    UIUtils::SetShown(FormationFlyoutRoot, false);
    // The mode has to be Closed before the queued action runs, or OpenFlyout would queue and close
    // once more.
    currentMode = TeamFlyoutMode::Closed;
    // Moved out and cleared before the call, because the action may queue a flyout of its own, and
    // a moved-from std::function has no specified content.
    if (auto next = std::move(OnActionOpenNewFlyout)) {
        OnActionOpenNewFlyout = nullptr;
        next();
    }
}

void TeamsController::OnClickChangeFormation() {
    const QFPlayerData* player = PlayerData();
    if (!player || player->IsFeatureUnlocked(MenuType::Formation)) {
        OpenFlyout(TeamFlyoutMode::Formation);
    } else if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->HandleLockedMenu(MenuType::Formation);
    }
}

void TeamsController::OnClickJerseys() {
    if (BottomMenuController::IsMenuUnlocked(MenuType::Jerseys)) {
        OpenFlyout(TeamFlyoutMode::Jersey);
    } else if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->HandleLockedMenu(MenuType::Jerseys);
    }
}

void TeamsController::OnChangeJersey(const std::string& jerseyID, bool isLocked) {
    (void)jerseyID;
    UIUtils::SetShown(JerseySelectButton, !isLocked);
    UIUtils::SetShown(JerseyUnlockButton, isLocked);
}

void TeamsController::OnClickSelectJersey() { CloseFlyout(false); }
void TeamsController::OnClickUnlockJersey() { OnActionOpenNewFlyout = nullptr; }

void TeamsController::OnChangeFormation(const std::string& formationID) {
    // The position in formationSelection is used as the team index, so the copies have to stand in
    // that order. An unknown ID changes nothing.
    for (std::size_t i = 0; i < formationSelection.size(); ++i) {
        if (formationSelection[i] == formationID) {
            SwitchTeam(int(i));
            return;
        }
    }
}

// --- editing a slot -------------------------------------------------------------------------------

void TeamsController::OnClickMapCharacterTile(int index) {
    // The present numbers are stored before the edit, so rating changes and pulsing segments count
    // from this tap. A tap on the next slot starts the count anew.
    SavePrevStats();
    OpenFlyout(TeamFlyoutMode::Character, index);
}

void TeamsController::SelectSlot(int index) {
    // All marks are cleared on both tile sets first, so that a single court slot is marked
    // afterwards. An index out of range leaves none marked.
    currentMapCharacterSlotIndex = index;
    for (auto& tile : mapCharacterTiles) {
        if (tile) {
            tile->SetCurrentSlot(false);
            tile->ShowDetailsButton(false, false);
        }
    }
    for (auto& tile : turnOrderCharacterTiles) {
        if (tile) {
            tile->SetCurrentSlot(false);
            tile->ShowDetailsButton(false, false);
        }
    }
    if (index >= 0 && std::size_t(index) < mapCharacterTiles.size() && mapCharacterTiles[std::size_t(index)]) {
        TeamsCharacterTile* tile = mapCharacterTiles[std::size_t(index)].Get();
        tile->SetCurrentSlot(true);
        const CharacterItemPtr& character = tile->character;
        bool detailsShown = false;
        for (auto& echo : turnOrderCharacterTiles) {
            // The turn order may hold a character more than once: each of its entries is marked,
            // but the first alone gets the details button.
            if (echo && character && echo->character == character) {
                echo->SetCurrentSlot(true);
                if (!detailsShown) {
                    echo->ShowDetailsButton(true, Upgradable(*character));
                    detailsShown = true;
                }
            }
        }
        // An empty slot has no details button, and the test on character keeps Upgradable from
        // reading a null pointer.
        tile->ShowDetailsButton(character != nullptr, character && Upgradable(*character));
    }
    PopulateCharacterFlyout();
}

void TeamsController::PopulateCharacterFlyout() {
    FormationLoadoutItem* team = CurrentTeam();
    const FormationLayoutData* layout = CurrentLayout();
    // A filter change can arrive with no usable slot, and a slot index can lie beyond the end of a
    // smaller formation; the list is then left as it is.
    if (!team || !layout || currentMapCharacterSlotIndex < 0 || currentMapCharacterSlotIndex >= layout->SlotCount()) {
        return;
    }
    const int slotIndex = currentMapCharacterSlotIndex;
    const FormationSlotData* slot = layout->GetSlot(slotIndex);
    if (!slot) {
        return;
    }
    const CharacterCategoryData* requirement = slot->Requirement();
    const BasketballZoneEnum zone = BasketballSubZoneEnumExtensions::GetParentZone(slot->SubZone());
    std::string instruction = Loc("!!FORMATION_SELECT_PLAYER");
    ReplaceAll(instruction, "<zone>", "<b>" + Loc(ZoneKey(zone)) + "</b>");
    ReplaceAll(instruction, "<role>", "<b>" + (requirement ? requirement->Name() : std::string()) + "</b>");
    UIUtils::SetText(val_Instruction, instruction);

    // Two lists: characters allowed in the slot's zone, which can be placed, and the rest, which
    // are shown dark and explain why not when tapped. A character that lacks the slot's required
    // category, or that meets no boost while the boost filter is on, is in neither.
    std::vector<CharacterItemPtr> allowed, notAllowed;
    const auto rows = team->GetCharacterDatas(false);
    const BoostConditionTeam condition = ConditionTeam(*team, originalLoadouts->FormationParams(), rows);
    const FormationData* formation = team->GetFormationData();
    if (PlayerInfoScript::HasInstance()) {
        for (const auto& character : PlayerInfoScript::Instance()->SaveData.ResourceData.Characters) {
            if (!character || !character->Form) {
                continue;
            }
            const CharacterData* row = character->Form;
            if (requirement) {
                const auto& categories = row->Categories();
                if (std::find(categories.begin(), categories.end(), requirement) == categories.end()) {
                    continue;
                }
            }
            if (isBoostFilterOn && formation) {
                bool any = false;
                for (const FormationBoostData* boost : formation->GetBoosts()) {
                    const FormationBoostConditionData* c = boost ? boost->GetCondition() : nullptr;
                    any = any || (c && c->IsMetAny(condition, row, slotIndex));
                }
                if (!any) {
                    continue;
                }
            }
            (CourtCharacters::IsAllowedInZone(*row, zone) ? allowed : notAllowed).push_back(character);
        }
    }
    const std::vector<std::string> roles = RoleSortOrder();
    const auto byRating = [&roles](const CharacterItemPtr& a, const CharacterItemPtr& b) {
        // Higher plain rating first, then the role's place in the table. Pairs equal in both keep
        // the inventory's order because the sort is stable: ratings 80, 85, 80 come out as 85 and
        // then the two 80s, ordered by role.
        const int ra = TeamRatings::RateCharacter(*a, false), rb = TeamRatings::RateCharacter(*b, false);
        if (ra != rb) {
            return ra > rb;
        }
        return RoleOrder(a->Form, roles) < RoleOrder(b->Form, roles);
    };
    std::stable_sort(allowed.begin(), allowed.end(), byRating);
    std::stable_sort(notAllowed.begin(), notAllowed.end(), byRating);

    // The list is rebuilt on each call; the old tiles go even when the grid or the prefab is
    // missing and nothing replaces them.
    for (auto& tile : CharacterSelectTiles) {
        if (tile) {
            Engine::Object::Destroy(tile->gameObject());
        }
    }
    CharacterSelectTiles.clear();
    if (!CharacterGrid || !CharacterTilePrefab) {
        return;
    }
    const auto groups = team->GetCharacterGroupIDs(true);
    const auto current = team->GetCharacterItem(slotIndex);
    Engine::Ref<TeamsController> self(this);
    const auto make = [&](const std::vector<CharacterItemPtr>& list, bool isAllowed) {
        int i = 0;
        for (auto* tile : UIUtils::InstantiateChildren<TeamsCharacterTile>(CharacterGrid.Get(), CharacterTilePrefab.Get(),
                                                                           int(list.size()))) {
            // The counter moves on before the null test, so a missing tile does not shift the
            // characters after it.
            const CharacterItemPtr& character = list[std::size_t(i++)];
            if (!tile) {
                continue;
            }
            CharacterSelectTiles.emplace_back(tile);
            tile->displayMode = displayMode;
            // Populating comes before the marks: it resets the darkening, and SetSelected looks at
            // the mode it sets.
            tile->PopulateInSelectorMode(character, slot, boostLabels);
            // Compared by SSGroupID, the value a slot stores. A character anywhere on the team is
            // marked as selected, and the one in the open slot gets the slot mark as well.
            const bool onTeam = std::any_of(groups.begin(), groups.end(),
                                            [&](const auto& g) { return g && *g == character->SSGroupID; });
            tile->SetSelected(onTeam);
            tile->SetCurrentSlot(current && current->SSGroupID == character->SSGroupID);
            if (isAllowed) {
                tile->OnActionSelectCharacter = [self](const CharacterItemPtr& c) {
                    if (self) self->OnChangeCharacter(c);
                };
            } else {
                tile->SetDarkened(true);
                tile->OnActionSelectCharacter = [self](const CharacterItemPtr& c) {
                    if (self) self->ShowZoneRequirementTooltip(c);
                };
            }
        }
    };
    make(allowed, true);
    make(notAllowed, false);
}

void TeamsController::OnChangeCharacter(const CharacterItemPtr& character) {
    FormationLoadoutItem* team = CurrentTeam();
    if (!team || !character || currentMapCharacterSlotIndex < 0) {
        return;
    }
    // Changes the working copy alone; the originals and the server get it when the player saves.
    team->SetCharacterGroupID(currentMapCharacterSlotIndex, character->SSGroupID);
    Engine::Journey::Log("teams placed slot=" + std::to_string(currentMapCharacterSlotIndex) + " " + character->SSGroupID);
    // Runs first, because a placement can make other slots invalid; the two flyouts are then
    // refilled from the team that is left.
    RemoveInvalidCharacters();
    PopulateCharacterFlyout();
    PopulateFormationFlyout();
}

void TeamsController::RemoveInvalidCharacters() {
    FormationLoadoutItem* team = CurrentTeam();
    if (!team || !loadoutCopies) {
        return;
    }
    const int index = loadoutCopies->SelectedLoadoutIndex();
    // The IDs are a snapshot, but IsValid is asked about the set that is being changed, so each
    // check comes after the slots already cleared in this loop.
    const auto groups = team->GetCharacterGroupIDs(false);
    for (std::size_t slot = 0; slot < groups.size(); ++slot) {
        if (groups[slot] && !loadoutCopies->IsValid(index, int(slot))) {
            team->SetCharacterGroupID(int(slot), std::nullopt);
        }
    }
    Populate();
    DarkenInvalidSlots();
    UpdateOKButton();
}

void TeamsController::ShowZoneRequirementTooltip(const CharacterItemPtr& character) {
    // Takes the place of selecting a darkened character: the notice names the character and the
    // zone of the open slot. A missing name or slot leaves its placeholder empty instead of
    // showing the raw tag.
    const FormationLayoutData* layout = CurrentLayout();
    const FormationSlotData* slot = layout && currentMapCharacterSlotIndex >= 0 &&
                                            currentMapCharacterSlotIndex < layout->SlotCount()
                                        ? layout->GetSlot(currentMapCharacterSlotIndex)
                                        : nullptr;
    std::string notice = Loc("!!TEAM_ZONE_REQUIREMENT_TIP");
    ReplaceAll(notice, "<character_name>", character && character->Form ? character->Form->Name() : std::string());
    ReplaceAll(notice, "<zone_name>", slot ? Loc(ZoneKey(BasketballSubZoneEnumExtensions::GetParentZone(slot->SubZone()))) : std::string());
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowNotice(notice, 1.0f);
    }
}

void TeamsController::OnClickSelectCharacter() {
    CloseFlyout(false);
    UpdateOKButton();
    for (auto& tile : mapCharacterTiles) {
        if (tile) {
            tile->SetCurrentSlot(false);
            tile->ShowDetailsButton(false, false);
        }
    }
}

// --- validity -------------------------------------------------------------------------------------

void TeamsController::DarkenInvalidSlots() {
    if (!loadoutCopies) {
        return;
    }
    // While one placed character is invalid the team selector is blocked, until the character is
    // replaced or OnClickSelectFormation clears the slot. Empty slots are not darkened.
    bool any = false;
    const int index = loadoutCopies->SelectedLoadoutIndex();
    for (std::size_t i = 0; i < mapCharacterTiles.size(); ++i) {
        TeamsCharacterTile* tile = mapCharacterTiles[i].Get();
        // Tiles beyond the formation's slots are off and may still hold a character of an earlier
        // team, so they do not count.
        if (!tile || !tile->gameObject()->activeSelf()) {
            continue;
        }
        const bool darken = tile->character && !loadoutCopies->IsValid(index, int(i));
        tile->SetDarkened(darken);
        any = any || darken;
    }
    if (teamSelector) {
        teamSelector->SetInteractable(!any);
    }
}

void TeamsController::UpdateOKButton() {
    // Shows one of the two, the OK button or the warning; without copies it is the warning.
    const bool valid = loadoutCopies && loadoutCopies->IsSelectedValid();
    UIUtils::SetShown(OKButton, valid);
    UIUtils::SetShown(InvalidWarning, !valid);
}

void TeamsController::OnClickSelectFormation() {
    CloseFlyout(false);
    FormationLoadoutItem* team = CurrentTeam();
    // Reads the darkening before Populate, which resets it: the darkened tiles are the record of
    // which slots to empty.
    if (team) {
        for (std::size_t i = 0; i < mapCharacterTiles.size(); ++i) {
            if (mapCharacterTiles[i] && mapCharacterTiles[i]->IsDarkened()) {
                team->SetCharacterGroupID(int(i), std::nullopt);
            }
        }
    }
    if (teamSelector) {
        teamSelector->SetInteractable(true);
    }
    Populate();
    UpdateOKButton();
}

void TeamsController::OnClickChangeDisplayMode(int tabIndex) {
    // Tabs 0 to 3 map to Score, Efficiency, Skills and TurnOrder; the added 1 skips Empty, so tab
    // 1 gives Efficiency. Other numbers are ignored.
    if (tabIndex < 0 || tabIndex > 3) {
        return;
    }
    displayMode = DisplayMode(tabIndex + 1);
    for (auto& tile : mapCharacterTiles) {
        if (tile) tile->ChangeDisplayMode(displayMode);
    }
    for (auto& tile : CharacterSelectTiles) {
        if (tile) tile->ChangeDisplayMode(displayMode);
    }
    const bool efficiency = displayMode == DisplayMode::Efficiency;
    UIUtils::SetShown(CourtZones, efficiency);
    UIUtils::SetShown(AvgEfficiencyRoot, efficiency);
    ShowTurnOrderMode(displayMode == DisplayMode::TurnOrder);
    // The locked notice takes precedence in the information bar: with a locked formation the bar
    // is shown in each mode, and the efficiency and skill parts stay hidden.
    UIUtils::SetShown(InformationBar, efficiency || displayMode == DisplayMode::Skills || isCurrentFormationLocked);
    UIUtils::SetShown(EfficiencyInfo, efficiency && !isCurrentFormationLocked);
    UIUtils::SetShown(SkillLegend, displayMode == DisplayMode::Skills && !isCurrentFormationLocked);
    UIUtils::SetShown(LockedInfo, isCurrentFormationLocked);
    if (Court) {
        if (auto* image = Court->GetComponent<Engine::Image>()) {
            image->SetColor(displayMode == DisplayMode::TurnOrder ? Engine::Color(0.5f, 0.5f, 0.5f) : Engine::Color(1, 1, 1));
        }
    }
}

void TeamsController::OnClickBoostOnlyToggle() {
    isBoostFilterOn = !isBoostFilterOn;
    UIUtils::SetShown(BoostOnlySortOnObj, isBoostFilterOn);
    PopulateCharacterFlyout();
}

// The counter's tip, at the counter.
void TeamsController::OnClickRPS() {
    if (counterTip.empty() || !val_Counter || !UIToolTipController::HasInstance()) {
        return;
    }
    UIToolTipController::Instance()->Show(val_Counter->gameObject(), counterTipConfig, counterTip);
}

// --- closing and saving ---------------------------------------------------------------------------

void TeamsController::OnClickDone() {
    if (!loadoutCopies) {
        CloseScreen();
        return;
    }
    // Stops at the first invalid team that matters and asks about it. An invalid team with no
    // players is passed over if the originals do not hold its formation, since there is nothing to
    // lose; if they do, emptying it is a change and counts.
    for (int i = 0; i < loadoutCopies->Count(); ++i) {
        const FormationLoadoutItem& copy = loadoutCopies->Items()[std::size_t(i)];
        bool empty = true;
        for (const auto& id : copy.GetCharacterGroupIDs(false)) {
            empty = empty && !id;
        }
        if (!loadoutCopies->IsValid(i) && (!empty || SavedTeamOf(copy.FormationID))) {
            // Without the popup controller the question cannot be asked, so nothing is saved and
            // the screen stays open.
            if (!OrvCore::SimplePopupController::HasInstance()) {
                return;
            }
            Engine::Ref<TeamsController> self(this);
            // The first callback goes on to save, and the invalid teams fall back to their saved
            // state; the second keeps the screen open and shows the invalid team.
            OrvCore::SimplePopupController::Instance()->ShowPrompt(
                Loc("!!SAVE_LOADOUTS_INVALID_TITLE"),
                Replaced(Loc("!!SAVE_LOADOUTS_INVALID_BODY"), "<name>", FormationName(copy.FormationID)),
                [self](auto&&...) { if (self) self->SaveValidLoadoutsAndClose(false); },
                [self, i](auto&&...) { if (self) self->SwitchTeam(i); },
                Loc("!!SAVE_LOADOUTS_INVALID_REVERT_CHANGES"), Loc("!!SAVE_LOADOUTS_INVALID_FIX_TEAMS"));
            return;
        }
    }
    SaveValidLoadoutsAndClose(false);
}

// Closing asks before it saves, while the done button saves directly.
void TeamsController::OnClickClose() { SaveValidLoadoutsAndClose(true); }

void TeamsController::SaveValidLoadoutsAndClose(bool confirmSave) {
    if (!loadoutCopies) {
        CloseScreen();
        return;
    }
    // Sorts each copy into one of three cases: unchanged ones are kept, changed valid ones are
    // kept and named in changes, and changed invalid ones are swapped for the saved team or, if
    // there is none, dropped. With A changed and valid, B changed and invalid, and C new and
    // invalid, changes holds A, and kept holds the new A and the saved B.
    std::vector<std::string> changes;
    const auto& copies = loadoutCopies->Items();
    std::vector<FormationLoadoutItem> kept;
    for (int i = 0; i < int(copies.size()); ++i) {
        const FormationLoadoutItem& copy = copies[std::size_t(i)];
        const FormationLoadoutItem* saved = SavedTeamOf(copy.FormationID);
        if (saved && saved->Equals(copy)) {
            kept.push_back(copy);
            continue;
        }
        if (loadoutCopies->IsValid(i)) {
            changes.push_back(FormationName(copy.FormationID));
            kept.push_back(copy);
        } else if (saved) {
            kept.push_back(*saved);
        }
    }
    // Teams with no players are left out. The others are moved, so kept is spent after this loop.
    std::vector<FormationLoadoutItem> nonEmpty;
    for (auto& team : kept) {
        const auto ids = team.GetCharacterGroupIDs(false);
        if (std::any_of(ids.begin(), ids.end(), [](const auto& id) { return id.has_value(); })) {
            nonEmpty.push_back(std::move(team));
        }
    }
    // The pruned list is only what is sent: the copies stay as they are, so that a refused send
    // leaves the screen on the same teams and the same selected index.
    pendingSave_ = std::move(nonEmpty);
    // Reverted teams are not in changes, so if nothing else was edited there is nothing to send.
    if (changes.empty()) {
        CloseScreen();
        return;
    }
    if (confirmSave && OrvCore::SimplePopupController::HasInstance()) {
        std::string body = Loc("!!SAVE_LOADOUTS_BODY");
        for (const auto& name : changes) {
            body += "\n- " + name;
        }
        body += "\n" + Loc("!!SAVE_LOADOUTS_BODY2");
        Engine::Ref<TeamsController> self(this);
        OrvCore::SimplePopupController::Instance()->ShowPrompt(
            Loc("!!SAVE_LOADOUTS_TITLE"), body,
            [self](auto&&...) {
                if (self)
                    self->OnSaveLoadouts();
            },
            [self](auto&&...) {
                // Discarding just closes: the edits live in the copies, and the originals were not
                // touched.
                if (self)
                    self->CloseScreen();
            },
            Loc("!!SAVE_LOADOUTS_SAVE"), Loc("!!SAVE_LOADOUTS_DISCARD"));
        return;
    }
    OnSaveLoadouts();
}

void TeamsController::OnSaveLoadouts() {
    if (!loadoutCopies || !originalLoadouts) {
        return;
    }
    // The whole list is sent, not the changes alone: OrderForSaving adds the saved teams that
    // pendingSave_ lacks and keeps the saved order. The result goes back into pendingSave_ so that
    // the callback writes exactly what was sent.
    pendingSave_ = OrderForSaving(originalLoadouts->Items(), pendingSave_);
    Engine::Json::Array list;
    for (const FormationLoadoutItem& team : pendingSave_) {
        Engine::Json::Object data;
        team.SaveToDict(data);
        list.emplace_back(std::move(data));
    }
    if (!server) {
        // A missing server takes the same path as a refused save, with the message and the screen
        // left open.
        OnSaveLoadoutsCallback(false);
        return;
    }
    Engine::Ref<TeamsController> self(this);
    server->SaveLoadouts(list, [self](bool success, const Engine::Json::Object*) {
        if (self) {
            self->OnSaveLoadoutsCallback(success);
        }
    });
}

void TeamsController::OnSaveLoadoutsCallback(bool success) {
    // After a failure the screen stays open with copies and originals untouched, so the player can
    // try again.
    if (!success) {
        if (OrvCore::SimplePopupController::HasInstance()) {
            OrvCore::SimplePopupController::Instance()->ShowMessage(Loc("!!SAVE_LOADOUTS_FAILED_TITLE"),
                                                                   Loc("!!SAVE_LOADOUTS_FAILED_BODY"));
        }
        return;
    }
    // The originals change here, after the server's yes. Teams are matched by formation: a known
    // one is overwritten in place, which keeps its index, and a new one is added at the end.
    auto& saved = originalLoadouts->Items();
    for (const FormationLoadoutItem& copy : pendingSave_) {
        auto found = std::find_if(saved.begin(), saved.end(),
                                  [&](const FormationLoadoutItem& team) { return team.FormationID == copy.FormationID; });
        if (found != saved.end()) {
            *found = copy;
        } else {
            saved.push_back(copy);
        }
    }
    // Comes after the merge, since CloseScreen looks for the selected formation in the originals,
    // and a new one is found there from now on.
    CloseScreen();
}

void TeamsController::CloseScreen() {
    // Translates the selection from tile to original by formation ID, because the index in the
    // copies may differ. A selected formation that the originals do not hold, such as a discarded
    // new team, leaves their selection unchanged.
    if (originalLoadouts) {
        for (auto& tile : FormationSelectTiles) {
            if (!tile || !tile->IsSelected()) {
                continue;
            }
            const auto& saved = originalLoadouts->Items();
            for (std::size_t i = 0; i < saved.size(); ++i) {
                if (saved[i].FormationID == tile->FormationID()) {
                    originalLoadouts->SetSelectedLoadoutIndex(int(i));
                }
            }
        }
    }
    UIScreen::CloseScreen();
}

// --- boosts panel, rating changes, turn order -----------------------------------------------------

void TeamsController::PopulateBoosts() {
    // Works out which boosts the team meets and draws them as panel rows, as a count and as ring
    // segments. boostLabels is refilled on the way with the labels that the conditions ask for,
    // met or not, and the character list reads it when it is built.
    boostLabels.clear();
    boostLines.clear();
    const FormationLoadoutItem* team = CurrentTeam();
    const FormationData* formation = team ? team->GetFormationData() : nullptr;
    const auto boosts = formation ? formation->GetBoosts() : std::vector<const FormationBoostData*>();
    boostsMet = 0;
    boostsTotal = int(boosts.size());
    if (team && originalLoadouts) {
        const auto rows = team->GetCharacterDatas(false);
        const BoostConditionTeam condition = ConditionTeam(*team, originalLoadouts->FormationParams(), rows);
        for (const FormationBoostData* boost : boosts) {
            BoostLine line;
            const FormationBoostConditionData* c = boost->GetCondition();
            // A boost without a condition counts as not met.
            line.met = c && c->IsMet(condition);
            const std::string text = boost->ToString();
            line.status = line.met ? "<sprite=\"GreenCheck\" index=0> <indent=10%><color=#1cc746>" + text + "</color>\t"
                                   : "<sprite=\"RedX\" index=0> <indent=10%>" + text + "\t";
            boostsMet += line.met ? 1 : 0;
            if (c) {
                for (const auto& requirement : c->Requirements()) {
                    if (!line.requirement.empty()) {
                        line.requirement += " + ";
                    }
                    line.requirement += requirement->ToString();
                    if (const auto* category = dynamic_cast<const CharacterCategoryCondition*>(requirement.get())) {
                        for (const CharacterCategoryData* row : category->categories) {
                            if (row && row->Category() == Link_Category::Label) {
                                boostLabels.push_back(row->Name());
                            }
                        }
                    }
                }
            }
            boostLines.push_back(std::move(line));
        }
    }
    UIUtils::SetText(val_TeamRequirement, std::string());
    UIUtils::DestroyChildren(BoostRequirementGrid);
    if (BoostRequirementGrid && BoostRequirementRowPrefab) {
        std::size_t i = 0;
        for (Engine::GameObject* row : UIUtils::InstantiateChildren(BoostRequirementGrid.Get(), BoostRequirementRowPrefab.Get(),
                                                                    int(boostLines.size()))) {
            const auto texts = row ? row->GetComponentsInChildren<Engine::TextLabel>(true) : std::vector<Engine::TextLabel*>();
            // The first label in the row prefab takes the status and the second the requirement,
            // so their order in the prefab matters.
            if (texts.size() > 0) texts[0]->SetText(boostLines[i].status);
            if (texts.size() > 1) texts[1]->SetText(boostLines[i].requirement);
            ++i;
        }
    }
    // SavePrevStats reads this text back, so the number before the slash has to stay the count of
    // met boosts.
    UIUtils::SetText(val_BoostCount, std::to_string(boostsMet) + "/" + std::to_string(boostsTotal));

    // The pulses stop on the old segments before those go.
    for (auto& pulse : segmentPulseTweens) {
        if (pulse)
            pulse->StopAndReset();
    }
    UIUtils::DestroyChildren(SegmentsRoot);
    boostSegments.clear();
    // The pulses are a pool that grows to the largest number of boosts seen and does not shrink;
    // each one is reset above and aimed at a segment below.
    while (SegmentPulsePrefab && int(segmentPulseTweens.size()) < boostsTotal) {
        Engine::GameObject* copy =
            Engine::Instantiate(SegmentPulsePrefab->gameObject(), SegmentPulsePrefab->transform()->parent());
        copy->SetActive(true);
        segmentPulseTweens.emplace_back(copy->GetComponent<UITweenController>());
    }
    const CharacterCategoryData* teamRecord = TeamRecord();
    const Engine::Color ringColor =
        teamRecord && teamRecord->HasColor(1) ? teamRecord->GetColor(1) : boostsPosColor;
    if (SegmentsRoot && SegmentPrefab) {
        SegmentsRoot->transform()->SetLocalEulerAngles({0, 0, -5});
        int k = 0;
        for (Engine::GameObject* segment : UIUtils::InstantiateChildren(SegmentsRoot.Get(), SegmentPrefab.Get(), boostsTotal)) {
            if (segment) {
                // Spreads the segments evenly round the ring: with three boosts they turn by 0,
                // -120 and -240 degrees.
                segment->transform()->SetLocalEulerAngles({0, 0, -(360.0f / float(boostsTotal)) * float(k)});
                if (auto* image = segment->GetComponent<Engine::Image>()) {
                    image->SetFillAmount(SegmentFill(boostsTotal));
                    // Colour fills the ring from the start and does not mark which boost is met:
                    // with two of three met, segments 0 and 1 are coloured and 2 is grey,
                    // whichever two they are.
                    image->SetColor(k >= boostsMet ? Engine::Color(0.5f, 0.5f, 0.5f) : ringColor);
                }
                boostSegments.emplace_back(segment);
            }
            ++k;
        }
    }
    for (const auto& ring : BoostButtonSegmentRoots) {
        PopulateBoostButtonSegments(ring.Get(), BoostButtonSegmentPrefab.Get(), boostsTotal);
    }
    for (std::size_t k = 0; k < segmentPulseTweens.size(); ++k) {
        UITweenController* pulse = segmentPulseTweens[k].Get();
        if (!pulse) {
            continue;
        }
        // Pulses beyond the present segments get a null target and are not played: going from
        // three boosts to two leaves the third idle. The others are aimed anew because the
        // segments were rebuilt.
        auto* segment = k < boostSegments.size() && boostSegments[k]
                            ? dynamic_cast<Engine::RectTransform*>(boostSegments[k]->transform())
                            : nullptr;
        for (UITweener* tween : pulse->gameObject()->GetComponents<UITweener>()) {
            tween->target.Reset(segment);
        }
        if (segment && IsSegmentPulsing(int(k))) {
            pulse->Play(false);
        }
    }
}

bool TeamsController::IsSegmentPulsing(int k) const {
    // The range runs from the smaller count up to, but not including, the larger one, so gains and
    // losses both pulse. From 1 met to 3, segments 1 and 2 pulse; from 3 to 1 the same two do;
    // with no change none do.
    return currentMode == TeamFlyoutMode::Character && std::min(boostsMet, prevNumReqFilled) <= k &&
           k < std::max(boostsMet, prevNumReqFilled);
}

void TeamsController::PopulateBoostButtonSegments(Engine::GameObject* root, Engine::GameObject* segmentTemplate, int n) {
    if (!root || !segmentTemplate) {
        return;
    }
    segmentTemplate->SetActive(false);
    UIUtils::DestroyChildren(Engine::Ref<Engine::GameObject>(root));
    root->transform()->SetLocalEulerAngles({0, 0, -5});
    int i = 0;
    for (Engine::GameObject* segment : UIUtils::InstantiateChildren(root, segmentTemplate, n)) {
        if (segment) {
            segment->transform()->SetLocalEulerAngles({0, 0, -(360.0f / float(n)) * float(i)});
            if (auto* image = segment->GetComponent<Engine::Image>()) {
                image->SetFillAmount(SegmentFill(n));
            }
        }
        ++i;
    }
}

void TeamsController::OnClickBoostsInfo() {
    Engine::Ref<TeamsController> self(this);
    // isBoostsFlyoutOpen changes when a tween has ended, not at the tap. The panel is switched on
    // before the show tween and off after the hide tween, so that both play on a visible panel.
    if (isBoostsFlyoutOpen) {
        UITweenController::PlayThen(HideBoostsTween.Get(), this, [self] {
            if (self) {
                self->isBoostsFlyoutOpen = false;
                UIUtils::SetShown(self->BoostsPanelRoot, false);
            }
        });
    } else {
        UIUtils::SetShown(BoostsPanelRoot, true);
        UITweenController::PlayThen(ShowBoostsTween.Get(), this, [self] {
            if (self) self->isBoostsFlyoutOpen = true;
        });
    }
}

void TeamsController::SavePrevStats() {
    // Reads the numbers from the labels, so the comparison starts from what the player sees. An
    // empty label or one that is no number counts as 0.
    prevOVR = val_OVR ? ParseShownNumber(val_OVR->text()) : 0;
    prevOffensiveStat = val_Offense ? ParseShownNumber(val_Offense->text()) : 0;
    prevDefensiveStat = val_Defense ? ParseShownNumber(val_Defense->text()) : 0;
    const std::string count = val_BoostCount ? val_BoostCount->text() : std::string();
    const std::size_t slash = count.find('/');
    // From "2/3" it takes the 2; a text without a slash gives 0.
    prevNumReqFilled = slash == std::string::npos ? 0 : ParseShownNumber(count.substr(0, slash));
}

void TeamsController::SetStatDelta(const Engine::Ref<Engine::TextLabel>& text,
                                   const Engine::Ref<UITweenController>& tween, int delta) {
    // The tween plays for a change of 0 too; the text is then empty, so its colour does not matter
    // and is left alone.
    if (tween) {
        tween->Play(false);
    }
    if (!text) {
        return;
    }
    text->SetText(StatDeltaText(delta));
    if (delta != 0) {
        text->SetColor(delta > 0 ? boostsPosColor : boostsNegColor);
    }
}

void TeamsController::SetOVRDeltaColor(int currValue, int prevValue) {
    if (val_OVR) {
        // An unchanged rating returns to the default colour, so undoing an edit removes the tint.
        val_OVR->SetColor(currValue > prevValue ? boostsPosColor : currValue < prevValue ? boostsNegColor : defaultOVRColor);
    }
}

void TeamsController::ApplyStatDeltas() {
    Engine::Ref<TeamsController> self(this);
    // Ends the comparison when the character flyout closes. Each change label is emptied when its
    // tween has ended, so the number can be seen while it plays, whereas the rating colour and the
    // pulses are reset at once.
    UITweenController::PlayThen(OffenseDeltaApplyTween.Get(), this, [self] {
        if (self)
            UIUtils::SetText(self->val_OffenseDelta, std::string());
    });
    UITweenController::PlayThen(DefenseDeltaApplyTween.Get(), this, [self] {
        if (self)
            UIUtils::SetText(self->val_DefenseDelta, std::string());
    });
    if (val_OVR) {
        val_OVR->SetColor(defaultOVRColor);
    }
    for (auto& pulse : segmentPulseTweens) {
        if (pulse)
            pulse->StopAndReset();
    }
}

void TeamsController::ShowTurnOrderMode(bool isOn) {
    UIUtils::SetShown(TurnOrderRoot, isOn);
    UIUtils::SetShown(HideInTurnOrder, !isOn);
    if (isOn) {
        PopulateTurnOrderTiles();
    }
}

void TeamsController::PopulateTurnOrderTiles() {
    // Starts from empty grids and hidden row lines, so a call without a team or layout leaves the
    // view blank.
    for (auto& grid : TurnOrderGrids) {
        UIUtils::DestroyChildren(grid);
    }
    for (auto& line : TurnOrderRowLines) {
        UIUtils::SetShown(line, false);
    }
    turnOrderCharacterTiles.clear();
    FormationLoadoutItem* team = CurrentTeam();
    const FormationLayoutData* layout = CurrentLayout();
    if (!team || !layout) {
        return;
    }
    const auto characters = team->GetCharacterItems(false);
    const CharacterItemPtr current = currentMapCharacterSlotIndex >= 0 &&
                                             std::size_t(currentMapCharacterSlotIndex) < characters.size()
                                         ? characters[std::size_t(currentMapCharacterSlotIndex)]
                                         : nullptr;
    int n = 0;
    bool detailsShown = false;
    for (int slotNumber : layout->TurnOrder()) {
        // Slot numbers in the turn order start at 1. A number of 0 would wrap to a huge index
        // here, but the test on slotNumber catches it before the index is used.
        const std::size_t slot = std::size_t(slotNumber - 1);
        // Empty slots take no turn number, so the entries are numbered without gaps: if the second
        // slot in the order is empty, the third one is shown as second.
        if (slotNumber < 1 || slot >= characters.size() || !characters[slot]) {
            continue;
        }
        const CharacterItemPtr& character = characters[slot];
        // Five entries to a row: entry 4 is the last of row 0 and entry 5 opens row 1.
        const std::size_t row = std::size_t(n / 5);
        if (row < TurnOrderRowLines.size()) {
            UIUtils::SetShown(TurnOrderRowLines[row], true);
        }
        if (row >= TurnOrderGrids.size() || !TurnOrderGrids[row] || !CharacterTilePrefab) {
            ++n;
            continue;
        }
        TeamsCharacterTile* echo = nullptr;
        // Looks for the court tile of the same character object, which will take this entry's
        // clicks and lend its position text.
        for (auto& tile : mapCharacterTiles) {
            if (tile && tile->character == character) {
                echo = tile.Get();
            }
        }
        for (auto* tile : UIUtils::InstantiateChildren<TeamsCharacterTile>(TurnOrderGrids[row].Get(), CharacterTilePrefab.Get(), 1)) {
            if (!tile) {
                continue;
            }
            tile->displayMode = DisplayMode::TurnOrder;
            tile->PopulateInTurnOrderMode(character, n + 1, echo);
            if (current && character == current) {
                tile->SetSelected(true);
                if (!detailsShown) {
                    tile->ShowDetailsButton(true, Upgradable(*character));
                    detailsShown = true;
                }
            }
            turnOrderCharacterTiles.emplace_back(tile);
        }
        ++n;
    }
}
