// The unlock checks of the player data: rank-up steps, and the car parts and characters the player
// can unlock from the shards it owns.
#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "gear/levels/XPTableDataManager.h"
#include "core/RJUtils.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/EconomyValues.h"
#include "core/ScenicExtensions.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionHooks.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "session/player/GameNoticeNode.h"
#include "session/player/QFPlayerData.h"

namespace {
using Economy::Resources;
} // namespace

namespace {
// Keeps rank XP and its derived level in step, and finds what the player's shards and posters make
// available. XP changes store the new total, refresh the cached level, report the change to
// analytics and then look for ranks gained. The part and character checks compare the data tables
// with what the resources already own, and can perform the unlock as well as list it. The notice
// checks stop at the first rule that decides and go through one hook. XP is held as long long but
// the table takes int, so it passes through this clamp.
int ClampXp(long long xp) {
    return static_cast<int>(std::clamp<long long>(xp, INT_MIN, INT_MAX));
}
} // namespace

// A table set on the player data takes precedence over the shared one. The result may be null, and
// the callers here each have their own fallback for that.
const XPTableData* QFPlayerData::RankTable() const {
    if (RankXPTable) {
        return RankXPTable;
    }
    return XPTableDataManager::HasInstance() ? XPTableDataManager::Instance().GetData("PlayerRank", true) : nullptr;
}

// Const although it rewrites RankXpLevelData, since that field is only a cache derived from
// RankXP. Without a table the old value stays.
void QFPlayerData::RefreshRankXpData() const {
    if (const XPTableData* table = RankTable()) {
        RankXpLevelData = table->GetLevelData(ClampXp(RankXP), -1);
    }
}

int QFPlayerData::GetPlayerRank() const {
    const XPTableData* table = RankTable();
    return table ? table->GetCurrentLevel(ClampXp(RankXP), -1) : RankXpLevelData.mCurrentLevel;
}

XPLevelData QFPlayerData::RankXpLevelDataAt(long long xp) const {
    if (const XPTableData* table = RankTable()) {
        return table->GetLevelData(ClampXp(xp), -1);
    }
    XPLevelData rank;
    rank.mCurrentLevel = 1;
    return rank;
}

int QFPlayerData::GetPlayerRankFromXp(long long xp) const {
    const XPTableData* table = RankTable();
    return table ? table->GetCurrentLevel(ClampXp(xp), -1) : 1;
}

// Returns -1 when there is no table, so callers must test for a negative value before using it as
// an amount.
int QFPlayerData::GetXpToReachRank(int rank) const {
    const XPTableData* table = RankTable();
    return table ? table->GetXpToReachLevel(rank) : -1;
}

namespace {
void ReportRankXp(long long change, long long total, const std::shared_ptr<QFAnalyticsTransaction>& transaction) {
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackCurrencyTransaction("PlayerRankXP", Economy::Clamp32(change), Economy::Clamp32(total),
                                            transaction);
    }
}
} // namespace

void QFPlayerData::SetPlayerRankXP(long long xp, const std::shared_ptr<QFAnalyticsTransaction>& transaction) {
    if (xp == RankXP) {
        return;
    }
    // The difference is taken before RankXP is overwritten. Going from 500 to 800 reports 300,
    // while a drop gives a negative change that is reported but cannot raise a rank.
    const long long added = xp - RankXP;
    RankXP = xp;
    RefreshRankXpData();
    ReportRankXp(added, RankXP, transaction);
    CheckForLevelUpFromXp(added, false);
}

void QFPlayerData::AddPlayerRankXP(long long xp, const std::shared_ptr<QFAnalyticsTransaction>& transaction) {
    if (xp == 0) {
        return;
    }
    // The total must be updated before the check below, because GetPlayerRank reads RankXP rather
    // than the amount added.
    RankXP += xp;
    RefreshRankXpData();
    ReportRankXp(xp, RankXP, transaction);
    CheckForLevelUpFromXp(xp, false);
}

bool QFPlayerData::CheckForLevelUpFromXp(long long xpAdded, bool immediatePresentation) {
    if (xpAdded < 1) {
        return false;
    }
    // The starting point is the XP before the match, not before this grant. Several grants in one
    // match are therefore each compared with the same base, and HighestRankUpShown is what holds
    // back ranks already shown. The amount added serves only as a gate.
    return CheckForLevelUp(GetPlayerRankFromXp(PreMatchRankXP), GetPlayerRank(), immediatePresentation);
}

// Returns true whenever the rank rose, even if each rank in the span had been shown before and no
// notice was made. A step from 0 to 1 is the starting rank and not a gain.
bool QFPlayerData::CheckForLevelUp(int previousRank, int currentRank, bool immediatePresentation) {
    if (previousRank >= currentRank || (previousRank == 0 && currentRank == 1)) {
        return false;
    }
    for (int rank = previousRank + 1; rank <= currentRank; ++rank) {
        if (rank - 1 >= HighestRankUpShown) {
            if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
                // The elapsed time has to be read before SetTimeForLevelUp below marks this rank
                // up.
                analytics->TrackPlayerLevelup(rank, static_cast<double>(GetTimeSinceLastLevelup()));
            }
            SetTimeForLevelUp();
            RankupRewardNoticeNode::CreateRankupRewardNotice(rank);
            // Immediate presentation needs a reward row for this rank, keyed by its number as
            // text. Otherwise the notice is created but not presented from here.
            if (immediatePresentation && RankupRewardNoticeNode::presentNow && PlayerRankRewardsDataManager::HasInstance() &&
                PlayerRankRewardsDataManager::Instance().GetData(std::to_string(rank), true)) {
                RankupRewardNoticeNode::presentNow();
            }
        }
    }
    return true;
}

// Creates as well as checks: each id returned has already been passed to
// CreateWeaponsFromCurrency, so calling this merely to look changes the player's resources.
std::vector<std::string> QFPlayerData::CheckForUnlockableParts() {
    std::vector<std::string> out;
    QFResourceData* resources = Resources();
    if (!resources || !WeaponDataManager::HasInstance()) {
        return out;
    }
    std::vector<WeaponData*> candidates;
    for (WeaponData* row : WeaponDataManager::Instance().GetDatabase()) {
        if (row && row->Tier == 1) {
            candidates.push_back(row);
        }
    }
    for (const auto& owned : resources->Weapons) {
        const WeaponData* ownedRow = owned.second ? owned.second->Weapon : nullptr;
        if (!ownedRow) {
            continue;
        }
        // Owned parts are matched by Name and not by ID, so owning a part whose row is of another
        // tier also rules out the tier 1 row of that name.
        const auto same = std::find_if(candidates.begin(), candidates.end(),
                                       [ownedRow](const WeaponData* c) { return c->Name == ownedRow->Name; });
        if (same != candidates.end()) {
            candidates.erase(same);
        }
    }
    for (const WeaponData* candidate : candidates) {
        // UnlockShardCost pairs a currency with an amount, and a row without one is never created
        // here. The balance is read anew for each candidate, so anything an earlier creation has
        // already taken is counted.
        if (candidate->UnlockShardCost && resources->GetCurrencyAmount(candidate->UnlockShardCost->first) >=
                                              candidate->UnlockShardCost->second) {
            out.push_back(candidate->ID());
            resources->CreateWeaponsFromCurrency(candidate->ID(), nullptr);
        }
    }
    return out;
}

// With unlockImmediately false this only lists the ids; with true it also starts the unlock and
// marks the group as new.
std::vector<std::string> QFPlayerData::CheckForUnlockableCharacters(bool unlockImmediately) {
    std::vector<std::string> out;
    QFResourceData* resources = Resources();
    if (!resources || !SSGroupDataManager::HasInstance() || !CharacterDataManager::HasInstance()) {
        return out;
    }
    for (SSGroupData* group : SSGroupDataManager::Instance().GetDatabase()) {
        // Ownership is tested per group, so a character held at any form of the group keeps its
        // base form off the list.
        if (!group || resources->GetCharacterBySSGroupID(group->ID())) {
            continue;
        }
        const std::string id = CharacterItem::GetCharacterIDWithSSGroupRarity(group->ID(), group->BaseRarity);
        if (id.empty()) {
            continue;
        }
        const CharacterData* row = CharacterDataManager::Instance().GetData(id, true);
        if (!CharacterData::isUnlockable(row, id)) {
            continue;
        }
        out.push_back(id);
        if (unlockImmediately) {
            resources->UnlockWrestler(id, row->UnlockSCCost, nullptr);
            NewCharacterTracker.SetNew(group->ID());
        }
    }
    return out;
}

namespace {
// The notices come half a second after what made them, so the screen that granted has settled.
constexpr float kReadyNoticeWait = 0.5f;

// The result is true even when no hook is installed: it tells the caller that the condition was
// met, not that a notice appeared.
bool MakeReadyNotice(QFPlayerData::ReadyNoticeMode mode, const std::string& characterId) {
    SessionHooks::EnsureInstalled();
    if (QFPlayerData::createReadyNotice) {
        QFPlayerData::createReadyNotice(mode, characterId, kReadyNoticeWait);
    }
    return true;
}
} // namespace

// The order of the three searches matters: owned characters first, then posters, then the group
// table. The first match ends the method, so an owned character that cannot be promoted yet
// returns false and never falls through to the activate notice. Shards are compared by pointer, so
// the argument must be the row the character data refers to.
bool QFPlayerData::CheckForGantrekActivatePromote(const CurrencyData* shard, bool immediatePresentation) {
    (void)immediatePresentation;
    QFResourceData* resources = Resources();
    if (!shard || !resources) {
        return false;
    }
    // An owned character on these shards decides: it may be ready to promote.
    for (const auto& character : resources->Characters) {
        if (character && character->Form && character->Form->ShardType == shard) {
            if (character->CanPromote() && character->Form->isPromotable()) {
                return MakeReadyNotice(ReadyNoticeMode::Promote, character->Form->ID());
            }
            return false;
        }
    }
    // A character a held poster recruits comes by the poster, not by its shards.
    for (const auto& [poster, count] : resources->Posters) {
        if (poster && poster->CharacterToRecruit && poster->CharacterToRecruit->ShardType == shard) {
            return false;
        }
    }
    if (!SSGroupDataManager::HasInstance()) {
        return false;
    }
    for (SSGroupData* group : SSGroupDataManager::Instance().GetDatabase()) {
        const CharacterData* base = group ? group->BaseCharacter() : nullptr;
        if (base && base->ShardType == shard) {
            // The left side is evaluated first, so no notice is made for a base character that
            // cannot be activated.
            return base->isActivatable() && MakeReadyNotice(ReadyNoticeMode::Activate, base->ID());
        }
    }
    return false;
}

// Needs both a known character row and at least one held poster naming that character; an entry
// with a count of 0 is passed over.
bool QFPlayerData::CheckForGantrekActivateFromPoster(const std::string& characterId, bool immediatePresentation) {
    (void)immediatePresentation;
    QFResourceData* resources = Resources();
    if (!resources || !CharacterDataManager::HasInstance() ||
        !CharacterDataManager::Instance().GetData(characterId, true)) {
        return false;
    }
    for (const auto& [poster, count] : resources->Posters) {
        if (poster && count > 0 && poster->WrestlerID == characterId) {
            return MakeReadyNotice(ReadyNoticeMode::PosterActivate, characterId);
        }
    }
    return false;
}

void QFPlayerData::UnlockCharacter(const std::string& characterId,
                                   std::function<void(bool, const Engine::Json::Object*)> callback) {
    const CharacterData* row = CharacterDataManager::HasInstance()
                                   ? CharacterDataManager::Instance().GetData(characterId, true)
                                   : nullptr;
    QFResourceData* resources = Resources();
    if (!row || !resources) {
        Engine::Debug::LogError("Tried to unlock a character that doesn't exist!");
        if (callback) {
            // On failure the callback runs before this method returns, with no reply object. On
            // the other path it is moved into UnlockWrestler, so it must not be used here
            // afterwards.
            callback(false, nullptr);
        }
        return;
    }
    resources->UnlockWrestler(characterId, row->UnlockSCCost, std::move(callback));
    NewCharacterTracker.SetNew(row->GroupID());
}
