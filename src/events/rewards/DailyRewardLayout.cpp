// The template of the login calendar popup: a panel with the title, the grid of day tiles, the
// rewarded-video button with its reward count and the claim button that closes it.
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "events/rewards/DailyRewardController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/tweens/UITweenController.h"

namespace {

using namespace ScreenLayout;
using Screen = DailyRewardController;

[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<Screen>("OnClickClaim", &Screen::OnClickClaim);
    Register<Screen>("OnClickWatchAd", &Screen::OnClickWatchAd);
    return true;
}();

Engine::GameObject* BuildTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("DailyRewardTile", parent, {0, 0}, {220, 270});
    auto* tile = root->AddComponent<DailyRewardTileScript>();
    Engine::Transform* t = root->transform();
    Engine::GameObject* normal = Fill("DefaultBG", t);
    Paint(normal, Engine::Color(0.16f, 0.18f, 0.26f))->raycastTarget = false;
    Engine::GameObject* highlight = Fill("HighlightBG", t);
    Paint(highlight, Engine::Color(0.42f, 0.32f, 0.12f))->raycastTarget = false;
    highlight->SetActive(false);
    tile->DefaultBG.Reset(normal);
    tile->HighlightBG.Reset(highlight);
    tile->mTextDay.Reset(Label(Box("Day", t, {0, 100}, {200, 50}), "", 40));
    tile->mNodeRoot.Reset(Box("Reward", t, {0, 0}, {150, 150}));
    tile->mTextTitle.Reset(Label(Box("Title", t, {0, -105}, {210, 44}), "", 24));
    return root;
}

Engine::GameObject* BuildPopup() {
    Engine::GameObject* root = ScreenRoot("DailyReward", 30);
    Paint(Fill("Dim", root->transform()), Engine::Color(0.02f, 0.03f, 0.05f, 0.85f));
    auto* screen = root->AddComponent<Screen>();
    Engine::Transform* top = root->transform();
    Engine::GameObject* panel = Box("Panel", top, {0, -40}, {1000, 1220});
    Paint(panel, Engine::Color(0.08f, 0.1f, 0.16f));
    Engine::Transform* p = panel->transform();
    KeyLabel(Box("Title", p, {0, 540}, {900, 80}), "!!DAILY_REWARD", 52);

    Engine::GameObject* grid = Box("Days", p, {0, 80}, {960, 820});
    auto* layout = grid->AddComponent<Engine::GridLayoutGroup>();
    layout->SetCellSize({220, 270});
    layout->SetSpacing({12, 12});
    layout->SetConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount);
    layout->SetConstraintCount(4);
    screen->mTileNodeRoot.Reset(grid);
    Engine::GameObject* tile = BuildTile(top);
    tile->SetActive(false);
    screen->mRewardTilePrefab.Reset(tile);

    Engine::Button* ad = KeyButton("WatchAd", p, {-220, -430}, {380, 100}, "!!DAILY_REWARD_WATCH_AD", screen,
                                   "OnClickWatchAd");
    screen->adButton.Reset(ad);
    screen->watchAdText.Reset(Label(Box("AdReward", p, {-220, -350}, {380, 50}), "", 28));
    Engine::GameObject* vfx = Box("AdGlow", ad->transform(), {0, 56}, {380, 10});
    Paint(vfx, Engine::Color(0.95f, 0.8f, 0.3f))->raycastTarget = false;
    screen->adButtonVFX.Reset(vfx);
    Engine::Button* claim =
        KeyButton("Claim", p, {220, -430}, {380, 100}, "!!DAILY_REWARD_CLAIM", screen, "OnClickClaim");
    screen->claimCloseButton.Reset(claim);

    Engine::GameObject* adBackground = Fill("AdRewardBackground", top);
    Paint(adBackground, Engine::Color(0, 0, 0, 0.7f));
    adBackground->SetActive(false);
    screen->adRewardBackground.Reset(adBackground);
    screen->adRewardHolder.Reset(Box("AdRewards", adBackground->transform(), {0, 0}, {800, 200}));
    return root;
}

} // namespace

void DailyRewardController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildPopup);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}
