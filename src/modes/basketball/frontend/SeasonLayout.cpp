// The season's screens built in code: the season screen with its two tabs, the calendar entry,
// the standings row and the conference track, the playoffs bracket, the playoffs notice and the
// pre-match tab the play hub hosts.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "events/rewards/MilestoneRewardTrack.h"
#include "events/rewards/MilestoneRewardTrackLayout.h"
#include "modes/basketball/frontend/PlayPreMatchTabScreen.h"
#include "modes/basketball/frontend/SeasonScreens.h"
#include "teams/prematch/PreMatchTeamTile.h"
#include "teams/screens/FormationTile.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/ScreenRegistration.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/GenericTabButtonLayout.h"

using namespace ScreenLayout;

namespace {

// These paths and the title key are only used in RegisterTemplates, where each path is paired with
// a screen name and a build function. The two tab paths belong to pages that the season screen's
// tab bar finds by screen name, not by path.
constexpr const char* kSeasonPath = "UI/FrontEnd/PlaySeason";
constexpr const char* kCalendarPath = "UI/FrontEnd/PlayCalendarTab";
constexpr const char* kStandingsPath = "UI/FrontEnd/PlayStandingsTab";
constexpr const char* kPlayoffsNoticePath = "UI/Popups/SpecialNoticePlayoffs";
// One title key serves all four registrations, the notice popup included.
constexpr const char* kTitle = "NAV_TITLE_PLAY_SEASON";

const Engine::Color kPanel(0.08f, 0.1f, 0.16f);
const Engine::Color kRow(0.14f, 0.17f, 0.26f);
const Engine::Color kAlt(0.18f, 0.21f, 0.31f);
// The alpha of 0.35 lets the row colour beneath show through, so the same tint works over both
// kRow and kAlt.
const Engine::Color kHighlight(0.95f, 0.75f, 0.2f, 0.35f);

// Runs once while the program's statics are set up, before any screen is built; the bool exists
// only to give the lambda a place to run. Buttons in this code name their handler by text, as in
// KeyButton's last argument, so a name changed here must be changed at the button too. The
// compiler checks the method pointers but not the strings.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<PlaySeasonScreen>("OnClickCalendarTab", &PlaySeasonScreen::OnClickCalendarTab);
    Register<PlaySeasonScreen>("OnClickStandingsTab", &PlaySeasonScreen::OnClickStandingsTab);
    Register<PlaySeasonScreen>("Back", &PlaySeasonScreen::Back);
    Register<PlayStandingsTabScreen>("OnClickEastern", &PlayStandingsTabScreen::OnClickEastern);
    Register<PlayStandingsTabScreen>("OnClickWestern", &PlayStandingsTabScreen::OnClickWestern);
    Register<PlayStandingsTabScreen>("OnClickPlayoffs", &PlayStandingsTabScreen::OnClickPlayoffs);
    Register<PlayCalendarTile>("OnClickReplay", &PlayCalendarTile::OnClickReplay);
    Register<PlayPreMatchTabScreen>("OnClickPlay", &PlayPreMatchTabScreen::OnClickPlay);
    Register<PlayPreMatchTabScreen>("OnClickPlayCost", &PlayPreMatchTabScreen::OnClickPlayCost);
    Register<PlayPreMatchTabScreen>("OnClickViewLineups", &PlayPreMatchTabScreen::OnClickViewLineups);
    Register<PlayPreMatchTabScreen>("OnClickInfoButton", &PlayPreMatchTabScreen::OnClickInfoButton);
    Register<PlayPreMatchTabScreen>("OnClickEditTeams", &PlayPreMatchTabScreen::OnClickEditTeams);
    Register<PlayPreMatchTabScreen>("OnClickChangeFormation", &PlayPreMatchTabScreen::OnClickChangeFormation);
    Register<PlayPreMatchTabScreen>("OnClickSelectFormation", &PlayPreMatchTabScreen::OnClickSelectFormation);
    Register<SpecialNoticePlayoffsPopup>("OnClickReplayGames", &SpecialNoticePlayoffsPopup::OnClickReplayGames);
    Register<SpecialNoticePlayoffsPopup>("OnClickStartPlayoffs", &SpecialNoticePlayoffsPopup::OnClickStartPlayoffs);
    return true;
}();

// The cast gives null when the object's transform is not a RectTransform, and the callers here use
// the result without a check. Pass only UI objects, such as those made by Box or Fill.
Engine::RectTransform* Rect(Engine::GameObject* go) {
    return dynamic_cast<Engine::RectTransform*>(go->transform());
}

// A box that stacks its children from the top centre down, spacing apart. The layout is told not
// to control or stretch its children, so each row keeps the size it was built with; rows of 96
// with a spacing of 8 therefore start 104 apart.
Engine::GameObject* Column(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                           Engine::Vector2 size, float spacing) {
    Engine::GameObject* list = Box(name, parent, center, size);
    auto* column = list->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    column->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    column->SetSpacing(spacing);
    return list;
}

// A scroll view over a column: the view's box, and the column inside it.
Engine::ScrollRect* ScrollColumn(Engine::Transform* parent, Engine::Vector2 center, Engine::Vector2 size,
                                 float spacing, Engine::GameObject** columnOut) {
    Engine::GameObject* view = Box("Scroll", parent, center, size);
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    // Clamped stops the list at its ends instead of letting it spring past them. Only horizontal
    // movement is switched off, which leaves a vertical list.
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    scroll->horizontal = false;
    Engine::GameObject* column = Column("Column", view->transform(), {0, 0}, size, spacing);
    // The scroll view moves the column, so rows must be added to the column and not to the view.
    // Callers get the view as the result and the column through columnOut, which must not be null.
    scroll->SetContent(Rect(column));
    *columnOut = column;
    return scroll;
}

// One tab of a bar: its page's screen name (none for a bar that only switches its buttons), its
// caption and its button's name.
struct TabEntry {
    const char* page;
    const char* caption;
    const char* button;
};

// The bar's tabs, the first one on, with buttons generated into row.
void AddTabs(UITabManager* bar, Engine::GameObject* row, float spacing, const std::vector<TabEntry>& entries) {
    // The order of entries is the order of tab indices, and handlers such as OnClickStandingsTab
    // rely on it by passing a fixed index.
    for (const TabEntry& entry : entries) {
        auto tab = std::make_shared<UITabManager::TabConfig>();
        tab->tabScreenPrefabName = entry.page;
        tab->tabLocString = entry.caption;
        tab->tabInstanceName = entry.button;
        // Read before the push, so the list is empty only for the first tab and only that one
        // starts on. Entries added to a bar that already has tabs all start off.
        tab->isOn = bar->tabs.empty();
        bar->tabs.push_back(tab);
    }
    // The generator is handed the bar and not the entries, so the tabs must all be in the bar's
    // list by now.
    GenericTabButtonLayout::GenerateButtonsInto(bar, row, spacing);
}

// A slide of part's anchored position from its place to the offset, played by the group it
// returns (which takes no input lock); no duration snaps it there.
UITweenController* Slide(Engine::GameObject* part, Engine::Transform* holderParent, const std::string& name,
                         Engine::Vector3 to, float duration) {
    Engine::GameObject* holder = Engine::GameObject::Create(name, holderParent);
    holder->SetActive(false); // the group collects its tween when it wakes
    auto* controller = holder->AddComponent<UITweenController>();
    controller->DisableInput = false;
    auto* tween = holder->AddComponent<TweenPosition>();
    // The tween moves part, while the tween itself lives on the separate holder. Several slides
    // can therefore drive the same part, each played through its own controller.
    tween->target.Reset(Rect(part));
    tween->method = UITweener::Method::Linear;
    tween->duration = duration;
    // Each slide starts from zero, not from where the part happens to be. This suits a part whose
    // resting anchored position is zero, like the row's Anim, which fills its parent; a part
    // resting elsewhere would jump first.
    tween->from = Engine::Vector3(0, 0, 0);
    tween->to = to;
    // Waking the holder comes last, once the tween is there with its target, times and end points
    // set, so that the group finds it complete.
    holder->SetActive(true);
    return controller;
}

// One standings row in two layers. The background, the alternate colour and the highlight stay on
// the root, while rank, logo, name and figures sit under Anim, the part the swap tweens move. In a
// swap the contents slide and the coloured row stays put.
Engine::GameObject* Row(Engine::Transform* parent) {
    Engine::GameObject* root = Box("StandingsRow", parent, {0, 0}, {980, 96});
    auto* tile = root->AddComponent<StandingsRankTeamTile>();
    Paint(root, kRow);
    Engine::GameObject* alt = Fill("Alt", root->transform());
    // The tints cover the whole row, so they are taken out of raycasts; pointer input then reaches
    // the row's own image below them.
    Paint(alt, kAlt)->raycastTarget = false;
    tile->bb_Alt.Reset(alt);
    Engine::GameObject* highlight = Fill("Highlight", root->transform());
    Paint(highlight, kHighlight)->raycastTarget = false;
    tile->bg_Highlight.Reset(highlight);
    Engine::GameObject* anim = Fill("Anim", root->transform());
    tile->animRoot.Reset(anim);
    Engine::Transform* at = anim->transform();
    // The horizontal places from here on are shared with the header in BuildStandingsTab: team at
    // -100, wins at 180, losses at 290 and percent at 420. Move a column in both places or the
    // captions no longer stand over their figures.
    tile->val_Rank.Reset(BlankText("Rank", at, {-440, 0}, {80, 80}, 36));
    tile->img_TeamLogo.Reset(ArtImage("Logo", at, {-360, 0}, {72, 72}));
    tile->val_TeamName.Reset(BlankText("Team", at, {-100, 0}, {420, 80}, 34));
    tile->val_Wins.Reset(BlankText("Wins", at, {180, 0}, {100, 80}, 34));
    tile->val_Losses.Reset(BlankText("Losses", at, {290, 0}, {100, 80}, 34));
    tile->val_WinLoss.Reset(BlankText("Percent", at, {420, 0}, {140, 80}, 34));
    // A place up or down is a row and the table's gap (the end view's table); the reset snaps the
    // moving part home once the row has taken its new place.
    const float step = 96 + 6;
    // With a step of 102, SwapUp takes the contents from 0 to 102 and SwapDown from 0 to -102, in
    // 0.2 seconds each. ResetPos has both ends at zero and no duration, so it puts the contents
    // straight back.
    tile->swapUpLinearTween.Reset(Slide(anim, root->transform(), "SwapUp", {0, step, 0}, 0.2f));
    tile->swapDownLinearTween.Reset(Slide(anim, root->transform(), "SwapDown", {0, -step, 0}, 0.2f));
    tile->resetPosTween.Reset(Slide(anim, root->transform(), "ResetPos", {0, 0, 0}, 0));
    return root;
}

// Builds the bar with its two fills and three reward nodes, and gives back two things: the root
// object, which the tab lists among its conference parts, and through out the script that drives
// it.
Engine::GameObject* ConferenceTrack(Engine::Transform* parent, ConferenceRewardsTile** out) {
    Engine::GameObject* root = Box("ConferenceRewards", parent, {0, 470}, {980, 220});
    Paint(root, kRow);
    auto* tile = root->AddComponent<ConferenceRewardsTile>();
    Engine::GameObject* track = Box("Track", root->transform(), {0, -70}, {860, 16});
    Paint(track, Engine::Color(0.3f, 0.3f, 0.35f));
    tile->barTrack.Reset(Rect(track));
    Engine::GameObject* earned = Box("Earned", track->transform(), {0, 0}, {0, 16});
    // Both anchors and the pivot sit at the left middle of the track, so a change of width grows
    // the fill to the right only. The fill starts with width 0; a width of 430 would cover the
    // left half of the 860 wide track.
    Rect(earned)->SetAnchorMin({0, 0.5f});
    Rect(earned)->SetAnchorMax({0, 0.5f});
    Rect(earned)->SetPivot({0, 0.5f});
    Rect(earned)->SetAnchoredPosition({0, 0});
    Paint(earned, Engine::Color(0.35f, 0.75f, 1.0f));
    tile->barFillEarned.Reset(Rect(earned));
    // The same left-based set-up as the earned fill, but created after it, so the claimed part is
    // drawn over the earned part where the two overlap. Swapping the order would hide it.
    Engine::GameObject* claimed = Box("Claimed", track->transform(), {0, 0}, {0, 16});
    Rect(claimed)->SetAnchorMin({0, 0.5f});
    Rect(claimed)->SetAnchorMax({0, 0.5f});
    Rect(claimed)->SetPivot({0, 0.5f});
    Rect(claimed)->SetAnchoredPosition({0, 0});
    Paint(claimed, Engine::Color(0.95f, 0.8f, 0.25f));
    tile->barFillClaimed.Reset(Rect(claimed));
    Engine::GameObject* nodes = Box("Nodes", root->transform(), {0, 25}, {860, 150});
    // The nodes are switched on and resized here but not given a place along the track. Their
    // order in trackTiles is the order of creation.
    for (int i = 0; i < 3; ++i) {
        MilestoneRewardTrackTile* node = BuildMilestoneRewardTile(nodes->transform());
        node->gameObject()->SetActive(true);
        dynamic_cast<Engine::RectTransform*>(node->transform())->SetSizeDelta({200, 140});
        tile->trackTiles.emplace_back(node);
    }
    *out = tile;
    return root;
}

// A pairing box with two team slots. Index 0 of teamTiles is the top slot and index 1 the bottom
// one, so code that fills the tile must keep that order.
StandingsMatchupTile* Matchup(const std::string& name, Engine::Transform* parent, Engine::Vector2 at) {
    Engine::GameObject* root = Box(name, parent, at, {260, 130});
    Paint(root, kRow);
    auto* tile = root->AddComponent<StandingsMatchupTile>();
    for (int i = 0; i < 2; ++i) {
        // Centres at 32 and -32 with a height of 58 put the slots at 3 to 61 and -61 to -3. That
        // leaves a gap of 6 between them and a margin of 4 inside the 130 high box.
        Engine::GameObject* team = Box(i == 0 ? "Top" : "Bottom", root->transform(), {0, i == 0 ? 32.0f : -32.0f}, {250, 58});
        auto* script = team->AddComponent<StandingsMatchupTeamTile>();
        script->img_BG.Reset(Paint(team, kAlt));
        script->img_Bar.Reset(Paint(Box("Bar", team->transform(), {-118, 0}, {10, 54}), Engine::Color(0.5f, 0.5f, 0.5f)));
        script->img_Logo.Reset(ArtImage("Logo", team->transform(), {-80, 0}, {50, 50}));
        script->emptyLogo = Engine::Sprite::Create("UI_Playoffs_EmptyLogo", {64, 64});
        script->val_TeamCode.Reset(BlankText("Code", team->transform(), {10, 0}, {120, 50}, 28));
        script->val_Score.Reset(BlankText("Score", team->transform(), {95, 0}, {50, 50}, 28));
        tile->teamTiles.emplace_back(script);
    }
    // The marker spans 65 to 79, so it sits on the box's top edge at 65 and sticks out above it.
    // It starts off, and placing boxes closer together in the bracket has to allow for its height.
    Engine::GameObject* next = Box("Next", root->transform(), {0, 72}, {120, 14});
    Paint(next, kHighlight);
    next->SetActive(false);
    tile->nextMatchObj.Reset(next);
    return tile;
}

// The tab holds two views in the same area: conferenceObjs collects the reward track, header,
// playoff frame and list, and playoffObjs holds the bracket. A new part must go into the right
// list, or it would not be switched along with its view.
Engine::GameObject* BuildStandingsTab() {
    Engine::GameObject* root = Box("PlayStandingsTab", nullptr, {0, 0}, {1040, 1400});
    auto* tab = root->AddComponent<PlayStandingsTabScreen>();
    Engine::Transform* at = root->transform();
    // The sub-tab bar only switches its buttons: the tab swaps its own content (bound in Setup).
    Engine::GameObject* bar = Box("SubTabs", at, {0, 650}, {1020, 80});
    auto* subTabs = bar->AddComponent<UITabManager>();
    subTabs->tabSwitchingMethod = UITabManager::TabSwitchingMethod::indexedAction;
    AddTabs(subTabs, bar, 20,
            {{"", "!!STANDINGS_EASTERN", "EasternTab"},
             {"", "!!STANDINGS_WESTERN", "WesternTab"},
             {"", "!!STANDINGS_PLAYOFFS", "PlayoffsTab"}});
    tab->subTabs.Reset(subTabs);
    ConferenceRewardsTile* track = nullptr;
    tab->conferenceObjs.emplace_back(ConferenceTrack(at, &track));
    tab->conferenceRewardsTile.Reset(track);
    // Spans 290 to 350, between the reward track's lower edge at 360 and the list's top at 280. It
    // lies outside the scroll view, so the captions stay while the rows move.
    Engine::GameObject* header = Box("Header", at, {0, 320}, {980, 60});
    Engine::Transform* h = header->transform();
    KeyLabel(Box("Team", h, {-100, 0}, {420, 56}), "!!STANDINGS_TEAM", 28);
    KeyLabel(Box("W", h, {180, 0}, {100, 56}), "!!STANDINGS_WIN_LETTER", 28);
    KeyLabel(Box("L", h, {290, 0}, {100, 56}), "!!STANDINGS_LOSE_LETTER", 28);
    KeyLabel(Box("Pct", h, {420, 0}, {140, 56}), "!!STANDINGS_PERCENT", 28);
    tab->conferenceObjs.emplace_back(header);
    // Behind the view's top four rows: the conference's playoff places.
    Engine::GameObject* spots = Box("PlayoffsSpots", at, {0, 280 - 2 * (96 + 8)}, {1000, 4 * (96 + 8)});
    Paint(spots, Engine::Color(0.95f, 0.75f, 0.2f, 0.12f))->raycastTarget = false;
    tab->playoffsSpotsFrame.Reset(spots);
    tab->conferenceObjs.emplace_back(spots);
    Engine::GameObject* column = nullptr;
    // The centre at -300 and the height of 1160 put the list's top at -300 + 580 = 280, which the
    // playoff frame relies on.
    Engine::ScrollRect* scroll = ScrollColumn(at, {0, -300}, {1000, 1160}, 8, &column);
    tab->standingsScroller.Reset(scroll);
    tab->standingsGrid.Reset(column->transform());
    tab->conferenceObjs.emplace_back(scroll->gameObject());
    // The template row hangs on the tab's root and not in the column, so the layout does not count
    // it as a row and it is copied along with the tab.
    Engine::GameObject* prefab = StandingsRankTeamTile::BuildTemplate(at);
    tab->standingsPrefab.Reset(prefab->GetComponent<StandingsRankTeamTile>());

    Engine::GameObject* bracket = Box("Playoffs", at, {0, -40}, {1000, 1240});
    auto* bracketScroll = bracket->AddComponent<Engine::ScrollRect>();
    // The bracket scrolls sideways only, unlike the conference list.
    bracketScroll->vertical = false;
    Engine::GameObject* content = Box("Bracket", bracket->transform(), {0, 0}, {1000, 1200});
    bracketScroll->SetContent(Rect(content));
    tab->playoffsScroller.Reset(bracketScroll);
    Engine::Transform* b = content->transform();
    // East is on the left and West mirrors it on the right. The four first round boxes stand at
    // 450, 150, -150 and -450, and each later box is centred between the two that feed it: 300 is
    // midway between 450 and 150, and round three's 0 is midway between 300 and -300.
    for (int i = 0; i < 4; ++i) {
        tab->round1EasternMatchups.emplace_back(Matchup("R1East" + std::to_string(i), b, {-370, 450 - 300.0f * i}));
        tab->round1WesternMatchups.emplace_back(Matchup("R1West" + std::to_string(i), b, {370, 450 - 300.0f * i}));
    }
    for (int i = 0; i < 2; ++i) {
        // These columns overlap the first round's by 40 in width (-280 to -240 on the left), so
        // only the heights keep the boxes apart. The box at 300 begins at 235, just above the
        // marker of the box at 150, which ends at 229.
        tab->round2EasternMatchups.emplace_back(Matchup("R2East" + std::to_string(i), b, {-150, 300 - 600.0f * i}));
        tab->round2WesternMatchups.emplace_back(Matchup("R2West" + std::to_string(i), b, {150, 300 - 600.0f * i}));
    }
    tab->round3EasternMatchup.Reset(Matchup("R3East", b, {-150, 0}));
    tab->round3WesternMatchup.Reset(Matchup("R3West", b, {150, 0}));
    // The finals go low in the middle, from -585 to -455, inside the content's lower edge at -600.
    tab->finalsMatchup.Reset(Matchup("Finals", b, {0, -520}));
    // The bracket starts off, so the tab opens with the conference parts showing.
    bracket->SetActive(false);
    tab->playoffObjs.emplace_back(bracket);
    return root;
}

// Shared by the tile and the list's cell size, so that the two cannot drift apart.
constexpr float kCalendarTileHeight = 170;

// One calendar entry with two faces filling the same root: the game itself, and a notice with a
// line of text that starts off. Within the game face the base colour comes first, then the
// alternate colour, the dulling shade and the highlight, each drawn over the one before, with icon
// and texts on top.
Engine::GameObject* CalendarTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("CalendarTile", parent, {0, 0}, {980, kCalendarTileHeight});
    auto* tile = root->AddComponent<PlayCalendarTile>();
    // The list's cell component sits on the same object as the tile's script, as this object is
    // what the list controller receives as its cell prefab.
    root->AddComponent<ScrollerTileCellView>();
    Engine::GameObject* game = Fill("Calendar", root->transform());
    tile->Calendar_Root.Reset(game);
    Engine::Transform* g = game->transform();
    Engine::GameObject* base = Fill("Default", g);
    Paint(base, kRow)->raycastTarget = false;
    tile->BG_Default.Reset(base);
    Engine::GameObject* alt = Fill("Alt", g);
    Paint(alt, kAlt)->raycastTarget = false;
    tile->bg_Alt.Reset(alt);
    Engine::GameObject* dull = Fill("Dull", g);
    Paint(dull, Engine::Color(0, 0, 0, 0.35f))->raycastTarget = false;
    tile->BG_Dull.Reset(dull);
    Engine::GameObject* highlight = Fill("Highlight", g);
    Paint(highlight, kHighlight)->raycastTarget = false;
    tile->BG_Highlight.Reset(highlight);
    tile->img_TeamIcon.Reset(ArtImage("TeamIcon", g, {-420, 0}, {110, 110}));
    tile->val_GameName.Reset(BlankText("GameName", g, {-150, 30}, {400, 60}, 34));
    tile->val_WinOrLose.Reset(BlankText("WinOrLose", g, {-290, -40}, {80, 60}, 36));
    tile->val_Scores.Reset(BlankText("Scores", g, {-120, -40}, {240, 60}, 34));
    Engine::GameObject* items = Box("Items", g, {280, 0}, {380, 140});
    auto* row = items->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(10);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    row->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    tile->itemGrid.Reset(items->transform());
    // The button covers 200 to 460, within the item grid's 90 to 470, so the two share the right
    // side of the tile and would overlap if both had something to show.
    tile->buttonReplay.Reset(KeyButton("ButtonReplay", g, {330, 0}, {260, 100}, "!!REPLAY", tile, "OnClickReplay"));
    Engine::GameObject* notice = Fill("WinReq", root->transform());
    Paint(notice, Engine::Color(0.35f, 0.2f, 0.1f));
    tile->val_WinReq.Reset(BlankText("Text", notice->transform(), {0, 0}, {940, 120}, 38));
    notice->SetActive(false);
    tile->WinReq_Root.Reset(notice);
    return root;
}

Engine::GameObject* BuildCalendarTab() {
    Engine::GameObject* root = Box("PlayCalendarTab", nullptr, {0, 0}, {1040, 1400});
    auto* tab = root->AddComponent<PlayCalendarTabScreen>();
    // A recycling list: only the entries in view exist, made from the entry template.
    Engine::GameObject* view = Box("Scroll", root->transform(), {0, 0}, {1000, 1360});
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    scroll->horizontal = false;
    auto* list = view->AddComponent<Engine::ListView>();
    auto* controller = view->AddComponent<ScrollerController>();
    controller->myScroller.Reset(list);
    Engine::GameObject* entry = CalendarTile(root->transform());
    controller->SetCellViewPrefab(entry);
    // The cell is 10 higher than the tile, which gives the gap between entries: 170 + 10 = 180
    // from one to the next.
    controller->SetTileSize(980, kCalendarTileHeight + 10);
    tab->scroller.Reset(scroll);
    tab->scrollerController.Reset(controller);
    tab->calendarTile_Prefab.Reset(entry);
    return root;
}

// The season screen itself holds only a background, the tab bar and an empty parent for the pages.
// The pages are separate screens, found by the names given to AddTabs, so those names must be
// registered as RegisterTemplates does.
Engine::GameObject* BuildSeason() {
    Engine::GameObject* root = ScreenRoot("PlaySeason", 10);
    Paint(Fill("Background", root->transform()), kPanel);
    auto* screen = root->AddComponent<PlaySeasonScreen>();
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {1080, 1600});
    Engine::GameObject* bar = Box("TabBar", content->transform(), {0, 590}, {1040, 90});
    auto* tabs = bar->AddComponent<UITabManager>();
    Engine::GameObject* pages = Box("Pages", content->transform(), {0, -140}, {1040, 1400});
    tabs->tabScreenParent.Reset(pages->transform());
    // Kept off until PostPush switches it on, so pages placed under it do not become active before
    // the screen is pushed.
    pages->SetActive(false);
    AddTabs(tabs, bar, 40,
            {{PlayCalendarTabScreen::PREFAB_NAME, "!!SEASON_TAB_CALENDAR", "CalendarTab"},
             {PlayStandingsTabScreen::PREFAB_NAME, "!!SEASON_TAB_STANDINGS", "StandingsTab"}});
    screen->tabManager.Reset(tabs);
    return root;
}

// A dark shade over the full screen with a framed box on it. Only the frame fades in and out; the
// shade has no tween of its own here.
Engine::GameObject* BuildPlayoffsNotice() {
    Engine::GameObject* root = ScreenRoot("SpecialNoticePlayoffs", 30);
    Paint(Fill("Shade", root->transform()), Engine::Color(0, 0, 0, 0.7f));
    auto* popup = root->AddComponent<SpecialNoticePlayoffsPopup>();
    Engine::GameObject* frame = Box("Frame", root->transform(), {0, 0}, {900, 900});
    Paint(frame, kPanel);
    popup->frameRoot.Reset(frame);
    // Frame and content are the same object, so hiding one hides the other.
    popup->contentRoot.Reset(frame);
    KeyLabel(Box("Title", frame->transform(), {0, 340}, {840, 100}), "!!PLAYOFFS_NOTICE_TITLE", 56);
    KeyLabel(Box("Body", frame->transform(), {0, 120}, {840, 240}), "!!PLAYOFFS_NOTICE_DESC", 36);
    KeyButton("ReplayGames", frame->transform(), {-220, -320}, {380, 120}, "!!BUTTON_REPLAY_GAMES", popup,
              "OnClickReplayGames");
    KeyButton("StartPlayoffs", frame->transform(), {220, -320}, {380, 120}, "!!BUTTON_START_PLAYOFFS", popup,
              "OnClickStartPlayoffs");
    popup->AlsoOnIntroTween.Reset(Fade(frame, root->transform(), "AlsoOnIntro", true, 0.2f, false));
    popup->AlsoOnOutroTween.Reset(Fade(frame, root->transform(), "AlsoOnOutro", false, 0.2f, false));
    return root;
}

// Each side's tile is 470 wide; with x at -260 and 260 they cover -495 to -25 and 25 to 495,
// leaving 50 between them.
PreMatchTeamTile* TeamTile(const std::string& name, Engine::Transform* parent, float x) {
    Engine::GameObject* root = Box(name, parent, {x, 330}, {470, 300});
    Paint(root, kRow);
    auto* tile = root->AddComponent<PreMatchTeamTile>();
    Engine::Transform* t = root->transform();
    tile->teamLogo.Reset(ArtImage("Logo", t, {0, 80}, {120, 120}));
    tile->val_TeamCode.Reset(BlankText("TeamCode", t, {0, -10}, {440, 50}, 34));
    tile->val_UserName.Reset(BlankText("UserName", t, {0, -60}, {440, 44}, 28));
    tile->OVRStat.StatValue.Reset(BlankText("OVR", t, {-110, -115}, {200, 50}, 34));
    tile->val_FormationName.Reset(BlankText("Formation", t, {110, -115}, {220, 50}, 26));
    // The team's colour strip, drawn once the tile has a team with a colour.
    Engine::GameObject* bar = Box("TeamColour", t, {0, 140}, {470, 16});
    // White leaves a later team colour unaltered when it is set on the image. The strip is
    // disabled on the next line so that plain white does not show before then.
    tile->mainColorImages.emplace_back(Paint(bar, Engine::Color::white()));
    tile->mainColorImages.back()->SetEnabled(false);
    return tile;
}

} // namespace

// Builds the tab as sibling layers under one root: the main content, the formation flyout, the win
// requirement text and the playoffs text. Only the main content starts on. The tweens are made at
// the end, as they need the layers they fade.
PlayPreMatchTabScreen* PlayPreMatchTabScreen::Build(Engine::Transform* parent) {
    Engine::GameObject* root = Box("PreMatchTab", parent, {0, -60}, {1080, 1500});
    auto* tab = root->AddComponent<PlayPreMatchTabScreen>();
    Engine::GameObject* main = Fill("Main", root->transform());
    tab->MainContent.Reset(main);
    Engine::Transform* m = main->transform();
    // The overlay spans 540 to 700 and is created first, so the game name (605 to 675) and the
    // arena name (542 to 598) are drawn on it.
    tab->img_Overlay.Reset(ArtImage("Overlay", m, {0, 620}, {1000, 160}));
    tab->val_GameName.Reset(BlankText("GameName", m, {0, 640}, {1000, 70}, 46));
    tab->val_ArenaName.Reset(BlankText("ArenaName", m, {0, 570}, {1000, 56}, 32));
    tab->playerTeamTile.Reset(TeamTile("PlayerTeam", m, -260));
    tab->opponentTeamTile.Reset(TeamTile("OpponentTeam", m, 260));
    // The teams' colour strips, drawn once the teams are known.
    tab->colorize_PlayerTeam.emplace_back(Paint(Box("PlayerColour", m, {-260, 160}, {470, 12}), Engine::Color::white()));
    tab->colorize_OpponentTeam.emplace_back(Paint(Box("OpponentColour", m, {260, 160}, {470, 12}), Engine::Color::white()));
    tab->colorize_PlayerTeam.back()->SetEnabled(false);
    tab->colorize_OpponentTeam.back()->SetEnabled(false);
    tab->val_PlayerScore.Reset(BlankText("PlayerScore", m, {-260, 100}, {300, 90}, 64));
    tab->val_OpponentScore.Reset(BlankText("OpponentScore", m, {260, 100}, {300, 90}, 64));
    Engine::GameObject* rewards = Box("Rewards", m, {0, -60}, {900, 170});
    auto* row = rewards->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(12);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    row->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    tab->Rewards_Grid.Reset(rewards->transform());
    Engine::GameObject* winLoss = Box("WinLoss", m, {0, -190}, {600, 60});
    tab->val_PVPWin.Reset(BlankText("Win", winLoss->transform(), {-150, 0}, {280, 56}, 32));
    tab->val_PVPLoss.Reset(BlankText("Loss", winLoss->transform(), {150, 0}, {280, 56}, 32));
    winLoss->SetActive(false);
    tab->WinLoss_Root.Reset(winLoss);
    tab->changeFormationButton.Reset(
        KeyButton("ChangeFormation", m, {-270, -300}, {480, 100}, "!!BUTTON_CHANGE_FORMATION", tab, "OnClickChangeFormation"));
    KeyButton("EditTeams", m, {270, -300}, {480, 100}, "!!BUTTON_EDIT_TEAMS", tab, "OnClickEditTeams");
    KeyButton("Lineups", m, {-270, -420}, {480, 100}, "!!BUTTON_LINEUPS", tab, "OnClickViewLineups");
    Engine::Button* info = KeyButton("Info", m, {270, -420}, {480, 100}, "!!BUTTON_INFO", tab, "OnClickInfoButton");
    tab->infoButton.Reset(info->gameObject());
    tab->playButton.Reset(KeyButton("PlayButton", m, {0, -600}, {520, 150}, "!!BUTTON_PLAY", tab, "OnClickPlay"));
    // Built with the same place, size and caption as the plain play button, with a different
    // handler. The two must not be on together, so this one starts off and whoever shows it has to
    // hide the other.
    Engine::Button* cost = KeyButton("PlayCostButton", m, {0, -600}, {520, 150}, "!!BUTTON_PLAY", tab, "OnClickPlayCost");
    // A child of the cost button, so the price appears and disappears with it.
    tab->val_PlayCost.Reset(BlankText("Cost", cost->transform(), {0, -50}, {500, 44}, 26));
    cost->gameObject()->SetActive(false);
    tab->playCostButton.Reset(cost);

    // Hung on the root and not in the main content, so the fades of the main content leave it
    // alone. Being created later, it is drawn over the main content.
    Engine::GameObject* flyout = Box("FormationFlyout", root->transform(), {0, -100}, {1040, 420});
    Paint(flyout, kPanel);
    Engine::GameObject* grid = Box("Formations", flyout->transform(), {0, 20}, {1000, 300});
    auto* formations = grid->AddComponent<Engine::HorizontalLayoutGroup>();
    formations->SetSpacing(10);
    formations->SetChildForceExpandWidth(false);
    formations->SetChildForceExpandHeight(false);
    tab->FormationFlyoutGrid.Reset(grid->transform());
    // The template stays off and outside the grid, so the grid's layout does not give it a place
    // among the formations.
    Engine::GameObject* formationTile = FormationTile::BuildTemplate(root->transform());
    formationTile->SetActive(false);
    tab->FormationTilePrefab.Reset(formationTile);
    KeyButton("CloseFlyout", flyout->transform(), {0, -170}, {300, 70}, "!!BUTTON_OK", tab, "OnClickSelectFormation");
    // The tweens' holders hang on the root because the flyout is off while it is closed; a tween
    // inside it could not run to bring it back.
    tab->ShowFlyoutTween.Reset(Fade(flyout, root->transform(), "ShowFlyout", true, 0.2f, false));
    tab->HideFlyoutTween.Reset(Fade(flyout, root->transform(), "HideFlyout", false, 0.2f, true));
    flyout->SetActive(false);

    Engine::GameObject* winReq = Fill("WinReq", root->transform());
    tab->val_WinReq.Reset(BlankText("Text", winReq->transform(), {0, 200}, {1000, 120}, 44));
    winReq->SetActive(false);
    tab->WinReqContent.Reset(winReq);
    Engine::GameObject* playoffs = Fill("PlayoffsReady", root->transform());
    KeyLabel(Box("Text", playoffs->transform(), {0, 200}, {1000, 120}), "!!PLAYOFFS_NOTICE_TITLE", 44);
    playoffs->SetActive(false);
    tab->PlayoffsReadyContent.Reset(playoffs);
    // Five groups fade the same main content, so two of them must not play at once. Victory and
    // defeat are the same 0.3 second fade in, and SwapOutOpp and SwapInOpp fade the whole content,
    // not just the opponent's side.
    tab->PrevGameVictoryTween.Reset(Fade(main, root->transform(), "PrevGameVictory", true, 0.3f, false));
    tab->PrevGameDefeatTween.Reset(Fade(main, root->transform(), "PrevGameDefeat", true, 0.3f, false));
    tab->SwapOutOppTween.Reset(Fade(main, root->transform(), "SwapOutOpp", false, 0.3f, false));
    tab->SwapInOppTween.Reset(Fade(main, root->transform(), "SwapInOpp", true, 0.3f, false));
    tab->SwapOutGameTween.Reset(Fade(main, root->transform(), "SwapOutGame", false, 0.3f, false));
    // These two fade in the other layers, which start off. Each follows on from SwapOutGame having
    // faded the main content, since the layers cover the same area.
    tab->SwapInWinReqTween.Reset(Fade(winReq, root->transform(), "SwapInWinReq", true, 0.3f, false));
    tab->SwapInPlayoffsReadyTween.Reset(Fade(playoffs, root->transform(), "SwapInPlayoffsReady", true, 0.3f, false));
    return tab;
}

// Hands back the row switched off, so the template itself is not seen. Whoever copies it must
// switch the copy on.
Engine::GameObject* StandingsRankTeamTile::BuildTemplate(Engine::Transform* parent) {
    Engine::GameObject* row = Row(parent);
    row->SetActive(false);
    return row;
}

// ---- the season screen ------------------------------------------------------------------------------------

void PlaySeasonScreen::RegisterTemplates() {
    using ScreenRegistration::Register;
    // The two tab pages are registered in the same way as full screens, because the tab bar asks
    // for them by these names.
    Register(PREFAB_NAME, kSeasonPath, kTitle, &BuildSeason);
    Register(PlayCalendarTabScreen::PREFAB_NAME, kCalendarPath, kTitle, &BuildCalendarTab);
    Register(PlayStandingsTabScreen::PREFAB_NAME, kStandingsPath, kTitle, &BuildStandingsTab);
    Register(SpecialNoticePlayoffsPopup::prefabName, kPlayoffsNoticePath, kTitle, &BuildPlayoffsNotice);
}

void PlaySeasonScreen::PushPlaySeason() {
    // Registration comes before the push, so the name is known when the queue gets to it. It runs
    // on every call, even when there is no UIManager and nothing is pushed.
    RegisterTemplates();
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(PREFAB_NAME, std::make_shared<ScreenInfo>());
    }
}

void PlaySeasonScreen::Setup() {
    if (tabManager) {
        // The bar takes its data from this screen, so the screen has to be set as provider before
        // the tabs are used.
        tabManager->SetDataProvider(this);
    }
}

void PlaySeasonScreen::PostPush() {
    UIScreen::PostPush();
    if (tabManager && tabManager->tabScreenParent) {
        // Undoes the SetActive(false) from BuildSeason, after the base class has finished its own
        // part of the push.
        tabManager->tabScreenParent->gameObject()->SetActive(true);
    }
}

void PlaySeasonScreen::OnFocus() {
    if (tabManager) {
        // The tabs gain focus before the screen does and, in OnLostFocus, lose it after the
        // screen, so the two methods mirror each other.
        tabManager->OnFocus();
    }
    UIScreen::OnFocus();
}

void PlaySeasonScreen::OnLostFocus() {
    UIScreen::OnLostFocus();
    if (tabManager) {
        tabManager->OnLostFocus();
    }
}

void PlaySeasonScreen::OnClickCalendarTab() {
    if (tabManager) {
        // Index 0 is the first entry given to AddTabs in BuildSeason, the calendar.
        tabManager->OnClickTab(0, false);
    }
}

void PlaySeasonScreen::OnClickStandingsTab() {
    if (tabManager) {
        tabManager->OnClickTab(1, false);
    }
}

// Every part is copied with its screen's template.
static_assert(std::is_copy_constructible_v<PlaySeasonScreen> && std::is_copy_constructible_v<PlayCalendarTabScreen> &&
                  std::is_copy_constructible_v<PlayStandingsTabScreen> && std::is_copy_constructible_v<PlayCalendarTile> &&
                  std::is_copy_constructible_v<StandingsRankTeamTile> && std::is_copy_constructible_v<ConferenceRewardsTile> &&
                  std::is_copy_constructible_v<StandingsMatchupTile> && std::is_copy_constructible_v<SpecialNoticePlayoffsPopup>,
              "screen parts are copied with their templates");
