// The template of the missions screen and of its mission tile: the tab bar of three tabs, the
// counter and header, the recycling list of tiles, the claim-all control with its claiming and refusal
// labels; a tile with its title, objective, points, fill bar, two reward holders and the Claim, Show Me and
// Go controls.
#include <memory>
#include <string>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "events/missions/MissionMainController.h"
#include "events/missions/MissionTileController.h"
#include "events/rbe/RBEEventListController.h"
#include "session/tiles/SimRewardTileScript.h"
#include "ui/lists/ScrollerController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/screens/UITabManager.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/GenericTabButtonLayout.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace {

using namespace ScreenLayout;
using Screen = MissionMainController;
using Tile = MissionTileController;

[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<Screen>("OnClickTab_Missions", &Screen::OnClickTab_Missions);
    Register<Screen>("OnClickTab_Achievements", &Screen::OnClickTab_Achievements);
    Register<Screen>("OnClickTab_RBE", &Screen::OnClickTab_RBE);
    Register<Screen>("OnClickTab_Ftue_Missions", &Screen::OnClickTab_Ftue_Missions);
    Register<Screen>("OnClickInfo", &Screen::OnClickInfo);
    Register<Screen>("OnClickClaimAll", &Screen::OnClickClaimAll);
    Register<Screen>("OnClickClaimGrabBag", &Screen::OnClickClaimGrabBag);
    Register<Screen>("OnClickClaimGrabBagInfo", &Screen::OnClickClaimGrabBagInfo);
    Register<Tile>("OnClickClaim", &Tile::OnClickClaim);
    Register<Tile>("OnClickShowMe", &Tile::OnClickShowMe);
    Register<Tile>("OnClickGo", &Tile::OnClickGo);
    return true;
}();

Engine::GameObject* Holder(const char* name, Engine::Transform* parent, Engine::Vector2 at, const char* key,
                           Tile* tile, const char* method) {
    Engine::GameObject* holder = Box(name, parent, at, {200, 80});
    KeyButton("Button", holder->transform(), {0, 0}, {200, 80}, key, tile, method);
    holder->SetActive(false);
    return holder;
}

using ScreenLayout::Scale;

// The Claim control shrinking away.
UITweenController* ShrinkAway(Engine::GameObject* part, Engine::Transform* holderParent,
                              const std::string& name, float duration) {
    return Scale(part, holderParent, name, 1.0f, 0.0f, duration);
}

constexpr float kTileHeight = 170;
constexpr float kTileSpacing = 14;

Engine::GameObject* BuildTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("MissionTile", parent, {0, 0}, {980, kTileHeight});
    Paint(root, Engine::Color(0.13f, 0.15f, 0.22f));
    auto* tile = root->AddComponent<Tile>();
    root->AddComponent<ScrollerTileCellView>();
    // The frame of each look, under the content: normal, complete (a rung waits), dull (timed
    // out or collected).
    const struct {
        const char* name;
        Engine::Color color;
        std::vector<Engine::Ref<Engine::GameObject>>* list;
    } frames[] = {{"NormalFrame", Engine::Color(0.2f, 0.3f, 0.5f, 0.5f), &tile->NormalFrames},
                  {"CompletedFrame", Engine::Color(0.3f, 0.75f, 0.4f, 0.5f), &tile->CompletedFrames},
                  {"DullFrame", Engine::Color(0.25f, 0.25f, 0.28f, 0.6f), &tile->DullFrames}};
    for (const auto& frame : frames) {
        Engine::GameObject* object = Box(frame.name, root->transform(), {0, 0}, {980, kTileHeight});
        Paint(object, frame.color)->raycastTarget = false;
        object->SetActive(false);
        frame.list->emplace_back(object);
    }
    // MainContent spans the tile and is put back in place by each fill from a cell. The parts
    // stay on the tile itself: under a content object the list's layout check reads the
    // objective's text as cut.
    tile->MainContent.Reset(Fill("MainContent", root->transform()));
    Engine::Transform* t = root->transform();
    tile->title.Reset(Label(Box("Title", t, {-170, 55}, {600, 44}), "", 32));
    tile->description.Reset(Label(Box("Description", t, {-170, 10}, {600, 40}), "", 24));
    tile->progress.Reset(Label(Box("Progress", t, {-170, -35}, {600, 36}), "", 26));
    Engine::GameObject* bar = Box("FillBar", t, {-170, -65}, {600, 14});
    Paint(bar, Engine::Color(0.06f, 0.06f, 0.1f))->raycastTarget = false;
    Engine::GameObject* fill = Box("Fill", bar->transform(), {0, 0}, {600, 14});
    Engine::Image* fillPaint = Paint(fill, Engine::Color(0.3f, 0.75f, 0.4f));
    fillPaint->raycastTarget = false;
    tile->typeColoredBarImages.emplace_back(fillPaint);
    auto* fillRect = dynamic_cast<Engine::RectTransform*>(fill->transform());
    // The fill grows from the bar's left end.
    fillRect->SetAnchorMin({0, 0.5f});
    fillRect->SetAnchorMax({0, 0.5f});
    fillRect->SetPivot({0, 0.5f});
    fillRect->SetAnchoredPosition({0, 0});
    tile->progressFillRect.Reset(fillRect);
    tile->progressFillWidth = 600;
    auto* fillBar = bar->AddComponent<UIWidthFillBar>();
    fillBar->Track.Reset(dynamic_cast<Engine::RectTransform*>(bar->transform()));
    fillBar->Fill.Reset(fillRect);
    tile->progressFillBar.Reset(fillBar);
    // The mission type's picture, for a table-driven mission, whose fill hides its holder; a cell
    // does not show it.
    Engine::GameObject* typeHolder = Box("MissionType", t, {-440, 0}, {60, 60});
    tile->img_MissionType.Reset(
        Paint(Box("Image", typeHolder->transform(), {0, 0}, {60, 60}), Engine::Color(0.85f, 0.7f, 0.3f)));
    typeHolder->SetActive(false);
    for (int i = 0; i < 2; ++i) {
        Engine::GameObject* reward = Box("Reward" + std::to_string(i + 1), t, {110.0f + 120.0f * float(i), 0}, {80, 80});
        // An item tile is made for a larger frame: its attach point shows it smaller (the tile
        // scales it by the number of rewards), so it stays inside the tile.
        Engine::GameObject* attach = Box("Attach", reward->transform(), {0, 0}, {80, 80});
        attach->AddComponent<Engine::CanvasGroup>();
        reward->SetActive(false);
        tile->RewardHolders.emplace_back(reward);
        tile->RewardHoldersAttachPoints.emplace_back(attach);
    }
    // The glow behind the Claim control while a rung waits.
    Engine::GameObject* glow = Box("CompleteGlow", t, {370, -40}, {216, 92});
    Paint(glow, Engine::Color(0.95f, 0.8f, 0.3f, 0.35f))->raycastTarget = false;
    glow->SetActive(false);
    tile->completeButton.Reset(glow);
    // The check of a collected (or timed-out) tile.
    Engine::GameObject* check = Box("CollectedCheck", t, {440, 50}, {40, 40});
    Paint(check, Engine::Color(0.3f, 0.75f, 0.4f))->raycastTarget = false;
    check->SetActive(false);
    tile->CollectedChecks.emplace_back(check);
    tile->ClaimButtonHolder.Reset(Holder("Claim", t, {370, -40}, "!!BUTTON_CLAIM", tile, "OnClickClaim"));
    // The claimed rung's presentation: the Claim control shrinks away (the claimed state puts its
    // scale back), then each reward icon fades out (a new fill puts its alpha back).
    tile->claimRewardsTween.Reset(
        ShrinkAway(tile->ClaimButtonHolder->transform()->GetChild(0)->gameObject(), t, "ClaimRewards", 0.1f));
    for (std::size_t i = 0; i < tile->RewardHoldersAttachPoints.size(); ++i) {
        tile->claimRewardItemsTweens.emplace_back(Fade(tile->RewardHoldersAttachPoints[i].Get(), t,
                                                       "ClaimRewardItem" + std::to_string(i + 1), false, 0.2f,
                                                       false));
    }
    tile->ShowMeButtonHolder.Reset(Holder("ShowMe", t, {370, -40}, "!!MISSION_SHOW_ME", tile, "OnClickShowMe"));
    tile->GoButtonHolder.Reset(Holder("Go", t, {370, -40}, "!!MISSION_GO", tile, "OnClickGo"));
    tile->ClaimSound = Engine::AudioClip::Named("UI_PostRace_RewardItem");
    tile->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    tile->InventorySound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    Engine::GameObject* newLabel = Box("New", t, {-440, 60}, {80, 36});
    KeyLabel(newLabel, "!!NEW", 22);
    newLabel->SetActive(false);
    tile->NewLabel.Reset(newLabel);
    return root;
}

Engine::GameObject* BuildScreen() {
    Engine::GameObject* root = ScreenRoot("MissionMain", 20);
    Paint(Fill("Background", root->transform()), Engine::Color(0.07f, 0.08f, 0.12f));
    auto* screen = root->AddComponent<Screen>();
    screen->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    screen->CheckMarkSound = Engine::AudioClip::Named("SFX_Feud_Checkmark");
    Engine::Transform* top = root->transform();
    // The tabs switch the screen through their show events (the screen keeps its own lists); the
    // push marks the tab it opens on, so the bar fires nothing as it starts.
    Engine::GameObject* bar = Box("TabBar", top, {0, 500}, {1020, 90});
    auto* tabs = bar->AddComponent<UITabManager>();
    tabs->tabSwitchingMethod = UITabManager::TabSwitchingMethod::persistentEvent;
    tabs->dontFireEventsOnLoad = true;
    const struct {
        const char* key;
        const char* name;
        const char* method;
    } tabRows[] = {{"!!MISSION_TYPE_MISSIONS", "TabMissions", "OnClickTab_Missions"},
                   {"!!MISSION_TYPE_ACHIEVEMENTS", "TabAchievements", "OnClickTab_Achievements"},
                   {"!!MISSION_TYPE_RBES", "TabRBEs", "OnClickTab_RBE"}};
    for (const auto& row : tabRows) {
        auto config = std::make_shared<UITabManager::TabConfig>();
        config->tabLocString = row.key;
        config->tabInstanceName = row.name;
        config->isOn = tabs->tabs.empty();
        config->showEvent.AddPersistentListener(screen, row.method);
        tabs->tabs.push_back(std::move(config));
    }
    GenericTabButtonLayout::GenerateButtonsInto(tabs, bar, 20);
    screen->tabManager.Reset(tabs);
    Engine::Button* info = MakeButton("Info", top, {470, 400}, {70, 60}, "i");
    info->onClick.AddPersistentListener(screen, "OnClickInfo");
    screen->toolTipRoot.Reset(info->gameObject());
    screen->toolTipConfig = std::make_shared<UIToolTipController::Config>();

    Engine::GameObject* timer = Box("Timer", top, {0, 400}, {1000, 60});
    screen->timerRoot.Reset(timer);
    screen->val_TopCounterDesc.Reset(Label(Box("CounterDesc", timer->transform(), {-200, 0}, {560, 56}), "", 28));
    screen->val_TopCounter.Reset(Label(Box("Counter", timer->transform(), {300, 0}, {360, 56}), "", 32));
    Engine::GameObject* clock = Box("Clock", timer->transform(), {100, 0}, {36, 36});
    Paint(clock, Engine::Color(0.85f, 0.85f, 0.9f))->raycastTarget = false;
    clock->SetActive(false);
    screen->topClockIcon.Reset(clock);
    screen->missionsText.Reset(Label(Box("Header", top, {0, 330}, {1000, 50}), "", 26));

    // The mission list: only the visible cells have tiles, reused as the list scrolls.
    Engine::GameObject* list = Box("Missions", top, {0, -60}, {1000, 700});
    list->AddComponent<Engine::ScrollRect>()->movementType = Engine::ScrollRect::MovementType::Clamped;
    auto* scroller = list->AddComponent<ScrollerController>();
    scroller->myScroller.Reset(list->AddComponent<Engine::ListView>());
    scroller->SetTileSize(1000, kTileHeight + kTileSpacing);
    screen->Scroller.Reset(scroller);
    screen->nonRBEScrollerRoot.Reset(list);
    // The events tab's list, shown in place of the missions.
    Engine::GameObject* events = Box("Events", top, {0, -60}, {1000, 700});
    Engine::GameObject* eventTiles = Box("EventTiles", events->transform(), {0, 0}, {860, 700});
    auto* column = eventTiles->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(20);
    auto* nested = events->AddComponent<RBEEventListNestedController>();
    nested->scrollListContent.Reset(eventTiles);
    Engine::GameObject* eventTile = RBEEventListController::BuildEventTile(events->transform());
    eventTile->SetActive(false);
    nested->scrollListTilePrefab.Reset(eventTile->GetComponent<RBEEventListTileScript>());
    Engine::GameObject* noEvents = Box("NoEvents", events->transform(), {0, 200}, {900, 60});
    KeyLabel(noEvents, "!!RBE_NO_EVENTS", 30);
    noEvents->SetActive(false);
    nested->noEventsText.Reset(noEvents);
    events->SetActive(false);
    screen->RBEScrollerRoot.Reset(events);
    screen->rbeEventListNestedController.Reset(nested);
    screen->switchTabHideTween.Reset(Fade(list, top, "SwitchTabHide", false, 0.15f, false));
    screen->switchTabShowTween.Reset(Fade(list, top, "SwitchTabShow", true, 0.15f, false));
    screen->hideRBEEventList.Reset(Fade(events, top, "HideEvents", false, 0.15f, false));
    screen->showRBEEventList.Reset(Fade(events, top, "ShowEvents", true, 0.15f, false));
    Engine::GameObject* tile = BuildTile(top);
    tile->SetActive(false);
    scroller->SetCellViewPrefab(tile);
    // The table-driven missions' list and their completion reward; shown only with a track.
    Engine::GameObject* tableList = Box("TableMissions", top, {0, -60}, {1000, 700});
    tableList->AddComponent<Engine::VerticalLayoutGroup>()->SetSpacing(14);
    tableList->SetActive(false);
    screen->missionListGrid.Reset(tableList);
    screen->missionTilePrefab.Reset(tile);
    Engine::GameObject* track = Box("CompletionReward", top, {0, 250}, {1000, 120});
    screen->completionRewardText.Reset(Label(Box("Text", track->transform(), {-200, 30}, {560, 50}), "", 26));
    screen->rewardNameText.Reset(Label(Box("Reward", track->transform(), {300, 30}, {360, 50}), "", 26));
    for (int i = 0; i < 5; ++i) {
        Engine::GameObject* mark = Box("Check" + std::to_string(i + 1), track->transform(),
                                       {-240.0f + 120.0f * float(i), -30}, {60, 60});
        Paint(mark, Engine::Color(0.3f, 0.8f, 0.4f));
        mark->SetActive(false);
        screen->progressCheckmarks.emplace_back(mark);
    }
    // The reward bag's picture opens the bag's popup; the info control beside it does the same.
    Engine::GameObject* bagPicture = Box("RewardImage", track->transform(), {390, -35}, {70, 70});
    screen->rewardImage.Reset(Paint(bagPicture, Engine::Color(1, 1, 1)));
    bagPicture->AddComponent<Engine::Button>()->onClick.AddPersistentListener(screen, "OnClickClaimGrabBag");
    bagPicture->SetActive(false);
    Engine::Button* bagInfo = MakeButton("RewardInfo", track->transform(), {465, -35}, {40, 40}, "i");
    bagInfo->onClick.AddPersistentListener(screen, "OnClickClaimGrabBagInfo");
    track->SetActive(false);
    screen->progressGroup.Reset(track);

    Engine::GameObject* claimAll = Box("ClaimAllHolder", top, {0, -500}, {420, 100});
    Engine::Button* claimAllButton =
        KeyButton("ClaimAll", claimAll->transform(), {0, 0}, {420, 100}, "!!MAIL_CLAIM_ALL", screen, "OnClickClaimAll");
    screen->claimAllButton.Reset(claimAllButton);
    claimAll->SetActive(false);
    screen->claimAllButtonHolder.Reset(claimAll);
    Engine::GameObject* claiming = Box("Claiming", top, {0, -500}, {420, 60});
    KeyLabel(claiming, "!!MISSION_CLAIMING", 28);
    claiming->SetActive(false);
    screen->claimingLabel.Reset(claiming);
    Engine::GameObject* spinner = Box("ClaimingSpinner", top, {240, -500}, {50, 50});
    Paint(spinner, Engine::Color(0.9f, 0.9f, 0.9f), "UI_LoadingSpinner");
    spinner->SetActive(false);
    screen->claimingSpinner.Reset(spinner);
    Engine::GameObject* unable = Box("UnableToClaim", top, {0, -440}, {800, 60});
    KeyLabel(unable, "!!MISSION_UNABLE_TO_CLAIM", 28);
    unable->SetActive(false);
    screen->unableClaimLabel.Reset(unable);
    Engine::GameObject* group = Box("ClaimAllRewards", top, {0, -300}, {900, 200});
    Paint(group, Engine::Color(0, 0, 0, 0.75f));
    // The rewards in a row that scrolls sideways when they do not fit.
    auto* rewardsScroll = group->AddComponent<Engine::ScrollRect>();
    rewardsScroll->vertical = false;
    rewardsScroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    Engine::GameObject* grid = Box("Grid", group->transform(), {0, 0}, {900, 200});
    grid->AddComponent<Engine::HorizontalLayoutGroup>();
    rewardsScroll->SetContent(dynamic_cast<Engine::RectTransform*>(grid->transform()));
    group->SetActive(false);
    screen->claimAllRewardsGroup.Reset(group);
    screen->claimAllRewardLayoutGrid.Reset(grid);
    screen->claimAllRewardLayoutScrollRect.Reset(rewardsScroll);
    // One presented reward: it comes in at 60% and grows to full size as it is revealed.
    Engine::GameObject* reward = Box("ClaimAllReward", top, {0, 0}, {160, 160});
    auto* rewardScript = reward->AddComponent<SimRewardTileScript>();
    Engine::GameObject* rewardNode = Box("Item", reward->transform(), {0, 0}, {160, 160});
    rewardScript->rewardAttachNode.Reset(rewardNode);
    rewardScript->preRevealTween.Reset(
        Scale(rewardNode, reward->transform(), "PreReveal", 1.0f, 0.6f, 0.01f));
    rewardScript->revealTween.Reset(Scale(rewardNode, reward->transform(), "Reveal", 0.6f, 1.0f, 0.2f));
    reward->SetActive(false);
    screen->claimAllRewardTemplate.Reset(reward);
    screen->showClaimAllTween.Reset(Fade(group, top, "ShowClaimAll", true, 0.2f, false));
    screen->hideClaimAllTween.Reset(Fade(group, top, "HideClaimAll", false, 0.2f, false));
    return root;
}

} // namespace

void MissionMainController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildScreen);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}
