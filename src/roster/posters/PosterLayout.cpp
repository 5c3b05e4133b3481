// The template of the poster screen: the poster art on the left, the superstar's details on the
// right (level, gear tier, power, six stats, health, stars), the shard and loot banners below.
#include <string>

#include "battle/model/PlayerState.h"
#include "crew/hud/BattleHudCharacterInfoController.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/moves/MoveListScreens.h"
#include "roster/posters/PosterManagementController.h"
#include "roster/posters/PosterTiles.h"
#include "ui/lists/ScrollerController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/screens/UITabManager.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/GenericTabButtonLayout.h"

namespace {

using namespace ScreenLayout;
using Screen = PosterManagementController;

// Ties method names to the screen's methods while the program's statics are set up. The buttons
// below store only a name, so a method renamed here must be renamed in the string its button is
// given too.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<Screen>("OnClickInfo", &Screen::OnClickInfo);
    Register<Screen>("BackToAboveLaterMenu", &Screen::BackToAboveLaterMenu);
    Register<Screen>("StartPopupCheckSequence", &Screen::StartPopupCheckSequence);
    Register<Screen>("OnClickGoToLoot", &Screen::OnClickGoToLoot);
    Register<Screen>("OnClickBioInfo", &Screen::OnClickBioInfo);
    Register<Screen>("CloseScreen", &Screen::CloseScreen);
    Register<Screen>("OnClickMovesTab", &Screen::OnClickMovesTab);
    Register<Screen>("OnClickTrainerTab", &Screen::OnClickTrainerTab);
    Register<Screen>("OnClickLinksTab", &Screen::OnClickLinksTab);
    Register<Screen>("OnClickSkinTab", &Screen::OnClickSkinTab);
    return true;
}();

// The text starts empty; the label is returned so that the caller can hand it to the screen, which
// fills it in later.
Engine::TextLabel* LabelAt(const std::string& name, Engine::Transform* parent, Engine::Vector2 at,
                           Engine::Vector2 size, int fontSize) {
    return Label(Box(name, parent, at, size), "", fontSize);
}

// By method name, so that the screen made from the template answers, not the template.
void ButtonAt(const std::string& name, Engine::Transform* parent, Engine::Vector2 at, Engine::Vector2 size,
              const std::string& text, Screen* screen, const char* method) {
    Engine::Button* button = MakeButton(name, parent, at, size, text);
    // The method must be one of the names registered above.
    button->onClick.AddPersistentListener(screen, method);
}

// The skin tab: looks along the top, skin boosts below, each grid with its (inactive) tile.
void BuildSkinTab(PosterManagementController* screen, Engine::GameObject* page) {
    // A page that already has a canvas group keeps it, so there is one group per page.
    screen->SkinTabCanvasGroup.Reset(page->GetOrAddComponent<Engine::CanvasGroup>());
    Engine::GameObject* layout = Box("SkinLayoutGroup", page->transform(), {0, 0}, {1040, 270});
    screen->SkinLayoutGroup.Reset(layout);
    // Positions count from the parent's centre. The looks span 135 down to -15 and the boosts -45
    // down to -135, which uses the page's full height of 270 with 30 between them.
    screen->SkinPosterGrid.Reset(Box("SkinPosterGrid", layout->transform(), {0, 60}, {1040, 150}));
    screen->SkinBoostGrid.Reset(Box("SkinBoostGrid", layout->transform(), {0, -90}, {1040, 90}));

    // The sample tile lies beside the grid, not in it, so emptying the grid leaves the sample
    // alone. The same holds for the boost tile below.
    Engine::GameObject* look = Box("SkinPosterTile", layout->transform(), {0, 60}, {120, 140});
    look->SetActive(false);
    auto* lookTile = look->AddComponent<PosterSkinTileScript>();
    lookTile->skinImage.Reset(ArtImage("SkinImage", look->transform(), {0, 0}, {120, 140}));
    Engine::GameObject* lock = Box("LockIcon", look->transform(), {0, 0}, {48, 48});
    // The lock and the badge take no taps, so they do not block what lies under them.
    Paint(lock, Engine::Color(0.1f, 0.1f, 0.1f, 0.8f))->raycastTarget = false;
    lookTile->lockIcon.Reset(lock);
    // Flush with the tile's top right corner: 44 + 16 is half of the width 120, and 54 + 16 is
    // half of the height 140.
    Engine::GameObject* badge = Box("StackIcon", look->transform(), {44, 54}, {32, 32});
    Paint(badge, Engine::Color(0.9f, 0.2f, 0.2f))->raycastTarget = false;
    lookTile->stackIcon.Reset(badge);
    // The screen keeps the label's object here, not the label component as for most texts.
    lookTile->stackLabel.Reset(LabelAt("StackLabel", badge->transform(), {0, 0}, {32, 32}, 20)->gameObject());
    screen->SkinPosterTile.Reset(look);

    Engine::GameObject* boost = Box("SkinBoostTile", layout->transform(), {0, -90}, {1000, 40});
    boost->SetActive(false);
    auto* boostTile = boost->AddComponent<PosterSkinBoostTileScript>();
    boostTile->BoostLabel.Reset(LabelAt("BoostLabel", boost->transform(), {0, 0}, {1000, 40}, 24));
    screen->SkinBoostTile.Reset(boost);
}

// Makes the object tree once and stores a reference to each part the screen later fills, shows or
// hides. A part left unset here would be an empty reference in the screen. Sizes under Upper are
// in its own units, before its scale.
Engine::GameObject* BuildScreen() {
    Engine::GameObject* root = ScreenRoot("PosterDetail", 20);
    Paint(Fill("Background", root->transform()), Engine::Color(0.08f, 0.08f, 0.12f));
    auto* screen = root->AddComponent<Screen>();
    Engine::Transform* top = root->transform();

    Engine::Image* background = Paint(Fill("ODLBackground", top), Engine::Color(1, 1, 1, 0.2f));
    background->raycastTarget = false;
    screen->img_ODL_Background.Reset(background);
    // The art, the details and the shard panel, drawn smaller from the top down, so that the tabs
    // under them end above the chat strip as other screens do.
    Engine::GameObject* upperObject = Box("Upper", top, {0, 135}, {1080, 1920});
    // The scale applies about Upper's centre at 135. The shard panel's lower edge is at -430 - 90
    // = -520, which lands at -520 * 0.75 + 135 = -255, just above the tab bar's top edge at -298 +
    // 40 = -258. Moving the panel, the scale or the bar means working this out again.
    upperObject->transform()->SetLocalScale({0.75f, 0.75f, 1.0f});
    Engine::Transform* upper = upperObject->transform();
    // The frame banners above and below the art take the first move's colour.
    for (float y : {440.0f, -320.0f}) {
        Engine::Image* banner = Paint(Box("FrameBanner", upper, {-300, y}, {480, 30}), Engine::Color(1, 1, 1));
        banner->raycastTarget = false;
        screen->FrameBanners.emplace_back(banner);
    }
    Engine::GameObject* poster = Box("Poster", upper, {-300, 60}, {460, 700});
    // Both images fill the same box, so a change to Poster's place or size holds for the two
    // together.
    screen->PosterImage.Reset(Paint(Fill("PosterImage", poster->transform()), Engine::Color(1, 1, 1)));
    screen->PosterImage2.Reset(Paint(Fill("PosterImage2", poster->transform()), Engine::Color(1, 1, 1)));

    Engine::GameObject* details = Box("DetailsRoot", upper, {260, 60}, {560, 760});
    screen->DetailsRoot.Reset(details);
    Engine::Transform* d = details->transform();
    // Has the same place and size as DetailsRoot, so the two would overlap if both were shown;
    // this one starts hidden.
    Engine::GameObject* deep = Box("DeepDetailsRoot", upper, {260, 60}, {560, 760});
    deep->SetActive(false);
    screen->DeepDetailsRoot.Reset(deep);
    // The mask over the deep details fills as the flare crosses them.
    Engine::Image* mask = Paint(Fill("DeepDetailsMaskFill", deep->transform()), Engine::Color(0, 0, 0, 0.3f));
    mask->raycastTarget = false;
    screen->DeepDetailsMaskFill.Reset(mask);
    screen->FlareRoot.Reset(Box("FlareRoot", deep->transform(), {0, -283.1f}, {560, 20}));
    screen->abilityInfoBlock.Reset(BattleHudCharacterInfoController::Build(deep->transform(), {0, 0}));
    Engine::GameObject* portrait = Box("PortraitFrame", d, {-200, 420}, {130, 130});
    Engine::Image* portraitFrame = Paint(portrait, Engine::Color(1, 1, 1));
    portraitFrame->raycastTarget = false;
    screen->img_ClassColorize.emplace_back(portraitFrame);
    // The face is 116 wide in a frame of 130, which leaves an edge of 7 on each side for the
    // frame's colour.
    Engine::Image* face = Paint(Box("Portrait", portrait->transform(), {0, 0}, {116, 116}), Engine::Color(1, 1, 1));
    face->raycastTarget = false;
    screen->img_Portrait.Reset(face);
    // Each icon is 60 wide and their centres are 70 apart, so there are gaps of 10. The country
    // name, from 80 to 220, keeps the same gap after the flag.
    auto icon = [&](const char* name, Engine::Vector2 at) {
        Engine::Image* image = Paint(Box(name, d, at, {60, 60}), Engine::Color(1, 1, 1));
        image->raycastTarget = false;
        return image;
    };
    screen->img_ClassIcon.Reset(icon("ClassIcon", {-100, 450}));
    screen->img_TierIcon.Reset(icon("TierIcon", {-30, 450}));
    // Both wait for the shown racer to give them their icons.
    screen->img_ClassIcon->SetEnabled(false);
    screen->img_TierIcon->SetEnabled(false);
    screen->img_CountryFlag.Reset(icon("CountryFlag", {40, 450}));
    screen->val_CountryName.Reset(LabelAt("CountryName", d, {150, 450}, {140, 50}, 28));
    screen->val_CharacterName.Reset(LabelAt("Name", d, {0, 340}, {540, 60}, 44));
    screen->val_ClassName.Reset(LabelAt("ClassName", d, {-140, 280}, {260, 50}, 32));
    screen->val_Power.Reset(LabelAt("Power", d, {140, 280}, {260, 50}, 36));
    screen->TextSSLevel.Reset(LabelAt("Level", d, {-140, 220}, {260, 50}, 32));
    Engine::GameObject* gear = Box("GearLevelRoot", d, {140, 220}, {260, 50});
    // The root is kept apart from its text, so the whole gear entry can be switched as one.
    screen->gearLevelRoot.Reset(gear);
    screen->val_GearLevel.Reset(Label(Fill("GearLevel", gear->transform()), "", 32));
    // The order is that of the indexes in mTextStats, so the two must change together.
    const char* statNames[Screen::kStatCount] = {"HP", "ATK", "PWR", "AGI", "TEC", "RES", "CHT"};
    // Starts at 1 because HP has its own bar below, so mTextStats[0] gets no label here. Rows are
    // 50 apart: index 1 sits at 160 and index 6 at 160 - 250 = -90, which leaves room for the
    // health row at -160.
    for (int stat = 1; stat < Screen::kStatCount; ++stat) {
        Engine::GameObject* row = Box(std::string("Stat") + statNames[stat], d, {0, 160.0f - 50.0f * (stat - 1)}, {540, 44});
        Label(Box("Name", row->transform(), {-150, 0}, {200, 44}), statNames[stat], 28);
        screen->mTextStats[static_cast<std::size_t>(stat)].Reset(LabelAt("Value", row->transform(), {120, 0}, {200, 44}, 28));
    }
    Engine::GameObject* health = Box("Health", d, {0, -160}, {540, 44});
    Engine::GameObject* bar = Box("HealthBarFill", health->transform(), {0, 0}, {540, 20});
    Paint(bar, Engine::Color(0.3f, 0.85f, 0.35f))->raycastTarget = false;
    screen->mHealthBarFill.Reset(bar);
    screen->val_Health.Reset(LabelAt("HealthValue", health->transform(), {0, 0}, {540, 44}, 28));
    Engine::GameObject* stars = Box("RarityStarsGrid", d, {0, -220}, {540, 50});
    // The stars side by side, centred, the empty ones after the filled.
    auto* starRow = stars->AddComponent<Engine::HorizontalLayoutGroup>();
    // The row leaves each star its own size and packs the stars instead of spreading them over the
    // width. Five stars of 40 with gaps of 8 would take 232 of the 540.
    starRow->SetChildControlWidth(false);
    starRow->SetChildControlHeight(false);
    starRow->SetChildForceExpandWidth(false);
    starRow->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    starRow->SetSpacing(8);
    screen->RarityStarsGrid.Reset(stars);
    // The sample is kept outside the stars grid and inactive, so it takes no place in the row.
    Engine::GameObject* star = Box("RarityStar", top, {0, 0}, {40, 40});
    Paint(star, Engine::Color(1, 0.85f, 0.2f));
    star->SetActive(false);
    screen->RarityStar.Reset(star);
    Engine::GameObject* infoRoot = Box("InfoButtonRoot", d, {230, 340}, {80, 80});
    screen->InfoButtonRoot.Reset(infoRoot);
    ButtonAt("InfoButton", infoRoot->transform(), {0, 0}, {80, 80}, "i", screen, "OnClickInfo");
    ButtonAt("BioButton", d, {-230, 340}, {80, 80}, "?", screen, "OnClickBioInfo");
    // Sits on the lower edge of BioButton, 340 - 40 = 300; move the two together.
    screen->bioInfoTarget.Reset(Box("BioInfoTarget", d, {-230, 300}, {10, 10}));

    // The floating panel: the shard banner and the loot banner.
    Engine::GameObject* floating = Box("ShardLootRoot", upper, {0, -430}, {1000, 180});
    screen->ShardLootRoot.Reset(floating);
    Engine::Transform* f = floating->transform();
    // The shard block covers -480 to 0 and the loot banner 0 to 480, so they stand side by side
    // inside the panel's 1000.
    Engine::GameObject* shards = Box("ShardBlockRoot", f, {-240, 0}, {480, 160});
    screen->ShardBlockRoot.Reset(shards);
    screen->img_ShardIcon.Reset(Paint(Box("ShardIcon", shards->transform(), {-200, 30}, {60, 60}), Engine::Color(1, 1, 1)));
    Engine::GameObject* track = Box("ShardProgBarTrack", shards->transform(), {40, 30}, {360, 30});
    Paint(track, Engine::Color(0.2f, 0.2f, 0.2f))->raycastTarget = false;
    screen->ShardProgBarTrack.Reset(track);
    // A child of the track and made at its full size, so it moves with the track. The counter is
    // made after it, at the same centre, as a child of the block.
    Engine::GameObject* fill = Box("ShardProgBarFill", track->transform(), {0, 0}, {360, 30});
    Paint(fill, Engine::Color(0.4f, 0.7f, 1))->raycastTarget = false;
    screen->ShardProgBarFill.Reset(fill);
    screen->val_ShardCounter.Reset(LabelAt("ShardCounter", shards->transform(), {40, 30}, {360, 30}, 24));
    screen->val_ToActivatePromote.Reset(LabelAt("ToActivatePromote", shards->transform(), {0, -15}, {460, 36}, 24));
    screen->val_GachaState.Reset(LabelAt("GachaState", shards->transform(), {0, -55}, {460, 36}, 22));
    Engine::GameObject* loot = Box("GoToLootBanner", f, {240, 0}, {480, 160});
    loot->SetActive(false);
    screen->GoToLootBannerObject.Reset(loot);
    screen->GoToLootPrompt.Reset(LabelAt("Prompt", loot->transform(), {0, 40}, {460, 40}, 24));
    screen->GoToLootPromptTarget.Reset(LabelAt("Target", loot->transform(), {0, 0}, {460, 40}, 28));
    // Made without ButtonAt because the button's object is needed for GoToLootButton, and ButtonAt
    // returns nothing.
    Engine::Button* go = MakeButton("GoToLootButton", loot->transform(), {0, -50}, {220, 60}, "Go");
    go->onClick.AddPersistentListener(screen, "OnClickGoToLoot");
    screen->GoToLootButton.Reset(go->gameObject());

    // The tabs under the details: moves (the move list), trainer, links and skins, ending just
    // above the chat strip.
    Engine::GameObject* tabBar = Box("TabBar", top, {0, -298}, {1040, 80});
    auto* tabs = tabBar->AddComponent<UITabManager>();
    tabs->tabSwitchingMethod = UITabManager::TabSwitchingMethod::indexedAction;
    screen->tabManager.Reset(tabs);
    // The position in this array is the tab's index and its page's index in tabRoots: 0 receives
    // the move list and 3 the skin tab below. A new tab needs its key, the loop's bound and room
    // in tabRoots.
    const char* tabKeys[] = {"!!BUTTON_MOVES", "!!POSTER_TAB_TRAINER", "!!POSTER_TAB_LINKS",
                             "!!POSTER_TAB_SKINS"};
    // The bar ends at -298 - 40 = -338 and the pages start at -478 + 135 = -343, which leaves 5
    // between them. Both hang under the root, so Upper's scale does not touch them.
    Engine::GameObject* pages = Box("TabPages", top, {0, -478}, {1040, 270});
    for (int i = 0; i < 4; ++i) {
        auto config = std::make_shared<UITabManager::TabConfig>();
        config->tabLocString = tabKeys[i];
        config->isOn = i == 0;
        config->tabInstanceName = std::string("Tab") + std::to_string(i);
        tabs->tabs.push_back(config);
        Engine::GameObject* page = Box(std::string("TabPage") + std::to_string(i), pages->transform(), {0, 0}, {1040, 270});
        // Matches isOn above, so the page on view at the start belongs to the tab that is lit.
        page->SetActive(i == 0);
        screen->tabRoots[static_cast<std::size_t>(i)].Reset(page);
    }
    // Comes after the loop, once all four configs are in the manager the buttons are generated
    // from.
    GenericTabButtonLayout::GenerateButtonsInto(tabs, tabBar, 10);
    // A rule under the tabs sets them off from the page below.
    tabs->isDivLow = true;
    Engine::GameObject* listObject = Fill("MoveList", screen->tabRoots[0]->transform());
    // Clamped movement stops at the ends of the list instead of swinging past them.
    listObject->AddComponent<Engine::ScrollRect>()->movementType = Engine::ScrollRect::MovementType::Clamped;
    auto* scroller = listObject->AddComponent<MultiViewScrollerController>();
    // The scroll view, the list view and the controller sit on one object, and the controller is
    // told here which list view it drives.
    scroller->myScroller.Reset(listObject->AddComponent<Engine::ListView>());
    screen->moveListView.Reset(scroller);

    // Needs the page made in the loop above.
    BuildSkinTab(screen, screen->tabRoots[3].Get());

    // Centred on the poster art and hidden at first, so it covers the art only when shown.
    Engine::GameObject* rewardPanel = Box("RewardPanelRoot", upper, {-300, 60}, {300, 300});
    rewardPanel->SetActive(false);
    screen->mRewardPanelRoot.Reset(rewardPanel);
    // Both buttons are under Upper and shrink with it: 120 by 80 becomes 90 by 60 on the screen.
    ButtonAt("CloseButton", upper, {440, 500}, {120, 80}, "X", screen, "CloseScreen");
    ButtonAt("BackButton", upper, {-440, 500}, {120, 80}, "<", screen, "BackToAboveLaterMenu");
    return root;
}

} // namespace

// Repeated calls change nothing already registered: the template is checked for first, and
// try_emplace keeps existing paths.
void PosterManagementController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildScreen);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
    // A poster move is drawn by the move list's own move tile.
    MoveListScreens::RegisterTemplates();
    // The poster's move cell gets a second name for the same path. If the move tile has no path,
    // that name is not added.
    if (auto move = UIPrefabs::Paths.find(MoveTileCell::kCellTemplate); move != UIPrefabs::Paths.end()) {
        UIPrefabs::Paths.try_emplace(PosterMoveTileCell::kPrefabName, move->second);
    }
}
