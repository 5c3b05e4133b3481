// The generic item tile that shows a reward, a cost or a drop: the item's icon (a part tile for a
// part) and its amount in a chosen placement around it. Tiers, rarity stars and tooltips come
// with the screens that need them.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class RewardEntry;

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
    Engine::Ref<Engine::Image> img_Item;
    // Where a part tile goes for a part.
    Engine::Ref<Engine::GameObject> weaponSpawnTarget;
    std::vector<Engine::Ref<Engine::GameObject>> rewardFrameObjects;
    Engine::Ref<UITweenController> RevealRewardFrameTween;
    int itemCount = 0;
    std::string itemCountString;
    std::string countPrefix;
    std::string countSuffix;
    std::shared_ptr<RewardEntry> rewardEntry;
    ItemNumberOrientation itemNumberOrientation = ItemNumberOrientation::None;
    ClickAction onClick;
    bool suppressInfoPopup = false;
    // An icon load was started once; the item whose icon was loaded last.
    bool imageLoadRequested = false;
    std::string lastItemID;

    // A tile made from the registered "all_item_tile" template under parent; null without one.
    static ItemTileScript* CreateItemTile(Engine::Transform* parent);
    // The main fill. A count override of -1 means none; a given one shows even a count of one.
    void Populate(std::shared_ptr<RewardEntry> entry, ItemNumberOrientation orientation,
                  int countOverride = -1, ClickAction clickAction = nullptr, bool suppressInfo = false,
                  bool showCountOfOne = false);
    // An item id and a count.
    void Populate(const std::string& itemId, ItemNumberOrientation orientation, int count,
                  ClickAction clickAction = nullptr);
    void SetNumberOrientation(ItemNumberOrientation orientation, bool showCountOfOne);
    // Sizes the icon to its sprite's shape within the box (width and height).
    void FitIcon(Engine::Vector2 box);
    void OnClickItem();

    // The digits of the text read as one number; -1 without digits.
    static int GetIntFromString(const std::string& text);
    // "I" to "XV" for 1 to 15, else empty.
    static std::string GetRomanNumeral(int number);
};
