/*
 * Reads recipe rows, answers what can be crafted, and sends the craft request. Populate turns a
 * row's text into input and output lists and files the row in RecipeDB under each output; the
 * queries look a currency up there and weigh a recipe's inputs against what the player holds.
 * RecipeDB holds plain pointers to the rows, so it has to be emptied and refilled in step with
 * them. CurrencyCraft stands apart from the index: it ties the request, the input block and the
 * reply together.
 */
#include "gear/gearslots/RecipeDataManager.h"

#include <algorithm>
#include <utility>

#include "core/data/TableInstance.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/GearPlayerHooks.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"

// Pairs with the extern template declarations in the header: other sources rely on these
// instantiations, and would fail to link without them.
template class OrvCore::DataManagerCore<RecipeDataManager, RecipeData>;
template class OrvCore::DataManager<RecipeDataManager, RecipeData>;

namespace {

std::vector<ItemDataStrings> ReadItems(const OrvCore::LoadableDataCore* row, const std::string& text,
                                       const char* column) {
    std::vector<ItemDataStrings> out;
    for (ItemDataStrings item : ItemDataStrings::Parse(row, text)) {
        if (!item.GetCurrencyData()) {
            // A recipe that names a missing item must not be offered as makeable from nothing.
            Engine::Debug::LogError("DATA ERROR: db_Recipes.json row " + row->ID() + " \"" + column +
                                    "\" names no currency '" + item.CurrencyID() + "'");
        }
        // The unknown item is kept in the list, because its presence is what makes CanMakeNow
        // refuse the recipe.
        out.push_back(std::move(item));
    }
    return out;
}

int Held(const std::string& currency) {
    return GearPlayerHooks::CurrencyAmount(currency);
}

} // namespace

void RecipeData::Populate(const Engine::Json::Object* row) {
    // The ID comes first since ReadItems quotes it in its error text.
    SetID(OrvCore::DataTables::RowText(row, "ID"));
    output_ = ReadItems(this, OrvCore::DataTables::RowText(row, "out"), "out");
    input_ = ReadItems(this, OrvCore::DataTables::RowText(row, "in"), "in");
    // Must follow the reading of output_, which RegisterToDict walks to find the keys.
    RecipeDataManager::Instance().RegisterToDict(this);
}

// With inputs of 5 SoftCurrency_Oil and 2 of another currency, and only the 2 held, the answer is
// false, but true with excludeSC. A recipe with no inputs can be made.
bool RecipeData::CanMakeNow(bool excludeSC) const {
    for (const ItemDataStrings& item : input_) {
        // Tested before the soft currency exemption, so a missing currency row refuses the recipe
        // even under excludeSC.
        if (!item.GetCurrencyData()) {
            return false;
        }
        if (excludeSC && RecipeDataManager::IsCraftingSoftCurrency(item.CurrencyID())) {
            continue;
        }
        if (Held(item.CurrencyID()) < item.CurrencyAmount()) {
            return false;
        }
    }
    return true;
}

bool RecipeDataManager::IsCraftingSoftCurrency(std::string_view id) {
    return id == kSoftOil || id == kSoftSupply;
}

void RecipeDataManager::RegisterToDict(RecipeData* recipe) {
    if (!recipe) {
        return;
    }
    for (const ItemDataStrings& item : recipe->Output()) {
        auto& list = RecipeDB[item.CurrencyID()];
        // Compares pointers, so a recipe that names one output twice, or is registered again, is
        // listed once.
        if (std::find(list.begin(), list.end(), recipe) == list.end()) {
            list.push_back(recipe);
        }
    }
}

bool RecipeDataManager::CanCraft(std::string_view id) const {
    // find, unlike operator[], adds no empty list for an unknown ID.
    const auto it = RecipeDB.find(id);
    return it != RecipeDB.end() && !it->second.empty();
}

RecipeData* RecipeDataManager::GetRecipe(std::string_view id) const {
    const auto it = RecipeDB.find(id);
    return it == RecipeDB.end() || it->second.empty() ? nullptr : it->second.front();
}

// Tries each recipe for the currency, so true may rest on a later one than GetRecipe returns.
bool RecipeDataManager::CanCraftNow(std::string_view id, bool excludeSC) const {
    const auto it = RecipeDB.find(id);
    if (it == RecipeDB.end()) {
        return false;
    }
    for (const RecipeData* recipe : it->second) {
        if (recipe->CanMakeNow(excludeSC)) {
            return true;
        }
    }
    return false;
}

void RecipeDataManager::ClearRows() {
    // Emptied before the rows go, so that the index at no time points at a destroyed row.
    RecipeDB.clear();
    DataManager::ClearRows();
}

void RecipeDataManager::PostLoad() {
    DataManager::PostLoad();
    // Drops what Populate registered, then refills from DatabaseArray, whose order decides which
    // recipe GetRecipe returns.
    RecipeDB.clear();
    for (RecipeData* recipe : DatabaseArray) {
        RegisterToDict(recipe);
    }
}

void RecipeDataManager::CurrencyCraft(const std::string& recipeID, ShouldUnblock unblock, CraftReply callback) {
    auto* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    // A refused craft lifts the block whatever the caller's test answers: the update it waits
    // for carries the refusal and nothing else will come.
    auto reply = [recipeID, callback = std::move(callback)](bool success, const Engine::Json::Object* data) {
        // The reply can run long after this function returns, so it looks the bus up again instead
        // of capturing the pointer.
        if (success) {
            Engine::Journey::Log("gear craft " + recipeID);
        } else if (auto* b = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
                   b && b->IsBlocked()) {
            b->ForceEndBlockTillMessage();
        }
        // Called last, when a refusal has already lifted the block.
        if (callback) {
            callback(success, data);
        }
    };
    std::shared_ptr<OrvCore::RJServerOp> op;
    if (!craftSender) {
        ServerSession* session = GearPlayerHooks::Session();
        // Without a session the caller still gets its failure reply, and no block has been raised
        // yet.
        if (!session) {
            Engine::Debug::LogWarning("no session to send the craft of " + recipeID);
            reply(false, nullptr);
            return;
        }
        op = Multiplayer::Multiplayer::CurrencyCraft(*session, recipeID, std::move(reply));
    }
    // The block goes up before anything is sent: a reply that arrives at once must find it there
    // to lift.
    if (bus) {
        const std::string update = OrvCore::MessageTypeText(OrvCore::KQMPMessageType::INVENTORY_UPDATE_PARTIAL);
        bus->BlockTillMessage(
            update,
            [bus, update, unblock = std::move(unblock)](const std::string& messageType) {
                if (bus->IsRefused(update)) {
                    return true;
                }
                // With no test given, the first update lifts the block.
                return unblock ? unblock(messageType) : true;
            },
            op);
    }
    // When op exists it already owns the reply; otherwise the reply is still here for craftSender.
    if (op) {
        op->Execute();
    } else {
        craftSender(recipeID, std::move(reply));
    }
}
