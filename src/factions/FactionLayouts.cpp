/*
 * Builds the faction screens, popups and list cells in code, and hands their builders to the
 * template registry. Each builder makes a tree of objects, adds the controller to it and stores
 * the widgets in the controller's fields, so the controllers work on references set here and need
 * not search by name. Most taps travel by name: a button keeps a target and a method name, and the
 * table filled at static initialisation ties that name to a member function. Builders only lay out
 * and wire; texts left blank, and alternatives placed on the same spot, are left for the
 * controllers to fill or choose between. RegisterTemplates is the entry point that makes the
 * screens known.
 */
#include "factions/FactionLayouts.h"
#include "factions/feud/FactionFeudLayouts.h"

#include <functional>
#include <memory>
#include <utility>

#include "content/audio/OrvSoundPlayer.h"
#include "core/devtools/DeveloperMode.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "factions/FactionChooseLogoController.h"
#include "factions/FactionDetailsController.h"
#include "factions/FactionEditController.h"
#include "factions/FactionHomeController.h"
#include "factions/FactionPerksController.h"
#include "factions/FactionPlayerProfileController.h"
#include "factions/FactionPlayerProfileSlots.h"
#include "factions/FactionRosterController.h"
#include "factions/FactionSearchController.h"
#include "factions/FactionsFeatureHooks.h"
#include "roster/RosterLayouts.h"
#include "ui/lists/ScrollerController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/ScreenRegistration.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace {

using namespace ScreenLayout;

// The bool exists only so that its initialiser runs the lambda during static initialisation;
// nothing reads it, hence maybe_unused. A handler named in a layout below needs an entry here
// under exactly the same string, since the compiler cannot check the text given to
// AddPersistentListener against the class.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<FactionSearchController>("OnClickSearch", &FactionSearchController::OnClickSearch);
    Register<FactionSearchController>("OnClickCreate", &FactionSearchController::OnClickCreate);
    Register<FactionSearchController>("OnClickClearSearch", &FactionSearchController::OnClickClearSearch);
    // Names are registered per type, so the same string can serve several controllers:
    // OnClickPower is entered for the faction tile, the member tile and the profile's info slot,
    // each with its own function.
    Register<FactionTileController>("OnClickPower", &FactionTileController::OnClickPower);
    using Edit = FactionEditController;
    Register<Edit>("OnClickConfirm", &Edit::OnClickConfirm);
    Register<Edit>("OnClickCreate", &Edit::OnClickCreate);
    Register<Edit>("OnClickLogo", &Edit::OnClickLogo);
    Register<Edit>("OnClickPreviousStatus", &Edit::OnClickPreviousStatus);
    Register<Edit>("OnClickNextStatus", &Edit::OnClickNextStatus);
    // Registered in every run, although BuildCreate adds the button that uses it in developer runs
    // only.
    Register<Edit>("DebugAutoCreate", &Edit::DebugAutoCreate);
    Register<FactionChooseLogoController>("OnClickBuy", &FactionChooseLogoController::OnClickBuy);
    Register<FactionChooseLogoController>("OnClickConfirm", &FactionChooseLogoController::OnClickConfirm);
    Register<FactionLogoTileController>("OnClickTile", &FactionLogoTileController::OnClickTile);
    Register<FactionPerksController>("CloseScreen", &FactionPerksController::CloseScreen);
    Register<FactionDetailsController>("OnClickEdit", &FactionDetailsController::OnClickEdit);
    Register<FactionDetailsController>("OnClickPerks", &FactionDetailsController::OnClickPerks);
    Register<FactionDetailsController>("OnClickTrophyInfo", &FactionDetailsController::OnClickTrophyInfo);
    Register<FactionDetailsController>("OnClickSearch", &FactionDetailsController::OnClickSearch);
    Register<FactionDetailsController>("OnClickFeud", &FactionDetailsController::OnClickFeud);
    Register<FactionDetailsController>("OnClickRecruitingMessage",
                                       &FactionDetailsController::OnClickRecruitingMessage);
    Register<FactionTileController>("OnClick", &FactionTileController::OnClick);
    Register<FactionDetailsController>("OnClickJoin", &FactionDetailsController::OnClickJoin);
    Register<FactionDetailsController>("OnClickRequest", &FactionDetailsController::OnClickRequest);
    Register<FactionDetailsController>("OnClickLeave", &FactionDetailsController::OnClickLeave);
    Register<FactionDetailsController>("OnClickMassMessage", &FactionDetailsController::OnClickMassMessage);
    Register<FactionMemberTileController>("OnClick", &FactionMemberTileController::OnClick);
    Register<FactionMemberTileController>("OnClickPower", &FactionMemberTileController::OnClickPower);
    Register<FactionPlayerProfileInfoSlotController>("OnClickPower",
                                                     &FactionPlayerProfileInfoSlotController::OnClickPower);
    Register<FactionPlayerProfileStatTileController>("OnClickInfo",
                                                     &FactionPlayerProfileStatTileController::OnClickInfo);
    using Profile = FactionPlayerProfileController;
    Register<Profile>("OnClickPromote", &Profile::OnClickPromote);
    Register<Profile>("OnClickDemote", &Profile::OnClickDemote);
    Register<Profile>("OnClickKick", &Profile::OnClickKick);
    Register<Profile>("OnClickAccept", &Profile::OnClickAccept);
    Register<Profile>("OnClickReject", &Profile::OnClickReject);
    Register<Profile>("OnClickBack", &Profile::OnClickBack);
    return true;
}();

const Engine::Color kBackground(0.07f, 0.08f, 0.12f);
const Engine::Color kTile(0.13f, 0.15f, 0.22f);

// Makes a labelled button and ties its tap to a method by name. The name must be one registered
// for the target's own type: with a FactionSearchController as target, "OnClickSearch" reaches
// that class's method, while a FactionDetailsController has a separate entry under the same
// string. Returns the button, so callers can take its object or hang more widgets under it.
Engine::Button* Action(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                       Engine::Vector2 size, const std::string& label, Engine::Object* target,
                       const char* method) {
    Engine::Button* button = MakeButton(name, parent, center, size, label);
    button->onClick.AddPersistentListener(target, method);
    return button;
}

// Makes a painted box with an input field and two texts that both fill it: the typed text, which
// starts empty, and the hint. Both must be handed to the field, as it has no other link to them
// here.
Engine::InputField* TextField(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                              Engine::Vector2 size, const std::string& hint) {
    Engine::GameObject* input = Box(name, parent, center, size);
    Paint(input, Engine::Color(0.9f, 0.9f, 0.9f), "UI_InputField");
    auto* field = input->AddComponent<Engine::InputField>();
    auto* text = Label(Fill(name + "Text", input->transform()), "", 36);
    // The box is painted nearly white, so the typed text is set to black and the hint below to a
    // mid grey that can be told from it.
    text->SetColor(Engine::Color::black());
    field->textComponent.Reset(text);
    auto* placeholder = Label(Fill(name + "Placeholder", input->transform()), hint, 36);
    placeholder->SetColor(Engine::Color(0.4f, 0.4f, 0.4f));
    field->placeholder.Reset(placeholder);
    return field;
}

// A faction tile: a button labelled by the faction's name, its level, power, members, logo and
// status below.
FactionTileController* Tile(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                            bool opensDetails) {
    Engine::TextLabel* nameText = nullptr;
    // The label is made empty and handed back through the last argument, so that the tile can keep
    // it as its name text.
    Engine::Button* button = MakeButton(name, parent, center, {960, 140}, "", &nameText);
    Paint(button->gameObject(), kTile, "UI_Button");
    auto* tile = button->gameObject()->AddComponent<FactionTileController>();
    Engine::Transform* t = button->transform();
    tile->NameText.Reset(nameText);
    // Positions are relative to the tile's centre. With a tile 140 high, its edges lie at -70 and
    // 70; the lower row at y -45 with a height of 40 covers -65 to -25 and so stays inside.
    tile->logoText.Reset(BlankText("Logo", t, {-400, 30}, {140, 40}, 20));
    tile->logoImage.Reset(ArtImage("LogoImage", t, {-430, 30}, {60, 60}));
    tile->levelText.Reset(BlankText("Level", t, {-340, -45}, {160, 40}, 24));
    tile->powerText.Reset(BlankText("Power", t, {-140, -45}, {200, 40}, 24));
    // The power text gets a button of its own, so it has a handler separate from the tile's. It is
    // wired whatever opensDetails says, so the power can be tapped even on a tile that opens
    // nothing.
    tile->powerText->gameObject()->AddComponent<Engine::Button>()->onClick.AddPersistentListener(tile,
                                                                                                 "OnClickPower");
    tile->memberCountText.Reset(BlankText("Members", t, {90, -45}, {240, 40}, 24));
    // The status text sits in a holder that is stored as well, so the whole status part can be
    // hidden or shown without touching the text.
    Engine::GameObject* status = Box("Status", t, {330, -45}, {260, 40});
    tile->statusText.Reset(BlankText("StatusText", status->transform(), {0, 0}, {260, 40}, 22));
    tile->statusObject.Reset(status);
    // Shares x -140 with the power text and lies 55 above its centre, which puts the anchor over
    // the text that it belongs to.
    tile->toolTipAnchor.Reset(Box("ToolTipAnchor", t, {-140, 10}, {10, 10}));
    tile->buttonScale.Reset(button->gameObject()->AddComponent<UIButtonScale>());
    // Without this listener the tile has no tap action of its own. The search list passes true;
    // the header of the details screen and the tile in the player profile pass false and serve as
    // displays.
    if (opensDetails) {
        button->onClick.AddPersistentListener(tile, "OnClick");
    }
    return tile;
}

// Builds the search screen. The same function is registered under two screen names, so anything
// changed here shows in both.
Engine::GameObject* BuildSearch() {
    Engine::GameObject* root = ScreenRoot("AllianceNoAlliance", 20);
    Paint(Fill("Background", root->transform()), kBackground);
    auto* screen = root->AddComponent<FactionSearchController>();
    Engine::Transform* top = root->transform();
    // The splash lies under the title art and takes no taps.
    screen->splashImage.Reset(ArtImage("Splash", top, {0, 640}, {1080, 120}));
    screen->splashImage->raycastTarget = false;
    // The splash's title art.
    screen->titleArtText.Reset(BlankText("TitleArt", top, {0, 620}, {800, 60}, 44));
    screen->titleArtSubText.Reset(BlankText("TitleArtSub", top, {0, 570}, {800, 40}, 28));
    screen->searchField.Reset(TextField("SearchField", top, {-180, 490}, {600, 100}, "Faction name"));
    Action("Search", top, {300, 490}, {280, 100}, "Search", screen, "OnClickSearch");
    // The hint and the current-search line below take the same place at y 410. The second starts
    // hidden, so the hint is what a fresh screen shows; code that shows one has to hide the other
    // or they overlap.
    Engine::GameObject* info = Box("SearchInfo", top, {0, 410}, {960, 50});
    KeyLabel(info, "!!ALLIANCE_JOINTHISFACTION", 28);
    screen->searchInfoGroup.Reset(info);
    Engine::GameObject* current = Box("CurrentSearch", top, {0, 410}, {960, 50});
    screen->searchResultText.Reset(BlankText("Results", current->transform(), {-140, 0}, {660, 50}, 28));
    // The clear button is a child of the current-search group, so it appears and disappears
    // together with the results text.
    Action("ClearSearch", current->transform(), {360, 0}, {220, 50}, "Clear", screen, "OnClickClearSearch");
    screen->currentSearchGroup.Reset(current);
    current->SetActive(false);
    Engine::GameObject* list = Box("FactionList", top, {0, -40}, {1000, 860});
    // The group stacks the rows, so the position given to a row does not matter. Tiles of 140 with
    // a spacing of 12 take 5 * 140 + 4 * 12 = 748 of the list's 860; a sixth would need 900.
    list->AddComponent<Engine::VerticalLayoutGroup>()->SetSpacing(12);
    screen->listRoot.Reset(list);
    // The pattern for the rows is parented to the screen and not to the list, which keeps it out
    // of the layout group's stacking. It is made with opensDetails true, so its tap is wired to
    // OnClick.
    screen->tilePrefab.Reset(Tile("FactionTile", top, {0, 0}, true)->gameObject());
    Engine::GameObject* empty = Box("Empty", top, {0, 100}, {900, 80});
    screen->emptyText.Reset(Label(empty, "No faction found", 32));
    // Hidden from the start, so the message does not show before a search has come back with
    // nothing.
    empty->SetActive(false);
    screen->createButton.Reset(
        Action("Create", top, {0, -560}, {420, 110}, "Create", screen, "OnClickCreate")->gameObject());
    return root;
}

// A button whose runtime listener calls back; for the status selectors, one per index.
Engine::Button* Tapped(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                       Engine::Vector2 size, const std::string& label, std::function<void()> then) {
    Engine::Button* button = MakeButton(name, parent, center, size, label);
    // This listener is a callable and not a method name, so it can carry captured values such as
    // an index and needs no entry in the registration table. The callable is moved in; then is not
    // to be used after this line.
    button->onClick.AddListener(std::move(then));
    return button;
}

// Builds one screen that serves both founding a faction and editing one. It holds two main buttons
// on the same spot, one wired to OnClickCreate and one to OnClickConfirm, and the controller keeps
// a reference to each.
Engine::GameObject* BuildCreate() {
    Engine::GameObject* root = ScreenRoot("AllianceCreate", 25);
    Paint(Fill("Background", root->transform()), kBackground);
    auto* screen = root->AddComponent<FactionEditController>();
    Engine::Transform* top = root->transform();
    screen->titleText.Reset(BlankText("Title", top, {0, 600}, {800, 70}, 44));
    // The name comes first, so that typed text lands in it.
    screen->nameField.Reset(TextField("NameField", top, {-60, 500}, {760, 100}, "Faction name"));
    screen->validationLabel.Reset(BlankText("Rules", top, {0, 390}, {900, 110}, 24));
    screen->motdField.Reset(TextField("MotdField", top, {-60, 270}, {760, 90}, "Message of the day"));
    // Each counter stands to the right of its field at the same height: the field spans x -440 to
    // 320 and the counter 340 to 500.
    screen->motdCounter.Reset(BlankText("MotdCounter", top, {420, 270}, {160, 50}, 24));
    screen->recruitingField.Reset(
        TextField("RecruitingField", top, {-60, 160}, {760, 90}, "Recruiting message"));
    screen->recruitingCounter.Reset(BlankText("RecruitingCounter", top, {420, 160}, {160, 50}, 24));
    Action("Logo", top, {-300, 40}, {300, 90}, "Logo", screen, "OnClickLogo");
    screen->logoName.Reset(BlankText("LogoName", top, {150, 40}, {520, 50}, 28));
    screen->logoImage.Reset(ArtImage("LogoImage", top, {-150, 40}, {80, 80}));
    // The status listeners below capture this reference and test it when tapped. A raw pointer
    // would give them no way to tell that the controller is gone.
    Engine::Ref<FactionEditController> self(screen);
    for (int i = 0; i < 3; ++i) {
        // Three rows, 110 apart: y is -80, -190 and -300 for i 0, 1 and 2.
        const float y = -80.0f - 110.0f * float(i);
        FactionEditController::StatusSelector selector;
        // Made before its button, so that it comes earlier among the siblings and lies behind it.
        // At 720 by 104 against 700 by 96 it shows as a rim of 10 at the sides and 4 above and
        // below. Rows 110 apart leave 6 between two rims.
        Engine::GameObject* highlight = Box("StatusHighlight" + std::to_string(i), top, {0, y}, {720, 104});
        Paint(highlight, Engine::Color(0.3f, 0.5f, 0.9f, 0.5f));
        selector.highlight.Reset(highlight);
        // The index is captured by value, so each button keeps its own; a capture by reference
        // would refer to a loop variable that no longer exists when the button is tapped.
        selector.button.Reset(Tapped("Status" + std::to_string(i), top, {0, y}, {700, 96}, "", [self, i] {
            if (self) {
                self->OnClickStatus(i);
            }
        }));
        // The button was made with an empty label; its title and subtitle are separate texts
        // inside it, so they move with the button.
        selector.title.Reset(BlankText("StatusTitle", selector.button->transform(), {0, 18}, {680, 44}, 30));
        selector.subtitle.Reset(
            BlankText("StatusSubtitle", selector.button->transform(), {0, -24}, {680, 36}, 22));
        // The selector is moved in last, after its button has been used as parent for both texts.
        // The order of the vector matches the index passed to OnClickStatus, so selector i answers
        // to button i.
        screen->statusSelectors.push_back(std::move(selector));
    }
    // Both arrows stand at y -190, level with the middle of the three status rows. They start at x
    // 385 either side of the centre, clear of the highlight, which ends at 360.
    Action("PreviousStatus", top, {-430, -190}, {90, 90}, "<", screen, "OnClickPreviousStatus");
    Action("NextStatus", top, {430, -190}, {90, 90}, ">", screen, "OnClickNextStatus");
    Label(Box("PriceTitle", top, {-200, -440}, {400, 60}), "Founding price", 30);
    // The price's icon and text are children of the screen, not of the button. The price art
    // further down only refers to them, so hiding the button does not by itself hide the price.
    Engine::Image* priceIcon = ArtImage("PriceIcon", top, {60, -440}, {56, 56});
    RGlyph::OrvRichGlyphLabel* price = KeyLabel(Box("Price", top, {200, -440}, {400, 60}), "", 30);
    price->NotLocalize = true; // the price is written as it stands
    screen->priceText.Reset(price);
    // The object named Confirm is the one that creates the faction: it runs OnClickCreate and is
    // stored as createButton. The one named ConfirmEdit runs OnClickConfirm. Go by the wiring when
    // looking for either.
    Engine::GameObject* createObject = Box("Confirm", top, {0, -560}, {420, 110});
    Paint(createObject, Engine::Color(0.16f, 0.45f, 0.85f), "UI_Button");
    auto* create = createObject->AddComponent<Engine::Button>();
    RGlyph::OrvRichGlyphLabel* createLabel =
        KeyLabel(Fill("ConfirmLabel", createObject->transform()), "Confirm", 40);
    // KeyLabel otherwise takes its text as a localisation key; "Confirm" is the text itself, so it
    // is marked to be left as written.
    createLabel->NotLocalize = true;
    create->onClick.AddPersistentListener(screen, "OnClickCreate");
    screen->createButton.Reset(create->gameObject());
    // The price art: the founding currency's icon and the price, greyed with the button.
    Engine::GameObject* priceArt = Fill("CreatePriceArt", create->transform());
    // The art component holds the three parts it works on: the button's label, the icon and the
    // price text. All three must exist by now, which is why the price block and the button are
    // built first.
    auto* art = priceArt->AddComponent<UIButtonArt>();
    art->val_ButtonName.Reset(createLabel);
    art->img_PurchaseIcon.Reset(priceIcon);
    art->val_PurchaseCost.Reset(price);
    art->forceUpperCase = false;
    // The spawner sits on the same object as the art and names that object as its spawn target, so
    // it is pointed at the art already in place. It also gets the button, whose state the art
    // follows.
    auto* spawner = priceArt->AddComponent<UIButtonArtSpawner>();
    spawner->spawnTarget.Reset(priceArt);
    spawner->button.Reset(create);
    spawner->forceUpperCase = false;
    screen->createPriceArt.Reset(spawner);
    // Decided once, while the screen is being built: in other runs the button is not merely hidden
    // but does not exist.
    if (DevTools::IsDeveloperRun()) {
        Action("DebugAutoCreate", top, {380, 500}, {200, 90}, "AutoCreate", screen, "DebugAutoCreate");
    }
    // Takes the same place and size as the create button. The two are meant as alternatives, so
    // one of them has to be hidden whenever the other is in use.
    screen->confirmButton.Reset(
        Action("ConfirmEdit", top, {0, -560}, {420, 110}, "Confirm", screen, "OnClickConfirm")->gameObject());
    // Reads the field set above, so it must come after createButton is filled; before that it
    // would store an empty reference.
    screen->tooltipAnchor.Reset(screen->createButton.Get());
    return root;
}

// A logo's tile: a button labelled by the logo's name, with its selection marker.
Engine::GameObject* BuildLogoTile(Engine::Transform* parent) {
    Engine::TextLabel* name = nullptr;
    Engine::Button* button = MakeButton("LogoTile", parent, {0, 0}, {860, 90}, "", &name);
    // Repaints the button in the tile colour shared with the faction and member tiles; its label
    // is passed on as logoLabel below.
    Paint(button->gameObject(), kTile, "UI_Button");
    auto* tile = button->gameObject()->AddComponent<FactionLogoTileController>();
    button->onClick.AddPersistentListener(tile, "OnClickTile");
    tile->logoLabel.Reset(name);
    tile->logoImage.Reset(ArtImage("LogoImage", button->transform(), {-340, 0}, {70, 70}));
    // At x -400 with a width of 30 the marker covers -415 to -385, left of the logo image, which
    // starts at -375. It is built visible, so a tile for a logo that is not selected has to hide
    // it.
    Engine::GameObject* marker = Box("Selected", button->transform(), {-400, 0}, {30, 30});
    Paint(marker, Engine::Color(0.35f, 0.8f, 0.45f));
    tile->selectedMarker.Reset(marker);
    return button->gameObject();
}

// Builds the logo popup. The painted frame and the content are siblings under the root and are
// stored separately, so the content can be moved or scaled without dragging the full-size
// background along.
Engine::GameObject* BuildChooseLogo() {
    Engine::GameObject* root = ScreenRoot("AllianceChooseLogo", 45);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Paint(frameRoot, kBackground);
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {960, 1300});
    auto* popup = root->AddComponent<FactionChooseLogoController>();
    popup->frameRoot.Reset(frameRoot);
    popup->contentRoot.Reset(content);
    Engine::Transform* c = content->transform();
    popup->titleLabel.Reset(BlankText("Title", c, {0, 600}, {800, 64}, 40));
    popup->logoNameLabel.Reset(BlankText("LogoName", c, {0, 510}, {800, 56}, 34));
    popup->logoImage.Reset(ArtImage("LogoImage", c, {-400, 510}, {80, 80}));
    // The lock icon and the text beside it are separate objects, each with its own field, so
    // hiding the icon leaves the text in place.
    Engine::GameObject* lock = Box("Lock", c, {-400, 430}, {50, 50});
    Paint(lock, Engine::Color(0.8f, 0.3f, 0.3f), "UI_Lock");
    popup->lockIcon.Reset(lock);
    popup->lockedLabel.Reset(BlankText("Locked", c, {40, 430}, {780, 80}, 24));
    Engine::GameObject* list = Box("LogoList", c, {0, -40}, {900, 800});
    // With tiles of 90 and a spacing of 10, eight rows take 8 * 90 + 7 * 10 = 790 of the list's
    // 800.
    list->AddComponent<Engine::VerticalLayoutGroup>()->SetSpacing(10);
    popup->listRoot.Reset(list);
    // The pattern tile is kept under the content and hidden. Inside the list, the layout group
    // would treat it as one of the rows.
    Engine::GameObject* tile = BuildLogoTile(c);
    tile->SetActive(false);
    popup->tileTemplate.Reset(tile);
    Engine::Button* buy = Action("Buy", c, {0, -560}, {420, 110}, "Buy", popup, "OnClickBuy");
    popup->buyButton.Reset(buy->gameObject());
    // The price is a child of the buy button and hangs just below its middle, so it goes away with
    // the button when the logo needs no buying.
    popup->priceLabel.Reset(BlankText("Price", buy->transform(), {0, -70}, {400, 40}, 24));
    // Shares the buy button's place and size; for a given logo one of the two should show. Despite
    // its label and field name it calls OnClickConfirm.
    popup->useButton.Reset(
        Action("Use", c, {0, -560}, {420, 110}, "Use", popup, "OnClickConfirm")->gameObject());
    return root;
}

// A level's row: its number and perk text over the three backgrounds.
Engine::GameObject* BuildPerkTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("PerkTile", parent, {0, 0}, {900, 90});
    root->AddComponent<ScrollerTileCellView>();
    auto* tile = root->AddComponent<FactionPerkTileController>();
    // The backgrounds are stacked in the order they are made: the default, then the highlight that
    // covers it, then a black veil at 0.35 opacity that darkens whichever shows below. Changing
    // the order would change what covers what.
    Engine::GameObject* normal = Fill("BackgroundDefault", root->transform());
    Paint(normal, kTile);
    tile->backgroundDefault.Reset(normal);
    Engine::GameObject* highlight = Fill("BackgroundHighlight", root->transform());
    Paint(highlight, Engine::Color(0.35f, 0.3f, 0.1f));
    tile->backgroundHighlight.Reset(highlight);
    Engine::GameObject* grey = Fill("BackgroundGrayOut", root->transform());
    Paint(grey, Engine::Color(0, 0, 0, 0.35f));
    tile->backgroundGrayOut.Reset(grey);
    // Both texts hang under this box, made after the backgrounds, so they lie on top and the veil
    // does not dim them. Moving the box shifts the texts together and leaves the backgrounds where
    // they are.
    Engine::GameObject* offset = Box("OffsetRoot", root->transform(), {0, 0}, {900, 90});
    tile->OffsetRoot.Reset(offset);
    tile->factionLevel.Reset(BlankText("Level", offset->transform(), {-390, 0}, {100, 60}, 34));
    tile->perks.Reset(BlankText("Perk", offset->transform(), {60, 0}, {760, 80}, 24));
    return root;
}

Engine::GameObject* BuildPerks() {
    Engine::GameObject* root = ScreenRoot("FactionPerks", 45);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Paint(frameRoot, kBackground);
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {960, 1300});
    auto* popup = root->AddComponent<FactionPerksController>();
    popup->frameRoot.Reset(frameRoot);
    popup->contentRoot.Reset(content);
    Engine::Transform* c = content->transform();
    popup->titleLabel.Reset(BlankText("Title", c, {0, 600}, {800, 64}, 40));
    popup->xpToNextLevel.Reset(BlankText("Level", c, {-300, 520}, {200, 56}, 34));
    popup->xpProgress.Reset(BlankText("XP", c, {150, 520}, {500, 50}, 28));
    // The bar is upright and is built at its full length of 900; nothing here sets a fill. It ends
    // at x -450, 20 clear of the list, which starts at -430.
    Engine::GameObject* bar = Box("XPBar", c, {-460, 0}, {20, 900});
    Paint(bar, Engine::Color(0.35f, 0.8f, 0.45f));
    popup->xpProgressImage.Reset(bar);
    Engine::GameObject* list = Box("PerkList", c, {20, -20}, {900, 960});
    // Clips rows to the list's box, so that a row scrolled partly out does not draw over the level
    // line or the back button.
    list->AddComponent<Engine::RectMask2D>();
    // Clamped keeps the content within its bounds, so the list stops at its first and last row
    // without springing past them.
    list->AddComponent<Engine::ScrollRect>()->movementType = Engine::ScrollRect::MovementType::Clamped;
    auto* scroller = list->AddComponent<ScrollerController>();
    scroller->myScroller.Reset(list->AddComponent<Engine::ListView>());
    // The row step is 96 while a perk tile is 90 high, which leaves a gap of 6. The list's height
    // of 960 then shows exactly ten rows; change the three numbers together.
    scroller->SetTileSize(900, 96);
    Engine::GameObject* tile = BuildPerkTile(c);
    // The pattern is hidden before it is handed to the scroller, and it stays under the content,
    // so it does not show as a stray row in the middle of the popup.
    tile->SetActive(false);
    scroller->SetCellViewPrefab(tile);
    popup->perksScrollerController.Reset(scroller);
    KeyButton("Back", c, {0, -580}, {360, 100}, "!!BUTTON_BACK", popup, "CloseScreen");
    return root;
}

Engine::GameObject* BuildDetails() {
    Engine::GameObject* root = ScreenRoot("AllianceDetail", 30);
    Paint(Fill("Background", root->transform()), kBackground);
    auto* screen = root->AddComponent<FactionDetailsController>();
    Engine::Transform* top = root->transform();
    // The header describes the faction already on screen, so its tile is made without the tap that
    // opens details.
    screen->headerTile.Reset(Tile("Header", top, {0, 530}, false));
    // Join, Request, Leave and the closed note below all centre on y -560. They are alternatives
    // for the viewer's standing with the faction, and each has its own field so that one can be
    // shown while the rest are hidden.
    screen->joinButton.Reset(
        Action("Join", top, {0, -560}, {420, 110}, "Join", screen, "OnClickJoin")->gameObject());
    screen->requestButton.Reset(
        Action("Request", top, {0, -560}, {420, 110}, "Request", screen, "OnClickRequest")->gameObject());
    // The caption is looked up in the button just made and kept apart from it, so it can be
    // rewritten without searching again. The request button must be set before this line.
    screen->requestLabel.Reset(screen->requestButton->GetComponentInChildren<Engine::TextLabel>(true));
    screen->leaveButton.Reset(
        Action("Leave", top, {0, -560}, {420, 110}, "Leave", screen, "OnClickLeave")->gameObject());
    Engine::GameObject* closed = Box("Closed", top, {0, -560}, {700, 80});
    Label(closed, "This faction takes no new members", 30);
    screen->closedNote.Reset(closed);
    // A child of the closed note, just past its right edge: the note ends at x 350 and the spacer
    // covers 360 to 400. It therefore follows the note's visibility. The search group has a spacer
    // of the same kind.
    screen->trophySpacerClosed.Reset(Box("TrophySpacer", closed->transform(), {380, 0}, {40, 80}));
    screen->currentLevelText.Reset(BlankText("CurrentLevel", top, {-420, 420}, {140, 50}, 32));
    screen->xpText.Reset(BlankText("XP", top, {0, 420}, {600, 44}, 28));
    screen->nextLevelText.Reset(BlankText("NextLevel", top, {420, 420}, {140, 50}, 32));
    Engine::GameObject* xpBar = Box("XPBar", top, {-500, 100}, {24, 560});
    Paint(xpBar, Engine::Color(0.35f, 0.8f, 0.45f));
    screen->xpBar.Reset(xpBar);
    screen->statusText.Reset(BlankText("Status", top, {-300, 360}, {360, 44}, 28));
    Engine::GameObject* recruiting = Box("RecruitingContainer", top, {180, 360}, {600, 44});
    screen->recruitingContainer.Reset(recruiting);
    screen->recruitingText.Reset(BlankText("Recruiting", recruiting->transform(), {0, 0}, {600, 44}, 24));
    // The three buttons inside are placed relative to this box, so hiding the group removes them
    // together. On the screen they stand at y -560 for messages, -440 for Edit and -330 for Feud,
    // each also with a field of its own.
    Engine::GameObject* own = Box("OwnGroup", top, {-380, -560}, {260, 110});
    screen->ownGroup.Reset(own);
    screen->massMessageButton.Reset(
        Action("MassMessage", own->transform(), {0, 0}, {260, 110}, "Message", screen, "OnClickMassMessage")
            ->gameObject());
    screen->editButton.Reset(
        Action("Edit", own->transform(), {0, 120}, {260, 100}, "Edit", screen, "OnClickEdit")->gameObject());
    screen->feudButton.Reset(
        Action("Feud", own->transform(), {0, 230}, {260, 80}, "Feud", screen, "OnClickFeud")->gameObject());
    Engine::GameObject* search = Box("SearchGroup", top, {0, -440}, {260, 100});
    Action("Search", search->transform(), {0, 0}, {260, 100}, "Search", screen, "OnClickSearch");
    screen->searchGroup.Reset(search);
    screen->trophySpacerSearch.Reset(Box("TrophySpacer", search->transform(), {150, 0}, {40, 100}));
    screen->recruitingButton.Reset(Action("RecruitingMessage", top, {420, 300}, {240, 60}, "Recruiting", screen,
                                          "OnClickRecruitingMessage")
                                       ->gameObject());
    screen->perksButton.Reset(
        Action("Perks", top, {380, -560}, {260, 110}, "Perks", screen, "OnClickPerks")->gameObject());
    Engine::GameObject* trophy = Box("Trophy", top, {380, -440}, {260, 100});
    Paint(trophy, Engine::Color(0.6f, 0.5f, 0.2f), "UI_Trophy");
    screen->trophyObject.Reset(trophy);
    Engine::Button* trophyInfo =
        Action("TrophyInfo", trophy->transform(), {0, 0}, {260, 100}, "Trophy", screen, "OnClickTrophyInfo");
    screen->trophyHelpLabel.Reset(BlankText("TrophyHelp", trophyInfo->transform(), {0, -70}, {500, 40}, 20));
    Engine::GameObject* art = Box("TrophyArt", trophy->transform(), {-90, 0}, {80, 80});
    auto* artImage = art->AddComponent<Engine::Image>();
    // The picture lies over the TrophyInfo button, which was made earlier. If it took taps, that
    // part of the button would no longer react.
    artImage->raycastTarget = false;
    screen->trophyImages.emplace_back(artImage);
    screen->tooltipAnchor.Reset(Box("TrophyTipAnchor", trophy->transform(), {0, 60}, {10, 10}));
    // The config is written to without being created here, so the controller must already have one
    // when AddComponent returns. The member tile and the profile slots differ: their builders make
    // the config.
    screen->tooltipConfig->tailDirection = UIToolTipController::TailDirection::Down;
    // Hidden last, after everything inside is wired; the children go out of sight with it,
    // including the help text and the tooltip anchor.
    trophy->SetActive(false);
    // The members, strongest first.
    // Between the recruiting line and the buttons below, clear of both, with the feud button under
    // it: below the buttons runs the menu's chat strip.
    Engine::GameObject* list = Box("MemberList", top, {0, -15}, {960, 530});
    list->AddComponent<Engine::ScrollRect>()->movementType = Engine::ScrollRect::MovementType::Clamped;
    auto* view = list->AddComponent<Engine::ListView>();
    // Three parts on one object form a chain: the roster controller drives the scroller, and the
    // scroller drives the list view. No cell pattern is set here, unlike in the perks popup; the
    // member cell has its own template, registered under a prefab name in RegisterTemplates.
    auto* scroller = list->AddComponent<MultiViewScrollerController>();
    scroller->myScroller.Reset(view);
    auto* roster = list->AddComponent<FactionRosterController>();
    roster->scroller.Reset(scroller);
    roster->statusText.Reset(BlankText("MemberListStatus", list->transform(), {0, 0}, {900, 60}, 28));
    screen->roster.Reset(roster);
    screen->overlapFrame.Reset(Box("OverlapFrame", top, {0, 0}, {1080, 1920}));
    return root;
}

// The cell is 130 high and its button 120, which leaves 5 above and below, so neighbouring members
// stand 10 apart.
constexpr float kMemberTileHeight = 130;
// The key under which the cell's builder is registered and to which its prefab name is mapped.
// Both uses must agree, or the name would lead to a path without a template.
constexpr const char* kMemberTilePath = "UI/FrontEnd/Faction/MemberTile";

// A member's cell: a button labelled by the member's name, with role, level, power and when the
// member was last seen.
Engine::GameObject* BuildMemberTile() {
    // The cell has no parent, as it is a template in its own right and not a part of one screen.
    Engine::GameObject* root = Box("FactionMemberTile", nullptr, {0, 0}, {980, kMemberTileHeight});
    root->AddComponent<ScrollerTileCellView>();
    auto* height = root->AddComponent<Engine::LayoutElement>();
    // The minimum and the preferred height are equal, so a layout that is short of room cannot
    // squeeze the cell below the height its texts are placed for.
    height->SetMinHeight(kMemberTileHeight);
    height->SetPreferredHeight(kMemberTileHeight);
    Engine::TextLabel* name = nullptr;
    Engine::Button* button = MakeButton("Member", root->transform(), {0, 0}, {960, 120}, "", &name);
    Paint(button->gameObject(), kTile, "UI_Button");
    // The controller sits on the root and not on the button, so both listeners below have to name
    // it as their target.
    auto* tile = root->AddComponent<FactionMemberTileController>();
    button->onClick.AddPersistentListener(tile, "OnClick");
    tile->nameLabel.Reset(name);
    tile->roleLabel.Reset(BlankText("Role", button->transform(), {-330, -40}, {280, 36}, 24));
    tile->levelLabel.Reset(BlankText("Level", button->transform(), {-80, -40}, {200, 36}, 24));
    tile->powerLabel.Reset(BlankText("Power", button->transform(), {130, -40}, {200, 36}, 24));
    tile->powerLabel->gameObject()->AddComponent<Engine::Button>()->onClick.AddPersistentListener(
        tile, "OnClickPower");
    tile->lastOnlineLabel.Reset(BlankText("LastOnline", button->transform(), {340, -40}, {260, 36}, 22));
    tile->tooltipAnchor.Reset(Box("ToolTipAnchor", button->transform(), {130, -10}, {10, 10}));
    // The controller gets its own config here, because it is only held by a shared pointer and has
    // to exist before anything writes to it.
    tile->tooltipConfig = std::make_shared<UIToolTipController::Config>();
    return root;
}

// Builds the slot with the player's identity, faction, favourites and league. For the faction and
// for the league it holds both the content and a note for having none, on the same spot, and the
// controller has a field for each side of the pair.
Engine::GameObject* BuildProfileInfoSlot(Engine::Transform* parent) {
    Engine::GameObject* root = Box("InfoSlot", parent, {0, 0}, {900, 420});
    auto* slot = root->AddComponent<FactionPlayerProfileInfoSlotController>();
    Engine::Transform* t = root->transform();
    slot->nameLabel.Reset(BlankText("Name", t, {0, 170}, {880, 56}, 36));
    slot->levelLabel.Reset(BlankText("Level", t, {-300, 100}, {260, 44}, 28));
    slot->powerLabel.Reset(BlankText("Power", t, {0, 100}, {260, 44}, 28));
    slot->powerLabel->gameObject()->AddComponent<Engine::Button>()->onClick.AddPersistentListener(
        slot, "OnClickPower");
    slot->notorietyLabel.Reset(BlankText("Notoriety", t, {300, 100}, {260, 44}, 28));
    slot->tooltipAnchor.Reset(Box("ToolTipAnchor", t, {0, 130}, {10, 10}));
    slot->tooltipConfig = std::make_shared<UIToolTipController::Config>();
    slot->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    // Shows the player's faction without a tap to its details; the power text inside can still be
    // tapped. The note made next has the same centre, so only one of the two should be visible.
    slot->factionTile.Reset(Tile("FactionTile", t, {0, -10}, false));
    Engine::GameObject* noFaction = Box("NoFaction", t, {0, -10}, {700, 60});
    KeyLabel(noFaction, "!!FACTION_PROFILE_NO_FACTION", 28);
    slot->noFactionObject.Reset(noFaction);
    slot->favouritesLabel.Reset(BlankText("Favourites", t, {0, -120}, {880, 44}, 26));
    Engine::GameObject* favourites = Box("FavouriteRacers", t, {0, -120}, {880, 240});
    // The group lays the cards out in a row, so their own positions do not count. The card pattern
    // made below stays outside this box and is therefore not arranged with them.
    favourites->AddComponent<Engine::HorizontalLayoutGroup>()->SetSpacing(12);
    slot->favouriteLayout.Reset(favourites);
    Engine::GameObject* card = RosterLayouts::BuildCard();
    // The card comes from a builder that takes no parent, so it is attached here and then hidden,
    // ready to be used as a pattern.
    card->transform()->SetParent(t, false);
    card->SetActive(false);
    slot->characterTileTemplate.Reset(card);
    slot->leagueLabel.Reset(BlankText("League", t, {0, -180}, {600, 44}, 28));
    Engine::GameObject* noLeague = Box("NoLeague", t, {0, -180}, {600, 44});
    KeyLabel(noLeague, "!!FACTION_PROFILE_NO_LEAGUE", 26);
    slot->noLeagueObject.Reset(noLeague);
    // The league tile sits in its own holder; the template holds one, and a copy of it stands by
    // for a slot that lost its own.
    Engine::GameObject* leagueParent = Box("LeagueTileParent", t, {0, -300}, {900, 260});
    slot->leagueTileParent.Reset(leagueParent);
    // Must come before the test below, which reads the hooks: checked before they are installed,
    // they could be empty and the slot would be built without its league tile.
    FactionsFeatureHooks::EnsureInstalled();
    // Both hooks are needed, one to build the tile and one to get the controller from it. If
    // either is empty, the slot keeps an empty holder and neither leagueTile nor
    // leagueTileTemplate is set, so users of those fields must allow for that.
    if (FactionsFeatureHooks::buildPVPLeagueTile && FactionsFeatureHooks::pvpLeagueTileOf) {
        Engine::GameObject* tile = FactionsFeatureHooks::buildPVPLeagueTile(leagueParent->transform());
        slot->leagueTile.Reset(FactionsFeatureHooks::pvpLeagueTileOf(tile));
        Engine::GameObject* spare = FactionsFeatureHooks::buildPVPLeagueTile(t);
        // The hook may return nothing, so the spare is tested before it is hidden. Resetting the
        // field with a null pointer afterwards simply leaves it empty.
        if (spare) {
            spare->SetActive(false);
        }
        slot->leagueTileTemplate.Reset(spare);
    }
    return root;
}

Engine::GameObject* BuildProfileStatSlot(Engine::Transform* parent) {
    Engine::GameObject* root = Box("StatSlot", parent, {0, 0}, {900, 260});
    auto* slot = root->AddComponent<FactionPlayerProfileStatSlotController>();
    slot->groupTitle.Reset(BlankText("Title", root->transform(), {0, 100}, {880, 50}, 32));
    Engine::GameObject* large = Box("LargeTiles", root->transform(), {0, -30}, {900, 180});
    // Tiles of 280 with a spacing of 16 take 3 * 280 + 2 * 16 = 872 of the 900 available; a fourth
    // would need 1168 and run past the edge.
    large->AddComponent<Engine::HorizontalLayoutGroup>()->SetSpacing(16);
    slot->largeRoot.Reset(large);
    // The pattern tile is a sibling of the row and not a child, so the row's layout group does not
    // count it. It is hidden at the end, once its parts are wired.
    Engine::GameObject* tileRoot = Box("StatTile", root->transform(), {0, -30}, {280, 170});
    Paint(tileRoot, kTile);
    auto* tile = tileRoot->AddComponent<FactionPlayerProfileStatTileController>();
    tileRoot->AddComponent<Engine::Button>()->onClick.AddPersistentListener(tile, "OnClickInfo");
    tile->titleLabel.Reset(BlankText("Title", tileRoot->transform(), {0, 45}, {260, 40}, 24));
    tile->valueLabel.Reset(BlankText("Value", tileRoot->transform(), {0, -25}, {260, 70}, 40));
    tile->icon.Reset(ArtImage("Icon", tileRoot->transform(), {-110, 45}, {40, 40}));
    tile->pressScale.Reset(tileRoot->AddComponent<UIButtonScale>());
    // The tile is 170 high, so its top edge is at 85; an anchor at 95 puts the tooltip just above
    // the tile, clear of its title.
    tile->tooltipAnchor.Reset(Box("ToolTipAnchor", tileRoot->transform(), {0, 95}, {10, 10}));
    tile->tooltipConfig = std::make_shared<UIToolTipController::Config>();
    tileRoot->SetActive(false);
    slot->largeTileTemplate.Reset(tileRoot);
    return root;
}

Engine::GameObject* BuildProfile() {
    Engine::GameObject* root = ScreenRoot("PlayerProfile", 40);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    // The popup's dark backdrop takes the taps meant for the screen under it.
    Paint(frameRoot, Engine::Color(0, 0, 0, 0.6f));
    Engine::GameObject* content = Box("Content", root->transform(), {0, -20}, {960, 1300});
    auto* popup = root->AddComponent<FactionPlayerProfileController>();
    popup->frameRoot.Reset(frameRoot);
    popup->contentRoot.Reset(content);
    Engine::Transform* c = content->transform();
    Engine::GameObject* rank = Box("RankGroup", c, {0, 590}, {600, 56});
    popup->rankLabel.Reset(Label(rank, "", 30));
    popup->rankGroup.Reset(rank);
    // The body covers y -330 to 550. That leaves 12 to the rank line above and 10 to the
    // management bar below, so a change to one height has to be carried through to its neighbours.
    Engine::GameObject* stats = Box("StatList", c, {0, 110}, {920, 880});
    stats->AddComponent<Engine::VerticalLayoutGroup>()->SetSpacing(20);
    popup->statList.Reset(stats);
    // Both slot patterns are parented to the content and not to the list, so the vertical group
    // does not arrange them among the real slots.
    popup->infoSlotTemplate.Reset(BuildProfileInfoSlot(c));
    popup->statSlotTemplate.Reset(BuildProfileStatSlot(c));
    // The buttons the viewer's role allows, side by side in rows under the body: a row holds as
    // many as its width takes, more go to a second row, none over another.
    Engine::GameObject* bar = Box("ManagementBar", c, {0, -435}, {920, 190});
    auto* grid = bar->AddComponent<Engine::GridLayoutGroup>();
    // Three cells take 3 * 280 + 2 * 20 = 880 of the bar's 920, and a fourth would need 1180, so
    // it wraps. Two rows take 2 * 85 + 10 = 180 of 190. All five buttons would thus stand as three
    // and two.
    grid->SetCellSize({280, 85});
    grid->SetSpacing({20, 10});
    grid->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    popup->managementBar.Reset(bar);
    Engine::Transform* b = bar->transform();
    // The buttons are all given the centre {0, 0}, because the grid sets their places. Hidden ones
    // leave no gap, as the grid lays out active children only.
    popup->promoteButton.Reset(
        Action("Promote", b, {0, 0}, {280, 85}, "Promote", popup, "OnClickPromote")->gameObject());
    popup->demoteButton.Reset(
        Action("Demote", b, {0, 0}, {280, 85}, "Demote", popup, "OnClickDemote")->gameObject());
    popup->kickButton.Reset(
        Action("Kick", b, {0, 0}, {280, 85}, "Kick", popup, "OnClickKick")->gameObject());
    popup->acceptButton.Reset(
        Action("Accept", b, {0, 0}, {280, 85}, "Accept", popup, "OnClickAccept")->gameObject());
    popup->rejectButton.Reset(
        Action("Reject", b, {0, 0}, {280, 85}, "Reject", popup, "OnClickReject")->gameObject());
    KeyButton("Back", c, {0, -580}, {360, 100}, "!!BUTTON_BACK", popup, "OnClickBack");
    return root;
}

} // namespace

Engine::Button* FactionLayouts::Action(const std::string& name, Engine::Transform* parent,
                                       Engine::Vector2 center, Engine::Vector2 size, const std::string& label,
                                       Engine::Object* target, const char* method) {
    // The leading :: is needed. Inside FactionLayouts a plain Action would find this very function
    // first and call itself without end; the qualified name reaches the helper in the unnamed
    // namespace, which other source files cannot call directly. TextField and Tile below forward
    // in the same way.
    return ::Action(name, parent, center, size, label, target, method);
}

Engine::InputField* FactionLayouts::TextField(const std::string& name, Engine::Transform* parent,
                                              Engine::Vector2 center, Engine::Vector2 size,
                                              const std::string& hint) {
    return ::TextField(name, parent, center, size, hint);
}

FactionTileController* FactionLayouts::Tile(const std::string& name, Engine::Transform* parent,
                                            Engine::Vector2 center, bool opensDetails) {
    return ::Tile(name, parent, center, opensDetails);
}

// Switches a control between usable and greyed without hiding it. A null object, or one without a
// Selectable, is passed over silently, so callers need not check first. Only the object itself is
// searched, so pass the button's own object and not a holder around it.
void FactionLayouts::SetInteractable(Engine::GameObject* object, bool on) {
    if (object) {
        if (auto* selectable = object->GetComponent<Engine::Selectable>()) {
            selectable->SetInteractable(on);
        }
    }
}

// Gives each screen its name, template path, title key and builder. The builders are passed as
// functions and not called here, so a screen's objects are not made by this function.
void FactionLayouts::RegisterTemplates() {
    ScreenRegistration::Register(FactionSearchController::PREFAB_NAME, FactionSearchController::kTemplatePath,
                                 "!!ALLIANCE_JOINTHISFACTION", BuildSearch);
    // The second name shares path, title and builder with the first, so both lead to the same
    // layout.
    ScreenRegistration::Register(FactionSearchController::SEARCH_NAME, FactionSearchController::kTemplatePath,
                                 "!!ALLIANCE_JOINTHISFACTION", BuildSearch);
    ScreenRegistration::Register(FactionEditController::PREFAB_NAME, FactionEditController::kTemplatePath,
                                 "!!NAV_TITLE_ALLIANCE_CREATE", BuildCreate);
    ScreenRegistration::Register(FactionChooseLogoController::PREFAB_NAME,
                                 FactionChooseLogoController::kTemplatePath, "!!ALLIANCE_CHOOSELOGO",
                                 BuildChooseLogo);
    ScreenRegistration::Register(FactionPerksController::PREFAB_NAME, FactionPerksController::kTemplatePath,
                                 "!!NAV_TITLE_FACTION_PERKS", BuildPerks);
    FactionLayouts::RegisterHomeTemplates();
    FactionFeudLayouts::RegisterTemplates();
    ScreenRegistration::Register(FactionDetailsController::PREFAB_NAME,
                                 FactionDetailsController::kTemplatePath, "!!BUTTON_ALLIANCE", BuildDetails);
    // A list cell has no title of its own.
    if (!Engine::Resources::HasTemplate(kMemberTilePath)) {
        Engine::Resources::RegisterTemplate(kMemberTilePath, BuildMemberTile);
    }
    // try_emplace adds the mapping only if the name has none, so an existing path for this prefab
    // name is kept and not overwritten.
    UIPrefabs::Paths.try_emplace(FactionMemberTileData::kPrefabName, kMemberTilePath);
    ScreenRegistration::Register(FactionPlayerProfileController::PREFAB_NAME,
                                 FactionPlayerProfileController::kTemplatePath, "!!BUTTON_ALLIANCE",
                                 BuildProfile);
}
