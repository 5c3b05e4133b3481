// The features' parts of the front end's frame: the home menu's panel and side buttons, the
// section screens' templates and the boosts' seen marks. Part of the composition root because it
// names them.
#include "navigation/NavigationLayouts.h"

#include <memory>
#include <string>

#include "content/LocalizedAssets.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "home/DeveloperMenu.h"
#include "home/HomeEventCarousel.h"
#include "home/MainMenuCharacterRotateScript.h"
#include "home/MainMenuController.h"
#include "home/sidebar/SidebarButton.h"
#include "home/sidebar/SidebarLinksColumn.h"
#include "loot/gacha/SSPreviewController.h"
#include "navigation/MenuBaseScript.h"
#include "navigation/MenuLayouts.h"
#include "roster/RosterHubController.h"
#include "roster/RosterLayouts.h"
#include "roster/boosts/BoostsStackCountManager.h"
#include "social/mail/MailScreens.h"
#include "store/StoreLayout.h"
#include "store/StoreMain.h"
#include "ui/lists/ScrollLoopController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/ScreenRegistration.h"
#include "ui/widgets/StackBubbleSpawner.h"

using namespace ScreenLayout;

namespace {

[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<MainMenuController>("OnClickRBE", &MainMenuController::OnClickRBE);
    Register<MainMenuController>("OnClickMissions", &MainMenuController::OnClickMissions);
    Register<MainMenuController>("OnClickMail", &MainMenuController::OnClickMail);
    Register<MainMenuController>("OnClickAllianceHelp", &MainMenuController::OnClickAllianceHelp);
    Register<MainMenuController>("OnClickDailyReward", &MainMenuController::OnClickDailyReward);
    Register<MainMenuController>("OnClickReward", &MainMenuController::OnClickReward);
    Register<MainMenuController>("OnClickSidebarLink", &MainMenuController::OnClickSidebarLink);
    Register<MainMenuController>("OnClickAlliance", &MainMenuController::OnClickAlliance);
    Register<MainMenuController>("OnClickContractBag", &MainMenuController::OnClickContractBag);
    Register<MainMenuController>("OnClickBoosted", &MainMenuController::OnClickBoosted);
    Register<MainMenuController>("OnClickInventory", &MainMenuController::OnClickInventory);
    Register<SSPreviewController>("OnClickPreviousButton", &SSPreviewController::OnClickPreviousButton);
    Register<SSPreviewController>("OnClickNextButton", &SSPreviewController::OnClickNextButton);
    Register<SSPreviewController>("OnClickJump", &SSPreviewController::OnClickJump);
    Register<SSPreviewController>("OnClickPoster", &SSPreviewController::OnClickPoster);
    return true;
}();

// The superstar preview of the home, on a canvas of its own under the home's body (so it goes
// with the body when another section or screen covers the home, and with the old home when the
// city takes its place): one table row at a time, turning on by itself every ten seconds, with
// the buttons to step through the rows, follow a row's link and open the racer's details.
void BuildHomePreview(Engine::Transform* body) {
    Engine::GameObject* canvas = ScreenRoot("HomePreview", 29);
    canvas->transform()->SetParent(body, false);
    Engine::Transform* safe = canvas->transform()->GetChild(0);
    // Below the home's racer, between the side columns.
    Engine::GameObject* panel = Box("SSPreviewPanel", safe, {0, -265}, {600, 290});
    auto* preview = panel->AddComponent<SSPreviewController>();
    Engine::Transform* p = panel->transform();
    preview->Group_Spawn_Node.Reset(Box("ActorGroup", p, {-80, 60}, {10, 10}));
    // A tap on the racer's lines opens its details.
    Engine::Button* poster = MakeButton("Poster", p, {-80, 60}, {420, 150}, "");
    poster->GetComponent<Engine::Image>()->SetColor(Engine::Color(0.1f, 0.12f, 0.2f, 0.6f));
    poster->onClick.AddPersistentListener(preview, "OnClickPoster");
    Engine::Transform* card = poster->transform();
    SSPreviewPanel& info = preview->current_panel;
    info.ss_name.Reset(BlankText("SSName", card, {-40, 35}, {320, 50}, 34));
    ShrinkToFit(info.ss_name.Get(), 20);
    info.ss_nickname.Reset(BlankText("Nickname", card, {-40, -20}, {320, 40}, 24));
    ShrinkToFit(info.ss_nickname.Get(), 16);
    info.ss_talent.Reset(BlankText("Talent", card, {160, 35}, {90, 50}, 30));
    ShrinkToFit(info.ss_talent.Get(), 18);
    Engine::GameObject* stars = Box("RarityStars", card, {160, -20}, {90, 24});
    stars->SetActive(false);
    info.RarityStarsGrid.Reset(stars);
    auto* starRow = stars->AddComponent<Engine::HorizontalLayoutGroup>();
    starRow->SetChildControlWidth(false);
    starRow->SetChildControlHeight(false);
    starRow->SetChildForceExpandWidth(false);
    starRow->SetSpacing(2);
    Engine::GameObject* star = Box("Star", stars->transform(), {0, 0}, {16, 16});
    Paint(star, Engine::Color(1.0f, 0.8f, 0.2f))->raycastTarget = false;
    star->SetActive(false);
    info.RarityStar.Reset(star);
    // The row's first sales line, shown only when it has one.
    Engine::GameObject* sales = Box("Sales", p, {0, -55}, {580, 44});
    sales->SetActive(false);
    info.salesRoot.Reset(sales);
    Engine::GameObject* salesLine = Box("SalesLine", sales->transform(), {0, 0}, {580, 44});
    info.sales_text_1.Reset(BlankText("Sales1", salesLine->transform(), {0, 0}, {580, 44}, 26));
    ShrinkToFit(info.sales_text_1.Get(), 16);
    // The badge of a row that comes with a look from the loot.
    Engine::GameObject* skin = Box("SkinIncluded", p, {-255, -110}, {50, 50});
    skin->SetActive(false);
    preview->SkinIcon.Reset(Paint(skin, Engine::Color(0.9f, 0.7f, 0.3f), "Icon_SkinIncluded"));
    preview->SkinIcon->raycastTarget = false;
    preview->ShowSkinIncludedTween.Reset(ScreenLayout::Fade(skin, p, "ShowSkinIncluded", true, 0.2f, false));
    preview->HideSkinIncludedTween.Reset(ScreenLayout::Fade(skin, p, "HideSkinIncluded", false, 0.2f, true));
    KeyButton("Previous", p, {215, 95}, {150, 70}, "!!BUTTON_PREVIOUS", preview, "OnClickPreviousButton");
    KeyButton("Next", p, {215, 15}, {150, 70}, "!!BUTTON_NEXT", preview, "OnClickNextButton");
    Engine::TextLabel* jumpLabel = nullptr;
    Engine::Button* jump = MakeButton("Jump", p, {0, -110}, {300, 60}, "", &jumpLabel);
    jump->onClick.AddPersistentListener(preview, "OnClickJump");
    ShrinkToFit(jumpLabel, 18);
    jump->gameObject()->SetActive(false);
    preview->JumpButton.Reset(jump->gameObject());
    preview->ButtonLabel.Reset(jumpLabel);
    preview->mNoTimer = false;
    preview->mDoNotUpdatePreviewList = false;
    preview->preview_delay_timer = 10.0f;
}

Engine::GameObject* BuildHomeMenu() {
    Engine::GameObject* home = Engine::GameObject::Create("MainMenu");
    home->SetActive(false);
    Engine::GameObject* body = Engine::GameObject::Create("Home_Root", home->transform());
    BuildHomePreview(body->transform());
    auto* controller = home->AddComponent<MainMenuController>();
    home->AddComponent<MenuBaseScript>()->Type = MenuType::Main;
    // The side buttons, over the home and below the bars; shown while the home is on top.
    Engine::GameObject* side = ScreenRoot("HomeSideButtons", 30);
    side->SetActive(false);
    // The drag area over the racer's stand, under every button: a drag across it turns the kart.
    Engine::GameObject* standArea = Box("StandDragArea", side->transform(), {0, 170}, {560, 560});
    Paint(standArea, Engine::Color(0, 0, 0, 0));
    standArea->AddComponent<MainMenuCharacterRotateScript>();
    controller->characterRotateArea.Reset(standArea);
    // The title art, drawn per language.
    Engine::GameObject* title = Box("TitleLogo", side->transform(), {0, -470}, {400, 100});
    auto* titleArt = title->AddComponent<Engine::RawImage>();
    titleArt->texture = "home_title";
    titleArt->raycastTarget = false;
    title->AddComponent<LocalizedAsset>()->localizeTarget.Reset(titleArt);
    Engine::GameObject* events =
        KeyButton("Events", side->transform(), {-420, 420}, {220, 100}, "!!BUTTON_EVENTS", controller, "OnClickRBE")
            ->gameObject();
    Engine::GameObject* badge = Box("Badge", events->transform(), {95, 40}, {40, 40});
    controller->rbeButtonStack.Reset(badge->AddComponent<StackBubbleSpawner>());
    controller->rbeButtonStackSpawnerHolder.Reset(badge);
    auto* rbe = events->AddComponent<SidebarRBEEventButton>();
    rbe->button.Reset(events->GetComponent<Engine::Button>());
    rbe->stackSpawner.Reset(controller->rbeButtonStack.Get());
    rbe->Icon.Reset(ArtImage("Icon", events->transform(), {-80, 0}, {56, 56}));
    controller->rbeButton.Reset(rbe);
    controller->sideButtonsRoot.Reset(side);
    // The missions, with the open missions on its badge (the bottom menu counts them), and the
    // login calendar.
    Engine::GameObject* missions = KeyButton("Missions", side->transform(), {-420, 180}, {220, 100},
                                             "!!BUTTON_MISSIONS", controller, "OnClickMissions")
                                       ->gameObject();
    Engine::GameObject* missionsBadge = Box("Badge", missions->transform(), {95, 40}, {40, 40});
    KeyButton("DailyReward", side->transform(), {-420, 60}, {220, 100}, "!!BUTTON_DAILY_REWARD", controller,
              "OnClickDailyReward");
    // The day's free loot token: offered once the home has seen a day's calendar.
    Engine::Button* freeLoot = KeyButton("FreeLoot", side->transform(), {-420, -220}, {220, 100}, "!!BUTTON_FREE_LOOT",
                                         controller, "OnClickReward");
    freeLoot->SetInteractable(false);
    controller->rewardsButton.Reset(freeLoot->gameObject()->AddComponent<SidebarButton>());
    controller->rewardsButton->button.Reset(freeLoot);
    // The fixed side-bar link, beside the columns; it shows once a link is bound to it.
    Engine::Button* fixedLink =
        KeyButton("SidebarLink", side->transform(), {420, -220}, {220, 100}, "", controller, "OnClickSidebarLink");
    fixedLink->gameObject()->SetActive(false);
    controller->sidebarLinkButton.Reset(fixedLink->gameObject()->AddComponent<SidebarLinkButton>());
    controller->sidebarLinkButton->button.Reset(fixedLink);
    // The mail, with the unread messages and rewards on its badge.
    Engine::GameObject* mail =
        KeyButton("Mail", side->transform(), {420, 420}, {220, 100}, "!!BUTTON_MAIL", controller, "OnClickMail")
            ->gameObject();
    Engine::GameObject* mailBadge = Box("Badge", mail->transform(), {95, 40}, {40, 40});
    mailBadge->AddComponent<MailButtonBadge>()->bubble.Reset(mailBadge->AddComponent<StackBubbleSpawner>());
    controller->mailButton.Reset(mail->AddComponent<SidebarButton>());
    // The inventory, and the racers a running boost raises (their portraits in turn).
    Engine::GameObject* inventory = KeyButton("Inventory", side->transform(), {420, 180}, {220, 100}, "!!BUTTON_INVENTORY",
                                              controller, "OnClickInventory")
                                        ->gameObject();
    controller->inventoryButton.Reset(inventory->AddComponent<SidebarButton>());
    Engine::GameObject* boosted = KeyButton("Boosted", side->transform(), {420, 60}, {220, 100}, "!!BUTTON_BOOSTED",
                                            controller, "OnClickBoosted")
                                      ->gameObject();
    auto* boostedButton = boosted->AddComponent<SidebarBoostedButton>();
    boostedButton->Icon.Reset(ArtImage("Portrait", boosted->transform(), {-80, 0}, {64, 64}));
    Engine::GameObject* boostedBadge = Box("Badge", boosted->transform(), {95, 40}, {40, 40});
    boostedButton->stackSpawner.Reset(boostedBadge->AddComponent<StackBubbleSpawner>());
    boosted->SetActive(false);
    controller->boostedButton.Reset(boostedButton);
    // The way to the faction's chat and its help requests.
    KeyButton("FactionHelp", side->transform(), {-420, 300}, {220, 100}, "!!BUTTON_FACTION_HELP", controller,
              "OnClickAllianceHelp");
    // The cash contract's two buttons in one place: the bag while a contract runs, the sale while
    // a proposal stands; each with its picture and a label of its time.
    auto contractButton = [&](const char* name, Engine::Ref<Engine::Image>& image, Engine::Ref<Engine::TextLabel>& label) {
        Engine::Button* button = MakeButton(name, side->transform(), {-420, -80}, {220, 140}, "");
        button->onClick.AddPersistentListener(controller, "OnClickContractBag");
        Engine::Transform* t = button->gameObject()->transform();
        image.Reset(ArtImage("Picture", t, {0, 20}, {90, 90}));
        label.Reset(BlankText("Time", t, {0, -45}, {210, 44}, 26));
        button->gameObject()->SetActive(false);
        return button->gameObject();
    };
    controller->contractBagButton.Reset(
        contractButton("ContractBag", controller->contractBagImage, controller->contractBagLabel));
    Engine::GameObject* readyFX = Box("ReadyFX", controller->contractBagButton->transform(), {0, 0}, {240, 160});
    Paint(readyFX, Engine::Color(1.0f, 0.85f, 0.3f, 0.35f), "FX_ContractReady")->raycastTarget = false;
    readyFX->SetActive(false);
    controller->contractBagReadyFX.Reset(readyFX);
    controller->contractBag.Reset(controller->contractBagButton->AddComponent<SidebarContractButton>());
    controller->contractBag->spriteImage.Reset(controller->contractBagImage.Get());
    controller->contractSaleButton.Reset(
        contractButton("ContractSale", controller->contractSaleImage, controller->contractSaleLabel));
    controller->contractSale.Reset(controller->contractSaleButton->AddComponent<SidebarButton>());
    controller->contractSale->spriteImage.Reset(controller->contractSaleImage.Get());
    // The developer tools' entry, in a developer run only.
    DeveloperMenu::BuildDevButton(side->transform());
    // The scheduled links under the mail, and the offers' column below them.
    auto* links = Box("SidebarLinks", side->transform(), {420, 300}, {220, 100})->AddComponent<SidebarLinksColumn>();
    links->location = SidebarLinkLocation::Home;
    links->type = SidebarLinkType::NonOffer;
    // The home shows one link at a time, and only while the contract bag is away; the next link
    // waits for the one before it to end.
    links->maxVisible = 1;
    links->rotates = false;
    links->sharedPlace = controller->contractBagButton;
    auto* offers = Box("SidebarOffers", side->transform(), {420, -80}, {220, 100})->AddComponent<SidebarLinksColumn>();
    offers->location = SidebarLinkLocation::Home2;
    offers->type = SidebarLinkType::Offer;
    offers->maxVisible = 1;
    links->rebuildOnEnable = false;
    offers->rebuildOnEnable = false;
    controller->sidebarLinkColumns = {Engine::Ref<SidebarLinksColumn>(links), Engine::Ref<SidebarLinksColumn>(offers)};
    // The event carousel across the home, over the racer's stand.
    Engine::GameObject* viewport = Box("EventCarousel", side->transform(), {0, 600}, {600, 240});
    // Only the tile in view takes taps.
    viewport->AddComponent<Engine::RectMask2D>();
    auto* carousel = viewport->AddComponent<HomeEventCarousel>();
    Engine::GameObject* strip = Box("Content", viewport->transform(), {-300, 0}, {0, 240});
    carousel->mScrollRectTransform.Reset(dynamic_cast<Engine::RectTransform*>(strip->transform()));
    // Dragged sideways only; the carousel itself keeps the strip on its tiles.
    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    scroll->SetContent(carousel->mScrollRectTransform.Get());
    scroll->vertical = false;
    scroll->movementType = Engine::ScrollRect::MovementType::Unrestricted;
    carousel->mScrollRect.Reset(scroll);
    carousel->mAdvertisementNodeRoot.Reset(strip);
    // The looping scroller keeps a tile on each side of the one in view, so the step from the
    // last tile slides onto the first and a drag can go on either way.
    auto* looping = viewport->AddComponent<ScrollLoopController>();
    looping->_mScrollRect.Reset(scroll);
    looping->_mScrollTransform.Reset(dynamic_cast<Engine::RectTransform*>(viewport->transform()));
    looping->_mContent.Reset(carousel->mScrollRectTransform.Get());
    carousel->ScrollLoopHandler.Reset(looping);
    home->SetActive(true);
    return missionsBadge;
}

} // namespace

void NavigationLayouts::Install() {
    buildHomeMenu = &BuildHomeMenu;
    registerSectionTemplates = [] {
        RosterLayouts::RegisterTemplates();
        ScreenRegistration::Register(RosterHubController::kShortName, MenuLayouts::kRosterHubPath, "NAV_TITLE_ROSTER",
                                     &RosterLayouts::BuildHub);
        ScreenRegistration::Register(StoreMain::kShortName, MenuLayouts::kStorePath, "!!BUTTON_STORE",
                                     &StoreLayout::BuildStore);
    };
    menusBuilt = [] { BoostsStackCountManager::Present(); };
}
