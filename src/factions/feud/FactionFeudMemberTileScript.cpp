/*
 * Fills one member row from either a feud member or a leaderboard entry, and fills the match
 * summary with the health left on one side. Populate keeps the member in Entry, which
 * onClickMember later needs to open the lineup screen; PopulateLeaderboard writes labels and the
 * row index but leaves Entry alone. Which of the two war score displays is visible follows the
 * feud manager's current state, read at the moment of filling. The summary adds up the players it
 * is given and turns the totals into a bar, a text and a portrait.
 */
#include "factions/feud/FactionFeudMemberTileScript.h"

#include <algorithm>
#include <memory>
#include <string>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "factions/AllianceUserData.h"
#include "factions/feud/FactionFeudController.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "ui/screens/UIManager.h"
#include "ui/lists/UIUtils.h"

namespace {

std::string Level(int level) {
    return OrvCore::OrvLocalization::Get("!!LEVEL") + " " + std::to_string(level);
}

// Gives an empty string when there is no player holder or no save data yet, so callers must not
// treat two empty names as a match.
std::string PlayersName() {
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    return holder && holder->SaveData.PlayerData ? holder->SaveData.PlayerData->PlayerName : std::string();
}

} // namespace

void FactionFeudMemberTileScript::Populate(const FactionFeudMember& entry, int) {
    Entry = entry;
    memberID = entry.ID;
    UIUtils::SetText(Val_Rank, std::to_string(entry.GetRank()));
    UIUtils::SetText(Val_Level, Level(entry.GetLevel()));
    UIUtils::SetText(Val_MemberName, entry.name);
    const std::string role = entry.GetRole();
    UIUtils::SetText(Val_MemberRole, role.empty() ? std::string() : AllianceUserData::LoadLocalizedRole(role));
    // A member without data, or at level 0, gets a blank here, while Val_Level above is written
    // regardless.
    UIUtils::SetText(Val_MemberLevel, entry.data && entry.GetLevel() != 0 ? Level(entry.GetLevel()) : std::string());
    UIUtils::SetText(Val_TalentScore, std::to_string(entry.totalTalent));
    UIUtils::SetText(Val_LastOnline, entry.GetLastOnline());
    UIUtils::SetText(Val_Superstars, OrvCore::OrvLocalization::Get("!!SUPERSTARS") + ": " +
                                std::to_string(entry.GetUninjuredWrestlerCount()) + " / " +
                                std::to_string(entry.GetTotalWrestlerCount()));
    // The same score goes into both labels below; the state only picks which label and icon pair
    // is visible, so a change of state shows up on the next Populate.
    const bool brawling = FactionFeudManager::Instance().curState == FactionFeudManager::State::Brawling;
    UIUtils::SetShown(WarScoreIcon, brawling);
    if (Val_WarScore) {
        Val_WarScore->gameObject()->SetActive(brawling);
    }
    UIUtils::SetShown(FeudWarScoreIcon, !brawling);
    if (Val_FeudWarScore) {
        Val_FeudWarScore->gameObject()->SetActive(!brawling);
    }
    UIUtils::SetText(Val_WarScore, std::to_string(entry.warScore));
    UIUtils::SetText(Val_FeudWarScore, std::to_string(entry.warScore));
    // Populate does not set index, so the owner has to set it beforehand; it counts from zero, so
    // index 0 reads "1".
    UIUtils::SetText(Val_ListNum, std::to_string(index + 1));
}

void FactionFeudMemberTileScript::PopulateLeaderboard(const FactionFeudLeaderboardMemberEntryData& entry, int newIndex) {
    index = newIndex;
    UIUtils::SetText(Val_Rank, std::to_string(entry.rank));
    UIUtils::SetText(Val_MemberName, entry.name);
    UIUtils::SetText(Val_MemberRole, entry.role.empty() ? std::string() : AllianceUserData::LoadLocalizedRole(entry.role));
    UIUtils::SetText(Val_MemberLevel, Level(entry.level));
    UIUtils::SetText(Val_WarScore, std::to_string(entry.score));
    UIUtils::SetText(Val_ListNum, std::to_string(index + 1));
    UIUtils::SetShown(MyFlag, IsPlayersRow(entry));
}

bool FactionFeudMemberTileScript::IsPlayersRow(const FactionFeudLeaderboardMemberEntryData& entry) {
    // Two members may share a name: the id decides when the row has one.
    if (!entry.id.empty()) {
        return entry.id == FactionFeudMember::PlayerID();
    }
    // The test for an empty name keeps a nameless row from matching while the player's own name is
    // still unknown and also empty.
    return !entry.name.empty() && entry.name == PlayersName();
}

// Does nothing until Populate has stored an Entry and both a feud and a matchup exist. The
// alliance name comes from the current opponent matchup and the rival flag is always true, so the
// lineup is presented as the opponent's whichever row was tapped.
void FactionFeudMemberTileScript::onClickMember() {
    FactionFeudManager& feud = FactionFeudManager::Instance();
    if (!feud.curFactionFeud || !feud.curOpponentMatchup || !Entry || !UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FactionFeudController::infoFightCardFeud, feud.curFactionFeud);
    info->Add(FactionFeudController::infoFightCardMember, *Entry);
    info->Add(FactionFeudController::infoFightCardAllianceName, feud.curOpponentMatchup->name);
    info->Add("IsOpponentFactionFeudMember", true);
    UIManager::Instance()->QueuePush(FactionFeudController::kFightCardScreen, std::move(info));
}

// ---- match summary -----------------------------------------------------------------------------

void FactionFeudMatchSummaryTileScript::Populate() {
    // With no registry or no running battle an empty list is passed on, which gives "0/0" and an
    // empty bar.
    BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    IBattleGame* game = registry ? registry->BattleGame() : nullptr;
    Populate(game ? game->GetTeamPlayers(OrvCore::PlayerType::User().Index()) : std::vector<PlayerState*>{});
}

void FactionFeudMatchSummaryTileScript::Populate(const std::vector<PlayerState*>& players) {
    long long current = 0, max = 0;
    const PlayerState* first = nullptr;
    for (const PlayerState* p : players) {
        if (!p) {
            continue;
        }
        // Keeps the first player that is not null; only that one supplies the portrait.
        first = first ? first : p;
        current += p->HP();
        // A player without a character adds nothing to the maximum, though its HP still counts in
        // the current total.
        max += p->Character() ? p->Character()->GetStat(0) : 0;
    }
    if (healthBar) {
        // Two racers at 300 of 1000 and 0 of 1000 give 300 / 2000, a fill of 0.15. The division is
        // done in double because integers would give 0, a zero maximum is caught first, and the
        // clamp bounds only the bar: the text below prints the raw sums.
        healthBar->SetFillAmount(max > 0 ? float(std::clamp(double(current) / double(max), 0.0, 1.0)) : 0.0f);
    }
    UIUtils::SetText(val_hitPoints, std::to_string(current) + "/" + std::to_string(max));
    const CharacterItem* racer = first ? first->Character().get() : nullptr;
    if (racer && racer->Form && wrestlerPortrait && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(racer->PortraitTextureBig(),
                                                                                 wrestlerPortrait.Get());
    }
}
