// One cell of the inventory list: the item's icon and amount, a "full" overlay on a bag token
// whose bag could only give currencies already at their cap (such a cell cannot be tapped), and
// the refill timer of health packs, fight tickets and regenerating currencies.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace Engine {
struct AudioClip;
class Button;
class GameObject;
class Image;
class Text;
class TextLabel;
} // namespace Engine
class BoostData;
class CurrencyData;
class GrabBag;
class QFResourceData;

class InventoryTileScript : public Engine::Behaviour {
public:
    static constexpr float UPDATE_TIME = 1.0f;
    using ClickAction = std::function<void(InventoryTileScript*)>;

    // The inventory list's cell: a currency row.
    const CurrencyData* data = nullptr;
    // The boost grid's cell: a boost row, and its place in the grid.
    std::shared_ptr<BoostData> Boost;
    int index = -1;
    int Quantity = 0;
    ClickAction onClick;
    const CurrencyData* regenCurrency = nullptr;
    float timeTillUpdate = 0;

    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> ItemImage;
    Engine::Ref<Engine::TextLabel> ItemAmount, HealthPack_Timer, ItemName;
    // The boost grid's "x<n>" label.
    Engine::Ref<Engine::Text> QuantityLabel;
    Engine::Ref<Engine::GameObject> Highlight, StackObjectBlack, FullOverlay, HealthPackTimerObject;
    // The badge bubble: it carries the quantity, though the amount label is what the cell shows.
    Engine::Ref<StackBubbleSpawner> StackSpawner;
    std::shared_ptr<Engine::AudioClip> clickSound;

    void Populate(const CurrencyData* gachaToken, int aQuantity, ClickAction click);
    void Populate(std::shared_ptr<BoostData> boost, int quantity, ClickAction click);
    void PopulateBase(int aQuantity, ClickAction click);
    void SwitchStackDisplay();
    void ToggleStackDisplay(bool show);
    void SetHighlightActive(bool aActive);
    bool IsHighlightActive() const { return highlighted_; }
    void OnClick();
    void OnClickItem() { OnClick(); }
    // A bag bought with the currency could give a currency that is at its cap.
    static bool ContainsCurrencyOverLimit(const std::string& currencyID);
    // The timer's text: "!!MAX" at the cap, none (hidden) below 1 s, else the time to the next one.
    void UpdateRegenLabels(bool max, int time);
    void UpdateHealthPack();
    void UpdateFightCardTicket();
    void UpdateRegenCurrency();
    void Update() override;

private:
    void SetBubbleShown(bool shown);
    bool highlighted_ = false;
};

// Opens a grab bag from the inventory: closes the item modal when it is on top, waits for the
// screens to settle and pushes the grab bag screen, holding one input lock count meanwhile.
class InventoryOpenController {
public:
    static InventoryOpenController& Instance();
    // Starts the opening on the screen manager.
    void GrabBag(std::shared_ptr<::GrabBag> bag);
    // Holds the lock while the item modal goes and the screens settle, then pushes the bag screen.
    Engine::Routine DoOpenGrabBag(std::shared_ptr<::GrabBag> bag);
    // Takes or releases this controller's one lock count; asking for the state it is in does nothing.
    void SetInputLock(bool lock);
    bool HoldsLock() const { return mInputLock; }
    ~InventoryOpenController() { SetInputLock(false); }

private:
    bool mInputLock = false;
    // Expires with the controller: a routine still waiting then ends without touching it.
    std::shared_ptr<char> mAlive = std::make_shared<char>();
};
