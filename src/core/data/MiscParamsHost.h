// What the settings table reads of other subsystems: the store and tutorial tables it refers to,
// the currency list, item-list cells, the gem colour order and the player's rank. core/ cannot
// name those subsystems; the composition root (src/game/) implements this once.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/data/GemType.h"

class StoreData;
class ItemDataStrings;

namespace OrvCore {

class IDataManager;
class LoadableDataCore;

class MiscParamsHost {
public:
    virtual ~MiscParamsHost() = default;

    // The tables the settings refer to, loaded before them: the store's and the tutorial's.
    virtual std::vector<IDataManager*> Dependencies() = 0;
    // The store row with that id, or null.
    virtual StoreData* FindStoreItem(const std::string& id) = 0;
    // Of the store rows converting hard currency into currencyId, the one buying the fewest; null
    // when there is none.
    virtual StoreData* SmallestHardCurrencyConversion(const std::string& currencyId) = 0;
    // The ids of the currency table's rows, in table order.
    virtual std::vector<std::string> CurrencyIds() = 0;
    // An item-list cell ("<id>:<amount>,...") read for the owning row.
    virtual std::shared_ptr<ItemDataStrings> ReadItemList(const LoadableDataCore* owner,
                                                          const std::string& text) = 0;
    // Whether the tutorial table holds that block.
    virtual bool HasTutorialBlock(const std::string& id) = 0;
    // The index of a gem colour in per-colour lists.
    virtual int GemTypeIndex(GemType gem) = 0;
    // The player's rank level; 0 without a player.
    virtual int PlayerRankLevel() = 0;
};

// The game's host, defined by the composition root.
MiscParamsHost& GetMiscParamsHost();

} // namespace OrvCore
