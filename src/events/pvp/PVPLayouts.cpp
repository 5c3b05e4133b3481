// The templates of the PVP screens and their rows.
#include <memory>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/AnimationCurve.h"
#include "events/pvp/PVPMilestoneRewardTileScript.h"
#include "events/pvp/PVPScreens.h"
#include "events/rewards/MilestoneRewardTrack.h"
#include "events/rewards/MilestoneRewardTrackLayout.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/screens/UITabManager.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/GenericTabButtonLayout.h"

namespace {

using namespace ScreenLayout;

// Builds the PVP screens in code and lists the click handlers their buttons call by name. Each
// builder makes a tree of objects, adds the screen's script to the root and stores the child
// objects in the script's fields; smaller builders supply the rows, tiles and lists. This
// initialiser runs during static initialisation, and its bool exists only to give the lambda
// something to initialise. KeyButton and AddPersistentListener take handlers as strings, so a name
// used further down has to match one given here letter for letter: the compiler can't catch a
// mismatch. RegisterTemplates then files each builder under a path and a prefab name.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    // The cast fixes the signature to no arguments and no result, so the address stays unambiguous
    // even when the name has overloads.
    Register<PVPHubPanel>("OnClickOffensiveSS",
                          static_cast<void (PVPHubPanel::*)()>(&PVPHubPanel::OnClickOffensiveSS));
    Register<PVPHubPanel>("OnClickDefensiveSS", &PVPHubPanel::OnClickDefensiveSS);
    Register<PVPHubPanel>("OnClickPrizes", &PVPHubPanel::OnClickPrizes);
    Register<PVPHubPanel>("OnClickMilestoneRewards", &PVPHubPanel::OnClickMilestoneRewards);
    Register<PVPHubPanel>("OnClickTournamentRules", &PVPHubPanel::OnClickTournamentRules);
    Register<PVPHubPanel>("OnClickLeaderboards", &PVPHubPanel::OnClickLeaderboards);
    Register<PVPHubPanel>("OnClickRewardTab", &PVPHubPanel::OnClickRewardTab);
    Register<PVPHubPanel>("OnClickBattleLogTab", &PVPHubPanel::OnClickBattleLogTab);
    Register<PVPHubPanel>("OnClickLeaderboardTab", &PVPHubPanel::OnClickLeaderboardTab);
    // Belongs to the reward track, not to a PVP screen; BuildHub's TrackClaim button calls it by
    // this name.
    Register<MilestoneRewardTrack>("OnClickClaim", &MilestoneRewardTrack::OnClickClaim);
    Register<PVPLeagueTileScript>("OnClickLeaderboard", &PVPLeagueTileScript::OnClickLeaderboard);
    Register<PVPLeaderboardRewardController>("OnClickInfo", &PVPLeaderboardRewardController::OnClickInfo);
    Register<PVPLeagueTileScript>("OnClickPrizes", &PVPLeagueTileScript::OnClickPrizes);
    Register<PVPBattleLogTileScript>("OnClickRevenge", &PVPBattleLogTileScript::OnClickRevenge);
    Register<PVPBattleLogTileScript>("OnClickBack", &PVPBattleLogTileScript::OnClickBack);
    Register<PVPBattleLogList>("OnClickImproveKarts", &PVPBattleLogList::OnClickImproveKarts);
    Register<PVPLeaderboardList>("OnClickGlobal", &PVPLeaderboardList::OnClickGlobal);
    Register<PVPLeaderboardList>("OnClickFindMe", &PVPLeaderboardList::OnClickFindMe);
    Register<PVPLeaderboardList>("OnClickFaction", &PVPLeaderboardList::OnClickFaction);
    Register<PVPLeaderboardList>("OnClickTop", &PVPLeaderboardList::OnClickTop);
    Register<PVPLeaderboardList>("OnClickPrizes", &PVPLeaderboardList::OnClickPrizes);
    Register<PVPLeaderboardTileScript>("OnClick", &PVPLeaderboardTileScript::OnClick);
    Register<PVPLeaderboardController>("OnClickTournamentTab", &PVPLeaderboardController::OnClickTournamentTab);
    Register<PVPLeaderboardController>("OnClickFeudTab", &PVPLeaderboardController::OnClickFeudTab);
    // The two OnShow handlers are fired by the tab bar, not by a button: BuildLeaderboard takes
    // their names from its shows array and adds each to a tab's showEvent.
    Register<PVPLeaderboardController>("OnShowTournamentTab", &PVPLeaderboardController::OnShowTournamentTab);
    Register<PVPLeaderboardController>("OnShowFeudTab", &PVPLeaderboardController::OnShowFeudTab);
    Register<PVPLeaderboardController>("OnClickFeudFactions", &PVPLeaderboardController::OnClickFeudFactions);
    Register<PVPLeaderboardController>("OnClickFeudMembers", &PVPLeaderboardController::OnClickFeudMembers);
    Register<PVPBattleLogController>("OnClickOffTab", &PVPBattleLogController::OnClickOffTab);
    Register<PVPBattleLogController>("OnClickDefTab", &PVPBattleLogController::OnClickDefTab);
    Register<PVPBattleLogController>("OnClickBack", &PVPBattleLogController::OnClickBack);
    return true;
}();

// Each path is the key under which Register files a builder. The milestone screen has no constant
// in this group, because its path is kTemplatePath in its own class.
constexpr const char* kHubPath = "UI/FrontEnd/PVPHub";
constexpr const char* kLeaderboardPath = "UI/FrontEnd/PVPLeaderboard";
constexpr const char* kBattleLogPath = "UI/FrontEnd/PVPBattleLog";
constexpr const char* kLeagueRewardsPath = "UI/Popups/PVPLeaderboardRewards";
constexpr const char* kRulesPath = "UI/Popups/PVPTournamentRules";

const Engine::Color kPanel(0.13f, 0.15f, 0.22f);

Engine::TextLabel* Text(const char* name, Engine::Transform* parent, Engine::Vector2 at, Engine::Vector2 size,
                        int font = 30) {
    // The label starts empty and sits on a box of its own, so hiding or fading the label's object
    // takes the whole text with it. Fixed captions go through KeyLabel or KeyButton instead, which
    // take a text key.
    return Label(Box(name, parent, at, size), "", font);
}

// How far the league tile slides out of its place, and how long a slide takes.
constexpr float kTileSlide = 1200.0f;
constexpr float kTileSlideSeconds = 0.4f;

// A group that moves the tile along x from fromX to toX (its y kept).
UITweenController* TileSlide(Engine::GameObject* tile, const char* name, float fromX, float toX, float y) {
    // The holder is a child of the tile, but the tween's target is the tile itself, so one tile
    // can carry four separate slides, each with its own group and name.
    Engine::GameObject* holder = Engine::GameObject::Create(name, tile->transform());
    // Keep this before the AddComponent calls. If the holder were active, the group would wake as
    // soon as it was added, before the TweenPosition exists, and would collect nothing.
    holder->SetActive(false); // the group collects its tweens when it wakes
    auto* group = holder->AddComponent<UITweenController>();
    group->DisableInput = false;
    auto* move = holder->AddComponent<TweenPosition>();
    move->target.Reset(dynamic_cast<Engine::RectTransform*>(tile->transform()));
    move->duration = kTileSlideSeconds;
    move->method = UITweener::Method::EaseInOut;
    // Both ends are fixed when the tile is built; they aren't read from where the tile stands when
    // the slide starts. A tile that is later put somewhere else would still be carried to the
    // place it was built for.
    move->from = Engine::Vector3(fromX, y, 0);
    move->to = Engine::Vector3(toX, y, 0);
    // Turned on only once the tween has its target, duration and ends. Under a parent that is
    // switched off, such as the hub's Templates box, the group still waits until a copy stands
    // under an active parent.
    holder->SetActive(true);
    return group;
}

// Makes the league tile for three users: the hub's prefab, the leaderboard screen's title and
// MakeLeagueTile. It returns the tile switched on, so a caller that wants a hidden template has to
// put it under an inactive parent, as BuildHub does.
PVPLeagueTileScript* BuildLeagueTile(Engine::Transform* parent, Engine::Vector2 at) {
    Engine::GameObject* root = Box("LeagueTile", parent, at, {900, 260});
    auto* tile = root->AddComponent<PVPLeagueTileScript>();
    // The tile's own background is an entry in the tint list, so code that tints through this list
    // recolours the whole panel.
    tile->ColorTintList.emplace_back(Paint(root, kPanel));
    Engine::Transform* t = root->transform();
    tile->LeagueNumber.Reset(Text("LeagueNumber", t, {-260, 90}, {340, 50}, 28));
    // The gem sits behind the league's name; the icon between the texts and the prizes.
    tile->LeagueNameBG.Reset(ArtImage("LeagueNameBG", t, {-260, 35}, {340, 60}));
    tile->LeagueName.Reset(Text("LeagueName", t, {-260, 35}, {340, 60}, 36));
    tile->LeagueIcon.Reset(ArtImage("LeagueIcon", t, {-40, 40}, {80, 80}));
    tile->FameRange.Reset(Text("FameRange", t, {-260, -25}, {340, 50}, 30));
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject* award =
            Box("Award" + std::to_string(i + 1), t, {60.0f + 130.0f * float(i), 40}, {120, 80});
        Paint(award, Engine::Color(0.2f, 0.22f, 0.3f));
        // Every award slot starts hidden, so a league with fewer than three prizes shows no blank
        // boxes; whoever fills a slot has to switch it on.
        award->SetActive(false);
        tile->AwardParents.emplace_back(award);
    }
    Engine::Button* board = KeyButton("LeaderboardButton", t, {-200, -95}, {300, 60},
                                      "!!PVP_BUTTON_LEADERBOARDS", tile, "OnClickLeaderboard");
    // This field keeps the button's object, while PrizesButton below is given the button component
    // itself.
    tile->LeaderboardButton.Reset(board->gameObject());
    tile->PrizesButton.Reset(
        KeyButton("PrizesButton", t, {200, -95}, {300, 60}, "!!PVP_BUTTON_PRIZES", tile, "OnClickPrizes"));
    // The four slides share the resting place at.x. With at.x = 0, the entries run from -1200 or
    // 1200 to 0 and the exits from 0 to -1200 or 1200. After an exit the tile stays out there
    // until an entry, or other code, brings it back.
    tile->EnterFromLeftTween.Reset(TileSlide(root, "EnterFromLeft", at.x - kTileSlide, at.x, at.y));
    tile->EnterFromRightTween.Reset(TileSlide(root, "EnterFromRight", at.x + kTileSlide, at.x, at.y));
    tile->ExitLeftTween.Reset(TileSlide(root, "ExitLeft", at.x, at.x - kTileSlide, at.y));
    tile->ExitRightTween.Reset(TileSlide(root, "ExitRight", at.x, at.x + kTileSlide, at.y));
    tile->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    return tile;
}

// The opponent's character card of a battle-log row: portrait, class band and icons; its name and
// shards are hidden on the row.
Engine::GameObject* BuildOpponentCard(Engine::Transform* parent) {
    Engine::GameObject* root = Box("OppCharacterTile", parent, {0, 0}, {90, 100});
    // Two scripts work on this one card: WrestlerTileScript on the root and
    // PVPBattleLogTileCharacterTileScript on the frame below it. They share the portrait and both
    // icons.
    auto* card = root->AddComponent<WrestlerTileScript>();
    Engine::Transform* t = root->transform();
    // The small tile under the card: the frame in the class colour and the power, over the card's
    // own portrait and icons.
    Engine::GameObject* frame = Box("Frame", t, {0, 0}, {90, 100});
    auto* small = frame->AddComponent<PVPBattleLogTileCharacterTileScript>();
    small->CharacaterFrame.Reset(Paint(frame, Engine::Color(0.25f, 0.27f, 0.35f)));
    card->ClassColorize.emplace_back(Paint(Box("ClassBand", t, {0, 45}, {90, 10}), Engine::Color::white()));
    card->WrestlerPortrait.Reset(Paint(Box("Portrait", t, {0, -5}, {80, 80}), Engine::Color::white()));
    // The portrait and the icons start disabled, so their plain white paint isn't seen before
    // something has been loaded into them and enabled.
    card->WrestlerPortrait->SetEnabled(false);
    card->classIcon.Reset(Paint(Box("ClassIcon", t, {-30, 25}, {24, 24}), Engine::Color::white()));
    card->classIcon->SetEnabled(false);
    card->img_TierIcon.Reset(Paint(Box("Tier", t, {30, 25}, {28, 24}), Engine::Color::white()));
    card->img_TierIcon->SetEnabled(false);
    // These are the same image components the card holds, not second ones. A sprite, colour or
    // enabled flag set through one script shows through the other, so the two must not be made to
    // disagree. The images have to exist before this point.
    small->CharacaterPortrait = card->WrestlerPortrait;
    small->img_ClassIcon = card->classIcon;
    small->img_TierIcon = card->img_TierIcon;
    small->Val_Power.Reset(Text("Power", t, {0, -38}, {80, 22}, 18));
    Engine::GameObject* nameShards = Box("NameShards", t, {0, -40}, {90, 20});
    card->nameShardGroup.Reset(nameShards);
    // The name label sits on the NameShards box itself, so switching that one object off hides the
    // name together with anything placed under the box.
    card->val_Name.Reset(Label(nameShards, "", 16));
    nameShards->SetActive(false);
    // The card is a template held in OppCharacterTileTemplate, and it is switched off so that the
    // original never shows on the row. The visible card's place is the separate OppPortrait box,
    // which has the same 90 by 100 size.
    root->SetActive(false);
    return root;
}

// The columns are packed tightly across a row 960 wide, from -480 to 480. The portrait covers -225
// to -135, the opponent's name -125 to 65, the delta 180 to 280 and the revenge button 290 to 410.
// Widening one column means moving its neighbours.
PVPBattleLogTileScript* BuildLogRow(Engine::Transform* parent) {
    Engine::GameObject* root = Box("BattleLogRow", parent, {0, 0}, {960, 110});
    Paint(root, kPanel);
    auto* row = root->AddComponent<PVPBattleLogTileScript>();
    Engine::Transform* t = root->transform();
    Engine::GameObject* win = Box("WinGroup", t, {-440, 0}, {50, 90});
    Paint(win, Engine::Color(0.3f, 0.8f, 0.4f));
    row->WinGroup.Reset(win);
    // Stands in exactly the same place as WinGroup, so only one of the two should be on for a
    // given battle.
    Engine::GameObject* lose = Box("LoseGroup", t, {-440, 0}, {50, 90});
    Paint(lose, Engine::Color(0.85f, 0.3f, 0.3f));
    row->LoseGroup.Reset(lose);
    row->WinLossText.Reset(Text("WinLoss", t, {-320, 25}, {180, 44}, 26));
    row->BattleDayTime.Reset(Text("Age", t, {-320, -25}, {180, 40}, 20));
    // The opponent's first character, between the result and the opponent's name.
    Engine::GameObject* blade = Box("OppPortrait", t, {-180, 0}, {90, 100});
    row->OppPortraitBladeGroup.Reset(blade);
    row->OppCharacterTileTemplate.Reset(BuildOpponentCard(t));
    row->PlayerName.Reset(Text("Opponent", t, {-30, 25}, {190, 44}, 26));
    row->LeagueName.Reset(Text("League", t, {-30, -25}, {190, 40}, 22));
    row->RankPoint.Reset(Text("OpponentElo", t, {120, 25}, {100, 44}, 26));
    row->UserRankPoint.Reset(Text("MyElo", t, {120, -25}, {100, 40}, 22));
    row->FamePointDelta.Reset(Text("Delta", t, {230, 0}, {100, 50}, 28));
    Engine::Button* revenge =
        KeyButton("RevengeButton", t, {350, 0}, {120, 80}, "!!PVP_BUTTON_REVENGE", row, "OnClickRevenge");
    row->RevengeButton.Reset(revenge->gameObject());
    // A small back at the row's right edge, under the unread badge and clear of the revenge button.
    KeyButton("BackButton", t, {445, -22}, {60, 44}, "!!BUTTON_BACK", row, "OnClickBack");
    row->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    Engine::GameObject* badge = Box("Unread", t, {460, 40}, {25, 25});
    badge->AddComponent<StackBubbleSpawner>();
    // The row keeps the badge's object here, whereas BuildLogList stores the spawner component for
    // its karts badge.
    row->Stack.Reset(badge);
    return row;
}

// Makes a coloured mark that starts hidden. Marks that exclude each other can therefore share one
// position, and the row's script switches on the one that applies.
Engine::GameObject* RowMark(const char* name, Engine::Transform* parent, Engine::Vector2 at,
                            Engine::Vector2 size, Engine::Color color) {
    Engine::GameObject* mark = Box(name, parent, at, size);
    Paint(mark, color);
    mark->SetActive(false);
    return mark;
}

PVPLeaderboardTileScript* BuildBoardRow(Engine::Transform* parent) {
    Engine::GameObject* root = Box("BoardRow", parent, {0, 0}, {960, 80});
    Paint(root, kPanel);
    auto* row = root->AddComponent<PVPLeaderboardTileScript>();
    // The button is on the row's root, so the whole row takes the click, not just its name or
    // rank.
    root->AddComponent<Engine::Button>()->onClick.AddPersistentListener(row, "OnClick");
    Engine::Transform* t = root->transform();
    row->OddRowBG.Reset(RowMark("OddRowBG", t, {0, 0}, {960, 80}, Engine::Color(0.17f, 0.19f, 0.27f)));
    row->Rank.Reset(Text("Rank", t, {-420, 0}, {100, 60}, 30));
    row->PlayerName.Reset(Text("Name", t, {-180, 0}, {360, 60}, 30));
    row->UserAlliance.Reset(Text("Faction", t, {120, 0}, {220, 60}, 24));
    // The two score icons share one place, because a board counts either fame or feud points; just
    // one of them should be on at a time.
    row->PointIconFameScore.Reset(
        RowMark("FameScoreIcon", t, {230, 0}, {30, 30}, Engine::Color(1.0f, 0.6f, 0.2f)));
    row->PointIconFeudScore.Reset(
        RowMark("FeudScoreIcon", t, {230, 0}, {30, 30}, Engine::Color(0.6f, 0.4f, 1.0f)));
    row->RankPoint.Reset(Text("Elo", t, {300, 0}, {120, 60}, 28));
    // Up, down and even also share one place, at the right end of the row, and all start hidden. A
    // row without a known rank change can leave all three off.
    row->RankUpObject.Reset(RowMark("RankUp", t, {455, 0}, {24, 24}, Engine::Color(0.3f, 0.85f, 0.4f)));
    row->RankDownObject.Reset(RowMark("RankDown", t, {455, 0}, {24, 24}, Engine::Color(0.9f, 0.3f, 0.3f)));
    row->RankEvenObject.Reset(RowMark("RankEven", t, {455, 0}, {24, 8}, Engine::Color(0.7f, 0.7f, 0.7f)));
    Engine::GameObject* you = Box("You", t, {-470, 0}, {16, 70});
    Paint(you, Engine::Color(1.0f, 0.8f, 0.2f));
    row->YouMark.Reset(you);
    return row;
}

// A recycling list of one cell template (set by the caller) whose cells are tileSize apart.
ScrollerController* RecyclingList(const char* name, Engine::Transform* parent, Engine::Vector2 at,
                                  Engine::Vector2 size, Engine::Vector2 tileSize) {
    Engine::GameObject* listObject = Box(name, parent, at, size);
    // The scroll area, the list and the scroller all sit on one object. Callers rely on this when
    // they fade or drag the rows through scroller->gameObject().
    listObject->AddComponent<Engine::ScrollRect>()->movementType = Engine::ScrollRect::MovementType::Clamped;
    auto* list = listObject->AddComponent<Engine::ListView>();
    auto* scroller = listObject->AddComponent<ScrollerController>();
    scroller->myScroller.Reset(list);
    // The size is the step from cell to cell, gap included, and not the size of the drawn row. A
    // board row 80 high is given 88, so rows are drawn with 8 units between them.
    scroller->SetTileSize(tileSize);
    return scroller;
}

// The board buttons, for a screen that shows some of them by board.
struct BoardButtons {
    // Plain pointers into the tree that was just built: the struct owns nothing, and they stay
    // null until BuildBoardList fills them.
    Engine::GameObject* bar = nullptr;
    Engine::GameObject* findMe = nullptr;
    Engine::GameObject* top = nullptr;
};

PVPLeaderboardList* BuildBoardList(Engine::GameObject* holder, Engine::Vector2 at, float height,
                                   BoardButtons* buttonsOut = nullptr) {
    auto* list = holder->AddComponent<PVPLeaderboardList>();
    Engine::Transform* t = holder->transform();
    Engine::GameObject* bar = Box("BoardButtons", t, at, {960, 80});
    Engine::Transform* b = bar->transform();
    KeyButton("Global", b, {-360, 0}, {230, 80}, "!!PVP_BOARD_GLOBAL", list, "OnClickGlobal");
    Engine::Button* findMe =
        KeyButton("FindMe", b, {-120, 0}, {230, 80}, "!!PVP_BOARD_FIND_ME", list, "OnClickFindMe");
    KeyButton("Faction", b, {120, 0}, {230, 80}, "!!PVP_BOARD_FACTION", list, "OnClickFaction");
    Engine::Button* top =
        KeyButton("TopPlayers", b, {360, 0}, {230, 80}, "!!PVP_BOARD_TOP_PLAYERS", list, "OnClickTop");
    // Filled only on request. The leaderboard screen asks, since it shows and hides these buttons
    // by board; the hub passes nothing and leaves them to the list.
    if (buttonsOut) {
        *buttonsOut = {bar, findMe->gameObject(), top->gameObject()};
    }
    list->MyRankText.Reset(Text("MyRank", t, {at.x - 120, at.y - 70}, {600, 50}, 28));
    list->RewardsButtonRoot.Reset(
        KeyButton("Prizes", t, {at.x + 330, at.y - 70}, {240, 56}, "!!PVP_BUTTON_PRIZES", list, "OnClickPrizes")
            ->gameObject());
    // Has to equal the height BuildBoardRow gives its root. If only one of them changes, rows
    // overlap or drift apart.
    constexpr float kBoardRowHeight = 80;
    ScrollerController* scroller =
        RecyclingList("Rows", t, {at.x, at.y - 110 - height / 2}, {960, height}, {960, kBoardRowHeight + 8});
    Engine::GameObject* rows = scroller->gameObject();
    // A drag on the rows stops the glide to the player's row.
    rows->AddComponent<AuxBeginDrag>();
    list->Scrollers.Reset(scroller);
    list->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    // The fades act on the rows' object alone. The buttons, the rank line and the empty message
    // are its siblings, so they stay as they are while the rows change.
    list->boardHideTween.Reset(Fade(rows, t, "BoardHideTween", false, 0.15f, false));
    list->boardShowTween.Reset(Fade(rows, t, "BoardShowTween", true, 0.15f, false));
    // Eases in and out on its way to the player's row.
    list->scrollMoveCurve = Engine::AnimationCurve{{0, 0, 0, 0}, {1, 1, 0, 0}};
    Engine::GameObject* empty = Box("Empty", t, {at.x, at.y - 200}, {800, 60});
    KeyLabel(empty, "!!PVP_BOARD_EMPTY", 28);
    // Hidden at first, because it lies over the rows' area and should appear only when a board
    // turns out to have no entries.
    empty->SetActive(false);
    list->EmptyListObject.Reset(empty);
    PVPLeaderboardTileScript* row = BuildBoardRow(t);
    // The cell component is added here rather than in BuildBoardRow, which makes only the row. It
    // goes on before the row is handed over as the cell prefab, so cells made from the row carry
    // it too.
    row->gameObject()->AddComponent<ScrollerTileCellView>();
    // The template stays in the tree next to the list. Switched off, it doesn't show as a stray
    // row in the middle of the board.
    row->gameObject()->SetActive(false);
    scroller->SetCellViewPrefab(row->gameObject());
    return list;
}

// Puts a battle log on the holder, with at.y as the centre line of the strip and the rows starting
// 60 below it. With strip false, the marks, percentages and karts badge are never made: their
// lists stay empty and their fields unset, so the list's code can't count on them. The space of
// the strip is kept either way.
PVPBattleLogList* BuildLogList(Engine::GameObject* holder, Engine::Vector2 at, float height, bool strip) {
    auto* list = holder->AddComponent<PVPBattleLogList>();
    Engine::Transform* t = holder->transform();
    if (strip) {
        for (int i = 0; i < 8; ++i) {
            // Eight slots, 60 apart, from at.x - 300 to at.x + 120. A mark is 44 wide, so 16 units
            // stay free between two of them.
            const Engine::Vector2 slot{at.x - 300 + 60.0f * float(i), at.y};
            Engine::GameObject* check = Box("Win" + std::to_string(i + 1), t, slot, {44, 44});
            Paint(check, Engine::Color(0.3f, 0.8f, 0.4f));
            check->SetActive(false);
            // The check and the cross of one battle get the same index and the same slot, so entry
            // i of greenChecks and entry i of redXs must never be on together. With both off, the
            // slot is blank, which suits a log of fewer than eight battles.
            list->greenChecks.emplace_back(check);
            Engine::GameObject* cross = Box("Loss" + std::to_string(i + 1), t, slot, {44, 44});
            Paint(cross, Engine::Color(0.85f, 0.3f, 0.3f));
            cross->SetActive(false);
            list->redXs.emplace_back(cross);
        }
        list->winPercentText.Reset(Text("WinPercent", t, {at.x + 250, at.y}, {120, 50}, 28));
        list->lossPercentText.Reset(Text("LossPercent", t, {at.x + 380, at.y}, {120, 50}, 28));
        Engine::Button* improve = KeyButton("ImproveKarts", t, {at.x - 420, at.y}, {150, 56}, "!!BUTTON_KARTS",
                                            list, "OnClickImproveKarts");
        // The badge is a child of the button, so its position counts from the button's centre.
        // With the button 150 by 56, {70, 25} is its top right corner, and the badge moves and
        // hides with it.
        Engine::GameObject* badge = Box("KartsBadge", improve->transform(), {70, 25}, {25, 25});
        list->kartsStackSpawner.Reset(badge->AddComponent<StackBubbleSpawner>());
    }
    // Must match the height of the row from BuildLogRow. With the gap a cell takes 118, so the
    // hub's 300 units show about two and a half battles and the full screen's 1000 about eight and
    // a half.
    constexpr float kLogRowHeight = 110;
    ScrollerController* scroller =
        RecyclingList("Rows", t, {at.x, at.y - 60 - height / 2}, {960, height}, {960, kLogRowHeight + 8});
    list->Scroller.Reset(scroller);
    Engine::GameObject* empty = Box("Empty", t, {at.x, at.y - 150}, {800, 60});
    KeyLabel(empty, "!!PVP_BATTLE_LOG_EMPTY", 28);
    empty->SetActive(false);
    list->EmptyListObject.Reset(empty);
    PVPBattleLogTileScript* row = BuildLogRow(t);
    row->gameObject()->AddComponent<ScrollerTileCellView>();
    row->gameObject()->SetActive(false);
    scroller->SetCellViewPrefab(row->gameObject());
    return list;
}

// Lays the hub out from top to bottom in fixed positions, so a taller block pushes into the next
// one unless both are moved. The league tile and the log and board views are made only as hidden
// templates; the visible roots for them start empty.
Engine::GameObject* BuildHub() {
    Engine::GameObject* root = ScreenRoot("PVPHub", 20);
    Paint(Fill("Background", root->transform()), Engine::Color(0.07f, 0.08f, 0.12f));
    auto* screen = root->AddComponent<PVPHubPanel>();
    Engine::Transform* top = root->transform();
    // The season's art behind the header.
    screen->img_SeasonArt.Reset(ArtImage("SeasonArt", top, {0, 470}, {1080, 300}));
    // Everything from under the title strip (its bottom at 600) down to the tabs' pages.
    screen->val_UserName.Reset(Text("UserName", top, {-250, 565}, {500, 60}, 40));
    screen->val_FactionName.Reset(Text("FactionName", top, {-250, 515}, {500, 44}, 26));
    screen->val_Elo.Reset(Text("Elo", top, {150, 565}, {200, 60}, 40));
    screen->val_Rank.Reset(Text("Rank", top, {150, 515}, {200, 44}, 28));
    screen->val_Fame.Reset(Text("Fame", top, {380, 565}, {200, 60}, 36));
    screen->val_SeasonName.Reset(Text("SeasonName", top, {-250, 472}, {500, 44}, 28));
    screen->val_Timer.Reset(Text("Timer", top, {250, 472}, {400, 44}, 28));
    screen->LeagueChangeText.Reset(Text("LeagueChange", top, {0, 430}, {600, 44}, 28));
    // LeagueChangeText has to be set before this line, since the fade takes its target from that
    // field.
    screen->newLeagueTween.Reset(
        Fade(screen->LeagueChangeText->gameObject(), top, "NewLeagueTween", true, 0.3f, false));
    // The league's tile drawn smaller, to leave the track its room.
    Engine::GameObject* league = Box("LeagueRoot", top, {0, 300}, {900, 260});
    // The scale turns 900 by 260 into 720 by 208, so the tile spans y from 404 to 196, between the
    // league change text, which ends at 408, and the battle buttons, which begin at 185. At full
    // size it would overlap both. The slides shrink too: 1200 units become 960.
    league->transform()->SetLocalScale({0.8f, 0.8f, 1.0f});
    screen->leagueRoot.Reset(league);
    // The templates the hub makes its league tile and tab views from, kept out of sight; each copy
    // lands at the same place under its own root.
    Engine::GameObject* templates = Box("Templates", top, {0, 0}, {1000, 600});
    // Switched off before anything is built inside, so the scripts of the templates don't wake
    // here and the originals never draw. They come to life only as copies under an active root.
    templates->SetActive(false);
    screen->LeagueTilePrefab.Reset(BuildLeagueTile(templates->transform(), {0, 0})->gameObject());
    KeyButton("Battle", top, {-260, 130}, {380, 110}, "!!PVP_BUTTON_BATTLE", screen, "OnClickOffensiveSS");
    KeyButton("Defence", top, {260, 130}, {380, 110}, "!!PVP_BUTTON_DEFENCE", screen, "OnClickDefensiveSS");
    // The two markers sit on the top right corners of their buttons: the battle button ends at x =
    // -70 and y = 185. They are children of the screen and not of the buttons, so moving a button
    // means moving its marker as well.
    Engine::GameObject* battleAttract = Box("BattleAttract", top, {-90, 180}, {30, 30});
    Paint(battleAttract, Engine::Color(1, 0.8f, 0.2f));
    screen->BattleAttract.Reset(battleAttract);
    Engine::GameObject* defAttract = Box("SetDefAttract", top, {430, 180}, {30, 30});
    Paint(defAttract, Engine::Color(1, 0.8f, 0.2f));
    screen->SetDefAttract.Reset(defAttract);
    KeyButton("Rules", top, {-360, 30}, {300, 70}, "!!PVP_BUTTON_RULES", screen, "OnClickTournamentRules");
    KeyButton("Fame", top, {0, 30}, {300, 70}, "!!PVP_BUTTON_FAME", screen, "OnClickMilestoneRewards");
    KeyButton("Prizes", top, {360, 30}, {300, 70}, "!!PVP_BUTTON_PRIZES", screen, "OnClickPrizes");
    // The fame track in its compact form: the current milestone with its claim, and the next one,
    // as tall as their tiles.
    Engine::GameObject* trackRoot = Box("FameTrack", top, {0, -80}, {900, 140});
    auto* track = trackRoot->AddComponent<MilestoneRewardTrack>();
    Engine::Transform* around = trackRoot->transform();
    track->RewardTile_Grid.Reset(Box("Nodes", around, {0, 0}, {10, 10}));
    track->currentRewardParent.Reset(Box("Current", around, {-300, 0}, {140, 140}));
    Engine::GameObject* needed = Box("CurrentNeeded", around, {-100, 0}, {200, 60});
    track->CurrentScoreNeededHolder.Reset(needed);
    track->val_CurrentScoreNeeded.Reset(KeyLabel(needed, "", 26));
    track->nextRewardParent.Reset(Box("Next", around, {150, 0}, {140, 140}));
    track->val_NextScoreNeeded.Reset(KeyLabel(Box("NextNeeded", around, {320, 0}, {160, 60}), "", 26));
    track->RewardTile_Prefab.Reset(BuildMilestoneRewardTile(around));
    // Stands on the same spot as the CurrentNeeded text, so the track shows either the score still
    // needed or the claim button. It starts hidden, leaving the text in view.
    Engine::Button* trackClaim =
        KeyButton("TrackClaim", around, {-100, 0}, {180, 60}, "!!BUTTON_CLAIM", track, "OnClickClaim");
    trackClaim->gameObject()->SetActive(false);
    track->claimButton.Reset(trackClaim);
    // The true argument makes the search include inactive objects. The button was switched off
    // just above, so without it the label wouldn't be found.
    track->claimButtonLabel.Reset(trackClaim->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>(true));
    screen->milestoneTrack.Reset(trackRoot);
    screen->milestoneRewardTrack.Reset(track);
    KeyButton("TabRewards", top, {-340, -180}, {320, 60}, "!!PVP_TAB_REWARDS", screen, "OnClickRewardTab");
    KeyButton("TabBattleLog", top, {0, -180}, {320, 60}, "!!PVP_TAB_BATTLE_LOG", screen,
              "OnClickBattleLogTab");
    KeyButton("TabLeaderboard", top, {340, -180}, {320, 60}, "!!PVP_TAB_LEADERBOARD", screen,
              "OnClickLeaderboardTab");
    // The three pages share one holder, faded out and back in as the tabs switch.
    Engine::GameObject* pages = Box("TabPages", top, {0, -500}, {1000, 600});
    // Both fades work on the one pages object, so they have to run in turn: out, swap the visible
    // tab root, then in. Run together, they would pull the same opacity in opposite directions.
    screen->SwitchTabStartTween.Reset(Fade(pages, top, "SwitchTabStartTween", false, 0.1f, false));
    screen->SwitchTabFinishTween.Reset(Fade(pages, top, "SwitchTabFinishTween", true, 0.15f, false));
    Engine::GameObject* rewards = Box("RewardsTab", pages->transform(), {0, 0}, {1000, 600});
    Text("RewardsHint", rewards->transform(), {0, 200}, {900, 50}, 26);
    rewards->SetActive(false);
    screen->RewardsTab_Root.Reset(rewards);
    Engine::GameObject* log = Box("BattleLogTab", pages->transform(), {0, 0}, {1000, 600});
    log->SetActive(false);
    screen->BattleLogTab_Root.Reset(log);
    // Has the same size and the same {0, 0} place as BattleLogTab, so a copy put under that root
    // fills the page without being moved. LeaderboardView pairs with LeaderboardTab in the same
    // way.
    Engine::GameObject* logView = Box("BattleLogView", templates->transform(), {0, 0}, {1000, 600});
    // The rows stop above the chat strip.
    BuildLogList(logView, {0, 250}, 300, true);
    screen->BattleLogPrefab.Reset(logView);
    Engine::GameObject* board = Box("LeaderboardTab", pages->transform(), {0, 0}, {1000, 600});
    board->SetActive(false);
    screen->LeaderboardTab_Root.Reset(board);
    Engine::GameObject* boardView = Box("LeaderboardView", templates->transform(), {0, 0}, {1000, 600});
    // The rows stop above the chat strip (below the board buttons and the rank line).
    BuildBoardList(boardView, {0, 250}, 240)->rewardsOnGlobalOnly = true;
    screen->LeaderboardPrefab.Reset(boardView);
    return root;
}

// Stacks the title, the countdown, the board and the tab bar. The title spans y from 610 to 350,
// the countdown 350 to 310, and the button bar starts right there, at -180 + 450 + 40 = 310.
Engine::GameObject* BuildLeaderboard() {
    Engine::GameObject* root = ScreenRoot("PVPLeaderboard", 22);
    Paint(Fill("Background", root->transform()), Engine::Color(0.07f, 0.08f, 0.12f));
    auto* screen = root->AddComponent<PVPLeaderboardController>();
    Engine::GameObject* title = Box("LeagueTitle", root->transform(), {0, 480}, {900, 260});
    screen->LeagueTitleObject.Reset(title);
    // Here the tile is built straight into the title and isn't a prefab. Its own slides move it
    // inside the title, while topShowTween and topHideTween fade the title as a whole, so the two
    // kinds of motion don't clash.
    screen->leagueTile.Reset(BuildLeagueTile(title->transform(), {0, 0}));
    screen->topShowTween.Reset(Fade(title, root->transform(), "TopShowTween", true, 0.2f, false));
    screen->topHideTween.Reset(Fade(title, root->transform(), "TopHideTween", false, 0.2f, false));
    screen->SeasonTimeLeft.Reset(Text("SeasonTimeLeft", root->transform(), {0, 330}, {700, 40}, 28));
    Engine::GameObject* body = Box("Board", root->transform(), {0, -180}, {1000, 1100});
    BoardButtons buttons;
    // The rows end at -330 in the board, so at -510 on the screen. The tab bar's top edge is at
    // -530, which leaves 20 units; a greater height would soon run into the tabs.
    screen->list.Reset(BuildBoardList(body, {0, 450}, 670, &buttons));
    screen->BottomMenuObject.Reset(buttons.bar);
    screen->findMeButtonRoot.Reset(buttons.findMe);
    screen->topButtonRoot.Reset(buttons.top);
    screen->bottomShowTween.Reset(Fade(buttons.bar, root->transform(), "BottomShowTween", true, 0.2f, false));
    screen->bottomHideTween.Reset(
        Fade(buttons.bar, root->transform(), "BottomHideTween", false, 0.2f, false));
    // The feud tab's own buttons stand where the board buttons stand.
    Engine::GameObject* feudBar = Box("FeudButtons", body->transform(), {0, 450}, {960, 80});
    KeyButton("FeudFactions", feudBar->transform(), {-240, 0}, {300, 80}, "!!FF_TOP_3", screen,
              "OnClickFeudFactions");
    KeyButton("FeudMembers", feudBar->transform(), {240, 0}, {300, 80}, "!!ALLIANCE_MEMBERS", screen,
              "OnClickFeudMembers");
    feudBar->SetActive(false);
    screen->FeudMenuObject.Reset(feudBar);
    // The tab bar under the board, above the chat strip: the tournament's boards, then the feud's.
    Engine::GameObject* tabBar = Box("TabBar", root->transform(), {0, -570}, {1000, 80});
    auto* tabs = tabBar->AddComponent<UITabManager>();
    // The tabs have no page objects of their own, only a showEvent each. Switching by event leaves
    // it to the screen's handlers to change what the shared board shows.
    tabs->tabSwitchingMethod = UITabManager::TabSwitchingMethod::persistentEvent;
    // The screen opens on the tournament's boards: the first tab comes on without its show event.
    tabs->dontFireEventsOnLoad = true;
    // The two arrays run in parallel: entry i of tabKeys is the caption of the tab whose handler
    // is entry i of shows. A new tab needs an entry in both, a higher loop limit and its handler
    // in the registration list.
    const char* tabKeys[] = {"!!PVP_LB_TAB_TOURNAMENT", "!!PVP_LB_TAB_FEUD"};
    const char* shows[] = {"OnShowTournamentTab", "OnShowFeudTab"};
    for (int i = 0; i < 2; ++i) {
        auto config = std::make_shared<UITabManager::TabConfig>();
        config->tabLocString = tabKeys[i];
        config->showEvent.AddPersistentListener(screen, shows[i]);
        config->tabInstanceName = std::string("Tab") + std::to_string(i);
        tabs->tabs.push_back(config);
    }
    // Has to come after the loop, because the buttons are made from the entries in tabs->tabs.
    GenericTabButtonLayout::GenerateButtonsInto(tabs, tabBar, 40);
    // The tournament's tabs wear its red.
    tabs->isColorized = true;
    tabs->bgColor = Engine::Color(0.75f, 0.15f, 0.2f);
    tabs->glowColor = Engine::Color(1.0f, 0.45f, 0.35f);
    screen->tabManager.Reset(tabs);
    // Both come in with the first board that wants them.
    title->SetActive(false);
    buttons.bar->SetActive(false);
    return root;
}

Engine::GameObject* BuildBattleLog() {
    Engine::GameObject* root = ScreenRoot("PVPBattleLog", 22);
    Paint(Fill("Background", root->transform()), Engine::Color(0.07f, 0.08f, 0.12f));
    auto* screen = root->AddComponent<PVPBattleLogController>();
    KeyButton("TabOffence", root->transform(), {-240, 600}, {400, 90}, "!!PVP_TAB_OFFENCE", screen,
              "OnClickOffTab");
    KeyButton("TabDefence", root->transform(), {240, 600}, {400, 90}, "!!PVP_TAB_DEFENCE", screen,
              "OnClickDefTab");
    Engine::GameObject* body = Box("Log", root->transform(), {0, -100}, {1000, 1200});
    // Built without the strip, as a plain list. With at.y = 550 and height = 1000 the rows reach
    // from 490 to -510 in the body, so from 390 to -610 on the screen, well under the two tabs.
    screen->list.Reset(BuildLogList(body, {0, 550}, 1000, false));
    // BuildLogList has already set Scroller by now. Fading this object and not the whole body
    // leaves the empty message out of the fade.
    Engine::GameObject* rows = screen->list->Scroller->gameObject();
    screen->HideList.Reset(Fade(rows, root->transform(), "HideList", false, 0.15f, false));
    screen->ShowList.Reset(Fade(rows, root->transform(), "ShowList", true, 0.15f, false));
    return root;
}

// A league of the rewards list: the gem and icon over the name and range on the left, the prize
// tiles in a row on the right, the player's mark in the corner.
PVPLeaderboardRewardTileScript* BuildLeagueRewardTile(Engine::Transform* parent, float height) {
    Engine::GameObject* root = Box("LeagueReward", parent, {0, 0}, {900, height});
    Paint(root, kPanel);
    auto* tile = root->AddComponent<PVPLeaderboardRewardTileScript>();
    Engine::Transform* t = root->transform();
    // The field is a list, so code has to treat the background as one of several, although a
    // single gem is added here.
    tile->LeagueBackgrounds.emplace_back(ArtImage("LeagueGem", t, {-337, 45}, {130, 130}));
    tile->LeagueIcon.Reset(ArtImage("LeagueIcon", t, {-337, 45}, {100, 100}));
    tile->LeagueName.Reset(Text("LeagueName", t, {-337, -45}, {220, 44}, 26));
    tile->LeagueRankRange.Reset(Text("RankRange", t, {-337, -88}, {220, 40}, 24));
    // Up to four prize tiles side by side.
    Engine::GameObject* grid = Box("Prizes", t, {118, 0}, {664, 160});
    auto* layout = grid->AddComponent<Engine::GridLayoutGroup>();
    layout->SetCellSize({160, 160});
    layout->SetSpacing({8, 0});
    // One fixed row keeps the prizes from wrapping below the card. A fifth prize would lengthen
    // the row to 832, past the width of the grid.
    layout->SetConstraint(Engine::GridLayoutGroup::Constraint::FixedRowCount);
    layout->SetConstraintCount(1);
    tile->TileGrid.Reset(grid);
    Engine::GameObject* you = Box("You", t, {-430, height / 2 - 20}, {30, 30});
    Paint(you, Engine::Color(1, 0.8f, 0.2f));
    you->SetActive(false);
    tile->CurrentGroup.Reset(you);
    return tile;
}

// Builds the popup that lists the prizes by league. The frame root and the content are siblings,
// so a change to one doesn't carry over to the other, and the script is given both.
Engine::GameObject* BuildLeagueRewards() {
    Engine::GameObject* root = ScreenRoot("PVPLeaderboardRewards", 30);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {960, 1200});
    Paint(content, Engine::Color(0.1f, 0.11f, 0.17f));
    auto* screen = root->AddComponent<PVPLeaderboardRewardController>();
    screen->showCloseButton = true;
    // The player's league and rank points, beside the season countdown.
    screen->val_LeagueName.Reset(Text("LeagueName", content->transform(), {-300, 540}, {320, 50}, 28));
    screen->val_Elo.Reset(Text("Elo", content->transform(), {-50, 540}, {160, 50}, 32));
    screen->val_Timer.Reset(Text("Timer", content->transform(), {250, 540}, {400, 50}, 28));
    screen->LeagueIcon.Reset(ArtImage("LeagueIcon", content->transform(), {-420, 540}, {60, 60}));
    Engine::Button* info = MakeButton("Info", content->transform(), {430, 480}, {60, 50}, "i");
    // MakeButton takes a ready caption and no handler, so the click is attached by hand. KeyButton
    // does both steps in one call.
    info->onClick.AddPersistentListener(screen, "OnClickInfo");
    screen->toolTipRoot.Reset(info->gameObject());
    constexpr float kLeagueHeight = 230;
    // Below the info button, above the chat strip.
    ScrollerController* scroller =
        RecyclingList("Leagues", content->transform(), {0, -25}, {920, 940}, {900, kLeagueHeight + 10});
    PVPLeaderboardRewardTileScript* tile = BuildLeagueRewardTile(content->transform(), kLeagueHeight);
    tile->gameObject()->AddComponent<ScrollerTileCellView>();
    tile->gameObject()->SetActive(false);
    scroller->SetCellViewPrefab(tile->gameObject());
    screen->Scroller.Reset(scroller);
    // The same object is also stored as contentRoot below. Hiding or moving it through either
    // field affects the whole popup body.
    screen->LeaderboardRewardRoot.Reset(content);
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    return root;
}

Engine::GameObject* BuildMilestones() {
    Engine::GameObject* root = ScreenRoot("PVPMilestoneRewards", 30);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {960, 1100});
    Paint(content, Engine::Color(0.1f, 0.11f, 0.17f));
    auto* screen = root->AddComponent<PVPMilestoneRewardController>();
    screen->showCloseButton = true;
    screen->FamePoint.Reset(Text("Fame", content->transform(), {-220, 480}, {400, 60}, 36));
    screen->TournamentEndDate.Reset(Text("TournamentEnd", content->transform(), {230, 480}, {440, 50}, 26));
    constexpr float kRowHeight = 180;
    ScrollerController* scroller =
        RecyclingList("Milestones", content->transform(), {0, -40}, {920, 900}, {840, kRowHeight + 10});
    // The row's height and the list's step both come from kRowHeight, so changing that constant
    // keeps them in line. A cell takes 190 with its gap, and the 900 high list shows between four
    // and five.
    PVPMilestoneRewardTileScript* tile = PVPMilestoneRewardTileScript::BuildTemplate(content->transform(), kRowHeight);
    tile->gameObject()->AddComponent<ScrollerTileCellView>();
    scroller->SetCellViewPrefab(tile->gameObject());
    screen->Scroller.Reset(scroller);
    screen->MilestoneRewardRoot.Reset(content);
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    return root;
}

Engine::GameObject* BuildRules() {
    Engine::GameObject* root = ScreenRoot("PVPTournamentRules", 30);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {960, 900});
    Paint(content, Engine::Color(0.1f, 0.11f, 0.17f));
    auto* screen = root->AddComponent<PVPTournamentRulesScript>();
    screen->showCloseButton = true;
    KeyLabel(Box("Rules", content->transform(), {0, 100}, {880, 500}), "!!PVP_TOURNAMENT_RULES_TEXT", 28);
    for (int i = 0; i < 3; ++i) {
        // The belts are centred at x = -280, 0 and 280 with 80 units between them. Their top is at
        // -240, below the rules text, which ends at -150.
        Engine::GameObject* belt = Box("Belt" + std::to_string(i + 1), content->transform(),
                                       {-280.0f + 280.0f * float(i), -300}, {200, 120});
        Engine::Image* picture = Paint(belt, Engine::Color(0.6f + 0.15f * float(i), 0.5f, 0.3f));
        (i == 0 ? screen->beltImage1 : i == 1 ? screen->beltImage2 : screen->beltImage3).Reset(picture);
    }
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    return root;
}

// Files a builder under its path and maps the prefab name to that path. It can be called again for
// the same screen: an existing template is kept, and try_emplace leaves an existing name alone.
// The first registration therefore wins, and a later call with another builder or path changes
// nothing. Only the function's address is passed on here.
void Register(const char* path, const char* name, Engine::GameObject* (*build)()) {
    if (!Engine::Resources::HasTemplate(path)) {
        Engine::Resources::RegisterTemplate(path, build);
    }
    // Done even when the template was already there, so a path registered elsewhere still gets its
    // name.
    UIPrefabs::Paths.try_emplace(name, path);
}

} // namespace

// Lets the hub be registered by itself. RegisterTemplates calls it too, and since Register ignores
// repeats, the order of the two doesn't matter.
void PVPHubPanel::RegisterTemplate() {
    Register(kHubPath, PREFAB_NAME, &BuildHub);
}

namespace PVPScreens {

// The way in for other source files, as BuildLeagueTile is local to this one. The tile rests at
// the parent's centre, and its slides are fixed to that place, so position the parent and not the
// tile.
PVPLeagueTileScript* MakeLeagueTile(Engine::Transform* parent) {
    return BuildLeagueTile(parent, {0, 0});
}

// Has to run before a PVP screen is looked up by its prefab name or path. A new screen needs its
// own line here, with a path and a name not used by another, because a duplicate of either is
// silently ignored.
void RegisterTemplates() {
    PVPHubPanel::RegisterTemplate();
    Register(kLeaderboardPath, PVPLeaderboardController::PREFAB_NAME, &BuildLeaderboard);
    Register(kBattleLogPath, PVPBattleLogController::PREFAB_NAME, &BuildBattleLog);
    Register(kLeagueRewardsPath, PVPLeaderboardRewardController::PREFAB_NAME, &BuildLeagueRewards);
    Register(PVPMilestoneRewardController::kTemplatePath, PVPMilestoneRewardController::PREFAB_NAME, &BuildMilestones);
    Register(kRulesPath, PVPTournamentRulesScript::PREFAB_NAME, &BuildRules);
}

} // namespace PVPScreens
