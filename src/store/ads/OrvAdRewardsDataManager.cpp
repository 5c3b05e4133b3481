/*
 * Reads advert placement rows and keeps a view counter for a placement inside the player's saved
 * JSON. Populate fills a row and GetRewards finds it by placement name; the cooldown and the view
 * limit are then taken from that row. IsAdReady and RecordAdView both run CheckResetAdCount first,
 * so a lapsed window is cleared before the count is compared or raised. The times passed in are
 * seconds, while cooldowns are minutes.
 */
#include "store/ads/OrvAdRewardsDataManager.h"

#include <charconv>
#include <exception>

#include "core/RJUtils.h"
#include "core/data/MiscParams.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

// These two definitions match the extern template declarations in the header; without them, code
// that uses the table would not link.
template class OrvCore::DataManagerCore<OrvAdRewardsDataManager, OrvAdRewardsData>;
template class OrvCore::DataManager<OrvAdRewardsDataManager, OrvAdRewardsData>;

namespace {

using RJ = OrvCore::RJUtils;

// An empty text yields one empty part, so callers can read parts[0] without a check; "a,,b" gives
// "a", "" and "b". The parts are views into the caller's text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t found = text.find(at);
        parts.push_back(Engine::Trim(text.substr(0, found)));
        if (found == std::string_view::npos) {
            return parts;
        }
        text = text.substr(found + 1);
    }
}

// from_chars does not accept a leading plus, so it is dropped first. The whole text must be a
// number: "+5" gives 5, while "5x", an empty text and a value too large for int give 0.
int WholeOrZero(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

int DefaultCooldown() {
    return MiscParams::AdvertVideoCooldownMinutes();
}

} // namespace

OrvAdRewardsData::OrvAdRewardsData(std::string placement, RewardEntry reward) : placement_(std::move(placement)) {
    rewards_.push_back(std::move(reward));
    SetID(placement_);
}

OrvAdRewardsData::OrvAdRewardsData(std::string placement, BasicRewardAction bonus) : placement_(std::move(placement)) {
    immediateBonuses_.push_back(bonus);
    SetID(placement_);
}

void OrvAdRewardsData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    placement_ = RJ::LoadString(r, "Placement", "Invalid");
    SetID(placement_);
    rewardString_ = RJ::LoadString(r, "Rewards", "");
    allowedViewsRate_ = RJ::LoadInt(r, "AllowedViewsRate", 0);
    allowedViewsTimeFrameInHours_ = RJ::LoadInt(r, "AllowedViewsTimeFrameInHours", 24);
    allowedViewsLifetime_ = RJ::LoadInt(r, "AllowedViewsLifetime", 0);
    cooldown_ = RJ::LoadInt(r, "Cooldown", DefaultCooldown());
    minLevelToView_ = RJ::LoadInt(r, "MinLevelToView", 0);
}

std::vector<RewardEntry> OrvAdRewardsData::ParseRewards(std::string_view str) {
    std::vector<RewardEntry> out;
    for (std::string_view piece : Split(str, ',')) {
        const std::vector<std::string_view> parts = Split(piece, ':');
        if (parts[0].empty()) {
            continue;
        }
        // Only a missing amount counts as one: "x" gives 1, "x:5" gives 5, and "x:" or "x:abc"
        // gives 0.
        const int amount = parts.size() < 2 ? 1 : WholeOrZero(parts[1]);
        try {
            out.emplace_back(parts[0], amount, 0, -1, PosterUsageType::None, 0, false);
        } catch (const std::exception& e) {
            Engine::Debug::LogError("DATA ERROR: advert reward '" + std::string(parts[0]) + "' left out: " + e.what());
        }
    }
    return out;
}

std::vector<BasicRewardAction> OrvAdRewardsData::ParseImmediateBonuses(std::string_view str) {
    std::vector<BasicRewardAction> out;
    for (std::string_view piece : Split(str, ',')) {
        // Text that starts with a digit or a minus never reaches ParseEnum, so a member is chosen
        // by name; an unknown name is dropped without a log line.
        const bool isName = !piece.empty() && !(piece[0] >= '0' && piece[0] <= '9') && piece[0] != '-';
        if (auto bonus = isName ? Engine::ParseEnum<BasicRewardAction>(piece) : std::nullopt) {
            out.push_back(*bonus);
        }
    }
    return out;
}

const OrvAdRewardsData* OrvAdRewardsDataManager::GetRewards(std::string_view placement) {
    return Find([placement](const OrvAdRewardsData& row) { return row.Placement() == placement; });
}

int OrvAdRewardsDataManager::GetRewardCooldown(std::string_view placement) {
    const OrvAdRewardsData* row = GetRewards(placement);
    return row ? row->Cooldown() : DefaultCooldown();
}

void OrvAdRewardsDataManager::CheckResetAdCount(Engine::Json::Object& adData, const std::string& placement,
                                                long long now) {
    Engine::Json::Value* entry = adData.if_contains(placement);
    if (!entry || !entry->is_object()) {
        Engine::Json::Object fresh;
        fresh["LastAdViewTime"] = now;
        fresh["AdViewCountToday"] = 0;
        adData[placement] = std::move(fresh);
        return;
    }
    Engine::Json::Object& e = entry->as_object();
    const Engine::Json::Value* last = e.if_contains("LastAdViewTime");
    if (!last || !last->is_number()) {
        return;
    }
    // The window starts when the entry is made or reset, and later views do not move it. With a
    // start of 1000 and a cooldown of 30 minutes, the count resets from 2800 on, that second
    // included.
    if (now >= last->to_number<long long>() + 60LL * GetRewardCooldown(placement)) {
        e["AdViewCountToday"] = 0;
        e["LastAdViewTime"] = now;
    }
}

namespace {

int ViewCount(const Engine::Json::Object& adData, const std::string& placement) {
    const Engine::Json::Value* entry = adData.if_contains(placement);
    const Engine::Json::Value* count = entry && entry->is_object() ? entry->as_object().if_contains("AdViewCountToday")
                                                                   : nullptr;
    return count && count->is_int64() ? int(count->as_int64()) : 0;
}

} // namespace

bool OrvAdRewardsDataManager::IsAdReady(Engine::Json::Object& adData, const std::string& placement, long long now) {
    CheckResetAdCount(adData, placement, now);
    const OrvAdRewardsData* row = GetRewards(placement);
    // A placement without a row, or with a rate of 0 or less, has no limit. A rate of 3 is ready
    // at counts 0, 1 and 2 and not at 3.
    return !row || row->AllowedViewsRate() <= 0 || ViewCount(adData, placement) < row->AllowedViewsRate();
}

void OrvAdRewardsDataManager::RecordAdView(Engine::Json::Object& adData, const std::string& placement, long long now) {
    CheckResetAdCount(adData, placement, now);
    if (Engine::Json::Value* entry = adData.if_contains(placement); entry && entry->is_object()) {
        entry->as_object()["AdViewCountToday"] = ViewCount(adData, placement) + 1;
    }
}

void OrvAdRewardsDataManager::PostLoad() {
    DataReady = true;
}
