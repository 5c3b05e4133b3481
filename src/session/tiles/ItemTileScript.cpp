/*
 * Fills one tile from a reward entry: its icon or part tile, its amount, and the extras that the
 * item calls for. The overloads taking an id or a sprite both end in the overload taking an entry,
 * which first hides what an earlier fill may have shown and then switches on what this item needs.
 * That fill settles itemCount and itemCountString before it calls SetNumberOrientation, which
 * reads both to place or hide the amount. Icons load through a callback that records lastItemID,
 * and later fills compare against it to skip a repeated load. Clicks run the action given to the
 * fill or, without one, open the tooltip.
 */
#include "session/tiles/ItemTileScript.h"

#include <algorithm>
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
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponTileScript.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Unicode.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/input/IgnoreButtonInput.h"
#include "characters/tables/PosterDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "characters/CharacterItem.h"
#include "ui/widgets/ClearCheck.h"

namespace {
// Accepts an unassigned reference, so callers can pass optional parts of the template without a
// check of their own.
void Show(const Engine::Ref<Engine::GameObject>& object, bool show) {
    if (object) {
        object->SetActive(show);
    }
}
// Moves the object relative to its parent and sets its depth to 0; an unassigned reference is
// ignored.
template <class T>
void Place(const Engine::Ref<T>& object, Engine::Vector2 at) {
    if (object) {
        object->transform()->SetLocalPosition(Engine::Vector3(at.x, at.y, 0));
    }
}
// Centres the text across its rectangle, keeping its vertical alignment.
void CentreAlign(Engine::TextLabel* label) {
    // These anchors run in rows of three (left, centre, right), so dividing by 3 and multiplying
    // back drops the column, and adding 1 picks the centre. A lower-right 8 becomes 8 / 3 * 3 + 1
    // = 7, lower centre.
    if (auto* text = dynamic_cast<Engine::Text*>(label)) {
        text->alignment = Engine::TextAnchor(int(text->alignment) / 3 * 3 + 1);
    } else if (auto* rich = dynamic_cast<Engine::RichLabel*>(label)) {
        // The low byte holds the horizontal part and the bits above it the vertical part. Only the
        // low byte is replaced, so 0x104 becomes 0x102 and the text stays at the top.
        rich->alignment = Engine::TextAlignmentOptions((int(rich->alignment) & ~0xFF) | 2);
    }
}
} // namespace

ItemTileScript* ItemTileScript::CreateItemTile(Engine::Transform* parent) {
    // Asked for separately so that a missing template is logged by name; the later failures return
    // null without a message.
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

void ItemTileScript::FitToParent() { UIUtils::FitToParent(transform()); }

void ItemTileScript::Populate(const std::string& itemId, ItemNumberOrientation orientation, int count,
                              ClickAction clickAction, int extraAmount, bool reloadImage) {
    itemCount = count;
    std::shared_ptr<RewardEntry> entry;
    // Building the entry can throw. The failure is logged and the entry stays null, so the tile is
    // still filled: it has no icon, but a count of 5 shows as usual.
    try {
        entry = std::make_shared<RewardEntry>(itemId, count, 0, 0, PosterUsageType::None, 0, true);
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning("item tile for " + itemId + ": " + error.what());
    }
    // Without an entry the fill keeps itemCount, so the count shows by the usual rule.
    Populate(std::move(entry), orientation, -1, std::move(clickAction), false, false, extraAmount,
             reloadImage);
}

void ItemTileScript::Populate(const std::string&, std::shared_ptr<Engine::Sprite> spriteOverride,
                              int countOverride, ItemNumberOrientation orientation, ClickAction clickAction,
                              bool reloadImage) {
    // The current entry goes in as a copy of the shared pointer, so the tile keeps its item. The
    // click action is replaced too: leaving it out clears the earlier one, and a suppressed
    // tooltip is allowed again.
    Populate(rewardEntry, orientation, countOverride, std::move(clickAction), false, false, -1, reloadImage,
             std::move(spriteOverride));
}

void ItemTileScript::Populate(std::shared_ptr<RewardEntry> entry, ItemNumberOrientation orientation,
                              int countOverride, ClickAction clickAction, bool suppressInfo,
                              bool showCountOfOne, int extraAmount, bool reloadImage,
                              std::shared_ptr<Engine::Sprite> spriteOverride) {
    rewardEntry = std::move(entry);
    onClick = std::move(clickAction);
    suppressInfoPopup = suppressInfo;
    // The optional parts are hidden before the new item is looked at, and the steps below show
    // them again as needed. Otherwise a tile that goes from a poster to a coin would keep the
    // poster's stars.
    Show(RarityStarGroup, false);
    if (val_TierText) {
        val_TierText->gameObject()->SetActive(false);
    }
    if (img_Overlay) {
        img_Overlay->gameObject()->SetActive(false);
    }
    Show(GachaXtraGroup, false);
    if (img_Item_GrayDown) {
        img_Item_GrayDown->gameObject()->SetActive(false);
    }
    // A refilled tile starts from its own prefix and suffix, not from what the last item set.
    countPrefix = ownPrefix_;
    countSuffix = ownSuffix_;
    const InventoryItem* item = rewardEntry ? rewardEntry->ItemRewarded.get() : nullptr;
    ShowTier(item);
    // The part tile of an earlier fill is a child of this target, so it has to go before a new one
    // is added or an icon takes its place.
    if (weaponSpawnTarget) {
        ScenicExtensions::DestroyAllChildren(weaponSpawnTarget->transform());
    }
    if (item && item->Weapon) {
        // A part shows as a part tile in place of the icon.
        if (img_Item) {
            // The icon is hidden by a zero alpha while its object stays active; the other branch
            // sets it back to white when the tile is refilled with something else.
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
            if (spriteOverride) {
                const Engine::Vector2 box = img_Item->rectTransform()->rect().size();
                img_Item->SetSprite(std::move(spriteOverride));
                img_Item->standInName = item ? OrvCore::OrvLocalization::Get(item->GetItemName()) : std::string();
                FitIcon(box);
            } else {
                LoadIcon(reloadImage, extraAmount);
            }
        }
    }
    if (item) {
        ShowRarityStars(item);
        // The suffix must be set before the default prefix is considered below. With a suffix
        // present no "x" is added, so an amount of 25 reads "25%" unless the tile has its own
        // prefix.
        if (item->Currency && item->Currency->ID() == "FF_LootBox_Health") {
            countSuffix = "%";
        }
    }
    // The entry's amount comes first and an override replaces it: an entry of 10 with an override
    // of 3 shows 3. With neither, itemCount keeps the value it had before the call.
    if (rewardEntry) {
        itemCount = rewardEntry->Amount;
    }
    if (countOverride != -1) {
        itemCount = countOverride;
    }
    // Lowers the smallest visible count from 2 to 1. A count of one then shows its number, while
    // zero stays hidden either way.
    const bool showFlag = showCountOfOne || countOverride != -1;
    // The "x" is added only when both are empty, so a tile with just a suffix shows its number
    // without it.
    if (countPrefix.empty() && countSuffix.empty()) {
        countPrefix = kDefaultCountPrefix;
    }
    if (numAmountText || val_RewardFrameAmount) {
        // A boost shows a text of days built from the entry's amount, not from an override. The
        // entry cannot be null here, because item was taken from it.
        if (item && item->Boost) {
            itemCountString = PlayerInfoScript::BuildSeasonDaysString(rewardEntry->Amount);
        } else {
            itemCountString = itemCount > (showFlag ? 0 : 1)
                                  ? countPrefix + std::to_string(itemCount) + countSuffix
                                  : std::string();
        }
    }
    itemNumberOrientation = orientation;
    SetNumberOrientation(orientation, showFlag);
    // The badge counts one more than the argument: 0 shows "+1" and 4 shows "+5", while -1 means
    // no badge at all.
    if (extraAmount != -1) {
        ShowXtra(extraAmount + 1);
    }
    // A tutorial leads the player through its own targets; a tile must not take their taps.
    if (TutorialHooks::IsAnyTutorialActive()) {
        gameObject()->GetOrAddComponent<IgnoreButtonInput>()->Lock = true;
    }
}

// Needs img_Item, which the fill checks before calling. The box is read up front and handed to the
// callback by value, so the icon is fitted to the size the image had when the load was asked for.
void ItemTileScript::LoadIcon(bool reloadImage, int extraAmount) {
    const Engine::Vector2 box = img_Item->rectTransform()->rect().size();
    const InventoryItem* item = rewardEntry ? rewardEntry->ItemRewarded.get() : nullptr;
    if (!item || item->ItemType == InventoryItemType::Empty) {
        // Nothing to show: the last item's icon must not stay on a refilled tile.
        img_Item->SetSprite(nullptr);
        img_Item->standInName.clear();
        // Forgetting the last item makes the same item load its icon again after an empty fill has
        // removed it.
        lastItemID.clear();
        return;
    }
    const std::string id = rewardEntry->GetItemID();
    // A new item always loads its icon; the same item only when asked to reload.
    if (id == lastItemID && !reloadImage) {
        return;
    }
    // The texture may arrive after the tile is gone, so the callback tests this reference before
    // it touches the tile. lastItemID is set only there, which means a second fill during a
    // pending load asks for the icon again.
    Engine::Ref<ItemTileScript> self(this);
    rewardEntry->LoadItemTextureToImage(
        img_Item.Get(), [self, id, box](const std::string&, const std::shared_ptr<Engine::Texture>&, const std::any&) {
            if (self) {
                self->lastItemID = id;
                self->FitIcon(box);
            }
        });
    imageLoadRequested = true;
    // The grey copy loads the same texture for its own image. It passes no callback, so it is not
    // fitted to the box.
    if (extraAmount != -1 && img_Item_GrayDown) {
        img_Item_GrayDown->gameObject()->SetActive(true);
        rewardEntry->LoadItemTextureToImage(img_Item_GrayDown.Get(), nullptr);
    }
}

// A currency counts as tiered when it names an overlay texture. For anything else the early return
// leaves the overlay and numeral hidden, as the fill has just set them.
void ItemTileScript::ShowTier(const InventoryItem* item) {
    const CurrencyData* currency = item ? item->Currency : nullptr;
    if (!currency || currency->IconOverlayTexture().empty()) {
        return;
    }
    if (img_Overlay) {
        img_Overlay->gameObject()->SetActive(true);
        img_Overlay->SetColor(Engine::Color::white());
        if (OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance()) {
            resources->LoadOnDemandLooseTextureToImage(currency->IconOverlayTexture(), img_Overlay.Get());
        }
    }
    if (val_TierText) {
        val_TierText->SetText(TierNumeral(currency->ID()));
        val_TierText->gameObject()->SetActive(true);
    }
}

// The item must not be null. Stars appear only for posters that recruit a character, and
// suppressStars turns them off before the item is examined.
void ItemTileScript::ShowRarityStars(const InventoryItem* item) {
    if (suppressStars || !item->Poster || !item->Poster->CharacterToRecruit) {
        return;
    }
    Show(RarityStarGroup, true);
    if (setStarsLargeTween) {
        setStarsLargeTween->Play();
    }
    // This hook is static, so one assignment serves every tile; when it is set, it builds the grid
    // in place of the code below.
    if (populateRarityStars) {
        populateRarityStars(RarityStarsGrid.Get(), RarityStar.Get(), item->Poster->Rarity(), false);
        return;
    }
    // Without the roster's star builder: one plain star per point of rarity.
    if (!RarityStarsGrid || !RarityStar) {
        return;
    }
    // The old copies go first, or a refilled tile would add the new stars to the previous ones.
    UIUtils::DestroyChildren(RarityStarsGrid);
    for (Engine::GameObject* star :
         UIUtils::InstantiateChildren(RarityStarsGrid.Get(), RarityStar.Get(), item->Poster->Rarity())) {
        (void)star; // the copies are made as the generator runs
    }
}

void ItemTileScript::ShowXtra(int amount) {
    Show(GachaXtraGroup, true);
    if (GachaXtraAmountText) {
        GachaXtraAmountText->SetText("+" + std::to_string(amount));
    }
}

// A false flag swaps in the empty sprite and a true flag leaves the mark's sprite as it is. With
// three marks, {true, false} changes only the second.
void ItemTileScript::ShowLootCrates(const std::vector<bool>& used) {
    Show(LootCrateGroup, true);
    for (std::size_t i = 0; i < used.size() && i < LootCrates.size(); ++i) {
        if (!used[i] && LootCrates[i]) {
            LootCrates[i]->SetSprite(StarEmptySprite);
        }
    }
}

// The flag keeps later fills from building stars, while the group itself is shown at once in its
// small form. A fill hides the group again, so this belongs after Populate when the group is to
// stay visible.
void ItemTileScript::SupressRarityStars() {
    suppressStars = true;
    Show(RarityStarGroup, true);
    if (setStarsSmallTween) {
        setStarsSmallTween->Play();
    }
}

// The values go to the tile's own fields because each fill copies those over countPrefix and
// countSuffix. An empty argument keeps the earlier value, so this call cannot clear one.
void ItemTileScript::OverrideCountPrefixAndSuffix(const std::string& prefix, const std::string& suffix) {
    if (!prefix.empty()) {
        ownPrefix_ = prefix;
    }
    if (!suffix.empty()) {
        ownSuffix_ = suffix;
    }
}

// Changes the label only, not itemCountString. The next fill or SetNumberOrientation writes its
// own text over it, so call this after them.
void ItemTileScript::OverrideCountDisplay(const std::string& text) {
    if (numAmountText) {
        numAmountText->SetText(text);
    }
}

void ItemTileScript::SetClearCheck(bool animateFirst) {
    if (!clearCheckPrefab) {
        return;
    }
    Engine::GameObject* copy = Engine::Instantiate(clearCheckPrefab.Get(), transform());
    if (!copy) {
        return;
    }
    // Switched on explicitly in case the template is kept inactive, and before the check mark is
    // told how to display.
    copy->SetActive(true);
    copy->transform()->SetLocalPosition({0, 0, 0});
    if (ClearCheck* check = copy->GetComponent<ClearCheck>()) {
        check->SetCheckDisplay(true, true, animateFirst);
    }
}

// The colour lasts until the next fill, which sets the icon's colour again, so call this after
// Populate. The fill does not touch the material.
void ItemTileScript::OverrideImageColorAndMaterial(Engine::Color color, const std::string& material) {
    if (!img_Item) {
        return;
    }
    img_Item->SetColor(color);
    if (!material.empty()) {
        img_Item->material = material;
    }
}

// Unlike the icon's colour, this one carries over to later fills, which do not set the text's
// colour.
void ItemTileScript::OverrideTextColor(Engine::Color color) {
    if (numAmountText) {
        numAmountText->SetColor(color);
    }
}

// Places the amount from itemCount and itemCountString as they stand, so both must be up to date
// before the call.
void ItemTileScript::SetNumberOrientation(ItemNumberOrientation orientation, bool showCountOfOne) {
    // The largest count that still stays hidden.
    const int least = showCountOfOne ? 0 : 1;
    Show(numRoot, itemCount > least);
    if (stackSpawner) {
        stackSpawner->gameObject()->SetActive(false);
    }
    // Both labels get the text whatever the placement; the placement then decides which objects
    // are visible.
    for (const auto& label : {numAmountText, val_RewardFrameAmount}) {
        if (label) {
            label->SetText(itemCountString);
        }
    }
    // A tile without a parent gets its text but is not laid out.
    if (!transform()->parent()) {
        return;
    }
    // A hidden amount is treated as no placement, so the icon is not moved aside for it: a count
    // of one set to Below leaves the icon where it is instead of raising it by 15.
    if (itemCount <= least) {
        orientation = ItemNumberOrientation::None;
    }
    // Placements around the icon need centred text. None, ConvertFind and RewardFrame keep the
    // alignment the label already has.
    switch (orientation) {
    case ItemNumberOrientation::Below:
    case ItemNumberOrientation::Above:
    case ItemNumberOrientation::OnRight:
    case ItemNumberOrientation::OnLeft:
    case ItemNumberOrientation::InStack:
    case ItemNumberOrientation::Overlapping:
    case ItemNumberOrientation::XP:
        CentreAlign(numAmountText.Get());
        break;
    default:
        break;
    }
    // For the four sides the icon moves a little away from the amount to make room: Below puts the
    // amount at -60 and lifts the icon by 15.
    switch (orientation) {
    case ItemNumberOrientation::None:
        Show(numRoot, false);
        break;
    // The bubble shows the amount here, so the ordinary amount object is hidden to keep the number
    // from appearing twice.
    case ItemNumberOrientation::InStack:
        Show(numRoot, false);
        Place(img_Item, {0, 0});
        if (stackSpawner) {
            stackSpawner->gameObject()->SetActive(true);
            stackSpawner->SetCountString(itemCountString, false);
        }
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
    // Nothing is moved; the amount shows at whatever position it has now.
    case ItemNumberOrientation::ConvertFind:
        break;
    // The frame objects take the place of the ordinary amount object, and the icon shrinks to nine
    // tenths.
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

// Keeps the sprite's proportions by filling the box along its longer side. In a box of 100 by 100,
// a 200 by 100 sprite becomes 100 by 50 and a 50 by 100 sprite becomes 50 by 100. A square sprite
// takes the second case, and a sprite without height keeps the plain box, which avoids a division
// by zero.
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

// The tile's own action wins over the tooltip, and only it plays the click sound.
// suppressInfoPopup blocks the tooltip alone, not the action.
void ItemTileScript::OnClickItem() {
    if (onClick) {
        onClick(gameObject());
        OrvCore::OrvSoundPlayer::PlayOneShot(clickSound, false, 0.0f);
    } else if (rewardEntry && !suppressInfoPopup) {
        ShowTooltip(gameObject());
    }
}

std::string ItemTileScript::TooltipText(const std::string& name, const std::string& description) {
    return "<size=+4><b>" + Engine::Unicode::ToUpper(name) + "</b></size>\r\n" + description;
}

void ItemTileScript::ShowTooltip(Engine::GameObject*) {
    const InventoryItem* item = rewardEntry ? rewardEntry->ItemRewarded.get() : nullptr;
    if (!item || item->ItemType == InventoryItemType::Empty || !UIToolTipController::HasInstance()) {
        return;
    }
    const UIToolTipController::ConfigPtr config =
        toolTipConfig ? toolTipConfig : std::make_shared<UIToolTipController::Config>();
    UIToolTipController* tips = UIToolTipController::Instance();
    // The tooltip points at toolTipRoot, or at the tile itself when none is assigned.
    Engine::GameObject* at = toolTipRoot ? toolTipRoot.Get() : gameObject();
    if (item->Weapon) {
        if (!tooltipWeaponPrefab) {
            return;
        }
        tips->Show(at, config, tooltipWeaponPrefab.Get(), std::make_shared<UIScreen::ScreenInfo>(), -1,
                   nullptr);
        // The body can be filled only after Show, which puts the screen up; without a screen or
        // the hook this step is skipped.
        if (tips->Screen() && populatePartTooltip) {
            populatePartTooltip(tips->Screen(), WeaponItem(item->Weapon->ID(), 1.0f, -1, false));
        }
        return;
    }
    tips->Show(at, config,
               TooltipText(OrvCore::OrvLocalization::Get(item->GetItemName()),
                           OrvCore::OrvLocalization::Get(item->GetItemDescription())),
               -1);
}

// An unassigned superstarHubOnTop counts as not being on the hub, so the click does nothing until
// that hook is filled.
void ItemTileScript::OnClickPoster(const std::shared_ptr<CharacterItem>& character) {
    UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    if (!screens || !character || !superstarHubOnTop || !superstarHubOnTop()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("wrestler", character);
    info->Add("showDetails", true);
    info->Add("showCurrent", true);
    // "loot_id" is added only when the hook returns a value, so the detail screen can tell a
    // missing loot from a given one.
    if (rosterInventoryLootId) {
        if (std::optional<std::string> loot = rosterInventoryLootId(character->SSGroupID)) {
            info->Add("loot_id", *loot);
        }
    }
    screens->QueuePush("frontEnd_poster_detail", std::move(info));
}

// "Coin_Tier_04" is cut to "04", read as 4 and shown as "IV". An id without an underscore is
// searched whole, and one without digits gives -1 and so an empty numeral.
std::string ItemTileScript::TierNumeral(const std::string& currencyId) {
    const std::size_t cut = currencyId.rfind('_');
    return GetRomanNumeral(GetIntFromString(cut == std::string::npos ? currencyId : currencyId.substr(cut + 1)));
}

// Digits are joined even when other characters stand between them, so "a1b2" reads as 12, and a
// minus sign is ignored.
int ItemTileScript::GetIntFromString(const std::string& text) {
    std::string digits;
    for (char c : text) {
        // The cast is needed because isdigit is undefined for negative values, which a plain char
        // can hold for non-ASCII bytes.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
        }
    }
    if (digits.empty()) {
        return -1;
    }
    // A run of digits too long for an int makes stoi throw; it then counts as no number.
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
