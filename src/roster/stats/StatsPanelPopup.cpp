/*
 * Builds the stats popup in code and opens it through the UI manager. Show registers the template
 * and queues a push by its short name; BuildPopup makes the object tree, points the
 * StatsPanelController's references at it and hides the parts that appear only on demand. The
 * popup holds no character data: PostTween and OnFocus just ask the panel to fill itself, and the
 * panel merges requests that come close together.
 */
#include "roster/stats/StatsPanelPopup.h"

#include "characters/animation/EraAndStableTileScript.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/RosterLayouts.h"
#include "roster/stats/StatsPanelController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/EventDelegate.h"
#include "ui/tweens/UITweenController.h"

namespace {

// The Close button finds its handler by this string, so it must match the one given to KeyButton
// in BuildPopup.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<StatsPanelPopup>("OnClickClose", &StatsPanelPopup::OnClickClose);
    return true;
}();

// Returns the root of the template. The screen and panel components are added early because the
// buttons further down take them as the targets of their named calls.
Engine::GameObject* BuildPopup() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("StatsPanelPopup", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {900, 1300});
    Paint(content, Engine::Color(0.08f, 0.1f, 0.16f));
    auto* screen = root->AddComponent<StatsPanelPopup>();
    Engine::GameObject* panelObject = Box("StatsPanel", content->transform(), {0, 40}, {860, 1160});
    auto* panel = panelObject->AddComponent<StatsPanelController>();
    screen->panel.Reset(panel);
    Engine::Transform* p = panelObject->transform();
    // Makes a label under the panel and returns it as a reference that can be assigned straight to
    // a field of the controller.
    auto text = [&](const char* name, Engine::Vector2 at, Engine::Vector2 size, int fontSize) {
        auto* label = Box(name, p, at, size)->AddComponent<Engine::Text>();
        label->SetFontSize(fontSize);
        return Engine::Ref<Engine::Text>(label);
    };

    // The big portrait with the name and title over the card and the logos beside them.
    panel->mImageBio.Reset(ArtImage("BioPortrait", p, {-250, 420}, {300, 300}));
    panel->mTextName = text("Name", {170, 520}, {500, 60}, 40);
    // The controller writes the same name to both fields, so one label can serve them.
    panel->WrestlerName = panel->mTextName;
    panel->mTextSubTitle = text("Title", {170, 460}, {500, 44}, 28);
    panel->WrestlerLevel = text("Level", {170, 400}, {240, 44}, 30);
    panel->TalentValue = text("Power", {350, 400}, {140, 44}, 30);
    Engine::GameObject* stars = Box("RarityStars", p, {170, 340}, {500, 50});
    for (int i = 0; i < 6; ++i) {
        // Centres six stars in the row: x runs from -200 in steps of 80 to 200, which leaves 36
        // between stars 44 wide.
        Engine::GameObject* star = Box("Star", stars->transform(), {-200.0f + 80.0f * float(i), 0}, {44, 44});
        Paint(star, Engine::Color(1.0f, 0.85f, 0.2f));
        panel->RarityStars.emplace_back(star);
    }
    panel->mImageEra.Reset(ArtImage("EraLogo", p, {-20, 260}, {80, 80}));
    panel->mTextEra = text("Era", {230, 260}, {380, 44}, 26);
    panel->mImageClass.Reset(ArtImage("ClassLogo", p, {-20, 170}, {80, 80}));
    panel->mTextClass = text("Class", {230, 170}, {380, 44}, 26);
    panel->mFocusGems.emplace_back(ArtImage("FocusGem", p, {390, 170}, {60, 60}));

    // The category tiles, then the health row and the biography.
    Engine::GameObject* card = RosterLayouts::BuildCard();
    // The card is built on its own, so it goes under the panel before it is placed: an anchored
    // position counts from the parent.
    card->transform()->SetParent(p, false);
    Engine::AsRectTransform(card->transform())->SetAnchoredPosition({-300, 120});
    card->SetActive(true);
    panel->mWrestlerTile.Reset(card->GetComponent<WrestlerTileScript>());
    Engine::GameObject* grid = Box("CategoryTiles", p, {170, 80}, {480, 80});
    grid->AddComponent<Engine::HorizontalLayoutGroup>()->SetSpacing(8);
    panel->EraAndStableTileGrid.Reset(grid);
    // The tile template sits beside the grid, not in it. The controller destroys every child of
    // the grid on each fill and would take the template with them.
    Engine::GameObject* categoryTile = Box("CategoryTile", p, {0, 0}, {70, 70});
    categoryTile->AddComponent<EraAndStableTileScript>()->Icon.Reset(
        ArtImage("Icon", categoryTile->transform(), {0, 0}, {70, 70}));
    categoryTile->SetActive(false);
    panel->EraAndStableTilePrefab.Reset(categoryTile);
    Engine::GameObject* health = Box("HealthBar", p, {-120, -20}, {560, 40});
    Paint(health, Engine::Color(0.25f, 0.05f, 0.05f));
    Engine::Image* fill = Paint(Fill("Fill", health->transform()), Engine::Color(0.2f, 0.8f, 0.3f));
    // The fill amount RefreshHealth sets shows only on an image of the filled type; any other type
    // would draw the bar at full width.
    fill->type = Engine::Image::Type::Filled;
    panel->mHealthBar.Reset(fill);
    panel->HealthValue = text("HealthValue", {280, -20}, {200, 44}, 28);
    Engine::GameObject* heal = Box("HealthButtons", p, {0, -100}, {820, 80});
    panel->HealthButtonGroup.Reset(heal);
    panel->mHealButton.Reset(KeyButton("Heal", heal->transform(), {-200, 0}, {240, 70}, "CURRENCY_HEALTHPACK",
                                       panel, "OnClickHealWrestler"));
    // The count hangs on the panel, not on the healing group, so it stays visible when
    // RefreshHealth hides the group.
    panel->HealthPackCountText = text("HealthPacks", {40, -100}, {160, 44}, 28);
    heal->SetActive(false);
    panel->mTextBio = text("Bio", {0, -280}, {800, 240}, 24);

    // The poster badge and the help button of an injured superstar.
    Engine::GameObject* badge = Box("PosterBadge", p, {380, -480}, {60, 60});
    Paint(badge, Engine::Color(0.8f, 0.1f, 0.1f));
    panel->mPosterStackForMoves.Reset(badge);
    auto* posterCount = Fill("PosterCount", badge->transform())->AddComponent<Engine::Text>();
    posterCount->SetFontSize(28);
    panel->mTextPosterStackForMoves.Reset(posterCount);
    // Stays hidden until UpdateMovesStack finds at least one poster.
    badge->SetActive(false);
    Engine::GameObject* help = Box("AllianceHelp", p, {-200, -480}, {300, 70});
    // The controller shows and hides this wrapper but tints the button inside it, so the two are
    // kept as separate references.
    panel->AllianceParentObject.Reset(help);
    panel->AllianceHelpButton.Reset(KeyButton("Help", help->transform(), {0, 0}, {300, 70}, "!!ALLIANCE_HELP",
                                              panel, "OnClickAllianceHelp"));
    help->SetActive(false);
    // Takes the same path as opening the popup, so the new values appear a frame after the tap.
    KeyButton("Refresh", p, {120, -480}, {240, 70}, "!!STATS_PANEL_REFRESH", panel, "PopulateWrestlerStats");
    // Belongs to the screen, not the panel, and sits in the content box, outside the object that
    // the panel's show tween fades.
    KeyButton("Close", content->transform(), {0, -590}, {300, 70}, "!!BUTTON_CLOSE", screen, "OnClickClose");

    // The level-up effect, kept hidden beside the panel.
    Engine::GameObject* vfx = Box("LevelUpVFX", p, {0, 0}, {200, 200});
    // The effect is drawn over the panel, so it must not catch taps meant for the controls beneath
    // it.
    Paint(vfx, Engine::Color(1.0f, 0.9f, 0.4f, 0.6f))->raycastTarget = false;
    vfx->SetActive(false);
    // Serves only as a template: PlayLevelUpVFX copies it and switches the copy on, while this one
    // stays inactive.
    panel->LevelUpVFXPrefab.Reset(vfx);
    // A level gained: the level label swells back to size, then the effect plays at it.
    UITweenController* levelUp =
        Scale(panel->WrestlerLevel->gameObject(), root->transform(), "LevelUpTween", 1.4f, 1.0f, 0.3f);
    // This callback is what starts the effect. The controller plays only the tween, and the method
    // is looked up by the name registered in StatsPanelController.cpp.
    levelUp->OnFinished.push_back(std::make_shared<EventDelegate>(panel, "PlayLevelUpVFX"));
    panel->LevelUpTween.Reset(levelUp);

    panel->ShowTween.Reset(Fade(panelObject, root->transform(), "PanelShow", true, 0.25f, false));
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    return root;
}

} // namespace

void StatsPanelPopup::PostTween() {
    PopupContentScreen::PostTween();
    // The popup is on show: the panel takes the selected superstar and plays its own show.
    if (StatsPanelController* shown = panel.Get()) {
        // The fill lands a frame later, so the show tween has already been started when the values
        // are written.
        shown->PopulateWrestlerStats();
        shown->PlayShowTween();
    }
}

// Fills the panel again whenever focus comes, as the selection or its stats may have changed
// meanwhile. If PostTween has just asked for the same character, the panel drops this second
// request while the first is waiting.
void StatsPanelPopup::OnFocus() {
    PopupContentScreen::OnFocus();
    if (StatsPanelController* shown = panel.Get()) {
        shown->UpdateWrestlerAfterEvo();
    }
}

// Can be called any number of times: a template already registered is kept, and try_emplace leaves
// an existing path for the short name untouched.
void StatsPanelPopup::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildPopup);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
}

// Does nothing without a UI manager. Registration comes before the push because the push names the
// popup only by its short name, which must already lead to the template.
void StatsPanelPopup::Show() {
    if (!UIManager::HasInstance()) {
        return;
    }
    RegisterTemplate();
    UIManager::Instance()->QueuePush(kShortName);
}
