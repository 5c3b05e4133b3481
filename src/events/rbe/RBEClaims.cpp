// The milestone claims of the events: one event's next rung, or every rung of an event type. The
// server grants; the client then fetches the progress again and tells the caller.
#include <memory>
#include <string>

#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/rbe/RBEManager.h"
#include "events/rbe/RBEUser.h"
#include "navigation/HomeHooks.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/SessionManager.h"

namespace {

using OrvCore::KQMPMessageType;
using OrvCore::KQMultiplayer;

Session* LiveSession() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session ? manager->session.get() : nullptr;
}

int ErrorCodeOf(KQMPMessageType type) {
    const KQMultiplayer* bus = KQMultiplayer::Instance();
    const OrvCore::KQMessageResponse* response = bus ? bus->GetMessageResponse(type) : nullptr;
    return response ? response->errorCode : 0;
}

// After a granted claim: the full progress list again, then the caller. The home's fetch is the
// one sent when the home stands: after its reply it also reads back what the player was shown,
// tells an ended event and updates the home's event button, as every progress fetch does.
void RefreshThen(Session& session, KQMultiplayer& bus, const std::string& what, OrvCore::MessageCallback after) {
    OrvCore::MessageCallback done = [what, after](bool success, const Engine::Json::Object* data) {
        Engine::Journey::Log("rbe claim " + what + " ok");
        if (after) {
            after(success, data);
        }
    };
    HomeHooks::Home* home = HomeHooks::Current();
    std::shared_ptr<OrvCore::RJServerOp> op = home ? home->GetRBEEventProgress(done) : nullptr;
    if (!op) {
        op = Multiplayer::Multiplayer::GetRulesBasedEventsProgress(session, std::move(done));
    }
    bus.BlockTillMessage(KQMPMessageType::GET_RULES_BASED_EVENTS_PROGRESS, nullptr, op);
    op->Execute();
}

// Sends a claim, blocking the screen until its reply; a refusal calls the caller at once.
void Claim(const std::string& what, KQMPMessageType reply, OrvCore::MessageCallback after,
           const std::function<std::shared_ptr<OrvCore::RJServerOp>(Session&, OrvCore::MessageCallback)>& build) {
    Session* session = LiveSession();
    KQMultiplayer* bus = KQMultiplayer::Instance();
    if (!session || !bus) {
        Engine::Debug::LogError("no session to claim the milestone reward of " + what + " with");
        Engine::Journey::Log("rbe claim " + what + " failed 0");
        if (after) {
            after(false, nullptr);
        }
        return;
    }
    auto op = build(*session, [what, reply, after](bool success, const Engine::Json::Object* data) {
        if (!success) {
            const int code = ErrorCodeOf(reply);
            Engine::Debug::LogError("the claim of " + what + " was refused: code " + std::to_string(code));
            Engine::Journey::Log("rbe claim " + what + " failed " + std::to_string(code));
            if (after) {
                after(false, data);
            }
            return;
        }
        Session* live = LiveSession();
        if (!live || !KQMultiplayer::Instance()) {
            // Granted, but the progress cannot be fetched: the caller still hears, so that what it
            // holds (a tile's input lock) is let go.
            Engine::Debug::LogError("no session to fetch the progress after the claim of " + what);
            Engine::Journey::Log("rbe claim " + what + " failed 0");
            if (after) {
                after(false, data);
            }
            return;
        }
        RefreshThen(*live, *KQMultiplayer::Instance(), what, after);
    });
    bus->BlockTillMessage(reply, nullptr, op);
    op->Execute();
}

} // namespace

void RBEUser::OnClickClaim(OrvCore::MessageCallback callback) {
    RBEManager::Instance().UpdateCapacityCurrencyTrackers();
    // Always replaced: a claim without a callback must not run an earlier caller's.
    mAfterClaimCallback = std::move(callback);
    Engine::Debug::Log("claiming milestone reward for RBE event " + EventID);
    const std::string eventId = EventID;
    Claim(eventId, KQMPMessageType::CLAIM_RULES_BASED_EVENT_MILESTONE_REWARD, mAfterClaimCallback,
          [eventId](Session& session, OrvCore::MessageCallback done) {
              return Multiplayer::Multiplayer::ClaimRulesBasedEventMilestoneReward(session, eventId, std::move(done));
          });
}

void RBEManager::OnClickClaimAll(RBEEventType eventType, OrvCore::MessageCallback callback) {
    mAfterClaimCallback = std::move(callback);
    const std::string typeName = Engine::EnumToString(eventType);
    Claim(typeName, KQMPMessageType::CLAIM_ALL_RULES_BASED_EVENT_MILESTONE_REWARDS, mAfterClaimCallback,
          [typeName](Session& session, OrvCore::MessageCallback done) {
              return Multiplayer::Multiplayer::ClaimAllRulesBasedEventMilestoneRewards(session, typeName,
                                                                                       std::move(done));
          });
}
