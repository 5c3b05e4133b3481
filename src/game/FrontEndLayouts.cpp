#include "campaign/screens/LootInfoController.h"
#include "game/FrontEndLayouts.h"
#include "modes/tips/UIGeneralPopupTipScreen.h"

#include "campaign/screens/ModeSelectPVELayout.h"
#include "home/finditem/RewardRedirectList.h"
#include "home/sidebar/PVESidebarController.h"
#include "campaign/screens/SurvivorStoriesController.h"
#include "city/CityUpsellPopup.h"
#include "city/views/CityBuildMenuPopup.h"
#include "city/InventoryController.h"
#include "city/InventoryModalsScript.h"
#include "city/crafting/CraftingLayouts.h"
#include "city/views/CityBuildingPanels.h"
#include "city/views/CityCollectPopup.h"
#include "city/views/CityLockedBuildingsPopup.h"
#include "city/views/NewBuildingPanel.h"
#include "city/views/UpgradeBuildingPanel.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "ui/fades/ToggleCanvasGroups.h"
#include "ui/input/FullscreenBlocker.h"
#include "ui/screens/AttachScalines.h"
#include "events/missions/MissionMainController.h"
#include "events/missions/NewMissionBannerController.h"
#include "events/calendar/LiveEventAdvertisementTileScript.h"
#include "events/pvp/PVPScreens.h"
#include "events/rbe/RBEEventListController.h"
#include "events/rewards/DailyRewardController.h"
#include "events/rbe/RBERewardsController.h"
#include "events/rbe/RBEEventDetailsController.h"
#include "loot/gacha/screens/GachaDetailController.h"
#include "loot/gacha/screens/GachaLayouts.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "loot/reveal/GachaRevealLayout.h"
#include "loot/grabbags/screens/GrabBagLayout.h"
#include "modes/basketball/frontend/SeasonScreens.h"
#include "navigation/MainMenuStackRoot.h"
#include "home/CreditsScreen.h"
#include "home/MoreMenuController.h"
#include "game/PowerOptionsScreen.h"
#include "home/SwitchLanguageScreen.h"
#include "navigation/dropdown/DropDownControllerScript.h"
#include "navigation/loading/SlideShowController.h"
#include "navigation/MenuLayouts.h"
#include "modes/racing/screens/RaceScreenLayouts.h"
#include "roster/CharacterDetailsPopup.h"
#include "roster/tiles/ItemManager.h"
#include "roster/posters/PosterManagementController.h"
#include "events/pvp/PVPLeaderboardRewardPanelLoader.h"
#include "events/pvp/PVPMilestoneRewardsPanelLoader.h"
#include "events/rewards/DailyRewardControllerLoader.h"
#include "roster/skins/RosterSkinSelectController.h"
#include "roster/promote/ActivatePromoteController.h"
#include "roster/levelup/CharacterLevelUpPopup.h"
#include "roster/parts/PartsTileTemplate.h"
#include "gear/parts/WeaponItem.h"
#include "roster/parts/WeaponEquipTooltip.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "session/tiles/ItemTileScript.h"
#include "session/tiles/RewardTiles.h"
#include "roster/parts/RosterWeaponController.h"
#include "roster/promote/PromotePopup.h"
#include "roster/gear/GearLayouts.h"
#include "roster/parts/PartsPopupLayout.h"
#include "roster/promote/RosterSuperstarEnhancePopupController.h"
#include "roster/superstar/SuperstarHubLayout.h"
#include "roster/moves/RosterSuperstarMoveUpgradeController.h"
#include "roster/parts/WeaponUpgradeModalController.h"
#include "roster/superstar/SuperstarPageTabs.h"
#include "roster/skins/SkinScreensLayout.h"
#include "store/StoreLayout.h"
#include "store/StoreManager.h"
#include "store/ads/QFAdsManager.h"
#include "store/offers/CashContractLayout.h"
#include "campaign/tables/QuestDataManager.h"
#include "teams/postmatch/PostMatchScreens.h"
#include "teams/ResurrectionPopup.h"
#include "teams/screens/LineupsPopup.h"
#include "teams/screens/TeamsController.h"
#include "teams/simulation/SimulationPopupScreen.h"
#include "fightcard/FightCardHubScreen.h"
#include "tutorial/TutorialController.h"
#include "tutorial/modules/TutorialModuleController.h"
#include "tutorial/narrative/NarrativeFullScreenController.h"
#include "tutorial/narrative/NarrativeUIController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "engine/util/Log.h"
#include <iterator>
#include "ui/text/OrvRichGlyphLabel.h"
#include "social/BlockedUsers.h"
#include "social/ChatScreen.h"
#include "social/NotificationsController.h"
#include "social/mail/MailScreens.h"
#include "factions/FactionLayouts.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleController.h"
#include "ui/widgets/StackBubbleSpawner.h"
#include "ui/widgets/UIButtonArtSpawner.h"
#include "ui/widgets/GenericTabButtonLayout.h"
#include "services/AdsPermissionsSoftController.h"
#include "startup/AgeGateController.h"
#include "social/rankup/PlayerRankupController.h"
#include "teams/prematch/PreMatchController.h"
#include "ui/script/ScriptRunner.h"
#include "events/playhub/PlayHubLayout.h"
#include "roster/tiles/WrestlerTileScript.h"

using namespace ScreenLayout;

namespace {
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<SwitchLanguageScreen>("OnClickOK", &SwitchLanguageScreen::OnClickOK);
    Engine::Methods::Register<SwitchLanguageScreen>("OnClickClose", &SwitchLanguageScreen::OnClickClose);
    return true;
}();

Engine::GameObject* BuildRoot() {
    Engine::GameObject* root = ScreenRoot("MainMenuRoot");
    Engine::GameObject* background = Fill("Background", root->transform());
    Paint(background, Engine::Color(0.08f, 0.1f, 0.16f));
    auto* screen = root->AddComponent<MainMenuStackRoot>();
    // The front end's scan lines lie over the whole root screen.
    root->AddComponent<AttachScalines>();
    Engine::GameObject* menu = Box("Menu", root->transform(), {0, 0}, {900, 400});
    screen->childObjects.emplace_back(menu);
    screen->cityHiddenObjects = {Engine::Ref<Engine::GameObject>(background)};
    return root;
}

Engine::GameObject* BuildLanguagePopup() {
    Engine::GameObject* root = ScreenRoot("SwitchLanguage", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {800, 900});
    auto* screen = root->AddComponent<SwitchLanguageScreen>();
    // A popup of the settings: the title strip stays as it is.
    screen->NoTitleBarTrigger = true;

    Engine::GameObject* list = Box("Toggles", content->transform(), {0, 80}, {700, 620});
    auto* column = list->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(20);
    auto* group = list->AddComponent<Engine::ToggleGroup>();

    Engine::GameObject* tmpl = Box("Toggle", content->transform(), {0, 0}, {600, 110});
    Paint(tmpl, Engine::Color(0.3f, 0.3f, 0.4f));
    auto* toggle = tmpl->AddComponent<Engine::Toggle>();
    // The chosen language's mark fades in as its toggle turns on and out as another is chosen.
    // It sits at the row's left end, under the name.
    Engine::GameObject* mark = Box("Chosen", tmpl->transform(), {-265, 0}, {50, 50});
    Paint(mark, Engine::Color(0.35f, 0.85f, 0.4f), "UI_CheckMark")->raycastTarget = false;
    tmpl->AddComponent<ToggleCanvasGroups>()->canvasGroup.Reset(mark->AddComponent<Engine::CanvasGroup>());
    KeyLabel(Box("Name", tmpl->transform(), {0, 0}, {580, 100}), "", 40);
    tmpl->SetActive(false);

    KeyButton("OK", content->transform(), {0, -360}, {400, 120}, "!!OK", screen, "OnClickOK");

    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    screen->TglGroup.Reset(group);
    screen->TglTemplate.Reset(toggle);
    return root;
}
// The scan-line overlay of the front end: faint lines over the whole screen, which neither hide
// what lies under them nor take a tap meant for it.
Engine::GameObject* BuildScanLineEffect() {
    Engine::GameObject* root = Fill("ScanLineEffect", nullptr);
    Paint(root, Engine::Color(0.6f, 0.8f, 1.0f, 0.12f), "UI_ScanLines")->raycastTarget = false;
    return root;
}

// The badge bubble the badge spawners make: a small red disc with its count; the spawner scales it
// to its own width (25 units is scale 1).
Engine::GameObject* BuildStackBubble() {
    Engine::GameObject* root = Box("StackBubble", nullptr, {0, 0}, {25, 25});
    Paint(root, Engine::Color(0.85f, 0.18f, 0.16f))->raycastTarget = false;
    auto* bubble = root->AddComponent<StackBubbleController>();
    bubble->canvasGroup.Reset(root->AddComponent<Engine::CanvasGroup>());
    bubble->stackCounter.Reset(KeyLabel(Fill("Count", root->transform()), "", 16));
    StackBubbleController::BuildPopTweens(*bubble);
    return root;
}

constexpr const char* kStackBubblePath = "UI/Widgets/StackBubble";
constexpr const char* kScanLinePath = "UI/Widgets/ScanLineEffect";

// Templates the front end copies again and again (a tab bar's buttons, every framed popup's
// frame): loaded once ahead of use, so the first copy does not stall a screen's opening.
constexpr const char* kPreloadedTemplates[] = {"frontEnd_generic_tab_button", "frontEnd_popupFrame"};

Engine::Routine PreloadFrontEndTemplates() {
    for (const char* name : kPreloadedTemplates) {
        if (!UIPrefabs::IsPreloaded(name)) {
            co_await UIPrefabs::PreloadPrefab(name);
        }
    }
    Engine::Debug::Log("UI templates preloaded: " + std::to_string(std::size(kPreloadedTemplates)) + ", screens among them: " +
                       std::to_string(UIPrefabs::GetAllPrefabsByType<UIScreen>().size()));
}

} // namespace

namespace FrontEndLayouts {

void RegisterTemplates() {
    // The carousel tiles' prize icons come from the item tiles' loader.
    LiveEventAdvertisementTileScript::LoadItemSprite = &ItemManager::LoadItemSpriteToImage;
    GachaDetailController::showCurrencyLoot = [](const CurrencyData* currency, int amount) {
        InventoryModalsScript::ShowLoot(currency, amount, true, false, "");
    };
    RewardTileScript::ShowCurrencyDetail = [](CurrencyData* currency, int amount) {
        InventoryModalsScript::ShowLoot(currency, amount, true, false, "");
    };
    ItemTileScript::superstarHubOnTop = [] {
        return UIManager::HasInstance() &&
               dynamic_cast<RosterSuperstarHubController*>(UIManager::Instance()->TopScreen()) != nullptr;
    };
    ItemTileScript::rosterInventoryLootId = &RosterSuperstarHubController::InventoryLootIdFor;
    ItemTileScript::populateRarityStars = &WrestlerTileScript::PopulateRarityStars;
    ItemTileScript::populatePartTooltip = [](Engine::GameObject* body, const WeaponItem& part) {
        if (auto* tooltip = body->GetComponent<WeaponEquipTooltip>()) {
            tooltip->PopulateForWeapon(part, nullptr, nullptr);
        }
    };
    if (!Engine::Resources::HasTemplate(kStackBubblePath)) {
        Engine::Resources::RegisterTemplate(kStackBubblePath, BuildStackBubble);
    }
    // A part of screens, not a screen: held as a made template rather than listed by path.
    UIPrefabs::Prefabs[StackBubbleSpawner::kBubbleTemplate].Reset(Engine::Resources::Load(kStackBubblePath));
    if (!Engine::Resources::HasTemplate(kScanLinePath)) {
        Engine::Resources::RegisterTemplate(kScanLinePath, BuildScanLineEffect);
    }
    UIPrefabs::Prefabs[AttachScalines::kScanLinePrefab].Reset(Engine::Resources::Load(kScanLinePath));
    if (!Engine::Resources::HasTemplate(kRootPath)) {
        Engine::Resources::RegisterTemplate(kRootPath, BuildRoot);
    }
    if (!Engine::Resources::HasTemplate(kLanguagePath)) {
        Engine::Resources::RegisterTemplate(kLanguagePath, BuildLanguagePopup);
    }
    // The loading tips panel, made by the loaders on first use.
    if (!Engine::Resources::HasTemplate(SlideShowController::kTemplatePath)) {
        Engine::Resources::RegisterTemplate(SlideShowController::kTemplatePath,
                                            &SlideShowController::BuildPanel);
    }
    UIPrefabs::Paths.try_emplace(MainMenuStackRoot::kShortName, kRootPath);
    UIPrefabs::Paths.try_emplace(kLanguageScreenName, kLanguagePath);
    GenericTabButtonLayout::RegisterTemplate();
    MenuLayouts::RegisterTemplates();
    PowerOptionsScreen::RegisterTemplate();
    ModeSelectPVELayout::RegisterTemplate();
    PVESidebarController::RegisterTemplate();
    CharacterDetailsPopup::RegisterTemplate();
    PromotePopup::RegisterTemplate();
    PartsPopupLayout::Register();
    GearLayouts::Register();
    ActivatePromoteController::RegisterTemplate();
    RosterSuperstarEnhancePopupController::RegisterTemplate();
    PosterManagementController::RegisterTemplate();
    RosterSkinSelectController::RegisterTemplate();
    CharacterLevelUpPopup::RegisterTemplate();
    SuperstarHubLayout::RegisterTemplate();
    RosterSuperstarMoveUpgradeController::RegisterTemplate();
    WeaponUpgradeModalController::RegisterTemplate();
    SuperstarPageTabs::RegisterTemplates();
    RaceScreenLayouts::RegisterTemplates();
    PartsTileTemplate::Register();
    WeaponEquipTooltips::RegisterTemplates();
    RosterWeaponLayout::RegisterTemplates();
    DropDownControllerScript::RegisterTemplates();
    SkinScreensLayout::RegisterTemplates();
    TeamsController::RegisterTemplate();
    // The class wheel opens from the pre-race screen and the match panel as well as the card.
    RPSPopupController::RegisterTemplate();
    ResurrectionPopup::RegisterTemplate();
    LineupsPopup::RegisterTemplate();
    RBEEventListController::RegisterTemplate();
    PVPScreens::RegisterTemplates();
    RBERewardsController::RegisterTemplate();
    RBEEventDetailsController::RegisterTemplate();
    StoreLayout::RegisterTemplates();
    CityUpsellPopup::RegisterTemplate();
    CityBuildMenuPopup::RegisterTemplate();
    UpgradeBuildingPanel::RegisterTemplate();
    CityLockedBuildingsPopup::RegisterTemplate();
    NewBuildingPanel::RegisterTemplate();
    // No screen of the game pushes the info panel: it stays registered for callers that name it.
    BuildingInfoPanel::RegisterTemplate();
    MoveBuildingPanel::RegisterTemplate();
    // No screen of the game pushes the locked panel either; registered for callers that name it.
    LockedBuildingPanel::RegisterTemplate();
    CityCollectPopup::RegisterTemplate();
    NarrativeFullScreenController::RegisterTemplate();
    NarrativeUIController::RegisterTemplate();
    GachaLayouts::RegisterTemplates();
    GachaRevealLayout::RegisterTemplates();
    DailyRewardController::RegisterTemplate();
    MissionMainController::RegisterTemplate();
    NewMissionBannerController::RegisterTemplate();
    GrabBagLayout::RegisterTemplates();
    // The grab bag popup preloads the find-item link tile as it opens.
    RewardRedirectList::RegisterLinkTileTemplate();
    // An advert whose reward is a bag token opens the bag in the grab bag popup.
    QFAdsManager::OpenAdvertBag = &GrabBagModalScript::OpenAdvertBag;
    AdsPermissionsSoftController::RegisterTemplate();
    AgeGateController::RegisterTemplate();
    PlayerRankupController::RegisterTemplate();
    CashContractLayout::RegisterTemplate();
    ChatStackController::RegisterTemplate();
    MailMainController::RegisterTemplate();
    FactionLayouts::RegisterTemplates();
    NotificationsController::RegisterTemplate();
    BlockedUserStackController::RegisterTemplate();
    MoreMenuController::RegisterTemplate();
    CreditsScreen::RegisterTemplate();
    PreMatchController::RegisterTemplate();
    // The pre-match start asks the tutorial whether the first run is over and counts its battles
    // for the mission tutorial.
    PreMatchController::Hooks().countBattle = [] { TutorialModuleController::IncrementBattleCountForMissionTutorialTrigger(); };
    PreMatchController::Hooks().ftueComplete = [] { return TutorialController::IsFTUEComplete(); };
    PreMatchController::Hooks().blockComplete = [](const std::string& block) {
        return TutorialController::IsBlockComplete(block);
    };
    // Scripts reach the pre-match screen the way its live roads do, by a quest.
    UIScript::PrematchOpener() = [](const std::string& questId) {
        return PreMatchController::OpenPvePrematch(questId);
    };
    PostMatchScreens::RegisterTemplates();
    SimulationPopupScreen::RegisterTemplate();
    UIGeneralPopupTipScreen::RegisterTemplates();
    PlayHubLayout::RegisterTemplates();
    PlaySeasonScreen::RegisterTemplates();
    LootInfoController::RegisterTemplate();
    SurvivorStoriesController::RegisterTemplate();
    FightCardHubScreen::RegisterTemplate();
    InventoryController::RegisterTemplate();
    CraftingLayouts::RegisterTemplates();
    // The standard action and purchase buttons that spawners load into empty slots.
    UIButtonArtSpawner::RegisterTemplates();
}

void BuildFrontEnd() {
    if (!UIManager::HasInstance()) {
        return;
    }
    UIManager* screens = UIManager::Instance();
    // The registry loads before the root is queued: loading it empties the queue.
    screens->Init();
    RegisterTemplates();
    // The home menu pushes the root once the session is ready.
    MenuLayouts::BuildMenus();
    // After the menus: the bottom menu has collected its own panels, and this one is none of them.
    StoreLayout::PlaceCurrencyPurchasePanel();
    GachaRevealLayout::BuildRevealScene();
    Engine::GameObject::Create("DailyRewardControllerLoader")->AddComponent<DailyRewardControllerLoader>();
    // The reveal covers the screens with it; the first-playable front end lives on it too.
    FullscreenBlocker::Build();
    // Screens ask it for the tile of a skin, currency or poster reward.
    ItemManager::Place();
    Engine::GameObject::Create("StoreManager")->AddComponent<StoreManager>();
    screens->StartRoutine(PreloadFrontEndTemplates(), "PreloadFrontEndTemplates");
    Engine::GameObject::Create("PVPLeaderboardRewardPanelLoader")->AddComponent<PVPLeaderboardRewardPanelLoader>();
    Engine::GameObject::Create("PVPMilestoneRewardsPanelLoader")->AddComponent<PVPMilestoneRewardsPanelLoader>();
}

} // namespace FrontEndLayouts

