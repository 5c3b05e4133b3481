// The table "db_Recipes.json": what a recipe makes and consumes, indexed by the currencies it
// makes; whether a gear item can be crafted now; and the craft request.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DataManager.h"
#include "engine/util/Json.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/ItemDataStrings.h"

class RecipeData : public OrvCore::LoadableData {
public:
    // "ID", "out" and "in"; registers the row under every currency it makes.
    void Populate(const Engine::Json::Object* row) override;

    const std::vector<ItemDataStrings>& Output() const { return output_; }
    const std::vector<ItemDataStrings>& Input() const { return input_; }
    // Every input's currency row exists and, the soft currencies aside when excludeSC is set,
    // is held in the amount asked.
    bool CanMakeNow(bool excludeSC) const;

private:
    std::vector<ItemDataStrings> output_;
    std::vector<ItemDataStrings> input_;
};

class RecipeDataManager : public OrvCore::DataManager<RecipeDataManager, RecipeData> {
public:
    static constexpr const char* kSoftOil = "SoftCurrency_Oil";
    static constexpr const char* kSoftSupply = "SoftCurrency_Supply";

    RecipeDataManager() { AddDependency(CurrencyDataManager::Instance()); }

    // Output currency ID to the recipes that make it, in the order they were read.
    std::map<std::string, std::vector<RecipeData*>, std::less<>> RecipeDB;

    bool CanCraft(std::string_view id) const;
    // The first recipe read for the currency; null when none.
    RecipeData* GetRecipe(std::string_view id) const;
    // Some recipe for the currency can be made now; with excludeSC the soft currencies of
    // crafting need not be held.
    bool CanCraftNow(std::string_view id, bool excludeSC) const;
    void RegisterToDict(RecipeData* recipe);
    static bool IsCraftingSoftCurrency(std::string_view id);

    // Sends the craft request and blocks the input until the inventory update arrives, asking
    // unblock whether to lift the block; callback (may be empty) receives the reply. A refusal
    // always lifts the block, whatever unblock answers.
    using ShouldUnblock = std::function<bool(const std::string& messageType)>;
    using CraftReply = std::function<void(bool success, const Engine::Json::Object* data)>;
    static void CurrencyCraft(const std::string& recipeID, ShouldUnblock unblock, CraftReply callback);
    // Stands in for the server in tests: receives the recipe ID and the reply to call.
    static inline std::function<void(const std::string& recipeID, CraftReply reply)> craftSender;

    static bool HasTable() { return HasInstance() && Instance().IsLoaded(); }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Recipes.json"); }
    // The index names rows: it goes with them, and is made again from the rows kept after a load.
    void ClearRows() override;
    void PostLoad() override;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RecipeDataManager, RecipeData>;
extern template class OrvCore::DataManager<RecipeDataManager, RecipeData>;
