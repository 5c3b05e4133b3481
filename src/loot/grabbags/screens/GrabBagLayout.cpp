/*
 * Builds the grab-bag popup in code and registers it as a template under its path. BuildPopup
 * creates the object tree and hands each part to the screen script's references, through which
 * GrabBagModalScript later fills, shows and hides it. Button handlers are bound by method name, so
 * the names registered at start-up have to match the strings given to the buttons. The tree has
 * two faces, the basic content and the results, with the bag pictures standing outside both so
 * that they survive the change from one to the other.
 */
#include "loot/grabbags/screens/GrabBagLayout.h"

#include <string>

#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "loot/grabbags/screens/GrabBagModalTileScript.h"
#include "navigation/MenuLayouts.h"
#include "navigation/ResourceCounterBar.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

using namespace ScreenLayout;

namespace {

// Runs during static initialisation, so the handlers are known by name before a popup is built. A
// handler renamed in one place only, here or at its button, would no longer be found.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<GrabBagModalScript>("OnClickBuy", &GrabBagModalScript::OnClickBuy);
    Register<GrabBagModalScript>("OnClickBuyAll", &GrabBagModalScript::OnClickBuyAll);
    Register<GrabBagModalScript>("OnClickOpen", &GrabBagModalScript::OnClickOpen);
    Register<GrabBagModalScript>("OnClickOpenAll", &GrabBagModalScript::OnClickOpenAll);
    Register<GrabBagModalScript>("OnClickResultsBack", &GrabBagModalScript::OnClickResultsBack);
    Register<GrabBagModalTileScript>("OnClickTile", &GrabBagModalTileScript::OnClickTile);
    return true;
}();

const Engine::Color kCard(0.18f, 0.2f, 0.3f);
const Engine::Color kWarning(0.55f, 0.2f, 0.15f);

// The label starts empty; its text is written by the script that holds it.
Engine::TextLabel* Text(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                        Engine::Vector2 size, float fontSize) {
    return KeyLabel(Box(name, parent, center, size), "", fontSize);
}

Engine::Image* Picture(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                       Engine::Vector2 size) {
    auto* image = Box(name, parent, center, size)->AddComponent<Engine::Image>();
    // Pictures take no taps, so one lying over a tile or button lets the tap through to it.
    image->raycastTarget = false;
    return image;
}

// A button whose art carries its name and a price under it.
UIButtonArt* ArtButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                       Engine::Vector2 size, const std::string& key, GrabBagModalScript* screen, const char* method) {
    Engine::Button* button = KeyButton(name, parent, center, size, key, screen, method);
    auto* art = button->gameObject()->AddComponent<UIButtonArt>();
    // The name label is the one KeyButton made as the button's child, so it has to be looked up
    // before the price label is added as a second child.
    art->val_ButtonName.Reset(button->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>(true));
    art->val_PurchaseCost.Reset(KeyLabel(Box("Price", button->transform(), {0, -40}, {size.x, 32}), "", 26));
    art->parentButton.Reset(button);
    return art;
}

// Builds the tile that GrabBagModalScript::GenerateTileODL copies for each group of the pool. The
// button's listener is the tile itself, so a copy has to answer its own taps.
GrabBagModalTileScript* BuildPoolTile(Engine::Transform* parent) {
    // Sized by the pool's grid (270 x 170).
    Engine::GameObject* root = Box("PoolTile", parent, {0, 0}, {260, 170});
    Paint(root, kCard);
    auto* tile = root->AddComponent<GrabBagModalTileScript>();
    auto* button = root->AddComponent<Engine::Button>();
    button->onClick.AddPersistentListener(tile, "OnClickTile");
    Engine::Transform* t = root->transform();
    tile->ItemImage.Reset(Picture("ItemImage", t, {0, 20}, {110, 110}));
    tile->ItemImageSmall.Reset(Picture("ItemImageSmall", t, {0, 20}, {80, 80}));
    // Both pictures are centred on the same spot, so the small one starts hidden.
    tile->ItemImageSmall->gameObject()->SetActive(false);
    tile->DescriptionText.Reset(Text("Description", t, {0, -60}, {250, 40}, 26));
    Engine::GameObject* stars = Box("RarityStarRange", t, {0, 72}, {200, 24});
    stars->SetActive(false);
    tile->RarityStarRangeGroup.Reset(stars);
    tile->toolTipRoot.Reset(root);
    tile->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    // The template itself is never shown; a copy starts inactive too and has to be switched on by
    // whoever makes it.
    root->SetActive(false);
    return tile;
}

// Several bags can be opened in one visit, so these tweens may play more than once and are set to
// reset when played.
UITweenController* BagTween(Engine::GameObject* part, Engine::Transform* holder, const char* name, bool show) {
    UITweenController* tween = Fade(part, holder, name, show, 0.3f, false);
    tween->ResetOnPlay = true;
    return tween;
}

// The order of creation matters for overlapping parts: later siblings lie over earlier ones, so
// the background comes first, then the frame and content, the bag and at last the results.
Engine::GameObject* BuildPopup() {
    Engine::GameObject* root = ScreenRoot("GrabBagPopup", 10);
    root->AddComponent<Engine::AudioSource>();
    auto* screen = root->AddComponent<GrabBagModalScript>();
    screen->NoTitleBarTrigger = true;
    screen->BGImage.Reset(Picture("Background", root->transform(), {0, 0}, {1080, 1920}));
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    // The frame's body under its title bar (860 high): the bag, the pool and the buttons inside it.
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {900, 860});
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    Engine::Transform* c = content->transform();

    // The bag stands over the frame, outside it: it drops and opens while the frame is faded away.
    Engine::Transform* top = root->transform();
    // The closed and the open bag share one place and size, so the open picture covers the closed
    // one once it is shown.
    screen->BagImage.Reset(Picture("BagImage", top, {0, 310}, {120, 120}));
    screen->BagImageOpen.Reset(Picture("BagImageOpen", top, {0, 310}, {120, 120}));
    screen->BagDropTween.Reset(BagTween(screen->BagImage->gameObject(), top, "BagDrop", true));
    screen->BagOpenTween.Reset(BagTween(screen->BagImageOpen->gameObject(), top, "BagOpen", true));
    // The drop and the reset both act on the closed bag; only the opening tween acts on the open
    // picture.
    screen->BagResetTween.Reset(BagTween(screen->BagImage->gameObject(), top, "BagReset", true));
    // The results get a frame of their own at each reveal, over the bag.
    Engine::GameObject* resultsFrameRoot = Fill("ResultsFrameRoot", top);
    auto* resultsFrameFit = resultsFrameRoot->AddComponent<Engine::HorizontalLayoutGroup>();
    // With both directions expanded, the frame put under this root at a reveal is stretched over
    // the whole area.
    resultsFrameFit->SetChildForceExpandWidth(true);
    resultsFrameFit->SetChildForceExpandHeight(true);
    screen->resultsFrameRoot.Reset(resultsFrameRoot);
    screen->BagOpenSound = Engine::AudioClip::Named("SFX_GrabBag_Open");

    // The basic frame.
    Engine::GameObject* main = Box("Main", c, {0, -80}, {900, 700});
    screen->mainRoot.Reset(main);
    Engine::Transform* m = main->transform();
    screen->DescriptionText.Reset(Text("Description", m, {0, 320}, {860, 60}, 32));
    screen->Tagline.Reset(Text("Tagline", m, {0, 268}, {860, 44}, 28));
    Engine::GameObject* timer = Box("Timer", m, {-230, 220}, {400, 44});
    screen->TimerObject.Reset(timer);
    screen->TimerText.Reset(Text("TimerText", timer->transform(), {0, 0}, {400, 44}, 26));
    Engine::GameObject* count = Box("NumAvailable", m, {230, 220}, {400, 44});
    screen->NumAvailableObject.Reset(count);
    screen->NumAvailable.Reset(Text("NumAvailableText", count->transform(), {0, 0}, {400, 44}, 26));

    Engine::GameObject* tiles = Box("Tiles", m, {0, 20}, {860, 360});
    auto* grid = tiles->AddComponent<Engine::GridLayoutGroup>();
    // Three columns take 3 x 270 + 2 x 15 = 840 of the 860 width, and two rows take 2 x 170 + 15 =
    // 355 of the 360 height. A larger cell or gap needs a larger root.
    grid->SetCellSize({270, 170});
    grid->SetSpacing({15, 15});
    grid->SetConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    screen->TileRoot.Reset(tiles->transform());
    // The template hangs under the main part and not under the grid, so it is no cell of the grid.
    screen->TilePrefab.Reset(BuildPoolTile(m));

    Engine::GameObject* warning = Box("Warning", m, {0, -178}, {860, 36});
    warning->SetActive(false);
    screen->warningRoot.Reset(warning);
    screen->img_WarningIcon.Reset(Picture("WarningIcon", warning->transform(), {-390, 0}, {50, 50}));
    screen->val_WarningMessage.Reset(Text("WarningMessage", warning->transform(), {30, 0}, {780, 36}, 24));
    Engine::GameObject* warningBG = Box("WarningButtonBG", m, {0, -290}, {880, 130});
    Paint(warningBG, kWarning)->raycastTarget = false;
    warningBG->SetActive(false);
    screen->warningButtonBGRoot.Reset(warningBG);
    // Moved behind its siblings, because the strip lies where the buttons are and would otherwise
    // cover them.
    warningBG->transform()->SetSiblingIndex(0);

    // The balance of the bag's currency, in the corner beside the bag: the rows between the pool
    // and the buttons are taken by the warning and the bottom label.
    Engine::GameObject* counter = Box("CurrencyCounter", c, {330, 340}, {200, 80});
    counter->SetActive(false);
    screen->CurrencyCounter.Reset(counter);
    screen->CurrencyBar.Reset(MenuLayouts::Counter("CurrencyBar", counter->transform(), {0, 0}));

    // Buy and Open share the left place, Buy All and Open All the right one. The script's
    // RefreshDisplay shows at most one button in each place.
    screen->offerButtonArt.Reset(ArtButton("Buy", m, {-220, -290}, {360, 120}, "!!BUY", screen, "OnClickBuy"));
    screen->offerAllButtonArt.Reset(
        ArtButton("BuyAll", m, {220, -290}, {360, 120}, "!!BUTTON_BUY_ALL", screen, "OnClickBuyAll"));
    screen->openButtonArt.Reset(ArtButton("Open", m, {-220, -290}, {360, 120}, "!!OPEN", screen, "OnClickOpen"));
    screen->openAllButtonArt.Reset(
        ArtButton("OpenAll", m, {220, -290}, {360, 120}, "!!OPEN_ALL", screen, "OnClickOpenAll"));
    // Only Buy starts visible; the other three wait for the script to choose by mode and holdings.
    for (UIButtonArt* art : {screen->offerAllButtonArt.Get(), screen->openButtonArt.Get(), screen->openAllButtonArt.Get()}) {
        art->gameObject()->SetActive(false);
    }
    // This label takes the same row as the warning above the buttons.
    Engine::GameObject* bottom = Box("CustomDescBottom", m, {0, -178}, {860, 36});
    bottom->SetActive(false);
    screen->lblCustomDescBottom.Reset(KeyLabel(bottom, "", 26));

    // The results frame.
    Engine::GameObject* results = Box("Results", top, {0, 0}, {900, 860});
    results->SetActive(false);
    screen->resultsRoot.Reset(results);
    Engine::Transform* r = results->transform();
    Paint(Fill("ResultsPanel", r), kCard)->raycastTarget = false;
    screen->resultsTitle.Reset(Text("ResultsTitle", r, {0, 380}, {860, 60}, 40));
    Engine::GameObject* rewards = Box("RewardTiles", r, {0, 60}, {860, 560});
    auto* rewardGrid = rewards->AddComponent<Engine::GridLayoutGroup>();
    // Four columns take 4 x 180 + 3 x 20 = 780 of the 860 width.
    rewardGrid->SetCellSize({180, 180});
    rewardGrid->SetSpacing({20, 20});
    rewardGrid->SetConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount);
    rewardGrid->SetConstraintCount(4);
    screen->RewardTileRoot.Reset(rewards->transform());
    Engine::GameObject* resultsWarning = Box("ResultsWarning", r, {0, -260}, {860, 60});
    resultsWarning->SetActive(false);
    screen->resultsWarningRoot.Reset(resultsWarning);
    screen->img_ResultsWarningIcon.Reset(Picture("ResultsWarningIcon", resultsWarning->transform(), {-390, 0}, {50, 50}));
    screen->val_ResultsWarningMessage.Reset(
        Text("ResultsWarningMessage", resultsWarning->transform(), {30, 0}, {780, 60}, 24));
    Engine::GameObject* resultsWarningBG = Box("ResultsWarningButtonBG", r, {0, -355}, {880, 130});
    Paint(resultsWarningBG, kWarning)->raycastTarget = false;
    resultsWarningBG->SetActive(false);
    screen->resultsWarningButtonBGRoot.Reset(resultsWarningBG);
    // Created after the warning strip, so the button lies over it.
    screen->resultsContinueButton.Reset(
        ArtButton("Continue", r, {0, -360}, {400, 110}, "!!BUTTON_OK", screen, "OnClickResultsBack"));
    return root;
}

} // namespace

namespace GrabBagLayout {

// A repeated call changes nothing: the template is registered once, and try_emplace leaves a path
// already listed under the short name as it is.
void RegisterTemplates() {
    if (!Engine::Resources::HasTemplate(kPopupPath)) {
        Engine::Resources::RegisterTemplate(kPopupPath, BuildPopup);
    }
    UIPrefabs::Paths.try_emplace(GrabBagModalScript::kShortName, kPopupPath);
}

} // namespace GrabBagLayout
