// A small economy: the currency, poster, character, skin, part and gacha-pool tables with a few
// rows each, the saved-state holder and the message bus, all in a test world.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "core/data/MiscParams.h"
#include "gear/boosts/BoostDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "engine/testing/World.h"
#include "game/ServerHooks.h"
#include "gear/parts/WeaponDataManager.h"
#include "loot/gacha/GachaPoolDataManager.h"
#include "server/bus/KQMultiplayer.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/QFResourceData.h"
#include "store/StoreDataManager.h"
#include "fightcard/formations/FormationDataManager.h"
#include "tutorial/table/TutorialDataManager.h"

namespace EconomyTest {

// Works for any table with Unload, Load and IsLoaded. Unloading first keeps rows of an earlier
// load out. ASSERT_TRUE needs a function returning void and leaves only this helper: the caller
// runs on, but a failure during SetUp makes the framework skip the test body.
template <class Table> void Reload(Table& table, const std::string& text) {
    table.Unload();
    table.Load(text);
    ASSERT_TRUE(table.IsLoaded());
}

// The parameter table with the keys every parameter file must give, and extra rows.
inline void LoadParams(const std::string& extraRows) {
    // The store and tutorial tables are loaded empty ahead of the parameters. SetUp does not load
    // these three tables, so a test that needs parameters has to call this itself.
    Reload(StoreDataManager::Instance(), "[]");
    Reload(TutorialDataManager::Instance(), "[]");
    // The extra rows are spliced in after a trailing comma and before the closing bracket. They
    // must therefore hold at least one row, separated by commas, with no comma at either end, or
    // the text is not valid JSON.
    Reload(MiscParams::Instance(), std::string(R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.25},
        {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"}, {"Parameter": "ChildDirectedAdsAge", "Value": 13},)") +
                                       extraRows + "]");
}

// Several rows are odd on purpose of the checks: Bag_1 gives its category as a number, and Oil
// gives a name that no category has. Keep the digit in the MaxSca1eValue keys, since the tests
// expect 2.5 to be read from that spelling. Pool_Both and Dual reuse the ids of a gacha pool and a
// poster, so one id can be found in two tables.
inline constexpr const char* kCurrencies = R"([
  {"CurrencyID": "SoftCurrency", "CurrencyCategory": "NormalCurrency", "HCValue": 0.5, "IconTexture": "UI/Icons/soft"},
  {"CurrencyID": "HardCurrency", "CurrencyCategory": "NormalCurrency"},
  {"CurrencyID": "HealthPack", "CurrencyCategory": "HealthPack", "RegenValue": 30, "Max": 10, "RegenType": "Delay"},
  {"CurrencyID": "Shard_A", "CurrencyCategory": "CharacterShard"},
  {"CurrencyID": "Bag_1", "CurrencyCategory": 8},
  {"CurrencyID": "Gacha_1", "CurrencyCategory": "GachaToken"},
  {"CurrencyID": "Oil", "CurrencyCategory": "Oil?", "MaxScaleType": "Linear", "MaxSca1eValue1": 2.5,
   "MaxSca1eValue2": -9999.9, "Max": 100, "RegenValue": 5, "RegenType": "Delay"},
  {"CurrencyID": "Pool_Both"},
  {"CurrencyID": "Dual"}
])";

// The framework builds a new fixture for each test, so the world, bus and player start fresh. The
// tables are singletons that outlive it, which is why SetUp reloads them and TearDown empties
// them.
class Economy : public ::testing::Test {
protected:
    // Tables are filled before the tables that refer to them: looks, then the groups that name a
    // look, then the characters that name a group, then posters and skins, and last the pools that
    // drop them. The game objects come after all the rows, so the components wake with the data in
    // place.
    void SetUp() override {
        Reload(CurrencyDataManager::Instance(), std::string(kCurrencies));
        Reload(SkinVisualDataManager::Instance(),
               std::string(R"([{"a0": "Look_A"}, {"a0": "Look_B"}, {"a0": "Look_C"},
                           {"a0": "Look_A_Gold", "a10": "SkinIcon_A_Gold"}])"));
        Reload(SSGroupDataManager::Instance(), std::string(R"([
          {"ID": "A", "a0": "Ace", "a1": "ACE_TITLE", "d1": "Look_A"}, {"ID": "B", "a0": "Bolt", "d1": "Look_B"},
          {"ID": "C", "a0": "Cog", "d1": "Look_C"}])"));
        Reload(CharacterDataManager::Instance(), std::string(R"([
          {"ID": "A_1", "a0": "1", "e8": "A"},
          {"ID": "A_2", "a0": "2", "e8": "A"},
          {"ID": "B_1", "a0": "1", "e8": "B"},
          {"ID": "C_1", "a0": "3", "e8": "C"}])"));
        // The three rows differ in what they leave out: Poster_A unlocks character A_2, Dual has a
        // name but no character, and Poster_Plain has only its id.
        Reload(PosterDataManager::Instance(), std::string(R"([
          {"PosterID": "Poster_A", "WrestlerToUnlock": "A_2", "PosterName": "POSTER_A"},
          {"PosterID": "Dual", "PosterName": "POSTER_DUAL"},
          {"PosterID": "Poster_Plain"}])"));
        Reload(SkinDataManager::Instance(),
               std::string(R"([{"SkinID": "Skin_A", "SSGroupID": "A", "SkinVisualsID": "Look_A_Gold"},
                                                        {"SkinID": "Skin_B", "SSGroupID": "B", "SkinVisualsID": "Look_B"}])"));
        Reload(WeaponDataManager::Instance(),
               std::string(R"([{"ID": "W_1", "a0": "WRENCH", "a5": "Red", "fam1": "Engine"}])"));
        Reload(BoostDataManager::Instance(), std::string(R"([{"ID": "Boost_1", "Type": "Item"}])"));
        Reload(FormationDataManager::Instance(), std::string(R"([{"id": "Form_1", "nm": "F"}])"));
        // Pool_Both is also a currency id while Pool_Only exists just as a pool, which gives tests
        // both situations.
        Reload(GachaPoolDataManager::Instance(),
               std::string(R"([{"id": "Pool_Both", "drops": [{"Poster": "Poster_A", "weight": 1}]},
                                {"id": "Pool_Only", "drops": [{"Skin": "Skin_A", "weight": 1}]}])"));
        // The bus's handlers, as the game installs them before its bus wakes.
        OrvCore::InstallServerHooks();
        auto* root = Engine::GameObject::Create("managers");
        bus = Engine::GameObject::Create("bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
        holder = Engine::GameObject::Create("player", root->transform())->AddComponent<PlayerInfoScript>();
    }

    // The tables go back to unloaded: a later test that loads the sample data set must not find
    // these rows standing in for it.
    void TearDown() override {
        CurrencyDataManager::Instance().Unload();
        SkinVisualDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
        CharacterDataManager::Instance().Unload();
        PosterDataManager::Instance().Unload();
        SkinDataManager::Instance().Unload();
        WeaponDataManager::Instance().Unload();
        BoostDataManager::Instance().Unload();
        FormationDataManager::Instance().Unload();
        GachaPoolDataManager::Instance().Unload();
        // These three are filled by LoadParams and not by SetUp, but they are unloaded here for
        // every test, so a test that calls LoadParams has no cleanup of its own to do.
        StoreDataManager::Instance().Unload();
        TutorialDataManager::Instance().Unload();
        MiscParams::Instance().Unload();
    }

    // Returns a reference into the player's saved state, so changes made through it are seen by
    // the code under test. It is usable only after SetUp has created the holder.
    QFResourceData& Res() { return holder->SaveData.ResourceData; }

    // Dispatches a server message list, e.g. [[3015, 0, ["SoftCurrency", 5]]].
    void Dispatch(const std::string& messages) {
        // The handler gets the address of this local, so the parsed messages exist only until the
        // call returns.
        const Engine::Json::Value value = Engine::Json::Parse(messages);
        bus->UpdateMessagesHandler(&value, 0.0);
    }

    int Poster(const char* id) {
        return Res().GetPosterCount(PosterDataManager::Instance().GetData(id, true));
    }

    // As a member, the world exists before SetUp creates objects in it and is destroyed only after
    // TearDown has run.
    Engine::Testing::World world;
    // Both pointers are set in SetUp and merely refer to components of objects in the world; the
    // fixture does not delete them.
    OrvCore::KQMultiplayer* bus = nullptr;
    PlayerInfoScript* holder = nullptr;
};

} // namespace EconomyTest
