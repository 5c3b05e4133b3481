/*
 * Turns the current rival's lineups into opponent records for the pre-match screen, claims the
 * chosen one and converts the race's result into damage per lineup slot. The steps depend on each
 * other in order: OfferOpponents stores its records in Offered, Start accepts only a record from
 * that store, Claimed moves it to Raced once the claim is answered with 0, and TakeRaceDamage
 * empties Raced again. The two stores are function-local statics, so they outlive the screen
 * between those calls. Each refused or unsent claim ends in FreeStart, so the player can try
 * again.
 */
#include "factions/feud/FactionFeudPreMatch.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "gear/boosts/MatchMode.h"
#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Component.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "factions/FactionsFeatureHooks.h"
#include "factions/feud/FactionFeudBrawlTileScript.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudRecords.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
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
    // Filled only by an accepted claim and emptied by TakeRaceDamage, so one claim yields damage
    // at most once.
    static std::shared_ptr<FactionFeudOpponentData> raced;
    return raced;
}

// The pre-match screen's start is free again for another try.
void FreeStart() {
    FactionsFeatureHooks::EnsureInstalled();
    if (FactionsFeatureHooks::freePreMatchStart) {
        FactionsFeatureHooks::freePreMatchStart();
    }
}

// Swaps a lineup's racer for the save's character with the same ID. A null racer, a missing
// PlayerInfoScript or an ID the player does not hold gives back the argument unchanged.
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
    // With a send hook set, its return value is the result and answered is not called on this
    // path.
    if (const auto& send = FactionFeudManager::Hooks().send) {
        return send(int(T::FF_CLAIM_OPPONENT),
                    "opponent_id=" + rivalId + " your_sub_team_id=" + mine + " their_sub_team_id=" + theirs);
    }
    SessionManager* sessions = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    if (!sessions || !sessions->session || !bus) {
        return false;
    }
    // The stored response is reset before sending because the callback below reads it back by the
    // same message type. A code left by an earlier claim would otherwise be taken for this one's
    // answer.
    bus->SetMessageResponse(OrvCore::MessageTypeText(T::FF_CLAIM_OPPONENT), 0, false);
    auto op = Multiplayer::Multiplayer::ClaimOpponent(
        *sessions->session, rivalId, mine, theirs, [answered](bool success, const Engine::Json::Object*) {
            OrvCore::KQMultiplayer* b =
                OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
            const OrvCore::KQMessageResponse* response = b ? b->GetMessageResponse(T::FF_CLAIM_OPPONENT) : nullptr;
            int code = response ? response->errorCode : 0;
            // A request that failed without a server code becomes -1, so that 0 reaches answered
            // only on success.
            if (code == 0 && !success) {
                code = -1;
            }
            answered(code);
        });
    if (!op) {
        return false;
    }
    // The wait is set up before the request runs, so it is already in place when an answer comes.
    bus->BlockTillMessage(T::FF_CLAIM_OPPONENT, nullptr, op);
    op->Execute();
    return true;
}

void Claimed(const std::shared_ptr<FactionFeudOpponentData>& offer, const std::string& mine, int code) {
    if (code != 0) {
        // The refusal's message and a fresh state come from the reply's own handler.
        Engine::Journey::Log("feud claim refused " + std::to_string(code));
        FreeStart();
        return;
    }
    FactionFeudManager& feud = Feud();
    // The member is looked up again by ID, since the matchup may have changed while the request
    // was under way. If it is gone, only the local claim mark is skipped and the race still goes
    // ahead.
    if (FactionFeudMember* rival = feud.curOpponentMatchup ? feud.curOpponentMatchup->GetMemberByID(offer->ID) : nullptr) {
        rival->Claim(offer->lineupId, FactionFeudMember::PlayerID(), mine);
    }
    Engine::Journey::Log("feud claim " + offer->ID + " " + offer->lineupId);
    // Stored before the hook below runs, so the record is in place for TakeRaceDamage whatever the
    // hook starts.
    Raced() = offer;
    // The screen's start runs again and finds the team claimed.
    FactionsFeatureHooks::EnsureInstalled();
    if (FactionsFeatureHooks::feudOpponentClaimed) {
        FactionsFeatureHooks::feudOpponentClaimed();
    }
}

} // namespace

void Install() {
    FactionsFeatureHooks::EnsureInstalled();
    if (FactionsFeatureHooks::connectFeudPreMatch) {
        FactionsFeatureHooks::connectFeudPreMatch();
    }
}

std::vector<std::shared_ptr<QFOpponentData>> OfferOpponents() {
    std::vector<std::shared_ptr<QFOpponentData>> out;
    // Cleared even when there is no current rival, so Start then refuses a record from an earlier
    // offer.
    Offered().clear();
    if (const auto& rival = Feud().curOpponentMatchup) {
        Offered() = Opponents(*rival);
    }
    for (const auto& o : Offered()) {
        // The same shared objects go out under their base type; Start relies on this to find them
        // again by address.
        out.push_back(o);
    }
    return out;
}

std::vector<float> TakeRaceDamage(const std::vector<bool>& finishedBehind) {
    const auto raced = std::exchange(Raced(), nullptr);
    return raced ? RaceDamage(*raced, finishedBehind) : std::vector<float>{};
}

std::vector<std::vector<CharacterPtr>> PlayerTeams() {
    FactionFeudManager& feud = Feud();
    const FactionFeudMember* me =
        feud.curAllianceMatchup ? feud.curAllianceMatchup->GetMemberByID(FactionFeudMember::PlayerID()) : nullptr;
    // Outside an alliance matchup that lists the player, the separately kept roster stands in.
    // Start makes the same choice, which keeps a team index from this list valid for the teamIds
    // there.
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
            // Empty positions are passed on as null, so a racer's index here equals its slot in
            // the stored lineup.
            team.push_back(Owned(c));
        }
        teams.push_back(std::move(team));
    }
    return teams;
}

std::vector<std::shared_ptr<FactionFeudOpponentData>> Opponents(const FactionFeudMatchup& rival) {
    // Sorts a copy, leaving the matchup's own order alone; members that compare equal keep their
    // relative order.
    auto members = rival.members;
    std::stable_sort(members.begin(), members.end(), FactionFeudBrawlTileScript::MemberComparison);
    std::vector<std::shared_ptr<FactionFeudOpponentData>> out;
    for (const auto& m : members) {
        if (!m) {
            continue;
        }
        for (std::size_t t = 0; t < m->wrestlerTeams.size(); ++t) {
            if (m->IsClaimed(int(t)) || m->IsDefeated(int(t))) {
                continue;
            }
            auto o = std::make_shared<FactionFeudOpponentData>();
            o->ID = m->ID;
            o->playerName = m->name;
            o->rankpointWinDelta = 100;
            o->rankpointLoseDelta = 100;
            // teamIds can be shorter than wrestlerTeams; a lineup beyond its end gets an empty id.
            o->lineupId = t < m->teamIds.size() ? m->teamIds[t] : std::string();
            o->currentLeagueName = o->lineupId;
            o->talent = FactionFeudStrikeGroupScript::GetTeamTalent(m->wrestlerTeams[t]);
            const FeudLineup& lineup = m->wrestlerTeams[t];
            for (std::size_t s = 0; s < lineup.size(); ++s) {
                // One record per filled position; the race's slots are the racers still standing
                // (stored HP above 0, as the brawl counts it), the positions the damage goes to.
                if (lineup[s] && lineup[s]->CurrentHPBase() > 0) {
                    // With three filled positions and the middle racer at 0 HP, slots becomes {0,
                    // 2} while characterData still gets three records. An index into one is
                    // therefore not an index into the other.
                    o->slots.push_back(int(s));
                }
                if (lineup[s]) {
                    QFOpponentCharacterData d;
                    d.ID = lineup[s]->ID;
                    d.level = lineup[s]->Level;
                    d.characterItem = lineup[s];
                    // One card per move slot, an empty slot as an empty card.
                    for (const auto& move : lineup[s]->AbilitySet) {
                        QFOpponentItemInfo card;
                        if (move) {
                            card.ID = move->AbilityID;
                            card.level = move->AbilityLevel();
                        }
                        // Pushed for empty moves too, so a card's index stays equal to its move
                        // slot.
                        d.cards.push_back(std::move(card));
                    }
                    o->characterData.push_back(std::move(d));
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
        // Compared by address, not by ID, because one member can have several lineups on offer
        // under the same ID. A null or outdated opponent matches nothing and is refused below.
        if (o.get() == opponent.get()) {
            offer = o;
        }
    }
    const FactionFeudMember* rival =
        offer && feud.curOpponentMatchup ? feud.curOpponentMatchup->GetMemberByID(offer->ID) : nullptr;
    // Checked against the present matchup, as the rival may have been claimed since the offer was
    // made.
    if (!rival || !rival->CanBeClaimed()) {
        // The message is left out when another popup is already showing, but the start is freed
        // either way.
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
    // The callback holds its own copies of offer and mine, so the record survives a new offer
    // clearing the store before the answer arrives.
    if (!SendClaim(offer->ID, mine, offer->lineupId, [offer, mine](int code) { Claimed(offer, mine, code); })) {
        FreeStart();
    }
}

std::vector<float> RaceDamage(const FactionFeudOpponentData& raced, const std::vector<bool>& finishedBehind) {
    // The result reaches only to the highest raced slot: slots {0, 2} give three entries, and no
    // slots give an empty vector.
    int size = 0;
    for (int slot : raced.slots) {
        size = std::max(size, slot + 1);
    }
    // The race has no health bars: a racer the player beat is knocked out, every other untouched.
    std::vector<float> damage(std::size_t(size), 1.0f);
    for (std::size_t k = 0; k < raced.slots.size(); ++k) {
        // finishedBehind counts in race order while damage counts in lineup slots. With slots {0,
        // 2} and finishedBehind {false, true} the result is {1, 1, 0}. Racers beyond the end of
        // finishedBehind stay at 1.
        if (k < finishedBehind.size() && finishedBehind[k] && raced.slots[k] >= 0) {
            damage[std::size_t(raced.slots[k])] = 0.0f;
        }
    }
    return damage;
}

} // namespace FactionFeudPreMatch
