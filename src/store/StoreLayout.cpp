/*
 * Builds the store's screens, popups and tiles in code as trees of boxes, labels, images and
 * buttons, and hands the parts to the fields of the script that runs them. RegisterTemplates
 * stores the popup builders under resource paths and maps short names to those paths, while
 * BuildStore and PlaceCurrencyPurchasePanel are called directly. Buttons are bound by method name,
 * so a static initialiser first puts those names in the engine's method table. Tiles and optional
 * parts are left inactive, as templates to copy or parts for the scripts to switch on. Inside a
 * builder the order counts, because later siblings draw over earlier ones and some steps read
 * fields that earlier steps filled.
 */
#include "store/StoreLayout.h"

#include <string>
#include <utility>

#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "navigation/HomeHooks.h"
#include "navigation/MenuBaseScript.h"
#include "store/CurrencyPrompts.h"
#include "store/CurrencyPurchaseScreen.h"
#include "store/FindItemController.h"
#include "store/SalesOfferPopupController.h"
#include "store/StoreConfirmModals.h"
#include "store/StoreMain.h"
#include "store/StoreOfferTile.h"
#include "store/StorePackOfferPopup.h"
#include "store/StoreTiles.h"
#include "ui/lists/ScrollerController.h"
#include "ui/screens/BackButtonEnableDisable.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/screens/UITabManager.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/GenericTabButtonLayout.h"
#include "ui/widgets/StackBubbleSpawner.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

using namespace ScreenLayout;

namespace {

// Runs once during static initialisation, before any builder can be called at run time. The bool
// exists only to give the lambda something to initialise; nothing reads it, hence maybe_unused.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    // The string is the whole link between a button and its method: builders below pass the same
    // text to AddPersistentListener, KeyButton or showEvent. Renaming a method means changing the
    // text here and in the builder together, since the compiler checks neither against the other.
    // A name may be registered on a base type: "OnBuyButtonClicked" is entered for StoreSaleTile
    // and bound on a StoreGoldTile, which derives from it.
    Register<StoreMain>("OnClickOffersTab", &StoreMain::OnClickOffersTab);
    Register<StoreMain>("OnClickGoldTab", &StoreMain::OnClickGoldTab);
    Register<StoreMain>("OnClickCashTab", &StoreMain::OnClickCashTab);
    Register<StoreSaleTile>("OnBuyButtonClicked", &StoreSaleTile::OnBuyButtonClicked);
    Register<StoreOfferTile>("OnBuyButtonClicked", &StoreOfferTile::OnBuyButtonClicked);
    Register<StoreAdTile>("TileClicked", &StoreAdTile::TileClicked);
    Register<CurrencyPurchaseAdTile>("TileClicked", &CurrencyPurchaseAdTile::TileClicked);
    Register<StoreConfirmModals>("OnClickGoldBuy", &StoreConfirmModals::OnClickGoldBuy);
    Register<StoreConfirmModals>("OnClickGoldClose", &StoreConfirmModals::OnClickGoldClose);
    Register<StoreConfirmModals>("OnClickOffersClose", &StoreConfirmModals::OnClickOffersClose);
    Register<StoreConfirmModals>("OnTapSlot0", &StoreConfirmModals::OnTapSlot0);
    Register<StoreConfirmModals>("OnTapSlot1", &StoreConfirmModals::OnTapSlot1);
    Register<StoreOfferBonusTile>("OnClick", &StoreOfferBonusTile::OnClick);
    Register<SalesOfferPopupController>("OnClickClose", &SalesOfferPopupController::OnClickClose);
    Register<StorePackOfferPopup>("OnClickViewHCPacks", &StorePackOfferPopup::OnClickViewHCPacks);
    Register<StorePackOfferPopup>("CloseScreen", &StorePackOfferPopup::CloseScreen);
    Register<FindItemController>("OnClickConvert", &FindItemController::OnClickConvert);
    Register<FindItemController>("CloseScreen", &FindItemController::CloseScreen);
    // The text must keep this exact spelling, because BuildFindItem binds the parts cache button
    // with the same string.
    Register<FindItemController>("OnClickWeaponChache", &FindItemController::OnClickWeaponChache);
    // Both forms of the currency purchase screen register the same two back methods.
    // FillCurrencyPurchase is a template that binds "OnClickBack" and "OnBackBattleSceneClicked"
    // on whichever form it is given, so a name missing for one form would leave that form's button
    // without its method.
    Register<CurrencyPurchaseScreenTVW>("OnClickBack", &CurrencyPurchaseScreenTVW::OnClickBack);
    Register<CurrencyPurchaseScreen>("OnClickBack", &CurrencyPurchaseScreen::OnClickBack);
    Register<CurrencyPurchaseScreen>("OnBackBattleSceneClicked",
                                     &CurrencyPurchaseScreen::OnBackBattleSceneClicked);
    // The messages of the menu panel the screen sits under.
    Register<CurrencyPurchaseScreen>(MenuBaseScript::kShowFunc, &CurrencyPurchaseScreen::MenuShowFunc);
    Register<CurrencyPurchaseScreen>(MenuBaseScript::kHideFunc, &CurrencyPurchaseScreen::MenuHideFunc);
    Register<CurrencyPurchaseScreenTVW>("OnBackBattleSceneClicked",
                                        &CurrencyPurchaseScreenTVW::OnBackBattleSceneClicked);
    return true;
}();

const Engine::Color kPanel(0.08f, 0.1f, 0.16f);
const Engine::Color kCard(0.18f, 0.2f, 0.3f);
// Shared by the store's row tiles and the advert row. Builders use it twice, for the box itself
// and through HeightOf, so that the drawn size and the size reported to a layout group stay equal.
constexpr float kTileHeight = 170;
// The tiles' own tap sounds: a pack or conversion purchase, and an offer.
constexpr const char* kPurchaseTileClip = "UI_Store_Purchase";
constexpr const char* kOfferTileClip = "UI_Store_Offer";

// Sets the minimum and the preferred height to one value, so a layout group that sizes its
// children has no range in which to squeeze the row.
void HeightOf(Engine::GameObject* go, float height) {
    auto* layout = go->AddComponent<Engine::LayoutElement>();
    layout->SetMinHeight(height);
    layout->SetPreferredHeight(height);
}

// The parts a pack tile and a conversion tile share.
void BuildSaleParts(StoreSaleTile* tile, Engine::Transform* t) {
    // The background is made first, which gives it sibling index 0 and puts it behind the parts
    // that follow. BuildGoldTile relies on that index when it slips its plate in, so nothing
    // should be added to the tile before this line.
    tile->BGImage.Reset(Paint(Fill("Background", t), kCard));
    // A picture that takes raycasts would catch taps over its whole area. Switched off, the
    // background leaves them to the buttons.
    tile->BGImage->raycastTarget = false;
    tile->ProductName.Reset(BlankText("ProductName", t, {-190, 45}, {380, 60}, 36));
    Engine::GameObject* sale = Box("SaleRoot", t, {-190, -55}, {380, 50});
    // The sale, discount, bonus and popular groups all start inactive, so a plain pack shows none
    // of them until the tile switches one on. Their labels are children of the group and appear or
    // vanish with it.
    sale->SetActive(false);
    tile->saleRoot.Reset(sale);
    tile->currencyCountLabel_Sale.Reset(BlankText("SaleCount", sale->transform(), {-150, 0}, {80, 50}, 28));
    tile->currencyCountLabel_Bonus.Reset(BlankText("Bonus", sale->transform(), {-75, 0}, {70, 50}, 28));
    // The strike-through over the pack's old amount.
    tile->saleCountSlash.Reset(ArtImage("SaleCountSlash", sale->transform(), {-150, 0}, {80, 8}));
    tile->freeLabel.Reset(KeyLabel(Box("Free", sale->transform(), {-5, 0}, {70, 50}), "!!FREE", 24));
    // The timer has a root of its own inside the sale group. The tile can therefore show a sale
    // without a countdown by hiding this root alone, while hiding the sale group takes the timer
    // with it. The discount group below nests its timer in the same way.
    Engine::GameObject* timer = Box("SaleTimerRoot", sale->transform(), {110, 0}, {160, 50});
    tile->saleTimerRoot.Reset(timer);
    tile->saleTimerLabel.Reset(BlankText("SaleTimer", timer->transform(), {0, 0}, {160, 50}, 20));
    tile->saleEndsLabel.Reset(BlankText("SaleEnds", timer->transform(), {0, 30}, {160, 20}, 16));
    Engine::GameObject* discount = Box("DiscountRoot", t, {150, 55}, {240, 40});
    discount->SetActive(false);
    tile->discountRoot.Reset(discount);
    Engine::GameObject* discountTimer = Box("DiscountTimerRoot", discount->transform(), {0, 0}, {240, 40});
    // The strike-through over the replaced pack's price.
    tile->discountPriceSlash.Reset(ArtImage("DiscountPriceSlash", discount->transform(), {0, -40}, {200, 8}));
    tile->discountTimerRoot.Reset(discountTimer);
    tile->discountSaleEndsLabel.Reset(
        BlankText("DiscountSaleEnds", discountTimer->transform(), {0, 25}, {240, 20}, 16));
    tile->discountSaleTimerLabel.Reset(
        BlankText("DiscountTimer", discountTimer->transform(), {0, 0}, {240, 40}, 22));
    Engine::GameObject* bonus = Box("BonusRoot", t, {150, -55}, {240, 40});
    bonus->SetActive(false);
    tile->bonusRoot.Reset(bonus);
    tile->bonusLabel.Reset(BlankText("BonusLabel", bonus->transform(), {0, 0}, {240, 40}, 24));
    Engine::GameObject* popular = Box("PopularChoiceRoot", t, {-430, 60}, {100, 30});
    popular->SetActive(false);
    tile->popularChoiceRoot.Reset(popular);
}

// Builds the tile of a conversion that is paid for in game. The shared sale parts come first and
// the tile's own parts are laid over them. The result is inactive, a template rather than a row of
// the list.
StoreGoldTile* BuildGoldTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("GoldTile", parent, {0, 0}, {1000, kTileHeight});
    HeightOf(root, kTileHeight);
    auto* tile = root->AddComponent<StoreGoldTile>();
    Engine::Transform* t = root->transform();
    BuildSaleParts(tile, t);
    // The plate lies over the background and under everything else.
    tile->img_BG_Plate.Reset(ArtImage("BGPlate", t, {0, 0}, {1000, kTileHeight}));
    // The plate is made after the shared parts, so it would draw over them. Before the move the
    // tile's children are Background, ProductName, SaleRoot, DiscountRoot, BonusRoot and
    // PopularChoiceRoot at 0 to 5, with the plate at 6. Index 1 puts it straight after the
    // background and shifts the other five up by one.
    tile->img_BG_Plate->gameObject()->transform()->SetSiblingIndex(1);
    tile->GoldImage.Reset(ArtImage("GoldImage", t, {-430, 0}, {120, 120}));
    tile->RewardLabel.Reset(BlankText("RewardLabel", t, {-190, -10}, {380, 50}, 32));
    tile->RewardName.Reset(BlankText("RewardName", t, {120, 0}, {200, 50}, 28));
    tile->CurrencyImage.Reset(ArtImage("CurrencyImage", t, {250, -10}, {50, 50}));
    // A shard's class icon sits on the reward picture's corner; hidden until a shard asks for it.
    tile->IconRPS.Reset(ArtImage("IconRPS", t, {-385, 45}, {40, 40}));
    tile->IconRPS->gameObject()->SetActive(false);
    Engine::GameObject* full = Box("FullParent", t, {380, 60}, {200, 36});
    full->SetActive(false);
    tile->FullParent.Reset(full);
    Label(full, "FULL", 24);
    // MakeButton gives back its caption label through this pointer. The caption starts empty
    // because the label serves as the tile's price, which the tile writes later through CostLabel.
    Engine::TextLabel* price = nullptr;
    Engine::Button* buy = MakeButton("BuyButton", t, {380, -10}, {200, 100}, "", &price);
    buy->onClick.AddPersistentListener(tile, "OnBuyButtonClicked");
    tile->ButtonBuyOffer.Reset(buy);
    tile->CostLabel.Reset(price);
    tile->clickSound = Engine::AudioClip::Named(kPurchaseTileClip);
    root->SetActive(false);
    return tile;
}

// Differs from the gold tile in having no buy button: its price is a plain label. The shared sale,
// discount and bonus parts are the same and come from BuildSaleParts.
StoreCashTile* BuildCashTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("CashTile", parent, {0, 0}, {1000, kTileHeight});
    HeightOf(root, kTileHeight);
    auto* tile = root->AddComponent<StoreCashTile>();
    Engine::Transform* t = root->transform();
    BuildSaleParts(tile, t);
    tile->ProductImage.Reset(ArtImage("ProductImage", t, {-430, 0}, {120, 120}));
    // Lies at the same spot as the price label and is made before it, so the price draws on top of
    // the plate.
    tile->img_ODL_GoldPlate.Reset(ArtImage("GoldPlate", t, {380, -10}, {200, 60}));
    tile->ProductDescription.Reset(BlankText("ProductDescription", t, {-190, -10}, {380, 50}, 32));
    Engine::GameObject* upsell = Box("UpsellRoot", t, {380, 55}, {200, 40});
    upsell->SetActive(false);
    tile->upsellRoot.Reset(upsell);
    tile->UpsellText.Reset(BlankText("UpsellText", upsell->transform(), {0, 0}, {200, 40}, 22));
    // Packs are bought with real money, which this client does not sell: the price is shown only.
    tile->CostLabel.Reset(BlankText("Cost", t, {380, -10}, {200, 60}, 30));
    // The sparkle behind the pack's art: a larger one for the bigger packs.
    tile->lowAmountParticles.Reset(Box("LowAmountEffect", t, {-430, 0}, {120, 120}));
    tile->highAmountParticles.Reset(Box("HighAmountEffect", t, {-430, 0}, {160, 160}));
    // The small effect stays on and the large one is off, so a tile shows one of the two even
    // before its script has chosen. Code that turns the large one on has to turn the small one
    // off, as both are centred on the pack's picture.
    tile->highAmountParticles->SetActive(false);
    tile->clickSound = Engine::AudioClip::Named(kPurchaseTileClip);
    root->SetActive(false);
    return tile;
}

// The tile of an offer or a grab bag: the whole tile is its main button.
StoreOfferTile* BuildOfferTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("OfferTile", parent, {0, 0}, {1000, kTileHeight});
    HeightOf(root, kTileHeight);
    auto* tile = root->AddComponent<StoreOfferTile>();
    Engine::Transform* t = root->transform();
    tile->BGImage.Reset(Paint(Fill("Background", t), kCard));
    // The button sits on the tile's root and calls the same method as the smaller buy button
    // further down. A tap on the row and a tap on the price therefore take one path through
    // OnBuyButtonClicked.
    auto* main = root->AddComponent<Engine::Button>();
    main->onClick.AddPersistentListener(tile, "OnBuyButtonClicked");
    tile->MainButton.Reset(main);
    tile->MainBGImage.Reset(ArtImage("MainBG", t, {0, 0}, {1000, kTileHeight}));
    tile->GrabbagImage.Reset(ArtImage("GrabbagImage", t, {-430, 0}, {130, 130}));
    tile->OfferTitle.Reset(BlankText("OfferTitle", t, {-120, 40}, {440, 60}, 36));
    // A long description takes two lines at a smaller size rather than running out of its box.
    tile->OfferDescription.Reset(BlankText("OfferDescription", t, {-120, -20}, {440, 50}, 26));
    ShrinkToFit(tile->OfferDescription.Get(), 16);
    tile->LimitCountText.Reset(BlankText("LimitCount", t, {-120, -65}, {440, 36}, 24));
    Engine::GameObject* timer = Box("TimerRoot", t, {380, 60}, {220, 36});
    timer->SetActive(false);
    tile->timerRoot.Reset(timer);
    tile->CountdownText.Reset(BlankText("Countdown", timer->transform(), {0, 0}, {220, 36}, 22));
    Engine::GameObject* badge = Box("NewStack", t, {-490, 70}, {40, 40});
    // The badge overlaps the tile's corner. With raycasts off, a tap on it goes through to the
    // tile's main button instead of stopping at the badge.
    Paint(badge, Engine::Color(0.85f, 0.2f, 0.2f))->raycastTarget = false;
    badge->AddComponent<StackBubbleSpawner>();
    badge->SetActive(false);
    tile->NewStack.Reset(badge);
    Engine::TextLabel* price = nullptr;
    Engine::Button* buy = MakeButton("BuyButton", t, {380, -15}, {220, 90}, "", &price);
    buy->onClick.AddPersistentListener(tile, "OnBuyButtonClicked");
    tile->ButtonBuyOffer.Reset(buy);
    tile->PriceText.Reset(price);
    // A child of the buy button, so it moves and hides with it. The button is 220 wide, from -110
    // to 110, and the icon, 44 wide and centred on -80, covers -102 to -58: inside the left edge
    // and clear of the middle, where the price is written.
    tile->CurrencyIcon.Reset(ArtImage("CurrencyIcon", buy->transform(), {-80, 0}, {44, 44}));
    // Fades the whole tile out when it is removed. The last argument is false, so the fade itself
    // does not switch the tile off at its end; whoever plays it has to deal with the faded tile.
    tile->RemoveTileTween.Reset(Fade(root, t, "Remove", false, 0.2f, false));
    tile->clickSound = Engine::AudioClip::Named(kOfferTileClip);
    root->SetActive(false);
    return tile;
}

// An advert tile: a caption and the button that starts the advert (the tile enables it).
template <class T>
T* BuildAdTile(const char* name, Engine::Transform* parent, const std::string& caption,
               const std::string& action, float width = 1000) {
    // Any type used for T needs a button and a canvasGroup field, and "TileClicked" has to be
    // registered for it or for a base of it. The type is checked when the template is
    // instantiated, the method name only as text.
    Engine::GameObject* root = Box(name, parent, {0, 0}, {width, kTileHeight});
    HeightOf(root, kTileHeight);
    Paint(root, kCard);
    auto* tile = root->AddComponent<T>();
    Engine::Transform* t = root->transform();
    // Positions and widths are fractions of the tile's width, so one builder serves both sizes. At
    // 1000 the caption covers -470 to 90 and the button 200 to 460, within edges at -500 and 500.
    // At 510 they cover about -240 to 46 and 102 to 235, within edges at -255 and 255.
    BlankText("Caption", t, {-width * 0.19f, 0}, {width * 0.56f, 80}, 36)->SetText(caption);
    Engine::Button* button = MakeButton("WatchButton", t, {width * 0.33f, 0}, {width * 0.26f, 110}, action);
    button->onClick.AddPersistentListener(tile, "TileClicked");
    tile->button.Reset(button);
    // The group sits on the root, so the tile can fade or block its caption and button together
    // instead of handling them one by one.
    tile->canvasGroup.Reset(root->AddComponent<Engine::CanvasGroup>());
    root->SetActive(false);
    return tile;
}

// A tab's page: its list at "Scroller/Content", which grows downwards from the top of the
// scroll view. The view stops short of the page's foot, where the chat strip lies.
Engine::Transform* TabList(StoreMain* screen, Engine::Transform* pages, int index, const char* name) {
    Engine::GameObject* page = Box(name, pages, {0, 0}, {1040, 1100});
    page->SetActive(false);
    // The screen keeps the page, not the list inside it, so switching a tab on or off takes its
    // scroll view along. The index must match the tab's place in the bar and lie within
    // ScrollerParentObjects, as nothing checks it here.
    screen->ScrollerParentObjects[std::size_t(index)].Reset(page);
    // Centred 30 above the page's middle and 1040 high, the view runs from 550 down to -490. The
    // page runs from 550 to -550, so the two share a top edge and 60 units stay free at the foot.
    Engine::GameObject* scroller = Box("Scroller", page->transform(), {0, 30}, {1040, 1040});
    // Starts with no height at all; the size fitter added below stretches it to the tiles it
    // holds.
    Engine::GameObject* content = Box("Content", scroller->transform(), {0, 0}, {1040, 0});
    auto* contentRect = Engine::AsRectTransform(content->transform());
    // Both anchors and the pivot go to the top centre, so extra height is added at the lower edge
    // and the first tile stays in place. The position is set afterwards because it is measured
    // from the anchors: zero then means that the list's top touches the view's top.
    contentRect->SetAnchorMin({0.5f, 1});
    contentRect->SetAnchorMax({0.5f, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetAnchoredPosition({0, 0});
    auto* column = content->AddComponent<Engine::VerticalLayoutGroup>();
    // The tiles keep the size they were built with, 1000 by 170, instead of being stretched to the
    // column. With a spacing of 16, five tiles take 5 * 170 + 4 * 16 = 914 and fit the view of
    // 1040; a sixth makes 1100 and the list begins to scroll.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    // Without this, spare height would be shared out among the tiles and a short list would be
    // spread apart.
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(16);
    // Makes the content as high as its tiles and gaps together. The scroll view compares this
    // height with its own to know how far it may move, so a content left at zero height would
    // never scroll.
    content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = scroller->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = true;
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    scroll->SetViewport(Engine::AsRectTransform(scroller->transform()));
    scroll->SetContent(contentRect);
    // Returns the list's own transform, the innermost of three levels. BuildStore goes up two
    // parents, from Content to Scroller to the page, to find where its templates belong.
    return content->transform();
}

// One screen carries three panels, for a gold item, an offer and a cash item, which lie on the
// same spot with the same size. Only the gold panel is left active here, so showing another one
// means hiding it first.
Engine::GameObject* BuildDetail() {
    Engine::GameObject* root = ScreenRoot("StoreDetail", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {860, 700});
    auto* screen = root->AddComponent<StoreConfirmModals>();
    screen->NoTitleBarTrigger = true;
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    // The root of the three panels; the push shows the one of its tab.
    Engine::GameObject* panels = Box("Panels", content->transform(), {0, 0}, {860, 700});
    screen->ScreenMainRoot.Reset(panels);
    Engine::GameObject* gold = Box("GoldModal", panels->transform(), {0, 0}, {860, 700});
    // The same object fills two fields, the modal to switch on or off and the content root of that
    // modal. The offer panel below is stored twice in the same way.
    screen->GoldModalObject.Reset(gold);
    screen->contentRootGold.Reset(gold);
    Engine::Transform* g = gold->transform();
    screen->val_GoldAmount.Reset(BlankText("GoldAmount", g, {0, 200}, {700, 90}, 56));
    screen->GoldDescriptionText.Reset(BlankText("Description", g, {0, 50}, {760, 160}, 32));
    screen->GoldImage.Reset(ArtImage("GoldImage", g, {-300, 200}, {100, 100}));
    // The skill row starts hidden, and its two labels lie inside it, so an item without a skill
    // shows no empty line.
    Engine::GameObject* skill = Box("SkillParent", g, {0, -55}, {760, 50});
    skill->SetActive(false);
    screen->SkillParent.Reset(skill);
    screen->SkillNameText.Reset(BlankText("SkillName", skill->transform(), {-250, 0}, {240, 50}, 26));
    screen->SkillDescriptionText.Reset(BlankText("SkillDesc", skill->transform(), {130, 0}, {500, 50}, 22));
    Engine::GameObject* find = Box("FindObject", g, {0, -320}, {760, 40});
    find->SetActive(false);
    KeyLabel(find, "!!FIND_IT_INFORMATION", 24);
    screen->FindObject.Reset(find);
    Engine::Button* buy = KeyButton("Buy", g, {0, -230}, {360, 110}, "!!BUY", screen, "OnClickGoldBuy");
    // The price row under the button's name: the balance against the cost, and the icon.
    Engine::GameObject* buyArt = Box("BuyArt", buy->transform(), {0, 0}, {360, 110});
    auto* art = buyArt->AddComponent<UIButtonArt>();
    art->uiButtonStyle = UIButtonArt::UIButtonStyle::Purchase;
    // The search starts at the button and, through the true argument, also looks at inactive
    // children. It runs before the price label is added under the same button, so it can only find
    // the button's name and not the price. Moving it below the price would lose that certainty.
    art->val_ButtonName.Reset(buy->gameObject()->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>(true));
    // The art chooses its background from a set of sprites. Giving these slots the button's
    // present sprite keeps the look the same whichever of them it picks. If the button has no
    // Image, the background and the sprites are left unset.
    if (auto* look = buy->gameObject()->GetComponent<Engine::Image>()) {
        art->img_Background.Reset(look);
        for (UIButtonArt::SpritePtr* sprite :
             {&art->DisabledSprite, &art->ProgressSprite, &art->UtilitySprite, &art->RestoreSprite,
              &art->SpecialSprite, &art->SystemSprite, &art->PositiveSprite, &art->NegativeSprite}) {
            *sprite = look->sprite();
        }
    }
    art->val_PurchaseCost.Reset(KeyLabel(Box("Price", buyArt->transform(), {30, -70}, {260, 40}), "", 30));
    art->img_PurchaseIcon.Reset(ArtImage("PriceIcon", buyArt->transform(), {-125, -70}, {40, 40}));
    // The spawner is pointed at the art that has just been built, and it repeats the art's style
    // and name key. The two copies should be changed together, because the screen reaches the
    // button's art through this spawner.
    auto* spawner = buyArt->AddComponent<UIButtonArtSpawner>();
    spawner->spawnTarget.Reset(buyArt);
    spawner->button.Reset(buy);
    spawner->uiButtonStyle = UIButtonArt::UIButtonStyle::Purchase;
    spawner->buttonNameText = "!!BUY";
    screen->goldButtonArt.Reset(spawner);
    MakeButton("Close", g, {370, 300}, {100, 80}, "X")
        ->onClick.AddPersistentListener(screen, "OnClickGoldClose");

    // The offer panel.
    Engine::GameObject* offer = Box("OffersModal", panels->transform(), {0, 0}, {860, 700});
    offer->SetActive(false);
    screen->OffersModalObject.Reset(offer);
    screen->contentRootOffers.Reset(offer);
    Engine::Transform* o = offer->transform();
    screen->OfferTitleText.Reset(BlankText("OfferTitle", o, {0, 290}, {700, 60}, 40));
    screen->OfferTaglineText.Reset(BlankText("OfferTagline", o, {0, 235}, {760, 44}, 28));
    screen->OfferDescriptionText.Reset(BlankText("OfferDescription", o, {0, 190}, {760, 44}, 24));
    screen->OfferLimitText.Reset(BlankText("OfferLimit", o, {-250, 145}, {340, 36}, 24));
    Engine::GameObject* timer = Box("OfferTimerRoot", o, {250, 145}, {340, 36});
    timer->SetActive(false);
    screen->offerTimerRoot.Reset(timer);
    screen->OfferTimerText.Reset(BlankText("OfferTimer", timer->transform(), {0, 0}, {340, 36}, 24));
    // Entry i belongs to featured pair i + 1: the first pair calls OnTapSlot0, the second
    // OnTapSlot1. A further pair would need its own registered method, an entry here and a larger
    // loop bound.
    const char* slots[] = {"OnTapSlot0", "OnTapSlot1"};
    // Places the two pairs side by side. For i = 0 the centre is -200 and the box covers -380 to
    // -20; for i = 1 the centre is 200 and it covers 20 to 380, which leaves a gap of 40 in the
    // middle.
    for (int i = 0; i < 2; ++i) {
        Engine::GameObject* pair = Box(std::string("FeatItem") + std::to_string(i + 1), o,
                                       {-200.0f + 400.0f * float(i), 30}, {360, 170});
        Paint(pair, kCard);
        pair->AddComponent<Engine::Button>()->onClick.AddPersistentListener(screen, slots[i]);
        Engine::Image* image = ArtImage("Image", pair->transform(), {-110, 0}, {120, 120});
        Engine::TextLabel* desc = BlankText("Desc", pair->transform(), {60, 25}, {220, 50}, 26);
        Engine::TextLabel* count = BlankText("Count", pair->transform(), {60, -35}, {220, 44}, 28);
        (i == 0 ? screen->OfferFeatItem1Image : screen->OfferFeatItem2Image).Reset(image);
        (i == 0 ? screen->OfferFeatItem1Desc : screen->OfferFeatItem2Desc).Reset(desc);
        (i == 0 ? screen->OfferFeatItem1Count : screen->OfferFeatItem2Count).Reset(count);
        // The second pair's box is also kept as a whole, so the screen can switch off its picture,
        // text, count and tap area in one step. The first pair gets no such field here.
        if (i == 1) {
            screen->bonusItem1Root.Reset(pair);
        }
    }
    Engine::GameObject* includes = Box("IncludesBonus", o, {0, -75}, {760, 36});
    includes->SetActive(false);
    KeyLabel(includes, "!!OFFERS_PLUS_FOLLOWING_BONUSES", 24);
    screen->includesBonusContent.Reset(includes);
    // The featured pairs' poster stars, one row under both pairs.
    Engine::GameObject* pairStars = Box("PosterStarGrid", o, {0, -45}, {760, 28});
    pairStars->AddComponent<Engine::HorizontalLayoutGroup>()->SetChildAlignment(
        Engine::TextAnchor::MiddleCenter);
    screen->PosterStarGrid.Reset(pairStars);
    // The sample star hangs beside the star row and not inside it, so it takes up no place when
    // the row centres its children. It is inactive as well, and thus never seen itself.
    Engine::GameObject* pairStar = Box("PosterStar", o, {0, -45}, {26, 26});
    screen->PosterStarImage.Reset(Paint(pairStar, Engine::Color(1.0f, 0.85f, 0.2f)));
    pairStar->SetActive(false);
    Engine::GameObject* bonusView = Box("BonusScroll", o, {0, -200}, {800, 200});
    // Cells of 180 with gaps of 16 let four stand in one row: 4 * 180 + 3 * 16 = 768 of the 800
    // available, while a fifth would need 964. Further bonuses go to the next row and are reached
    // by scrolling.
    Engine::ScrollRect* bonusScroll = VerticalScrollGrid(bonusView, 800, {180, 180}, {16, 16});
    screen->OffersScrollRect.Reset(bonusScroll);
    screen->BonusItemGrid.Reset(bonusScroll->content());
    // The template has the size of one grid cell, 180 by 180; if either changes, the other has to
    // follow. It stays under the offer panel, outside the grid, so the grid does not count it as
    // an item.
    Engine::GameObject* bonus = Box("BonusTile", o, {0, 0}, {180, 180});
    Paint(bonus, kCard);
    auto* bonusTile = bonus->AddComponent<StoreOfferBonusTile>();
    bonus->AddComponent<Engine::Button>()->onClick.AddPersistentListener(bonusTile, "OnClick");
    bonusTile->ItemImage.Reset(ArtImage("ItemImage", bonus->transform(), {0, 25}, {100, 100}));
    bonusTile->ItemDescription.Reset(
        BlankText("ItemDescription", bonus->transform(), {0, -55}, {170, 40}, 22));
    bonusTile->ItemCount.Reset(BlankText("ItemCount", bonus->transform(), {50, 60}, {80, 36}, 24));
    Engine::GameObject* faction = Box("FactionBonus", bonus->transform(), {0, 80}, {170, 24});
    faction->SetActive(false);
    bonusTile->lblFactionBonus.Reset(faction);
    Engine::GameObject* bonusTimer = Box("TimerRoot", bonus->transform(), {0, 60}, {170, 36});
    bonusTile->val_timer.Reset(BlankText("val_timer", bonusTimer->transform(), {0, 0}, {170, 36}, 22));
    // The timer root is switched off only after its label has been made and stored, so the script
    // holds a valid label even while the timer is hidden.
    bonusTimer->SetActive(false);
    bonusTile->timerRoot.Reset(bonusTimer);
    Engine::GameObject* stars = Box("PosterStarGrid", bonus->transform(), {0, -20}, {170, 24});
    auto* starRow = stars->AddComponent<Engine::HorizontalLayoutGroup>();
    starRow->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    bonusTile->PosterStarGrid.Reset(stars);
    Engine::GameObject* star = Box("PosterStar", bonus->transform(), {0, -20}, {22, 22});
    bonusTile->PosterStarImage.Reset(Paint(star, Engine::Color(1.0f, 0.85f, 0.2f)));
    star->SetActive(false);
    bonus->SetActive(false);
    screen->BonusItemPrefab.Reset(bonusTile);
    MakeButton("Close", o, {370, 300}, {100, 80}, "X")
        ->onClick.AddPersistentListener(screen, "OnClickOffersClose");
    // The store sells no cash item through this modal: its panel stays empty and hidden.
    Engine::GameObject* cash = Box("CashModal", panels->transform(), {0, 0}, {860, 700});
    cash->SetActive(false);
    screen->CashModalObject.Reset(cash);
    return root;
}

// A small popup with a message, a button that leads to the packs and a close button. The message
// label is left blank, to be filled each time the popup is used.
Engine::GameObject* BuildPackPopup() {
    Engine::GameObject* root = ScreenRoot("StorePackPopup", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {860, 600});
    auto* screen = root->AddComponent<StorePackOfferPopup>();
    screen->NoTitleBarTrigger = true;
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    screen->descLabel.Reset(BlankText("Detail", content->transform(), {0, 80}, {760, 220}, 34));
    Engine::Button* packs = KeyButton("ViewMorePacks", content->transform(), {0, -170}, {420, 110},
                                      "!!GET_GEMS", screen, "OnClickViewHCPacks");
    // Stored as an object rather than as a button, so the screen can hide the whole button and not
    // merely disable it.
    screen->viewMorePacksButton.Reset(packs->gameObject());
    MakeButton("Close", content->transform(), {370, 250}, {100, 80}, "X")
        ->onClick.AddPersistentListener(screen, "CloseScreen");
    return root;
}

Engine::GameObject* BuildFindItem() {
    Engine::GameObject* root = ScreenRoot("FindItem", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    // The content fills the frame's body under its title bar (860 high, centred on it).
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {860, 860});
    auto* screen = root->AddComponent<FindItemController>();
    screen->NoTitleBarTrigger = true;
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    Engine::Transform* c = content->transform();
    // The row of tabs at the top; the item's tile beside its name under it, the count owned at
    // the right, the description below.
    // The tabs sit in a row that scrolls sideways.
    Engine::GameObject* tabRow = Box("ItemScroller", c, {0, 330}, {800, 150});
    auto* tabScroll = tabRow->AddComponent<Engine::ScrollRect>();
    tabScroll->vertical = false;
    tabScroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    // The grid starts exactly as wide as the view around it, 800, so there is nothing to scroll
    // until it is made wider. Clamped movement then stops it at its ends.
    Engine::GameObject* grid = Box("ItemGrid", tabRow->transform(), {0, 0}, {800, 150});
    tabScroll->SetViewport(Engine::AsRectTransform(tabRow->transform()));
    tabScroll->SetContent(Engine::AsRectTransform(grid->transform()));
    screen->itemScroller.Reset(tabScroll);
    screen->ItemGrid_Root.Reset(grid);
    screen->SingleItemAttachPoint.Reset(Box("SingleItem", c, {-340, 200}, {130, 130}));
    screen->val_ItemName.Reset(BlankText("ItemName", c, {-30, 200}, {460, 70}, 44));
    screen->val_OwnLabel.Reset(BlankText("OwnLabel", c, {320, 225}, {160, 40}, 24));
    screen->val_OwnCount.Reset(BlankText("OwnCount", c, {320, 180}, {160, 50}, 36));
    screen->val_ItemDesc.Reset(BlankText("ItemDesc", c, {0, 90}, {800, 80}, 26));
    // A car part: its effect lines in place of the description, and the way to the parts cache.
    Engine::GameObject* weaponDesc = Box("WeaponDesc", c, {0, 90}, {800, 80});
    // Uses the same place and size as the plain description, {0, 90} and 800 by 80, so only one of
    // the two may show at a time. The description is the one left on here.
    weaponDesc->SetActive(false);
    screen->weaponDescRoot.Reset(weaponDesc);
    screen->val_EffectList.Reset(BlankText("EffectList", weaponDesc->transform(), {0, 0}, {800, 80}, 24));
    Engine::Button* cache = KeyButton("WeaponCacheButton", c, {0, 0}, {360, 80}, "!!ROSTER_TAB_PARTS", screen,
                                      "OnClickWeaponChache");
    cache->gameObject()->SetActive(false);
    screen->ButtonWeaponCache.Reset(cache->gameObject());
    // This section covers the heights from 20 down to -280, and the where-to-get section below
    // covers -70 down to -430. They overlap, so showing both would draw one over the other; the
    // conversion starts hidden and the links start visible.
    Engine::GameObject* convert = Box("ConvertRoot", c, {0, -130}, {800, 300});
    convert->SetActive(false);
    screen->Convert_Root.Reset(convert);
    screen->ConvertDescription.Reset(
        BlankText("ConvertDescription", convert->transform(), {0, 70}, {760, 120}, 32));
    Engine::TextLabel* price = nullptr;
    Engine::Button* buy = MakeButton("ConvertButton", convert->transform(), {0, -80}, {360, 100}, "", &price);
    buy->onClick.AddPersistentListener(screen, "OnClickConvert");
    screen->convertPriceLabel.Reset(price);
    // The currency the conversion spends, left of its price.
    screen->convertCurrencyIcon.Reset(ArtImage("CurrencyIcon", buy->transform(), {-140, 0}, {56, 56}));
    screen->convertItemTileRoot.Reset(Box("ConvertItem", convert->transform(), {-300, -80}, {110, 110}));
    // The where-to-get section: a title and the link tiles, top to bottom.
    Engine::GameObject* where = Box("WhereToGet", c, {0, -250}, {840, 360});
    screen->redirectRoot.Reset(where);
    KeyLabel(Box("WhereTitle", where->transform(), {0, 150}, {800, 50}), "!!FIND_WHERE_TO_GET", 30);
    // The link tiles scroll in a list view below the title.
    Engine::GameObject* links = Box("Links", where->transform(), {0, -30}, {820, 300});
    links->AddComponent<Engine::ScrollRect>()->movementType = Engine::ScrollRect::MovementType::Clamped;
    auto* linkView = links->AddComponent<Engine::ListView>();
    auto* linkScroller = links->AddComponent<MultiViewScrollerController>();
    linkScroller->myScroller.Reset(linkView);
    // The redirect list comes from the home feature through a hook and may be null. In that case
    // the scroll view is still built, but the screen's redirectList stays unset, so code that uses
    // it has to allow for that. When there is a list, it is given its scroller before the screen
    // gets hold of it.
    if (HomeHooks::RedirectList* list = HomeHooks::AddRedirectList(where)) {
        list->mMultiScroller.Reset(linkScroller);
        screen->redirectList.Reset(list);
    }
    // The notice for an item that cannot be had lies within the area of the where-to-get section,
    // so it starts hidden and is meant to be seen in place of the links.
    Engine::GameObject* none = Box("ItemNotAvail", c, {0, -200}, {800, 60});
    KeyLabel(none, "!!FIND_ITEM_NOT_AVAILABLE", 28);
    none->SetActive(false);
    screen->ItemNotAvailObject.Reset(none);
    // The close button at the right end of the frame's title bar (the body's top is 55 below the
    // bar's centre).
    MakeButton("Close", c, {400, 485}, {90, 90}, "X")->onClick.AddPersistentListener(screen, "CloseScreen");
    return root;
}

CurrencyPurchaseStoreTile* BuildCurrencyPurchaseTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("ConversionTile", parent, {0, 0}, {1000, kTileHeight});
    HeightOf(root, kTileHeight);
    auto* tile = root->AddComponent<CurrencyPurchaseStoreTile>();
    Engine::Transform* t = root->transform();
    Paint(Fill("Background", t), kCard)->raycastTarget = false;
    tile->packageImage.Reset(ArtImage("PackageImage", t, {-420, 0}, {130, 130}));
    tile->currencyCountLabel.Reset(BlankText("CurrencyCount", t, {-120, 20}, {440, 60}, 36));
    Engine::GameObject* bonus = Box("BonusRoot", t, {-120, -45}, {440, 40});
    bonus->SetActive(false);
    tile->bonusRoot.Reset(bonus);
    tile->bonusLabel.Reset(BlankText("BonusLabel", bonus->transform(), {0, 0}, {440, 40}, 24));
    // A conversion has no sale, discount or popular mark; the tile hides them.
    const std::pair<const char*, Engine::Ref<Engine::GameObject>*> marks[] = {
        {"SaleRoot", &tile->saleRoot},
        {"DiscountRoot", &tile->discountRoot},
        {"PopularChoiceRoot", &tile->popularChoiceRoot}};
    // Gives each of the three mark fields a small, empty, inactive box of its own. Code that
    // switches the marks off then has an object to act on instead of an empty reference. The table
    // holds pointers to the tile's fields, so Reset changes the tile itself.
    for (const auto& [name, field] : marks) {
        Engine::GameObject* part = Box(name, t, {150, 60}, {10, 10});
        part->SetActive(false);
        field->Reset(part);
    }
    Engine::TextLabel* price = nullptr;
    tile->button.Reset(MakeButton("BuyButton", t, {330, 0}, {300, 110}, "", &price));
    tile->packageCostLabel.Reset(price);
    root->SetActive(false);
    return tile;
}

// The contents both forms share, on content under root; the back buttons call screen by name.
template <class Screen>
void FillCurrencyPurchase(Screen* screen, Engine::GameObject* root, Engine::GameObject* content) {
    // Takes any screen type that has these field names, which is how the pushed screen and the
    // menu panel share one layout. RootObject is the content and not the root, so hiding it leaves
    // the screen's own object active.
    screen->RootObject.Reset(content);
    Engine::Transform* c = content->transform();
    screen->titleLabel.Reset(KeyLabel(Box("Title", c, {0, 500}, {900, 80}), "!!CURRENCY_PURCHASE_TITLE", 44));
    screen->softCurrencyLabel.Reset(BlankText("SoftCurrency", c, {-260, 410}, {400, 60}, 36));
    screen->hardCurrencyLabel.Reset(BlankText("HardCurrency", c, {260, 410}, {400, 60}, 36));
    Engine::GameObject* adverts = Box("AdvertList", c, {0, 280}, {1040, kTileHeight});
    auto* row = adverts->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    // The gap is matched to the tiles: two advert tiles of 510 and one gap of 20 make 1040, the
    // exact width of the row. A wider tile or gap would run over its edge.
    row->SetSpacing(20);
    screen->offerItemListRoot.Reset(adverts->transform());
    // The templates are parented to the content and not to the row or the list, so the layout
    // groups never place them. They come out of their builders inactive.
    screen->videoItemPrefab.Reset(
        BuildAdTile<CurrencyPurchaseVideoTile>("VideoTile", c, "Free gems", "WATCH", 510));
    screen->offerItemPrefab.Reset(
        BuildAdTile<CurrencyPurchaseOfferTile>("OfferTile", c, "Offers", "OFFERS", 510));
    // A plain column without a scroll view. Three conversion tiles take 3 * 170 + 2 * 16 = 542 of
    // its 640.
    Engine::GameObject* list = Box("ConversionList", c, {0, -160}, {1040, 640});
    auto* column = list->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(16);
    screen->storeItemListRoot.Reset(list->transform());
    screen->conversionItemPrefab.Reset(BuildCurrencyPurchaseTile(c));
    // The two back buttons have the same place, size and text and differ only in the method they
    // call. The builder leaves both active, so the screen has to show just the one that suits
    // where it was opened.
    screen->backButton_FrontEnd.Reset(
        KeyButton("Back", c, {0, -560}, {360, 110}, "!!BUTTON_BACK", screen, "OnClickBack")->gameObject());
    screen->backButton_BattleScene.Reset(
        KeyButton("BackBattle", c, {0, -560}, {360, 110}, "!!BUTTON_BACK", screen, "OnBackBattleSceneClicked")
            ->gameObject());
    // The tweens act on the content but are parented to the root. The hide ends by switching the
    // content off, and a tween placed inside it would be switched off along with it.
    screen->showTween.Reset(Fade(content, root->transform(), "ShowTween", true, 0.2f, false));
    // The hide ends with the contents switched off.
    screen->hideTween.Reset(Fade(content, root->transform(), "HideTween", false, 0.2f, true));
}

// The form of the currency purchase that is opened as a screen of its own. It uses the shared
// contents and adds an intro fade to the show and hide fades it gets from FillCurrencyPurchase.
Engine::GameObject* BuildCurrencyPurchase() {
    Engine::GameObject* root = ScreenRoot("CurrencyPurchase", 8);
    Paint(Fill("Background", root->transform()), kPanel);
    auto* screen = root->AddComponent<CurrencyPurchaseScreenTVW>();
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {1040, 1300});
    FillCurrencyPurchase(screen, root, content);
    screen->IntroTween.Reset(Fade(content, root->transform(), "Intro", true, 0.2f, false));
    // Makes the fade begin from its start each time the screen is opened, not from where the last
    // one ended.
    screen->IntroTween->ResetOnPlay = true;
    return root;
}

SalesOfferTileScript* BuildSalesTile(Engine::Transform* parent, bool single) {
    const Engine::Vector2 size = single ? Engine::Vector2{360, 300} : Engine::Vector2{200, 220};
    Engine::GameObject* root = Box(single ? "SingleTile" : "Tile", parent, {0, 0}, size);
    Paint(root, kCard)->raycastTarget = false;
    auto* tile = root->AddComponent<SalesOfferTileScript>();
    tile->isSingle = single;
    // Both parts are worked out from the tile's size. A single tile of 360 by 300 gets a reward
    // area of 320 by 200 and a name centred at -150 + 35 = -115. A grid tile of 200 by 220 gets
    // 160 by 120 and a name at -75.
    tile->RewardTileSpawnPoint.Reset(
        Box("Spawn", root->transform(), {0, 30}, {size.x - 40, size.y - 100})->transform());
    tile->ItemNameNoDesc.Reset(
        BlankText("ItemName", root->transform(), {0, -size.y / 2 + 35}, {size.x - 20, 50}, 26));
    root->SetActive(false);
    return tile;
}

Engine::GameObject* BuildSalesPopup() {
    Engine::GameObject* root = ScreenRoot("SalesOffer", 10);
    Paint(Fill("Dim", root->transform()), Engine::Color(0, 0, 0, 0.6f));
    auto* screen = root->AddComponent<SalesOfferPopupController>();
    screen->NoTitleBarTrigger = true;
    Engine::GameObject* content = Box("Content", root->transform(), {0, -80}, {900, 1100});
    Paint(content, kPanel);
    Engine::Transform* c = content->transform();
    screen->OfferName.Reset(BlankText("OfferName", c, {0, 480}, {800, 70}, 44));
    screen->OfferDescription.Reset(BlankText("OfferDescription", c, {0, 380}, {820, 110}, 28));
    screen->HardCurrencyAmountLabel.Reset(BlankText("HardCurrencyAmount", c, {0, 290}, {400, 60}, 40));
    screen->SingleTileSlot.Reset(Box("SingleTileSlot", c, {0, 90}, {360, 300})->transform());
    // The row keeps its tiles at their own width. Four of 200 with three gaps of 16 make 848 and
    // fit the 860; a fifth would need 1064.
    Engine::GameObject* grid = Box("TileGrid", c, {0, -250}, {860, 240});
    auto* layout = grid->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetSpacing(16);
    screen->TileGrid.Reset(grid->transform());
    // One builder makes both templates, and the flag sets the size and the tile's isSingle. They
    // hang under the content, outside the row and the single slot, so they take no place in
    // either.
    screen->TilePrefab.Reset(BuildSalesTile(c, false));
    screen->SingleTilePrefab.Reset(BuildSalesTile(c, true));
    KeyButton("Close", c, {0, -460}, {360, 110}, "!!BUTTON_CLOSE", screen, "OnClickClose");
    screen->ShowTween.Reset(Fade(content, root->transform(), "Show", true, 0.2f, false));
    screen->ShowTween->ResetOnPlay = true;
    // The final false means that the content stays active, though faded, once the hide has run,
    // unlike the hide of the currency purchase screen.
    screen->HideTween.Reset(Fade(content, root->transform(), "Hide", false, 0.2f, false));
    return root;
}

// Passes on the builder function without calling it, so registering a screen builds nothing. A
// path that already has a template keeps it, and try_emplace likewise keeps a short name that is
// already mapped, so the first registration wins and a repeated call changes nothing.
void RegisterOne(const char* shortName, const char* path, Engine::GameObject* (*builder)()) {
    if (!Engine::Resources::HasTemplate(path)) {
        Engine::Resources::RegisterTemplate(path, builder);
    }
    UIPrefabs::Paths.try_emplace(shortName, path);
}

} // namespace

namespace StoreLayout {

// Builds the main store screen: a tab bar, three pages with their lists, the tile templates and
// the fades between tabs. The pages start inactive, so none of them is visible until the screen
// picks a tab.
Engine::GameObject* BuildStore() {
    Engine::GameObject* root = ScreenRoot("Store");
    Paint(Fill("Background", root->transform()), kPanel);
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {1040, 1300});
    auto* screen = root->AddComponent<StoreMain>();

    // The tab bar, below the title strip.
    Engine::GameObject* tabBar = Box("TabBar", content->transform(), {0, 560}, {1040, 90});
    auto* tabs = tabBar->AddComponent<UITabManager>();
    tabs->tabSwitchingMethod = UITabManager::TabSwitchingMethod::persistentEvent;
    // The store picks its first tab itself (from the info it opens with): the bar only reports
    // the player's taps.
    tabs->dontFireEventsOnLoad = true;
    screen->tabManager.Reset(tabs);
    // The two arrays and the TabList calls below share one order: 0 for offers, 1 for gold, 2 for
    // cash. Changing the order in one place would make a tab open another tab's page. Both arrays
    // also need at least kTabCount entries, as the loop reads that many.
    const char* keys[] = {"!!STORE_TAB_OFFERS", "!!STORE_TAB_GOLD", "!!STORE_TAB_CASH"};
    const char* methods[] = {"OnClickOffersTab", "OnClickGoldTab", "OnClickCashTab"};
    for (int i = 0; i < StoreMain::kTabCount; ++i) {
        auto config = std::make_shared<UITabManager::TabConfig>();
        config->tabLocString = keys[i];
        config->tabInstanceName = std::string("Tab") + std::to_string(i);
        config->showEvent.AddPersistentListener(screen, methods[i]);
        tabs->tabs.push_back(config);
    }
    // Comes after the loop so that the tab configurations are already in the list when the buttons
    // are made from it.
    GenericTabButtonLayout::GenerateButtonsInto(tabs, tabBar);

    Engine::GameObject* pages = Box("TabPages", content->transform(), {0, -40}, {1040, 1100});
    // The templates wait, inactive, beside the pages' lists.
    Engine::Transform* offers = TabList(screen, pages->transform(), 0, "OffersTab")->parent()->parent();
    // Grab bags and offers look alike but get a template each, so a change made to one template
    // does not show up in the other.
    screen->GrabBagPrefab.Reset(BuildOfferTile(offers));
    screen->OffersTilePrefab.Reset(BuildOfferTile(offers));
    Engine::Transform* gold = TabList(screen, pages->transform(), 1, "GoldTab")->parent()->parent();
    Engine::Transform* cash = TabList(screen, pages->transform(), 2, "CashTab")->parent()->parent();
    screen->GoldTilePrefab.Reset(BuildGoldTile(gold));
    screen->CashTilePrefab.Reset(BuildCashTile(cash));
    // The advert templates wait on the cash page, next to the pack template. They take the
    // builder's default width of 1000, the same as the other rows of that list.
    screen->VideoOffersPrefab.Reset(BuildAdTile<StoreVideoTile>("VideoTile", cash, "Free gems", "WATCH"));
    screen->CompleteOffersPrefab.Reset(
        BuildAdTile<StoreCompleteOfferTile>("CompleteOffersTile", cash, "Complete offers", "OFFERS"));
    // The tab's list fades out before another tab is set up and in once it is.
    screen->AnimateContentOutTween.Reset(Fade(pages, root->transform(), "ContentOut", false, 0.2f, false));
    // Both fades act on the parent of the three pages, so one pair of tweens serves every tab and
    // the tab bar above stays visible meanwhile.
    screen->AnimateContentInTween.Reset(Fade(pages, root->transform(), "ContentIn", true, 0.2f, false));
    // The strip over the tabs that the store shows in a match.
    Engine::GameObject* battleHeader = Box("BattleSceneHeader", content->transform(), {0, 640}, {1040, 60});
    Paint(battleHeader, kCard)->raycastTarget = false;
    battleHeader->SetActive(false);
    // The field is a list, so the strip is appended to it and not assigned. It goes in switched
    // off, and the screen can then turn on whatever the list holds without knowing the parts.
    screen->BattleSceneHeaderObjects.emplace_back(battleHeader);

    screen->IntroTween.Reset(Fade(content, root->transform(), "Intro", true, 0.2f, false));
    screen->IntroTween->ResetOnPlay = true;
    return root;
}

// Builds the panel at once and returns its screen, with no template or path involved. The root
// carries the menu script, the holder fills it and carries the screen script, and the content
// below holds what the player sees.
CurrencyPurchaseScreen* PlaceCurrencyPurchasePanel() {
    // Its own menu panel, which no bottom-bar button names: its show message fills the screen,
    // and a back step in the front end plays its hide.
    Engine::GameObject* root = ScreenRoot("CurrencyPurchaseMenu", kCurrencyPurchasePanelOrder);
    auto* menu = root->AddComponent<MenuBaseScript>();
    Engine::GameObject* holder = Fill("CurrencyPurchasePanel", root->transform());
    auto* screen = holder->AddComponent<CurrencyPurchaseScreen>();
    Engine::GameObject* content = Box("CurrencyPurchase_Root", holder->transform(), {0, 0}, {1080, 1920});
    Paint(Fill("Background", content->transform()), kPanel);
    // While it shows, the back key is the panel's own (its per-frame check), never the screens'
    // under it.
    content->AddComponent<BackButtonEnableDisable>();
    FillCurrencyPurchase(screen, root, content);
    menu->SetRoot(content);
    // Reads the hide tween that FillCurrencyPurchase stored in the screen, so it has to come after
    // that call; before it, the menu would be given an empty reference. Menu and screen then play
    // the same fade, which ends with the content switched off.
    menu->HideTweens = {Engine::Ref<UITweenController>(screen->hideTween.Get())};
    // Only the content is switched off. The root with the menu script and the holder with the
    // screen script stay active, so the panel can still be told to show itself.
    content->SetActive(false);
    return screen;
}

void RegisterTemplates() {
    // Every hard-currency shortfall prompt of the game lands on the pack popup.
    CurrencyPrompts::ShowCashPackOffer = [](int shortfall, const std::string& message,
                                            CurrencyPrompts::Callback action,
                                            const CurrencyPrompts::ProposalContext& context) {
        StorePackOfferPopup::ShowCashPackOffer(shortfall, message, std::move(action), context, nullptr);
    };
    // Each call ties a screen's short name to its path and builder. Running the whole function
    // again leaves things as they were: the prompt hook gets the same function again and the
    // templates already present are skipped.
    RegisterOne(StoreConfirmModals::kShortName, kDetailPath, BuildDetail);
    RegisterOne(StorePackOfferPopup::kShortName, kPackPopupPath, BuildPackPopup);
    RegisterOne(CurrencyPurchaseScreenTVW::kShortName, kCurrencyPurchasePath, BuildCurrencyPurchase);
    RegisterOne(FindItemController::kShortName, kFindItemPath, BuildFindItem);
    RegisterOne(SalesOfferPopupController::kShortName, kSalesOfferPath, BuildSalesPopup);
    // The grab bag tile does not go through RegisterOne, since it is a tile and gets no short
    // name. Its builder also takes a parent and returns the tile script, so a lambda adapts it: it
    // builds without a parent and returns the tile's object.
    if (!Engine::Resources::HasTemplate(kGrabBagTilePath)) {
        Engine::Resources::RegisterTemplate(kGrabBagTilePath,
                                            [] { return BuildOfferTile(nullptr)->gameObject(); });
    }
}

} // namespace StoreLayout
