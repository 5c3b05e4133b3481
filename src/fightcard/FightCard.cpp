/*
 * Builds the bot opponents for one card of a league and keeps the health they have left between
 * matches, so that a match can be handed its context. Construction takes the card row and its
 * league, then works out a list of talents, from the reward tier's span or from the player's
 * lineup as a feature gate decides, and deals it out over the quests in order. Lineup, tier and
 * joined state are read through the manager on demand, while opponents, health and winners are
 * held here by quest ID. Init must follow construction to bring in saved health and winners.
 */
#include "fightcard/FightCard.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "battle/model/GameStateData.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tables/QuestLoadoutDataManager.h"
#include "characters/CharacterItem.h"
#include "core/RJUtils.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/features/FeatureGateManager.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "factions/feud/FightCardSlotTemplateDataManager.h"
#include "fightcard/BotConstructionDataManager.h"
#include "fightcard/FightCardFeatureHooks.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"

namespace {

// A gate reads as closed until the feature gate manager is ready, so an early call takes the
// ungated path.
bool Gate(std::string_view name) { return FeatureGateManager::IsReady() && FeatureGateManager::IsFeatureActive(name); }
bool FormationsGate() { return Gate("gate_fightcard_formations"); }
bool RewardTiersGate() { return Gate("gate_fightcard_reward_tiers"); }

// Nearest integer, halves to even, as the talents are computed in single precision.
int RoundEven(float value) { return static_cast<int>(std::nearbyint(value)); }

// Points straight into the player's live save data, and is null while there is no player, which
// callers have to test.
QFPVEProgressionData* Progress() {
    return PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.PVEProgressionData : nullptr;
}

} // namespace

FightCard::FightCard(FightCardManager* owner, FightCardData* data) { BuildFrom(owner, data); }

// Rebuilds from the manager and row instead of copying members, so the new card has no health or
// winners until its own Init runs.
FightCard::FightCard(const FightCard& fightCard) { BuildFrom(fightCard.manager, fightCard.Data); }

// BuildOpponents comes last because it reads manager, Data, Tiers and League, partly through
// TierData and Tier. The row is dereferenced at once, so it must not be null.
void FightCard::BuildFrom(FightCardManager* owner, FightCardData* data) {
    manager = owner;
    Data = data;
    if (FightCardTiersDataManager::HasInstance()) {
        Tiers = FightCardTiersDataManager::Instance().GetTiersForID(data->TierID());
    }
    // An ID the template table lacks is skipped, so Slots may hold fewer than three entries and an
    // index into it need not match the slot number.
    if (!FormationsGate() && FightCardSlotTemplateDataManager::HasInstance()) {
        for (const std::string* id : {&data->SlotID_1, &data->SlotID_2, &data->SlotID_3}) {
            if (auto* slot = FightCardSlotTemplateDataManager::Instance().GetData(*id, true)) {
                Slots.push_back(slot);
            }
        }
    }
    League = data->League;
    EndTimestamp = League ? League->GetEndTimestamp(false) : 0;
    // The end time tells two runs of the same row apart: ID X ending at 1000 gives "X:1000", and a
    // card without a league gives "X:0".
    UniqueId = data->ID() + ":" + std::to_string(EndTimestamp);
    BuildOpponents();
}

// Running this again overwrites the health values the save names but keeps winners already
// recorded.
void FightCard::Init() {
    LoadOpponentHealth();
    LoadVictoriousSuperStars();
}

// ---- lineup and per-league state -----------------------------------------------------------------

const CharacterLoadoutItem* FightCard::Loadout() const {
    return manager && League ? manager->GetLeagueLoadout(League->ID()) : nullptr;
}

// True means not refused: with no manager or league nothing is stored and the answer is still
// true. Opponents already built stay as they are until BuildOpponents runs again.
bool FightCard::SetLoadout(const CharacterLoadoutItem* loadout) {
    if (Joined()) {
        Engine::Debug::LogError("changing loadout is not allowed whiled joined");
        return false;
    }
    if (manager && League) {
        manager->SetLeagueLoadout(League->ID(), loadout);
    }
    return true;
}

// With the formations gate closed the result has one entry per slot, null where the slot is empty
// or names nobody the player owns, so positions still match the slots.
std::vector<FightCard::CharacterPtr> FightCard::GetCharactersFromLoadout(const CharacterLoadoutItem* loadout) {
    std::vector<CharacterPtr> out;
    if (!loadout) {
        return out;
    }
    if (FormationsGate()) {
        return loadout->GetCharacterItems(false);
    }
    const QFResourceData* resources = Economy::Resources();
    if (!loadout->ItemIDs()) {
        return out;
    }
    for (const auto& slot : *loadout->ItemIDs()) {
        CharacterPtr found;
        if (slot && !slot->empty() && resources) {
            // Saved lineups name superstar groups, as every team does; a row id names the
            // character itself.
            for (const auto& owned : resources->Characters) {
                // The exact ID is searched for through the whole list first, so it beats a group
                // match that stands earlier.
                if (owned && owned->ID == *slot) {
                    found = owned;
                    break;
                }
            }
            for (const auto& owned : resources->Characters) {
                // Takes effect when the first search found nobody; of several owned characters in
                // one group, the first in list order is taken.
                if (!found && owned && owned->SSGroupID == *slot) {
                    found = owned;
                    break;
                }
            }
        }
        out.push_back(found);
    }
    return out;
}

std::vector<FightCard::CharacterPtr> FightCard::Characters() const { return GetCharactersFromLoadout(Loadout()); }

bool FightCard::Joined() const { return manager && League && manager->GetLeagueJoined(League->ID()); }

std::optional<std::string> FightCard::TransactionID() const {
    return manager && League ? manager->GetLeagueTransID(League->ID()) : std::nullopt;
}

int FightCard::UsedFreePlayCount() const { return manager && League ? manager->GetLeagueFreePlays(League->ID()) : 0; }

bool FightCard::FreePlaysAvailable() const { return UsedFreePlayCount() < Data->FreePlays; }

// While joined, the figure kept by the manager is used instead of a live sum over the lineup.
int FightCard::TotalTalent() const {
    if (Joined()) {
        return manager->GetLeagueTotalTalent(League->ID());
    }
    return GetTotalTalent(Characters());
}

// A joined card, or one under the reward-tier gate, uses the tier kept by the manager. Otherwise
// the tier follows from the lineup's talent: both ends of a row's span count, the first matching
// row wins, and a talent outside them all gives 1. With spans 0-499 and 500-999, a total of 500
// picks the second row.
int FightCard::Tier() const {
    if (Joined() || RewardTiersGate()) {
        return manager && League ? manager->GetLeagueTier(League->ID()) : 1;
    }
    const int talent = TotalTalent();
    for (const FightCardTierData* row : Tiers) {
        if (row->MinTalent <= talent && talent <= row->MaxTalent) {
            return row->Tier;
        }
    }
    return 1;
}

// With the gate closed, an unjoined card derives its tier from talent and would not read a stored
// one, hence the refusal.
bool FightCard::SetTier(int tier) {
    if (Joined() || !RewardTiersGate()) {
        Engine::Debug::LogError("Set tier is not allowed with this feature gate or while joined");
        return false;
    }
    if (manager && League) {
        manager->SetLeagueTier(League->ID(), tier);
    }
    return true;
}

FightCardTierData* FightCard::TierData() const {
    const int tier = Tier();
    for (FightCardTierData* row : Tiers) {
        if (row->Tier == tier) {
            return row;
        }
    }
    return nullptr;
}

// The shape depends on the formations gate: an object when open, an array of IDs when closed.
// Empty slots are written as empty strings to keep the positions, so A, nothing, B becomes
// ["A","","B"].
std::string FightCard::SerializeLoadoutAsJson() const {
    const CharacterLoadoutItem* loadout = Loadout();
    if (FormationsGate()) {
        Engine::Json::Object dict;
        if (loadout) {
            loadout->SaveToDict(dict);
        }
        return Engine::Json::Write(dict);
    }
    Engine::Json::Array ids;
    if (loadout && loadout->ItemIDs()) {
        for (const auto& slot : *loadout->ItemIDs()) {
            ids.emplace_back(slot.value_or(""));
        }
    }
    return Engine::Json::Write(ids);
}

// ---- time and listing ----------------------------------------------------------------------------

std::int64_t FightCard::GetTimeRemaining() const {
    if (!League) {
        return 0;
    }
    const std::int64_t now = OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc());
    // EndTimestamp is unsigned and 32 bits wide; widening it first lets a past end go negative and
    // be clamped. An end of 1000 at time 1010 gives -10, hence 0.
    return std::max<std::int64_t>(0, std::int64_t(EndTimestamp) - now);
}

bool FightCard::IsNew() const { return League && League->IsNew(); }

// The last quest for which a star count is reported decides: its own index without stars, the next
// one with stars. Counts of 3, 0 and none reported give 1. Once the final quest has stars the
// result equals the number of quests, so check it before using it as an index.
int FightCard::GetNextUnlockedQuestIndex() const {
    int result = 0;
    QFPVEProgressionData* progress = Progress();
    if (!League || !progress) {
        return result;
    }
    for (std::size_t i = 0; i < League->Quests.size(); ++i) {
        int stars = 0;
        if (progress->GetQuestStarCount(difficulty, League->Quests[i], stars)) {
            result = stars > 0 ? int(i) + 1 : int(i);
        }
    }
    return result;
}

// Empty slots are passed over, and one uninjured member is enough for false.
bool FightCard::CheckAllWrestlersInjured() const {
    if (!Joined() || !Loadout()) {
        return false;
    }
    for (const auto& c : Characters()) {
        if (c && !c->CalculateIsInjured()) {
            return false;
        }
    }
    return true;
}

void FightCard::RefreshWrestlerList() {
    // The stored lineup stays: the server's progress is what releases it.
}

// ---- opponents -----------------------------------------------------------------------------------

std::vector<int> FightCard::GenerateOpponentTalentsFromTierData(int minTalent, int maxTalent, int n) {
    std::vector<int> talents;
    if (n <= 0) {
        return talents;
    }
    // Dividing by n rather than n - 1 leaves the last value one step short of maxTalent before
    // rounding: 100 to 200 over 4 gives 100, 125, 150, 175.
    const float step = float(maxTalent - minTalent) / float(n);
    for (int i = 0; i < n; ++i) {
        talents.push_back(RoundEven(step * float(i) + float(minTalent)));
    }
    return talents;
}

// Takes the extremes from the sorted list itself. The empty test has to come first, as front and
// back need an element.
std::vector<int> FightCard::GenerateOpponentTalentsFromCharacters(std::vector<int> L, float f, int m, int s, int P,
                                                                  int n) {
    if (L.empty()) {
        return {};
    }
    std::stable_sort(L.begin(), L.end());
    const int lowest = L.front(), highest = L.back();
    return GenerateOpponentTalentsFromCharacters(std::move(L), lowest, highest, f, m, s, P, n);
}

// Lays out n talents that climb with one slope up to the lineup's largest gap and another beyond
// it. For L = 100, 120, 200, 210 with f = 1, m = 0, s = 5, P = 6 and n = 6, the result is 100,
// 133, 166, 199, 204, 209; the steps below follow this case.
std::vector<int> FightCard::GenerateOpponentTalentsFromCharacters(std::vector<int> L, int lowest, int highest,
                                                                  float f, int m, int s, int P, int n) {
    std::vector<int> talents;
    if (L.empty() || n <= 0) {
        return talents;
    }
    std::stable_sort(L.begin(), L.end());
    const int c = int(L.size());
    int k = 0, biggest = 0;
    for (int i = 1; i < c; ++i) {
        // k ends as the index just above the largest gap, here 2 for the jump from 120 to 200.
        // Equal gaps keep the earlier one, and a lineup of equal talents leaves k at 0.
        if (L[i] - L[i - 1] > biggest) {
            biggest = L[i] - L[i - 1];
            k = i;
        }
    }
    // Scales the gap's position from c lineup members to P points, rounding down: 6 * 3 / 4 = 4.
    // The first slope then covers the indexes below 4.
    const int q = (P * (k + 1)) / c;
    const int a = std::max(L[k], m);
    const int b = std::max(lowest, m);
    // The divisor falls back to 1 when q is below 2, which avoids dividing by zero. Here (200 -
    // 100) / 3 = 33, and s is the least slope allowed.
    const int slope1 = std::max((a - b) / (q >= 2 ? q - 1 : 1), s);
    int slope2 = slope1;
    if (q != P) {
        const int h = std::max(highest, m);
        int d = h - a;
        // Spreads the rise from the gap to the highest talent over the points left: (210 - 200) /
        // 2 = 5. With q below 2 the whole rise is used as the step.
        if (q >= 2 && P - q != 0) {
            d /= (P - q);
        }
        slope2 = std::max(d, s);
    }
    int sum = 0;
    for (int t : L) {
        sum += t;
    }
    // A lone opponent faces the whole lineup, so it starts from the summed talent (630 in the
    // example) instead of the lowest one.
    talents.push_back(RoundEven(f * float(n == 1 ? sum : b)));
    for (int i = 1; i < n; ++i) {
        // Adds to the value already rounded, so rounding carries forward: with f = 1.5 and a slope
        // of 5, 150 leads to 157.5, kept as 158, and then to 165.5, kept as 166.
        talents.push_back(RoundEven(f * float(i < q ? slope1 : slope2) + float(talents.back())));
    }
    return talents;
}

// Clears first, so it can be repeated after the lineup or tier changes; health already recorded is
// left alone.
void FightCard::BuildOpponents() {
    Opponents.clear();
    if (!League) {
        return;
    }
    const int n = League->GetOpponentCharacterCount();
    std::vector<int> talents;
    if (RewardTiersGate()) {
        if (const FightCardTierData* tier = TierData()) {
            talents = GenerateOpponentTalentsFromTierData(tier->MinTalent, tier->MaxTalent, n);
        } else if (!League->Quests.empty()) {
            Engine::Debug::LogError("DATA ERROR: fight card '" + Data->ID() + "' has no tier row for tier " +
                                    std::to_string(Tier()) + "; its opponents cannot be built");
        }
    } else {
        std::vector<CharacterPtr> lineup;
        for (const auto& character : Characters()) {
            // Empty slots have to go before the talents are read, because the loop below
            // dereferences each entry.
            if (character) {
                lineup.push_back(character);
            }
        }
        std::stable_sort(lineup.begin(), lineup.end(), CompareTalent);
        std::vector<int> lineupTalents;
        for (const auto& character : lineup) {
            lineupTalents.push_back(character->Talent);
        }
        talents = lineup.empty()
                      ? std::vector<int>{}
                      : GenerateOpponentTalentsFromCharacters(lineupTalents, GetLowestTalent(lineup),
                                                              GetHighestTalent(lineup), Data->FCDifficultyMod,
                                                              Data->MinTalentScore, Data->DefaultSlope,
                                                              Data->DefaultMaxPoint, n);
    }
    // Without talents (no lineup yet) the card has no opponents until it gets one.
    if (talents.empty()) {
        return;
    }
    // Counts on across waves and quests, so one list of talents runs through the whole league
    // rather than restarting at each quest.
    std::size_t next = 0;
    for (QuestData* quest : League->Quests) {
        Waves waves;
        if (const auto* questWaves = quest->Waves()) {
            for (const WaveData& wave : *questWaves) {
                std::vector<CharacterPtr> opponents;
                for (QuestLoadoutData* loadout : wave.Loadouts) {
                    // A slot whose loadout the table lacks makes no opponent; the health kept
                    // for the quest counts the same way.
                    if (!loadout) {
                        continue;
                    }
                    // Once the list is used up its last talent repeats: with 3 talents and 5
                    // loadouts the indexes are 0, 1, 2, 2, 2.
                    const int talent = talents[std::min(next, talents.size() - 1)];
                    ++next;
                    opponents.push_back(
                        BuildOpponent(loadout->CharacterID(), loadout->SkinVisualID(), 0, talent, *loadout));
                }
                waves.push_back(std::move(opponents));
            }
        }
        // A quest without waves still gets an entry, which keeps it apart from a quest the card
        // does not know.
        Opponents[quest->ID()] = std::move(waves);
    }
}

FightCard::CharacterPtr FightCard::BuildOpponent(const std::string& ID, const std::string& skinVisualID,
                                                 int skinCount, int talent,
                                                 const QuestLoadoutData& _loadout) const {
    (void)skinCount;
    const BotConstructionData* bot = nullptr;
    CharacterPtr opponent;
    if (BotConstructionDataManager::HasInstance()) {
        opponent =
            BotConstructionDataManager::Instance().BuildBaseSuperStar(Data->BotConstructID, ID, talent, bot);
    } else {
        opponent = CharacterItem::Create();
        opponent->Populate(ID, 0);
    }
    opponent->UpdateTrainerInfo(&_loadout.Trainers(), false);
    opponent->EquipOpponentSkin(skinVisualID);
    opponent->EquipOpponentAbilities(_loadout);
    opponent->PopulateWeapons(_loadout);
    // Tuning comes after trainers, skin, abilities and weapons are on. Without a bot row there are
    // no percentages to tune with, so it is left out.
    if (bot) {
        opponent->SetBotWrestler(talent, bot->GearPercentMod, bot->MovePercentMod);
    }
    opponent->IsBot = true;
    return opponent;
}

int FightCard::GetLowestTalent(const std::vector<CharacterPtr>& characters) {
    int lowest = INT_MAX;
    for (const auto& character : characters) {
        if (character) {
            lowest = std::min(lowest, character->Talent);
        }
    }
    return lowest;
}

int FightCard::GetHighestTalent(const std::vector<CharacterPtr>& characters) {
    int highest = 0;
    for (const auto& character : characters) {
        if (character) {
            highest = std::max(highest, character->Talent);
        }
    }
    return highest;
}

int FightCard::GetTotalTalent(const std::vector<CharacterPtr>& characters) {
    int sum = 0;
    for (const auto& character : characters) {
        sum += character ? character->Talent : 0;
    }
    return sum;
}

bool FightCard::CompareTalent(const CharacterPtr& a, const CharacterPtr& b) {
    return (a ? a->Talent : 0) < (b ? b->Talent : 0);
}

// An unknown quest or one without opponents gives 0. The average rounds halves to even: talents
// 100 and 101 give 100, and 101 and 102 give 102.
int FightCard::GetOpponentTalent(const std::string& questId, bool totalElseAverage) const {
    const auto it = Opponents.find(questId);
    if (it == Opponents.end()) {
        return 0;
    }
    int sum = 0, count = 0;
    for (const auto& wave : it->second) {
        for (const auto& opponent : wave) {
            if (opponent) {
                sum += opponent->Talent;
                ++count;
            }
        }
    }
    if (totalElseAverage) {
        return sum;
    }
    return count == 0 ? 0 : RoundEven(float(sum) / float(count));
}

// Anything without a record, including an index out of range, reads as full health, so an opponent
// not yet fought needs no entry.
float FightCard::GetOpponentHealthPercentageRemaining(const std::string& questID, int waveIndex, int oppIndex) const {
    if (FormationsGate()) {
        return 1.0f;
    }
    const auto it = HealthStatus.find(questID);
    if (it == HealthStatus.end() || waveIndex < 0 || waveIndex >= int(it->second.size())) {
        return 1.0f;
    }
    const auto& wave = it->second[std::size_t(waveIndex)];
    if (oppIndex < 0 || oppIndex >= int(wave.size())) {
        return 1.0f;
    }
    return wave[std::size_t(oppIndex)].PercentRemaining;
}

// Fills any gap before the given position. Setting wave 1, opponent 2 on a new quest leaves wave 0
// empty and gives opponents 0 and 1 of wave 1 full health.
void FightCard::SetOpponentHealth(const std::string& questID, int waveIndex, int oppIndex, float percentRemaining) {
    if (FormationsGate() || waveIndex < 0 || oppIndex < 0) {
        return;
    }
    auto& waves = HealthStatus[questID];
    while (int(waves.size()) <= waveIndex) {
        waves.emplace_back();
    }
    auto& wave = waves[std::size_t(waveIndex)];
    while (int(wave.size()) <= oppIndex) {
        wave.push_back({questID, int(wave.size()), 1.0f});
    }
    wave[std::size_t(oppIndex)] = {questID, oppIndex, percentRemaining};
}

// The saved values form one flat list over all waves of a quest. Despite the key's name they are
// stored as the share remaining. For loadouts A, missing, B in the first wave and C in the second,
// the values 0.5, 0, 1 go to A, B and C.
void FightCard::LoadOpponentHealth() {
    QFPVEProgressionData* progress = Progress();
    if (!League || !progress) {
        return;
    }
    for (QuestData* quest : League->Quests) {
        const QFPVEProgressionData::Tree* entry = progress->GetQuestDictInStatusList(difficulty, quest, false);
        const Engine::Json::Value* damage = entry ? entry->if_contains("opponent_damage") : nullptr;
        if (!damage || !damage->is_array()) {
            continue;
        }
        const Engine::Json::Array& values = damage->as_array();
        std::size_t flat = 0;
        const auto* waves = quest->Waves();
        // Over the opponents built, as the list sent after a match is: a slot whose loadout the
        // table lacks has no opponent and no value.
        for (std::size_t w = 0; waves && w < waves->size(); ++w) {
            int o = 0;
            for (const QuestLoadoutData* loadout : (*waves)[w].Loadouts) {
                if (!loadout) {
                    continue;
                }
                if (flat < values.size() && values[flat].is_number()) {
                    SetOpponentHealth(quest->ID(), int(w), o,
                                      static_cast<float>(values[flat].to_number<double>()));
                }
                // Both counters move even when the value was absent or not a number, so later
                // values still land on their own opponents.
                ++o;
                ++flat;
            }
        }
    }
}

// Winners are fresh characters populated from their IDs, not the player's owned ones; entries that
// are not strings are dropped.
void FightCard::LoadVictoriousSuperStars() {
    QFPVEProgressionData* progress = Progress();
    if (!League || !progress) {
        return;
    }
    for (QuestData* quest : League->Quests) {
        const QFPVEProgressionData::Tree* entry = progress->GetQuestDictInStatusList(difficulty, quest, false);
        const Engine::Json::Value* winners = entry ? entry->if_contains("winner_ids") : nullptr;
        if (!winners || !winners->is_array()) {
            continue;
        }
        std::vector<CharacterPtr> list;
        for (const auto& id : winners->as_array()) {
            if (id.is_string()) {
                CharacterPtr character = CharacterItem::Create();
                character->Populate(std::string(id.as_string()), 0);
                list.push_back(std::move(character));
            }
        }
        RecordPlayerVictory(quest->ID(), list);
    }
}

void FightCard::RecordPlayerVictory(const std::string& questID, const std::vector<CharacterPtr>& wrestlers) {
    // The first record for a quest stays, even an empty one; a later call for the same quest
    // changes nothing.
    VictoriousSuperStars.try_emplace(questID, wrestlers);
}

// Opponents with no health left are listed too, with 0 beside them, so the caller has to filter if
// it wants those still up.
std::vector<std::pair<FightCard::CharacterPtr, float>> FightCard::StandingOpponents(const std::string& questID) const {
    std::vector<std::pair<CharacterPtr, float>> out;
    const auto it = Opponents.find(questID);
    if (it == Opponents.end()) {
        return out;
    }
    for (std::size_t w = 0; w < it->second.size(); ++w) {
        for (std::size_t o = 0; o < it->second[w].size(); ++o) {
            out.emplace_back(it->second[w][o], GetOpponentHealthPercentageRemaining(questID, int(w), int(o)));
        }
    }
    return out;
}

// A null or unknown quest returns a bare state with neither mode nor quest set. Although const,
// the method sets the current HP on the card's own opponents, because the state shares those
// objects.
std::shared_ptr<GameStateData> FightCard::BuildGameStateData(QuestData* quest) const {
    auto state = std::make_shared<GameStateData>();
    const auto it = quest ? Opponents.find(quest->ID()) : Opponents.end();
    if (it == Opponents.end()) {
        return state;
    }
    const Waves& waves = it->second;
    if (!waves.empty() && !waves.front().empty() && waves.front().front()) {
        state->OpponentCharacter = waves.front().front();
        const float remaining = GetOpponentHealthPercentageRemaining(quest->ID(), 0, 0);
        state->OpponentCharacter->SetCurrentHP(RoundEven(remaining * float(state->OpponentCharacter->GetStat(0))));
    }
    std::vector<CharacterPtr> list;
    int beaten = 0;
    for (std::size_t w = 0; w < waves.size(); ++w) {
        // Counting an empty wave as beaten lets the match step over it.
        if (waves[w].empty()) {
            ++beaten;
            continue;
        }
        bool allDown = true;
        bool skipped = false;
        for (std::size_t o = 0; o < waves[w].size(); ++o) {
            const CharacterPtr& opponent = waves[w][o];
            // A missing opponent or one whose stat 0 is zero ends its wave early: the rest of that
            // wave is not listed, and the wave does not count as beaten.
            if (!opponent || opponent->GetStat(0) == 0) {
                skipped = true;
                break;
            }
            const float remaining = GetOpponentHealthPercentageRemaining(quest->ID(), int(w), int(o));
            const float hp = remaining * float(opponent->GetStat(0));
            opponent->SetCurrentHP(RoundEven(hp));
            list.push_back(opponent);
            // Tests the value before rounding: 0.001 of 400 is 0.4, which sets 0 HP but still
            // keeps the wave from counting as beaten.
            allDown = allDown && hp <= 0.0f;
        }
        if (!skipped && allDown) {
            ++beaten;
        }
    }
    // Copies no more than the state has room for; opponents past that are dropped.
    for (std::size_t i = 0; i < list.size() && i < state->OpponentCharacters.size(); ++i) {
        state->OpponentCharacters[i] = list[i];
    }
    FightCardFeatureHooks::EnsureInstalled();
    if (FightCardFeatureHooks::opponentTeam) {
        const FightCardFeatureHooks::OpponentTeam team = FightCardFeatureHooks::opponentTeam(quest);
        state->OpponentFavoriteCharacterCategory = const_cast<CharacterCategoryData*>(team.team);
        state->OpponentFormation = const_cast<FormationData*>(team.formation);
        state->OpponentCostume = const_cast<CostumeData*>(team.costume);
    }
    state->matchMode = MatchMode::FC;
    state->SetActiveQuest(quest, League);
    // The count of beaten waves doubles as the index of the wave to fight, which relies on waves
    // falling in order: one cleared wave of three gives index 1.
    state->CurrentWave = beaten;
    state->NextQuests.clear();
    if (League) {
        const auto at = std::find(League->Quests.begin(), League->Quests.end(), quest);
        // The end test on the left must hold before at + 1 may be formed. The last quest of the
        // league gets no next quest.
        if (at != League->Quests.end() && at + 1 != League->Quests.end()) {
            state->NextQuests.push_back(*(at + 1));
        }
    }
    return state;
}

void FightCard::ApplyQuitState(bool isQuit) {
    (void)isQuit;
    // LoadOpponentHealth overwrites single values without clearing, so the old run's health has to
    // be dropped here or it could show through in the next.
    FlushOpponentHealth();
    // The server has let the lineup go, but the card still reads as joined until the refreshed
    // progress comes, so SetLoadout would refuse. That progress names no lineup for a card left,
    // and values it does not name are kept: refused here, the quit run's lineup would stay with
    // the card for good. It is dropped past the joined guard.
    if (manager && League) {
        manager->SetLeagueLoadout(League->ID(), nullptr);
    }
    QFPVEProgressionData::RefreshPVEProgress(nullptr);
}

// Call this before ApplyQuitState: the filled slots are counted from the stored lineup, which that
// method removes.
void FightCard::SendFightCardEndAnalytics(bool isQuit) const {
    auto* analytics = QFAnalyticsManager::IfPresent();
    if (!analytics || !Data) {
        return;
    }
    int filled = 0;
    for (const auto& character : Characters()) {
        filled += character ? 1 : 0;
    }
    const FightCardTierData* tier = TierData();
    analytics->TrackFightCard(isQuit ? QFAnalyticsManager::FightCardProgress::forfiet : QFAnalyticsManager::FightCardProgress::end,
                              TransactionID().value_or(""), Data->ID(), Tier(), filled, TotalTalent(), std::nullopt,
                              tier ? std::optional<int>(tier->TicketCost) : std::nullopt);
}
