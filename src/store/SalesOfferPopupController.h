// One offer on its own: its name, a description made from a fixed template, the amount of hard
// currency in its store package, and one tile per bonus, the offer's first bonus shown large.
#pragma once
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "engine/components/Camera.h"
#include "engine/objects/Object.h"
#include "ui/screens/UIScreen.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
class GameObject;
class TextLabel;
class Transform;
} // namespace Engine
class OffersData;
class RewardEntry;

class SalesOfferTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> RewardTileSpawnPoint;
    Engine::Ref<Engine::TextLabel> ItemNameNoDesc;
    bool isSingle = false;

    void Populate(const std::shared_ptr<RewardEntry>& entry);
    // The item name the tile shows: none on the large tile for an amount above 1.
    static std::string NameShown(const RewardEntry& entry, bool isSingle);
};

class SalesOfferPopupController : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_sales_offer_popup";
    static constexpr const char* infoOffer = "offer";

    Engine::Ref<UITweenController> ShowTween;
    Engine::Ref<UITweenController> HideTween;
    Engine::Ref<SalesOfferTileScript> TilePrefab;
    Engine::Ref<Engine::Transform> TileGrid;
    Engine::Ref<SalesOfferTileScript> SingleTilePrefab;
    Engine::Ref<Engine::Transform> SingleTileSlot;
    Engine::Ref<Engine::TextLabel> OfferName;
    Engine::Ref<Engine::TextLabel> OfferDescription;
    Engine::Ref<Engine::TextLabel> HardCurrencyAmountLabel;

    OffersData* mOffer = nullptr;
    // A new offers list from the server replaces every row: the popup finds its offer again by id.
    std::string mOfferID;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void Populate(OffersData* offer);
    // Follows a new offers list: the popup fills again from its offer's new row, and closes once
    // the list no longer holds the offer.
    void Update() override;
    void OnClickClose() { Hide(); }
    void Hide();
    // The description: the offer's, then what the package gives and the bonuses' heading.
    static std::string DescriptionOf(const std::string& offerDescription, int currencyAmount);
};

// Makes the sales offer popup straight from its object template, outside the screen stack, and
// keeps the one it made.
class SalesOfferPopupControllerLoader : public OrvCore::Singleton<SalesOfferPopupControllerLoader> {
public:
    // The camera the popup's canvas renders with; none keeps the template's.
    Engine::Ref<Engine::Camera> UICameraFromScene;
    std::string SalesOfferPopupTemplate;
    // A development switch: set, the next frame makes the popup and clears it.
    bool DebugSalesPopup = false;
    Engine::Ref<SalesOfferPopupController> theController;

    SalesOfferPopupControllerLoader();
    // The kept popup, made under the loader the first time; none when the template is missing.
    SalesOfferPopupController* GetController();
    void DestroyController();
    void Update() override;
};
