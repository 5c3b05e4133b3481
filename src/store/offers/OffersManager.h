// Keeps the offers in step with the server and the marketing attributes: re-fetches the offer list
// (once the bus is free) when a segmentation update changed the player's offer groups or advert
// placements, or an advert found no fill, refreshes the places that show
// offers once it has come, and pushes the offer attributes every period and on every return to the
// foreground. Only one periodic push runs at a time.
#pragma once
#include <functional>

#include "core/Singleton.h"
#include "engine/objects/Routine.h"
#include "engine/util/JsonFwd.h"

class OffersManager : public OrvCore::Singleton<OffersManager> {
public:
    using Callback = std::function<void(bool success, const Engine::Json::Object* data)>;

    Engine::RoutineHandle LeanplumUserAttributePush_Coroutine;

    // Refetches the offers and, when they have come, refreshes their displays.
    static void UpdateOffersAndDisplays();
    // Only once the session's tables have loaded; otherwise nothing.
    void UpdateOffers(Callback callback);
    void GetOffersCallback(bool success, const Engine::Json::Object* data);
    void RefreshOfferDisplays();
    void Start_LeanplumUserAttributePush_Process();
    void Send_UserAttributes();
    // The seconds between two pushes.
    static float PushIntervalSeconds();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    Engine::Routine RequestRoutine(Callback callback);
    Engine::Routine PushRoutine();
};
