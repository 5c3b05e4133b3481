// The loot box's own screen "frontEnd_gacha_details": what one event can give and at which star
// and tier ranges, its pull buttons (packs priced in the alternate currency with the option's
// discount, or a claim of as many pulls as the held tokens pay for, at most 40), the drop rates,
// the loot table, the bonus items and the featured posters. A pull is sent through the gacha
// manager; its rewards go to the reveal, and the buttons refresh once the screen is on top again.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/JsonFwd.h"
#include "loot/gacha/GachaDetailInfo.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "ui/input/InputLock.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIScreen.h"
#include "ui/widgets/ButtonSet.h"

namespace RGlyph {
class OrvRichGlyphLabel;
}
namespace Engine {
class Button;
class CanvasGroup;
class Image;
class LayoutElement;
class ContentSizeFitter;
} // namespace Engine
class CharacterItem;
class GachaLootTableNestedScript;
class ItemTileScript;
class SSPreviewController;
class Touchable;
class UITweenController;
class RewardEntry;
class CurrencyData;

class GachaDetailController : public UIScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_gacha_details";
    static constexpr const char* INFO_EVENT_STATUS = "eventStatus";
    static constexpr const char* INFO_EVENT_INFO = "eventInfo";
    static constexpr float kFadeSeconds = 0.1f;
    static constexpr float kHeightSeconds = 0.15f;

    // --- template -------------------------------------------------------------------------------------
    std::vector<ButtonSet> GachaCurrencyButtons;
    Engine::Ref<Engine::GameObject> RarityRangeRoot, RarityRangeDash, RarityRangeMaxRoot;
    std::vector<Engine::Ref<Engine::GameObject>> RarityRangeMinStars, RarityRangeMaxStars;
    Engine::Ref<Engine::GameObject> TierRangeRoot, TierRangeDash, TierRangeMaxRoot;
    Engine::Ref<Engine::Image> img_MinTier, img_MaxTier;
    Engine::Ref<Engine::GameObject> MacGaffin;
    Engine::Ref<Engine::Image> MacGaffinImage;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> MacStockText;
    Engine::Ref<Engine::GameObject> toolTipRoot;
    UIToolTipController::ConfigPtr toolTipConfig;
    Engine::Ref<Engine::GameObject> CountdownTimer;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> CountdownTimerText;
    Engine::Ref<GachaLootTableNestedScript> lootTableScript;
    // The bonus area.
    Engine::Ref<Engine::GameObject> BonusButton;
    Engine::Ref<Engine::Image> BonusIcon;
    Engine::Ref<Engine::GameObject> BonusItems, PrizeTileSpawnPoint, BonusItems5, PrizeTileSpawnPoint5;
    Engine::Ref<Engine::GameObject> YellowGlowTemplate;
    std::vector<Engine::Ref<RGlyph::OrvRichGlyphLabel>> BonusConditionText;
    Engine::Ref<Engine::GameObject> BonusItemsMovesPlaceholder;
    Engine::Ref<Engine::LayoutElement> BonusItemsPlaceholderLayoutElement;
    // The featured area.
    Engine::Ref<Engine::GameObject> SSPreviewRootNode, SSPreviewTitle, SSDetailButton, Illustration, NestedLootTableRoot;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> SSPreviewName;
    Engine::Ref<::SSPreviewController> SSPreviewController;
    Engine::Ref<Engine::GameObject> ActiveRoot;
    Engine::Ref<UITweenController> SSShowTween, SSHideTween, ShowSkinIncludedTween, HideSkinIncludedTween;
    Engine::Ref<Engine::Image> SkinIcon;
    Engine::Ref<Engine::Image> IllustrationImage;
    // A flat picture of a racer over its backdrop.
    Engine::Ref<Engine::Image> Roster_2d_Character_Texture, Roster_2d_Background_Texture;
    float SSPreviewWaitTime = 3;
    float autoHideTime = 3;
    float collapsedHeight = 130;
    float nestedPanelMaxHeight = 737;
    float bonusDefaultHeight = 150;

    // --- state ----------------------------------------------------------------------------------------
    std::optional<GachaEventStatus> mGachaEventStatus;
    std::shared_ptr<GachaDetailInfo> mGachaDetailInfo;
    std::optional<std::vector<std::string>> BonusItemIds;
    bool bMacGuffin = false;
    bool bAlternateCurrency = false;
    int GachaTokenButton = 0;
    // The set of the pull under way; -1 when none.
    int mCurrentButtonSet = -1;
    bool NeedRefresh = false;
    std::string toolTipStr;
    int mCurrentFeaturedSSIndex = -1;
    int minStar = -1, maxStar = 0, minTier = -1, maxTier = 0;
    // The bonus area's tiles and their cycle.
    bool bonusItemSpawned = false;
    std::vector<Engine::Ref<Engine::GameObject>> BonusItemList;
    int activeBonusIndex = 0;
    bool isBonusTipOpen = false;
    float expandedHeight = 0;
    bool multipleCharacters = false;

    // --- operations -----------------------------------------------------------------------------------
    const GachaEventStatus* GetSelectedGacha() const { return mGachaEventStatus ? &*mGachaEventStatus : nullptr; }
    static GachaDetailController* GetOpenScreen();
    // The detail record of the push parameters, in any of the forms the openers hand over.
    static std::shared_ptr<GachaDetailInfo> ReadDetailInfo(const ScreenInfo& info);
    void OnCurrencyGachaGetClicked(int n);
    void OnGachaGetClicked(int num);
    void OnOpenGacha(bool success, const Engine::Json::Object* data);
    void Refresh();
    void OnTapBack();
    void OnClickDropRates();
    void OnClickInfoButton();
    void OnClickMacGuffinButton();
    void OnClickBonusButton();
    void OnTapFeaturedSS();
    // Shows the racer's flat picture over its backdrop, the picture loading on demand.
    void SpawnWrestler2dSprite(const CharacterItem& character);
    // Over 0.2 s the image turns white with its alpha eased from start to end; it ends at end.
    Engine::Routine FadeOutCoroutine(Engine::Ref<Engine::Image> image, float start, float end);
    // A bonus tile's tap: a poster opens its detail screen, a currency its item popup.
    static void OnTapBonusItem(const std::shared_ptr<RewardEntry>& reward);
    // A tap on a bonus tile: a poster's or a currency's goes to OnTapBonusItem, any other shows the
    // tile's own info.
    static void BindBonusTileTap(ItemTileScript* tile);
    // Opens a currency's item popup with an amount and no buttons; the inventory screens own that
    // popup, and the game fills this.
    static inline std::function<void(const CurrencyData*, int)> showCurrencyLoot;
    // Bound to the pull buttons of the template.
    void OnClickButton0() { OnCurrencyGachaGetClicked(0); }
    void OnClickButton1() { OnCurrencyGachaGetClicked(1); }
    void OnClickButton2() { OnCurrencyGachaGetClicked(2); }
    bool IsBonusAnimating() const { return bonusExpandCo.IsRunning(); }
    bool IsObservingReveal() const { return coObserver.IsRunning(); }

    // --- life cycle -----------------------------------------------------------------------------------
    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void PostPush() override;
    void CloseScreen() override;
    void OnFocus() override;
    void OnLostFocus() override;
    void OnDestroy() override;
    std::string GetAnalyticsProdID() override;
    void Update() override;

private:
    void Populate();
    void PopulateRanges();
    void PopulateMacGuffin();
    void PopulateGachaPackButtons();
    bool PopulateGachaTokenButtons();
    bool SetGachaTokenButtonParameter(int boxCount, int cost, int owned);
    void PopulateBonusItems();
    void PopulateFeaturedItemList();
    void ShowCurrencyBars();
    void UnlockCurrencyBars();
    void StartBonusCycle(int index);
    void StartBonusTip(bool isExpand, bool instant);
    void StopBonusCycle();
    Engine::Routine CycleBonusSequence();
    Engine::Routine ExpandBonusSequence(bool isExpand, bool instant);
    Engine::Routine BonusTipAutoHide();
    Engine::Routine SSPreviewNextSequence();
    Engine::Routine SSPreviewModelProcessWait();
    Engine::Routine CanvasInitializeSequence();
    // The featured item shown, else the next one; the next one moves the index on (wrapping) and
    // is none when its poster recruits nobody.
    std::optional<GachaFeaturedItem> GetCurrentFeaturedItem();
    std::optional<GachaFeaturedItem> GetNextFeaturedItem();
    void PopulateFeaturedSSPreview();
    // Shown and not being popped: what the featured turn's tween callbacks go on with.
    bool ScreenShown() const;
    Engine::Routine GachaOpenSequenceObserver();
    static void SetTileAlpha(Engine::GameObject* tile, float alpha);
    static void SetTileInLayout(Engine::GameObject* tile, bool inLayout);

    Engine::RoutineHandle coObserver;
    Engine::RoutineHandle bonusCycleCo;
    Engine::RoutineHandle BonusTipAutoHideCo;
    Engine::RoutineHandle bonusExpandCo;
    Engine::RoutineHandle featuredCo;
    // Set from the pop's start until the next push.
    bool mClosing = false;
};
