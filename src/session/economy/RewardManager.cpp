#include "session/economy/RewardManager.h"

#include <algorithm>
#include <utility>

#include "core/RJUtilsRecords.h"
#include "core/ReaderErrors.h"
#include "core/data/MiscParams.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "session/SessionHooks.h"
#include "session/economy/RewardEntry.h"

namespace {

// Reward records are read leniently: a text key takes a string or a number, an integer key a
// number or a numeric string; null and anything else read as empty or 0.
std::string TextOf(const Engine::Json::Object& record, const char* key) {
    const Engine::Json::Value* v = record.if_contains(key);
    if (!v || v->is_null()) {
        return {};
    }
    if (v->is_string()) {
        return std::string(v->as_string());
    }
    if (v->is_number()) {
        return Engine::Json::Write(*v);
    }
    return {};
}

int IntOf(const Engine::Json::Object& record, const char* key) {
    int n = 0;
    OrvCore::RJRecordUtils::TryLoadInt(n, record, key);
    return n;
}

std::function<void(RewardManager::QuestRewards&, const QuestData*, bool)>& ClientQuestRewardFiller() {
    static std::function<void(RewardManager::QuestRewards&, const QuestData*, bool)> fill;
    return fill;
}

std::shared_ptr<RewardEntry> MakeEntry(const std::string& id, int amount, PosterUsageType usage,
                                       int balance) {
    return std::make_shared<RewardEntry>(id, amount, 0, 0, usage, balance);
}

} // namespace

void RewardManager::QuestRewards::Populate(const Engine::Json::Object& results) {
    if (results.empty()) {
        return;
    }
    XP = IntOf(results, "xp");
    const std::pair<const char*, RewardList*> lists[] = {
        {"base", &BaseRewards},
        {"loot", &LootBoxRewards},
        {"guaranteed", &GuaranteedRewards},
        {"track_drop", &TrackDropRewards},
    };
    for (const auto& [key, list] : lists) {
        const Engine::Json::Value* records = results.if_contains(key);
        if (!records || !records->is_array()) {
            continue;
        }
        for (const auto& record : records->as_array()) {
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

void RewardManager::QuestRewards::Add(const QuestRewards& other) {
    XP += other.XP;
    BaseRewards.insert(BaseRewards.end(), other.BaseRewards.begin(), other.BaseRewards.end());
    LootBoxRewards.insert(LootBoxRewards.end(), other.LootBoxRewards.begin(), other.LootBoxRewards.end());
    GuaranteedRewards.insert(GuaranteedRewards.end(), other.GuaranteedRewards.begin(),
                             other.GuaranteedRewards.end());
    TrackDropRewards.insert(TrackDropRewards.end(), other.TrackDropRewards.begin(),
                            other.TrackDropRewards.end());
}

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
        Engine::Debug::LogError(itemId + " missing poster_usage");
    }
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
    mQuestRewards = rewards;
    mCurrentQuest = quest;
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

int RewardManager::GetStarCount(bool won, int membersKnockedOut) {
    if (!won) {
        return 0;
    }
    return std::max(1, 3 - membersKnockedOut);
}

std::vector<int> RewardManager::GetListOfRequiredGemCount() {
    if (!MiscParams::HasInstance()) {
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
    return list && std::any_of(list->begin(), list->end(), [&](const auto& range) {
               return range && range->Entry && range->Entry->GetItemID() == itemId;
           });
}

void RewardManager::SortRewardList(std::vector<std::shared_ptr<RewardRangeEntry>>& list) {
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
    mQuestRewards = rewards ? std::move(rewards) : std::make_shared<QuestRewards>();
}

namespace {
std::optional<Engine::Json::Object>& CharacterProgressStore() {
    static std::optional<Engine::Json::Object> progress;
    return progress;
}
} // namespace

const std::optional<Engine::Json::Object>& RewardManager::CharacterProgress() {
    return CharacterProgressStore();
}

void RewardManager::SetCharacterProgress(std::optional<Engine::Json::Object> progress) {
    CharacterProgressStore() = std::move(progress);
}
