/*
 * Answers questions about a quest from its tersely named columns: its league, opponents, slot
 * rules, rewards, costs and map icons. Most answers that need parsing or a lookup are worked out
 * on first use and kept in a cache on the row, so a column changed later does not alter an answer
 * already given. At load the rows are sorted, given their difficulty, handed to their league and
 * then checked, in that order. Each table is indexed by its place in the load order, which the
 * lookups by difficulty rely on. The shared helpers merge a quest's item needs per currency for
 * the price labels.
 */
#include "campaign/tables/QuestDataManager.h"

#include <algorithm>
#include <cctype>

#include "battle/model/GameStateData.h"
#include "campaign/tables/CampaignText.h"
#include "campaign/tables/QuestStatDifficultyDataManager.h"
#include "characters/CharacterItem.h"
#include "core/ColumnSet.h"
#include "core/ReaderErrors.h"
#include "core/data/TableInstance.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "gear/economy/RewardEntry.h"
#include "session/player/QFPVEProgressionData.h"
#include "ui/UIAssets.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"
#include "engine/ui/Text.h"

template class OrvCore::DataManagerCore<QuestDataManager, QuestData>;
template class OrvCore::DataManagerV2<QuestDataManager, QuestData>;

namespace {

GachaWeightTable* FirstOf(const std::vector<GachaWeightTable*>& tables) {
    return tables.empty() ? nullptr : tables.front();
}

} // namespace

// Values the row works out once and keeps until the tables are loaded again.
struct QuestData::Cache {
    // The flags tell "looked up and found nothing" from "not looked up yet", so a missing league
    // or an empty column is not worked out again on each call.
    bool leagueResolved = false;
    LeagueData* league = nullptr;
    bool battleBGResolved = false;
    BattleBackgroundData* battleBG = nullptr;
    // No flag is needed here: an empty optional means not computed yet. The same holds for
    // opponentTalent and icons.
    std::optional<int> teamSize;
    bool dropsBuilt = false;
    std::optional<std::vector<RewardPtr>> drops;
    bool featuredBuilt = false;
    RewardPtr featured;
    bool itemsBuilt = false;
    std::optional<std::vector<ItemDataStrings>> itemRequirements;
    std::optional<std::vector<ItemDataStrings>> costs;
    bool wavesBuilt = false;
    std::optional<std::vector<WaveData>> waves;
    bool requirementsBuilt = false;
    std::optional<std::vector<std::optional<std::string>>> requirements;
    // The summed power of the first wave's opponents and their number, once computed.
    std::optional<std::pair<int, int>> opponentTalent;
    std::optional<std::vector<LocationIconPlacement>> icons;
};

// Constructor and destructor are defined below Cache, because destroying the member that owns it
// needs the complete type.
QuestData::QuestData() = default;
QuestData::~QuestData() = default;

QuestData::Cache& QuestData::Cached() const {
    // The cache is made on first use, from const readers too. The fill takes no lock, so one row
    // must not be read from several threads at once.
    if (!cache_) {
        cache_ = std::make_unique<Cache>();
    }
    return *cache_;
}

int QuestData::CompareTo(const QuestData& other) const {
    // Only the sign of the result counts. Rows of one league end up side by side, ordered by o,
    // and QuestID settles a tie, so the order does not hang on how the file lists them.
    if (const int league = a0.compare(other.a0)) {
        return league;
    }
    if (o != other.o) {
        return o < other.o ? -1 : 1;
    }
    return QuestID.compare(other.QuestID);
}

// ---- columns ----------------------------------------------------------------------------------------

LeagueData* QuestData::League() const {
    Cache& cache = Cached();
    if (!cache.leagueResolved) {
        // The flag is set before the lookup, so a miss is kept as well. The league table must
        // therefore be there before the first call, which IndexRows makes while the quests load.
        cache.leagueResolved = true;
        cache.league = !a0.empty() && LeagueDataManager::HasInstance()
                           ? LeagueDataManager::Instance().GetData(a0, true)
                           : nullptr;
    }
    return cache.league;
}

std::vector<int> QuestData::StarRatingThresholds() const {
    std::vector<int> thresholds;
    if (sta.empty()) {
        return thresholds;
    }
    CampaignText::ForEachTrimmed(sta, ',', [&](std::string_view part) {
        // A part that is no integer is left out and the rest close up: "10,x,30" gives 10 and 30,
        // so 30 becomes the second threshold. PostLoad reports such a row.
        if (const auto value = CampaignText::ParseInt(part)) {
            thresholds.push_back(*value);
        }
    });
    return thresholds;
}

std::string QuestData::TrackDropsCurrencyID() const {
    // The text before the first colon is the currency: "Coins:20" gives "Coins". Without a colon
    // find returns npos and substr takes the whole text.
    const std::string currency = td.substr(0, td.find(':'));
    // The id is used only when the currency table knows it; an empty or unknown one, or a missing
    // table, falls back to the default currency.
    if (!currency.empty() && CurrencyDataManager::HasInstance() &&
        CurrencyDataManager::Instance().GetData(currency, true)) {
        return currency;
    }
    return ItemDataStrings::DEFAULT_CURRENCY;
}

// Nothing is drawn here: the result is the group that lg names, the same on each call, or null
// when the column is empty or the table is not there.
QuestLoadoutGroupData* QuestData::RandomLoadoutGroup() const {
    if (lg.empty() || !QuestLoadoutGroupDataManager::HasInstance()) {
        return nullptr;
    }
    return QuestLoadoutGroupDataManager::Instance().GetData(lg, true);
}

int QuestData::PlayerTeamSize() const {
    // No a2 column answers -1, which QuestRequirements tests for; it is not the same as a size of
    // 0.
    if (!a2) {
        return -1;
    }
    Cache& cache = Cached();
    if (!cache.teamSize) {
        // "Single" gives 1, "TagTeam" gives 5 and a number such as "3" gives itself. Any other
        // text reads as 0. The two words are matched with their exact letter case.
        cache.teamSize = *a2 == "Single" ? 1 : *a2 == "TagTeam" ? 5 : GetIntValue(*a2);
    }
    return *cache.teamSize;
}

// ---- the track --------------------------------------------------------------------------------------

BattleBackgroundData* QuestData::GetBackgroundData() const {
    // The track comes from trk and is looked up on each call. It is separate from BattleBG, which
    // reads g0, caches its result and falls back to a default row.
    if (!BattleBackgroundDataManager::HasInstance()) {
        return nullptr;
    }
    return BattleBackgroundDataManager::Instance().GetData(trk, true);
}

std::optional<std::string> QuestData::TrackName() const {
    const BattleBackgroundData* track = GetBackgroundData();
    return track ? std::optional<std::string>(track->Name()) : std::nullopt;
}

std::optional<std::string> QuestData::TrackPrefab() const {
    const BattleBackgroundData* track = GetBackgroundData();
    return track ? track->MainPrefab() : std::nullopt;
}

std::optional<std::string> QuestData::TrackPropPrefab() const {
    const BattleBackgroundData* track = GetBackgroundData();
    return track ? track->PropPrefab() : std::nullopt;
}

std::optional<std::string> QuestData::TrackThumbnail() const {
    const BattleBackgroundData* track = GetBackgroundData();
    return track ? std::optional<std::string>(track->Image()) : std::nullopt;
}

int QuestData::TrackDifficulty() const {
    const BattleBackgroundData* track = GetBackgroundData();
    // A quest without a known track counts as difficulty 1, not 0.
    return track ? track->Difficulty() : 1;
}

BattleBackgroundData* QuestData::BattleBG() const {
    Cache& cache = Cached();
    if (!cache.battleBGResolved) {
        // Marked as resolved first, so a missing background is logged once and not on each read.
        cache.battleBGResolved = true;
        if (BattleBackgroundDataManager::HasInstance()) {
            auto& backgrounds = BattleBackgroundDataManager::Instance();
            cache.battleBG = backgrounds.GetData(g0, true);
            if (!cache.battleBG) {
                Engine::Debug::LogError("DATA ERROR: quest battle background data is missing: " + g0 +
                                        ". Using default.");
                // Row 0 of the table stands in for an unknown g0, so callers get a background
                // wherever the table has a first row. Null is still possible when the background
                // manager does not exist.
                cache.battleBG = backgrounds.GetData(0);
            }
        }
    }
    return cache.battleBG;
}

int QuestData::StatDifficultyRating() const {
    return QuestStatDifficultyDataManager::Instance().GetStatDifficultyRating(float(stt));
}

// ---- rewards and costs ------------------------------------------------------------------------------

const std::vector<QuestData::RewardPtr>* QuestData::GuaranteedDrops() const {
    Cache& cache = Cached();
    if (!cache.dropsBuilt) {
        cache.dropsBuilt = true;
        if (!c.empty()) {
            const LeagueData* league = League();
            const bool fightCard = league && league->IsFightCard;
            // The list exists from here on, even if the skips below leave it empty. Null from this
            // method means that c has no entries at all, so callers must tell the two apart.
            cache.drops.emplace();
            for (const std::string& entry : c) {
                // The fight card hands out its own reward tables.
                if (fightCard && entry.starts_with(PREFIX_FC_REWARD)) {
                    continue;
                }
                // An entry whose text yields no reward is dropped, so positions in the result need
                // not match those in c.
                if (RewardPtr reward = CreateRewardEntry(entry)) {
                    cache.drops->push_back(std::move(reward));
                }
            }
        }
    }
    return cache.drops ? &*cache.drops : nullptr;
}

std::vector<QuestData::RewardPtr> QuestData::CurrencyRewards() const {
    std::vector<RewardPtr> rewards;
    // Uses the item id form of CreateRewardEntry with b5 as the amount. The entry is made anew on
    // each call, unlike the drops and the featured reward, which are shared from the cache.
    if (RewardPtr xp = CreateRewardEntry("PlayerRankXP", b5, 0, 0, PosterUsageType::None, 0)) {
        rewards.push_back(std::move(xp));
    }
    return rewards;
}

QuestData::RewardPtr QuestData::FeaturedReward() const {
    Cache& cache = Cached();
    if (!cache.featuredBuilt) {
        cache.featuredBuilt = true;
        // An empty fr and a text that yields no reward both end as null, and that null is kept
        // too.
        cache.featured = fr.empty() ? nullptr : CreateRewardEntry(fr);
    }
    return cache.featured;
}

// The parameter is a reference to an array of exactly three pointers, so a call with another
// number of columns does not compile. Empty and unknown ids are left out, so a table's position in
// the result does not tell which column named it.
std::vector<GachaWeightTable*> QuestData::TablesOf(const std::string* const (&ids)[3]) const {
    std::vector<GachaWeightTable*> tables;
    for (const std::string* id : ids) {
        if (id->empty() || !GachaWeightDataManager::HasInstance()) {
            continue;
        }
        if (GachaWeightTable* table = GachaWeightDataManager::Instance().GetData(*id, true)) {
            tables.push_back(table);
        }
    }
    return tables;
}

std::vector<GachaWeightTable*> QuestData::WeightsTables() const {
    const std::string* const ids[3] = {&c1, &c2, &c3};
    return TablesOf(ids);
}

GachaWeightTable* QuestData::WeightsTable() const {
    // An empty c1 answers null even if c2 or c3 names a table. If c1 is set but unknown, the first
    // table found through c2 or c3 is returned. BaseRewardWeightsTable follows the same rule with
    // e1, e2 and e3.
    return c1.empty() ? nullptr : FirstOf(WeightsTables());
}

std::vector<GachaWeightTable*> QuestData::BaseRewardWeightsTables() const {
    const std::string* const ids[3] = {&e1, &e2, &e3};
    return TablesOf(ids);
}

GachaWeightTable* QuestData::BaseRewardWeightsTable() const {
    return e1.empty() ? nullptr : FirstOf(BaseRewardWeightsTables());
}

std::optional<std::vector<ItemDataStrings>> QuestData::ItemsOf(const std::string& text) const {
    // An empty column gives none, while a text without items gives an empty list. ItemRequirement
    // and QuestCost check for both before they take the first item.
    if (text.empty()) {
        return std::nullopt;
    }
    std::vector<ItemDataStrings> items;
    for (ItemDataStrings item : ItemDataStrings::Parse(this, text)) {
        items.push_back(std::move(item));
    }
    return items;
}

const std::vector<ItemDataStrings>* QuestData::ItemRequirements() const {
    Cache& cache = Cached();
    if (!cache.itemsBuilt) {
        // One flag covers both columns: c10 and c12 are always parsed together, and QuestCosts
        // depends on that.
        cache.itemsBuilt = true;
        cache.itemRequirements = ItemsOf(c10);
        cache.costs = ItemsOf(c12);
    }
    return cache.itemRequirements ? &*cache.itemRequirements : nullptr;
}

const ItemDataStrings* QuestData::ItemRequirement() const {
    const auto* items = ItemRequirements();
    return items && !items->empty() ? &items->front() : nullptr;
}

const std::vector<ItemDataStrings>* QuestData::QuestCosts() const {
    // Called only for its effect: it fills cache.costs. Without it, costs asked for before the
    // requirements would look absent.
    ItemRequirements();
    const Cache& cache = Cached();
    return cache.costs ? &*cache.costs : nullptr;
}

const ItemDataStrings* QuestData::QuestCost() const {
    const auto* items = QuestCosts();
    return items && !items->empty() ? &items->front() : nullptr;
}

// ---- opponents and slots ----------------------------------------------------------------------------

const std::vector<WaveData>* QuestData::Waves() const {
    Cache& cache = Cached();
    if (!cache.wavesBuilt) {
        // A row describes a single wave, built from b with g0 as its background and h0 and h1 as
        // its narratives. The quest's difficulty must be set before the first call, since it picks
        // the loadout table and the result is kept.
        cache.wavesBuilt = true;
        if (!b.empty()) {
            WaveData wave;
            wave.BackgroundID = g0;
            wave.PreWaveNarrative = h0;
            wave.PostWaveNarrative = h1;
            for (const std::string& loadoutId : b) {
                // An empty id takes no slot, but an unknown one leaves a null in its place. With b
                // holding "A", "" and an unknown "X", the wave gets two slots: A's loadout and
                // null. Readers of Loadouts must check for null.
                if (loadoutId.empty()) {
                    continue;
                }
                wave.Loadouts.push_back(GetQuestData(loadoutId, Difficulty()));
                if (!wave.Loadouts.back()) {
                    Engine::Debug::LogError(
                        "DATA ERROR: quest '" + ID() + "' names the loadout '" + loadoutId +
                        "', which its difficulty's loadout table lacks; its slot stays empty");
                }
            }
            cache.waves.emplace();
            cache.waves->push_back(std::move(wave));
        }
    }
    return cache.waves ? &*cache.waves : nullptr;
}

const std::vector<QuestLoadoutData*>* QuestData::SetLoadouts() const {
    const auto* waves = Waves();
    return waves && !waves->empty() ? &waves->front().Loadouts : nullptr;
}

QuestLoadoutData* QuestData::SetLoadout() const {
    const auto* loadouts = SetLoadouts();
    // Null can mean no waves, a wave without slots, or a first slot whose loadout was not found.
    return loadouts && !loadouts->empty() ? loadouts->front() : nullptr;
}

const std::vector<std::optional<std::string>>* QuestData::QuestRequirements() const {
    Cache& cache = Cached();
    // The flag is set only for a filled c5. With an empty c5 the cached value is returned as it
    // is, which is none unless SetQuestRequirements has supplied rules.
    if (!cache.requirementsBuilt && !c5.empty()) {
        cache.requirementsBuilt = true;
        const int teamSize = PlayerTeamSize();
        if (teamSize < 0) {
            // Slots cannot be made without a team size: the quest has no slot rules.
            Engine::Debug::LogError("DATA ERROR: quest '" + ID() +
                                    "' sets its slot requirements \"c5\" without a " +
                                    "player team size \"a2\"; they are ignored");
            // The built flag is already set, so the error is logged once and later calls return
            // null quietly.
            return nullptr;
        }
        const std::vector<std::string> parts = CampaignText::SplitTrimmed(c5);
        // A mismatch is only reported; the slots are still made from the parts there are.
        if (int(parts.size()) != teamSize) {
            Engine::Debug::LogError("PlayerTeamSize and GroupRequirement do not match!\nQuest ID:\t" + ID() +
                                    "\nPlayerTeamSize:\t" + std::to_string(teamSize) +
                                    "\nStableGroupRequirement:\t" + std::to_string(parts.size()));
        }
        // The team size decides the number of slots, not the text, so surplus parts are ignored.
        std::vector<std::optional<std::string>> slots(static_cast<std::size_t>(teamSize));
        // A missing slot rule is copied from the first part, except when that part starts with one
        // of these prefixes. For a team of 3, "A,B" gives A, B, A, while "SS_A" fills the first
        // slot and leaves the other two open.
        const bool firstIsOneOnly = parts[0].starts_with("SS_") || parts[0].starts_with("Trainer:");
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (i < parts.size()) {
                slots[i] = parts[i];
            } else if (!firstIsOneOnly) {
                slots[i] = parts[0];
            }
            // The word "any" becomes an empty slot, the same form as a slot without a rule, so
            // later code has one case to test. The comparison is case-sensitive.
            if (slots[i] == "any") {
                slots[i].reset();
            }
        }
        cache.requirements = std::move(slots);
    }
    return cache.requirements ? &*cache.requirements : nullptr;
}

std::optional<std::vector<std::string>> QuestData::GetQuestRequirements(int slotIndex) const {
    // Reads the cached slots without building them, so QuestRequirements or SetQuestRequirements
    // must have run first; until then each slot answers none. An open slot and an index out of
    // range answer none as well.
    const Cache& cache = Cached();
    if (!cache.requirements || slotIndex < 0 || slotIndex >= int(cache.requirements->size())) {
        return std::nullopt;
    }
    const auto& slot = (*cache.requirements)[std::size_t(slotIndex)];
    return slot ? GetCommaSeparatedStrings(*slot) : std::nullopt;
}

void QuestData::SetQuestRequirements(std::vector<std::optional<std::string>> requirements) {
    Cache& cache = Cached();
    cache.requirements = std::move(requirements);
    // Marks the slots as built, otherwise the next QuestRequirements call would parse c5 over the
    // rules set here.
    cache.requirementsBuilt = true;
}

QuestLoadoutData* QuestData::GetQuestData(std::string_view loadoutId, int difficulty) const {
    if (int(QuestLoadoutDataManagerShared::DataDict().size()) < difficulty) {
        Engine::Debug::LogError(Engine::Format("DATA ERROR: '{0}' has no matching QuestLoadouts json",
                                               GetParentFilePath().value_or("")));
        return nullptr;
    }
    // Only an ArgumentException becomes null, which Waves then reports with the quest's id. Other
    // exceptions go on to the caller.
    try {
        return QuestLoadoutDataManagerShared::GetDataWithDifficulty(loadoutId, difficulty);
    } catch (const OrvCore::ArgumentException&) {
        return nullptr;
    }
}

XvYMatchType QuestData::GetXvYMatchType(bool inBattle) const {
    int playerSize = PlayerTeamSize();
    const LeagueData* league = League();
    // In a fight-card battle the player side is counted from the team actually chosen, skipping
    // its empty places, and a2 is not used. Outside battle, or without player info, the size from
    // the column stands.
    if (inBattle && league && league->IsFightCard && PlayerInfoScript::HasInstance()) {
        const auto& team = PlayerInfoScript::Instance()->StateData.PlayerCharacters;
        playerSize = int(std::count_if(team.begin(), team.end(), [](const auto& c) { return c != nullptr; }));
    }
    std::vector<int> waveSizes;
    if (const auto* waves = Waves()) {
        for (const WaveData& wave : *waves) {
            waveSizes.push_back(wave.LoadoutCount());
        }
    }
    // A quest without waves is described as one wave of size 0, so the match type gets at least
    // one opponent size.
    if (waveSizes.empty()) {
        waveSizes.push_back(0);
    }
    return XvYMatchType(playerSize, std::move(waveSizes));
}

int QuestData::GetOpponentCharacterCount(int waveIndex) const {
    const auto* waves = Waves();
    // A wave index out of range or a wave without loadouts falls back to the player's team size: a
    // quest for 3 with no opponents set answers 3. Without a2 that fallback is -1.
    if (waves && waveIndex >= 0 && waveIndex < int(waves->size()) &&
        (*waves)[std::size_t(waveIndex)].LoadoutCount() >= 1) {
        return (*waves)[std::size_t(waveIndex)].LoadoutCount();
    }
    return PlayerTeamSize();
}

bool QuestData::ContainsDumbAI() const {
    if (const auto* waves = Waves()) {
        for (const WaveData& wave : *waves) {
            for (const QuestLoadoutData* loadout : wave.Loadouts) {
                // A negative AI level is the mark looked for, in any wave. Slots whose loadout is
                // missing are passed over.
                if (loadout && loadout->AILevel() < 0) {
                    return true;
                }
            }
        }
    }
    return false;
}

std::vector<QuestData::CharacterPtr> QuestData::GetWrestlerListForEnterQuest() const {
    std::vector<CharacterPtr> characters;
    if (!PlayerInfoScript::HasInstance()) {
        return characters;
    }
    const QFResourceData& resources = PlayerInfoScript::Instance()->SaveData.ResourceData;
    // The list is copied, so the recruits added below do not end up in the player's save.
    characters = resources.Characters;
    for (const auto& [poster, count] : resources.Posters) {
        // Each poster held adds one temporary character, whatever the count: 3 copies of a poster
        // still add a single entry. Posters with a count below 1 or with no character to recruit
        // add none.
        if (poster && count >= 1 && poster->CharacterToRecruit) {
            CharacterPtr recruit = CharacterItem::Create();
            recruit->Populate(poster->CharacterToRecruit->ID(), 0);
            characters.push_back(std::move(recruit));
        }
    }
    return characters;
}

bool QuestData::CanFightThisMatch(const std::vector<CharacterPtr>& characters) const {
    const auto* requirements = QuestRequirements();
    if (!requirements) {
        return true;
    }
    const int withRequirement = int(std::count_if(requirements->begin(), requirements->end(),
                                                  [](const auto& slot) { return slot.has_value(); }));
    // If fewer slots have a rule than the team has members, the answer is yes without looking at
    // the characters. For a team of 3 with rules on two slots, the loop below is not reached.
    if (withRequirement < PlayerTeamSize()) {
        return true;
    }
    // Marks the characters already used, so that one character cannot meet two slots. Each slot
    // takes the first unused character in list order that fits, and keeps it.
    std::vector<bool> taken(characters.size(), false);
    for (const auto& slot : *requirements) {
        if (!slot) {
            continue;
        }
        bool met = false;
        for (std::size_t i = 0; i < characters.size() && !met; ++i) {
            if (!taken[i] && characters[i] && characters[i]->CanHeFightThisMatch(*slot)) {
                taken[i] = true;
                met = true;
            }
        }
        if (!met) {
            // One slot with a rule that nobody left can meet is enough to refuse the match.
            return false;
        }
    }
    return true;
}

int QuestData::GetRecommendedTalentScore(bool average) const {
    Cache& cache = Cached();
    if (!cache.opponentTalent) {
        const auto* loadouts = SetLoadouts();
        int sum = 0;
        int count = 0;
        for (const QuestLoadoutData* loadout : loadouts ? *loadouts : std::vector<QuestLoadoutData*>{}) {
            if (loadout) {
                // A whole character is built from the loadout just to read its Talent, which is
                // why the sum is worth caching. Missing loadouts count neither in the sum nor in
                // the number.
                sum += CharacterFromLoadout(*loadout)->Talent;
                ++count;
            }
        }
        // Returns before the division below could meet a zero count. Nothing is cached here, so
        // the next call tries again.
        if (count == 0) {
            return 0;
        }
        // Both forms are answered from the one computation, whichever is asked first.
        cache.opponentTalent = std::make_pair(sum, count);
    }
    // The average is an integer division that drops the fraction: a sum of 101 over 2 opponents
    // gives 50.
    return average ? cache.opponentTalent->first / cache.opponentTalent->second : cache.opponentTalent->first;
}

QuestData::CharacterPtr QuestData::CharacterFromLoadout(const QuestLoadoutData& loadout) {
    // Each call makes a new character, so a caller may change it without touching the loadout's
    // other users.
    CharacterPtr character = CharacterItem::Create();
    character->Populate(loadout, false);
    return character;
}

std::vector<QuestData::CharacterPtr> QuestData::CreateCharactersFromSetLoadouts() const {
    std::vector<CharacterPtr> characters;
    if (const auto* loadouts = SetLoadouts()) {
        for (const QuestLoadoutData* loadout : *loadouts) {
            // A missing loadout stays in the list as null, so that index i here is still slot i of
            // the first wave.
            characters.push_back(loadout ? CharacterFromLoadout(*loadout) : nullptr);
        }
    }
    return characters;
}

// ---- place in the league ----------------------------------------------------------------------------

int QuestData::GetNodeNumberInLeague() const {
    const LeagueData* league = League();
    return league ? league->GetNodeNumberFromQuest(Difficulty(), this) : -1;
}

QuestData* QuestData::GetPrevious() const {
    const LeagueData* league = League();
    if (!league) {
        return nullptr;
    }
    const int node = GetNodeNumberInLeague();
    // Nodes count from 1, so any later node simply steps back: node 4 gives node 3 of the same
    // league and difficulty.
    if (node > 1) {
        return league->GetQuestByNodeNumber(Difficulty(), node - 1);
    }
    // Only the first node of a book league can go on to the chapter before it. Any other league
    // ends here, and so does a quest the league does not number, whose node is not 1.
    if (node != 1 || !league->IsBook()) {
        return nullptr;
    }
    const auto* chapters = LeagueDataManager::GetLeagueListByBookID(league->BookID);
    if (!chapters) {
        return nullptr;
    }
    const auto at = std::find(chapters->begin(), chapters->end(), league);
    // The first chapter has nothing before it, and a league absent from its book's list has no
    // place to step back from. This test must come before the at - 1 below, which would otherwise
    // leave the list.
    if (at == chapters->end() || at == chapters->begin()) {
        return nullptr;
    }
    // The first quest of the second chapter is preceded by the last quest of the first chapter at
    // the same difficulty.
    return (*(at - 1))->GetLastQuest(Difficulty());
}

const std::vector<LocationIconPlacement>& QuestData::LocationIcons() const {
    Cache& cache = Cached();
    if (!cache.icons) {
        cache.icons.emplace();
        // The first column decides whether there are icons at all: with i1 empty, values in the
        // other columns are ignored.
        if (!i1.empty()) {
            const std::string* const columns[5] = {&i1, &i2, &i3, &i4, &i5};
            std::vector<std::string> parts[5];
            std::size_t count = 0;
            // Columns may differ in length. The longest one sets the number of icons, and the
            // shorter ones are filled with defaults.
            for (std::size_t k = 0; k < 5; ++k) {
                parts[k] = CampaignText::SplitTrimmed(*columns[k]);
                count = std::max(count, parts[k].size());
            }
            const std::vector<std::string> scales = CampaignText::SplitTrimmed(i6);
            // The scales are a flat list of x and y pairs, so half their number, rounded up, is
            // the icons they cover: 3 scales give (3 + 1) / 2 = 2.
            count = std::max(count, (scales.size() + 1) / 2);
            auto text = [&](std::size_t k, std::size_t j) {
                return j < parts[k].size() ? parts[k][j] : std::string();
            };
            // The default is used both for a missing place and for a text that is no number: 0 for
            // offsets, 1 for scales, so a bad entry leaves the icon unmoved or unscaled.
            auto number = [](const std::vector<std::string>& list, std::size_t j, float missing) {
                return j < list.size() ? CampaignText::ParseFloat(list[j]).value_or(missing) : missing;
            };
            for (std::size_t j = 0; j < count; ++j) {
                LocationIconPlacement placement;
                placement.Icon = text(0, j);
                placement.Behavior = text(1, j);
                placement.Xoffset = number(parts[2], j, 0.0f);
                placement.Yoffset = number(parts[3], j, 0.0f);
                placement.LocationName = text(4, j);
                // Icon j takes the scales at 2j and 2j + 1. With "2,2,3", icon 0 is scaled by 2
                // and 2, and icon 1 by 3 and the default 1.
                placement.Xscale = number(scales, 2 * j, 1.0f);
                placement.Yscale = number(scales, 2 * j + 1, 1.0f);
                cache.icons->push_back(std::move(placement));
            }
        }
    }
    return *cache.icons;
}

// ---- loading ----------------------------------------------------------------------------------------

void QuestData::PostLoad() {
    // This pass only looks for bad parts, so that one message covers the whole row.
    // StarRatingThresholds skips them itself when it is called.
    bool skipsParts = false;
    if (!sta.empty()) {
        CampaignText::ForEachTrimmed(sta, ',', [&](std::string_view part) {
            skipsParts = skipsParts || !CampaignText::ParseInt(part);
        });
    }
    if (skipsParts) {
        Engine::Debug::LogError("DATA ERROR: quest '" + ID() + "' has the star thresholds \"" + sta +
                                "\", whose parts that are not integers are skipped");
    }
    const LeagueData* league = League();
    // League() fills the league cache here if nothing has asked before, so the league table must
    // be loaded by now.
    if (c11 > 0 && league && league->IsFightCard) {
        Engine::Debug::LogError("DATA ERROR: FreePlays on FightCard quest '" + ID() +
                                "' will be ignored. Set FreePlays in the FightCard data instead.");
        // The column itself is cleared, so later readers see no free plays and ToJson writes 0 for
        // this row.
        c11 = 0;
    }
}

void QuestData::Validate() {
    LoadableDataV2::Validate();
    // Called for its effect: it looks up the background now, so a missing one is logged at
    // validation and not first in play.
    BattleBG();
}

void QuestData::PopulateTestData(const XvYMatchType& matchType) {
    std::string id = "RUNTIME_TEST_QUEST_DATA_" + matchType.ToString();
    // The lambda takes an unsigned char because toupper is undefined for negative values, which a
    // plain char can hold.
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
    QuestID = std::move(id);
    a2 = std::to_string(matchType.playerTeamSize);
    // A league that is already set is kept; only an empty one gets this default.
    if (a0.empty()) {
        a0 = "PVE_Simple";
    }
    // The same first loadouts of the normal table fill every wave.
    std::vector<QuestLoadoutData*> pool;
    if (QuestLoadoutDataManager::HasInstance()) {
        for (QuestLoadoutData* loadout : QuestLoadoutDataManager::Instance().GetDatabase()) {
            // Loadouts with "FTUE" in their id are kept out of the test waves.
            if (loadout->ID().find("FTUE") == std::string::npos) {
                pool.push_back(loadout);
            }
        }
    }
    Cache& cache = Cached();
    // Drops the answers worked out from the earlier columns, such as the team size and league, now
    // that a0 and a2 have changed. It must come before the waves are set below, or it would wipe
    // them.
    cache = Cache();
    // With the flag set, Waves() returns the waves made here and does not build them from b.
    cache.wavesBuilt = true;
    cache.waves.emplace();
    for (int size : matchType.opponentWaveSizes) {
        WaveData wave;
        // The pool limits the wave: a size of 5 with 3 loadouts in the pool gives a wave of 3.
        // Each wave starts again at the front of the pool.
        for (int k = 0; k < size && k < int(pool.size()); ++k) {
            wave.Loadouts.push_back(pool[std::size_t(k)]);
        }
        cache.waves->push_back(std::move(wave));
    }
    if (BattleBackgroundDataManager::HasInstance()) {
        if (BattleBackgroundData* first = BattleBackgroundDataManager::Instance().GetData(0)) {
            // The column and the cached background are set together, so both name the same row and
            // BattleBG needs no lookup.
            g0 = first->ID();
            cache.battleBGResolved = true;
            cache.battleBG = first;
        }
    }
}

// ---- helpers ----------------------------------------------------------------------------------------

std::optional<std::vector<std::string>> QuestData::GetCommaSeparatedStrings(std::string_view text) {
    // An empty text gives none, not an empty list or a list with one empty string.
    if (text.empty()) {
        return std::nullopt;
    }
    return CampaignText::SplitTrimmed(text);
}

int QuestData::GetIntValue(std::string_view text) {
    // A text that is no number reads as 0, so a caller cannot tell it from a written "0".
    // GetFloatValue behaves the same way.
    return CampaignText::ParseInt(text).value_or(0);
}

float QuestData::GetFloatValue(std::string_view text) {
    return CampaignText::ParseFloat(text).value_or(0.0f);
}

bool QuestData::GetBoolValue(std::string_view text) {
    // Only the word "true" counts, in any letter case and with blanks around it; "1" or "yes"
    // reads as false.
    return Engine::EqualsIgnoreCase(Engine::Trim(text), "true");
}

QuestData::RewardPtr QuestData::CreateRewardEntry(std::string_view rewardText, std::string nameOverride,
                                                  std::string iconOverride, int countOverride,
                                                  bool ignoreError) {
    try {
        return std::make_shared<RewardEntry>(rewardText, std::move(nameOverride), std::move(iconOverride),
                                             countOverride, ignoreError);
    } catch (const OrvCore::ArgumentException&) {
        // Only a reward that names nothing is answered with none; a malformed amount is raised.
        return nullptr;
    }
}

QuestData::RewardPtr QuestData::CreateRewardEntry(std::string_view itemId, int amount, int weight,
                                                  int dropLevel, PosterUsageType posterUsage, int balance,
                                                  bool ignoreError) {
    // The same rule as for the text form: an ArgumentException becomes null, other exceptions pass
    // through. Callers such as CurrencyRewards must check the result.
    try {
        return std::make_shared<RewardEntry>(itemId, amount, weight, dropLevel, posterUsage, balance,
                                             ignoreError);
    } catch (const OrvCore::ArgumentException&) {
        return nullptr;
    }
}

// Every column with its key, in file order.
#define QUEST_COLUMNS(X)                                                                                     \
    X("QuestID", QuestID)                                                                                    \
    X("a0", a0)                                                                                              \
    X("a1", a1)                                                                                              \
    X("trk", trk)                                                                                            \
    X("asp", asp)                                                                                            \
    X("sid", sid)                                                                                            \
    X("al", al)                                                                                              \
    X("trb", trb)                                                                                            \
    X("stt", stt)                                                                                            \
    X("sta", sta)                                                                                            \
    X("gw", gw)                                                                                              \
    X("fm", fm)                                                                                              \
    X("acc", acc)                                                                                            \
    X("qte", qte)                                                                                            \
    X("td", td)                                                                                              \
    X("opc", opc)                                                                                            \
    X("lg", lg)                                                                                              \
    X("a2", a2)                                                                                              \
    X("a3", a3)                                                                                              \
    X("b", b)                                                                                                \
    X("b5", b5)                                                                                              \
    X("c", c)                                                                                                \
    X("fr", fr)                                                                                              \
    X("e1", e1)                                                                                              \
    X("e2", e2)                                                                                              \
    X("e3", e3)                                                                                              \
    X("c1", c1)                                                                                              \
    X("c2", c2)                                                                                              \
    X("c3", c3)                                                                                              \
    X("c4", c4)                                                                                              \
    X("c5", c5)                                                                                              \
    X("starreq", starreq)                                                                                    \
    X("c6", c6)                                                                                              \
    X("c7", c7)                                                                                              \
    X("c8", c8)                                                                                              \
    X("c9", c9)                                                                                              \
    X("c10", c10)                                                                                            \
    X("c11", c11)                                                                                            \
    X("c12", c12)                                                                                            \
    X("d1", d1)                                                                                              \
    X("f1", f1)                                                                                              \
    X("f2", f2)                                                                                              \
    X("f3", f3)                                                                                              \
    X("g0", g0)                                                                                              \
    X("g1", g1)                                                                                              \
    X("h0", h0)                                                                                              \
    X("h1", h1)                                                                                              \
    X("h2", h2)                                                                                              \
    X("h4", h4)                                                                                              \
    X("i1", i1)                                                                                              \
    X("i2", i2)                                                                                              \
    X("i3", i3)                                                                                              \
    X("i4", i4)                                                                                              \
    X("i5", i5)                                                                                              \
    X("i6", i6)                                                                                              \
    X("o", o)

void FromJson(const Engine::Json::Object& in, QuestData& row) {
    // Reading and writing both walk QUEST_COLUMNS, so a column added to that list is handled in
    // both directions and cannot be forgotten in one.
    ORV_READ_COLUMNS(QUEST_COLUMNS, in, row);
}

void ToJson(Engine::Json::Object& out, const QuestData& row) {
// Each entry of the list turns into one Write call. X is undefined again right after, so the name
// does not leak into the code below.
#define X(key, field) OrvCore::JsonFields::Write(out, key, row.field);
    QUEST_COLUMNS(X)
#undef X
}

// ---- the tables -------------------------------------------------------------------------------------

QuestData* QuestDataManagerShared::GetDataWithDifficulty(std::string_view id, int difficulty) {
    // The index is keyed by the number as text, so difficulty 1 looks for "1". A difficulty whose
    // table has not been loaded answers null.
    const auto table = dataDict_.find(std::to_string(difficulty));
    return table == dataDict_.end() ? nullptr : table->second->GetData(id, true);
}

void QuestDataManagerShared::IndexRows(std::vector<QuestData*>& rows, int difficultyType, Table* table) {
    // Sorting comes first because the loop below hands the quests to their leagues in this order.
    // Being stable, the sort keeps the file order of rows that compare equal.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const QuestData* a, const QuestData* b) { return a->CompareTo(*b) < 0; });
    for (QuestData* quest : rows) {
        // The rows get the running counter and not the parameter: 0 for the first table after
        // ClearIndex, then one more than the difficultyType of the table before. Tables must thus
        // be loaded in the order 0, 1, 2. The difficulty is set first because the league files the
        // quest under it.
        quest->SetDifficulty(loadingDifficultyType_);
        if (LeagueData* league = quest->League()) {
            league->SetQuestData(quest->Difficulty(), quest);
        }
        // Runs last, when the row has its difficulty and its league, both of which its checks can
        // draw on.
        quest->PostLoad();
    }
    loadingDifficultyType_ = difficultyType + 1;
    // The key is the number of tables indexed so far, taken before this one goes in: the first
    // becomes "0", the second "1". The table is held by pointer and must outlive its entry.
    dataDict_[std::to_string(dataDict_.size())] = table;
}

void QuestDataManagerShared::ClearIndex() {
    // Counter and index are reset together; if only one were, the difficulty on the rows and the
    // key of their table would drift apart.
    loadingDifficultyType_ = 0;
    dataDict_.clear();
}

bool QuestDataManagerShared::GetRequiredItems(const QuestData* quest, int difficulty,
                                              std::vector<std::string>& currencies,
                                              std::vector<int>& amounts) {
    // Both lists are emptied first, so a caller may reuse them. They run in parallel: amounts[i]
    // belongs to currencies[i].
    currencies.clear();
    amounts.clear();
    if (!quest) {
        return false;
    }
    QFPVEProgressionData* progress = PlayerInfoScript::HasInstance()
                                         ? &PlayerInfoScript::Instance()->SaveData.PVEProgressionData
                                         : nullptr;
    if (const auto* requirements = quest->ItemRequirements();
        requirements && (!progress || !progress->GetQuestDictInStatusList(difficulty, quest, false))) {
        AddRequiredItems(currencies, amounts, *requirements);
    }
    if (const auto* costs = quest->QuestCosts()) {
        // A remaining free play answers false at once, though the lists may already hold
        // requirements added above. Callers must go by the result and not by the lists.
        if (progress && progress->GetQuestFreePlaysRemaining(quest) > 0) {
            return false;
        }
        AddRequiredItems(currencies, amounts, *costs);
    }
    return !currencies.empty();
}

void QuestDataManagerShared::AddRequiredItems(std::vector<std::string>& currencies, std::vector<int>& amounts,
                                              const std::vector<ItemDataStrings>& items) {
    for (const ItemDataStrings& item : items) {
        // An item without currency data is skipped, so it appears in neither list.
        if (!item.GetCurrencyData()) {
            continue;
        }
        const auto at = std::find(currencies.begin(), currencies.end(), item.CurrencyID());
        if (at == currencies.end()) {
            currencies.push_back(item.CurrencyID());
            amounts.push_back(item.CurrencyAmount());
        } else {
            // A currency named more than once is summed in its first place: a requirement of 50
            // and a cost of 30 in one currency give a single entry of 80. This keeps the two lists
            // the same length.
            amounts[std::size_t(at - currencies.begin())] += item.CurrencyAmount();
        }
    }
}

bool QuestDataManagerShared::SetItemRequiredText(const QuestData* quest, int difficulty,
                                                 Engine::TextLabel* text, Engine::Image* image) {
    std::vector<std::string> currencies;
    std::vector<int> amounts;
    // On false the label and the image are left as they were, so the caller decides what to show.
    // On true the list has at least one entry, which the front() calls below need.
    if (!GetRequiredItems(quest, difficulty, currencies, amounts)) {
        return false;
    }
    const CurrencyData* row = UIButtonArt::CurrencyRow(currencies.front());
    // This form shows only the first currency. The icon is left alone if there is no image, no
    // currency row or no texture name.
    if (image && row) {
        if (const std::string texture = UIButtonArt::IconTextureOf(*row); !texture.empty()) {
            UIAssets::Current().LoadLooseTextureToImage(texture, image, {}, {});
        }
    }
    if (text) {
        text->SetText(
            UIButtonArt::FormatPriceText(amounts.front(), UIButtonArt::OwnedAmount(currencies.front())));
    }
    return true;
}

bool QuestDataManagerShared::SetItemRequiredText(const QuestData* quest, int difficulty,
                                                 UIButtonArtSpawner* art) {
    std::vector<std::string> currencies;
    std::vector<int> amounts;
    if (!GetRequiredItems(quest, difficulty, currencies, amounts)) {
        return false;
    }
    if (art) {
        std::vector<std::string> texts;
        std::vector<const CurrencyData*> rows;
        // Unlike the label form, this one passes on each currency. Texts and rows get one element
        // per currency, even where the row is null, so their indexes stay matched.
        for (std::size_t i = 0; i < currencies.size(); ++i) {
            texts.push_back(
                UIButtonArt::FormatPriceText(amounts[i], UIButtonArt::OwnedAmount(currencies[i])));
            rows.push_back(UIButtonArt::CurrencyRow(currencies[i]));
        }
        art->UpdateMultiPurchaseData(texts, {}, rows);
    }
    // True says that the quest needs items, whether or not there was a widget to update.
    return true;
}

std::optional<std::string> QuestDataManagerShared::LeagueNameOf(const QuestData* unlocking) {
    const LeagueData* league = unlocking ? unlocking->League() : nullptr;
    if (!league) {
        return std::nullopt;
    }
    // A book league is shown under its book's localized name, so all its chapters share one name;
    // other leagues use their own.
    return league->IsBook() ? OrvCore::OrvLocalization::Get(league->BookName) : league->Name();
}

std::string QuestDataManagerShared::LeagueNameByQuestID(Table& table, std::string_view questId) {
    const QuestData* quest = table.GetData(questId, true);
    if (!quest) {
        Engine::Debug::LogError("QUEST MANAGER - Cannot find ID " + std::string(questId));
        // An unknown quest is logged and answered with an empty string, so an empty name does not
        // stop the caller. QuestNumberByQuestID does the same.
        return {};
    }
    // Goes by the league id in a0 and not through the quest's cached league.
    return LeagueDataManager::Instance().GetLeagueNameByID(quest->a0);
}

std::string QuestDataManagerShared::QuestNumberByQuestID(Table& table, std::string_view questId) {
    const QuestData* quest = table.GetData(questId, true);
    if (!quest) {
        Engine::Debug::LogError("QUEST MANAGER - Cannot find ID " + std::string(questId));
        return {};
    }
    return quest->c8;
}

std::optional<std::string> QuestDataManagerShared::FindQuestForMatchType(Table& table,
                                                                         const XvYMatchType& matchType) {
    // Two passes over the table: the first accepts only quests without a negative AI level, the
    // second accepts them too. Such a quest is thus returned only if no other one fits, even when
    // it stands earlier in the table.
    for (bool allowDumbAI : {false, true}) {
        for (const QuestData* quest : table.GetDatabase()) {
            // A quest whose first slot has no loadout is passed over. The match type is asked for
            // outside battle, so the team the player has chosen does not affect the search.
            if ((allowDumbAI || !quest->ContainsDumbAI()) && quest->SetLoadout() &&
                quest->GetXvYMatchType(false) == matchType) {
                return quest->ID();
            }
        }
    }
    return std::nullopt;
}

// The quest reads of the match state.
int QuestDifficulty(const QuestData& quest) {
    return quest.Difficulty();
}

std::optional<int> QuestWaveCount(const QuestData& quest) {
    const std::vector<WaveData>* waves = quest.Waves();
    // A quest without waves answers none and not 0.
    return waves ? std::optional<int>(int(waves->size())) : std::nullopt;
}

std::vector<QuestLoadoutData*> QuestWaveLoadouts(const QuestData& quest, int wave) {
    const std::vector<WaveData>* waves = quest.Waves();
    // The sign is tested before the cast, since a negative wave would turn into a huge index. A
    // wave out of range gives an empty list.
    if (!waves || wave < 0 || std::size_t(wave) >= waves->size()) {
        return {};
    }
    // The list is returned as a copy, while the loadouts it points to are still those of the
    // tables; missing ones stay null.
    return (*waves)[std::size_t(wave)].Loadouts;
}
