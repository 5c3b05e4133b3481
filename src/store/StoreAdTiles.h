// The Cash tab's advert tiles: the rewarded video and the offer wall of the Store placement. They
// act by themselves (the store gives them no callback); their button is live while the advert
// manager has the advert loaded.
#pragma once
#include "engine/objects/Routine.h"
#include "engine/ui/Canvas.h"
#include "store/StoreTiles.h"

class StoreAdTile : public StoreTile {
public:
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    // The template's button calls it (by name).
    virtual void TileClicked() {}
    void Setup(OnProcess process, int idx) override;
    void EnableButton(bool b);
};

class StoreVideoTile : public StoreAdTile {
public:
    bool analytics_sent = false;

    void Setup(OnProcess process, int idx) override;
    void TileClicked() override;
    void Update() override;
    void OnDestroy() override;
    void UpdateVideoButton();

private:
    void StopListening();
    Engine::SubscriptionToken showingToken_{};
};

class StoreCompleteOfferTile : public StoreAdTile {
public:
    void Setup(OnProcess process, int idx) override;
    void TileClicked() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateOfferButton();

private:
    Engine::SubscriptionToken loadStateToken_{};
};
