/*
 * Draws one lineup tile of the faction feud, either a member or an empty slot, and acts on taps on
 * it. Populate resets the tile, lays it out from the member and the feud manager's state, and
 * leaves a routing word behind. A later tap goes through RouteTap, which turns that word into a
 * call on the hub screen or opens a fight card. The link, pip, multiplier and content animations
 * start separately and chain themselves through completion callbacks. They share isClaimDisplayed
 * and the pip marks with Populate, so a redraw during a brawl keeps what an animation has already
 * shown.
 */
#include "factions/feud/FactionFeudMemberLineupTileScript.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include <string>

#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/Transform.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "core/data/OrvLocalization.h"
#include "gear/boosts/BoostItem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "factions/feud/FactionFeudController.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudMultiplierDataManager.h"
#include "factions/feud/FactionFeudTokenBoostsDataManager.h"
#include "gear/parts/BuffData.h"
#include "gear/economy/CurrencyDataManager.h"
#include "ui/screens/UIManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace {

using State = FactionFeudManager::State;

// The hub is looked up on each use instead of being kept. The result can be null, so the click
// handlers test it before calling.
FactionFeudController* Hub() {
    return UIManager::HasInstance() ? UIManager::Instance()->GetScreen<FactionFeudController>() : nullptr;
}

// Whether the player holds a claim on some member of the rival team.
bool PlayerHoldsClaim() {
    const auto& rival = FactionFeudManager::Instance().curOpponentMatchup;
    if (!rival) {
        return false;
    }
    for (const auto& m : rival->members) {
        // Empty member entries are skipped. A claim counts when the member's own record gives a
        // non-empty team id for the player, so the search can stop at the first match.
        if (m && !m->GetClaimedTeamIdByMemberId(FactionFeudMember::PlayerID()).empty()) {
            return true;
        }
    }
    return false;
}

// Null stands for "no boost", whether the token id is empty, the data manager does not exist yet
// or the manager has nothing for the id. Callers need only the one test.
BoostData* TokenBoost(const std::string& tokenId) {
    if (tokenId.empty() || !FactionFeudTokenBoostsDataManager::HasInstance()) {
        return nullptr;
    }
    return FactionFeudTokenBoostsDataManager::Instance().GetBoost(tokenId);
}

} // namespace

// The base comes from the talent table, or is 1.0 while that table's manager does not exist. A
// token's bonus is added to the base, not multiplied with it: a base of 1.5 with a buff value of
// 0.25 gives 1.75.
float FactionFeudMemberLineupTileScript::MemberMultiplier(int talent, const std::string& tokenId) {
    float multiplier = FactionFeudMultiplierDataManager::HasInstance()
                           ? FactionFeudMultiplierDataManager::Instance().GetMultiplier(talent)
                           : 1.0f;
    if (BoostData* boost = TokenBoost(tokenId)) {
        const BuffData buff{BoostItem(*boost)};
        // A token may carry a boost with another effect. Such a boost leaves the score multiplier
        // alone, even though the token was found.
        if (buff.Effect == BuffData::BuffEffectType::FactionFeudScoreMultiplier) {
            multiplier += buff.Value;
        }
    }
    return multiplier;
}

std::string FactionFeudMemberLineupTileScript::JoinTokenOf(const std::string& memberId) {
    const FactionFeudManager& feud = FactionFeudManager::Instance();
    // The current team wins over the pending one as a whole. If the current team exists but lists
    // no token for the member, the result is empty and the pending team is not consulted.
    const auto& team = feud.curAllianceMatchup ? feud.curAllianceMatchup : feud.curPendingMatchup;
    if (!team || !team->userIdsToTokenIds) {
        return {};
    }
    const auto it = team->userIdsToTokenIds->find(memberId);
    return it == team->userIdsToTokenIds->end() ? std::string() : it->second;
}

// Fills the tile from scratch on each call. The unnamed parameters are ignored. The order matters:
// the reset comes first, then the member or empty-slot layout, then the total-score override, and
// each later step may undo what an earlier one showed.
void FactionFeudMemberLineupTileScript::Populate(const FactionFeudMember* newMember, int, bool isAlly,
                                                 bool useAllyLayout, bool, bool showTotalWarScore, bool isSetup,
                                                 bool isJoined, bool hideSetupJoinButtons, CurrencyData* costCurrency,
                                                 int costAmount, CurrencyData* joinToken) {
    FactionFeudManager& feud = FactionFeudManager::Instance();
    if (img_TicketBoostIcon) {
        img_TicketBoostIcon->gameObject()->SetActive(false);
    }
    // A tile can be populated repeatedly, so the optional parts are hidden and the default parts
    // shown before any case is chosen. The branches below then switch on only what they need, and
    // nothing lingers from the previous member.
    for (auto* go : {&ContentRoot, &WaitingRoot, &BattlePipRoot, &ClaimedRoot, &MyTileBadge,
                     &MyTileClaimBadge, &lbl_Empty, &EmptyJoinButton, &EmptySetupButton, &LeaveButton}) {
        UIUtils::SetShown(*go, false);
    }
    for (auto* go : {&UnClaimedRoot, &Highlight, &HighlightClaimedTop, &HighlightClaimedBottom, &BGPlate}) {
        UIUtils::SetShown(*go, true);
    }
    if (Background) {
        Background->gameObject()->SetActive(true);
    }
    if (ContentGroup) {
        ContentGroup->SetAlpha(1.0f);
    }
    // The member is copied into the tile, because taps and tweens read it long after the caller's
    // pointer was passed in. A null pointer makes this an empty slot.
    member = newMember ? std::optional<FactionFeudMember>(*newMember) : std::nullopt;
    // Cleared so that a case which sets no word, such as a defeated teammate, leaves a tile that a
    // tap cannot route anywhere.
    routing.clear();
    const bool holdsClaim = PlayerHoldsClaim();
    if (Background) {
        // This is only the starting colour. The player's own standing tile and the empty slots
        // replace it further down.
        Background->SetColor(isJoined ? BGColor_Joined : BGColor_NotJoined);
    }

    if (member) {
        UIUtils::SetText(val_MemberName, member->name);
        if (img_TicketBoostIcon && joinToken) {
            if (BoostData* boost = TokenBoost(joinToken->ID())) {
                img_TicketBoostIcon->gameObject()->SetActive(true);
                if (OrvCore::OrvResourceManager::HasInstance()) {
                    OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(boost->LogoTexture,
                                                                                             img_TicketBoostIcon.Get());
                }
            }
        }
        UIUtils::SetShown(ContentRoot, true);
        UIUtils::SetShown(WaitingRoot, false);
        const int talent = member->GetTotalTalent();
        UIUtils::SetText(val_TalentScore, std::to_string(talent));
        // With no talent there is no multiplier to show. Otherwise it appears only when the total
        // war score does not take its place. The token behind the number is the one recorded in
        // the team for this member, while the ticket icon above follows the joinToken argument.
        if (talent > 0) {
            UIUtils::SetShown(WarScoreMultiplierRoot, !showTotalWarScore);
            UIUtils::SetText(val_WarScoreMultiplier,
                             Engine::Format("{0}X", MemberMultiplier(talent, JoinTokenOf(member->ID))));
        } else {
            UIUtils::SetShown(WarScoreMultiplierRoot, false);
        }
        UIUtils::SetText(val_SuperStarCount,
                std::to_string(member->GetUninjuredWrestlerCount()) + "/" + std::to_string(member->GetTotalWrestlerCount()));
        UIUtils::SetText(val_WarScore, std::to_string(member->warScore));

        // On the first fill, a claim that already stands is put straight into its linked look by
        // ending the tween instead of playing it. Later fills skip this, so they do not cut short
        // a link animation that is still running.
        if (isPopulateFirstTime && useNewBrawlScreen) {
            if (isAlly && feud.curOpponentMatchup) {
                if (const auto* claimed = feud.curOpponentMatchup->GetClaimedMemberByMemberId(member->ID)) {
                    if (LinkAllyToOppTween) {
                        UIUtils::SetShown(LinkRoot, true);
                        LinkAllyToOppTween->ForceEnd();
                    }
                    isClaimDisplayed = true;
                    // Only the ally side records whom it is linked to. The rival side below sets
                    // just the flag.
                    claimDisplayedOpponentId = claimed->ID;
                    DisplayClaimBar(true, false, 0);
                    SetBattlesWon(nullptr);
                }
            } else if (!isAlly && member->IsClaimed()) {
                if (LinkOppToAllyTween) {
                    LinkOppToAllyTween->ForceEnd();
                }
                isClaimDisplayed = true;
            }
        } else if (useNewBrawlScreen && isClaimDisplayed) {
            UIUtils::SetShown(BattlePipRoot, true);
        }

        // Defeat is tested before side and claim, so a member with no uninjured wrestler gets the
        // faded look even if claimed. Only the player's own tile keeps a route here; taps on other
        // defeated members do nothing but sound.
        if (member->GetUninjuredWrestlerCount() <= 0) {
            if (member->isPlayer) {
                routing = "mine";
            }
            if (!isAlly && !useAllyLayout) {
                UIUtils::SetText(val_PlateLine, OrvCore::OrvLocalization::Get("!!FF_DEFEATED"));
            }
            if (ContentGroup) {
                ContentGroup->SetAlpha(0.5f);
            }
        } else if (isAlly) {
            if (member->isPlayer) {
                routing = "mine";
                UIUtils::SetShown(MyTileBadge, true);
                if (Background) {
                    Background->SetColor(BGColor_NotJoined);
                }
                // Leaving is offered only on the player's own tile, and only while the state is
                // Active and the team is joined. Once the brawl starts the button stays hidden.
                UIUtils::SetShown(LeaveButton, feud.curState == State::Active && isJoined);
            } else {
                routing = "ally";
            }
        } else if (member->IsClaimed()) {
            // The older screen swaps the whole content for the claimed panel, so the name has to
            // be written again on its bottom line. The new screen keeps the content and shows
            // claims through the link tweens instead.
            if (!useAllyLayout && !useNewBrawlScreen) {
                UIUtils::SetShown(ClaimedRoot, true);
                UIUtils::SetShown(UnClaimedRoot, false);
                UIUtils::SetText(val_ClaimingMemberName, "");
                UIUtils::SetText(val_BottomLine, member->name);
                UIUtils::SetShown(ContentRoot, false);
                UIUtils::SetShown(BattlePipRoot, true);
                SetBattlesCompleted(0);
            }
            // The member's own claims say who holds it, whichever team record it was drawn from.
            routing = member->GetClaimedTeamIdByMemberId(FactionFeudMember::PlayerID()).empty() ? "enemyAlly"
                                                                                                : "enemyMine";
        } else {
            routing = "enemy";
            if (val_PlateLine) {
                // The invitation to view a rival is dropped when the player already holds a claim,
                // since a tap then opens the fight card instead of selecting this opponent.
                if (holdsClaim || useAllyLayout) {
                    UIUtils::SetShown(BGPlate, false);
                    UIUtils::SetText(val_PlateLine, "");
                } else {
                    UIUtils::SetText(val_PlateLine, OrvCore::OrvLocalization::Get("!!FF_TAP_TO_VIEW"));
                }
            }
        }
        // Runs after the talent block so that the total replaces the multiplier whatever was
        // decided there.
        if (showTotalWarScore) {
            UIUtils::SetShown(WarScoreTotalRoot, true);
            UIUtils::SetShown(WarScoreMultiplierRoot, false);
        }
    } else {
        UIUtils::SetShown(ContentRoot, false);
        UIUtils::SetShown(WaitingRoot, true);
        if (Background) {
            Background->SetColor(BGColor_NotJoined);
        }
        UIUtils::SetText(val_WarScore, "");
        const State s = feud.curState;
        // An empty slot has three outcomes. Setup is offered while Active or Upcoming if no lineup
        // is set and the buttons are allowed. The join button is reached only when Active with a
        // lineup set, the team not joined and the buttons allowed. Everything else shows the empty
        // label: for example, Upcoming with a lineup already set, or Searching in any case.
        if ((s == State::Active || s == State::Upcoming) && !isSetup && !hideSetupJoinButtons) {
            UIUtils::SetShown(EmptySetupButton, true);
            gameObject()->name = kSetupButtonName;
            routing = "setupLineup";
        } else if (isJoined || hideSetupJoinButtons || s != State::Active) {
            UIUtils::SetShown(lbl_Empty, true);
            if (Background) {
                Background->SetColor(BGColor_Empty);
            }
        } else {
            UIUtils::SetShown(EmptyJoinButton, true);
            if (Background) {
                Background->SetColor(BGColor_Empty);
            }
            // The icon is drawn directly because OnSelectedTokeChanged acts only on a tile whose
            // routing is "joinTeam", and that word is set two lines later.
            OnSelectedTokenShown(costCurrency);
            UIUtils::SetText(val_JoinPrice, std::to_string(costAmount));
            routing = "joinTeam";
        }
    }
    UpdateClickability();
    // From here on a refresh no longer snaps claims into place; new ones are expected to arrive
    // through PlayLinkTween.
    isPopulateFirstTime = false;
}

void FactionFeudMemberLineupTileScript::UpdateClickability() {
    if (pressScale) {
        pressScale->SetEnabled(CheckClickAblility());
    }
}

void FactionFeudMemberLineupTileScript::OnSelectedTokenShown(CurrencyData* currency) {
    // Without a currency the icon keeps the picture it had.
    if (currency && img_JoinPriceIcon) {
        currency->LoadTextureToImage(img_JoinPriceIcon.Get(), 0, {});
    }
}

void FactionFeudMemberLineupTileScript::OnClickTile() {
    // The tap sounds even where no hub is there to act on it.
    if (FactionFeudController* hub = Hub()) {
        RouteTap(*hub);
    }
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
}

// Follows the word left by the last Populate. An empty word matches no branch, so the tap has no
// effect here.
void FactionFeudMemberLineupTileScript::RouteTap(FactionFeudController& hubRef) {
    FactionFeudController* hub = &hubRef;
    if (routing == "mine") {
        hub->OnClickMyTeam();
    } else if (routing == "ally") {
        OnClickShowFightCard(true);
    } else if (routing == "enemy") {
        // The claim is looked up again at the tap, because it may have changed since the tile was
        // drawn. A player who holds one may only view this rival, not select another.
        if (PlayerHoldsClaim()) {
            OnClickShowFightCard(false);
        } else if (member) {
            hub->OnClickSelectOpponent(member->ID);
        }
    } else if (routing == "enemyMine") {
        hub->OnClickBattle();
    } else if (routing == "enemyAlly") {
        OnClickShowFightCard(false);
    } else if (routing == "setupLineup") {
        hub->OnClickSetupTeam();
    } else if (routing == "joinTeam") {
        hub->OnClickGo();
    }
}

// Opens the card for this tile's member. It needs a current feud, a member and the UI manager, and
// does nothing if one of them is missing.
void FactionFeudMemberLineupTileScript::OnClickShowFightCard(bool isAlly) {
    FactionFeudManager& feud = FactionFeudManager::Instance();
    if (!feud.curFactionFeud || !member || !UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FactionFeudController::infoFightCardFeud, feud.curFactionFeud);
    info->Add(FactionFeudController::infoFightCardMember, *member);
    const std::optional<FactionFeudMatchup>* team = nullptr;
    // The team that supplies the name and score depends on the state: the pending team while
    // Active, the matched teams while Brawling. In any other combination team stays null and the
    // card is pushed without those two entries.
    if (isAlly && feud.curState == State::Active && feud.curPendingMatchup) {
        team = &feud.curPendingMatchup;
    } else if (isAlly && feud.curState == State::Brawling && feud.curAllianceMatchup) {
        team = &feud.curAllianceMatchup;
    } else if (!isAlly && feud.curState == State::Brawling && feud.curOpponentMatchup) {
        team = &feud.curOpponentMatchup;
    }
    if (team) {
        info->Add(FactionFeudController::infoFightCardAllianceName, (*team)->name);
        info->Add(FactionFeudController::infoFightCardWarScore, (*team)->GetMemberWarScore(member->ID));
    }
    UIManager::Instance()->QueuePush(FactionFeudController::kFightCardScreen, std::move(info));
}

void FactionFeudMemberLineupTileScript::OnClickLeaveButton() {
    if (FactionFeudController* hub = Hub()) {
        hub->OnClickLeave();
    }
}

void FactionFeudMemberLineupTileScript::OnClickLinkGo() {
    if (FactionFeudController* hub = Hub()) {
        hub->OnClickBattle();
    }
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound2);
}

void FactionFeudMemberLineupTileScript::OnSelectedTokeChanged(CurrencyData* currency) {
    // A change of the selected token concerns only tiles that show a join price, so the others
    // ignore it.
    if (routing == "joinTeam") {
        OnSelectedTokenShown(currency);
    }
}

// With animating set, the pips stay visible for a closing tween although the bar itself is going
// away. The go button belongs to the player's own tile and the fighting label to anyone else's.
// Both disappear once three battles are fought, so (true, false, 0) shows one of them and (false,
// true, 3) leaves only the pips.
void FactionFeudMemberLineupTileScript::DisplayClaimBar(bool display, bool animating, int battlesFought) {
    UIUtils::SetShown(BattlePipRoot, display || animating);
    const bool mine = member && member->isPlayer;
    UIUtils::SetShown(LinkGoButtonObject, display && mine && battlesFought < 3);
    UIUtils::SetShown(LinkFightingLabelObject, display && !mine && battlesFought < 3);
}

void FactionFeudMemberLineupTileScript::SetBattlesWon(const std::vector<bool>* battlesWon) {
    // The loop covers the longer of the two lists, as they may differ in length. Results {true,
    // false} on three pips show the first check and the second cross and leave the third pip
    // blank. A null list blanks every pip.
    for (std::size_t i = 0; i < PipChecks.size() || i < PipXs.size(); ++i) {
        const bool within = battlesWon && i < battlesWon->size();
        if (i < PipChecks.size()) {
            UIUtils::SetShown(PipChecks[i], within && (*battlesWon)[i]);
        }
        if (i < PipXs.size()) {
            UIUtils::SetShown(PipXs[i], within && !(*battlesWon)[i]);
        }
    }
}

void FactionFeudMemberLineupTileScript::SetBattlesCompleted(int numBattlesCompleted) {
    for (std::size_t i = 0; i < PipFills.size(); ++i) {
        // Fills from the left: a count of 2 fills pips 0 and 1, and a count of 0 empties them all.
        UIUtils::SetShown(PipFills[i], int(i) < numBattlesCompleted);
    }
}

namespace {

// Plays the group with the callback, or runs the callback at once without a group.
void PlayOrRun(const Engine::Ref<UITweenController>& group, std::function<void()> done) {
    if (group) {
        group->PlayWithCallback(std::move(done), true);
    } else if (done) {
        done();
    }
}

// Points every tween of the group at the element.
void Aim(const Engine::Ref<UITweenController>& group, Engine::GameObject* element) {
    if (!group || !element || !group->Tweens()) {
        return;
    }
    auto* rect = dynamic_cast<Engine::RectTransform*>(element->transform());
    for (const auto& tween : *group->Tweens()) {
        if (tween) {
            tween->target.Reset(rect);
        }
    }
}

} // namespace

// Slides the tile to the other transform's local position, which fits only if both are placed
// relative to the same parent. False means that nothing moves and the callback will not run, so
// the caller has to carry on by itself.
bool FactionFeudMemberLineupTileScript::PlayTranslationTween(Engine::Transform* to, std::function<void()> doneCallback) {
    if (!to) {
        return false;
    }
    Engine::Transform* own = transform();
    const Engine::Vector3 from = own->localPosition(), target = to->localPosition();
    const Engine::Vector3 d(target.x - from.x, target.y - from.y, target.z - from.z);
    // Compares the squared distance with 1, which avoids a square root. A shift of (0.6, 0.6, 0)
    // gives 0.72 and is skipped, while (1, 0, 0) gives exactly 1 and plays.
    if (d.x * d.x + d.y * d.y + d.z * d.z < 1.0f) {
        return false;
    }
    own->SetAsLastSibling();
    if (TranslationTween && TranslationTween->Tweens()) {
        for (const auto& tween : *TranslationTween->Tweens()) {
            // Only position tweens are given the new end points; other tweens in the group run as
            // they were set up. Without a group the callback runs at once and the result is still
            // true.
            if (auto* move = dynamic_cast<TweenPosition*>(tween.Get())) {
                move->target.Reset(dynamic_cast<Engine::RectTransform*>(own));
                move->from = from;
                move->to = target;
            }
        }
    }
    PlayOrRun(TranslationTween, std::move(doneCallback));
    return true;
}

void FactionFeudMemberLineupTileScript::PlayLinkTween(bool isAlly, std::function<void()> doneCallback) {
    // Set before the tween starts, so a Populate that arrives during the animation already shows
    // the pips.
    isClaimDisplayed = true;
    if (isAlly) {
        const auto& rival = FactionFeudManager::Instance().curOpponentMatchup;
        const FactionFeudMember* claimed = rival && member ? rival->GetClaimedMemberByMemberId(member->ID) : nullptr;
        // Empty when the rival team has no member claimed by this one, or when either record is
        // absent. The link animation plays regardless.
        claimDisplayedOpponentId = claimed ? claimed->ID : std::string();
        DisplayClaimBar(true, false, 0);
        OrvCore::OrvSoundPlayer::PlayOneShot(LinkupSound);
        SetBattlesWon(nullptr);
        UIUtils::SetShown(LinkRoot, true);
        PlayOrRun(LinkAllyToOppTween, std::move(doneCallback));
        return;
    }
    PlayOrRun(LinkOppToAllyTween, std::move(doneCallback));
}

void FactionFeudMemberLineupTileScript::PlayUnlinkTween(bool isAlly, bool useClaimFinished,
                                                        std::function<void()> doneCallback) {
    // The claim is forgotten before the closing tween plays, so a refresh during it does not bring
    // the pips back.
    isClaimDisplayed = false;
    claimDisplayedOpponentId.clear();
    if (isAlly) {
        // Keeps the pips visible while the tween runs, but hides the go button and the fighting
        // label because the count of 3 is at their limit.
        DisplayClaimBar(false, true, 3);
        PlayOrRun(useClaimFinished ? UnLinkAllyFromOppTween : BrawlOverAllyTween, std::move(doneCallback));
        OrvCore::OrvSoundPlayer::PlayOneShot(UnlinkSound);
        return;
    }
    PlayOrRun(useClaimFinished ? UnOppFromAllyTween : BrawlOverOppTween, std::move(doneCallback));
}

bool FactionFeudMemberLineupTileScript::PlayPipWinLossTweens(std::function<void()> doneCallback) {
    if (!FactionFeudManager::Instance().curOpponentMatchup) {
        return false;
    }
    DisplayClaimBar(true, false, 0);
    return PlayPipWinLossTweensRecursive({}, true, std::move(doneCallback));
}

// Marks one new pip per call and continues from the tween's callback. With {true, false} and
// nothing marked, the first call shows check 0 and plays the win tween, the second skips pip 0 and
// shows cross 1 with the loss tween, and the third finds nothing new and runs doneCallback. The
// result tells whether a tween was started.
bool FactionFeudMemberLineupTileScript::PlayPipWinLossTweensRecursive(const std::vector<bool>& battlesWon,
                                                                      bool firstRun,
                                                                      std::function<void()> doneCallback) {
    const std::size_t pips = std::max(PipChecks.size(), PipXs.size());
    bool started = false;
    for (std::size_t i = 0; i < pips && !started; ++i) {
        Engine::GameObject* check = i < PipChecks.size() ? PipChecks[i].Get() : nullptr;
        Engine::GameObject* cross = i < PipXs.size() ? PipXs[i].Get() : nullptr;
        // Pips beyond the results are blanked, which also clears marks left from an earlier brawl.
        if (i >= battlesWon.size()) {
            for (Engine::GameObject* go : {check, cross}) {
                if (go) {
                    go->SetActive(false);
                }
            }
            continue;
        }
        const bool won = battlesWon[i];
        Engine::GameObject* mark = won ? check : cross;
        // The visible mark is the only record of which pips have been played. Clearing marks
        // between rounds would make the sequence start over.
        if (mark && mark->activeSelf()) {
            continue; // already marked
        }
        if (check) {
            check->SetActive(won);
        }
        if (cross) {
            cross->SetActive(!won);
        }
        const Engine::Ref<UITweenController>& tween = won ? PipWinTween : PipLossTween;
        // The mark is already set at this point, so without a tween the pip simply appears and the
        // loop moves on to the next one.
        if (!tween) {
            continue;
        }
        Aim(tween, mark);
        // Remembered for FireWinLossParticle, which places its burst on the pip being animated.
        pipTargetIndex = int(i);
        started = true;
        Engine::Ref<FactionFeudMemberLineupTileScript> self(this);
        // The results and the callback are captured by value, since the caller's vector may be
        // gone when the tween ends. The tile is held through a Ref and tested, because it may be
        // destroyed in the meantime.
        tween->PlayWithCallback(
            [self, won, battlesWon, doneCallback] {
                if (!self) {
                    return;
                }
                if (won) {
                    OrvCore::OrvSoundPlayer::PlayOneShot(self->CheckmarkSound);
                }
                (won ? self->PipWinTween : self->PipLossTween)->ForceEnd();
                self->PlayPipWinLossTweensRecursive(battlesWon, false, doneCallback);
            },
            true);
    }
    // On the first run with nothing to play, doneCallback is left alone and the false result tells
    // the caller. On later runs the caller has already returned, so the callback is the only way
    // to report the end.
    if (!started && !firstRun && doneCallback) {
        doneCallback();
    }
    return started;
}

void FactionFeudMemberLineupTileScript::FireWinLossParticle(bool isWin) {
    const Engine::Ref<Engine::GameObject>& templ = isWin ? WinParticleTemplate : LoseParticleTemplate;
    const auto& marks = isWin ? PipChecks : PipXs;
    // The index is checked against the list for this result, since checks and crosses may differ
    // in number and no pip may have been played yet.
    if (!templ || pipTargetIndex < 0 || std::size_t(pipTargetIndex) >= marks.size() || !marks[std::size_t(pipTargetIndex)]) {
        return;
    }
    SpawnBurst(templ.Get(), marks[std::size_t(pipTargetIndex)]->transform());
}

void FactionFeudMemberLineupTileScript::SpawnBurst(Engine::GameObject* templ, Engine::Transform* parent) {
    // Keeps at most one burst per parent: the old one under this parent is destroyed, bursts on
    // other pips continue, and entries whose object is already gone are dropped.
    std::erase_if(bursts_, [parent](const Engine::Ref<Engine::GameObject>& burst) {
        if (!burst) {
            return true;
        }
        if (burst->transform()->parent() != parent) {
            return false;
        }
        Engine::Object::Destroy(burst.Get());
        return true;
    });
    Engine::GameObject* fx = Engine::Instantiate(templ, parent);
    // The copy is switched on explicitly, so the template itself may stay inactive in the scene.
    fx->SetActive(true);
    bursts_.emplace_back(fx);
}

void FactionFeudMemberLineupTileScript::FireEndBrawlParticle(int index) {
    if (!WinParticleTemplate || !LoseParticleTemplate || index < 0) {
        return;
    }
    const std::size_t i = std::size_t(index);
    Engine::GameObject* parent = nullptr;
    Engine::GameObject* templ = nullptr;
    // The result is read from the mark that is showing, not from stored results. A pip with
    // neither mark visible gets no burst.
    if (i < PipChecks.size() && PipChecks[i] && PipChecks[i]->activeSelf()) {
        parent = PipChecks[i].Get();
        templ = WinParticleTemplate.Get();
    } else if (i < PipXs.size() && PipXs[i] && PipXs[i]->activeSelf()) {
        parent = PipXs[i].Get();
        templ = LoseParticleTemplate.Get();
    }
    if (parent) {
        SpawnBurst(templ, parent->transform());
    }
}

void FactionFeudMemberLineupTileScript::ShowResetMultiplierTween() {
    // Clearing the flag does not cut off a loop round in progress; it keeps
    // ShowLoopMultiplierTween from starting the next one.
    isLoopMultiplierTweenLooping = false;
    if (ResetMultiplierTween) {
        ResetMultiplierTween->Play();
    }
}

void FactionFeudMemberLineupTileScript::ShowPopMultiplierTween() {
    // Set before the pop plays, so that a reset during the pop can clear it again and the loop
    // then never begins.
    isLoopMultiplierTweenLooping = true;
    Engine::Ref<FactionFeudMemberLineupTileScript> self(this);
    PlayOrRun(PopMultiplierTween, [self] {
        if (self) {
            self->ShowLoopMultiplierTween();
        }
    });
}

void FactionFeudMemberLineupTileScript::ShowLoopMultiplierTween() {
    if (!isLoopMultiplierTweenLooping || !LoopMultiplierTween) {
        return;
    }
    if (!LoopMultiplierTween->mLongestTween) {
        LoopMultiplierTween->Play(); // nothing to wait for: no round to follow
        return;
    }
    Engine::Ref<FactionFeudMemberLineupTileScript> self(this);
    // Each round starts the next from its callback, so the flag is checked again between rounds.
    LoopMultiplierTween->PlayWithCallback(
        [self] {
            if (self) {
                self->ShowLoopMultiplierTween();
            }
        },
        true);
}

void FactionFeudMemberLineupTileScript::ContentSwap(bool showScores, bool) {
    const Engine::Ref<UITweenController>& tween = showScores ? RevealWarScoreTween : RevealLineupTween;
    if (tween) {
        tween->Play();
    }
}

void FactionFeudMemberLineupTileScript::ContentSwapLoop() {
    const Engine::Ref<UITweenController>& tween = isShowingLineupInfo ? RevealWarScoreTween : RevealLineupTween;
    // Flipped after the tween is chosen, so each pass reveals the side that is not showing. No
    // flag stops this loop: it goes on until the tile is gone, or the next group is missing or has
    // nothing to wait for.
    isShowingLineupInfo = !isShowingLineupInfo;
    if (!tween) {
        return;
    }
    if (!tween->mLongestTween) {
        tween->Play(); // nothing to wait for: no swap to follow
        return;
    }
    Engine::Ref<FactionFeudMemberLineupTileScript> self(this);
    tween->PlayWithCallback(
        [self] {
            if (self) {
                self->ContentSwapLoop();
            }
        },
        true);
}

void FactionFeudMemberLineupTileScript::TinatAllImages(Engine::Color newColor) {
    for (const auto& image : TintImages) {
        if (image) {
            image->SetColor(newColor);
        }
    }
}
