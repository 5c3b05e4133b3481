// The tile of an offer or of a grab bag on the store's Offers tab (and in a bag's sell panel): its
// title, description, price, stock line and countdown; an offer or bag whose time runs out takes
// its own tile away. A tap marks an offer as interacted with and hands the tile to its owner.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/DateTime.h"
#include "store/StoreTiles.h"
#include "ui/tweens/UITweenController.h"

class GrabBagInfo;
class OffersData;

class StoreOfferTile : public StoreTile {
public:
    // --- template ---------------------------------------------------------------------------------
    Engine::Ref<Engine::TextLabel> OfferTitle;
    Engine::Ref<Engine::TextLabel> OfferDescription;
    Engine::Ref<Engine::TextLabel> CountdownText;
    Engine::Ref<Engine::TextLabel> PriceText;
    Engine::Ref<Engine::TextLabel> LimitCountText;
    Engine::Ref<Engine::Image> MainBGImage;
    Engine::Ref<Engine::Image> GrabbagImage;
    Engine::Ref<Engine::Image> CurrencyIcon;
    Engine::Ref<Engine::GameObject> timerRoot;
    Engine::Ref<Engine::GameObject> NewStack;
    Engine::Ref<Engine::Button> ButtonBuyOffer;
    Engine::Ref<Engine::Button> MainButton;
    Engine::Ref<UITweenController> RemoveTileTween;
    // Played once when the tile is tapped.
    std::shared_ptr<Engine::AudioClip> clickSound;

    // --- state ------------------------------------------------------------------------------------
    OffersData* offersData = nullptr;
    // The offer's id: a new offers list from the server replaces every row, so the tile finds its
    // row again by it.
    std::string offerID;
    std::optional<Engine::DateTime> startDate;
    std::optional<Engine::DateTime> endDate;
    std::shared_ptr<GrabBagInfo> grabBagInfo;
    std::string grabBagID;
    int weaponPower = 0;
    bool bHideTimer = false;

    void Setup(OnProcess process, OffersData* data, int idx, std::optional<Engine::DateTime> startdate,
               std::optional<Engine::DateTime> enddate);
    void SetupGrabBag(OnProcess process, int idx, std::shared_ptr<GrabBagInfo> aGrabBagInfo);
    // A bag's sell tile in a parent outside the store's lists (the grab-bag manager's hook): the
    // given tile refilled, or a copy of the template in the emptied parent.
    static Engine::GameObject* MakeSellPanel(std::shared_ptr<GrabBagInfo> view, const std::any& process,
                                             Engine::GameObject* parent, Engine::GameObject* prefab,
                                             Engine::Object* tile);
    using StoreTile::Setup;
    // Animates the tile away; then finishCallback and the tile's object is destroyed.
    void Remove(std::function<void()> finishCallback);
    void UpdateNewOfferStack();
    // While a tutorial runs, the main button answers through the input lock, so a tutorial can
    // point at the tile.
    void AttachIgnoreButtonInputToMainButton();
    void HideTimer();
    // The seconds left; false once an offer or dated bag has run out.
    bool GetTimeLeft(int& seconds) const;
    void OnBuyButtonClicked();

    void Update() override;

    // Points offersData at the offers table's current row of offerID; false (and the tile gone)
    // when the table no longer holds the offer.
    bool RefreshOffer();

private:
    void UpdateCountdownText();
};

class RewardEntry;

// One reward of an offer in the confirmation modal's bonus grid: its name, icon and count; a tap
// shows the item's detail (a bag token: the contents of its bag).
class StoreOfferBonusTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> ItemDescription;
    Engine::Ref<Engine::TextLabel> ItemCount;
    // A city worker boost's duration, in place of the count.
    Engine::Ref<Engine::TextLabel> val_timer;
    Engine::Ref<Engine::GameObject> timerRoot;
    Engine::Ref<Engine::Image> ItemImage;
    // The template of one poster star, and the grid the stars of a poster go in.
    Engine::Ref<Engine::Image> PosterStarImage;
    Engine::Ref<Engine::GameObject> PosterStarGrid;
    std::vector<Engine::Ref<Engine::GameObject>> posterStarImages;
    Engine::Ref<Engine::GameObject> lblFactionBonus;

    std::shared_ptr<RewardEntry> mEntry;
    bool bFactionBonus = false;
    StoreTile::ImageSizes originalImageSizes;

    void Populate(std::shared_ptr<RewardEntry> entry);
    void SetFactionBonusLabel(bool tf);
    void OnClick();
    // "x" and the amount with group separators, for an amount above 1; empty otherwise.
    static std::string CountText(int amount);
    // The entry's icon into the image, which shows once the art has come, fitted to its box.
    static void LoadRewardIcon(Engine::Image* image, std::shared_ptr<RewardEntry> entry,
                               StoreTile::ImageSizes* originalImageSizes);
};
