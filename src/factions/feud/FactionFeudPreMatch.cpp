#include "factions/feud/FactionFeudPreMatch.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "gear/boosts/MatchMode.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Routine.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPScheduleDataManager.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "factions/feud/FactionFeudBrawlTileScript.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudRecords.h"
#include "modes/racing/screens/PreRaceController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "teams/BattleServerController.h"
#include "teams/prematch/PreMatchController.h"
#include "ui/input/InputLock.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"

namespace FactionFeudPreMatch {

namespace {

using T = OrvCore::KQMPMessageType;

FactionFeudManager& Feud() {
    return FactionFeudManager::Instance();
}

// The records last offered to the pre-match screen, and the one raced since its claim.
std::vector<std::shared_ptr<FactionFeudOpponentData>>& Offered() {
    static std::vector<std::shared_ptr<FactionFeudOpponentData>> offered;
    return offered;
}
std::shared_ptr<FactionFeudOpponentData>& Raced() {
    static std::shared_ptr<FactionFeudOpponentData> raced;
    return raced;
}

PreMatchController* Screen() {
    UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    return screens ? screens->TryGetScreen<PreMatchController>() : nullptr;
}

// The pre-match screen's start is free again for another try.
void FreeStart() {
    if (PreMatchController* screen = Screen()) {
        screen->mMatchStart = false;
    }
}

CharacterPtr Owned(const CharacterPtr& c) {
    if (!c || !PlayerInfoScript::HasInstance()) {
        return c;
    }
    for (const auto& owned : PlayerInfoScript::Instance()->SaveData.ResourceData.Characters) {
        if (owned && owned->ID == c->ID) {
            return owned;
        }
    }
    return c;
}

// The claim request; answered(code) gets 0 when the server took it. False when nothing went.
bool SendClaim(const std::string& rivalId, const std::string& mine, const std::string& theirs,
               std::function<void(int)> answered) {
    if (const auto& send = FactionFeudManager::Hooks().send) {
        return send(int(T::FF_CLAIM_OPPONENT),
                    "opponent_id=" + rivalId + " your_sub_team_id=" + mine + " their_sub_team_id=" + theirs);
    }
    SessionManager* sessions = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    if (!sessions || !sessions->session || !bus) {
        return false;
    }
    bus->SetMessageResponse(OrvCore::MessageTypeText(T::FF_CLAIM_OPPONENT), 0, false);
    auto op = Multiplayer::Multiplayer::ClaimOpponent(
        *sessions->session, rivalId, mine, theirs, [answered](bool success, const Engine::Json::Object*) {
            OrvCore::KQMultiplayer* b =
                OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
            const OrvCore::KQMessageResponse* response = b ? b->GetMessageResponse(T::FF_CLAIM_OPPONENT) : nullptr;
            int code = response ? response->errorCode : 0;
            if (code == 0 && !success) {
                code = -1;
            }
            answered(code);
        });
    if (!op) {
        return false;
    }
    bus->BlockTillMessage(T::FF_CLAIM_OPPONENT, nullptr, op);
    op->Execute();
    return true;
}

Engine::Routine RaceSoon(std::vector<CharacterPtr> racers) {
    // The claim's answer unblocks the screen first.
    co_await Engine::WaitForSeconds{0.01f};
    InputLock::Scope lock;
    PreRaceController::GoToBattle(MatchMode::FF, racers, QFAdsPlacementType::Invalid, std::move(lock));
}

void Race(const std::shared_ptr<FactionFeudOpponentData>& offer) {
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (!holder) {
        return;
    }
    GameStateData& context = holder->StateData;
    CharacterPtr racer;
    for (const CharacterPtr& c : context.PlayerCharacters) {
        if (c && !c->CalculateIsInjured()) {
            racer = c;
            break;
        }
    }
    std::vector<CharacterPtr> racers{racer};
    for (const auto& d : offer->characterData) {
        if (d.characterItem) {
            racers.push_back(d.characterItem);
        }
    }
    if (!racer || racers.size() < 2) {
        Engine::Debug::LogError("feud race: no racer standing on one side");
        FreeStart();
        return;
    }
    context.SetMatchMode(MatchMode::FF);
    // A feud race runs on the track of the PVP tournament's race: the running one's, else the
    // schedule's first.
    QuestData* quest = nullptr;
    if (const auto running = PVPHubController::CurrentTournament()) {
        quest = running->Quest;
    }
    if (!quest && PVPScheduleDataManager::HasInstance()) {
        for (const PVPScheduleData* season : PVPScheduleDataManager::Instance().GetDatabase()) {
            for (const auto& t : season ? season->Tournaments : std::vector<std::shared_ptr<PVPTournamentEntry>>{}) {
                quest = quest ? quest : (t ? t->Quest : nullptr);
            }
        }
    }
    if (quest) {
        context.SetActiveQuest(quest, quest->League());
    }
    context.PVPOpponent = offer;
    Raced() = offer;
    if (PreMatchController* screen = Screen()) {
        screen->StartRoutine(RaceSoon(std::move(racers)));
    } else {
        InputLock::Scope lock;
        PreRaceController::GoToBattle(MatchMode::FF, racers, QFAdsPlacementType::Invalid, std::move(lock));
    }
}

void Claimed(const std::shared_ptr<FactionFeudOpponentData>& offer, const std::string& mine, int code) {
    if (code != 0) {
        // The refusal's message and a fresh state come from the reply's own handler.
        Engine::Journey::Log("feud claim refused " + std::to_string(code));
        FreeStart();
        return;
    }
    FactionFeudManager& feud = Feud();
    if (FactionFeudMember* rival = feud.curOpponentMatchup ? feud.curOpponentMatchup->GetMemberByID(offer->ID) : nullptr) {
        rival->Claim(offer->lineupId, FactionFeudMember::PlayerID(), mine);
    }
    Engine::Journey::Log("feud claim " + offer->ID + " " + offer->lineupId);
    Race(offer);
}

} // namespace

void Install() {
    PreMatchController::FeudPlayerTeams = [] { return PlayerTeams(); };
    PreMatchController::FeudOpponents = [] {
        std::vector<PreMatchController::OpponentPtr> out;
        Offered().clear();
        if (const auto& rival = Feud().curOpponentMatchup) {
            Offered() = Opponents(*rival);
        }
        for (const auto& o : Offered()) {
            out.push_back(o);
        }
        return out;
    };
    PreMatchController::FeudStart = [](int teamIndex, const PreMatchController::OpponentPtr& opponent) {
        Start(teamIndex, opponent);
    };
    BattleServerController::FeudDamage = [](const std::vector<bool>& behind) {
        const auto raced = std::exchange(Raced(), nullptr);
        return raced ? RaceDamage(*raced, behind) : std::vector<float>{};
    };
}

std::vector<std::vector<CharacterPtr>> PlayerTeams() {
    FactionFeudManager& feud = Feud();
    const FactionFeudMember* me =
        feud.curAllianceMatchup ? feud.curAllianceMatchup->GetMemberByID(FactionFeudMember::PlayerID()) : nullptr;
    if (!me && feud.curPlayerRoster) {
        me = &*feud.curPlayerRoster;
    }
    std::vector<std::vector<CharacterPtr>> teams;
    if (!me) {
        return teams;
    }
    for (const FeudLineup& lineup : me->wrestlerTeams) {
        std::vector<CharacterPtr> team;
        for (const auto& c : lineup) {
            team.push_back(Owned(c));
        }
        teams.push_back(std::move(team));
    }
    return teams;
}

std::vector<std::shared_ptr<FactionFeudOpponentData>> Opponents(const FactionFeudMatchup& rival) {
    auto members = rival.members;
    std::stable_sort(members.begin(), members.end(), FactionFeudBrawlTileScript::MemberComparison);
    std::vector<std::shared_ptr<FactionFeudOpponentData>> out;
    for (const auto& m : members) {
        if (!m) {
            continue;
        }
        for (std::size_t t = 0; t < m->wrestlerTeams.size(); ++t) {
            if (m->IsClaimed(int(t)) || m->GetUninjuredWrestlerCount(int(t)) <= 0) {
                continue;
            }
            auto o = std::make_shared<FactionFeudOpponentData>();
            o->ID = m->ID;
            o->playerName = m->name;
            o->rankpointWinDelta = 100;
            o->rankpointLoseDelta = 100;
            o->lineupId = t < m->teamIds.size() ? m->teamIds[t] : std::string();
            o->talent = FactionFeudStrikeGroupScript::GetTeamTalent(m->wrestlerTeams[t]);
            const FeudLineup& lineup = m->wrestlerTeams[t];
            for (std::size_t s = 0; s < lineup.size(); ++s) {
                // A rival racer stands while its stored HP is above 0, as the brawl counts it.
                if (lineup[s] && lineup[s]->CurrentHPBase() > 0) {
                    QFOpponentCharacterData d;
                    d.ID = lineup[s]->ID;
                    d.level = lineup[s]->Level;
                    d.characterItem = lineup[s];
                    o->characterData.push_back(std::move(d));
                    o->slots.push_back(int(s));
                }
            }
            o->numCharacters = int(o->characterData.size());
            out.push_back(std::move(o));
        }
    }
    return out;
}

void Start(int teamIndex, const std::shared_ptr<QFOpponentData>& opponent) {
    FactionFeudManager& feud = Feud();
    std::shared_ptr<FactionFeudOpponentData> offer;
    for (const auto& o : Offered()) {
        if (o.get() == opponent.get()) {
            offer = o;
        }
    }
    const FactionFeudMember* rival =
        offer && feud.curOpponentMatchup ? feud.curOpponentMatchup->GetMemberByID(offer->ID) : nullptr;
    if (!rival || !rival->CanBeClaimed()) {
        if (OrvCore::SimplePopupController::HasInstance() && !OrvCore::SimplePopupController::Instance()->IsShowing()) {
            OrvCore::SimplePopupController::Instance()->ShowMessage(
                OrvCore::OrvLocalization::Get("!!FF_ERROR_OPP_CLAIMED"),
                OrvCore::OrvLocalization::Get("!!FF_ERROR_OPP_CLAIMED_DESC"));
        }
        FreeStart();
        return;
    }
    const FactionFeudMember* me =
        feud.curAllianceMatchup ? feud.curAllianceMatchup->GetMemberByID(FactionFeudMember::PlayerID()) : nullptr;
    if (!me && feud.curPlayerRoster) {
        me = &*feud.curPlayerRoster;
    }
    const std::string mine =
        me && teamIndex >= 0 && std::size_t(teamIndex) < me->teamIds.size() ? me->teamIds[std::size_t(teamIndex)] : "";
    if (!SendClaim(offer->ID, mine, offer->lineupId, [offer, mine](int code) { Claimed(offer, mine, code); })) {
        FreeStart();
    }
}

std::vector<float> RaceDamage(const FactionFeudOpponentData& raced, const std::vector<bool>& finishedBehind) {
    int size = 0;
    for (int slot : raced.slots) {
        size = std::max(size, slot + 1);
    }
    std::vector<float> damage(std::size_t(size), 0.0f);
    for (std::size_t k = 0; k < raced.slots.size(); ++k) {
        if (k < finishedBehind.size() && finishedBehind[k] && raced.slots[k] >= 0) {
            damage[std::size_t(raced.slots[k])] = 1.0f;
        }
    }
    return damage;
}

} // namespace FactionFeudPreMatch
