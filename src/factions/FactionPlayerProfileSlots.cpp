/*
 * Turns a faction member's record, or the local player's saved data, into the texts and tiles of
 * the profile's info slot and stat slot. Both ways into the info slot first store what they show
 * in its fields and then run one shared fill, so the tap handlers later read the same values the
 * labels were made from. Whether the slot shows the viewer decides if the league comes from the
 * member's record or from the viewer's own PVP record. League names and tiles are reached through
 * function hooks, which are installed on demand and tested before use. The stat slot clears its
 * tiles and rebuilds them from title and value pairs on each populate.
 */
#include "factions/FactionPlayerProfileSlots.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/sorting/WrestlerComparer.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/ScenicExtensions.h"
#include "core/ScenicUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/FactionSearchController.h"
#include "factions/FactionsFeatureHooks.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace {

using OrvCore::OrvLocalization;

// Labels are optional: a slot without one simply goes without that text, so the callers below pass
// their labels untested.
void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

void Show(const Engine::Ref<Engine::GameObject>& part, bool on) {
    if (part) {
        part->SetActive(on);
    }
}

// The pointer is borrowed from the save data and is null while there is no PlayerInfoScript, so
// callers need a fallback.
const QFPlayerData* SavedPlayer() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get()
                                           : nullptr;
}

// Returns a copy of the list, so callers may erase and sort it without reordering the saved
// roster; the characters themselves are still shared.
std::vector<std::shared_ptr<CharacterItem>> OwnCharacters() {
    const QFResourceData* res = Economy::Resources();
    return res ? res->Characters : std::vector<std::shared_ptr<CharacterItem>>{};
}

// The name key of the league; none for no league or one the PVP tables lack.
std::optional<std::string> LeagueName(const std::optional<std::string>& id) {
    // An empty id counts as no league, the same as an absent one.
    if (!id || id->empty()) {
        return std::nullopt;
    }
    // The hook is tested right after, so installing has to come first; otherwise an uninstalled
    // hook would read as a league without a name.
    FactionsFeatureHooks::EnsureInstalled();
    return FactionsFeatureHooks::pvpLeagueName ? FactionsFeatureHooks::pvpLeagueName(*id) : std::nullopt;
}

} // namespace

// --- info slot --------------------------------------------------------------------------------------

std::string FactionPlayerProfileInfoSlotController::NameLine(const AllianceUserData& shown,
                                                             const AllianceData* in) {
    // With a faction, an id still among its pending join requests marks an applicant, who has no
    // role to show yet.
    if (!in || std::find(in->PendingJoinUserIds.begin(), in->PendingJoinUserIds.end(), shown.Id) !=
                   in->PendingJoinUserIds.end()) {
        return shown.Name;
    }
    return shown.Name + " [" + shown.GetRoleName() + "]";
}

FactionPlayerProfileInfoSlotController::Favourites FactionPlayerProfileInfoSlotController::OwnFavourites() {
    std::vector<std::shared_ptr<CharacterItem>> own = OwnCharacters();
    // Null entries go before the sort because the loop below dereferences each entry it takes.
    std::erase(own, nullptr);
    WrestlerComparer({SortEntry(SortTypeEnum::Talent, false)}).Sort(own);
    Favourites list;
    // Stops at the shorter of the two lists: with two characters owned, slots 0 and 1 are filled
    // and slot 2 stays empty.
    for (std::size_t i = 0; i < list.size() && i < own.size(); ++i) {
        list[i] = AllianceUserData::FavoriteSS{own[i]->ID, own[i]->Talent, own[i]->StartedRarity};
    }
    return list;
}

FactionPlayerProfileInfoSlotController::Favourites FactionPlayerProfileInfoSlotController::OwnRacerFavourites() {
    std::vector<std::shared_ptr<CharacterItem>> own = OwnCharacters();
    std::erase(own, nullptr);
    WrestlerComparer({SortEntry(SortTypeEnum::Racer_Talent, true)}).Sort(own);
    Favourites list;
    for (std::size_t i = 0; i < list.size() && i < own.size(); ++i) {
        // The field that holds Talent in OwnFavourites carries the racer overall rating here, 0
        // for a character without one.
        list[i] = AllianceUserData::FavoriteSS{own[i]->ID, own[i]->RacerOverallRating().value_or(0),
                                               own[i]->StartedRarity};
    }
    return list;
}

// Null entries and characters without a rating add 0, so ratings of 120, none and 80 give 200.
int FactionPlayerProfileInfoSlotController::OwnRacersRating() {
    int total = 0;
    for (const auto& character : OwnCharacters()) {
        total += character ? character->RacerOverallRating().value_or(0) : 0;
    }
    return total;
}

std::string FactionPlayerProfileInfoSlotController::OwnedFavouriteNames(const Favourites& list) {
    const QFResourceData* res = Economy::Resources();
    std::string names;
    for (const auto& slot : list) {
        // Empty slots and characters the viewer lacks are skipped before the separator is chosen,
        // so with only slots 0 and 2 owned the result is "A, C", with no gap for slot 1.
        const auto owned = slot && res ? res->GetCharacter(slot->SSID) : nullptr;
        if (owned) {
            names += (names.empty() ? "" : ", ") + owned->Name();
        }
    }
    return names;
}

void FactionPlayerProfileInfoSlotController::Populate(std::shared_ptr<AllianceUserData> shown,
                                                      std::shared_ptr<AllianceData> in) {
    // A null member leaves the slot as it was, fields and labels alike.
    if (!shown) {
        return;
    }
    // The argument is moved from here, so everything below has to read member and not shown.
    member = std::move(shown);
    faction = std::move(in);
    favourites = member->FavoriteSSList;
    const std::string self = AllianceManager::LocalPlayerId();
    // The viewer's own favourites are the viewer's own racers as they stand now.
    if (!self.empty() && member->Id == self && favourites) {
        favourites = OwnFavourites();
    }
    Name = member->Name;
    Level = member->PlayerLevel;
    PVPLeagueID = member->PVPLeagueID;
    // This goes through the cached viewer record and not just the id: while the viewer is not
    // cached, myself stays false and the league is filled from the member's record.
    const auto viewer = AllianceManager::Instance().GetAllianceUserData(self);
    myself = viewer && viewer->Id == member->Id;
    Fill(false);
}

// PVPLeagueID is left alone because myself sends the fill to FillOwnLeague, which does not read
// it. Without saved data the name is empty and the level is 1.
void FactionPlayerProfileInfoSlotController::PopulateSelfNotInAllaince() {
    member = nullptr;
    faction = nullptr;
    favourites = OwnRacerFavourites();
    const QFPlayerData* saved = SavedPlayer();
    Name = saved ? saved->PlayerName : std::string();
    Level = saved ? saved->RankXpLevelData.mCurrentLevel : 1;
    myself = true;
    Fill(true);
}

std::string FactionPlayerProfileInfoSlotController::PowerTip(long long power) {
    std::string text = OrvLocalization::Get("!!ROSTER_TOTAL_TALENT");
    // Only the first "<val>" is replaced, and the 5 is its length; a text without the mark is
    // returned unchanged.
    const auto at = text.find("<val>");
    if (at != std::string::npos) {
        text.replace(at, 5, Engine::ToString(power, "N0"));
    }
    return text;
}

void FactionPlayerProfileInfoSlotController::OnClickPower() {
    // The tip controller lives in the front end; elsewhere there is nothing to show it with.
    if (UIToolTipController::HasInstance() && tooltipAnchor) {
        UIToolTipController::Instance()->Show(tooltipAnchor.Get(), tooltipConfig, PowerTip(power));
    }
}

void FactionPlayerProfileInfoSlotController::OnClickFavourite(int n) {
    // The sound comes before the checks, so a tap sounds even when it leads nowhere.
    if (clickSound) {
        OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
    }
    if (!onFavourite || !favourites || n < 0 || n >= int(favourites->size())) {
        return;
    }
    const auto& slot = (*favourites)[std::size_t(n)];
    const QFResourceData* res = Economy::Resources();
    // The character is looked up again at the tap, so the roster as it is now decides; an empty
    // slot or a character no longer owned passes null to the callback.
    onFavourite(slot && res ? res->GetCharacter(slot->SSID) : nullptr);
}

// Works from the stored member and faction, so it can run alone to refresh the name line; Name is
// used only when there is no member.
void FactionPlayerProfileInfoSlotController::UpdatePlayerName() {
    SetText(nameLabel, member ? NameLine(*member, faction.get()) : Name);
}

void FactionPlayerProfileInfoSlotController::Fill(bool own) {
    UpdatePlayerName();
    SetText(levelLabel, std::to_string(Level));
    // Without a faction there is no reported power: the player's racers are rated as they stand.
    power = own ? OwnRacersRating() : member ? member->PlayerPower : 0;
    // The label gets the shortened number while power keeps the full one, which OnClickPower puts
    // in the tip.
    SetText(powerLabel, OrvCore::ScenicUtils::FormatTruncateLargeNum(power));
    SetText(notorietyLabel, own || !member ? std::string() : std::to_string(member->PVPNotoriety));
    // The placeholder and the faction tile are opposites: exactly one of them is switched on when
    // the slot has both.
    Show(noFactionObject, !faction);
    if (factionTile) {
        factionTile->gameObject()->SetActive(faction != nullptr);
        if (faction) {
            factionTile->Populate(faction);
        }
    }
    SetText(favouritesLabel, favourites ? OwnedFavouriteNames(*favourites) : std::string());
    if (favourites && favouriteLayout && characterTileTemplate) {
        // Old tiles are cleared first, so filling the slot again does not pile up cards.
        ScenicExtensions::DestroyAllChildren(favouriteLayout->transform());
        const QFResourceData* res = Economy::Resources();
        Engine::Ref<FactionPlayerProfileInfoSlotController> self(this);
        for (int n = 0; n < int(favourites->size()); ++n) {
            const auto& slot = (*favourites)[std::size_t(n)];
            // Only racers the viewer owns can be shown as the viewer's cards.
            const auto owned = slot && res ? res->GetCharacter(slot->SSID) : nullptr;
            if (!owned) {
                continue;
            }
            Engine::GameObject* go =
                ScenicExtensions::InstantiateAsChild(favouriteLayout.Get(), characterTileTemplate.Get());
            go->SetActive(true);
            if (auto* tile = go->GetComponent<WrestlerTileScript>()) {
                tile->TileMode = WrestlerTileMode::RosterInventory;
                tile->Populate(owned, false);
                tile->ShowShardGroup(false);
                tile->ShowUnlockAndPromoteButtons(false);
                // The tile keeps its slot number, not its place in the layout. With slots 0 and 2
                // owned, the second card carries 2, which is the index OnClickFavourite needs.
                tile->OnClickCallback = [self, n](WrestlerTileScript*) {
                    if (self) {
                        self->OnClickFavourite(n);
                    }
                };
            }
        }
    }
    // Tests myself and not own, so the viewer seen as a faction member also gets the league from
    // the PVP record.
    if (myself) {
        FillOwnLeague();
    } else {
        FillMemberLeague();
    }
}

void FactionPlayerProfileInfoSlotController::FillMemberLeague() {
    FactionsFeatureHooks::EnsureInstalled();
    const std::optional<std::string> name = LeagueName(PVPLeagueID);
    SetText(leagueLabel, name ? OrvLocalization::Get(*name) : std::string());
    // The placeholder is shown first and hidden only after a tile was really filled, so a missing
    // tile, an unknown league or a failed fill all end with it visible.
    Show(noLeagueObject, true);
    if (!leagueTile) {
        return;
    }
    // A name exists only when PVPLeagueID holds a non-empty id, so testing it first is what allows
    // the dereference in the call.
    const bool filled = name && FactionsFeatureHooks::fillPVPLeagueTile &&
                        FactionsFeatureHooks::fillPVPLeagueTile(leagueTile.Get(), *PVPLeagueID, false);
    leagueTile->gameObject()->SetActive(filled);
    if (filled) {
        Show(noLeagueObject, false);
    }
}

void FactionPlayerProfileInfoSlotController::FillOwnLeague() {
    // The viewer's own league is the one the PVP record holds.
    FactionsFeatureHooks::EnsureInstalled();
    const std::optional<std::string> own =
        FactionsFeatureHooks::ownPVPLeague ? FactionsFeatureHooks::ownPVPLeague() : std::nullopt;
    // A missing hook, no league and an empty id all fall back to "Unranked", which then goes
    // through the same name lookup and tile fill as a real league id.
    const std::string league = own && !own->empty() ? *own : "Unranked";
    const std::optional<std::string> name = LeagueName(league);
    SetText(leagueLabel, name ? OrvLocalization::Get(*name) : std::string());
    // The tile is made only once: leagueTile keeps it, and later fills reuse it.
    if (!leagueTile && leagueTileParent && leagueTileTemplate && FactionsFeatureHooks::pvpLeagueTileOf) {
        Engine::GameObject* go =
            ScenicExtensions::InstantiateAsChild(leagueTileParent.Get(), leagueTileTemplate.Get());
        go->SetActive(true);
        leagueTile.Reset(FactionsFeatureHooks::pvpLeagueTileOf(go));
    }
    if (!leagueTile) {
        Show(noLeagueObject, true);
        return;
    }
    // Unlike the member form, the placeholder goes away as soon as there is a tile, whatever the
    // fill reports.
    Show(noLeagueObject, false);
    leagueTile->gameObject()->SetActive(true);
    if (FactionsFeatureHooks::fillPVPLeagueTile) {
        FactionsFeatureHooks::fillPVPLeagueTile(leagueTile.Get(), league, true);
    }
}

// --- stat slot --------------------------------------------------------------------------------------

void FactionPlayerProfileStatTileController::Populate(const std::string& title, const std::string& value,
                                                      const std::string& description) {
    // Scaling is switched off first and back on only for a non-empty description, so a tile filled
    // again does not keep the earlier state. An empty value or title leaves that label's text as
    // it is.
    if (pressScale) {
        pressScale->SetEnabled(false);
    }
    if (!value.empty()) {
        SetText(valueLabel, value);
    }
    if (!title.empty()) {
        SetText(titleLabel, title);
    }
    // This holds the localization key, not the text; OnClickInfo translates it at the tap.
    tooltipText = description;
    if (pressScale && !description.empty()) {
        pressScale->SetEnabled(true);
    }
    // The slot gives its tiles no icon.
    if (icon) {
        icon->gameObject()->SetActive(false);
    }
}

// Level numbers are treated as plain text: "12" and "40" give "12 / 40", and an empty furthest
// level gives "- / 40".
std::string FactionPlayerProfileStatSlotController::MemberProgress(const std::string& furthestLevelNo,
                                                                   const std::string& lastLevelNo) {
    return (furthestLevelNo.empty() ? std::string("-") : furthestLevelNo) + " / " + lastLevelNo;
}

std::string
FactionPlayerProfileStatSlotController::OwnProgress(const std::optional<std::string>& furthestLevelNo,
                                                    int total) {
    if (!furthestLevelNo) {
        return "-";
    }
    std::size_t used = 0;
    int level = 0;
    try {
        // stoi accepts a leading number and reports how many characters it used, and throws on
        // text without one or out of range. Comparing used with the full length catches the rest:
        // "3b" uses 1 of 2 characters and is shown as "3b / 40".
        level = std::stoi(*furthestLevelNo, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != furthestLevelNo->size()) {
        return *furthestLevelNo + " / " + std::to_string(total);
    }
    // The furthest quest is the one being played: the ones before it are done, unless it is the last.
    return std::to_string(level == total ? level : level - 1) + " / " + std::to_string(total);
}

void FactionPlayerProfileStatTileController::OnClickInfo() {
    if (!tooltipText.empty() && UIToolTipController::HasInstance() && tooltipAnchor) {
        UIToolTipController::Instance()->Show(tooltipAnchor.Get(), tooltipConfig,
                                              OrvLocalization::Get(tooltipText));
    }
}

std::vector<std::pair<std::string, std::string>>
FactionPlayerProfileStatSlotController::MemberStats(const AllianceUserData& shown) {
    AllianceManager& manager = AllianceManager::Instance();
    // The last quest is kept on the manager after the first lookup, so later profiles reuse it; if
    // it is not found, the next call tries again.
    if (!manager.LastPVEQuest && PlayerInfoScript::HasInstance()) {
        manager.LastPVEQuest = PlayerInfoScript::Instance()->SaveData.PVEProgressionData.FindLastQuest(0);
    }
    std::string furthest;
    // Only the "normal" entry matters. If its quest is not in the tables, furthest stays empty and
    // the tile shows "-".
    for (const auto& [key, questId] : shown.PVE_HighestIDS) {
        if (key == "normal") {
            if (const QuestData* quest = QuestDataManager::GetDataWithDifficulty(questId, 0)) {
                furthest = quest->LevelNo();
            }
            break;
        }
    }
    const std::string self = AllianceManager::LocalPlayerId();
    // The viewer's roster is counted as it stands now; for others the count in their record is
    // used.
    const int roster = !self.empty() && shown.Id == self ? int(OwnCharacters().size()) : shown.RosterCount;
    return {{"!!STATS_PVE_PROGRESS",
             MemberProgress(furthest, manager.LastPVEQuest ? manager.LastPVEQuest->LevelNo() : "")},
            {"!!STATS_ROSTER", std::to_string(roster)},
            {"!!STATS_HIGH_NOTORIETY", std::to_string(shown.PVPHighestNotoriety)}};
}

void FactionPlayerProfileStatSlotController::AddTile(const std::string& titleKey, const std::string& value,
                                                     const std::string& descriptionKey) {
    if (!largeRoot || !largeTileTemplate) {
        return;
    }
    Engine::GameObject* go = ScenicExtensions::InstantiateAsChild(largeRoot.Get(), largeTileTemplate.Get());
    go->SetActive(true);
    if (auto* tile = go->GetComponent<FactionPlayerProfileStatTileController>()) {
        // The title is translated here, but the description is passed on as a key because the tile
        // translates it when tapped.
        tile->Populate(OrvLocalization::Get(titleKey), value, descriptionKey);
    }
}

void FactionPlayerProfileStatSlotController::Populate(const std::string& title, const AllianceUserData& shown,
                                                      bool) {
    SetText(groupTitle, OrvLocalization::Get(title));
    ScenicExtensions::DestroyAllChildren(largeRoot ? largeRoot->transform() : nullptr);
    for (const auto& [key, value] : MemberStats(shown)) {
        // The description key is derived from the title key, "!!STATS_ROSTER" giving
        // "!!STATS_ROSTER_DESC", so a new pair in MemberStats needs a matching "_DESC" text.
        AddTile(key, value, key + "_DESC");
    }
}

void FactionPlayerProfileStatSlotController::PopulateUserNoAlliance(const std::string& title, bool) {
    SetText(groupTitle, OrvLocalization::Get(title));
    ScenicExtensions::DestroyAllChildren(largeRoot ? largeRoot->transform() : nullptr);
    const QuestData* furthest =
        PlayerInfoScript::HasInstance()
            ? PlayerInfoScript::Instance()->SaveData.PVEProgressionData.FindFurthestQuest()
            : nullptr;
    int total = 0;
    if (QuestDataManager::HasInstance()) {
        for (const QuestData* quest : QuestDataManager::Instance().GetDatabase()) {
            const LeagueData* league = quest ? quest->League() : nullptr;
            // Quests without a league, or whose league belongs to another quest line, do not count
            // towards the total.
            total += league && league->QuestLine == QuestLineEnum::Main ? 1 : 0;
        }
    }
    AddTile("!!STATS_PVE_PROGRESS",
            OwnProgress(furthest ? std::optional<std::string>(furthest->LevelNo()) : std::nullopt, total),
            "!!STATS_PVE_PROGRESS_DESC");
    // The title and description keys do not share a stem here, so both are spelled out instead of
    // being derived as in Populate.
    AddTile("!!KARTS", std::to_string(OwnCharacters().size()), "!!STATS_ROSTER_DESC");
}
