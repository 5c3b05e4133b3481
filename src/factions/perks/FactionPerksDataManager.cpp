/*
 * Loads the faction perk table and derives from it the experience tables that turn a total into a
 * level. The derived tables are built lazily: the members that read them call Init first, which
 * fills them from the shared row list and reuses them afterwards. They are indexed by level minus
 * one, so the order of the rows, which SortByLevelDescending changes, does not affect them.
 */
#include "factions/perks/FactionPerksDataManager.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "core/data/TableInstance.h"
#include <charconv>

template class OrvCore::DataManagerCore<FactionPerksDataManager, FactionPerkDataItem>;
template class OrvCore::DataManager<FactionPerksDataManager, FactionPerkDataItem>;

void FactionPerkDataItem::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    // The level serves as the row's id and stays text here; LevelOf and Init turn it into a
    // number.
    SetID(RJUtils::LoadString(r, "Level", "1"));
    Description = RJUtils::LoadString(r, "Desc", "");
    Unlocks = RJUtils::LoadString(r, "Unlockes", "");
    Exp = RJUtils::LoadInt(r, "Exp", 999999);
}

std::string FactionPerksDataManager::GetFactionExpStrings(int exp, int expToNext) {
    // A next figure below 1 stands for the last level; the percent function uses the same test,
    // which also keeps it from dividing by zero.
    if (expToNext < 1) {
        return OrvCore::OrvLocalization::Get("!!MAX");
    }
    return std::to_string(exp) + " / " + std::to_string(expToNext);
}

float FactionPerksDataManager::GetFactionExpPercent(int exp, int expToNext) {
    // The share is not clamped: 250 of 1000 gives 0.25, and 150 of 100 gives 1.5.
    return expToNext < 1 ? 1.0f : float(exp) / float(expToNext);
}

int FactionPerksDataManager::LevelOf(const FactionPerkDataItem& row) {
    const std::string& id = row.ID();
    int level = 0;
    const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), level);
    // The id must be a number from end to end: "12" gives 12, while "12a", " 5" and an overflowing
    // number give 0.
    return ec == std::errc() && end == id.data() + id.size() ? level : 0;
}

void FactionPerksDataManager::SortByLevelDescending() {
    std::stable_sort(DatabaseArray.begin(), DatabaseArray.end(),
                     [](const FactionPerkDataItem* a, const FactionPerkDataItem* b) { return LevelOf(*a) > LevelOf(*b); });
}

bool FactionPerksDataManager::Init() {
    if (DatabaseArray.empty()) {
        builtFrom_ = 0;
        levelMax_ = 0;
        expToNext_.clear();
        expAccumulated_.clear();
        return false;
    }
    // The row count is the test for reuse: the tables are rebuilt when it differs from the count
    // they were built from.
    if (builtFrom_ == DatabaseArray.size() && !expAccumulated_.empty()) {
        return true;
    }
    const std::size_t n = DatabaseArray.size();
    expToNext_.assign(n, 0);
    levelMax_ = 0;
    for (const FactionPerkDataItem* row : DatabaseArray) {
        const std::string& id = row->ID();
        int level = 0;
        const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), level);
        // Levels run from 1 to the row count; any other row stays out of the derived tables.
        if (ec != std::errc() || end != id.data() + id.size() || level < 1 || std::size_t(level) > n) {
            continue;
        }
        // Two rows with the same level share a slot, and the later one wins. A level without a row
        // keeps 0.
        expToNext_[std::size_t(level - 1)] = row->Exp;
        levelMax_ = std::max(levelMax_, level);
    }
    // The figure of level 1 is left out of the sums, so level 1 starts at 0. With figures 50, 100
    // and 200 the table becomes 0, 100, 300.
    expAccumulated_.assign(n, 0);
    for (std::size_t k = 1; k < n; ++k) {
        expAccumulated_[k] = expAccumulated_[k - 1] + expToNext_[k];
    }
    builtFrom_ = n;
    return true;
}

int FactionPerksDataManager::GetFactionLevelFromExp(int exp) {
    if (!Init()) {
        return 0;
    }
    const int n = int(expAccumulated_.size());
    for (int level = 1; level < n; ++level) {
        // Each entry is the total at which the next level begins. With 0, 100, 300, a total of 99
        // is level 1, 100 is level 2, and 300 or more falls through to level 3.
        if (exp < expAccumulated_[std::size_t(level)]) {
            return level;
        }
    }
    return n;
}

int FactionPerksDataManager::GetFactionExpMax() {
    return Init() ? expAccumulated_.back() : INT_MAX;
}

int FactionPerksDataManager::LevelMax() {
    Init();
    return levelMax_;
}

const std::vector<int>& FactionPerksDataManager::ExpTableToNext() {
    // The reference is to the member itself, so a later rebuild changes what the caller sees;
    // without rows it is empty.
    Init();
    return expToNext_;
}

const std::vector<int>& FactionPerksDataManager::ExpTableAccumurate() {
    Init();
    return expAccumulated_;
}
