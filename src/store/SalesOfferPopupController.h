// One offer on its own: its name, a description made from a fixed template, the amount of hard
// currency in its store package, and one tile per bonus, the offer's first bonus shown large.
#pragma once
#include <memory>
#include <string>

#include "engine/objects/Object.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class GameObject;
class TextLabel;
class Transform;
} // namespace Engine
class OffersData;
class RewardEntry;
class UITweenController;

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

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void Populate(OffersData* offer);
    void OnClickClose() { Hide(); }
    void Hide();
    // The description: the offer's, then what the package gives and the bonuses' heading.
    static std::string DescriptionOf(const std::string& offerDescription, int currencyAmount);
};
