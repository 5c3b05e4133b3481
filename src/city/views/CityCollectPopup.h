// The city's production in one tap: the popup totals, per currency, what the finished produce jobs
// hold now, claims everything with one request and flies the icons to their counters; with
// nothing ready it counts down to the production that ends last. The shop building opens it; its
// picture follows the longest production and its marker shows when there is something to collect.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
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
namespace Engine {
struct AudioClip;
class Transform;
} // namespace Engine
class ItemTileScript;
class UITweenController;

class CityCollectPopup : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "UI_FrontEnd_City_Collect";
    static void RegisterTemplate();
    static void RaiseCityCollectPopup();
    // Per currency, in the order first met, the prorated rewards of the claimable produce jobs.
    static std::vector<std::pair<std::string, int>> ClaimableTotals(const OrvCore::JobHouseList& houses,
                                                                     Engine::DateTime now);

    // The seconds an icon flies to its counter.
    static constexpr float kFlySeconds = 0.6f;
    static constexpr float kFadeSeconds = 0.3f;

    // One claim's flight: the tiles it was handed, each with its currency and amount, and how
    // many have landed. It outlives the popup (the animation runs on the top menu).
    struct Flight {
        std::vector<Engine::Ref<ItemTileScript>> tiles;
        std::vector<std::pair<std::string, int>> rewards;
        std::vector<Engine::Ref<UITweenController>> flyTweens, fadeTweens;
        int flyTweensCompleted = 0;
        std::vector<bool> landed; // by tile
        // Every tile has landed or is gone: a tile torn down while its tween could not run never
        // calls back.
        bool Done() const;
    };

    int remainingTime = 0;
    std::vector<std::pair<std::string, int>> totals;
    // The reward tiles, one per currency with a row, with their fly and fade-frame groups.
    std::vector<Engine::Ref<ItemTileScript>> itemCollection;
    std::vector<Engine::Ref<UITweenController>> iconFlyTweens, iconFadeFrameTweens;
    std::vector<std::pair<std::string, int>> itemRewards;
    int flyTweensCompleted = 0;
    std::shared_ptr<Engine::AudioClip> collectOilSound, collectCurrencySound, collectSupplySound;
    Engine::Ref<Engine::TextLabel> val_Desc, lbl_Timer, val_Timer;
    Engine::Ref<Engine::GameObject> RewardGrid, EmptyStateMessage, ClaimButton;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void Update() override;
    // A claim whose reply never reached this popup must not leave the counters held.
    void OnDestroy() override;
    void Populate();
    void UpdateClaimableItems();
    void UpdateTimer();
    void UpdateTimerUI();
    // Aims the fly group of the tile at its currency's counter and plays the currency's sound.
    void SetupFlyTween(ItemTileScript* tile, Engine::GameObject* fly);
    void OnClickClaim();
    void CollectCallback(bool success, const Engine::Json::Object* data);
    // Success: the paid tiles move to the top menu's fly canvas and fly, the popup closes, the
    // frames fade, and the counters resume 0.7 s after the reply. Failure: the counters resume and
    // the popup closes a frame later. Runs on the top menu.
    static Engine::Routine AnimateCollectionItems(Engine::Ref<CityCollectPopup> popup, bool success,
                                                  std::shared_ptr<Flight> flight);
    // One icon has landed: logs its counter; the last one destroys the tiles.
    static void FlyTweenCallback(const std::shared_ptr<Flight>& flight, std::size_t index);
    // Where a reward flies: its counter's icon on the top menu (the bottom menu's team button for
    // XP); none for an unhandled id.
    static Engine::Transform* FlyTarget(const std::string& itemId);
    // How far the running flight has gone, 0..1; 1 when none flies.
    static float FlightProgress();

private:
    bool claimPending_ = false;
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
