/*
 * Turns server reward records into entries, gathers them into one bundle per match and keeps the
 * latest bundle in static state shared by the whole process. Data comes in either through
 * Populate, which reads JSON, or through one of two callbacks that other code registers
 * beforehand, one for client-side match rewards and one for tutorial quests. GivePVERewardsLocal
 * then walks a finished bundle and writes it into the player's save. Star counting and the
 * range-list helpers stand apart from that flow and keep no state here. None of the static state
 * is locked.
 */
#include "session/economy/RewardManager.h"

#include <algorithm>
#include <utility>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/PlayerState.h"
#include "core/RJUtilsRecords.h"
#include "core/features/FeatureGateManager.h"
#include "core/ReaderErrors.h"
#include "core/data/MiscParams.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionHooks.h"
#include "gear/economy/RewardEntry.h"

namespace {

// Reward records are read leniently: a text key takes a string or a number, an integer key a
// number or a numeric string; null and anything else read as empty or 0.
std::string TextOf(const Engine::Json::Object& record, const char* key) {
    // A missing key and an explicit null both end as empty text, so callers can test for emptiness
    // alone, as the converted item check does.
    const Engine::Json::Value* v = record.if_contains(key);
    if (!v || v->is_null()) {
        return {};
    }
    if (v->is_string()) {
        return std::string(v->as_string());
    }
    if (v->is_number()) {
        // A numeric id is written back as its JSON text, so 42 becomes "42".
        return Engine::Json::Write(*v);
    }
    return {};
}

int IntOf(const Engine::Json::Object& record, const char* key) {
    // Starts at 0 because the result of TryLoadInt is not looked at: when nothing is stored, 0 is
    // what the caller gets.
    int n = 0;
    OrvCore::RJRecordUtils::TryLoadInt(n, record, key);
    return n;
}

// The callback lives in a function-local static, so it is built on first use and can be registered
// from any static initializer, whatever the order. Until something is registered it is an empty
// function that tests false, and callers check that before calling.
std::function<void(RewardManager::QuestRewards&, const QuestData*, bool)>& ClientQuestRewardFiller() {
    static std::function<void(RewardManager::QuestRewards&, const QuestData*, bool)> fill;
    return fill;
}

std::function<std::optional<RewardManager::FTUEQuest>(const std::string&)>& FTUEQuestFinder() {
    static std::function<std::optional<RewardManager::FTUEQuest>(const std::string&)> find;
    return find;
}

// The RewardEntry constructor can raise ArgumentException. GachaResultToRewardEntry catches it,
// while GetFTUEQuestRewards lets it pass to its caller.
std::shared_ptr<RewardEntry> MakeEntry(const std::string& id, int amount, PosterUsageType usage,
                                       int balance) {
    return std::make_shared<RewardEntry>(id, amount, 0, 0, usage, balance);
}

} // namespace

void RewardManager::QuestRewards::Populate(const Engine::Json::Object& results) {
    if (results.empty()) {
        return;
    }
    // XP is replaced while the lists below are appended to. Populating the same bundle twice
    // therefore keeps only the second XP but the entries of both; use Add to sum two bundles.
    XP = IntOf(results, "xp");
    const std::pair<const char*, RewardList*> lists[] = {
        {"base", &BaseRewards},
        {"loot", &LootBoxRewards},
        {"guaranteed", &GuaranteedRewards},
        {"track_drop", &TrackDropRewards},
    };
    for (const auto& [key, list] : lists) {
        const Engine::Json::Value* records = results.if_contains(key);
        // A list that is absent or not an array is passed over without a warning; only single bad
        // records are reported.
        if (!records || !records->is_array()) {
            continue;
        }
        for (const auto& record : records->as_array()) {
            // A record that is not an object is passed as null, so it takes the same path as an
            // empty one: no entry, then the warning with its raw JSON.
            auto entry = GachaResultToRewardEntry(record.is_object() ? &record.as_object() : nullptr);
            if (!entry) {
                Engine::Debug::LogWarning(std::string("Bad ") + key +
                                          " reward: " + Engine::Json::Write(record));
                continue;
            }
            list->push_back(std::move(entry));
        }
    }
}

// Only the pointers are copied, so a later change to an entry shows in both bundles.
void RewardManager::QuestRewards::Add(const QuestRewards& other) {
    XP += other.XP;
    BaseRewards.insert(BaseRewards.end(), other.BaseRewards.begin(), other.BaseRewards.end());
    LootBoxRewards.insert(LootBoxRewards.end(), other.LootBoxRewards.begin(), other.LootBoxRewards.end());
    GuaranteedRewards.insert(GuaranteedRewards.end(), other.GuaranteedRewards.begin(),
                             other.GuaranteedRewards.end());
    TrackDropRewards.insert(TrackDropRewards.end(), other.TrackDropRewards.begin(),
                            other.TrackDropRewards.end());
}

// This is a coroutine that reads the bundle's own lists as it goes. The bundle must outlive the
// generator, and its lists must not grow or shrink while a caller is still iterating.
Engine::Generator<std::shared_ptr<RewardEntry>> RewardManager::QuestRewards::GetAllRewards() const {
    for (const RewardList* list : {&GuaranteedRewards, &BaseRewards, &LootBoxRewards, &TrackDropRewards}) {
        for (const auto& entry : *list) {
            co_yield entry;
        }
    }
}

std::string RewardManager::QuestRewards::ToString() const {
    std::string text = "xp : " + std::to_string(XP);
    int number = 0;
    for (const auto& entry : GetAllRewards()) {
        // Numbering starts at 1 and runs on across the four lists. A null entry still takes a
        // number and prints an empty id with amount 0, so a bundle with XP 10 and one entry "A" of
        // 2 gives "xp : 10" and then "loot : Item 1: A (2)".
        text += "\nloot : Item " + std::to_string(++number) + ": " +
                (entry ? entry->GetItemID() : std::string()) + " (" +
                std::to_string(entry ? entry->Amount : 0) + ")";
    }
    return text;
}

std::shared_ptr<RewardEntry> RewardManager::GachaResultToRewardEntry(const Engine::Json::Object* record) {
    if (!record || record->empty()) {
        return nullptr;
    }
    const std::string itemId = TextOf(*record, "item_id");
    const int amount = IntOf(*record, "amount");
    const int balance = IntOf(*record, "balance");
    PosterUsageType usage = PosterUsageType::None;
    if (record->contains("poster_usage")) {
        usage = static_cast<PosterUsageType>(IntOf(*record, "poster_usage"));
    } else {
        // The missing key is only logged; the entry is still built, with usage None.
        Engine::Debug::LogError(itemId + " missing poster_usage");
    }
    // Both entries are built inside the same try, so an unknown converted id discards the main
    // entry too. The log line names the main item id in either case.
    try {
        auto entry = MakeEntry(itemId, amount, usage, balance);
        const std::string convertedId = TextOf(*record, "converted_to");
        if (!convertedId.empty()) {
            entry->ConvertedToItem =
                MakeEntry(convertedId, IntOf(*record, "converted_to_amount"), PosterUsageType::None, 0);
        }
        return entry;
    } catch (const OrvCore::ArgumentException&) {
        Engine::Debug::LogError(
            "DATA ERROR: server response to <b>OPEN_GACHA</b> has undefined reference to reward <b>" +
            itemId + "</b>");
        return nullptr;
    }
}

std::shared_ptr<RewardManager::QuestRewards> RewardManager::GetClientQuestReward(const QuestData* quest,
                                                                                 bool won) {
    auto rewards = std::make_shared<QuestRewards>();
    // The bundle becomes current before the filler runs, and it is the same object that is
    // returned. A filler that asks for the current rewards or the current quest already sees this
    // match's values.
    mQuestRewards = rewards;
    // The quest is kept as a plain pointer without ownership, so it must stay alive for as long as
    // CurrentQuest may be read.
    mCurrentQuest = quest;
    // The hooks are ensured before the callback is looked up, so that a filler registered by that
    // call is already found here.
    SessionHooks::EnsureInstalled();
    if (const auto& fill = ClientQuestRewardFiller()) {
        fill(*rewards, quest, won);
    }
    return rewards;
}

void RewardManager::RegisterClientQuestReward(
    std::function<void(QuestRewards& rewards, const QuestData* quest, bool won)> fill) {
    ClientQuestRewardFiller() = std::move(fill);
}

void RewardManager::GivePVERewardsLocal(const std::shared_ptr<QuestRewards>& rewards,
                                        const std::shared_ptr<QFAnalyticsTransaction>& transaction) {
    // Returning here leaves the previous current bundle in place, which also keeps the current
    // bundle from ever being null.
    if (!rewards) {
        return;
    }
    if (PlayerInfoScript::HasInstance()) {
        PlayerSaveData& save = PlayerInfoScript::Instance()->SaveData;
        // XP needs the player section, but the items below go to the resource data and are granted
        // even when that section is not loaded.
        if (save.PlayerData) {
            save.PlayerData->AddPlayerRankXP(rewards->XP, transaction);
        }
        // By kind, so a poster or a skin is owned as such and never becomes a balance of its id.
        for (const auto& entry : rewards->GetAllRewards()) {
            if (entry) {
                save.ResourceData.AddRewardInventoryItemLocal(*entry, transaction, false);
            }
        }
    }
    // Set even when there is no PlayerInfoScript and nothing was granted, so the result can still
    // be shown.
    mQuestRewards = rewards;
}

std::shared_ptr<RewardManager::QuestRewards> RewardManager::GetFTUEQuestRewards(const std::string& questId) {
    SessionHooks::EnsureInstalled();
    const auto& find = FTUEQuestFinder();
    // An unregistered finder and a quest the finder does not know give the same result, a null
    // bundle.
    const std::optional<FTUEQuest> quest = find ? find(questId) : std::nullopt;
    if (!quest) {
        return nullptr;
    }
    auto rewards = std::make_shared<QuestRewards>();
    rewards->XP = quest->xp;
    // Copies the list but shares the entries with whatever the finder returned.
    rewards->GuaranteedRewards = quest->guaranteed;
    struct Fixed {
        const char* id;
        int amount;
    };
    // The first races' own rewards, by their tutorial block.
    static constexpr Fixed kFirstRacesBase[] = {{"XP_Gantrek_1", 2}, {"SoftCurrency_Supply", 50}, {"SoftCurrency_Oil", 5}};
    static constexpr Fixed kThirdRaceBase[] = {{"XP_Gantrek_1", 2}, {"SoftCurrency_Supply", 70}, {"SoftCurrency_Oil", 5}};
    static constexpr Fixed kLootBox[] = {{"XP_Gantrek_1", 4}, {"SoftCurrency_Supply", 70}, {"SoftCurrency_Oil", 10}};
    // Stays null for any other block, and then the bundle holds only the quest's XP and guaranteed
    // drops: the loot-box entries are tied to the base table as well.
    const Fixed* base = nullptr;
    if (quest->blockId == "Fight1" || quest->blockId == "Fight2") {
        base = kFirstRacesBase;
    } else if (quest->blockId == "Fight3") {
        base = kThirdRaceBase;
    }
    if (base) {
        // The pointer has lost the array's size, so the bound of 3 must match the length of both
        // base tables. For Fight1 this adds 50 SoftCurrency_Supply, and the loot box brings 70
        // more, 120 in total; for Fight3 it is 70 and 70, so 140.
        for (int i = 0; i < 3; ++i) {
            rewards->BaseRewards.push_back(MakeEntry(base[i].id, base[i].amount, PosterUsageType::None, 0));
        }
        for (const Fixed& f : kLootBox) {
            rewards->LootBoxRewards.push_back(MakeEntry(f.id, f.amount, PosterUsageType::None, 0));
        }
    }
    return rewards;
}

void RewardManager::RegisterFTUEQuestFinder(std::function<std::optional<FTUEQuest>(const std::string& questId)> find) {
    FTUEQuestFinder() = std::move(find);
}

int RewardManager::GetStarCount(bool won) {
    if (!won) {
        return 0;
    }
    int knockedOut = 0;
    // The order matters: IsFeatureActive is asked only once the gate manager is ready, and the
    // battle registry only once it exists. If any of these fails, nobody counts as knocked out and
    // a win gives three stars.
    if (FeatureGateManager::IsReady() && FeatureGateManager::IsFeatureActive(FeatureGate::gate_health_on) &&
        BattleSceneRegistry::HasInstance()) {
        if (const IBattleGame* game = BattleSceneRegistry::Instance()->BattleGame()) {
            for (const PlayerState* player : IBattleGameExtensions::GetUserPlayers(*game)) {
                // The conditional applies to the whole && test, so a null player adds 0.
                knockedOut += player && player->HP() < 1 ? 1 : 0;
            }
        }
    }
    return GetStarCount(true, knockedOut);
}

int RewardManager::GetStarCount(bool won, int membersKnockedOut) {
    if (!won) {
        return 0;
    }
    // No knockouts give 3, one gives 2, two give 1, and three would give 0 but are held at 1, so a
    // win is always worth at least one star.
    return std::max(1, 3 - membersKnockedOut);
}

std::vector<int> RewardManager::GetListOfRequiredGemCount() {
    if (!MiscParams::HasInstance()) {
        // Three zeros keep the length at three, so callers can index the result without checking
        // it.
        return {0, 0, 0};
    }
    return {MiscParams::OneLootDropReq(), MiscParams::TwoLootDropReq(), MiscParams::ThreeLootDropReq()};
}

void RewardManager::AddRewardToList(std::vector<std::shared_ptr<RewardRangeEntry>>* list,
                                    const std::shared_ptr<RewardEntry>& entry) {
    if (!list || !entry) {
        return;
    }
    const std::string id = entry->GetItemID();
    for (auto& range : *list) {
        // A known id only widens its range: one holding 5 to 5 becomes 2 to 5 after an amount of
        // 2, then 2 to 9 after 9. The range keeps its first entry, whose own Amount does not
        // change.
        if (range && range->Entry && range->Entry->GetItemID() == id) {
            range->min = std::min(range->min, entry->Amount);
            range->max = std::max(range->max, entry->Amount);
            return;
        }
    }
    list->push_back(std::make_shared<RewardRangeEntry>(entry, entry->Amount));
}

bool RewardManager::IsContainsID(const std::vector<std::shared_ptr<RewardRangeEntry>>* list,
                                 const std::string& itemId) {
    // A null list counts as empty and gives false.
    return list && std::any_of(list->begin(), list->end(), [&](const auto& range) {
               return range && range->Entry && range->Entry->GetItemID() == itemId;
           });
}

void RewardManager::SortRewardList(std::vector<std::shared_ptr<RewardRangeEntry>>& list) {
    // The pointers in the list must not be null, since the comparison reads them directly; only
    // the Entry inside may be missing, and it then counts as value 0. Full ties keep their earlier
    // order, so repeated sorting does not shuffle the list.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        if (a->priority != b->priority) {
            return a->priority < b->priority;
        }
        const float va = a->Entry ? a->Entry->GetHCValue() : 0.0f;
        const float vb = b->Entry ? b->Entry->GetHCValue() : 0.0f;
        if (va != vb) {
            return va > vb;
        }
        return a->max > b->max;
    });
}

void RewardManager::SetCurrentQuestRewards(std::shared_ptr<QuestRewards> rewards) {
    // Passing null clears the rewards by putting an empty bundle in place, so readers of
    // CurrentQuestRewards can use the pointer without a null check.
    mQuestRewards = rewards ? std::move(rewards) : std::make_shared<QuestRewards>();
}

namespace {
std::optional<Engine::Json::Object>& CharacterProgressStore() {
    static std::optional<Engine::Json::Object> progress;
    return progress;
}
} // namespace

const std::optional<Engine::Json::Object>& RewardManager::CharacterProgress() {
    // Hands out the stored object itself, so a reference kept by a caller shows the next
    // SetCharacterProgress too. Copy it to hold on to one race's values.
    return CharacterProgressStore();
}

void RewardManager::SetCharacterProgress(std::optional<Engine::Json::Object> progress) {
    CharacterProgressStore() = std::move(progress);
}
