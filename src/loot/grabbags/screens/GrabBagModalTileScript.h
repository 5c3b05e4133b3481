// One tile of the grab-bag popup's contents: one display group of the bag's pools with its
// picture, a line telling what or how much the group gives, and on a tap the item's own detail
// (a weapon) or a tool tip with the group's title and description.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/popups/UIToolTipController.h"

namespace Engine {
struct AudioClip;
class Button;
class GameObject;
class Image;
class Sprite;
class TextLabel;
} // namespace Engine
class InventoryItem;

class GrabBagModalTileScript : public Engine::Behaviour {
public:
    // --- template ---------------------------------------------------------------------------------
    Engine::Ref<Engine::Image> ItemImage;
    Engine::Ref<Engine::Image> ItemImageSmall;
    Engine::Ref<Engine::TextLabel> DescriptionText;
    Engine::Ref<Engine::GameObject> RarityStarRangeGroup;
    UIToolTipController::ConfigPtr toolTipConfig;
    Engine::Ref<Engine::GameObject> toolTipRoot;
    std::shared_ptr<Engine::AudioClip> clickSound;

    // --- state ------------------------------------------------------------------------------------
    std::function<void()> onClick;
    std::shared_ptr<InventoryItem> iItem;
    std::vector<std::shared_ptr<InventoryItem>> iItems;
    std::string mItemInfoTitle;
    std::string mItemInfoDetail;
    Engine::Ref<ItemTileScript> itemTile;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // The popup's fill: the group's mystery card gives the picture, title and detail left empty.
    void PopulateODL(const GrabBagInfo::PoolGroup& data, std::shared_ptr<Engine::Sprite> itemSprite,
                     std::string itemInfoTitle, std::string itemInfoDetail, bool useSmallImage, bool autoResize,
                     const std::string& onDemandLoosePath);
    void Populate(const GrabBagInfo::PoolGroup& data, std::shared_ptr<Engine::Sprite> itemSprite,
                  const std::string& itemInfoTitle, const std::string& itemInfoDetail, bool useSmallImage,
                  bool autoResize, const std::string& onDemandLoosePath);
    void SetClickable(bool aSet);
    void OnClickTile();

    // The range of the items' worth: min starts at -1, max at 0.
    static void GetMinMaxValuesFromPoolGroup(const GrabBagInfo::PoolGroup& data, int& minVal, int& maxVal);
    // The line under the picture: the single or the range form of the group's worth.
    static std::string DescriptionOf(const GrabBagInfo::PoolGroup& data, const std::string& title);
    // The size the active image takes for a sprite of that size inside its recorded box: the longer
    // side keeps the box's length; a sprite without height changes nothing.
    static Engine::Vector2 FittedSize(Engine::Vector2 box, Engine::Vector2 sprite);

    Engine::Image* ActiveImage() const;
    bool ResizePending() const { return mActivateAutoResize; }

private:
    Engine::Vector2 ActiveImageOrigSize() const;
    void ShowImage(bool useSmallImage);
    void StartResize();
    Engine::Routine ResizeRoutine();

    Engine::Vector2 mItemImageOrigSize;
    Engine::Vector2 mItemImageSmallOrigSize;
    bool mActivateAutoResize = false;
    Engine::Ref<Engine::Button> mButton;
};
