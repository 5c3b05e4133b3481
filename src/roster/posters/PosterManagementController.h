// The poster screen "frontEnd_poster_detail": one superstar as a poster, at its best (highest
// rarity, fully levelled) or as the player has it ("showCurrent"), with its stats, moves, the shard
// banner against what activating or promoting it needs, and the banner of the loot event it was
// opened from. When enough shards are held to activate a superstar not owned, the next focus hands
// over to the activate screen and closes this one.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "engine/objects/Object.h"
#include "roster/moves/MoveList.h"
#include "ui/lists/ScrollerController.h"
#include "engine/objects/Routine.h"
#include "gear/economy/RewardEntry.h"
#include "ui/input/InputLock.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class CanvasGroup;
class Image;
class TextLabel;
} // namespace Engine
class PosterData;
class GachaEventData;
class MultiViewScrollerController;
class BattleHudCharacterInfoController;
class UITabManager;
class BattleHudCharacterInfoController;

// A move of the poster's move list: the move tile cell drawn by the "frontEnd_tile_postermove" tile.
class PosterMoveTileCell : public MultiViewScrollerData, public MoveTileCell {
public:
    static constexpr const char* kPrefabName = "frontEnd_tile_postermove";
    std::string GetPrefabName() const override { return kPrefabName; }
};

class PosterManagementController : public UIScreen {
public:
    enum class Tab { Moves = 0, Trainer = 1, Links = 2, Skin = 3 };

    static constexpr const char* PREFAB_NAME = "frontEnd_poster_detail";
    static constexpr const char* KEY_LOOT_ID = "loot_id";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/PosterDetail";
    static constexpr int kStatCount = 7;
    // The auto flip waits for the poster art to fade in; art that never loads (or an image the
    // template leaves transparent) must not keep input locked, so the wait ends after this.
    static constexpr float kFlipWaitLimitSeconds = 2.0f;

    // Queues the screen with "poster" = p.
    static void ShowPosterDetailsPopup(PosterData* p);
    static void RegisterTemplate();

    // Template references.
    Engine::Ref<Engine::GameObject> DetailsRoot, DeepDetailsRoot, InfoButtonRoot, gearLevelRoot, RarityStarsGrid,
        RarityStar, ShardBlockRoot, ShardProgBarTrack, ShardProgBarFill, ShardLootRoot, GoToLootBannerObject,
        GoToLootButton, mHealthBarFill, mRewardPanelRoot;
    Engine::Ref<Engine::Image> PosterImage, PosterImage2, img_ShardIcon;
    Engine::Ref<Engine::TextLabel> val_Power, TextSSLevel, val_GearLevel, val_CharacterName, val_ClassName, val_Health,
        val_ShardCounter, val_ToActivatePromote, val_GachaState, GoToLootPrompt, GoToLootPromptTarget;
    std::array<Engine::Ref<Engine::TextLabel>, kStatCount> mTextStats;
    Engine::Ref<Engine::Image> img_Portrait, img_ODL_Background, img_TierIcon, img_ClassIcon, img_CountryFlag;
    Engine::Ref<Engine::TextLabel> val_CountryName;
    // Tinted with the class colour, and the banners with the first move's gem colour.
    std::vector<Engine::Ref<Engine::Image>> img_ClassColorize, FrameBanners;
    Engine::Ref<UITabManager> tabManager;
    // The content of each tab, by Tab; the moves tab holds the move list view.
    std::array<Engine::Ref<Engine::GameObject>, 4> tabRoots;
    Engine::Ref<MultiViewScrollerController> moveListView;
    // The deep details' mask and the flare it follows.
    Engine::Ref<Engine::Image> DeepDetailsMaskFill;
    Engine::Ref<Engine::GameObject> FlareRoot;
    // The character info panel among the deep details.
    Engine::Ref<BattleHudCharacterInfoController> abilityInfoBlock;
    // Where the biography tip points, and how it looks.
    Engine::Ref<Engine::GameObject> bioInfoTarget;
    UIToolTipController::Config bioInfoConfig;

    // State.
    bool isLootBannerActive = false;
    bool isShardBannerActive = false;
    int pullMinStars = 0, pullMaxStars = 0, pullMinShards = 0, pullMaxShards = 0, pullConvertShards = 0;
    // Opened from a loot table's tile, with what a pull of it gives.
    bool fromLootTable = false;
    std::vector<CharacterItem::AbilityResult> mMoveList;
    // The records of the tab lists; the trainer, link and skin tabs list nothing.
    std::vector<std::shared_ptr<PosterMoveTileCell>> mMoveCells;
    std::vector<std::shared_ptr<ScrollerDataBase>> mTrainerSkillList, mLinkList, mSkinList;
    PosterData* currPoster = nullptr;
    std::shared_ptr<CharacterItem> currWrestler;
    // The skin tab's layout: a grid of looks and a grid of skin boosts, with their tile templates
    // (the tab lists nothing yet, so the grids stay empty).
    Engine::Ref<Engine::CanvasGroup> SkinTabCanvasGroup;
    Engine::Ref<Engine::GameObject> SkinLayoutGroup, SkinPosterTile, SkinPosterGrid, SkinBoostTile,
        SkinBoostGrid;
    std::optional<RewardEntry> reward;
    Tab tab = Tab::Moves;
    bool showCurrent = false;
    bool isReadyToActivate = false;
    std::string currLootKeyID;
    const GachaEventData* loot_jump_event = nullptr;
    bool wasCached = false;
    Engine::RoutineHandle mPopupCheckSequence;
    bool isShowingDetails = false;
    bool isFlareMoving = false;
    // The star count shown, the shard bar's fill (0..1) and the textures asked for.
    int starCount = 0;
    float shardFill = 0;
    std::string posterTexture, shardIconTexture, backgroundTexture, portraitTexture;
    // The displayed character row's shard currency, have and need.
    int shardsHave = 0, shardsNeed = 0;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnFocus() override;
    void OnDestroy() override;
    void OnDisable() override;

    void UpdateShardBanner();
    void UpdateGoToLootBanner();
    void UpdateFloatingPanel();
    void OnGetGachaDetails(bool success);
    void PopulateMoveList(const CharacterItem& wrestler);
    void PopulateTrainerSkillList() { mTrainerSkillList.clear(); }
    void PopulateLinkList() { mLinkList.clear(); }
    void PopulateSkinList() { mSkinList.clear(); }
    static void PopulatePosterMoveInfoTile(ScrollerTileCellView* cellView, ScrollerDataBase* data,
                                           Engine::GameObject* tile);
    // The fills of the trainer, link and skin tabs' tiles; the tabs list nothing yet, so no record
    // carries them.
    static void PopulateTrainerSkillTile(ScrollerTileCellView* cellView, ScrollerDataBase* data,
                                         Engine::GameObject* tile);
    static void PopulateLinkTile(ScrollerTileCellView* cellView, ScrollerDataBase* data,
                                 Engine::GameObject* tile);
    // The look is shown on the superstar of the poster screen the tile sits in.
    static void PopulateSkinTile(ScrollerTileCellView* cellView, ScrollerDataBase* data,
                                 Engine::GameObject* tile);
    const std::shared_ptr<CharacterItem>& DisplayedWrestler() const { return currWrestler; }

    // The tab buttons, and the tab shown.
    void OnClickMovesTab();
    void OnClickTrainerTab();
    void OnClickLinksTab();
    void OnClickSkinTab();
    void ShowTab(Tab shown);

    void OnClickInfo();
    void OnClickGoToLoot();
    void OnClickBioInfo();
    // The bottom menu one layer back.
    void BackToAboveLaterMenu();
    // The deep details' mask follows the flare while it moves, and settles when it stops.
    Engine::Routine StartMaskWipe(bool wipeUp);
    // Waits while a simple popup is up; a new check replaces a running one.
    void StartPopupCheckSequence();
    Engine::Routine PopupCheckSequence();

    // Whether the auto flip holds the input lock now.
    bool IsFlipLocked() const { return flipLock && flipLock->held(); }

private:
    void ShowSuperstar();
    void ShowPortraitAndIcons(const CharacterItem& wrestler);
    void SetUpTabs();
    void ClickTab(Tab clicked);
    void ShowBest(const CharacterItem& wrestler);
    void ShowCurrent(CharacterItem& wrestler);
    void ShowReward();
    void ShowDashes();
    void SetStars(int count);
    Engine::Routine PosterAutoFlipSequence(float seconds);

    // Shared only so the screen stays copyable from its template; the template never holds one.
    std::shared_ptr<InputLock::Scope> flipLock;
    // The display item the best view is built from, kept alive with the screen.
    std::shared_ptr<CharacterItem> bestWrestler;
};
