/*
 * Parses the feud leaderboard table into records of prize tiers and answers which tier a rank
 * falls in and which record belongs to a feud. ParseRows groups the rows into records, and each
 * row becomes a tier whose reward text is turned into reward entries at once. The two row lookups
 * then match a feud's leaderboard ID against the finished records, falling back to the first
 * record. Tiers keep the order of the table, and GetTierIndex relies on that order.
 */
#include "factions/feud/FactionFeudLeaderboardDataManager.h"

#include <charconv>
#include <exception>
#include <utility>

#include "core/ReaderErrors.h"
#include "core/data/DataTables.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "gear/economy/RewardEntry.h"

template class OrvCore::DataManagerCore<FactionFeudLeaderboardDataManager, FactionFeudLeaderboardData>;
template class OrvCore::DataManager<FactionFeudLeaderboardDataManager, FactionFeudLeaderboardData>;

namespace {

// Gives one part more than there are separators: "a;b;" yields "a", "b" and an empty part, and an
// empty text yields one empty part. The parts are views into the given text, which must outlive
// them.
std::vector<std::string_view> Split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto cut = text.find(at);
        parts.push_back(text.substr(0, cut));
        if (cut == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(cut + 1);
    }
}

} // namespace

FactionFeudLeaderboardTierData::FactionFeudLeaderboardTierData(const FactionFeudLeaderboardData& parent,
                                                               const Engine::Json::Object& map)
    : minimumRank(OrvCore::DataTables::RowInt(&map, "MinimumRank", 0)),
      trophyReward(OrvCore::DataTables::RowText(&map, "TrophyReward")),
      seasonEndRewards(GenerateRewards(parent, OrvCore::DataTables::RowText(&map, "TierSeasonEndReward"))) {}

// Reads "item:amount" pairs parted by semicolons. "gem:5;coin;key:2x" gives 5 gems, 1 coin and 1
// key, because a missing or malformed amount counts as 1.
std::vector<FactionFeudLeaderboardTierData::RewardPtr>
FactionFeudLeaderboardTierData::GenerateRewards(const OrvCore::LoadableData& parent, std::string_view s) {
    std::vector<RewardPtr> rewards;
    // A tier without rewards gets no slot rather than one empty slot: no blank prize tile.
    if (s.empty()) {
        return rewards;
    }
    for (std::string_view part : Split(s, ';')) {
        const auto parts = Split(Engine::Trim(part), ':');
        const std::string_view itemId = parts[0];
        int amount = 1;
        if (parts.size() > 1) {
            const std::string_view number = Engine::Trim(parts[1]);
            int parsed = 0;
            const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
            // The number must use up the whole text, so "2x" is refused, as is a value too large
            // for an int. A readable 0 or negative number is kept as it stands.
            if (error == std::errc() && end == number.data() + number.size() && !number.empty()) {
                amount = parsed;
            }
        }
        RewardPtr entry;
        try {
            entry = std::make_shared<RewardEntry>(itemId, amount, 0, -1, PosterUsageType::None, 0, false);
        } catch (const std::exception& error) {
            Engine::Debug::LogWarning("Feud leaderboard " + parent.ID() + ": no reward for \"" +
                                      std::string(itemId) + "\": " + error.what());
        }
        // A reward that could not be made still takes its slot, as a null pointer. Later rewards
        // keep their places, and whoever reads the list must check for null.
        rewards.push_back(std::move(entry));
    }
    return rewards;
}

FactionFeudLeaderboardData::FactionFeudLeaderboardData(std::string aID, std::optional<std::string> aGate)
    : gate(std::move(aGate)) {
    // The ID is set before any tier is added, because a tier's reward warning names its parent by
    // it.
    SetID(std::move(aID));
}

void FactionFeudLeaderboardData::AddTier(const Engine::Json::Object& map) {
    tiers.emplace_back(*this, map);
}

// A tier runs from its minimum rank to just before the next tier's. With minimums 1, 2, 5 and 11,
// rank 3 gives index 1, rank 10 gives 2, rank 11 gives 3 and rank 12 gives -1. The minimums must
// rise down the table, or a tier's range comes out empty.
int FactionFeudLeaderboardData::GetTierIndex(int rank) const {
    int found = -1;
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        // The last tier pays its own minimum rank only; ranks past it win nothing.
        const int end = i + 1 == tiers.size() ? tiers[i].minimumRank + 1 : tiers[i + 1].minimumRank;
        const bool covered = rank >= tiers[i].minimumRank && rank < end;
        if (covered) {
            found = static_cast<int>(i);
        }
    }
    return found;
}

// Null when no tier covers the rank, including the -1 of an unranked faction; otherwise the
// pointer leads into tiers, and this record keeps ownership.
const FactionFeudLeaderboardTierData* FactionFeudLeaderboardData::GetTier(int rank) const {
    const int index = GetTierIndex(rank);
    return index < 0 ? nullptr : &tiers[static_cast<std::size_t>(index)];
}

void FactionFeudLeaderboardDataManager::ParseRows(const Engine::Json::Array& list) {
    FactionFeudLeaderboardData* current = nullptr;
    for (const auto& element : list) {
        if (!element.is_object()) {
            throw OrvCore::InvalidCastException("a feud leaderboard tier that is no record");
        }
        const Engine::Json::Object& row = element.as_object();
        const std::string id = OrvCore::DataTables::RowText(&row, FactionFeudLeaderboardData::IDKey);
        // The ID "^" continues the record above. Rows A, ^, ^, B give A three tiers and B one,
        // since the row that names a record carries its first tier as well.
        if (id != "^") {
            // An ID that is already known is reused, so its rows may be split up in the table and
            // their tiers are appended.
            current = GetData(id, true);
            if (!current) {
                std::optional<std::string> gate;
                if (const auto* value = row.if_contains(FactionFeudLeaderboardData::gateKey);
                    value && value->is_string()) {
                    gate = std::string(value->as_string());
                }
                auto made = std::make_unique<FactionFeudLeaderboardData>(id, std::move(gate));
                made->SetParent(this);
                current = AddToDatabase(std::move(made), &row);
            }
        }
        // Still null only while "^" rows come before the first named one; those rows are dropped.
        if (current) {
            current->AddTier(row);
        }
    }
}

namespace {
// Empty stands for no feud or a feud without a leaderboard. The lookups below test for it, so it
// is not matched against a row.
std::string BoardId(const FactionFeudData* feud) {
    return feud && feud->leaderboard ? feud->leaderboard->ID() : std::string();
}
} // namespace

const FactionFeudLeaderboardData*
FactionFeudLeaderboardDataManager::GetRunningFeudRow(const FactionFeudData* running,
                                                     const FactionFeudData* previous) {
    const auto& rows = GetDatabase();
    if (rows.empty()) {
        return nullptr;
    }
    // The previous feud counts only when none is running. A running feud without a leaderboard
    // leads to the first row, not to the previous feud's.
    const std::string wanted = BoardId(running ? running : previous);
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!wanted.empty() && rows[i]->ID() == wanted) {
            chosen = i;
        }
    }
    return rows[chosen];
}

// Looks for both feuds' boards, so the previous feud's row can still be found when the current
// feud names no row in the table. The result is null only for an empty table.
const FactionFeudLeaderboardData*
FactionFeudLeaderboardDataManager::GetShownFeudRow(const FactionFeudData* current, const FactionFeudData* previous) {
    const auto& rows = GetDatabase();
    if (rows.empty()) {
        return nullptr;
    }
    const std::string currentId = BoardId(current);
    const std::string previousId = BoardId(previous);
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string& id = rows[i]->ID();
        if (!currentId.empty() && id == currentId) {
            chosen = i;
        } else if (!previousId.empty() && id == previousId) {
            chosen = i;
        }
    }
    return rows[chosen];
}
