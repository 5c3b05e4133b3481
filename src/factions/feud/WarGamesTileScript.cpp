/*
 * Fills two small views of the faction feud: the event tile with its countdown and top factions,
 * and the card of a single faction. The tile's Populate stores the feud data, sets art, title and
 * top rows, then calls Update, which alone writes the countdown. Update reads that same stored
 * pointer and returns until one is set, so Populate has to come first. The card has three fillers,
 * for a leaderboard entry, loose values and a faction record; they share MembersLine and the logo
 * table's loader but differ in the labels they touch.
 */
#include "factions/feud/WarGamesTileScript.h"

#include <memory>
#include <string>
#include <utility>

#include "content/OrvResourceManager.h"
#include "core/StackCountManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/util/Unicode.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/logos/AllianceLogoDataManager.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "ui/screens/UIManager.h"
#include "ui/lists/UIUtils.h"

namespace {

std::string Loc(const char* key) {
    return OrvCore::OrvLocalization::Get(key);
}


// Does nothing for an unset image, an empty path or a missing resource manager, so callers can
// pass table values straight in; the image then keeps what it showed.
void LoadArt(const std::string& path, const Engine::Ref<Engine::Image>& image) {
    if (image && !path.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image.Get());
    }
}

} // namespace

// The count is text rather than a number so that a caller can pass either "12" or "12/50"; only
// the label is upper-cased.
std::string FactionFeudFactionTileScript::MembersLine(const std::string& count) {
    return Engine::Unicode::ToUpper(Loc("!!ALLIANCE_MEMBERS")) + ": " + count;
}

void WarGamesTileScript::Populate(std::shared_ptr<FactionFeudData> data,
                                  const std::vector<FactionFeudLeaderboardEntryData>* leaderBoard) {
    factionFeudData = std::move(data);
    // The null pointer is already stored at this point, so Update also stays idle, and the tile
    // keeps the texts it had.
    if (!factionFeudData) {
        return;
    }
    LoadArt("UI/Misc/FactionsFeuds_Tile_Background", BGImage);
    LoadArt(factionFeudData->battleHubOTAArt, FFLogoImage);
    const bool started = factionFeudData->priorTimeLeft() == 0;
    UIUtils::SetShown(teamSetupPrompt, !started);
    // The current top three is announced only while the feud runs. Before the start and after the
    // end the same rows stand under the "previous" title.
    UIUtils::SetText(topFactionsTitle, Loc(started && factionFeudData->activeTimeLeft() > 0 ? "!!FF_TOP_3" : "!!FF_PREV_TOP_3"));
    for (std::size_t i = 0; i < topFactionEntries.size(); ++i) {
        const auto& row = topFactionEntries[i];
        // A null board hides all rows, and a short one hides the rest: with 2 entries and 3 rows,
        // the third row's root is switched off. Entries beyond the tile's rows are not shown.
        const bool filled = leaderBoard && i < leaderBoard->size();
        UIUtils::SetShown(row.root, filled);
        if (filled) {
            UIUtils::SetText(row.TopFaction1Name, (*leaderBoard)[i].name);
            UIUtils::SetText(row.TopFaction1Score, std::to_string((*leaderBoard)[i].score));
        }
    }
    // The mark is decided before the feud is logged as seen, and it also needs a war-game stack
    // count above zero. The time is logged even when that count keeps the mark hidden.
    if (factionFeudData->IsNew()) {
        UIUtils::SetShown(newObj, StackCountManager::Instance().Get(StackCountType::Stack_WarGame) > 0);
        FactionFeudManager::Instance().LogLastSeenTime(*factionFeudData);
    } else {
        UIUtils::SetShown(newObj, false);
    }
    // Puts the last refresh far enough back to pass Update's one-second gate, so the countdown is
    // written now: at time 0.5 the gap is 10.5 seconds.
    lastUpdateTime = -10.0f;
    Update();
}

void WarGamesTileScript::Update() {
    if (!factionFeudData || !timerText || !TimeTilText) {
        return;
    }
    const float now = Engine::Time::time();
    // Limits the label work to about once a second, although the engine may call this far more
    // often.
    if (now - lastUpdateTime <= 1.0f) {
        return;
    }
    lastUpdateTime = now;
    // The order gives the phase: time left before the start wins, then time left until the end,
    // and with neither the feud is over. The first two branches switch the timer on again because
    // the last one hides it.
    if (const auto tillStart = factionFeudData->priorTimeLeft(); tillStart > 0) {
        timerText->gameObject()->SetActive(true);
        timerText->SetText(PlayerInfoScript::BuildSeasonDaysString(int(tillStart)));
        TimeTilText->SetText(Loc("!!STARTS_IN"));
    } else if (const auto tillEnd = factionFeudData->activeTimeLeft(); tillEnd > 0) {
        timerText->gameObject()->SetActive(true);
        timerText->SetText(PlayerInfoScript::BuildSeasonDaysString(int(tillEnd)));
        TimeTilText->SetText(Loc("!!ENDS"));
    } else {
        timerText->gameObject()->SetActive(false);
        TimeTilText->SetText(Loc("!!FF_EVENT_ENDED"));
    }
}

void WarGamesTileScript::OnClickTile() {
    // A faction object alone is not enough; without a real name the player is sent to the
    // leaderboard, which gets the tile's feud data under "data". OnClicked runs whichever way the
    // tap was routed.
    const auto& faction = AllianceManager::Instance().PlayerAlliance;
    if (faction && faction->hasRealAllianceName()) {
        FactionFeudManager::Instance().UnifiedUpdate(FactionFeudManager::Flag::Routing_FeudHub);
    } else if (UIManager::HasInstance()) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("data", factionFeudData);
        UIManager::Instance()->QueuePush(kLeaderboardScreen, std::move(info));
    }
    OnClicked();
}

void FactionFeudFactionTileScript::PopulateLeaderboard(const FactionFeudLeaderboardEntryData& entry, int newIndex) {
    // The index counts from zero while ranks count from one, so index 4 prints list number 5 and
    // shows the flag when playerRank is 5. The rank label comes from the entry itself, not from
    // the position.
    index = newIndex;
    UIUtils::SetText(val_Rank, std::to_string(entry.rank));
    UIUtils::SetText(val_FactionName, entry.name);
    AllianceLogoDataManager::LoadLogoIconFromODL(entry.logo, factionImage.Get());
    UIUtils::SetText(val_FactionLevel, std::to_string(entry.level));
    UIUtils::SetText(val_FactionMembers, MembersLine(std::to_string(entry.membercount)));
    UIUtils::SetText(val_WarScore, std::to_string(entry.score));
    UIUtils::SetText(val_ListNum, std::to_string(index + 1));
    UIUtils::SetShown(MyFactionFlag, entry.playerRank == index + 1);
}

void FactionFeudFactionTileScript::PopulateValues(const std::string& name, const std::string& logo, int level,
                                                  int memberCount, int warscore, int rank, int memberPower) {
    // Leaves index and the list number label alone, as this source has no place in a list. It is
    // the one filler that writes the power label.
    UIUtils::SetText(val_FactionName, name);
    UIUtils::SetText(val_FactionLevel, std::to_string(level));
    UIUtils::SetText(val_FactionMembers, MembersLine(std::to_string(memberCount)));
    UIUtils::SetText(val_WarScore, std::to_string(warscore));
    UIUtils::SetText(val_Rank, std::to_string(rank));
    UIUtils::SetText(val_Power, std::to_string(memberPower));
    AllianceLogoDataManager::LoadLogoIconFromODL(logo, factionImage.Get());
    UIUtils::SetShown(MyFactionFlag, false);
}

void FactionFeudFactionTileScript::Populate(const AllianceData* factionData, int newIndex) {
    if (factionData) {
        AllianceLogoDataManager::LoadLogoIconFromODL(factionData->Symbol, factionImage.Get());
        index = newIndex;
        UIUtils::SetText(val_FactionName, factionData->Name);
        UIUtils::SetText(val_FactionLevel, std::to_string(factionData->Level));
        UIUtils::SetText(val_FactionMembers, MembersLine(std::to_string(factionData->MemberCount) + "/" +
                                                         std::to_string(factionData->MaxMemberCount)));
        // Empty text clears a score left by an earlier use of the card.
        UIUtils::SetText(val_WarScore, std::string());
    }
    UIUtils::SetText(val_Rank, std::to_string(index + 1));
    UIUtils::SetText(val_ListNum, std::to_string(index + 1));
    UIUtils::SetShown(MyFactionFlag, false);
}
