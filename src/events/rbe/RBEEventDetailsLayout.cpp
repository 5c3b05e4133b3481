// The object template of the event details screen and of its leaderboard rows.
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "events/rbe/RBEEventDetailsController.h"
#include "events/rbe/RBEScoringSection.h"
#include "events/rewards/MilestoneRewardTrack.h"
#include "events/rewards/MilestoneRewardTrackLayout.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"

using namespace ScreenLayout;

namespace {

// Runs during static initialisation and ties each handler to a name, since the template refers to
// handlers by text. The flag exists for the sake of this side effect. A string here must match the
// one given to KeyButton or AddPersistentListener exactly; the compiler cannot notice a mismatch.
[[maybe_unused]] const bool registered = [] {
    using Screen = RBEEventDetailsController;
    Engine::Methods::Register<Screen>("OnClickClaim", &Screen::OnClickClaim);
    Engine::Methods::Register<Screen>("OnClickMilestonesTab", &Screen::OnClickMilestonesTab);
    Engine::Methods::Register<Screen>("OnClickLeaderboardTab", &Screen::OnClickLeaderboardTab);
    Engine::Methods::Register<Screen>("OnClickLeaderBoardRewards", &Screen::OnClickLeaderBoardRewards);
    Engine::Methods::Register<Screen>("OnClickViewAllRewards", &Screen::OnClickViewAllRewards);
    Engine::Methods::Register<Screen>("OnClickJoinFaction", &Screen::OnClickJoinFaction);
    Engine::Methods::Register<Screen>("OnClickInfo", &Screen::OnClickInfo);
    // The row script is a component of its own, so its click is registered under its own type and
    // does not clash with the screen's handlers.
    Engine::Methods::Register<RBELeaderboardTileScript>("OnClick", &RBELeaderboardTileScript::OnClick);
    return true;
}();

Engine::RectTransform* RectOf(Engine::GameObject* go) {
    return go->GetComponent<Engine::RectTransform>();
}

// A leaderboard row; the faction form shows the faction's name and size in place of the player.
ScrollerTileCellView* BuildRow(Engine::Transform* parent, const std::string& name) {
    Engine::GameObject* row = Box(name, parent, {0, 0}, {960, 100});
    auto* cell = row->AddComponent<ScrollerTileCellView>();
    auto* layout = row->AddComponent<Engine::LayoutElement>();
    // The same size as the box above. PopulateLeaderboard reads it from this element to set the
    // list's tile size, so the two must be changed together.
    layout->SetPreferredWidth(960);
    layout->SetPreferredHeight(100);
    auto* script = row->AddComponent<RBELeaderboardTileScript>();
    // The button covers the whole row and calls the row's own script, so each row opens the menu
    // for its own entry.
    row->AddComponent<Engine::Button>()->onClick.AddPersistentListener(script, "OnClick");
    Engine::GameObject* odd = Fill("OddRowBG", row->transform());
    Paint(odd, Engine::Color(0.2f, 0.22f, 0.3f));
    script->OddRowBG.Reset(odd);
    Engine::GameObject* me = Fill("MySelf", row->transform());
    Paint(me, Engine::Color(0.9f, 0.7f, 0.1f, 0.3f));
    // Starts hidden; RefreshOverlay turns it on for the player's row.
    me->SetActive(false);
    script->MySelfGroup.Reset(me);
    script->val_Rank.Reset(KeyLabel(Box("Rank", row->transform(), {-400, 0}, {120, 80}), "", 34));
    script->val_PrimaryName.Reset(KeyLabel(Box("Name", row->transform(), {-60, 18}, {520, 50}), "", 32));
    // Holds the faction name in an individual event and the level with the member count in a
    // faction one, as RBELeaderboardTileScript::Populate decides.
    script->val_SecondaryName.Reset(KeyLabel(Box("Faction", row->transform(), {-60, -26}, {520, 36}), "", 24));
    script->val_Score.Reset(KeyLabel(Box("Score", row->transform(), {360, 0}, {200, 80}), "", 34));
    Engine::GameObject* icon = Box("FactionIcon", row->transform(), {-320, 0}, {50, 50});
    Paint(icon, Engine::Color(0.8f, 0.3f, 0.2f));
    // Populate shows the icon for events that are not individual.
    icon->SetActive(false);
    script->factionIcon.Reset(icon);
    // The row is a pattern for the list to copy, not a row to be seen itself, so it stays
    // inactive.
    row->SetActive(false);
    return cell;
}

// Builds the reward track and the claim button and connects both to the screen. The track
// component sits on the holder and is given its parts one by one, so a part added here must also
// be assigned to a field of the track.
void BuildTrack(RBEEventDetailsController* screen, Engine::Transform* parent) {
    Engine::GameObject* holder = Box("MilestoneTrack", parent, {0, 120}, {1000, 360});
    auto* track = holder->AddComponent<MilestoneRewardTrack>();
    track->val_CurrentScore.Reset(KeyLabel(Box("Score", holder->transform(), {0, 140}, {600, 60}), "", 34));
    Engine::GameObject* viewport = Box("Viewport", holder->transform(), {0, -20}, {960, 240});
    Engine::GameObject* content = Box("Content", viewport->transform(), {0, 0}, {960, 240});
    // The bar and the reward grid share this content box, so they move together inside the
    // viewport.
    Engine::GameObject* bar = Box("Bar", content->transform(), {0, -60}, {900, 24});
    Paint(bar, Engine::Color(0.15f, 0.15f, 0.2f));
    // Both fills start with no width on a bar 900 wide. They are kept apart because the claimed
    // part and the part merely reached by the score have their own colours.
    Engine::GameObject* claimed = Box("ClaimedFill", bar->transform(), {0, 0}, {0, 24});
    Paint(claimed, Engine::Color(0.9f, 0.7f, 0.1f));
    Engine::GameObject* reached = Box("ScoreFill", bar->transform(), {0, 0}, {0, 24});
    Paint(reached, Engine::Color(0.3f, 0.7f, 0.3f));
    Engine::GameObject* grid = Box("Rewards", content->transform(), {0, 40}, {960, 140});
    track->MainContentViewport.Reset(RectOf(viewport));
    track->MainContent.Reset(RectOf(content));
    track->MainTrack.Reset(RectOf(bar));
    track->ClaimedFill.Reset(RectOf(claimed));
    track->UnClaimedFill.Reset(RectOf(reached));
    track->RewardTile_Grid.Reset(grid);

    // The tile pattern hangs from the holder, not from the grid, so it does not count among the
    // rewards there.
    track->RewardTile_Prefab.Reset(BuildMilestoneRewardTile(holder->transform()));

    // The button is a child of the page, outside the holder, and its click goes to the screen. The
    // track still gets references to it and its label, so the button has two users: moving or
    // replacing it means updating both.
    Engine::Button* claim = KeyButton("Claim", parent, {0, -160}, {320, 90}, "!!BUTTON_CLAIM", screen, "OnClickClaim");
    track->claimButton.Reset(claim);
    track->claimButtonLabel.Reset(claim->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>(true));
    screen->milestoneRewardTrack.Reset(track);
}

// Builds the whole object tree and fills in the controller's template fields. The order matters
// where a later part takes an earlier one, as the scoring section does with the score label and
// the track with its page.
Engine::GameObject* BuildScreen() {
    using Screen = RBEEventDetailsController;
    // Over the event list popup it is opened from.
    Engine::GameObject* root = ScreenRoot("RBEEventDetails", 11);
    // The background hangs from the root, beside the content, so the intro fade of the content
    // leaves it alone.
    Paint(Fill("Background", root->transform()), Engine::Color(0.06f, 0.08f, 0.14f));
    auto* screen = root->AddComponent<Screen>();
    Engine::GameObject* content = Fill("Content", root->transform());
    // PostPush checks this tween to decide who starts the score presentation, and FocusRoutine
    // waits for it. Without it the presentation would begin straight after the push.
    screen->IntroTween.Reset(Fade(content, root->transform(), "Intro", true, 0.2f, false));

    // The header, below the title strip.
    Engine::GameObject* header = Box("Header", content->transform(), {0, 440}, {1040, 300});
    screen->val_Title.Reset(KeyLabel(Box("EventName", header->transform(), {0, 100}, {900, 70}), "", 48));
    screen->userOrFactionName.Reset(
        KeyLabel(Box("PlayerName", header->transform(), {-230, 30}, {500, 50}), "", 32));
    screen->val_Timer.Reset(KeyLabel(Box("Timer", header->transform(), {290, 30}, {400, 50}), "", 30));
    Engine::GameObject* faction = Box("FactionIcon", header->transform(), {-490, 30}, {50, 50});
    Paint(faction, Engine::Color(0.8f, 0.3f, 0.2f));
    // Hidden until PopulateHeaderSection finds a faction event.
    faction->SetActive(false);
    screen->factionIcon.Reset(faction);
    Engine::GameObject* scores = Box("RankAndScore", header->transform(), {-60, -70}, {800, 90});
    screen->val_Rank.Reset(KeyLabel(Box("Rank", scores->transform(), {-200, 0}, {360, 80}), "", 40));
    screen->val_Score.Reset(KeyLabel(Box("Score", scores->transform(), {200, 0}, {360, 80}), "", 40));
    // Rank and score share one parent, so the header can hide both with a single switch when the
    // join button is needed.
    screen->mainScoreObject.Reset(scores);
    // Placed at the same spot as the rank and score block, {-60, -70}. PopulateHeaderSection shows
    // one of the two and hides the other, so they do not overlap.
    Engine::Button* join = KeyButton("JoinFaction", header->transform(), {-60, -70}, {420, 90},
                                     "!!ALLIANCE_JOINTHISFACTION", screen, "OnClickJoinFaction");
    join->gameObject()->SetActive(false);
    screen->joinFactionButtonObject.Reset(join->gameObject());
    Engine::Button* info = KeyButton("Info", header->transform(), {450, -70}, {90, 90}, "!!RBE_INFO", screen,
                                     "OnClickInfo");
    // The info button doubles as the anchor of its own tooltip.
    screen->toolTipRoot.Reset(info->gameObject());

    // The scoring section fills this area.
    screen->scoringSectionRoot.Reset(Box("ScoringSection", content->transform(), {0, 130}, {1040, 300}));
    // Takes the header's score label, so it must come after val_Score has been set. The size
    // repeats that of the area built above and has to follow it.
    screen->scoringSection.Reset(RBEScoringSection::Build(screen->scoringSectionRoot->transform(), {0, 0},
                                                          {1040, 300}, screen->val_Score.Get()));

    // The tabs and their contents.
    Engine::GameObject* tabBar = Box("Tabs", content->transform(), {0, -70}, {1040, 90});
    KeyButton("MilestonesTab", tabBar->transform(), {-260, 0}, {500, 84}, "!!RBE_TAB_MILESTONES", screen,
              "OnClickMilestonesTab");
    KeyButton("LeaderboardTab", tabBar->transform(), {260, 0}, {500, 84}, "!!RBE_TAB_LEADERBOARD", screen,
              "OnClickLeaderboardTab");
    Engine::GameObject* pages = Box("TabPages", content->transform(), {0, -540}, {1040, 820});
    Engine::GameObject* milestones = Fill("Milestones", pages->transform());
    Engine::GameObject* board = Fill("Leaderboard", pages->transform());
    // The screen opens on the milestones, so the board starts hidden. SwitchTab later flips the
    // two roots against each other and relies on exactly one being active.
    board->SetActive(false);
    screen->milestonesRoot.Reset(milestones);
    screen->leaderboardRoot.Reset(board);
    // Both switch tweens act on the common parent of the two pages, not on a single page. One pair
    // therefore serves both directions, and the pages can be exchanged between the two.
    screen->SwitchTabStartTween.Reset(Fade(pages, root->transform(), "SwitchTabStart", false, 0.12f, false));
    screen->SwitchTabFinishTween.Reset(Fade(pages, root->transform(), "SwitchTabFinish", true, 0.12f, false));
    // Acts on the milestone page alone. PlayClaimTweens rebuilds the track when it ends, and would
    // do nothing if this field were left empty.
    screen->shiftFameBGTween.Reset(Fade(milestones, root->transform(), "ShiftFameBG", true, 0.2f, false));

    BuildTrack(screen, milestones->transform());
    // Beside the claim, clear of the title strip at the screen's foot.
    KeyButton("ViewAllRewards", milestones->transform(), {380, -210}, {300, 80}, "!!RBE_VIEW_ALL_REWARDS", screen,
              "OnClickViewAllRewards");

    // The board and its rewards button stand between the tabs and the chat strip.
    Engine::GameObject* listObject = Box("LeaderboardList", board->transform(), {0, 215}, {1000, 370});
    listObject->AddComponent<Engine::ScrollRect>()->movementType = Engine::ScrollRect::MovementType::Clamped;
    auto* list = listObject->AddComponent<Engine::ListView>();
    auto* scroller = listObject->AddComponent<ScrollerController>();
    // The list view and its controller are separate components on one object; the controller needs
    // this link to reach the view.
    scroller->myScroller.Reset(list);
    screen->lbScrollers.Reset(scroller);
    KeyButton("RankRewards", board->transform(), {0, -20}, {420, 80}, "!!RBE_LEADERBOARD_REWARDS_TITLE", screen,
              "OnClickLeaderBoardRewards");
    // Both forms come from the same builder and have the same structure and size.
    // PopulateLeaderboard picks one by event type, and the script's Populate decides what the
    // labels say. They hang from the root, not from the list, so they are not taken for rows.
    screen->lbTilePlayerPrefab.Reset(BuildRow(root->transform(), "PlayerRow"));
    screen->lbTileFactionPrefab.Reset(BuildRow(root->transform(), "FactionRow"));
    return root;
}

} // namespace

void RBEEventDetailsController::RegisterTemplate() {
    // Makes a repeated call harmless: the template is registered once. BuildScreen is passed as a
    // function, so no object is built at this point.
    if (!Engine::Resources::HasTemplate(RBEEventDetailsController::kTemplatePath)) {
        Engine::Resources::RegisterTemplate(RBEEventDetailsController::kTemplatePath, BuildScreen);
    }
    // Maps the prefab name to the template path. try_emplace leaves an entry that already exists
    // as it is, so a path set earlier under this name wins.
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, RBEEventDetailsController::kTemplatePath);
}
