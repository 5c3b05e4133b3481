// The template of the login calendar popup: a panel with the title, the grid of day tiles, the
// rewarded-video button with its reward count and the claim button that closes it.
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "events/rewards/DailyRewardController.h"
#include "ui/lists/ScrollerTileAutoHide.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/tweens/UITweenController.h"

namespace {

using namespace ScreenLayout;
using Screen = DailyRewardController;

// Runs while the program's static objects are set up, so the names are known before a popup is
// built. Buttons and tiles find their click methods by these texts, so a renamed method needs the
// same change here and where the listener is added.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<Screen>("OnClickClaim", &Screen::OnClickClaim);
    Register<Screen>("OnClickWatchAd", &Screen::OnClickWatchAd);
    Register<DailyRewardTileScript>("OnClickTile", &DailyRewardTileScript::OnClickTile);
    return true;
}();

// Builds one day tile with its texts empty and its reward holder bare;
// DailyRewardTileScript::Populate fills them through the references set here.
Engine::GameObject* BuildTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("DailyRewardTile", parent, {0, 0}, {220, 270});
    auto* tile = root->AddComponent<DailyRewardTileScript>();
    // Days scrolled out of the list draw nothing: everything the tile shows sits under one root
    // that the tile hides while it is outside the list's viewport.
    Engine::GameObject* content = Fill("Content", root->transform());
    root->AddComponent<ScrollerTileAutoHide>()->autoHideRoot.Reset(content);
    Engine::Transform* t = content->transform();
    Engine::GameObject* normal = Fill("DefaultBG", t);
    // The backgrounds take no touches, so they do not catch a tap meant for the reward.
    Paint(normal, Engine::Color(0.16f, 0.18f, 0.26f))->raycastTarget = false;
    Engine::GameObject* highlight = Fill("HighlightBG", t);
    Paint(highlight, Engine::Color(0.42f, 0.32f, 0.12f))->raycastTarget = false;
    // The tile starts in its ordinary look; Populate switches the two backgrounds for today.
    highlight->SetActive(false);
    tile->DefaultBG.Reset(normal);
    tile->HighlightBG.Reset(highlight);
    tile->mTextDay.Reset(Label(Box("Day", t, {0, 100}, {200, 50}), "", 40));
    tile->mNodeRoot.Reset(Box("Reward", t, {0, 0}, {150, 150}));
    tile->mTextTitle.Reset(Label(Box("Title", t, {0, -105}, {210, 44}), "", 24));
    // Today's shimmer: a light sheen fading in over the tile once the popup has settled.
    Engine::GameObject* shimmer = Fill("Shimmer", t);
    Paint(shimmer, Engine::Color(1.0f, 0.95f, 0.7f, 0.18f))->raycastTarget = false;
    // Hidden until CollectTween plays, which the popup does for its first tile only; on the other
    // tiles the sheen stays off.
    shimmer->SetActive(false);
    tile->CollectTween.Reset(Fade(shimmer, root->transform(), "Collect", true, 0.6f, false));
    return root;
}

// Builds the popup and hands its parts to the controller on the root, which finds them through
// these references and not by their names.
Engine::GameObject* BuildPopup() {
    Engine::GameObject* root = ScreenRoot("DailyReward", 30);
    Paint(Fill("Dim", root->transform()), Engine::Color(0.02f, 0.03f, 0.05f, 0.85f));
    auto* screen = root->AddComponent<Screen>();
    Engine::Transform* top = root->transform();
    Engine::GameObject* panel = Box("Panel", top, {0, -40}, {1000, 1220});
    Paint(panel, Engine::Color(0.08f, 0.1f, 0.16f));
    Engine::Transform* p = panel->transform();
    KeyLabel(Box("Title", p, {0, 540}, {900, 80}), "!!DAILY_REWARD", 52);

    // Up to 30 days, four a row: the grid grows downward from the top of a clipped view that
    // scrolls vertically.
    Engine::GameObject* view = Box("DaysView", p, {0, 80}, {960, 820});
    // Cuts off the rows that reach beyond the view.
    view->AddComponent<Engine::RectMask2D>();
    Engine::GameObject* grid = Box("Days", view->transform(), {0, 0}, {960, 820});
    auto* gridRect = grid->GetComponent<Engine::RectTransform>();
    // Anchors and pivot share the top centre, so the top edge stays in place when the height
    // changes.
    gridRect->SetAnchorMin({0.5f, 1.0f});
    gridRect->SetAnchorMax({0.5f, 1.0f});
    gridRect->SetPivot({0.5f, 1.0f});
    gridRect->SetAnchoredPosition({0, 0});
    auto* layout = grid->AddComponent<Engine::GridLayoutGroup>();
    // Four columns take 4 x 220 + 3 x 12 = 916 of the 960 units of width.
    layout->SetCellSize({220, 270});
    layout->SetSpacing({12, 12});
    layout->SetConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount);
    layout->SetConstraintCount(4);
    // The height follows the number of rows, which gives the scroll view its range: 30 days make 8
    // rows, or 8 x 270 + 7 x 12 = 2244 units against a view of 820.
    grid->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    scroll->SetViewport(view->GetComponent<Engine::RectTransform>());
    scroll->SetContent(gridRect);
    screen->scrollRect.Reset(scroll);
    screen->mTileNodeRoot.Reset(grid);
    // The tile that the days are copied from sits under the root and not in the grid, so clearing
    // the grid spares it and TileCount leaves it out. It is inactive, so PopulatePanel switches
    // each copy on.
    Engine::GameObject* tile = BuildTile(top);
    tile->SetActive(false);
    screen->mRewardTilePrefab.Reset(tile);

    // The two buttons are 380 wide and centred at -220 and 220, which leaves 60 units between
    // them.
    Engine::Button* ad = KeyButton("WatchAd", p, {-220, -430}, {380, 100}, "!!DAILY_REWARD_WATCH_AD", screen,
                                   "OnClickWatchAd");
    screen->adButton.Reset(ad);
    screen->watchAdText.Reset(Label(Box("AdReward", p, {-220, -350}, {380, 50}), "", 28));
    // A child of the button, but switched on its own by SetAdButtonUsed.
    Engine::GameObject* vfx = Box("AdGlow", ad->transform(), {0, 56}, {380, 10});
    Paint(vfx, Engine::Color(0.95f, 0.8f, 0.3f))->raycastTarget = false;
    screen->adButtonVFX.Reset(vfx);
    Engine::Button* claim =
        KeyButton("Claim", p, {220, -430}, {380, 100}, "!!DAILY_REWARD_CLAIM", screen, "OnClickClaim");
    screen->claimCloseButton.Reset(claim);

    Engine::GameObject* adBackground = Fill("AdRewardBackground", top);
    Paint(adBackground, Engine::Color(0, 0, 0, 0.7f));
    // Stays hidden until the video's reward is revealed. The holder for the reward's tiles is its
    // child, so they appear and go with it.
    adBackground->SetActive(false);
    screen->adRewardBackground.Reset(adBackground);
    screen->adRewardHolder.Reset(Box("AdRewards", adBackground->transform(), {0, 0}, {800, 200}));
    return root;
}

} // namespace

void DailyRewardController::RegisterTemplate() {
    // Both steps leave an existing entry alone, so the call can be repeated, as the loader does.
    // The builder is handed over as a function and not run here.
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildPopup);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}
