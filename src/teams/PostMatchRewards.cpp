// The reward operations of the post-match screens: the bags, the first-time and base rewards, the
// purchase of a locked bag, and the titles.
#include <algorithm>
#include <string>
#include <utility>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/GameStateData.h"
#include "battle/model/PlayerState.h"
#include "campaign/progress/PVEProgressMessages.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Text.h"
#include "engine/util/Unicode.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "factions/feud/FactionFeudManager.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "gear/economy/ItemDataStrings.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "gear/economy/RewardEntry.h"
#include "session/economy/RewardManager.h"
#include "session/player/QFPVEProgressionData.h"
#include "characters/model/QFOpponentData.h"
#include "teams/MatchMessages.h"
#include "teams/PostMatchUtils.h"
#include "teams/postmatch/PostMatchScreens.h"

namespace {

// Without player info the match counts as PVE, so the callers below take their campaign branches.
MatchMode Mode() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->StateData.matchMode : MatchMode::PVE;
}

// Titles are localized text, so the case change goes through Unicode rather than byte by byte.
std::string Upper(const std::string& text) {
    return Engine::Unicode::ToUpper(text);
}

// The pointer to member picks which list of the current quest rewards to read, such as
// LootBoxRewards or BaseRewards. The list is returned as a copy, empty when there are no quest
// rewards, so a caller may move entries out of it without changing the original.
std::vector<std::shared_ptr<RewardEntry>> RewardsOf(std::vector<std::shared_ptr<RewardEntry>> RewardManager::QuestRewards::*list) {
    const auto& rewards = RewardManager::CurrentQuestRewards();
    return rewards ? (*rewards).*list : std::vector<std::shared_ptr<RewardEntry>>();
}

} // namespace

int PostMatchUtils::StarsEarned() {
    return RewardManager::GetStarCount(true);
}

// One index ties the method together: anchor i gets loot i, price i and place i in the result. The
// result is as long as anchors, so a slot without an anchor, a template or the script component
// stays a null reference instead of shifting the later ones.
std::vector<Engine::Ref<PostMatchVictoryStarLootScript>>
PostMatchUtils::PopulateStarRewards(const Engine::GameObject* bagTemplate,
                                    const std::vector<Engine::Ref<Engine::GameObject>>& anchors) {
    const int stars = StarsEarned();
    const auto loot = RewardsOf(&RewardManager::QuestRewards::LootBoxRewards);
    std::vector<Engine::Ref<PostMatchVictoryStarLootScript>> bags(anchors.size());
    const auto* costs = MiscParams::HasInstance() ? &MiscParams::LootOpenCost() : nullptr;
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        if (!anchors[i] || !bagTemplate) {
            continue;
        }
        Engine::GameObject* made = Engine::Instantiate(bagTemplate, anchors[i]->transform());
        made->SetActive(true);
        auto* bag = made->GetComponent<PostMatchVictoryStarLootScript>();
        bags[i].Reset(bag);
        if (!bag) {
            continue;
        }
        // A bag past the price list cannot be bought: it shows no price.
        std::shared_ptr<ItemDataStrings> cost = costs && i < costs->size() ? (*costs)[i] : nullptr;
        // Stars cover the bags from the first one on: with 2 stars and 3 anchors the comparison is
        // false for bags 0 and 1 and true for bag 2. A bag past the end of the loot list gets a
        // null reward.
        bag->Populate(int(i), i < loot.size() ? loot[i] : nullptr, std::move(cost), int(i) >= stars,
                      Mode() == MatchMode::FF);
    }
    return bags;
}

// The match mode chooses the source: FC reads the fight card, PVP and FF give nothing, and other
// modes use the guaranteed list of the current quest rewards. A gap in the data makes the list
// shorter or empty; null entries are dropped on both paths that fill it.
std::vector<std::shared_ptr<RewardEntry>> PostMatchUtils::GetFirstTimeRewards() {
    std::vector<std::shared_ptr<RewardEntry>> out;
    const MatchMode mode = Mode();
    if (mode == MatchMode::FC) {
        // A card's match gives its tier's items of the match's place in the league.
        const QuestData* quest = MatchQuest();
        LeagueData* league = quest ? quest->League() : nullptr;
        auto* feature = Orv::GameFeatures::FightCardFeature::HasInstance() ? Orv::GameFeatures::FightCardFeature::Instance()
                                                                            : nullptr;
        const FightCard* card =
            feature && feature->Manager && league ? feature->Manager->GetFightCardOfLeagueID(league->ID()) : nullptr;
        const FightCardTierData* tier = card ? card->TierData() : nullptr;
        // The lookups above pass null along, so a missing quest, league, feature, manager or card
        // ends here. Past this line quest and league are known to be set, which the code below
        // relies on.
        if (!tier) {
            return out;
        }
        const auto& quests = league->Quests;
        const auto at = std::find_if(quests.begin(), quests.end(),
                                     [quest](const QuestData* q) { return q && q->ID() == quest->ID(); });
        // The place in the league selects the item list: the third quest has index 2 and takes
        // Items[2]. Items has its own length, so the index is checked against it as well as
        // against a quest that was not found.
        const std::size_t index = std::size_t(at - quests.begin());
        if (at == quests.end() || index >= tier->Items.size()) {
            return out;
        }
        for (const FightCardTierData::RewardItem& item : tier->Items[index]) {
            if (item.reward) {
                out.push_back(item.reward);
            }
        }
        return out;
    }
    if (mode == MatchMode::PVP || mode == MatchMode::FF) {
        return out;
    }
    // The entries can be moved out because RewardsOf returned a copy, which lives until the loop
    // ends.
    for (auto& entry : RewardsOf(&RewardManager::QuestRewards::GuaranteedRewards)) {
        if (entry) {
            out.push_back(std::move(entry));
        }
    }
    return out;
}

std::vector<Engine::GameObject*> PostMatchUtils::PopulateGuaranteedRewards(const Engine::GameObject* holderTemplate,
                                                                           Engine::Transform* root, bool isGuaranteed) {
    std::vector<Engine::GameObject*> made;
    if (!holderTemplate || !root) {
        return made;
    }
    // Null rewards are already dropped by GetFirstTimeRewards, so the loop needs no check. A
    // holder without the script is still returned, which keeps one object per reward in the same
    // order.
    for (const auto& reward : GetFirstTimeRewards()) {
        Engine::GameObject* holder = Engine::Instantiate(holderTemplate, root);
        if (auto* script = holder->GetComponent<PostMatchRewardHolderScript>()) {
            script->Populate(reward, true, isGuaranteed);
        }
        made.push_back(holder);
    }
    return made;
}

void PostMatchUtils::PopulateBaseRewards(const Engine::GameObject* holderTemplate, Engine::Transform* root) {
    if (!holderTemplate || !root) {
        return;
    }
    // This reads the list directly, so the match mode plays no part and null entries have to be
    // skipped here.
    for (const auto& reward : RewardsOf(&RewardManager::QuestRewards::BaseRewards)) {
        if (!reward) {
            continue;
        }
        Engine::GameObject* holder = Engine::Instantiate(holderTemplate, root);
        if (auto* script = holder->GetComponent<PostMatchRewardHolderScript>()) {
            script->Populate(reward, true, false);
        }
    }
}

void PostMatchUtils::PayToOpenLoot(int lootIndex, std::function<void(bool)> callback) {
    // Cleared before anything else, because the reply handler below takes resultRewardsReceived as
    // the sign that rewards came; a value left from an earlier opening would count for this one.
    resultRewardsReceived = false;
    resultRewards.clear();
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    auto* bus = OrvCore::KQMultiplayer::Instance();
    // Without a manager, session or bus the callback gets false before this call returns, so a
    // caller must be ready for it to run synchronously.
    if (!manager || !manager->session || !bus) {
        if (callback) {
            callback(false);
        }
        return;
    }
    const int talent = PlayerInfoScript::HasInstance()
                           ? PlayerInfoScript::Instance()->SaveData.ResourceData.GetTotalTalentOfWrestlersOnTeam(false)
                           : 0;
    auto op = Multiplayer::Multiplayer::OpenLockedLootBox(
        *manager->session, lootIndex, talent,
        [callback = std::move(callback)](bool success, const Engine::Json::Object*) {
            // A refusal arrives as a reply with the open message's negative code.
            const auto* b = OrvCore::KQMultiplayer::Instance();
            const auto* response = b ? b->GetMessageResponse(OrvCore::KQMPMessageType::OPEN_LOCKED_LOOT_BOX) : nullptr;
            // All four conditions have to hold. An errorCode of -1 gives false even when success
            // is true, and so does a code of 0 while resultRewardsReceived is still false, so the
            // rewards must have been recorded before this handler runs.
            const bool opened = success && response && response->errorCode >= 0 && resultRewardsReceived;
            if (callback) {
                callback(opened);
            }
        });
    // The bus is told to wait before the request goes out, so that a quick reply finds the wait
    // already in place.
    bus->BlockTillMessage(OrvCore::KQMPMessageType::OPEN_LOCKED_LOOT_BOX, nullptr, op);
    op->Execute();
}

// Both texts are worked out first and written once at the end, so a title with no source is
// blanked rather than left from before. Either label may be null.
void PostMatchUtils::GetTitles(Engine::TextLabel* title, Engine::TextLabel* subtitle) {
    std::string titleText, subtitleText;
    const MatchMode mode = Mode();
    if (mode == MatchMode::PVP || mode == MatchMode::FF) {
        // The opponents' characters joined as "A / B", kept as the title for when no opponent is
        // selected or no rival is claimed. It stays empty when no battle is registered.
        std::string names;
        if (BattleSceneRegistry::HasInstance() && BattleSceneRegistry::Instance()->BattleGame()) {
            for (const PlayerState* player :
                 IBattleGameExtensions::GetOpponentPlayers(*BattleSceneRegistry::Instance()->BattleGame())) {
                if (player && player->Character()) {
                    names += (names.empty() ? "" : " / ") + player->Character()->Name();
                }
            }
        }
        if (mode == MatchMode::PVP) {
            const auto& standing = OrvCore::MatchMessages::lastTournamentPlayerData;
            // A player without a standing is looked up as Unranked, and a league ID the table does
            // not know falls back to the same entry. If that is missing too, the subtitle stays
            // blank.
            const PVPLeaderboardData* league =
                PVPLeaderboardDataManager::Find(standing ? standing->leagueID : std::string("Unranked"));
            if (!league) {
                league = PVPLeaderboardDataManager::Find("Unranked");
            }
            subtitleText = league ? Upper(OrvCore::OrvLocalization::Get(league->LeagueName)) : std::string();
            const auto& opponent = PVPHubController::Instance().SelectedOpponent;
            titleText = opponent ? opponent->playerName : names;
        } else if (const FactionFeudManager* feud = &FactionFeudManager::Instance(); feud->curOpponentMatchup) {
            // The rival the player claimed names the result, under the rival team; without a
            // claim the side is named by its racers.
            const FactionFeudMatchup& matchup = *feud->curOpponentMatchup;
            SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
            // The session's ID comes first and the feud's own is the fallback. An empty ID or an
            // empty claim skips the lookup after it, so either one leaves member null and the
            // title falls to the racers' names.
            const std::string playerId =
                manager && manager->session ? manager->session->PlayerID : FactionFeudMember::PlayerID();
            const std::string claimed = playerId.empty() ? std::string() : matchup.GetMemberIDClaimedByMemberID(playerId);
            const FactionFeudMember* member = claimed.empty() ? nullptr : matchup.GetMemberByID(claimed);
            if (member) {
                titleText = member->name;
                subtitleText = matchup.factionName;
            } else {
                titleText = names;
            }
        }
    } else if (const QuestData* quest = MatchQuest()) {
        const std::string level = Upper(OrvCore::OrvLocalization::Get(quest->LevelName()));
        // A level number of 3 with the name Docks reads "3  -  DOCKS"; without a number the name
        // stands alone.
        titleText = quest->LevelNo().empty() ? level : quest->LevelNo() + "  -  " + level;
        if (mode == MatchMode::FC) {
            subtitleText = Upper(OrvCore::OrvLocalization::Get("!!NAV_TITLE_FIGHT_CLUB"));
        } else if (const LeagueData* league = quest->League()) {
            subtitleText = Upper(OrvCore::OrvLocalization::Get(league->BookName));
        }
    }
    if (title) {
        title->SetText(titleText);
    }
    if (subtitle) {
        subtitle->SetText(subtitleText);
    }
}

UIScreen* PostMatchUtils::GetScreen() {
    // The victory screen is looked for first, so it is the one returned should both be found.
    if (auto* victory = Engine::FindObjectOfType<PostMatchVictoryController>()) {
        return victory;
    }
    return Engine::FindObjectOfType<PostMatchDefeatController>();
}

bool PostMatchUtils::HasPendingUnlockFeature() {
    QFPVEProgressionData* progress = PVEProgressMessages::Progress();
    if (!progress) {
        return false;
    }
    // The search stops at the first type that is present. This list decides what counts as
    // pending, so a new kind of unlock has to be added here to be noticed.
    for (const char* type : {"unlock_book", "unlock_league", "unlock_difficulty", "clear_daily_league", "clear_hardmode",
                             "clear_allstars", "clear_character"}) {
        if (progress->GetUnlockFeature(type)) {
            return true;
        }
    }
    return false;
}
