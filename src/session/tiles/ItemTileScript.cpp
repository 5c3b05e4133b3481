#include "session/tiles/ItemTileScript.h"

#include <any>
#include <array>
#include <cctype>
#include <memory>
#include <utility>

#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponTileScript.h"
#include "session/economy/RewardEntry.h"

namespace {
void Show(const Engine::Ref<Engine::GameObject>& object, bool show) {
    if (object) {
        object->SetActive(show);
    }
}
template <class T>
void Place(const Engine::Ref<T>& object, Engine::Vector2 at) {
    if (object) {
        object->transform()->SetLocalPosition(Engine::Vector3(at.x, at.y, 0));
    }
}
} // namespace

ItemTileScript* ItemTileScript::CreateItemTile(Engine::Transform* parent) {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Debug::LogError(std::string("no item tile template \"") + PREFAB_NAME + "\"");
        return nullptr;
    }
    Engine::GameObject* tile = Engine::Resources::Load(kTemplatePath);
    if (!tile) {
        return nullptr;
    }
    Engine::GameObject* copy = Engine::Instantiate(tile, parent);
    return copy ? copy->GetComponent<ItemTileScript>() : nullptr;
}

void ItemTileScript::Populate(const std::string& itemId, ItemNumberOrientation orientation, int count,
                              ClickAction clickAction) {
    itemCount = count;
    std::shared_ptr<RewardEntry> entry;
    try {
        entry = std::make_shared<RewardEntry>(itemId, count, 0, 0, PosterUsageType::None, 0, true);
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning("item tile for " + itemId + ": " + error.what());
    }
    const int countOverride = entry ? -1 : count;
    Populate(std::move(entry), orientation, countOverride, std::move(clickAction));
}

void ItemTileScript::Populate(std::shared_ptr<RewardEntry> entry, ItemNumberOrientation orientation,
                              int countOverride, ClickAction clickAction, bool suppressInfo,
                              bool showCountOfOne) {
    rewardEntry = std::move(entry);
    onClick = std::move(clickAction);
    suppressInfoPopup = suppressInfo;
    const InventoryItem* item = rewardEntry ? rewardEntry->ItemRewarded.get() : nullptr;
    if (weaponSpawnTarget) {
        for (int i = weaponSpawnTarget->transform()->childCount() - 1; i >= 0; --i) {
            Engine::Object::Destroy(weaponSpawnTarget->transform()->GetChild(i)->gameObject());
        }
    }
    if (item && item->Weapon) {
        // A part shows as a part tile in place of the icon.
        if (img_Item) {
            img_Item->SetColor(Engine::Color(1, 1, 1, 0));
        }
        Show(weaponSpawnTarget, true);
        if (WeaponTileScript* part =
                weaponSpawnTarget ? WeaponTileScript::CreateWeaponTile(weaponSpawnTarget->transform()) : nullptr) {
            auto weapon = std::make_shared<WeaponItem>(item->Weapon->ID(), 1.0f, -1, false);
            part->Populate(std::make_shared<WeaponTileCell>(std::move(weapon), 0), false);
            part->SetNewLabel(false);
        }
    } else {
        Show(weaponSpawnTarget, false);
        if (img_Item) {
            img_Item->SetColor(Engine::Color::white());
            const Engine::Vector2 box = img_Item->rectTransform()->rect().size();
            const std::string id = rewardEntry ? rewardEntry->GetItemID() : std::string();
            if (rewardEntry && id != lastItemID && !imageLoadRequested) {
                Engine::Ref<ItemTileScript> self(this);
                rewardEntry->LoadItemTextureToImage(
                    img_Item.Get(), [self, id, box](const std::string&, const std::shared_ptr<Engine::Texture>&,
                                                    const std::any&) {
                        if (self) {
                            self->lastItemID = id;
                            self->FitIcon(box);
                        }
                    });
                imageLoadRequested = true;
            }
        }
    }
    if (rewardEntry) {
        itemCount = rewardEntry->Amount;
    }
    if (countOverride != -1) {
        itemCount = countOverride;
    }
    const bool showFlag = showCountOfOne || countOverride != -1;
    if (countPrefix.empty() && countSuffix.empty()) {
        countPrefix = kDefaultCountPrefix;
    }
    if (numAmountText || val_RewardFrameAmount) {
        itemCountString = itemCount > (showFlag ? 0 : 1)
                              ? countPrefix + std::to_string(itemCount) + countSuffix
                              : std::string();
    }
    itemNumberOrientation = orientation;
    SetNumberOrientation(orientation, showFlag);
}

void ItemTileScript::SetNumberOrientation(ItemNumberOrientation orientation, bool showCountOfOne) {
    const int least = showCountOfOne ? 0 : 1;
    Show(numRoot, itemCount > least);
    for (const auto& label : {numAmountText, val_RewardFrameAmount}) {
        if (label) {
            label->SetText(itemCountString);
        }
    }
    if (!transform()->parent()) {
        return;
    }
    if (itemCount <= least) {
        orientation = ItemNumberOrientation::None;
    }
    switch (orientation) {
    case ItemNumberOrientation::None:
    case ItemNumberOrientation::InStack:
        Show(numRoot, false);
        break;
    case ItemNumberOrientation::Below:
        Place(numRoot, {0, -60});
        Place(img_Item, {0, 15});
        break;
    case ItemNumberOrientation::Above:
        Place(numRoot, {0, 60});
        Place(img_Item, {0, -15});
        break;
    case ItemNumberOrientation::OnRight:
        Place(numRoot, {60, 0});
        Place(img_Item, {-15, 0});
        break;
    case ItemNumberOrientation::OnLeft:
        Place(numRoot, {-60, 0});
        Place(img_Item, {15, 0});
        break;
    case ItemNumberOrientation::Overlapping:
        Place(numRoot, {0, -45});
        Place(img_Item, {0, 0});
        break;
    case ItemNumberOrientation::XP:
        Place(numRoot, {-10, -40.5f});
        break;
    case ItemNumberOrientation::ConvertFind:
        break;
    case ItemNumberOrientation::RewardFrame:
        Show(numRoot, false);
        if (img_Item) {
            img_Item->transform()->SetLocalScale(Engine::Vector3(0.9f, 0.9f, 0.9f));
        }
        for (const auto& frame : rewardFrameObjects) {
            Show(frame, true);
        }
        break;
    }
}

void ItemTileScript::FitIcon(Engine::Vector2 box) {
    if (!img_Item || !img_Item->sprite()) {
        return;
    }
    const Engine::Vector2 sprite = img_Item->sprite()->rect.size();
    Engine::Vector2 size = box;
    if (sprite.x > sprite.y) {
        size = {box.x, box.x * sprite.y / sprite.x};
    } else if (sprite.y > 0) {
        size = {box.y * sprite.x / sprite.y, box.y};
    }
    img_Item->rectTransform()->SetSizeDelta(size);
}

void ItemTileScript::OnClickItem() {
    if (onClick) {
        onClick(gameObject());
    }
}

int ItemTileScript::GetIntFromString(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
        }
    }
    if (digits.empty()) {
        return -1;
    }
    try {
        return std::stoi(digits);
    } catch (const std::exception&) {
        return -1;
    }
}

std::string ItemTileScript::GetRomanNumeral(int number) {
    static const std::array<const char*, 15> numerals = {
        "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII", "XIII", "XIV", "XV"};
    return number >= 1 && number <= 15 ? numerals[std::size_t(number - 1)] : std::string();
}
