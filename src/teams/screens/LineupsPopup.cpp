/*
 * Shows the player's selected team beside a quest's opponent, and holds the weak-team warning as a
 * separate tooltip. RaiseLineupsPopup queues the screen with a quest, PushRoutine takes that quest
 * out and calls Populate, and Populate builds both teams, computes their boosts against each other
 * and hands them to two team tiles. Each tile then fills its formation, stats and roster cards.
 * SwitchTeam changes the saved selection and goes through the same Populate, so the screen is
 * always redrawn from saved data.
 */
#include "teams/screens/LineupsPopup.h"

#include <any>

#include "campaign/tables/QuestDataManager.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "navigation/BottomMenuController.h"
#include "teams/TeamsFeatureHooks.h"
#include "teams/court/SportsCharacterTeam.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "fightcard/loadouts/LoadoutsFeature.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "teams/screens/TeamsController.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"

namespace {

std::string Loc(const std::string& key) { return OrvCore::OrvLocalization::Get(key); }

QFPlayerData* PlayerData() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}

// Null when the formations feature is absent, so each caller checks before using the set.
FormationLoadoutItemSet* SavedTeams() {
    auto* feature = Orv::GameFeatures::FormationsFeature::Instance();
    return feature ? feature->FormationLoadouts() : nullptr;
}

} // namespace

// --- team tile ------------------------------------------------------------------------------------

void LineupsTeamTile::Populate(const SportsCharacterTeam& teamInfo, bool showTeamSelector, int teamCount,
                               int teamIndex, const std::string& userName) {
    // The base runs first because the team text it may write is replaced below, and the later
    // lines rely on formation_ and formationLoadoutItem being up to date.
    PreMatchTeamTile::Populate(teamInfo, showTeamSelector, teamCount, teamIndex, userName);
    // The lineups name the team in full.
    UIUtils::SetText(val_TeamCode, teamInfo.TeamData ? teamInfo.TeamData->Name() : std::string());
    if (formationTile) {
        // The formation tile keeps a pointer to this tile's formationLoadoutItem, so that member
        // must stay alive as long as the formation tile uses it. Without a formation the layout is
        // null and no dots are shown.
        formationTile->Populate(formation_, formation_ ? formation_->GetLayout() : nullptr, 5, &formationLoadoutItem, false,
                                false);
    }
    OffenseStat.SetValue(teamInfo.OffensiveStat, teamInfo.OffensiveStatBoostDiff);
    DefenseStat.SetValue(teamInfo.DefensiveStat, teamInfo.DefensiveStatBoostDiff);
    UIUtils::SetText(val_Boosts, formation_ ? formation_->GetBoostsToString(1) : std::string());

    // One roster card per member, in the pre-match pick mode of its side.
    const bool user = teamInfo.PlayerType && *teamInfo.PlayerType == OrvCore::PlayerType::User();
    std::size_t count = 0;
    // Cards are reused by position, and a new one is made only when the members outnumber them.
    // Going from five members to three refills cards 0 to 2 and leaves the last two to be removed
    // below.
    for (const auto& character : teamInfo.Characters) {
        if (count >= tileScripts.size()) {
            WrestlerTileScript* made = nullptr;
            if (tileGrid && tilePrefab) {
                for (Engine::GameObject* child : UIUtils::InstantiateChildren(tileGrid.Get(), tilePrefab.Get(), 1)) {
                    made = child ? child->GetComponent<WrestlerTileScript>() : nullptr;
                }
            }
            // If a card cannot be made, the remaining members are left out and the cards filled so
            // far stay.
            if (!made) {
                break;
            }
            tileScripts.emplace_back(made);
        }
        WrestlerTileScript* tile = tileScripts[count].Get();
        tile->TileMode = user ? WrestlerTileMode::PreMatchSelect : WrestlerTileMode::PreMatchSelectOpponent;
        tile->Populate(character, false);
        ++count;
    }
    // The card object is destroyed as well as its entry, since dropping the reference alone would
    // leave the card in the grid.
    while (tileScripts.size() > count) {
        if (tileScripts.back()) {
            Engine::Object::Destroy(tileScripts.back()->gameObject());
        }
        tileScripts.pop_back();
    }
}

void LineupsTeamTile::OnClickOVR() {
    Engine::Ref<LineupsTeamTile> self(this);
    // The direction is fixed at the tap, but isFlyoutOpen changes only in the callback after the
    // tween. A tap before that still reads the old state and asks for the same direction again.
    const bool opening = !isFlyoutOpen;
    UITweenController::PlayThen(opening ? showOVRTween.Get() : hideOVRTween.Get(), this, [self, opening] {
        if (self) {
            self->isFlyoutOpen = opening;
        }
    });
}

// --- popup ----------------------------------------------------------------------------------------

void LineupsPopup::RaiseLineupsPopup(const QuestData* questData) {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<ScreenInfo>();
    // The quest is stored under this key as a const QuestData pointer, and PushRoutine asks for
    // exactly that type. A different type on either side would raise bad_any_cast. Only the
    // pointer travels, so the quest must still exist when the queued screen is pushed.
    info->Add("info_questdata", questData);
    UIManager::Instance()->QueuePush(PREFAB_NAME, std::move(info));
}

Engine::Routine LineupsPopup::PushRoutine(InfoPtr info) {
    try {
        questData = info ? info->TryGet<const QuestData*>("info_questdata") : nullptr;
    } catch (const std::bad_any_cast&) {
        Engine::Debug::LogError(std::string(PREFAB_NAME) + " pushed with a value of the wrong type: shown without a quest");
    }
    // The content is filled before the base routine is awaited, so the tiles are ready when the
    // push goes on. info is moved only in that last step because it is read above.
    Populate(false);
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void LineupsPopup::SetBottomTitle() {
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->SetTitle(Loc("!!NAV_TITLE_LINEUPS"), true, true, true, false);
    }
}

void LineupsPopup::PostPush() {
    PopupContentScreen::PostPush();
    SetBottomTitle();
}

// The title is set here as well as in PostPush, so it is put back whenever the popup gains focus
// again. The base handler runs first in both.
void LineupsPopup::OnFocus() {
    PopupContentScreen::OnFocus();
    SetBottomTitle();
}

void LineupsPopup::Populate(bool isRefresh) {
    (void)isRefresh;
    // Both tiles are made on the first call and refilled afterwards. The first copy becomes the
    // opponent's tile and the second the player's, which gives the left and right order in the
    // grid.
    if (!opponentTeamTile && teamsGrid && teamTilePrefab) {
        for (auto* tile : UIUtils::InstantiateChildren<LineupsTeamTile>(teamsGrid.Get(), teamTilePrefab.Get(), 2)) {
            (opponentTeamTile ? playerTeamTile : opponentTeamTile).Reset(tile);
        }
    }
    const QFPlayerData* player = PlayerData();
    FormationLoadoutItemSet* teams = SavedTeams();
    // The selection is read only from a set that has entries. With none, the player's team has no
    // members and no formation, yet it is still shown.
    const FormationLoadoutItem* selected = teams && teams->Count() > 0 ? teams->SelectedLoadoutItem() : nullptr;
    SportsCharacterTeam playerTeam(player ? player->PlayerName : std::string(),
                                   player ? player->FavoriteCharacterCategory() : nullptr, OrvCore::PlayerType::User(),
                                   selected ? selected->GetCharacterItems(false) : std::vector<CharacterItemPtr>(),
                                   selected ? selected->GetFormationData() : nullptr, nullptr);
    // The hooks must be installed before asSportsQuest is tested, as it is a function pointer or
    // callable that may still be empty.
    TeamsFeatureHooks::EnsureInstalled();
    const SportsQuestData* quest =
        questData && TeamsFeatureHooks::asSportsQuest ? TeamsFeatureHooks::asSportsQuest(questData) : nullptr;
    if (questData && !quest) {
        Engine::Debug::LogWarning(std::string(PREFAB_NAME) + ": quest " + questData->ID() +
                                  " is no basketball quest; its opponent is shown without players");
    }
    SportsCharacterTeam opponentTeam =
        quest ? SportsCharacterTeam::Create(*quest)
              : SportsCharacterTeam(std::string(), nullptr, OrvCore::PlayerType::Opponent(), {}, nullptr, nullptr);
    // Boosts depend on both sides, so they are computed once both teams exist and before either
    // tile copies the stats into its labels.
    SportsCharacterTeam::PopulateBoosts(&playerTeam, &opponentTeam);
    const std::string name = player ? player->MultiplayerPlayerName : std::string();
    if (playerTeamTile) {
        playerTeamTile->Populate(playerTeam, name.empty() ? Loc("!!PLAYER_TEAM") : name);
        // The comparison is crosswise: each tile receives the other team's formation ID, or an
        // empty string if that team has no formation.
        playerTeamTile->SetFormationComparison(opponentTeam.Formation ? opponentTeam.Formation->ID() : std::string());
    }
    if (opponentTeamTile) {
        opponentTeamTile->Populate(opponentTeam, Loc("!!OPPONENT_TEAM"));
        opponentTeamTile->SetFormationComparison(playerTeam.Formation ? playerTeam.Formation->ID() : std::string());
    }
    Engine::Journey::Log("lineups team " + (selected ? selected->FormationID : std::string("none")));
}

// The index is stored before Populate, which reads the selected loadout back from the set. Without
// saved teams the popup is simply redrawn.
void LineupsPopup::SwitchTeam(int teamIndex) {
    if (FormationLoadoutItemSet* teams = SavedTeams()) {
        teams->SetSelectedLoadoutIndex(teamIndex);
    }
    Populate(true);
}

void LineupsPopup::OnClickEditTeams() {
    if (!TeamsController::PushNormalTeams()) {
        Engine::Debug::LogWarning("lineups: the formations feature has no teams to edit");
    }
}

// --- weak-team warning ------------------------------------------------------------------------------

void WeakWarningTooltip::Populate(UIScreen::InfoPtr info) {
    std::string message, names;
    int current = 0, recommended = 0;
    // The values are read in order and a wrong type ends the reading. If currPower has the wrong
    // type, message and names are kept, while both powers stay 0 and the tooltip is still filled.
    try {
        if (info) {
            message = info->TryGet<std::string>("message");
            names = info->TryGet<std::string>("currName");
            current = info->TryGet<int>("currPower");
            recommended = info->TryGet<int>("recommendedPower");
        }
    } catch (const std::bad_any_cast&) {
        Engine::Debug::LogError("the weak-team warning was given a value of the wrong type");
    }
    std::string warning = Loc(message);
    // The names go in after the lookup, so each translation can place the marker where its grammar
    // needs it. "<val1> needs training" with "Alpha" becomes "Alpha needs training".
    Engine::ReplaceAll(warning, "<val1>", names);
    UIUtils::SetText(val_Warning, warning);
    UIUtils::SetText(val_Name, names);
    UIUtils::SetText(val_CurrentPower, std::to_string(current));
    UIUtils::SetText(val_RecommendedPower, std::to_string(recommended));
}

Engine::GameObject* WeakWarningTooltip::Template() {
    // The template is built on the first call and every later call returns the same object while
    // the reference holds. It has no parent and stays inactive.
    static Engine::Ref<Engine::GameObject> made;
    if (!made) {
        using namespace ScreenLayout;
        Engine::GameObject* root = Box("WeakWarningTooltip", nullptr, {0, 0}, {520, 220});
        root->SetActive(false);
        auto* tip = root->AddComponent<WeakWarningTooltip>();
        tip->val_Warning.Reset(BlankText("Warning", root->transform(), {0, 60}, {500, 90}, 26));
        tip->val_Name.Reset(BlankText("Names", root->transform(), {0, -10}, {500, 40}, 24));
        tip->val_CurrentPower.Reset(BlankText("CurrentPower", root->transform(), {-120, -70}, {220, 50}, 30));
        tip->val_RecommendedPower.Reset(BlankText("RecommendedPower", root->transform(), {120, -70}, {220, 50}, 30));
        made.Reset(root);
    }
    return made.Get();
}
