// The city's production in one tap: the popup totals, per currency, what the finished produce jobs
// hold now, claims everything with one request and flies the icons to their counters; with
// nothing ready it counts down to the production that ends last. The shop building opens it; its
// picture follows the longest production and its marker shows when there is something to collect.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Singleton.h"
#include "engine/components/Render.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/util/DateTime.h"
#include "engine/util/Json.h"
#include "ui/popups/PopupContentScreen.h"

namespace OrvCore {
class JobHouseList;
}

class CityCollectPopup : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "UI_FrontEnd_City_Collect";
    static void RegisterTemplate();
    static void RaiseCityCollectPopup();
    // Per currency, in the order first met, the prorated rewards of the claimable produce jobs.
    static std::vector<std::pair<std::string, int>> ClaimableTotals(const OrvCore::JobHouseList& houses,
                                                                     Engine::DateTime now);
    // The seconds left on the produce job that ends last; 0 when none runs.
    static int LongestProduceRemaining(const OrvCore::JobHouseList& houses, Engine::DateTime now);

    int remainingTime = 0;
    std::vector<std::pair<std::string, int>> totals;
    Engine::Ref<Engine::TextLabel> val_Desc, lbl_Timer, val_Timer;
    Engine::Ref<Engine::GameObject> RewardGrid, EmptyStateMessage, RewardRowTemplate, ClaimButton;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void Update() override;
    void Populate();
    void UpdateClaimableItems();
    void UpdateTimer();
    void UpdateTimerUI();
    void OnClickClaim();
    void CollectCallback(bool success, const Engine::Json::Object* data);
};

class CustomBuildingViewVRN : public OrvCore::Singleton<CustomBuildingViewVRN>,
                              public Engine::IPointerClickHandler {
public:
    static constexpr float UPDATE_INTERVAL = 1.0f;
    static constexpr std::int64_t COLLECT_NOTIFICATION_INTERVAL = 600;
    static constexpr const char* kDefaultSprite = "BLD_MerchShop_01";

    Engine::Ref<Engine::SpriteQuad> BaseSpriteRenderer;
    Engine::Ref<Engine::GameObject> CollectNotificationSprite;
    float nextUpdate = 1.0f;
    // Whole Unix seconds of the last collect-all.
    std::int64_t lastCollected = 0;
    std::string shownSprite;

    // The picture for a production progress in percent (none: no production runs).
    static std::string SpriteFor(const std::vector<std::pair<int, std::string>>& steps, std::optional<float> progress);
    // Whether the marker shows (true), hides (false) or stays as it is (none).
    static std::optional<bool> MarkerFor(std::int64_t lastCollected, std::int64_t now, int claimable);
    void Refresh();
    void LoadSpriteFromODB(const std::string& name);
    void Update() override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
};
