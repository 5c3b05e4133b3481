// The settings table's host in the game: the store, tutorial and currency tables, item-list
// cells, the gem colour order and the player.
#include "core/data/MiscParamsHost.h"

#include <optional>

#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/ItemDataStrings.h"
#include "session/PlayerInfoScript.h"
#include "store/StoreDataManager.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace OrvCore {

namespace {

// The tutorial table's block test. Until its rows are grouped into blocks, a block is a row id.
template <class Tutorials> bool HasBlock(Tutorials& tutorials, const std::string& id) {
    if constexpr (requires { tutorials.HasBlock(id); }) {
        return tutorials.HasBlock(id);
    } else {
        return tutorials.ContainsKey(id);
    }
}

// What a store row converts: paid currency, bought currency and the amount bought. None until the
// store rows carry those columns.
struct Conversion {
    std::string from;
    std::string to;
    int countTo = 0;
};
template <class Row> std::optional<Conversion> ConversionOf(const Row& row) {
    if constexpr (requires {
                      row.CurrencyConvertFrom;
                      row.CurrencyConvertTo;
                      row.CurrencyCountTo;
                  }) {
        return Conversion{std::string(row.CurrencyConvertFrom), std::string(row.CurrencyConvertTo),
                          int(row.CurrencyCountTo)};
    } else {
        (void)row;
        return std::nullopt;
    }
}

class GameMiscParamsHost final : public MiscParamsHost {
public:
    std::vector<IDataManager*> Dependencies() override {
        return {&StoreDataManager::Instance(), &TutorialDataManager::Instance()};
    }
    StoreData* FindStoreItem(const std::string& id) override {
        return StoreDataManager::Instance().GetData(id, true);
    }
    StoreData* SmallestHardCurrencyConversion(const std::string& currencyId) override {
        StoreData* best = nullptr;
        int bestCount = 0;
        StoreDataManager& store = StoreDataManager::Instance();
        for (StoreData* row : store.GetDatabase()) {
            // Only a package's keyed row sells: a later row of the same id (or one without an
            // id) is no package of the store.
            if (row->ID().empty() || store.GetData(row->ID(), true) != row) {
                continue;
            }
            const std::optional<Conversion> c = ConversionOf(*row);
            if (c && c->from == "HardCurrency" && c->to == currencyId && (!best || c->countTo < bestCount)) {
                best = row;
                bestCount = c->countTo;
            }
        }
        return best;
    }
    std::vector<std::string> CurrencyIds() override {
        std::vector<std::string> ids;
        for (const CurrencyData* currency : CurrencyDataManager::Instance().GetDatabase()) {
            ids.push_back(currency->ID());
        }
        return ids;
    }
    std::shared_ptr<ItemDataStrings> ReadItemList(const LoadableDataCore* owner,
                                                  const std::string& text) override {
        return std::make_shared<ItemDataStrings>(owner, text);
    }
    bool HasTutorialBlock(const std::string& id) override {
        return HasBlock(TutorialDataManager::Instance(), id);
    }
    int GemTypeIndex(GemType gem) override { return SharedSpritesHolder::GetGemTypeIndex(gem); }
    int PlayerRankLevel() override {
        PlayerInfoScript* player = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
        return player ? player->GetRankLevel() : 0;
    }
};

} // namespace

MiscParamsHost& GetMiscParamsHost() {
    static GameMiscParamsHost host;
    return host;
}

} // namespace OrvCore
