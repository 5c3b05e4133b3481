// The shared art's operations that take characters and rewards: the holder sits below them, so
// they are defined here, where characters, posters and currencies are known.
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "ui/widgets/SharedSpritesHolder.h"

// The look being worn comes first: its own portrait is used when it has one, otherwise the
// portrait of the character's row. A character with neither gives null, so callers must be ready
// for no sprite.
SharedSpritesHolder::SpritePtr
SharedSpritesHolder::GetWrestlerPortrait(const CharacterItem& character) const {
    if (character.EquipedSkinVisual && character.EquipedSkinVisual->PortraitTexture()) {
        return GetWrestlerPortrait(*character.EquipedSkinVisual->PortraitTexture());
    }
    return character.Form ? GetWrestlerPortrait(*character.Form) : nullptr;
}

SharedSpritesHolder::SpritePtr SharedSpritesHolder::GetWrestlerPortrait(const CharacterData& row) const {
    return GetWrestlerPortrait(row.PortraitTexture());
}

// Reduces the reward to a texture name and hands over to the overload that takes one. A null
// entry, an entry without an item, another item type, or an item whose currency or poster row is
// null leaves the name empty. That overload is still called then, with both callback arguments
// passed on; only a null image ends the work early.
void SharedSpritesHolder::LoadMapRewardSpriteToImage(Engine::Image* image, const RewardEntry* entry,
                                                     const LoadTextureCallback& loadTextureCallback,
                                                     const std::any& loadTextureCallbackParam) {
    if (!image) {
        return;
    }
    std::string textureName;
    if (const InventoryItem* item = entry ? entry->ItemRewarded.get() : nullptr) {
        if (item->ItemType == InventoryItemType::Currency && item->Currency) {
            textureName = item->Currency->IconTexture();
        } else if (item->ItemType == InventoryItemType::Poster && item->Poster) {
            textureName = item->Poster->PosterTexture;
        }
    }
    LoadMapRewardSpriteToImage(image, textureName, loadTextureCallback, loadTextureCallbackParam);
}
