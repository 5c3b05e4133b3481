// The code-built feud hub with its lineup and ticket tiles, the brawl panel and its help, and the
// manager's hooks that push the hub and reach it.
#include "factions/feud/FactionFeudLayouts.h"

#include <memory>
#include <string>
#include <tuple>

#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "factions/FactionHomeController.h"
#include "factions/FactionLayouts.h"
#include "factions/FactionsFeatureHooks.h"
#include "factions/feud/FactionFeudBrawlTileScript.h"
#include "factions/feud/FactionFeudController.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudMemberLineupTileScript.h"
#include "factions/feud/FactionFeudMemberTileScript.h"
#include "factions/feud/FactionFeudModalsScript.h"
#include "factions/feud/FactionFeudOpponentSelectionController.h"
#include "factions/feud/FactionFeudPreMatch.h"
#include "roster/CharacterSelectController.h"
#include "roster/RosterLayouts.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/ScreenRegistration.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace {

using namespace ScreenLayout;
using Hub = FactionFeudController;
using Tile = FactionFeudMemberLineupTileScript;

constexpr const char* kBrawlTilePath = "UI/FrontEnd/FactionFeudBrawlTile";

[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<Hub>("OnClickGo", &Hub::OnClickGo);
    Register<Hub>("OnClickLeave", &Hub::OnClickLeave);
    Register<Hub>("OnClickLeaderboard", &Hub::OnClickLeaderboard);
    Register<Hub>("OnClickShowTeamChat", &Hub::OnClickShowTeamChat);
    Register<Hub>("OnClickHelpMain", &Hub::OnClickHelpMain);
    Register<Hub>("OnClickHelpBrawl", &Hub::OnClickHelpBrawl);
    Register<Hub>("OnClickTeamInfo", &Hub::OnClickTeamInfo);
    Register<Hub>("OnClickInfoMain", &Hub::OnClickInfoMain);
    Register<Hub>("OnClickInfoBrawl", &Hub::OnClickInfoBrawl);
    Register<Hub>("OnClickHideTeamInfo", &Hub::OnClickHideTeamInfo);
    Register<Hub>("OnClickMultiplierInfo", &Hub::OnClickMultiplierInfo);
    Register<Hub>("OnClickBack", &Hub::OnClickBack);
    Register<Hub>("OnClickChangeFactionFeudToken", &Hub::OnClickChangeFactionFeudToken);
    Register<Hub>("OnClickCloseFactionFeudToken", &Hub::OnClickCloseFactionFeudToken);
    Register<Tile>("OnClickTile", &Tile::OnClickTile);
    Register<Tile>("OnClickLeaveButton", &Tile::OnClickLeaveButton);
    Register<Tile>("OnClickLinkGo", &Tile::OnClickLinkGo);
    Register<FactionFeudTicketTypeTileScript>("OnClick", &FactionFeudTicketTypeTileScript::OnClick);
    Register<FactionFeudBrawlTileScript>("OnClickBattle", &FactionFeudBrawlTileScript::OnClickBattle);
    Register<FactionFeudBrawlTileScript>("OnClickInfo", &FactionFeudBrawlTileScript::OnClickInfo);
    Register<FactionFeudBrawlTileScript>("OnClickLeaderboard", &FactionFeudBrawlTileScript::OnClickLeaderboard);
    Register<FactionFeudBrawlTileScript>("OnClickTeamChat", &FactionFeudBrawlTileScript::OnClickTeamChat);
    using Modals = FactionFeudModalsScript;
    Register<Modals>("OnClickClose", &Modals::OnClickClose);
    Register<Modals>("OnClickLeave", &Modals::OnClickLeave);
    Register<Modals>("OnClickQuit", &Modals::OnClickQuit);
    Register<Modals>("OnClickHeal", &Modals::OnClickHeal);
    Register<Modals>("OnClickBuyAndHeal", &Modals::OnClickBuyAndHeal);
    Register<Modals>("OnClickLoot", &Modals::OnClickLoot);
    Register<Modals>("OnClickJoin", &Modals::OnClickJoin);
    Register<Modals>("OnClickBuy", &Modals::OnClickBuy);
    using Selection = FactionFeudOpponentSelectionController;
    Register<Selection>("OnClickBack", &Selection::OnClickBack);
    Register<Selection>("onClickNext", &Selection::onClickNext);
    Register<Selection>("onClickPrev", &Selection::onClickPrev);
    Register<Selection>("onClickSelect", &Selection::onClickSelect);
    return true;
}();

const Engine::Color kBackground(0.08f, 0.06f, 0.1f);
const Engine::Color kPanel(0.12f, 0.1f, 0.16f);

} // namespace

namespace {

// A group of one scale tween on part, its object made under holderParent.
UITweenController* Group(Engine::Transform* holderParent, const std::string& name, Engine::GameObject* part,
                         float duration, Engine::Vector3 from, Engine::Vector3 to) {
    Engine::GameObject* holder = Engine::GameObject::Create(name, holderParent);
    holder->SetActive(false); // the group collects its tween when it wakes
    auto* controller = holder->AddComponent<UITweenController>();
    controller->DisableInput = false;
    auto* tween = holder->AddComponent<TweenScale>();
    tween->target.Reset(dynamic_cast<Engine::RectTransform*>(part->transform()));
    tween->duration = duration;
    tween->from = from;
    tween->to = to;
    holder->SetActive(true);
    return controller;
}

// A group of one move of part, its ends set when it plays.
UITweenController* Slide(Engine::Transform* holderParent, const std::string& name, Engine::GameObject* part,
                         float duration) {
    Engine::GameObject* holder = Engine::GameObject::Create(name, holderParent);
    holder->SetActive(false);
    auto* controller = holder->AddComponent<UITweenController>();
    controller->DisableInput = false;
    auto* tween = holder->AddComponent<TweenPosition>();
    tween->target.Reset(dynamic_cast<Engine::RectTransform*>(part->transform()));
    tween->duration = duration;
    tween->from = tween->to = part->transform()->localPosition();
    holder->SetActive(true);
    return controller;
}

// A fade of a text's own colour alpha (the text has no group), played by the group it returns.
UITweenController* TextFade(Engine::GameObject* part, Engine::Transform* holderParent,
                            const std::string& name, bool show, float duration) {
    Engine::GameObject* holder = Engine::GameObject::Create(name, holderParent);
    holder->SetActive(false);
    auto* controller = holder->AddComponent<UITweenController>();
    controller->DisableInput = false;
    auto* tween = holder->AddComponent<TweenAlpha>();
    tween->target.Reset(dynamic_cast<Engine::RectTransform*>(part->transform()));
    tween->duration = duration;
    tween->from = show ? 0.0f : 1.0f;
    tween->to = show ? 1.0f : 0.0f;
    holder->SetActive(true);
    return controller;
}

} // namespace

// A lineup tile: the member's face (name, talent, racers standing, score, multiplier) and the
// empty slot's face (waiting, set-up or join), one shown at a time.
Tile* FactionFeudLayouts::LineupTile(const std::string& name, Engine::Transform* parent, Engine::Vector2 center) {
    Engine::TextLabel* caption = nullptr;
    Engine::Button* button = MakeButton(name, parent, center, {200, 300}, "", &caption);
    Engine::GameObject* root = button->gameObject();
    caption->gameObject()->SetActive(false);
    auto* tile = root->AddComponent<Tile>();
    button->onClick.AddPersistentListener(tile, "OnClickTile");
    tile->Background.Reset(root->GetComponent<Engine::Image>());
    tile->pressScale.Reset(root->AddComponent<UIButtonScale>());
    Engine::Transform* top = root->transform();
    // The frame's glow, and the glows above and below a claimed pair; shown with every fill.
    auto glow = [top](const char* name, Engine::Vector2 center, Engine::Vector2 size) {
        Engine::GameObject* go = Box(name, top, center, size);
        Paint(go, Engine::Color(1, 0.85f, 0.3f, 0.25f))->raycastTarget = false;
        return Engine::Ref<Engine::GameObject>(go);
    };
    tile->Highlight = glow("Highlight", {0, 0}, {210, 310});
    tile->HighlightClaimedTop = glow("HighlightClaimedTop", {0, 145}, {200, 10});
    tile->HighlightClaimedBottom = glow("HighlightClaimedBottom", {0, -145}, {200, 10});
    Engine::GameObject* content = Fill("ContentRoot", top);
    tile->ContentRoot.Reset(content);
    tile->ContentGroup.Reset(content->AddComponent<Engine::CanvasGroup>());
    // The unclaimed face; a claimed rival shows the claimed face instead, outside the content.
    Engine::GameObject* unclaimed = Fill("UnClaimedRoot", content->transform());
    tile->UnClaimedRoot.Reset(unclaimed);
    Engine::Transform* face = unclaimed->transform();
    tile->val_MemberName.Reset(BlankText("MemberName", face, {0, 110}, {190, 40}, 24));
    tile->val_TalentScore.Reset(BlankText("TalentScore", face, {0, 60}, {190, 40}, 26));
    tile->val_SuperStarCount.Reset(BlankText("SuperStarCount", face, {0, 15}, {190, 36}, 24));
    tile->val_WarScore.Reset(BlankText("WarScore", face, {0, -30}, {190, 36}, 24));
    Engine::GameObject* multiplier = Box("WarScoreMultiplierRoot", face, {0, -75}, {190, 36});
    tile->WarScoreMultiplierRoot.Reset(multiplier);
    tile->val_WarScoreMultiplier.Reset(Label(multiplier, "", 24));
    Engine::GameObject* total = Box("WarScoreTotalRoot", face, {0, -75}, {190, 36});
    Paint(total, Engine::Color(0.3f, 0.25f, 0.1f))->raycastTarget = false;
    total->SetActive(false);
    tile->WarScoreTotalRoot.Reset(total);
    Engine::GameObject* plate = Box("BGPlate", face, {0, -120}, {190, 36});
    Paint(plate, Engine::Color(0.1f, 0.1f, 0.12f, 0.8f))->raycastTarget = false;
    tile->BGPlate.Reset(plate);
    tile->val_PlateLine.Reset(BlankText("PlateLine", face, {0, -120}, {190, 36}, 20));
    tile->img_TicketBoostIcon.Reset(ArtImage("TicketBoostIcon", face, {70, 110}, {40, 40}));
    tile->MyTileBadge.Reset(Box("MyTileBadge", face, {-80, 130}, {30, 30}));
    tile->MyTileClaimBadge.Reset(Box("MyTileClaimBadge", face, {80, 130}, {30, 30}));
    Engine::GameObject* claimed = Fill("ClaimedRoot", top);
    tile->ClaimedRoot.Reset(claimed);
    tile->val_ClaimingMemberName.Reset(
        BlankText("ClaimingMemberName", claimed->transform(), {0, 60}, {190, 40}, 24));
    tile->val_BottomLine.Reset(BlankText("BottomLine", claimed->transform(), {0, -110}, {190, 40}, 24));
    Engine::GameObject* waiting = Fill("WaitingRoot", top);
    tile->WaitingRoot.Reset(waiting);
    Engine::GameObject* empty = Box("lbl_Empty", waiting->transform(), {0, 0}, {190, 40});
    KeyLabel(empty, "!!FF_SLOT_EMPTY_MARK", 30);
    tile->lbl_Empty.Reset(empty);
    Engine::Button* setup =
        KeyButton("Setup", waiting->transform(), {0, 0}, {180, 80}, "!!FF_BTN_SETUP", tile, "OnClickTile");
    tile->EmptySetupButton.Reset(setup->gameObject());
    Engine::Button* join =
        KeyButton("Join", waiting->transform(), {0, 0}, {180, 80}, "!!FF_BTN_GO", tile, "OnClickTile");
    tile->EmptyJoinButton.Reset(join->gameObject());
    tile->val_JoinPrice.Reset(BlankText("JoinPrice", join->transform(), {50, -30}, {80, 30}, 20));
    tile->img_JoinPriceIcon.Reset(ArtImage("JoinPriceIcon", join->transform(), {-50, -30}, {30, 30}));
    tile->LeaveButton.Reset(
        KeyButton("Leave", top, {0, -170}, {180, 50}, "!!FF_BTN_LEAVE", tile, "OnClickLeaveButton")
            ->gameObject());
    // The claim link to the rival it claimed, and the three battle pips below it.
    Engine::GameObject* link = Box("LinkRoot", top, {110, 0}, {20, 120});
    Paint(link, Engine::Color(0.95f, 0.55f, 0.15f));
    tile->LinkRoot.Reset(link);
    // Under the link: the player's own claim offers the race, another member's reads as racing.
    tile->LinkGoButtonObject.Reset(
        KeyButton("LinkGo", link->transform(), {0, -40}, {90, 50}, "!!FF_BTN_GO", tile, "OnClickLinkGo")
            ->gameObject());
    Engine::GameObject* fighting = Box("LinkFighting", link->transform(), {0, 40}, {90, 40});
    KeyLabel(fighting, "!!FF_LINK_FIGHTING", 20);
    tile->LinkFightingLabelObject.Reset(fighting);
    Engine::GameObject* pips = Box("BattlePipRoot", top, {0, -150}, {180, 40});
    tile->BattlePipRoot.Reset(pips);
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject* pip = Box("Pip" + std::to_string(i), pips->transform(), {-60.0f + 60.0f * i, 0}, {40, 40});
        Paint(pip, Engine::Color(0.2f, 0.2f, 0.25f));
        Engine::GameObject* fill = Fill("Fill", pip->transform());
        Paint(fill, Engine::Color(0.5f, 0.5f, 0.6f));
        Engine::GameObject* check = Fill("Check", pip->transform());
        KeyLabel(check, "!!FF_PIP_WON_MARK", 28);
        Engine::GameObject* cross = Fill("X", pip->transform());
        KeyLabel(cross, "!!FF_PIP_LOST_MARK", 28);
        for (Engine::GameObject* go : {fill, check, cross}) {
            go->SetActive(false);
        }
        tile->PipFills.emplace_back(fill);
        tile->PipChecks.emplace_back(check);
        tile->PipXs.emplace_back(cross);
    }
    tile->TintImages = {tile->Background};
    // The bursts a won or lost pip gives off, copied onto the pip.
    for (auto [templ, name, colour] :
         {std::tuple{&tile->WinParticleTemplate, "WinParticleTemplate", Engine::Color(1, 0.9f, 0.3f)},
          std::tuple{&tile->LoseParticleTemplate, "LoseParticleTemplate", Engine::Color(0.8f, 0.2f, 0.2f)}}) {
        Engine::GameObject* fx = Box(name, top, {0, 0}, {40, 40});
        Paint(fx, colour)->raycastTarget = false;
        fx->SetActive(false);
        templ->Reset(fx);
    }
    // The tile's presentation: the link comes and goes, the pips and the multiplier pop, the two
    // faces swap, and the tile can slide to another slot.
    tile->LinkAllyToOppTween.Reset(Fade(link, top, "LinkAllyToOppTween", true, 0.3f, false));
    tile->LinkOppToAllyTween.Reset(Fade(link, top, "LinkOppToAllyTween", true, 0.3f, false));
    tile->UnLinkAllyFromOppTween.Reset(Fade(link, top, "UnLinkAllyFromOppTween", false, 0.3f, true));
    tile->UnOppFromAllyTween.Reset(Fade(link, top, "UnOppFromAllyTween", false, 0.3f, true));
    tile->BrawlOverAllyTween.Reset(Fade(link, top, "BrawlOverAllyTween", false, 0.5f, true));
    tile->BrawlOverOppTween.Reset(Fade(link, top, "BrawlOverOppTween", false, 0.5f, true));
    tile->PipWinTween.Reset(Group(top, "PipWinTween", pips, 0.25f, {1.6f, 1.6f, 1}, {1, 1, 1}));
    tile->PipLossTween.Reset(Group(top, "PipLossTween", pips, 0.25f, {1.6f, 1.6f, 1}, {1, 1, 1}));
    tile->ResetMultiplierTween.Reset(Group(top, "ResetMultiplierTween", multiplier, 0.1f, {1, 1, 1}, {1, 1, 1}));
    tile->PopMultiplierTween.Reset(Group(top, "PopMultiplierTween", multiplier, 0.2f, {1, 1, 1}, {1.3f, 1.3f, 1}));
    tile->LoopMultiplierTween.Reset(
        Group(top, "LoopMultiplierTween", multiplier, 0.6f, {1.3f, 1.3f, 1}, {1.15f, 1.15f, 1}));
    tile->RevealLineupTween.Reset(Fade(content, top, "RevealLineupTween", true, 0.3f, false));
    tile->RevealWarScoreTween.Reset(Fade(content, top, "RevealWarScoreTween", true, 0.3f, false));
    tile->TranslationTween.Reset(Slide(top, "TranslationTween", root, 0.3f));
    tile->LinkupSound = Engine::AudioClip::Named("SFX_Feud_Linkup");
    tile->UnlinkSound = Engine::AudioClip::Named("SFX_Feud_Unlink");
    tile->CheckmarkSound = Engine::AudioClip::Named("SFX_Feud_Checkmark");
    tile->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    tile->clickSound2 = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip2);
    for (auto* go : {&tile->ContentRoot, &tile->WaitingRoot, &tile->EmptySetupButton, &tile->EmptyJoinButton,
                     &tile->LeaveButton, &tile->MyTileBadge, &tile->MyTileClaimBadge, &tile->LinkRoot,
                     &tile->BattlePipRoot, &tile->ClaimedRoot, &tile->LinkGoButtonObject,
                     &tile->LinkFightingLabelObject}) {
        (*go)->SetActive(false);
    }
    return tile;
}

namespace {

using FactionFeudLayouts::LineupTile;

Engine::GameObject* BuildHub() {
    Engine::GameObject* root = ScreenRoot("FactionFeud", 20);
    Paint(Fill("Background", root->transform()), kBackground);
    auto* hub = root->AddComponent<Hub>();
    Engine::Transform* top = root->transform();

    // The page stacks below the top and title bars (the screen's top 360 units) and above the
    // bottom bar.
    Engine::GameObject* topBar = Box("TopBarRoot", top, {0, 515}, {1040, 160});
    hub->TopBarRoot.Reset(topBar);
    // The feud's header art behind the bar, its trophy left and its logo right.
    hub->BackgroundODL.Reset(ArtImage("BackgroundODL", topBar->transform(), {0, 0}, {1040, 160}));
    hub->TrophyODL.Reset(ArtImage("TrophyODL", topBar->transform(), {-460, 0}, {100, 100}));
    hub->FFLogoImage.Reset(ArtImage("FFLogoImage", topBar->transform(), {460, 0}, {100, 100}));
    Engine::GameObject* stats = Box("Button_StatssScores", topBar->transform(), {330, -40}, {120, 50});
    KeyLabel(stats, "!!FF_BTN_SCORES", 24);
    hub->Button_StatssScores.Reset(stats);
    hub->val_Title.Reset(BlankText("Title", topBar->transform(), {0, 40}, {1000, 60}, 40));
    hub->val_FrontPageTimerType.Reset(BlankText("TimerType", topBar->transform(), {-200, -40}, {300, 50}, 28));
    hub->val_FrontPageTimer.Reset(BlankText("Timer", topBar->transform(), {150, -40}, {400, 50}, 28));

    Engine::GameObject* mainBox = Box("MainBoxRoot", top, {0, 345}, {1040, 160});
    Paint(mainBox, kPanel);
    hub->MainBoxRoot.Reset(mainBox);
    hub->val_MainBoxTitle.Reset(BlankText("MainBoxTitle", mainBox->transform(), {0, 58}, {1000, 40}, 28));
    hub->val_FactionFleet.Reset(BlankText("FactionFleet", mainBox->transform(), {0, 18}, {1000, 40}, 26));
    hub->val_MainInfo.Reset(BlankText("MainInfo", mainBox->transform(), {0, -40}, {1000, 70}, 26));

    Engine::GameObject* board = Box("LeaderboardBoxRoot", top, {0, 125}, {1040, 260});
    Paint(board, kPanel);
    hub->LeaderboardBoxRoot.Reset(board);
    // Four rows, each fading in and out on its own as the board is refilled.
    for (int i = 0; i < 4; ++i) {
        const float y = 100.0f - 60.0f * float(i);
        const std::string n = std::to_string(i + 1);
        Engine::GameObject* row = Box("TopFactionRow" + n, board->transform(), {0, y}, {1040, 56});
        Engine::Transform* r = row->transform();
        hub->val_TopFactionNum.emplace_back(BlankText("TopFactionNum" + n, r, {-440, 0}, {100, 50}, 28));
        hub->val_TopFaction.emplace_back(BlankText("TopFaction" + n, r, {-50, 0}, {600, 50}, 28));
        hub->val_TopFactionWarScore.emplace_back(BlankText("TopFactionWarScore" + n, r, {400, 0}, {200, 50}, 28));
        Engine::GameObject* flag = Box("MyTopFactionYouFlag" + n, r, {-500, 0}, {20, 40});
        Paint(flag, Engine::Color(1.0f, 0.8f, 0.25f));
        flag->SetActive(false);
        hub->MyTopFactionYouFlag.emplace_back(flag);
        hub->TopFactionGroups.emplace_back(row->GetOrAddComponent<Engine::CanvasGroup>());
        hub->ShowTopTweens.emplace_back(Fade(row, board->transform(), "ShowTop" + n + "Tween", true, 0.2f, false));
        hub->HideTopTweens.emplace_back(Fade(row, board->transform(), "HideTop" + n + "Tween", false, 0.1f, false));
    }
    Engine::GameObject* noData = Box("NoLBData", board->transform(), {0, 0}, {1000, 60});
    KeyLabel(noData, "!!FF_HUB_NO_SCORES", 28);
    hub->val_NoLBData.Reset(noData);

    Engine::GameObject* team = Box("TeamBoxRoot", top, {0, -210}, {1040, 400});
    Paint(team, kPanel);
    hub->TeamBoxRoot.Reset(team);
    hub->val_PendingTeam.Reset(BlankText("PendingTeam", team->transform(), {0, 170}, {1000, 50}, 30));
    hub->PendingFactionImage.Reset(ArtImage("PendingFactionImage", team->transform(), {330, 170}, {40, 40}));
    hub->val_FactionWarScoreMultiplier.Reset(
        BlankText("FactionWarScoreMultiplier", team->transform(), {-320, 170}, {80, 40}, 24));
    // The player's tile flies to the slot this marks as it joins or leaves.
    hub->TargetGrid.Reset(Box("TargetGrid", team->transform(), {0, 0}, {10, 10}));
    Engine::GameObject* grid = Box("PendingTeamGrid", team->transform(), {0, -30}, {1020, 300});
    grid->AddComponent<Engine::HorizontalLayoutGroup>()->SetSpacing(8);
    hub->pendingTeamGrid.Reset(grid);
    Engine::GameObject* search = Box("SearchGroup", team->transform(), {0, -180}, {600, 40});
    KeyLabel(search, "!!FF_SEARCHING_FOR_RIVAL", 28);
    search->SetActive(false);
    hub->searchGroup.Reset(search);

    Engine::GameObject* mine = Box("MemberLineupTileRoot", top, {0, -590}, {1040, 360});
    hub->MemberLineupTileRoot.Reset(mine);
    hub->TeamBoxPlaceholder.Reset(Box("TeamBoxPlaceholder", mine->transform(), {0, 0}, {10, 10}));
    // The player's tile stands right of the chat strip's button (x up to -340 below y -620).
    hub->MemberLineupTileTemplate.Reset(LineupTile("MyLineupTile", mine->transform(), {-170, 0}));

    Engine::GameObject* tickets = Box("TicketPicker", top, {250, -590}, {500, 300});
    hub->img_CurrentTicketIcon.Reset(
        ArtImage("CurrentTicketIcon", tickets->transform(), {-220, 120}, {40, 40}));
    hub->val_CurrentTicketName.Reset(
        BlankText("CurrentTicketName", tickets->transform(), {0, 120}, {400, 40}, 26));
    hub->val_CurrentTicketDesc.Reset(BlankText("CurrentTicketDesc", tickets->transform(), {0, 80}, {480, 40}, 22));
    hub->val_CurrentTicketPrice.Reset(BlankText("CurrentTicketPrice", tickets->transform(), {0, 40}, {480, 40}, 22));
    hub->ticketFlyoutRefRoot.Reset(KeyButton("ChangeToken", tickets->transform(), {0, -20}, {240, 60},
                                             "!!FF_BTN_CHANGE_TOKEN", hub, "OnClickChangeFactionFeudToken")
                                       ->gameObject());
    Engine::GameObject* arrow = Box("TicketFlyoutArrow", tickets->transform(), {0, -55}, {30, 10});
    Paint(arrow, kPanel);
    hub->ticketFlyoutArrow.Reset(arrow);
    // The flyout of token tiles opens over the picker; a token's tap closes it.
    Engine::GameObject* flyout = Box("TicketFlyout", tickets->transform(), {0, -60}, {480, 140});
    Paint(flyout, kPanel);
    Engine::GameObject* ticketGrid = Box("TicketGrid", flyout->transform(), {0, 0}, {480, 140});
    ticketGrid->AddComponent<Engine::VerticalLayoutGroup>()->SetSpacing(4);
    hub->ticketType_Grid.Reset(ticketGrid);
    hub->ticketFlyoutAnimRoot.Reset(flyout);
    hub->ShowTicketFlyoutTween.Reset(Fade(flyout, tickets->transform(), "ShowTicketFlyout", true, 0.15f, false));
    hub->HideTicketFlyoutTween.Reset(Fade(flyout, tickets->transform(), "HideTicketFlyout", false, 0.15f, true));
    flyout->SetActive(false);
    Engine::TextLabel* ticketCaption = nullptr;
    Engine::Button* ticket = MakeButton("TicketTile", tickets->transform(), {0, 0}, {460, 60}, "", &ticketCaption);
    auto* ticketTile = ticket->gameObject()->AddComponent<FactionFeudTicketTypeTileScript>();
    ticket->onClick.AddPersistentListener(ticketTile, "OnClick");
    ticketTile->ticketName.Reset(ticketCaption);
    ticketTile->ticketAmount.Reset(BlankText("Amount", ticket->transform(), {190, 0}, {80, 50}, 22));
    ticketTile->ticketBuffDesc.Reset(BlankText("BuffDesc", ticket->transform(), {0, -40}, {440, 30}, 18));
    ticketTile->ticketIcon.Reset(ArtImage("Icon", ticket->transform(), {-200, 0}, {50, 50}));
    ticket->gameObject()->SetActive(false);
    hub->ticketType_Template.Reset(ticket->gameObject());

    hub->BrawlTileParent.Reset(Fill("BrawlTileParent", top));
    // The team chat opens over the lower half of the hub; its button shows while brawling.
    hub->chatControllerRoot.Reset(Box("ChatControllerRoot", top, {0, -370}, {1000, 740}));
    // Behind the chat button while the chat is open.
    Engine::GameObject* pressed = Box("PressedChatButtonBG", top, {420, -860}, {216, 86});
    Paint(pressed, Engine::Color(1.0f, 0.8f, 0.25f));
    pressed->SetActive(false);
    hub->pressedChatButtonBG.Reset(pressed);
    Engine::GameObject* chatButton =
        KeyButton("TeamChat", top, {420, -860}, {200, 70}, "!!FF_TEAM_CHAT", hub, "OnClickShowTeamChat")
            ->gameObject();
    hub->Button_TeamChat.Reset(chatButton);
    // The unread count sits inside the button's corner, shown at 0 too.
    Engine::GameObject* badge = Box("ChatStackRoot", chatButton->transform(), {75, 12}, {44, 40});
    hub->chatStackRoot.Reset(badge);
    hub->ChatStack.Reset(BlankText("ChatStack", badge->transform(), {0, 0}, {44, 40}, 22));
    hub->ChatStack->gameObject()->SetActive(false);
    hub->hideChatButton.Reset(
        KeyButton("HideChat", top, {180, -860}, {200, 70}, "!!FF_BTN_HIDE_CHAT", hub, "OnClickShowTeamChat")
            ->gameObject());
    hub->hideChatButton->SetActive(false);
    chatButton->SetActive(false);
    hub->helpButton.Reset(
        KeyButton("Rules", top, {-420, -860}, {160, 70}, "!!FF_BTN_RULES", hub, "OnClickHelpMain")
            ->gameObject());
    hub->helpPosFrontPage.Reset(Box("HelpPosFrontPage", top, {-420, -860}, {10, 10}));
    // The feud's colours: the panels in its primary colours, the headings in its secondary ones.
    hub->ColorizePrimary1 = {hub->MainBoxRoot, hub->LeaderboardBoxRoot};
    hub->ColorizePrimary2 = {hub->TeamBoxRoot};
    if (hub->val_Title) {
        hub->ColorizeSecondary1 = {Engine::Ref<Engine::GameObject>(hub->val_Title->gameObject())};
    }
    if (hub->val_PendingTeam) {
        hub->ColorizeSecondary2 = {Engine::Ref<Engine::GameObject>(hub->val_PendingTeam->gameObject())};
    }
    // The player's own tile leaves its place as it joins the team, and comes back as it leaves.
    if (hub->MemberLineupTileRoot) {
        hub->JoinTween.Reset(Fade(hub->MemberLineupTileRoot.Get(), top, "JoinTween", false, 0.3f, false));
        hub->UnJoinTween.Reset(Fade(hub->MemberLineupTileRoot.Get(), top, "UnJoinTween", true, 0.3f, false));
    }
    // The team information panel over the team box, and the multiplier's help beside it.
    KeyButton("TeamInfo", hub->TeamBoxRoot->transform(), {440, 170}, {120, 50}, "!!BUTTON_INFO", hub,
              "OnClickTeamInfo");
    Engine::GameObject* multiplierHelp =
        KeyButton("MultiplierInfo", hub->TeamBoxRoot->transform(), {-440, 170}, {120, 50},
                  "!!FF_BTN_MULTIPLIER_HELP", hub, "OnClickMultiplierInfo")
            ->gameObject();
    hub->mutliplierToolTipRoot.Reset(multiplierHelp);
    hub->mutliplierToolTipConfig = std::make_shared<UIToolTipController::Config>();
    Engine::GameObject* teamInfo = Box("TeamInfoPopupRoot", top, {0, -210}, {900, 380});
    Paint(teamInfo, Engine::Color(0.06f, 0.05f, 0.09f, 0.97f));
    KeyLabel(Box("TeamInfoText", teamInfo->transform(), {0, 40}, {860, 260}), "!!FF_TEAM_INFO_TEXT", 26);
    KeyButton("HideTeamInfo", teamInfo->transform(), {0, -140}, {200, 70}, "!!BUTTON_CLOSE", hub,
              "OnClickHideTeamInfo");
    teamInfo->SetActive(false);
    hub->TeamInfoPopupRoot.Reset(teamInfo);
    hub->ShowTeamInfoPopupTween.Reset(Fade(teamInfo, top, "ShowTeamInfoPopupTween", true, 0.2f, false));
    hub->HideTeamInfoPopupTween.Reset(Fade(teamInfo, top, "HideTeamInfoPopupTween", false, 0.2f, true));
    hub->UpdateTextHideTween.Reset(
        TextFade(hub->val_MainInfo->gameObject(), top, "UpdateTextHideTween", false, 0.1f));
    hub->UpdateTextShowTween.Reset(
        TextFade(hub->val_MainInfo->gameObject(), top, "UpdateTextShowTween", true, 0.2f));
    hub->ShowSearchGroupTween.Reset(Fade(hub->searchGroup.Get(), top, "ShowSearchGroupTween", true, 0.2f, false));
    hub->HideSearchGroupTween.Reset(Fade(hub->searchGroup.Get(), top, "HideSearchGroupTween", false, 0.2f, true));
    // The page dims a little while covered and comes back on focus; the player's tile is back in
    // place before the brawl page shows; the team's multipliers settle after each redraw.
    hub->LoseFocusTween.Reset(Group(top, "LoseFocusTween", hub->TeamBoxRoot.Get(), 0.15f, {1, 1, 1}, {0.98f, 0.98f, 1}));
    hub->RegainFocusTween.Reset(Group(top, "RegainFocusTween", hub->TeamBoxRoot.Get(), 0.15f, {0.98f, 0.98f, 1}, {1, 1, 1}));
    if (hub->MemberLineupTileRoot) {
        hub->ResetJoinPositionTween.Reset(
            Fade(hub->MemberLineupTileRoot.Get(), top, "ResetJoinPositionTween", true, 0.05f, false));
    }
    hub->ResetMultiplierTween.Reset(Group(top, "ResetMultiplierTween", grid, 0.1f, {1, 1, 1}, {1, 1, 1}));
    hub->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    hub->clickSound2 = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip2);
    // The front page comes in part by part, top first, and goes the same way.
    for (const auto& part : {hub->TopBarRoot, hub->MainBoxRoot, hub->LeaderboardBoxRoot, hub->TeamBoxRoot}) {
        hub->FrontPageShowTweenControllers.emplace_back(Fade(part.Get(), top, part->name + "Show", true, 0.15f, false));
        hub->FrontPageHideTweenControllers.emplace_back(Fade(part.Get(), top, part->name + "Hide", false, 0.15f, false));
    }
    // At push whatever an earlier visit's join or text change left faded is back in full.
    {
        Engine::GameObject* holder = Engine::GameObject::Create("ResetTween", top);
        holder->SetActive(false);
        auto* reset = holder->AddComponent<UITweenController>();
        reset->DisableInput = false;
        for (Engine::GameObject* part : {hub->MemberLineupTileRoot.Get(), hub->val_MainInfo->gameObject()}) {
            if (!part) {
                continue;
            }
            // The info text fades through its own colour; the player's tile through its group.
            if (part != hub->val_MainInfo->gameObject()) {
                part->GetOrAddComponent<Engine::CanvasGroup>();
            }
            auto* tween = holder->AddComponent<TweenAlpha>();
            tween->target.Reset(dynamic_cast<Engine::RectTransform*>(part->transform()));
            tween->duration = 0.05f;
            tween->from = 1.0f;
            tween->to = 1.0f;
        }
        holder->SetActive(true);
        hub->ResetTween.Reset(reset);
    }
    return root;
}

Engine::GameObject* BuildBrawlTile() {
    Engine::GameObject* root = Box("BrawlTile", nullptr, {0, 0}, {1080, 1920});
    Paint(root, kBackground);
    auto* panel = root->AddComponent<FactionFeudBrawlTileScript>();
    Engine::Transform* top = root->transform();
    // The header sits below the top and title bars, which cover the screen's top 380 units.
    panel->allyFactionName.Reset(BlankText("AllyFactionName", top, {-270, 540}, {500, 50}, 34));
    panel->oppFactionName.Reset(BlankText("OppFactionName", top, {270, 540}, {500, 50}, 34));
    panel->allyFactionBrawlScore.Reset(BlankText("AllyFactionBrawlScore", top, {-270, 485}, {500, 50}, 34));
    panel->oppFactionBrawlScore.Reset(BlankText("OppFactionBrawlScore", top, {270, 485}, {500, 50}, 34));
    panel->brawlTimerText.Reset(BlankText("BrawlTimer", top, {0, 430}, {500, 44}, 28));
    // The rows and the buttons under them end above the chat strip (its top at y -620).
    Engine::GameObject* rows = Box("Rows", top, {0, -50}, {1040, 880});
    auto* column = rows->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetSpacing(10);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    column->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    panel->feudTileListParent.Reset(rows);
    panel->battleButton.Reset(
        KeyButton("Battle", top, {0, -560}, {400, 110}, "!!FF_BRAWL_BATTLE", panel, "OnClickBattle"));
    KeyButton("Info", top, {-380, -560}, {200, 80}, "!!FF_BRAWL_INFO", panel, "OnClickInfo");
    KeyButton("Leaderboard", top, {380, -560}, {260, 80}, "!!FF_BRAWL_LEADERBOARD", panel,
              "OnClickLeaderboard");
    // The factions' icons either side of the clock, the team chat at its end of the row.
    panel->allyFactionIcon.Reset(ArtImage("AllyFactionIcon", top, {-300, 430}, {40, 40}));
    panel->oppFactionIcon.Reset(ArtImage("OppFactionIcon", top, {300, 430}, {40, 40}));
    KeyButton("TeamChat", top, {440, 430}, {140, 44}, "!!FF_BRAWL_CHAT", panel, "OnClickTeamChat");
    panel->ChatStack.Reset(BlankText("ChatStack", top, {350, 430}, {30, 30}, 20));
    panel->BrawlTileRoot.Reset(root);
    panel->introTween.Reset(Fade(root, top, "introTween", true, 0.3f, false));
    panel->outroTween.Reset(Fade(root, top, "outroTween", false, 0.2f, false));
    return root;
}

Engine::GameObject* BuildBrawlHelp() {
    Engine::GameObject* root = ScreenRoot("FactionFeudBrawlHelp", 40);
    Engine::GameObject* frame = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {900, 800});
    Paint(content, kPanel);
    auto* help = root->AddComponent<FactionFeudBrawlHelpScript>();
    help->showCloseButton = true;
    help->frameRoot.Reset(frame);
    help->contentRoot.Reset(content);
    Engine::Transform* top = content->transform();
    help->Title.Reset(BlankText("Title", top, {0, 340}, {860, 60}, 34));
    help->ScoreDesc1Text.Reset(BlankText("ScoreDesc1", top, {-150, 240}, {560, 50}, 26));
    Engine::Ref<Engine::TextLabel>* amounts[] = {&help->ScoreAmt1Text, &help->ScoreAmt2Text, &help->ScoreAmt3Text,
                                                 &help->ScoreAmt4Text, &help->ScoreAmt5Text, &help->ScoreAmt6Text};
    for (int i = 0; i < 6; ++i) {
        amounts[i]->Reset(BlankText("ScoreAmt" + std::to_string(i + 1), top, {300, 240.0f - 80.0f * float(i)}, {200, 50}, 26));
    }
    return root;
}

Engine::GameObject* BuildOpponentSelection() {
    using Selection = FactionFeudOpponentSelectionController;
    Engine::GameObject* root = ScreenRoot("FactionFeudOpponentSelection", 40);
    Engine::GameObject* frame = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {1000, 1000});
    Paint(content, kPanel);
    auto* screen = root->AddComponent<Selection>();
    // The screen shows its own close button, in its content.
    screen->showCloseButton = false;
    screen->frameRoot.Reset(frame);
    screen->contentRoot.Reset(content);
    // Each mode has a background and a content of its own, one pair shown at a time.
    auto modePair = [content](const char* bgName, const char* modeName, Engine::Color bgColour,
                              Engine::Ref<Engine::GameObject>& bg, Engine::Ref<Engine::GameObject>& mode) {
        Engine::GameObject* back = Fill(bgName, content->transform());
        Paint(back, bgColour)->raycastTarget = false;
        bg.Reset(back);
        mode.Reset(Fill(modeName, content->transform()));
    };
    modePair("bgMemberSelection_Root", "modeMemberSelection_Root", kPanel, screen->bgMemberSelection_Root,
             screen->modeMemberSelection_Root);
    modePair("bgWrestlerSelection_Root", "modeWrestlerSelection_Root", kBackground,
             screen->bgWrestlerSelection_Root, screen->modeWrestlerSelection_Root);
    screen->title.Reset(BlankText("Title", content->transform(), {0, 440}, {800, 60}, 34));
    screen->closeButton.Reset(KeyButton("Close", content->transform(), {450, 440}, {80, 70}, "!!FF_BTN_CLOSE",
                                        screen, "OnClickBack")
                                  ->gameObject());
    Engine::Transform* top = screen->modeMemberSelection_Root->transform();
    screen->player_Name.Reset(BlankText("PlayerName", top, {-250, 320}, {460, 50}, 28));
    screen->player_Talent.Reset(BlankText("PlayerTalent", top, {-250, 260}, {460, 50}, 26));
    screen->player_Superstars.Reset(BlankText("PlayerSuperstars", top, {-250, 200}, {460, 50}, 26));
    // A grid of small racer cards, three rows at most.
    auto racers = [](const char* name, Engine::Transform* parent, Engine::Vector2 center) {
        Engine::GameObject* grid = Box(name, parent, center, {440, 300});
        auto* layout = grid->AddComponent<Engine::GridLayoutGroup>();
        layout->SetCellSize({80, 90});
        layout->SetSpacing({8, 8});
        return grid;
    };
    screen->playerWrestlerGrid.Reset(racers("PlayerRacers", top, {-250, -80}));
    auto card = [top, &racers](const char* name, Engine::Ref<Engine::GameObject>& rootRef,
                               Engine::Ref<Engine::TextLabel>& n, Engine::Ref<Engine::TextLabel>& t,
                               Engine::Ref<Engine::TextLabel>& c, Engine::Ref<Engine::GameObject>& grid) {
        Engine::GameObject* box = Box(name, top, {250, 70}, {460, 620});
        rootRef.Reset(box);
        n.Reset(BlankText("Name", box->transform(), {0, 250}, {440, 50}, 28));
        t.Reset(BlankText("Talent", box->transform(), {0, 190}, {440, 50}, 26));
        c.Reset(BlankText("Superstars", box->transform(), {0, 130}, {440, 50}, 26));
        grid.Reset(racers("Racers", box->transform(), {0, -150}));
    };
    card("OppA", screen->oppARoot, screen->oppA_Name, screen->oppA_Talent, screen->oppA_Superstars,
         screen->opponentWrestlerGridA);
    card("OppB", screen->oppBRoot, screen->oppB_Name, screen->oppB_Talent, screen->oppB_Superstars,
         screen->opponentWrestlerGridB);
    screen->oppCenter.Reset(Box("OppCenter", top, {250, 70}, {10, 10}));
    // The racer pick of the other mode: one tile on show above the racers to choose from.
    Engine::Transform* pick = screen->modeWrestlerSelection_Root->transform();
    screen->selectWrestlerTileRoot.Reset(Box("SelectWrestlerTileRoot", pick, {0, 250}, {200, 220}));
    screen->selectWrestlerGrid.Reset(racers("SelectRacers", pick, {0, -120}));
    screen->modeWrestlerSelection_Root->SetActive(false);
    screen->bgWrestlerSelection_Root->SetActive(false);
    Engine::GameObject* racerCard = RosterLayouts::BuildCard();
    racerCard->transform()->SetParent(top, false);
    racerCard->SetActive(false);
    screen->wrestlerTileTemplate.Reset(racerCard);
    screen->ColorizePrimary1 = {Engine::Ref<Engine::GameObject>(screen->title->gameObject())};
    screen->A_to_B_NextTween.Reset(Fade(screen->oppBRoot.Get(), top, "A_to_B_NextTween", true, 0.2f, false));
    screen->A_to_B_PrevTween.Reset(Fade(screen->oppBRoot.Get(), top, "A_to_B_PrevTween", true, 0.2f, false));
    screen->B_to_A_NextTween.Reset(Fade(screen->oppARoot.Get(), top, "B_to_A_NextTween", true, 0.2f, false));
    screen->B_to_A_PrevTween.Reset(Fade(screen->oppARoot.Get(), top, "B_to_A_PrevTween", true, 0.2f, false));
    screen->oppBRoot->SetActive(false);
    screen->prevButton.Reset(
        KeyButton("Prev", top, {-250, -300}, {220, 90}, "!!FF_BTN_PREV", screen, "onClickPrev")
            ->gameObject());
    screen->nextButton.Reset(
        KeyButton("Next", top, {250, -300}, {220, 90}, "!!FF_BTN_NEXT", screen, "onClickNext")->gameObject());
    return root;
}

Engine::GameObject* BuildModals() {
    using Modals = FactionFeudModalsScript;
    Engine::GameObject* root = ScreenRoot("FactionFeudModals", 45);
    Engine::GameObject* frame = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {900, 700});
    Paint(content, kPanel);
    auto* modal = root->AddComponent<Modals>();
    modal->showCloseButton = true;
    modal->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    modal->frameRoot.Reset(frame);
    modal->contentRoot.Reset(content);
    Engine::Transform* top = content->transform();
    modal->titleText.Reset(BlankText("Title", top, {0, 280}, {860, 60}, 34));
    modal->bodyText.Reset(BlankText("Body", top, {0, 120}, {860, 200}, 28));
    modal->body2Text.Reset(BlankText("Body2", top, {0, -10}, {860, 60}, 24));
    modal->timerMsgText.Reset(BlankText("TimerMsg", top, {-150, -90}, {400, 50}, 24));
    modal->timerText.Reset(BlankText("Timer", top, {200, -90}, {300, 50}, 24));
    modal->priceText.Reset(BlankText("Price", top, {0, -170}, {600, 50}, 26));
    Engine::GameObject* twoPrices = Box("TwoPrices", top, {0, -170}, {600, 50});
    modal->packPriceIcon.Reset(ArtImage("HealthPackIcon", twoPrices->transform(), {-260, 0}, {40, 40}));
    modal->packPriceText.Reset(BlankText("PackPrice", twoPrices->transform(), {-130, 0}, {200, 50}, 26));
    modal->cashPriceIcon.Reset(ArtImage("HardCurrencyIcon", twoPrices->transform(), {40, 0}, {40, 40}));
    modal->cashPriceText.Reset(BlankText("CashPrice", twoPrices->transform(), {170, 0}, {200, 50}, 26));
    modal->healthPackSprite = Engine::Sprite::Create("UI_Icon_HealthPack", {64, 64});
    modal->hardCurrencySprite = Engine::Sprite::Create("UI_Icon_HardCurrency", {64, 64});
    twoPrices->SetActive(false);
    modal->twoPriceRoot.Reset(twoPrices);
    Engine::GameObject* rules = Box("FeudRulesRoot", top, {0, 0}, {860, 300});
    KeyLabel(Box("RulesText", rules->transform(), {0, 60}, {860, 160}), "!!FF_RULES_TEXT", 24);
    modal->TrophyODL.emplace_back(ArtImage("TrophyODL", rules->transform(), {0, -90}, {110, 110}));
    rules->SetActive(false);
    modal->FeudRulesRoot.Reset(rules);
    auto button = [modal, top](const char* name, const char* label, const char* method) {
        Engine::GameObject* go =
            KeyButton(name, top, {0, -250}, {360, 100}, label, modal, method)->gameObject();
        go->SetActive(false);
        return Engine::Ref<Engine::GameObject>(go);
    };
    modal->buttonQuitObject = button("Quit", "!!FF_BTN_QUIT", "OnClickQuit");
    modal->buttonLeaveObject = button("Leave", "!!FF_BTN_LEAVE", "OnClickLeave");
    modal->buttonLootObject = button("Loot", "!!FF_BTN_GET_RACERS", "OnClickLoot");
    modal->buttonHealObject = button("Heal", "!!FF_BTN_HEAL", "OnClickHeal");
    modal->buttonHealAndBuyObject = button("HealAndBuy", "!!FF_BTN_HEAL", "OnClickBuyAndHeal");
    modal->buttonHealOnlyBuyObject = button("HealOnlyBuy", "!!FF_BTN_HEAL", "OnClickBuyAndHeal");
    modal->buttonJoinObject = button("Join", "!!FF_BTN_JOIN", "OnClickJoin");
    modal->buttonBuyObject = button("Buy", "!!FF_BTN_BUY", "OnClickBuy");
    // The match summary: the first racer's portrait, the side's health bar and its HP text.
    Engine::GameObject* summary = Box("MatchSummaryTile", top, {0, 60}, {600, 220});
    auto* summaryTile = summary->AddComponent<FactionFeudMatchSummaryTileScript>();
    summaryTile->wrestlerPortrait.Reset(
        ArtImage("WrestlerPortrait", summary->transform(), {-220, 0}, {150, 200}));
    Engine::GameObject* bar = Box("HealthBarBack", summary->transform(), {80, 20}, {400, 40});
    Paint(bar, Engine::Color(0.2f, 0.05f, 0.05f));
    Engine::GameObject* fill = Fill("HealthBar", bar->transform());
    Engine::Image* fillImage = Paint(fill, Engine::Color(0.2f, 0.8f, 0.3f));
    fillImage->type = Engine::Image::Type::Filled;
    summaryTile->healthBar.Reset(fillImage);
    summaryTile->val_hitPoints.Reset(BlankText("HitPoints", summary->transform(), {80, -40}, {400, 50}, 28));
    summary->SetActive(false);
    modal->matchSummaryTile.Reset(summaryTile);
    return root;
}

UIManager* Screens() {
    return UIManager::HasInstance() ? UIManager::Instance() : nullptr;
}

} // namespace

void FactionFeudLayouts::RegisterTemplates() {
    ScreenRegistration::Register(Hub::kShortName, Hub::kTemplatePath, "!!FF_TITLE", BuildHub);
    ScreenRegistration::Register(FactionFeudBrawlHelpScript::kShortName, FactionFeudBrawlHelpScript::kTemplatePath,
                                 "!!FF_BRAWL_INFO_TITLE", BuildBrawlHelp);
    ScreenRegistration::Register(FactionFeudModalsScript::kShortName, FactionFeudModalsScript::kTemplatePath, "!!FF_TITLE",
                                 BuildModals);
    ScreenRegistration::Register(FactionFeudOpponentSelectionController::kShortName,
                                 FactionFeudOpponentSelectionController::kTemplatePath, "!!FF_SELECT_OPP_LINEUP",
                                 BuildOpponentSelection);
    if (!Engine::Resources::HasTemplate(kBrawlTilePath)) {
        Engine::Resources::RegisterTemplate(kBrawlTilePath, BuildBrawlTile);
    }
    UIPrefabs::Paths.try_emplace(FactionFeudBrawlTileScript::kTemplateName, kBrawlTilePath);
    FactionFeudPreMatch::Install();
    RegisterEndTemplates();

    auto& hooks = FactionFeudManager::Hooks();
    hooks.display = [](const std::string& routing) {
        UIManager* screens = Screens();
        if (!screens) {
            return;
        }
        // One hub at a time: an open hub takes the routing and redraws instead of a second push. A
        // covered hub is not brought forward: the screens it opened (lineup, selection, modals) would
        // be left under it; it follows the routing once it is back on top.
        if (Hub* open = screens->TryGetScreen<Hub>()) {
            open->routing = routing;
            open->RedrawFactionFeudData();
            return;
        }
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(Hub::infoData, FactionFeudManager::Instance().curFactionFeud);
        info->Add(Hub::infoRouting, routing);
        screens->QueuePush(Hub::kShortName, std::move(info));
    };
    hooks.feudScreenOpen = [] {
        UIManager* screens = Screens();
        return screens && screens->TryGetScreen<Hub>() != nullptr;
    };
    // The character selector unlocks feud members while the feud screen is up (its picks are the feud's own).
    CharacterSelectController::FactionFeudScreenOpen = hooks.feudScreenOpen;
    if (!hooks.factionHomeOpen) {
        hooks.factionHomeOpen = [] {
            UIManager* screens = Screens();
            return screens && screens->TryGetScreen<FactionHomeController>() != nullptr;
        };
    }
    hooks.redraw = [] {
        UIManager* screens = Screens();
        // Every screen redraws only while it is on top: a covered hub keeps its last known state, so its
        // own frame still sees the feud move on and closes what covers it.
        UIScreen* top = screens ? screens->TopScreen() : nullptr;
        if (auto* hub = dynamic_cast<Hub*>(top)) {
            hub->RedrawFactionFeudData(false);
        }
        if (auto* selection = dynamic_cast<FactionFeudOpponentSelectionController*>(top)) {
            selection->RedrawFactionFeudData();
        }
        FactionsFeatureHooks::EnsureInstalled();
        if (top && FactionsFeatureHooks::redrawFeudLineup) {
            FactionsFeatureHooks::redrawFeudLineup(top);
        }
    };
    hooks.flagPreviousTeamsComplete = [] {
        UIManager* screens = Screens();
        if (Hub* hub = screens ? screens->TryGetScreen<Hub>() : nullptr) {
            hub->FlagPreviousTeamsComplete();
        }
    };
    hooks.joinAttemptComplete = [] {
        UIManager* screens = Screens();
        if (Hub* hub = screens ? screens->TryGetScreen<Hub>() : nullptr; hub && screens->TopScreen() == hub) {
            hub->JoinAttemptComplete();
        }
    };
    hooks.unjoinAttemptComplete = [] {
        UIManager* screens = Screens();
        if (Hub* hub = screens ? screens->TryGetScreen<Hub>() : nullptr; hub && screens->TopScreen() == hub) {
            hub->UnjoinAttemptComplete();
        }
    };
}
