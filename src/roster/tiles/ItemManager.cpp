/*
 * Turns a reward into something visible, either a new tile or an icon in an existing image. Both
 * paths first take the inventory item out of the reward: PopulateItemPanel picks a prefab by the
 * item's type, while LoadItemSpriteToImage goes by which data the item carries. A reward without
 * an item yields no tile and leaves the image untouched.
 */
#include "roster/tiles/ItemManager.h"

#include "characters/tables/PosterDataManager.h"
#include "content/OrvResourceManager.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "roster/skins/SkinTileScript.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"

namespace {
// The pointer is borrowed from the entry and is valid only while the entry keeps its item.
const InventoryItem* ItemOf(const std::shared_ptr<RewardEntry>& entry) {
    return entry ? entry->ItemRewarded.get() : nullptr;
}
} // namespace

Engine::GameObject* ItemManager::PopulateItemPanel(Engine::Transform* parent, const std::shared_ptr<RewardEntry>& reward,
                                                   PosterTileMode posterMode, CurrencyTileScript::TileMode currencyMode,
                                                   bool isGachaReveal, bool showInventoryPopup) {
    const InventoryItem* item = ItemOf(reward);
    if (!item || item->ItemType == InventoryItemType::Empty) {
        return nullptr;
    }
    // An unset prefab gives null, which the cases below pass on as their result. A copy that lacks
    // the expected script is still returned, just not filled.
    auto copyOf = [parent](const Engine::Ref<Engine::GameObject>& prefab) -> Engine::GameObject* {
        return prefab ? Engine::Instantiate(prefab.Get(), parent) : nullptr;
    };
    switch (item->ItemType) {
    case InventoryItemType::Skin: {
        Engine::GameObject* tile = copyOf(SkinTilePrefab);
        if (auto* skin = tile ? tile->GetComponent<SkinTileScript>() : nullptr) {
            skin->Populate(reward.get());
            // A reveal shows the skin without opening it, unless asked to.
            skin->OnClickCallback = !isGachaReveal || showInventoryPopup ? SkinTileScript::CallbackDelegate(
                                                                               &SkinTileScript::ShowItemPopup)
                                                                         : nullptr;
        }
        return tile;
    }
    case InventoryItemType::Currency: {
        Engine::GameObject* tile = copyOf(CurrencyTilePrefab);
        if (auto* currency = tile ? tile->GetComponent<CurrencyTileScript>() : nullptr) {
            // The mode is set before Populate, so that it is in place while the tile is being
            // filled.
            currency->mode = currencyMode;
            currency->Populate(reward, false);
            if (isGachaReveal) {
                currency->OnClickCallback = nullptr;
            }
            // Checked after the reveal case so that it wins: with both flags set the tile opens on
            // a tap, with only isGachaReveal it does not, and with neither it keeps what Populate
            // left.
            if (showInventoryPopup) {
                currency->OnClickCallback = &CurrencyTileScript::OnClickDefault;
            }
        }
        return tile;
    }
    case InventoryItemType::Poster: {
        Engine::GameObject* tile = copyOf(PosterTilePrefab);
        if (auto* poster = tile ? tile->GetComponent<PosterTileScript>() : nullptr) {
            poster->TileMode = posterMode;
            // The dereference holds because a non-null item implies a non-null reward.
            poster->Populate(*reward);
        }
        return tile;
    }
    default:
        return nullptr;
    }
}

void ItemManager::LoadItemSpriteToImage(Engine::Image* image, const std::shared_ptr<RewardEntry>& reward, int& amount) {
    // Written before the early return, so the caller gets the amount even without an image or
    // item, and 0 for a null reward.
    amount = reward ? reward->Amount : 0;
    const InventoryItem* item = ItemOf(reward);
    if (!image || !item) {
        return;
    }
    // Currency takes precedence if an item has both; an item with neither leaves the image as it
    // was.
    if (item->Currency) {
        item->Currency->LoadTextureToImage(image, 0.15f, nullptr);
        image->gameObject()->SetActive(true);
    } else if (item->Poster) {
        if (OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance()) {
            resources->LoadOnDemandLooseTextureToImage(item->Poster->PosterTexture, image);
        }
    }
}
