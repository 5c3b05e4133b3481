// The skin screens in a test world: the front-end stack over a bottom screen, one racer group "G"
// with a default look and three skins (two of them sharing one icon), the player's own racer of
// the group, the skin currencies, and fresh new-skin marks.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/platform/SettingsStore.h"
#include "home/MenusFixture.h"
#include "roster/skins/NewSkinsStackManager.h"
#include "gear/economy/CurrencyDataManager.h"

namespace RosterTest {

using namespace MenusTest;

// The data tables are singletons that outlive a test, so SetUp reloads the ones it needs and
// TearDown unloads the character, group, skin and look tables. Derived fixtures must call this
// SetUp before using root, racer or marks.
class SkinScreensFixture : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        // Marks are kept in the settings store; the key is deleted before marks->Load() so that
        // marks saved by an earlier test are not read back, and again in TearDown.
        Engine::SettingsStore::DeleteKey(NewSkinsStackManager::NEW_SKINS_KEY);
        Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
            {"CurrencyID": "SkinShardToken", "CurrencyCategory": "SkinShardToken", "IconTexture": "Icon_Token",
             "Description": "!!SKIN_SHARD_TOKEN_DESC"},
            {"CurrencyID": "SkinShardPremium", "CurrencyCategory": "SkinShardToken", "IconTexture": "Icon_Premium",
             "Description": "!!SKIN_SHARD_PREMIUM_DESC"}])");
        Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look_G", "a8": "!!LOOK_G"},
            {"a0": "Look_G_1", "a8": "!!LOOK_G_1", "a10": "SkinIcon_Shared"},
            {"a0": "Look_G_2", "a8": "!!LOOK_G_2", "a10": "SkinIcon_Shared"},
            {"a0": "Look_G_3", "a8": "!!LOOK_G_3", "a10": "SkinIcon_G3"}])");
        // Loaded after the looks and currencies that its rows name. Skin_1 costs a skin shard,
        // Skin_2 hard currency and Skin_3 has no cost; the first two point at looks with the same
        // icon.
        Reload(SkinDataManager::Instance(), R"([
            {"SkinID": "Skin_1", "SSGroupID": "G", "Cost": "SkinShardToken:10", "DisplayOrder": 1, "SkinVisualsID": "Look_G_1"},
            {"SkinID": "Skin_2", "SSGroupID": "G", "Cost": "HardCurrency:250", "DisplayOrder": 2, "SkinVisualsID": "Look_G_2"},
            {"SkinID": "Skin_3", "SSGroupID": "G", "DisplayOrder": 3, "SkinVisualsID": "Look_G_3"}])");
        Reload(SSGroupDataManager::Instance(), R"([{"ID": "G", "a0": "!!SS_NAME_1", "d1": "Look_G"}])");
        Reload(CharacterDataManager::Instance(), R"([{"ID": "Character_G", "a0": "1", "e8": "G"}])");
        racer = CharacterItem::Create();
        racer->Populate("Character_G", 0);
        racer->isPlayerOwned = true;
        // The player's list and the fixture share one racer, so a test that changes racer changes
        // what the player owns.
        player->SaveData.ResourceData.Characters.push_back(racer);
        marks = Engine::GameObject::Create("Marks", root->transform())->AddComponent<NewSkinsStackManager>();
        marks->Load();
        RegisterScreen<Probe<1>>("bottom");
        RegisterScreen<Probe<2>>("cover");
        // Keeps a screen under whatever a test pushes, so closing a popup does not empty the
        // stack.
        manager->QueuePush("bottom");
        Settle();
    }
    // Runs in reverse: the player's racers go first, then the tables from characters back to
    // looks, and the base last because player belongs to it.
    void TearDown() override {
        Engine::SettingsStore::DeleteKey(NewSkinsStackManager::NEW_SKINS_KEY);
        player->SaveData.ResourceData.Characters.clear();
        CharacterDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
        SkinDataManager::Instance().Unload();
        SkinVisualDataManager::Instance().Unload();
        MenusFixture::TearDown();
    }
    // Compares whole names at any depth, not just the top; an empty stack gives false.
    bool OnStack(const std::string& shortName) const {
        for (const std::string& name : Stack()) {
            if (name == shortName) {
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<CharacterItem> racer;
    // Not owned here: the component lives on an object under root.
    NewSkinsStackManager* marks = nullptr;
};

} // namespace RosterTest
