/*
 * Reads the login calendar's table into days, each holding one reward set per row, and finds a day
 * by its number. ParseRows walks the rows in file order and passes each record to AddEntry of the
 * day that is open at that point, so the order of the rows matters.
 */
#include "events/rewards/DailyRewardDataManager.h"

#include <string>

#include "core/data/TableInstance.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "events/rbe/RBEGroupedRows.h"
#include "gear/economy/RewardEntry.h"

// The header declares these two as extern templates, so their code has to be built once, here.
template class OrvCore::DataManagerCore<DailyRewardDataManager, DailyRewardData>;
template class OrvCore::DataManager<DailyRewardDataManager, DailyRewardData>;

void DailyRewardData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& cells = OrvCore::DataTables::RowOrEmpty(row);
    // Fills a day from a single row, so the log lines give its index as 0.
    SetID(RBEGroupedRows::CellText(cells, "ID"));
    AddEntry(cells, "db_DailyReward.json", 0);
}

void DailyRewardData::AddEntry(const Engine::Json::Object& row, const std::string& path, std::size_t index) {
    DailyRewardEntry entry;
    entry.Featured = Engine::EqualsIgnoreCase(RBEGroupedRows::CellText(row, "Featured"), "true");
    for (const char* key : {"Reward1", "Reward2", "Reward3", "Reward4"}) {
        const std::string text = RBEGroupedRows::CellText(row, key);
        if (text.empty()) {
            continue;
        }
        // A view into the cell's text, which has to live until the entry is made.
        std::string_view id = text;
        int amount = 1;
        // "gem:5" gives 5 of "gem" and "gem" alone gives 1; a count that does not parse, as in
        // "gem:x", gives 0.
        if (const std::size_t colon = text.find(':'); colon != std::string::npos) {
            id = std::string_view(text).substr(0, colon);
            if (!Engine::TryParseInt(std::string_view(text).substr(colon + 1), amount)) {
                amount = 0;
            }
        }
        try {
            entry.RewardEntries.push_back(
                std::make_shared<RewardEntry>(id, amount, 0, -1, PosterUsageType::None, 0));
        } catch (const std::exception& error) {
            Engine::Debug::LogError("DATA ERROR: " + path + " row " + std::to_string(index) + " [" + ID() +
                                    "]: " + key + " \"" + text + "\" is no reward: " + error.what());
        }
    }
    DailyRewardEntries.push_back(std::move(entry));
}

void DailyRewardDataManager::ParseRows(const Engine::Json::Array& list) {
    Reserve(list.size());
    DailyRewardData* day = nullptr;
    for (std::size_t index = 0; index < list.size(); ++index) {
        const Engine::Json::Value& element = list[index];
        if (!element.is_object()) {
            Engine::Debug::LogError("DATA ERROR: " + FilePath() + " row " + std::to_string(index) +
                                    ": a row must be a record");
            // A skipped row does not close the open day: a "^" after it still joins the day
            // before.
            continue;
        }
        const Engine::Json::Object& row = element.get_object();
        const std::string id = RBEGroupedRows::CellText(row, "ID");
        // Rows "0", "^", "1" give day 0 two sets and day 1 one set.
        if (!day || id != "^") {
            day = AddToDatabase(RBEGroupedRows::NewGroup<DailyRewardData>(this, id), nullptr);
        }
        if (day) {
            day->AddEntry(row, FilePath(), index);
        }
    }
}

DailyRewardData* DailyRewardDataManager::GetRewardData(int dayCount) {
    if (!IsLoaded()) {
        return nullptr;
    }
    return GetData(std::to_string(dayCount), true);
}
