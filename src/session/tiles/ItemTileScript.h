// The generic item tile that shows a reward, a cost or a drop: the item's icon (a part tile for a
// part) and its amount in a chosen placement around it, the tier numeral of tiered currencies,
// rarity stars for character posters, an extra-amount badge, loot-crate marks and a click action
// or an information tooltip.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace Engine {
struct AudioClip;
class GameObject;
class Image;
class Sprite;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;
class InventoryItem;
class RewardEntry;
class WeaponItem;

// Where a tile's amount goes.
enum class ItemNumberOrientation {
    None = 0,
    Below = 1,
    Above = 2,
    OnRight = 3,
    OnLeft = 4,
    InStack = 5,
    Overlapping = 6,
    XP = 7,
    ConvertFind = 8,
    RewardFrame = 9
};

class ItemTileScript : public Engine::Behaviour {
public:
    static constexpr const char* PREFAB_NAME = "all_item_tile";
    // The template's resource path; a tile is no screen, so the screen registry does not list it.
    static constexpr const char* kTemplatePath = "UI/Tiles/all_item_tile";
    // A count prefix of a small raised "x", used when the tile was given neither prefix nor suffix.
    static constexpr const char* kDefaultCountPrefix = "<size=66%><voffset=.25em>x</voffset></size>";
    using ClickAction = std::function<void(Engine::GameObject*)>;

    Engine::Ref<Engine::GameObject> mainRoot;
    Engine::Ref<Engine::TextLabel> numAmountText;
    Engine::Ref<Engine::TextLabel> val_RewardFrameAmount;
    Engine::Ref<Engine::GameObject> numRoot;
    // The stacked-count bubble, which shows the amount for the placement InStack.
    Engine::Ref<StackBubbleSpawner> stackSpawner;
    Engine::Ref<Engine::Image> img_Item;
    // Where a part tile goes for a part.
    Engine::Ref<Engine::GameObject> weaponSpawnTarget;
    std::vector<Engine::Ref<Engine::GameObject>> rewardFrameObjects;
    Engine::Ref<UITweenController> RevealRewardFrameTween;
    // Brings the amount in when a reveal turns the tile's card over (none: the amount just shows).
    Engine::Ref<UITweenController> RevealAmountTween;
    // Played by reveal screens that show the icon without its amount.
    Engine::Ref<UITweenController> ShowIconOnlyTween;
    // A grey copy of the icon, shown with the extra-amount badge.
    Engine::Ref<Engine::Image> img_Item_GrayDown;
    // The overlay icon and numeral of tiered currencies.
    Engine::Ref<Engine::Image> img_Overlay;
    Engine::Ref<Engine::TextLabel> val_TierText;
    // A highlight background that screens switch.
    Engine::Ref<Engine::GameObject> HighlightBG;
    Engine::Ref<Engine::GameObject> RarityStarGroup;
    std::vector<Engine::Ref<Engine::GameObject>> RarityStars;
    // The star copied into the grid, once per point of rarity.
    Engine::Ref<Engine::GameObject> RarityStar;
    Engine::Ref<Engine::GameObject> RarityStarsGrid;
    Engine::Ref<Engine::GameObject> LootCrateGroup;
    std::vector<Engine::Ref<Engine::Image>> LootCrates;
    Engine::Ref<Engine::GameObject> GachaXtraGroup;
    Engine::Ref<Engine::TextLabel> GachaXtraAmountText;
    std::shared_ptr<Engine::Sprite> StarEmptySprite;
    std::shared_ptr<Engine::Sprite> StarFilledSprite;
    Engine::Ref<UITweenController> setStarsSmallTween;
    Engine::Ref<UITweenController> setStarsLargeTween;
    std::shared_ptr<Engine::AudioClip> clickSound;
    bool suppressStars = false;
    // Where the information tooltip points, and how it is laid out.
    Engine::Ref<Engine::GameObject> toolTipRoot;
    UIToolTipController::ConfigPtr toolTipConfig;
    // The body of a part's tooltip.
    Engine::Ref<Engine::GameObject> tooltipWeaponPrefab;
    int itemCount = 0;
    std::string itemCountString;
    std::string countPrefix;
    std::string countSuffix;
    std::shared_ptr<RewardEntry> rewardEntry;
    ItemNumberOrientation itemNumberOrientation = ItemNumberOrientation::None;
    ClickAction onClick;
    bool suppressInfoPopup = false;
    // Set by screens that open the tile's item without leading elsewhere.
    bool noRedirect = false;
    // The cleared check mark's template (a ClearCheck on its root).
    Engine::Ref<Engine::GameObject> clearCheckPrefab;
    // An icon load was started once; the item whose icon was loaded last.
    bool imageLoadRequested = false;
    std::string lastItemID;

    // A tile made from the registered "all_item_tile" template under parent; null without one.
    static ItemTileScript* CreateItemTile(Engine::Transform* parent);
    // Scales the tile down to fit its parent's rectangle (a tile is drawn larger than most places
    // that show one); a parent without a rectangle, or one it fits, leaves it as it is.
    void FitToParent();
    // The main fill. A count override of -1 means none; a given one shows even a count of one.
    // An extra amount of -1 shows no extra-amount badge; a sprite override is shown in place of the
    // item's icon. Each fill starts from the tile's own prefix and suffix (see
    // OverrideCountPrefixAndSuffix), and the icon is loaded again whenever the item changes.
    void Populate(std::shared_ptr<RewardEntry> entry, ItemNumberOrientation orientation,
                  int countOverride = -1, ClickAction clickAction = nullptr, bool suppressInfo = false,
                  bool showCountOfOne = false, int extraAmount = -1, bool reloadImage = false,
                  std::shared_ptr<Engine::Sprite> spriteOverride = nullptr);
    // An item id and a count. An id that names no item shows the count as any other would, so a
    // count of one stays hidden.
    void Populate(const std::string& itemId, ItemNumberOrientation orientation, int count,
                  ClickAction clickAction = nullptr, int extraAmount = -1, bool reloadImage = false);
    // Fills the tile again with what it shows now, under a sprite and a count override; the name
    // has no effect.
    void Populate(const std::string& name, std::shared_ptr<Engine::Sprite> spriteOverride, int countOverride,
                  ItemNumberOrientation orientation, ClickAction clickAction = nullptr,
                  bool reloadImage = false);
    void SetNumberOrientation(ItemNumberOrientation orientation, bool showCountOfOne);
    // Sizes the icon to its sprite's shape within the box (width and height).
    void FitIcon(Engine::Vector2 box);
    void OnClickItem();
    // A part's tooltip body, or the item's name and description; nothing without an item.
    void ShowTooltip(Engine::GameObject* target);
    // The text of the information tooltip: the upper-case name in bold, then the description.
    static std::string TooltipText(const std::string& name, const std::string& description);
    // The extra-amount badge with "+" and the amount.
    void ShowXtra(int amount);
    // Each false flag empties the crate mark at its position; flags past the marks are ignored.
    void ShowLootCrates(const std::vector<bool>& used);
    void SupressRarityStars();
    // Replaces each of prefix and suffix that is non-empty, from the next fill on.
    void OverrideCountPrefixAndSuffix(const std::string& prefix, const std::string& suffix);
    void OverrideCountDisplay(const std::string& text);
    // A copy of the clear check on the tile at its origin, shown with its background.
    void SetClearCheck(bool animateFirst);
    // The icon's colour, and its material when one is given.
    void OverrideImageColorAndMaterial(Engine::Color color, const std::string& material = "");
    void OverrideTextColor(Engine::Color color);
    void SetNoRedirectFlag(bool flag) { noRedirect = flag; }
    // On the superstar hub, opens the character's poster detail (with the roster inventory's loot
    // for the character's group while the inventory is the hub's tab); elsewhere nothing.
    void OnClickPoster(const std::shared_ptr<CharacterItem>& character);

    // Filled by the roster screens: whether the superstar hub is the top screen, and the loot the
    // roster inventory holds for a character group while it is the hub's active tab.
    static inline std::function<bool()> superstarHubOnTop;
    static inline std::function<std::optional<std::string>(const std::string& groupId)> rosterInventoryLootId;
    // Filled by the part screens: fills a part tooltip's body for the part.
    static inline std::function<void(Engine::GameObject* body, const WeaponItem& part)> populatePartTooltip;
    // Filled by the roster's portrait tiles: builds a rarity star grid (grid, star, rarity, swap).
    static inline std::function<void(Engine::GameObject*, Engine::GameObject*, int, bool)>
        populateRarityStars;

    // The digits of the text read as one number; -1 without digits.
    static int GetIntFromString(const std::string& text);
    // "I" to "XV" for 1 to 15, else empty.
    static std::string GetRomanNumeral(int number);
    // The numeral of a tiered currency: the digits of the id's last "_" piece; empty without one.
    static std::string TierNumeral(const std::string& currencyId);

private:
    void ShowTier(const InventoryItem* item);
    void ShowRarityStars(const InventoryItem* item);
    void LoadIcon(bool reloadImage, int extraAmount);
    // What OverrideCountPrefixAndSuffix set; each fill starts from these.
    std::string ownPrefix_;
    std::string ownSuffix_;
};
