#include "factions/feud/FactionFeudMemberLineupTileScript.h"

#include <memory>
#include <string>

#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "crew/boosts/BoostItem.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "factions/feud/FactionFeudController.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudMultiplierDataManager.h"
#include "factions/feud/FactionFeudTokenBoostsDataManager.h"
#include "gear/parts/BuffData.h"
#include "session/CurrencyDataManager.h"
#include "ui/screens/UIManager.h"
#include "ui/lists/UIUtils.h"

namespace {

using State = FactionFeudManager::State;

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
        if (m && !m->GetClaimedTeamIdByMemberId(FactionFeudMember::PlayerID()).empty()) {
            return true;
        }
    }
    return false;
}

BoostData* TokenBoost(const std::string& tokenId) {
    if (tokenId.empty() || !FactionFeudTokenBoostsDataManager::HasInstance()) {
        return nullptr;
    }
    return FactionFeudTokenBoostsDataManager::Instance().GetBoost(tokenId);
}

} // namespace

float FactionFeudMemberLineupTileScript::MemberMultiplier(int talent, const std::string& tokenId) {
    float multiplier = FactionFeudMultiplierDataManager::HasInstance()
                           ? FactionFeudMultiplierDataManager::Instance().GetMultiplier(talent)
                           : 1.0f;
    if (BoostData* boost = TokenBoost(tokenId)) {
        const BuffData buff{BoostItem(*boost)};
        if (buff.Effect == BuffData::BuffEffectType::FactionFeudScoreMultiplier) {
            multiplier += buff.Value;
        }
    }
    return multiplier;
}

void FactionFeudMemberLineupTileScript::Populate(const FactionFeudMember* newMember, int, bool isAlly,
                                                 bool useAllyLayout, bool, bool showTotalWarScore, bool isSetup,
                                                 bool isJoined, bool hideSetupJoinButtons, CurrencyData* costCurrency,
                                                 int costAmount, CurrencyData* joinToken) {
    FactionFeudManager& feud = FactionFeudManager::Instance();
    if (img_TicketBoostIcon) {
        img_TicketBoostIcon->gameObject()->SetActive(false);
    }
    for (auto* go : {&ContentRoot, &WaitingRoot, &BattlePipRoot, &ClaimedRoot, &MyTileBadge, &lbl_Empty,
                     &EmptyJoinButton, &EmptySetupButton, &LeaveButton}) {
        UIUtils::SetShown(*go, false);
    }
    UIUtils::SetShown(UnClaimedRoot, true);
    UIUtils::SetShown(BGPlate, true);
    if (Background) {
        Background->gameObject()->SetActive(true);
    }
    if (ContentGroup) {
        ContentGroup->SetAlpha(1.0f);
    }
    member = newMember ? std::optional<FactionFeudMember>(*newMember) : std::nullopt;
    routing.clear();
    const bool holdsClaim = PlayerHoldsClaim();
    if (Background) {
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
        if (talent > 0) {
            UIUtils::SetShown(WarScoreMultiplierRoot, !showTotalWarScore);
            const auto& team = feud.curAllianceMatchup ? feud.curAllianceMatchup : feud.curPendingMatchup;
            std::string token;
            if (team && team->userIdsToTokenIds) {
                if (auto it = team->userIdsToTokenIds->find(member->ID); it != team->userIdsToTokenIds->end()) {
                    token = it->second;
                }
            }
            UIUtils::SetText(val_WarScoreMultiplier, Engine::Format("{0}X", MemberMultiplier(talent, token)));
        } else {
            UIUtils::SetShown(WarScoreMultiplierRoot, false);
        }
        UIUtils::SetText(val_SuperStarCount,
                std::to_string(member->GetUninjuredWrestlerCount()) + "/" + std::to_string(member->GetTotalWrestlerCount()));
        UIUtils::SetText(val_WarScore, std::to_string(member->warScore));

        if (isPopulateFirstTime && useNewBrawlScreen) {
            if (isAlly && feud.curOpponentMatchup) {
                if (const auto* claimed = feud.curOpponentMatchup->GetClaimedMemberByMemberId(member->ID)) {
                    UIUtils::SetShown(LinkRoot, true);
                    isClaimDisplayed = true;
                    claimDisplayedOpponentId = claimed->ID;
                    DisplayClaimBar(true, false, 0);
                    SetBattlesWon(nullptr);
                }
            } else if (!isAlly && member->IsClaimed()) {
                isClaimDisplayed = true;
            }
        } else if (useNewBrawlScreen && isClaimDisplayed) {
            UIUtils::SetShown(BattlePipRoot, true);
        }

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
                UIUtils::SetShown(LeaveButton, feud.curState == State::Active && isJoined);
            } else {
                routing = "ally";
            }
        } else if (member->IsClaimed()) {
            if (!useAllyLayout && !useNewBrawlScreen) {
                UIUtils::SetShown(ClaimedRoot, true);
                UIUtils::SetShown(UnClaimedRoot, false);
                UIUtils::SetText(val_ClaimingMemberName, "");
                UIUtils::SetText(val_BottomLine, member->name);
                UIUtils::SetShown(ContentRoot, false);
                UIUtils::SetShown(BattlePipRoot, true);
                SetBattlesCompleted(0);
            }
            routing = feud.curOpponentMatchup &&
                              feud.curOpponentMatchup->GetMemberIDClaimedByMemberID(FactionFeudMember::PlayerID()) == member->ID
                          ? "enemyMine"
                          : "enemyAlly";
        } else {
            routing = "enemy";
            if (val_PlateLine) {
                if (holdsClaim || useAllyLayout) {
                    UIUtils::SetShown(BGPlate, false);
                    UIUtils::SetText(val_PlateLine, "");
                } else {
                    UIUtils::SetText(val_PlateLine, OrvCore::OrvLocalization::Get("!!FF_TAP_TO_VIEW"));
                }
            }
        }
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
            OnSelectedTokenShown(costCurrency);
            UIUtils::SetText(val_JoinPrice, std::to_string(costAmount));
            routing = "joinTeam";
        }
    }
    isPopulateFirstTime = false;
}

void FactionFeudMemberLineupTileScript::OnSelectedTokenShown(CurrencyData* currency) {
    if (currency && img_JoinPriceIcon) {
        currency->LoadTextureToImage(img_JoinPriceIcon.Get(), 0, {});
    }
}

void FactionFeudMemberLineupTileScript::OnClickTile() {
    FactionFeudController* hub = Hub();
    if (!hub) {
        return;
    }
    if (routing == "mine") {
        hub->OnClickMyTeam();
    } else if (routing == "ally") {
        OnClickShowFightCard(true);
    } else if (routing == "enemy") {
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

void FactionFeudMemberLineupTileScript::OnClickShowFightCard(bool isAlly) {
    FactionFeudManager& feud = FactionFeudManager::Instance();
    if (!feud.curFactionFeud || !member || !UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FactionFeudController::infoFightCardFeud, feud.curFactionFeud);
    info->Add(FactionFeudController::infoFightCardMember, *member);
    const std::optional<FactionFeudMatchup>* team = nullptr;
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
}

void FactionFeudMemberLineupTileScript::OnSelectedTokeChanged(CurrencyData* currency) {
    if (routing == "joinTeam") {
        OnSelectedTokenShown(currency);
    }
}

void FactionFeudMemberLineupTileScript::DisplayClaimBar(bool display, bool animating, int battlesFought) {
    UIUtils::SetShown(BattlePipRoot, display || animating);
    const bool mine = member && member->isPlayer;
    UIUtils::SetShown(LinkGoButtonObject, display && mine && battlesFought < 3);
    UIUtils::SetShown(LinkFightingLabelObject, display && !mine && battlesFought < 3);
}

void FactionFeudMemberLineupTileScript::SetBattlesWon(const std::vector<bool>* battlesWon) {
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
        UIUtils::SetShown(PipFills[i], int(i) < numBattlesCompleted);
    }
}
