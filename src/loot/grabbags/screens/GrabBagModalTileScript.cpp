/*
 * Fills and runs one tile: it picks the large or the small image, gives it a picture, writes the
 * text line and answers taps. PopulateODL takes whatever the caller left empty from the group's
 * mystery card and hands over to Populate, which does the filling. A weapon group gets a nested
 * item tile in place of a picture, and a later tap goes to that tile instead of the tool tip.
 * Pictures may arrive after the fill, so resizing runs as a routine that waits for a sprite and
 * then fits it to the size recorded in Awake. Awake therefore has to run before the first resize.
 */
#include "loot/grabbags/screens/GrabBagModalTileScript.h"

#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "engine/util/Unicode.h"
#include "loot/grabbags/GrabBagMysteryDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/lists/UIUtils.h"

using PoolItemType = GrabBagInfo::PoolItemType;

namespace {

// An inclusive range test, so it holds only while the poster types stay next to each other in the
// enum, with these two as first and last.
bool IsPosterGroup(PoolItemType type) {
    return type >= PoolItemType::PosterWrestler && type <= PoolItemType::PosterWrestlerTrickster;
}

Engine::Vector2 SizeOf(const Engine::Image* image) {
    const auto* rect = image ? image->gameObject()->GetComponent<Engine::RectTransform>() : nullptr;
    return rect ? rect->sizeDelta() : Engine::Vector2{};
}

// Does nothing without an image, a path or a resource manager, so callers may pass the result of
// ActiveImage unchecked.
void LoadLoose(const std::string& path, Engine::Image* image) {
    if (image && !path.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image, {}, {}, false, true, {}, 0.25f);
    }
}

// Wraps the first entry that is set, tried in the order poster, currency, skin, weapon. The result
// is null when none is set, and each call makes a new item.
std::shared_ptr<InventoryItem> ItemOf(const GrabBagInfo::PoolItemData& data) {
    if (data.poster) {
        return std::make_shared<InventoryItem>(data.poster);
    }
    if (data.currency) {
        return std::make_shared<InventoryItem>(data.currency);
    }
    if (data.skin) {
        return std::make_shared<InventoryItem>(data.skin);
    }
    if (data.weapon) {
        return std::make_shared<InventoryItem>(data.weapon);
    }
    return nullptr;
}

} // namespace

// The template sizes must be taken here because ResizeRoutine overwrites the size of the same
// images. Fitting against the current size instead would make each refill start from the previous
// picture's shape.
void GrabBagModalTileScript::Awake() {
    mItemImageOrigSize = SizeOf(ItemImage.Get());
    mItemImageSmallOrigSize = SizeOf(ItemImageSmall.Get());
}

// Runs the resize that Populate put off while the tile was inactive. The flag is cleared first, so
// one request starts one routine, and the further call from Start finds nothing to do.
void GrabBagModalTileScript::OnEnable() {
    if (mActivateAutoResize) {
        mActivateAutoResize = false;
        StartResize();
    }
}

void GrabBagModalTileScript::Start() { OnEnable(); }

// Tests the image's own active flag, not its parents', so it gives the right answer while the tile
// is still hidden. The result is null when neither image is present and switched on.
Engine::Image* GrabBagModalTileScript::ActiveImage() const {
    if (ItemImage && ItemImage->gameObject()->activeSelf()) {
        return ItemImage.Get();
    }
    if (ItemImageSmall && ItemImageSmall->gameObject()->activeSelf()) {
        return ItemImageSmall.Get();
    }
    return nullptr;
}

Engine::Vector2 GrabBagModalTileScript::ActiveImageOrigSize() const {
    const Engine::Image* active = ActiveImage();
    if (active && active == ItemImage.Get()) {
        return mItemImageOrigSize;
    }
    return active ? mItemImageSmallOrigSize : Engine::Vector2{};
}

// Chooses the image that ActiveImage will return, so it has to come before any use of that method
// in a fill.
void GrabBagModalTileScript::ShowImage(bool useSmallImage) {
    if (ItemImage) {
        ItemImage->gameObject()->SetActive(!useSmallImage);
    }
    if (ItemImageSmall) {
        ItemImageSmall->gameObject()->SetActive(useSmallImage);
    }
}

void GrabBagModalTileScript::PopulateODL(const GrabBagInfo::PoolGroup& data, std::shared_ptr<Engine::Sprite> itemSprite,
                                         std::string itemInfoTitle, std::string itemInfoDetail, bool useSmallImage,
                                         bool autoResize, const std::string& onDemandLoosePath) {
    ShowImage(useSmallImage);
    if (const auto card = data.MysteryData()) {
        if (itemSprite) {
            Engine::Debug::LogWarning("EEEE 1 : itemSprite is not NULL BUT MysteryData is not null : " +
                                      card->TextureName + ":" + itemSprite->name);
        }
        // A path from the caller takes precedence over the card's texture and is loaded later in
        // Populate. Weapons are left out because their nested tile shows the item.
        if (onDemandLoosePath.empty() && data.type() != PoolItemType::Weapon) {
            LoadLoose(card->TextureName, ActiveImage());
        }
        if (itemInfoTitle.empty()) {
            itemInfoTitle = card->Title;
        }
        if (itemInfoDetail.empty()) {
            itemInfoDetail = card->Description;
        }
        Engine::Debug::LogWarning("EEEE 2 : itemInfoTitle is not null: " + itemInfoTitle);
        Engine::Debug::LogWarning("EEEE 3 : itemInfoTitle is not null: " + itemInfoTitle);
    }
    Populate(data, std::move(itemSprite), itemInfoTitle, itemInfoDetail, useSmallImage, autoResize, onDemandLoosePath);
}

void GrabBagModalTileScript::Populate(const GrabBagInfo::PoolGroup& data, std::shared_ptr<Engine::Sprite> itemSprite,
                                      const std::string& itemInfoTitle, const std::string& itemInfoDetail,
                                      bool useSmallImage, bool autoResize, const std::string& onDemandLoosePath) {
    ShowImage(useSmallImage);
    Engine::Image* active = ActiveImage();
    if (active) {
        active->SetOverrideSprite(itemSprite);
    }
    if (ItemImage) {
        // Undoes what an earlier weapon fill left on this image: the clear colour, the full scale
        // and the nested tile beneath it.
        ItemImage->SetColor(Engine::Color::white());
        ItemImage->transform()->SetLocalScale({0.7f, 0.7f, 1});
        UIUtils::DestroyChildren(Engine::Ref<Engine::Transform>(ItemImage->transform()));
    }
    // The nested tile was a child of the image just emptied. OnClickTile chooses its action by
    // this reference, so it must not outlive that tile.
    itemTile.Reset(nullptr);
    if (data.type() == PoolItemType::Weapon) {
        if (ItemImage) {
            // The image serves only as an invisible parent here. Full scale keeps the nested tile
            // from being shrunk to 0.7 with it.
            ItemImage->SetColor(Engine::Color::clear());
            ItemImage->transform()->SetLocalScale({1, 1, 1});
            if (ItemTileScript* tile = ItemTileScript::CreateItemTile(ItemImage->transform())) {
                itemTile.Reset(tile);
                if (auto item = ItemOf(data.items.front())) {
                    tile->Populate(std::make_shared<RewardEntry>(item, 0), ItemNumberOrientation::None, 0);
                }
            }
        }
    } else if (!onDemandLoosePath.empty() && active) {
        LoadLoose(onDemandLoosePath, active);
        active->SetOverrideSprite(nullptr);
    } else if (active) {
        // Drawn only with a picture: a loose texture on its way is drawn when it comes, and a group
        // whose data name no picture shows its words alone rather than a blank square.
        active->SetEnabled(active->activeSprite() != nullptr);
    }
    UIUtils::SetShown(RarityStarRangeGroup, false);
    mItemInfoTitle = itemInfoTitle;
    mItemInfoDetail = itemInfoDetail;
    iItem.reset();
    iItems.clear();
    if (DescriptionText) {
        const std::string text = DescriptionOf(data, mItemInfoTitle);
        if (!data.items.empty()) {
            iItem = ItemOf(data.items.front());
        }
        // The list is filled only for groups of two or more; a single item is found in iItem
        // alone. Entries can be null where ItemOf finds nothing to wrap.
        if (data.items.size() >= 2) {
            for (const auto& item : data.items) {
                iItems.push_back(ItemOf(item));
            }
        }
        UIUtils::SetText(DescriptionText, text);
        // Without a detail text the tool tip repeats the tile's own line.
        if (mItemInfoDetail.empty()) {
            mItemInfoDetail = text;
        }
    }
    if (autoResize) {
        // An inactive tile only notes the request, and OnEnable starts the routine once the tile
        // is shown.
        if (gameObject()->activeInHierarchy()) {
            StartResize();
        } else {
            mActivateAutoResize = true;
        }
    }
}

// Here -1 means that no minimum has been found yet. Values 5, 2, 9 move the minimum from -1 to 5
// to 2 and the maximum from 0 to 5 to 9. An empty group leaves -1 and 0.
void GrabBagModalTileScript::GetMinMaxValuesFromPoolGroup(const GrabBagInfo::PoolGroup& data, int& minVal,
                                                          int& maxVal) {
    minVal = -1;
    maxVal = 0;
    for (const auto& item : data.items) {
        if (item.val < minVal || minVal == -1) {
            minVal = item.val;
        }
        if (item.val > maxVal) {
            maxVal = item.val;
        }
    }
}

// An empty group or a skin gets no line. Worths of 10 and 50 fill the generic range text, followed
// by the title unless the group is a poster one. A single worth of 5 titled "Coins" gives "x5
// Coins", or plain "5" without a title.
std::string GrabBagModalTileScript::DescriptionOf(const GrabBagInfo::PoolGroup& data, const std::string& title) {
    if (data.items.empty() || data.type() == PoolItemType::Skin) {
        return {};
    }
    const bool poster = IsPosterGroup(data.type());
    const std::string localizedTitle = title.empty() ? std::string() : OrvCore::OrvLocalization::Get(title);
    int minVal = data.items.front().val;
    int maxVal = minVal;
    if (data.items.size() >= 2) {
        GetMinMaxValuesFromPoolGroup(data, minVal, maxVal);
    }
    if (minVal != maxVal) {
        std::string text = Engine::Format(OrvCore::OrvLocalization::Get("!!GRAB_BAG_POOL_ITEM_GENERIC"), minVal, maxVal);
        if (!poster && !localizedTitle.empty()) {
            text += " " + localizedTitle;
        }
        return text;
    }
    // Posters return before the clamp below, so their number is shown as it is, even 0.
    if (poster) {
        return std::to_string(minVal);
    }
    // A worth below 1 still reads as one piece: 0 becomes "x1 Coins".
    const int amount = minVal < 1 ? 1 : minVal;
    return localizedTitle.empty() ? std::to_string(amount) : "x" + std::to_string(amount) + " " + localizedTitle;
}

// The button is looked up on the first call and kept for later ones.
void GrabBagModalTileScript::SetClickable(bool aSet) {
    if (!mButton) {
        mButton.Reset(gameObject()->GetComponent<Engine::Button>());
    }
    UIUtils::SetInteractable(mButton, aSet);
}

// The sound and the onClick callback follow in either case, whether the nested tile or the tool
// tip took the tap.
void GrabBagModalTileScript::OnClickTile() {
    if (itemTile) {
        itemTile->OnClickItem();
    } else if (UIToolTipController::HasInstance()) {
        const std::string text = "<size=+4><b>" + Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get(mItemInfoTitle)) +
                                 "</b></size>\r\n" + OrvCore::OrvLocalization::Get(mItemInfoDetail);
        UIToolTipController::Instance()->Show(toolTipRoot ? toolTipRoot.Get() : gameObject(), toolTipConfig, text);
    }
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
    if (onClick) {
        onClick();
    }
}

// A 400 by 200 sprite in a 100 by 100 box gives 100 by 50, and a 100 by 400 one gives 25 by 100.
// Square sprites take the second branch, so the box's height sets both sides. The height test
// there also prevents a division by zero.
Engine::Vector2 GrabBagModalTileScript::FittedSize(Engine::Vector2 box, Engine::Vector2 sprite) {
    if (sprite.x > sprite.y) {
        return {box.x, box.x * sprite.y / sprite.x};
    }
    if (sprite.y > 0) {
        return {box.y * sprite.x / sprite.y, box.y};
    }
    return box;
}

void GrabBagModalTileScript::StartResize() { StartRoutine(ResizeRoutine(), "GrabBagTileResize"); }

Engine::Routine GrabBagModalTileScript::ResizeRoutine() {
    Engine::Image* image = ActiveImage();
    // A loose texture can take several frames to come. The active image is read again each frame
    // because another fill may switch between large and small meanwhile, and the wait ends if none
    // is active.
    while (image && !image->activeSprite()) {
        co_await Engine::NextFrame{};
        image = ActiveImage();
    }
    if (!image) {
        co_return;
    }
    // Read after the wait, so that the box belongs to the image that ended up active.
    const Engine::Vector2 box = ActiveImageOrigSize();
    const auto sprite = image->activeSprite();
    const Engine::Vector2 size{sprite->rect.width, sprite->rect.height};
    // A sprite of 0 by 0 leaves the image at its present size.
    if (size.y <= 0 && size.x <= size.y) {
        co_return;
    }
    if (auto* rect = image->gameObject()->GetComponent<Engine::RectTransform>()) {
        rect->SetSizeDelta(FittedSize(box, size));
    }
}
