#include "events/rbe/RBEBoardEntry.h"

#include <string>

#include "core/data/DataTables.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "gear/economy/RewardEntry.h"

std::vector<std::shared_ptr<RewardEntry>> RBEBoardEntry::ParseRewardCell(std::string_view cell) {
    std::vector<std::shared_ptr<RewardEntry>> rewards;
    if (cell.empty()) {
        return rewards;
    }
    for (const std::string& item : OrvCore::DataTables::SplitList(cell, ',')) {
        std::string_view id = item;
        int amount = 1;
        if (const std::size_t colon = item.find(':'); colon != std::string::npos) {
            id = std::string_view(item).substr(0, colon);
            if (!Engine::TryParseInt(std::string_view(item).substr(colon + 1), amount)) {
                amount = 0;
            }
        }
        try {
            rewards.push_back(std::make_shared<RewardEntry>(id, amount, 0, -1, PosterUsageType::None, 0));
        } catch (const std::exception&) {
            // Not an item: the cell's other items still count.
            Engine::Debug::LogError("DATA ERROR: reward cell item " + std::string(id) +
                                    " names nothing to grant");
        }
    }
    return rewards;
}
