// The loot hub "frontEnd_gacha_main", the Loot section of the bottom menu: one tile per current
// loot event, by priority, each with its name, description, countdown, the player's tokens and
// pulls, the featured racer and the star range the event can give. A tap makes sure the server's
// details are at hand, then opens the event's detail screen. Limited-time events the player has
// not opened since they started are marked new (visits kept on the server clock), and a marker
// points at limited-time tiles scrolled out of view.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "loot/gacha/GachaDetailInfo.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "ui/lists/ScrollerController.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class ScrollRect;
struct AudioClip;
class Image;
}
namespace RGlyph {
class OrvRichGlyphLabel;
}
class LootDisplayCycler;
class StackBubbleSpawner;
class UITweenController;

class GachaTileData : public MultiViewScrollerData {
public:
    GachaEventStatus eventStatus;
    bool isNew = false;
    std::function<void(GachaTileData*)> onClick;

    std::string GetPrefabName() const override;
    void OnClick();
};

class GachaTileScript : public Engine::Behaviour {
public:
    Engine::Ref<RGlyph::OrvRichGlyphLabel> gachaName, gachaDesc, expirationTime, secondarySticker, val_currencyAmount,
        val_superstarName, val_superstarTagline, val_superstarPower;
    Engine::Ref<Engine::GameObject> expirationTimeGroup, secondaryStickerGroup, superstarGroup, currencyGroup,
        newMark, RarityRangeRoot, RarityRangeDash, RarityStar, RarityStarsGrid;
    Engine::Ref<Engine::Image> gachaArt, portrait, img_ClassIcon, currencyIcon;
    Engine::Ref<StackBubbleSpawner> stackSpawner;
    std::vector<Engine::Ref<Engine::GameObject>> RarityRangeMinStars, RarityRangeMaxStars;
    // What the event can give, turned through these slots one at a time.
    Engine::Ref<LootDisplayCycler> lootDisplayCycler;
    std::vector<Engine::Ref<Engine::GameObject>> lootDisplayRoots;

    void Populate(const std::shared_ptr<GachaTileData>& data);
    // None once the hub has replaced the record (a recycled cell keeps no stale one).
    GachaTileData* Data() const { return data.lock().get(); }
    std::string GetGachaID() const;
    int GetClaimableSpinCount() const;
    void OnClick();
    void UpdateCountDownTimer();
    void PopulateSuperstar(const std::string& ssid);
    void PopulateRarityRange(int minStar, int maxStar);
    void Update() override { UpdateCountDownTimer(); }

private:
    // The hub rebuilds its records on every focus; a cell it does not fill again must not read
    // the freed ones.
    std::weak_ptr<GachaTileData> data;
};

class GachaMainController : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_gacha_main";
    static constexpr const char* infoGotoByCurrency = "gotoCurrency";
    static constexpr const char* GACHA_EVENT_LAST_VISIT_PREFIX = "Gacha_Event_Last_Visit_";
    static constexpr const char* kTileTemplate = "GachaTile_Default";

    Engine::Ref<MultiViewScrollerController> scrollerController;
    // The list's scrolling, switched off while a tutorial points at one of its tiles.
    Engine::Ref<Engine::ScrollRect> gachaTileParentScrollRect;
    Engine::Ref<UITweenController> showOffScreenLootIndicator, hideOffScreenLootIndicator;
    Engine::Ref<Engine::Image> eventBackground;
    std::shared_ptr<Engine::AudioClip> detailsSound;

    std::optional<std::vector<std::shared_ptr<GachaTileData>>> scrollerData;
    int lastLimitedTimeEventDataIndex = -1;
    bool offScreenLootIndicatorShowing = false;
    bool gachaSelected = false;

    static std::vector<GachaEventStatus> GetAvailableLootEvents(bool skipLimitedTimeGacha);
    static bool IsLimitedTimeEvent(const GachaEventStatus& status);
    static bool IsGachaNew(const GachaEventStatus& status);
    static void SaveGachaVisitNow(const GachaEventStatus& status);

    bool IsPopulated() const { return scrollerData.has_value(); }
    void Populate();
    void MenuShowFunc() { Populate(); }
    GachaTileScript* GetGachaTileScript(const std::string& id, bool check_with_all_lower_case) const;
    // The object of that tile.
    Engine::GameObject* GetGachaTileObject(const std::string& id, bool check_with_all_lower_case) const;
    GachaTileData* GetGachaTileData(const std::string& id) const;
    bool CenteringCell(const std::string& gacha_event_id);
    void OnClickGachaTile(GachaTileData* data);

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnFocus() override;
    void Update() override;

private:
    void OpenDetails(const GachaEventStatus& status, std::shared_ptr<GachaDetailInfo> info);
    Engine::Routine OpenByTapRoutine(std::string eventId);
    // While a tutorial state is active: finds the tile it points at and centres the list on it.
    Engine::Routine TutorialCentringRoutine();
};
