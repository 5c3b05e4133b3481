// The code-built screens of a feud's standing and end: the leaderboard with its two tabs and
// row tiles, the prize popup with its podium and rows, the war sequences, and the manager's
// hooks that open the leaderboard and redraw it.
#include <memory>
#include <string>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "factions/FactionLayouts.h"
#include "factions/feud/AllianceFactionFeudTrayScript.h"
#include "factions/feud/FactionFeudLayouts.h"
#include "factions/feud/FactionFeudLeaderboardController.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudMemberLineupTileScript.h"
#include "factions/feud/FactionFeudMemberTileScript.h"
#include "factions/feud/FactionFeudPrizePopupController.h"
#include "factions/feud/FactionFeudWarAnimsScript.h"
#include "factions/feud/WarGamesTileScript.h"
#include "ui/lists/ScrollerController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/ScreenRegistration.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

using namespace ScreenLayout;
using FactionLayouts::Action;
using Board = FactionFeudLeaderboardController;
using Popup = FactionFeudPrizePopupController;
using Anims = FactionFeudWarAnimsScript;
using Trophy = FactionFeudLeaderboardTrophyTileScript;

// The scrollers' row pitch. The row panels are built 10 shorter, 100 high, which leaves the gap
// between neighbours.
constexpr float kRowHeight = 110;

// Runs once during static initialisation, and the constant exists just for that effect. The
// builders below wire buttons by method name, so a handler's string has to be the same here and at
// its button; renaming one means changing both.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<Board>("OnClickBack", &Board::OnClickBack);
    Register<Board>("OnClickTabTop100", &Board::OnClickTabTop100);
    Register<Board>("OnClickTabFactionMembers", &Board::OnClickTabFactionMembers);
    Register<Board>("OnClickPrizes", &Board::OnClickPrizes);
    Register<Board>("OnClickHelp", &Board::OnClickHelp);
    Register<Board>("OnClickJoinFaction", &Board::OnClickJoinFaction);
    Register<Popup>("OnClickBack", &Popup::OnClickBack);
    Register<Popup>("OnClickPrizes", &Popup::OnClickPrizes);
    Register<Anims>("OnClickTap", &Anims::OnClickTap);
    Register<Anims>("OnClickClose", &Anims::OnClickClose);
    Register<AllianceFactionFeudTrayScript>("onClickTray", &AllianceFactionFeudTrayScript::onClickTray);
    Register<FactionFeudMemberTileScript>("onClickMember", &FactionFeudMemberTileScript::onClickMember);
    return true;
}();

const Engine::Color kBackground(0.07f, 0.06f, 0.11f);
const Engine::Color kPanel(0.13f, 0.11f, 0.18f);
const Engine::Color kFlag(0.85f, 0.65f, 0.15f);

// An art image holding the layout's stand-in picture until its art is loaded: the screens load
// art only into an image whose texture name differs from the art's, which needs a name to compare.
Engine::Image* PlaceholderArt(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                              Engine::Vector2 size) {
    Engine::Image* image = ArtImage(name, parent, center, size);
    image->SetSprite(Engine::Sprite::Create("FeudArtPlaceholder", size));
    return image;
}

Engine::GameObject* Flag(const std::string& name, Engine::Transform* parent, Engine::Vector2 center) {
    Engine::GameObject* flag = Box(name, parent, center, {40, 40});
    Paint(flag, kFlag);
    flag->SetActive(false);
    return flag;
}

// A list of fixed-height rows under parent, its rows copied from template.
ScrollerController* List(const std::string& name, Engine::Transform* parent, Engine::Vector2 center, Engine::Vector2 size,
                         Engine::GameObject* cellTemplate) {
    Engine::GameObject* list = Box(name, parent, center, size);
    list->AddComponent<Engine::ScrollRect>()->movementType = Engine::ScrollRect::MovementType::Clamped;
    auto* view = list->AddComponent<Engine::ListView>();
    auto* scroller = list->AddComponent<ScrollerController>();
    scroller->myScroller.Reset(view);
    scroller->SetTileSize(size.x, kRowHeight);
    scroller->SetCellViewPrefab(cellTemplate);
    return scroller;
}

// Builds the template the faction list is copied from; it ends inactive so that the original is
// not seen as a row. Child positions are offsets from the row's centre: in the 100 high panel the
// name covers -4 to 40 and the members line -42 to -6, so they stack without touching.
Engine::GameObject* FactionRow(Engine::Transform* parent) {
    Engine::GameObject* row = Box("FactionTileTemplate", parent, {0, 0}, {980, kRowHeight - 10});
    Paint(row, kPanel);
    row->AddComponent<ScrollerTileCellView>();
    auto* tile = row->AddComponent<FactionFeudFactionTileScript>();
    Engine::Transform* t = row->transform();
    tile->val_ListNum.Reset(BlankText("ListNum", t, {-440, 0}, {60, 50}, 26));
    tile->val_Rank.Reset(BlankText("Rank", t, {-370, 0}, {70, 50}, 26));
    tile->factionImage.Reset(ArtImage("FactionImage", t, {-300, 0}, {56, 56}));
    tile->val_FactionName.Reset(BlankText("FactionName", t, {-100, 18}, {340, 44}, 28));
    tile->val_FactionMembers.Reset(BlankText("Members", t, {-100, -24}, {340, 36}, 20));
    tile->val_FactionLevel.Reset(BlankText("Level", t, {130, 0}, {100, 44}, 24));
    tile->val_WarScore.Reset(BlankText("WarScore", t, {330, 0}, {220, 44}, 28));
    tile->MyFactionFlag.Reset(Flag("MyFactionFlag", t, {460, 30}));
    row->SetActive(false);
    return row;
}

// Has the panel size and the number, rank, score and flag positions of FactionRow, so the two
// kinds of row line up in the same columns. A change to one of those positions belongs in both
// functions.
Engine::GameObject* MemberRow(Engine::Transform* parent) {
    Engine::GameObject* row = Box("MemberTileTemplate", parent, {0, 0}, {980, kRowHeight - 10});
    Paint(row, kPanel);
    row->AddComponent<ScrollerTileCellView>();
    auto* tile = row->AddComponent<FactionFeudMemberTileScript>();
    // A board row carries no feud member of its own, so its tap opens a lineup only for a row
    // filled with one.
    row->AddComponent<Engine::Button>()->onClick.AddPersistentListener(tile, "onClickMember");
    Engine::Transform* t = row->transform();
    tile->Val_ListNum.Reset(BlankText("ListNum", t, {-440, 0}, {60, 50}, 26));
    tile->Val_Rank.Reset(BlankText("Rank", t, {-370, 0}, {70, 50}, 26));
    tile->Val_MemberName.Reset(BlankText("MemberName", t, {-140, 18}, {380, 44}, 28));
    tile->Val_MemberRole.Reset(BlankText("MemberRole", t, {-140, -24}, {380, 36}, 20));
    tile->Val_MemberLevel.Reset(BlankText("MemberLevel", t, {130, 0}, {160, 44}, 22));
    tile->Val_WarScore.Reset(BlankText("WarScore", t, {330, 0}, {220, 44}, 28));
    tile->MyFlag.Reset(Flag("MyFlag", t, {460, 30}));
    row->SetActive(false);
    return row;
}

// A tier's block of prizes: its header with the tier's name, the player's-tier flag and the
// prizes' grid.
Trophy* TrophyTile(const std::string& name, Engine::Transform* parent, Engine::Vector2 center, Engine::Vector2 size) {
    // The parts are placed from the size passed in, relative to the centre. For the 940 by 150
    // popup row the header covers 28 to 72, just under the top edge at 75, the grid covers -60 to
    // 30, and the flag sits at (445, 50), in the header's right end.
    Engine::GameObject* root = Box(name, parent, center, size);
    auto* tile = root->AddComponent<Trophy>();
    Engine::GameObject* header = Box("TrophyHeader", root->transform(), {0, size.y / 2 - 25}, {size.x, 44});
    tile->TrophyHeader.Reset(header);
    tile->val_trophyName.Reset(Label(header, "", 26));
    Engine::GameObject* grid = Box("PrizeGridRoot", root->transform(), {0, -15}, {size.x, size.y - 60});
    grid->AddComponent<Engine::HorizontalLayoutGroup>()->SetSpacing(6);
    tile->PrizeGridRoot.Reset(grid);
    tile->MyFactionFlagRoot.Reset(Flag("MyFactionFlagRoot", root->transform(), {size.x / 2 - 25, size.y / 2 - 25}));
    return tile;
}

// Returns a whole screen tree whose parts are handed to the Board component through its reference
// fields. The component has to be added before the buttons, since each Action call takes it as the
// target of its tap.
Engine::GameObject* BuildLeaderboard() {
    Engine::GameObject* root = ScreenRoot("FactionFeudLeaderboard", 25);
    Paint(Fill("Background", root->transform()), kBackground);
    auto* screen = root->AddComponent<Board>();
    Engine::Transform* top = root->transform();
    // Everything stays below the title bar the screen shows over its top.
    screen->Background1ODL.Reset(PlaceholderArt("Background1ODL", top, {0, 500}, {1080, 180}));
    screen->val_FeudTitle.Reset(BlankText("FeudTitle", top, {-100, 540}, {800, 60}, 40));
    screen->ColorizePrimary1 = {Engine::Ref<Engine::GameObject>(screen->val_FeudTitle->gameObject())};
    screen->Trophy0ODL.Reset(PlaceholderArt("Trophy0ODL", top, {420, 510}, {110, 110}));
    screen->val_TimerInfo.Reset(BlankText("TimerInfo", top, {-250, 475}, {300, 44}, 26));
    screen->val_Timer.Reset(BlankText("Timer", top, {100, 475}, {400, 44}, 26));
    Action("Factions", top, {-300, 385}, {280, 80}, "Factions", screen, "OnClickTabTop100");
    Action("Members", top, {0, 385}, {280, 80}, "Members", screen, "OnClickTabFactionMembers");
    screen->button_prizes.Reset(Action("Prizes", top, {330, 385}, {240, 80}, "Prizes", screen, "OnClickPrizes")->gameObject());
    // Holds both row templates, the list and the centre text, so the two fades below take them in
    // and out together. It covers -780 to 320, between the tab buttons, which end at 345, and the
    // footer, which starts at -810.
    Engine::GameObject* middle = Box("Middle", top, {0, -230}, {1000, 1100});
    screen->FactionTileTemplate.Reset(FactionRow(middle->transform()));
    screen->MemberTileTemplate.Reset(MemberRow(middle->transform()));
    screen->FactionScroller.Reset(List("FactionScroller", middle->transform(), {0, 0}, {1000, 1100},
                                       screen->FactionTileTemplate.Get()));
    screen->val_CenterDisplay.Reset(BlankText("CenterDisplay", middle->transform(), {0, 300}, {900, 60}, 30));
    screen->ShowMiddleTween.Reset(Fade(middle, top, "ShowMiddleTween", true, 0.2f, false));
    screen->HideMiddleTween.Reset(Fade(middle, top, "HideMiddleTween", false, 0.15f, false));
    screen->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    screen->clickSound2 = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip2);
    screen->showSound = Engine::AudioClip::Named("SFX_Feud_Show");
    screen->hideSound = Engine::AudioClip::Named("SFX_Feud_Hide");
    // The two footers share one spot, so just one should be active at a time: the screen is built
    // with the in-faction one shown, and a switch has to touch both. Back stands outside them at x
    // 420, clear of Rules and JoinFaction, and so stays available in either case.
    Engine::GameObject* inFaction = Box("InFactionObject", top, {0, -860}, {1000, 100});
    screen->InFactionObject.Reset(inFaction);
    Action("Rules", inFaction->transform(), {-380, 0}, {180, 80}, "Rules", screen, "OnClickHelp");
    Engine::GameObject* notInFaction = Box("NotInFactionObject", top, {0, -860}, {1000, 100});
    screen->NotInFactionObject.Reset(notInFaction);
    Action("JoinFaction", notInFaction->transform(), {0, 0}, {360, 80}, "Join a faction", screen, "OnClickJoinFaction");
    notInFaction->SetActive(false);
    Action("Back", top, {420, -860}, {180, 80}, "Back", screen, "OnClickBack");
    return root;
}

Engine::GameObject* BuildPrizePopup() {
    Engine::GameObject* root = ScreenRoot("FactionFeudPrizePopup", 45);
    Engine::GameObject* frame = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {1000, 1500});
    Paint(content, kPanel);
    auto* popup = root->AddComponent<Popup>();
    popup->showCloseButton = true;
    popup->frameRoot.Reset(frame);
    popup->contentRoot.Reset(content);
    popup->clickSound2 = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip2);
    popup->showSound = Engine::AudioClip::Named("SFX_Feud_Show");
    popup->hideSound = Engine::AudioClip::Named("SFX_Feud_Hide");
    Engine::Transform* top = content->transform();
    popup->Background2ODL.Reset(ArtImage("Background2ODL", top, {0, 640}, {1000, 200}));
    // Fills the popup again with the show sound, as opening it does.
    KeyButton("Prizes", top, {380, 580}, {200, 70}, "!!FF_PRIZES", popup, "OnClickPrizes");
    // The podium: second, first and third from the left.
    const float xs[] = {0, -330, 330};
    // Read together with xs by place, not by screen position: index 0 is first place at (0, 400),
    // index 1 second at (-330, 340), index 2 third at (330, 300). Places are 320 wide, so centres
    // 330 apart leave a gap of 10.
    const float ys[] = {400, 340, 300};
    std::vector<Engine::Ref<Engine::Image>>* arts[] = {&popup->Trophy1ODL, &popup->Trophy2ODL, &popup->Trophy3ODL};
    // Each pass adds one entry to the per-place lists, so index i means the same place in the
    // roots, names, infos and flags; skipping an entry would shift the later ones. The art is
    // different: each place has a vector of its own, reached through arts. xs, ys and arts hold
    // three entries, which bounds kPodiumPlaces.
    for (int i = 0; i < Popup::kPodiumPlaces; ++i) {
        const std::string n = std::to_string(i + 1);
        Engine::GameObject* place = Box("TrophyRoot" + n, top, {xs[i], ys[i]}, {320, 460});
        place->SetActive(false);
        popup->trophyRoots.emplace_back(place);
        arts[i]->emplace_back(ArtImage("Trophy" + n + "ODL", place->transform(), {0, 160}, {120, 120}));
        // The backdrop is only decoration; with raycastTarget off it does not catch touches meant
        // for what lies behind it.
        Paint(place, kBackground)->raycastTarget = false;
        popup->ColorizeSecondary2.emplace_back(place);
        popup->val_trophyNames.emplace_back(BlankText("TrophyName" + n, place->transform(), {0, 80}, {310, 44}, 26));
        popup->ColorizePrimary1.emplace_back(popup->val_trophyNames.back()->gameObject());
        popup->val_trophyInfos.emplace_back(BlankText("TrophyInfo" + n, place->transform(), {0, 10}, {310, 90}, 18));
        popup->ColorizeSecondary1.emplace_back(popup->val_trophyInfos.back()->gameObject());
        popup->MyFactionFlagRoots.emplace_back(Flag("MyFactionFlag" + n, place->transform(), {130, 200}));
        TrophyTile("Prizes" + n, place->transform(), {0, -140}, {310, 160});
    }
    // The list covers -710 to -50, below the lowest podium place, whose bottom edge is at 70, and
    // above the content's bottom edge at -750.
    Engine::GameObject* list = Box("TrophyScroller", top, {0, -380}, {960, 660});
    Paint(list, kPanel)->raycastTarget = false;
    popup->ColorizePrimary2.emplace_back(list);
    Engine::GameObject* grid = Box("TrophyScrollerGrid", list->transform(), {0, 0}, {960, 660});
    grid->AddComponent<Engine::VerticalLayoutGroup>()->SetSpacing(8);
    popup->TrophyScrollerGrid.Reset(grid);
    // Sits beside the grid instead of in it, so that the template itself takes no place among the
    // rows. The preferred height of 150 has to agree with the height given to TrophyTile, from
    // which the header and grid were placed. With 8 between rows, four of them fill 624 of the
    // grid's 660.
    Trophy* row = TrophyTile("RewardScrollTemplate", top, {0, 0}, {940, 150});
    Paint(row->gameObject(), kBackground);
    row->gameObject()->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(150);
    popup->RewardScrollTemplate.Reset(row->gameObject());
    return root;
}

// Builds the blocks and fades of several sequences on one screen; the script decides which to
// play. Some blocks share space: the members block covers -180 to 340, the winner block -30 to 270
// and the rewards block -330 to -70, so a sequence that shows the prizes needs the members and the
// score plate out of view.
Engine::GameObject* BuildWarAnims() {
    Engine::GameObject* root = ScreenRoot("FactionFeudWarAnims", 60);
    Paint(Fill("Background", root->transform()), kBackground);
    auto* screen = root->AddComponent<Anims>();
    Engine::Transform* top = root->transform();
    screen->ODLBackground.Reset(ArtImage("ODLBackground", top, {0, 0}, {1080, 1920}));
    // The map fades in as the screen comes (and again when the developer switch replays it).
    screen->IntroTween.Reset(Fade(screen->ODLBackground->gameObject(), top, "IntroTween", true, 0.2f, false));
    // The whole screen takes the tap to continue.
    Engine::Button* tap = MakeButton("TapArea", top, {0, 0}, {1080, 1920}, "");
    tap->onClick.AddPersistentListener(screen, "OnClickTap");
    // It takes the tap without hiding the sequence under a button's colour.
    if (auto* face = tap->gameObject()->GetComponent<Engine::Image>()) {
        face->SetColor(Engine::Color(0, 0, 0, 0));
    }
    // The presentation the headless build cannot play: the two factions in their colours.
    Engine::GameObject* versus = Box("VersusRoot", top, {0, -580}, {1040, 140});
    screen->VersusRoot.Reset(versus);
    Engine::GameObject* ally = Box("AllyBlock", versus->transform(), {-270, 0}, {480, 130});
    // raycastTarget is off here and on the rival's block, so a tap on the coloured panel can reach
    // TapArea behind it.
    Paint(ally, Engine::Color(0.16f, 0.42f, 0.82f))->raycastTarget = false;
    screen->val_AllyName.Reset(Label(ally, "", 34));
    KeyLabel(Box("Versus", versus->transform(), {0, 0}, {60, 60}), "!!FF_VERSUS", 30);
    Engine::GameObject* rival = Box("RivalBlock", versus->transform(), {270, 0}, {480, 130});
    Paint(rival, Engine::Color(0.78f, 0.22f, 0.2f))->raycastTarget = false;
    screen->val_RivalName.Reset(Label(rival, "", 34));
    versus->SetActive(false);
    Engine::GameObject* title = Box("TitleBlockRoot", top, {0, 780}, {1000, 120});
    screen->TitleBlockRoot.Reset(title);
    screen->val_Title.Reset(Label(title, "", 48));
    Engine::GameObject* faction = Box("FactionBlockRoot", top, {0, 520}, {1000, 300});
    Paint(faction, kPanel);
    screen->FactionBlockRoot.Reset(faction);
    // The same tile script as the board's faction rows, with other parts filled in: here the power
    // label is set, while the list number and the own-faction flag are not. Code that fills the
    // tile has to allow for fields left unset.
    auto* factionTile = faction->AddComponent<FactionFeudFactionTileScript>();
    Engine::Transform* f = faction->transform();
    factionTile->val_Rank.Reset(BlankText("Rank", f, {-420, 80}, {100, 50}, 30));
    factionTile->factionImage.Reset(ArtImage("FactionImage", f, {-420, -80}, {90, 90}));
    factionTile->val_FactionName.Reset(BlankText("FactionName", f, {0, 80}, {700, 60}, 36));
    factionTile->val_FactionLevel.Reset(BlankText("Level", f, {-300, 0}, {200, 44}, 24));
    factionTile->val_FactionMembers.Reset(BlankText("Members", f, {0, 0}, {300, 44}, 24));
    factionTile->val_Power.Reset(BlankText("Power", f, {300, 0}, {200, 44}, 24));
    // The score label gets a root of its own so that it can be hidden without touching the rest of
    // the faction block; the timer root below is separate in the same way.
    Engine::GameObject* warScore = Box("FactionTileWarScoreRoot", f, {0, -80}, {600, 60});
    screen->FactionTileWarScoreRoot.Reset(warScore);
    factionTile->val_WarScore.Reset(BlankText("WarScore", warScore->transform(), {0, 0}, {600, 60}, 34));
    screen->FactionTileTimerRoot.Reset(Box("FactionTileTimerRoot", f, {380, -80}, {200, 60}));
    screen->FactionTile.Reset(factionTile);
    Engine::GameObject* members = Box("MembersBlockRoot", top, {0, 80}, {1040, 520});
    screen->MembersBlockRoot.Reset(members);
    Engine::GameObject* grid = Box("MemberGrid", members->transform(), {0, 0}, {1040, 520});
    grid->AddComponent<Engine::HorizontalLayoutGroup>()->SetSpacing(8);
    screen->memberGrid.Reset(grid);
    // The template hangs under the members block, next to the grid, since the grid's layout group
    // would otherwise give it a place in the row.
    screen->FactionMemberTileTemplate.Reset(FactionFeudLayouts::LineupTile("FactionMemberTileTemplate", members->transform(), {0, 0}));
    Engine::GameObject* plate = Box("ScorePlateBlockRoot", top, {0, -220}, {700, 80});
    screen->ScorePlateBlockRoot.Reset(plate);
    screen->val_TotalWarScore.Reset(Label(plate, "", 36));
    screen->StatBlockRoot.Reset(Box("StatBlockRoot", top, {0, -320}, {700, 80}));
    Engine::GameObject* congrats = Box("CongratsRoot", top, {0, 320}, {900, 80});
    KeyLabel(congrats, "!!FF_CONGRATULATIONS", 40);
    screen->CongratsRoot.Reset(congrats);
    Engine::GameObject* winner = Box("WinnerBlockRoot", top, {0, 120}, {900, 300});
    screen->WinnerBlockRoot.Reset(winner);
    screen->TophyArt.Reset(ArtImage("TophyArt", winner->transform(), {-330, 0}, {200, 200}));
    screen->val_TrophyPlace.Reset(BlankText("TrophyPlace", winner->transform(), {100, 70}, {600, 60}, 36));
    screen->val_TrophyDesc.Reset(BlankText("TrophyDesc", winner->transform(), {100, -40}, {600, 140}, 24));
    Engine::GameObject* rewards = Box("RewardsBlockRoot", top, {0, -200}, {1000, 260});
    screen->RewardsBlockRoot.Reset(rewards);
    screen->RewardScrollTile.Reset(TrophyTile("RewardScrollTile", rewards->transform(), {0, 0}, {960, 220}));
    // Has the same handler as TapArea, so a tap on this prompt counts like a tap elsewhere. Its
    // root is kept apart because ShowTapToContinueTween fades in this button alone; TapArea is
    // active from the start, so OnClickTap can be called before the prompt is visible.
    Engine::Button* tapToContinue = KeyButton("TapToContinueRoot", top, {0, -820}, {500, 80},
                                              "!!FF_TAP_TO_CONTINUE", screen, "OnClickTap");
    screen->TapToContinueRoot.Reset(tapToContinue->gameObject());
    // The sequences' groups: each fades its block in (or out).
    screen->ResetTween.Reset(Fade(title, top, "ResetTween", false, 0.05f, false));
    Engine::GameObject* smoke = Box("FactionIconSmokeFX", faction->transform(), {-380, 0}, {200, 200});
    Paint(smoke, Engine::Color(0.8f, 0.8f, 0.85f, 0.35f))->raycastTarget = false;
    smoke->SetActive(false);
    screen->FactionIconSmokeFX.Reset(smoke);
    // This fade, ShowFactionTileTween and HideFactionTileTween all act on the same faction block,
    // so they have to be played one after another; two at once would work against each other.
    screen->OpponentFoundTween.Reset(Fade(faction, top, "OpponentFoundTween", true, 0.3f, false));
    screen->ShowTitleBlockTween.Reset(Fade(title, top, "ShowTitleBlockTween", true, 0.2f, false));
    screen->ShowFactionTileTween.Reset(Fade(faction, top, "ShowFactionTileTween", true, 0.2f, false));
    screen->HideFactionTileTween.Reset(Fade(faction, top, "HideFactionTileTween", false, 0.2f, false));
    screen->ShowMembersBlockTween.Reset(Fade(members, top, "ShowMembersBlockTween", true, 0.2f, false));
    screen->HideMembersBlockTween.Reset(Fade(members, top, "HideMembersBlockTween", false, 0.2f, false));
    screen->ShowScorePlateBlockTween.Reset(Fade(plate, top, "ShowScorePlateBlockTween", true, 0.2f, false));
    screen->ShowTapToContinueTween.Reset(
        Fade(tapToContinue->gameObject(), top, "ShowTapToContinueTween", true, 0.2f, false));
    screen->ShowWinnerBlockTween.Reset(Fade(winner, top, "ShowWinnerBlockTween", true, 0.2f, false));
    screen->ShowCongratsTween.Reset(Fade(congrats, top, "ShowCongratsTween", true, 0.2f, false));
    screen->ShowRewardsBlockTween.Reset(Fade(rewards, top, "ShowRewardsBlockTween", true, 0.2f, false));
    return root;
}

// Hooks may fire while there is no screen manager; they get null here and have to check for it.
UIManager* Screens() {
    return UIManager::HasInstance() ? UIManager::Instance() : nullptr;
}

} // namespace

// Makes the three screens known by name, then adds the leaderboard's part to the manager's hooks.
// The builders are passed as functions and are not run here. Call it once, after the hub has set
// its redraw hook: a second call would wrap the first one's lambda and redraw the board twice for
// one request.
void FactionFeudLayouts::RegisterEndTemplates() {
    ScreenRegistration::Register(Board::kShortName, Board::kTemplatePath, "!!FF_TITLE", BuildLeaderboard);
    ScreenRegistration::Register(Popup::kShortName, Popup::kTemplatePath, "!!FF_PRIZES", BuildPrizePopup);
    ScreenRegistration::Register(Anims::kShortName, Anims::kTemplatePath, "!!FF_TITLE", BuildWarAnims);

    auto& hooks = FactionFeudManager::Hooks();
    hooks.displayLeaderboard = [] {
        UIManager* screens = Screens();
        if (!screens) {
            return;
        }
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        // curFactionFeud is read when the hook fires, not when it is registered, so the board
        // opens with the feud current at that moment.
        info->Add("data", FactionFeudManager::Instance().curFactionFeud);
        screens->QueuePush(Board::kShortName, std::move(info));
    };
    // The hook in place is copied first and called from the new one; assigning without it would
    // cut off the hub's redraws. The copy is taken now, so a hub hook set later would replace this
    // lambda and the board would miss its redraws.
    auto redrawHub = hooks.redraw;
    hooks.redraw = [redrawHub] {
        if (redrawHub) {
            redrawHub();
        }
        UIManager* screens = Screens();
        // dynamic_cast turns a null pointer and a screen of another type into null alike, so one
        // test covers no manager, no screen and another screen on top. A board lying under another
        // screen is not redrawn.
        if (auto* board = dynamic_cast<Board*>(screens ? screens->TopScreen() : nullptr)) {
            board->RedrawFactionFeudData();
        }
    };
    hooks.userLeaderboardPopulate = [] {
        UIManager* screens = Screens();
        if (auto* board = dynamic_cast<Board*>(screens ? screens->TopScreen() : nullptr)) {
            board->RedrawFactionFeudData();
            return true;
        }
        return false;
    };
}

// The faction home's feud tray: the banner's texts, its timer and rank parts, and the tap.
void FactionFeudLayouts::BuildTray(Engine::GameObject* tray) {
    // Adds its parts straight to the object passed in, which the script then keeps as trayRoot, so
    // this should run once per tray.
    Paint(tray, kPanel);
    auto* script = tray->AddComponent<AllianceFactionFeudTrayScript>();
    script->trayRoot.Reset(tray);
    script->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    script->trayCanvas.Reset(tray->AddComponent<Engine::CanvasGroup>());
    Engine::Transform* t = tray->transform();
    script->BannerODL.Reset(ArtImage("BannerODL", t, {0, 0}, {900, 80}));
    script->EventLogoODL.Reset(PlaceholderArt("EventLogoODL", t, {-410, 0}, {70, 70}));
    script->val_Message.Reset(BlankText("Message", t, {-60, 18}, {620, 38}, 22));
    Engine::TextLabel* instruction = nullptr;
    // The instruction is the button's own label, handed back through the last argument, so the
    // text and its tap area share one spot. The button covers -38 to -2 in height, just below the
    // message, which ends at -1.
    Engine::Button* button = MakeButton("TrayButton", t, {-60, -20}, {400, 36}, "", &instruction);
    button->onClick.AddPersistentListener(script, "onClickTray");
    if (auto* text = dynamic_cast<Engine::Text*>(instruction)) {
        text->SetFontSize(22); // the instruction in one line within the button's height
    }
    script->val_Instruction.Reset(instruction);
    Engine::GameObject* timer = Box("TimerRoot", t, {340, 0}, {200, 80});
    script->timerRoot.Reset(timer);
    script->val_TimerInfo.Reset(BlankText("TimerInfo", timer->transform(), {0, 18}, {200, 36}, 18));
    script->val_Timer.Reset(BlankText("Timer", timer->transform(), {0, -18}, {200, 36}, 20));
    // Takes the same place as the timer root, (340, 0), and both are left active here, so the
    // script has to show one and hide the other to keep their texts apart.
    Engine::GameObject* rank = Box("RankRoot", t, {340, 0}, {200, 80});
    script->rankRoot.Reset(rank);
    script->val_Rank.Reset(Label(rank, "", 26));
}
