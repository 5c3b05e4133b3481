/*
 * Reads several XP tables from one list of level objects and answers level questions for each.
 * Every object is one level and every key in it, apart from two that are skipped, names a table;
 * ParseRow therefore spreads each object over the tables gathered in readTables_. EndRows hands
 * those over to the database, while DropReadRows discards them. Level lookups count from 1 and
 * compare against the stored thresholds.
 */
#include "gear/levels/XPTableDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<XPTableDataManager, XPTableData>;
template class OrvCore::DataManager<XPTableDataManager, XPTableData>;

#include <algorithm>
#include <memory>

#include "engine/util/Format.h"
#include "engine/util/Log.h"

// Element 0 belongs to level 1, unlike LevelCurves, where it belongs to level 2. The -1 marks a
// level outside the table, and GetMaxLevelWithCurrentInventory stops on it.
int XPTableData::GetXpToReachLevel(int level) const {
    if (level <= 0 || level > GetMaxLevel()) {
        return -1;
    }
    return _XPToReachLevel[static_cast<std::size_t>(level - 1)];
}

// Unlike GetXpToReachLevel, a level past the end reads the last entry, and level 0 or an empty
// table reads 0.
int XPTableData::GetXpForCurrentLevel(int level) const {
    if (level <= 0 || _XPToReachLevel.empty()) {
        return 0;
    }
    return _XPToReachLevel[static_cast<std::size_t>(std::min(level, GetMaxLevel()) - 1)];
}

// Counts the thresholds met: with 0, 100 and 300, 150 XP gives level 2. A negative levelCap means
// the table's own maximum. The result is 0 if the first threshold is not met.
int XPTableData::GetCurrentLevel(int currentXP, int levelCap) const {
    if (currentXP < 0) {
        return 1;
    }
    if (levelCap < 0) {
        levelCap = GetMaxLevel();
    }
    int level = 0;
    while (level < GetMaxLevel() && level < levelCap &&
           _XPToReachLevel[static_cast<std::size_t>(level)] <= currentXP) {
        ++level;
    }
    return level;
}

// Counts one soft currency as one XP. With thresholds 0, 100, 300 and 600, 150 XP and 200
// currency, level 3 needs 150 more and is reached; level 4 needs 450 and is not.
int XPTableData::GetMaxLevelWithCurrentInventory(int currentXP, int soft_currency, int max_level) const {
    int level = GetCurrentLevel(currentXP, max_level);
    if (level >= max_level) {
        return max_level;
    }
    while (level < max_level) {
        const int next = GetXpToReachLevel(level + 1);
        // Each gap is measured from currentXP, so it is already the whole price up to that level.
        // It is widened because the difference may not fit an int.
        if (next < 0 || static_cast<long long>(next) - currentXP > soft_currency) {
            break;
        }
        ++level;
    }
    return level;
}

XPLevelData XPTableData::GetLevelData(int currentXP, int levelCap) const {
    if (levelCap < 0) {
        levelCap = GetMaxLevel();
    } else if (levelCap > GetMaxLevel()) {
        Engine::Debug::LogWarning("Level cap " + std::to_string(levelCap) +
                                  " passed into GetLevelData for a table with only " +
                                  std::to_string(GetMaxLevel()) + " entries");
        // Lowered before Make, which asks for the threshold at levelCap and would otherwise
        // compute with -1.
        levelCap = GetMaxLevel();
    }
    return XPLevelData::Make(levelCap, currentXP, GetCurrentLevel(currentXP, levelCap),
                             [this](int level) { return GetXpToReachLevel(level); });
}

int XPTableDataManager::GetLevelCeiling() {
    if (!HasInstance()) {
        return 150;
    }
    const XPTableData* first = Instance().GetData(0);
    return first ? first->GetMaxLevel() : 150;
}

namespace {
bool Unread(std::string_view key) {
    return key == "Level" || key == "gate";
}

[[noreturn]] void Fail(std::size_t object, std::string_view key, const std::string& why) {
    throw OrvCore::FormatException("level object " + std::to_string(object) + ", key \"" + std::string(key) +
                                   "\": " + why);
}
} // namespace

// Expects object 0 first, because that one creates the tables. If it names a and b, a later object
// with only b skips over a and adds to b, while one with b before a throws at a.
void XPTableDataManager::ParseRow(const Engine::Json::Value& element, std::size_t index) {
    std::vector<std::unique_ptr<XPTableData>>& tables = readTables_;
    if (!element.is_object()) {
        throw OrvCore::InvalidCastException("level object " + std::to_string(index) + " is not a record");
    }
    const Engine::Json::Object& object = element.get_object();
    if (index == 0) {
        // All tables are created before a cell is read, so the first object then passes through
        // the same loop as the rest.
        for (const auto& member : object) {
            if (!Unread(member.key())) {
                tables.push_back(std::make_unique<XPTableData>(std::string(member.key())));
            }
        }
    }
    // A later object may leave tables out, but names the rest in the first object's order.
    std::size_t position = 0;
    for (const auto& member : object) {
        if (Unread(member.key())) {
            continue;
        }
        if (!member.value().is_string()) {
            Fail(index, member.key(),
                 std::string("the cell is ") + Engine::Json::KindName(member.value().kind()) + ", not a text");
        }
        const std::string_view cell = member.value().get_string();
        if (cell.empty()) {
            // An empty cell adds no level to its table. The position moves one place, which never
            // passes the table that follows the named one.
            ++position;
            continue;
        }
        while (position < tables.size() && tables[position]->ID() != member.key()) {
            ++position;
        }
        if (position >= tables.size()) {
            Fail(index, member.key(), "no table of that name at or after its place in the first object");
        }
        int xp = 0;
        // The whole load object is refused on a bad number, with its key named; levels added
        // earlier stay in readTables_ until it is cleared.
        if (!Engine::TryParseInt(cell, xp)) {
            Fail(index, member.key(), "\"" + std::string(cell) + "\" is not a whole number");
        }
        tables[position]->AddLevel(xp);
        ++position;
    }
}

void XPTableDataManager::EndRows() {
    Reserve(readTables_.size());
    for (auto& table : readTables_) {
        // Set while the pointer is still owned here; the next line moves it away.
        table->SetParent(this);
        AddToDatabase(std::move(table), nullptr);
    }
    // Only emptied pointers are left by now, and a later load must start without them.
    readTables_.clear();
}

void XPTableDataManager::DropReadRows() {
    readTables_.clear();
    DataManager::DropReadRows();
}
