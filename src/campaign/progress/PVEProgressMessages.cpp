/*
 * Routes replies from the message bus into the live campaign progress. Each handler drops a
 * refused reply first; a fetch or a league claim then goes through one check that the payload is
 * an object before the progress is touched. A replay-limit refresh carries no tree that is read
 * here; it starts a new fetch, whose own reply brings the progress in.
 */
#include "campaign/progress/PVEProgressMessages.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/economy/RewardEntry.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/economy/RewardManager.h"
#include "session/player/QFPVEProgressionData.h"

namespace PVEProgressMessages {

// The pointer leads into the saved-state singleton, so callers look it up at each use instead of
// keeping it.
QFPVEProgressionData* Progress() {
    return PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.PVEProgressionData
                                           : nullptr;
}

namespace {

// A null pointer is logged as "missing", while a JSON null is logged as its text. The text is cut
// to 200 characters because a tree can be very long.
const Engine::Json::Object* TreeOf(const Engine::Json::Value* tree, const char* what) {
    if (!tree || !tree->is_object()) {
        Engine::Debug::LogError(std::string(what) + ": the progress tree is " +
                                (tree ? Engine::Json::ToText(*tree).substr(0, 200) : std::string("missing")) +
                                ", not an object; the progress is left as it was");
        return nullptr;
    }
    return &tree->as_object();
}

// Replace and merge differ only in the member function passed in, so both share the checks. The
// tree is checked first and logs when it is bad; a missing progress holder gives false without a
// log.
bool Apply(const Engine::Json::Value* tree, const char* what,
           void (QFPVEProgressionData::*apply)(const Engine::Json::Object&)) {
    const Engine::Json::Object* object = TreeOf(tree, what);
    QFPVEProgressionData* progress = Progress();
    if (!object || !progress) {
        return false;
    }
    (progress->*apply)(*object);
    return true;
}

} // namespace

std::vector<std::shared_ptr<RewardEntry>> ReadClaimedRewards(const Engine::Json::Value* list) {
    std::vector<std::shared_ptr<RewardEntry>> rewards;
    if (!list || !list->is_array()) {
        return rewards;
    }
    for (const Engine::Json::Value& element : list->as_array()) {
        // Each reward is a JSON text; an object sent as it stands is read the same way.
        const std::string text =
            element.is_string() ? std::string(element.as_string()) : Engine::Json::Write(element);
        const auto parsed = Engine::Json::TryParse(text);
        // One null check below covers a text that does not parse, a value that is no object and a
        // reward that cannot be built. The number 5, for example, is written as "5", parses, is no
        // object, and so is reported and skipped.
        auto entry = parsed && parsed->is_object()
                         ? RewardManager::GachaResultToRewardEntry(&parsed->as_object())
                         : nullptr;
        if (!entry) {
            Engine::Debug::LogWarning("Bad gacha reward: " + text);
            continue;
        }
        rewards.push_back(std::move(entry));
    }
    return rewards;
}

bool ReplaceFromFullTree(const Engine::Json::Value* tree, const char* what) {
    return Apply(tree, what, &QFPVEProgressionData::DeserializePVEProgress);
}

bool MergePartialTree(const Engine::Json::Value* tree, const char* what) {
    return Apply(tree, what, &QFPVEProgressionData::UpdatePVEProgress);
}

} // namespace PVEProgressMessages

namespace {

using OrvCore::KQMultiplayer;
using OrvCore::MessageCursor;

} // namespace

// The handlers keep a reference to the bus, so it must outlive them.
void RegisterCampaignHandlers(KQMultiplayer& bus) {
    bus.AddCommMessageHandlerAction(
        OrvCore::KQMPMessageType::GET_PVE_PROGRESS, [&bus](const std::string& type, MessageCursor payload) {
            if (!bus.IsRefused(type)) {
                PVEProgressMessages::ReplaceFromFullTree(payload.Current(), "GET_PVE_PROGRESS");
            }
        });
    bus.AddCommMessageHandlerAction(
        OrvCore::KQMPMessageType::CLAIM_LEAGUE_REWARDS,
        [&bus](const std::string& type, MessageCursor payload) {
            if (bus.IsRefused(type)) {
                return;
            }
            // The claimed rewards come first; the full tree follows them. The server has granted
            // them already, so they are read (and a bad one reported) but not applied here.
            PVEProgressMessages::ReadClaimedRewards(payload.Current());
            // The cursor has to move on before the tree is read; otherwise the reward list would
            // be taken for the progress and rejected as no object.
            if (!payload.MoveNext()) {
                Engine::Debug::LogError("missing progress dict after claiming league rewards.");
                return;
            }
            PVEProgressMessages::ReplaceFromFullTree(payload.Current(), "CLAIM_LEAGUE_REWARDS");
        });
    bus.AddCommMessageHandlerAction(
        OrvCore::KQMPMessageType::REFRESH_PVE_LIMIT_BY_HC, [&bus](const std::string& type, MessageCursor) {
            if (bus.IsRefused(type)) {
                return;
            }
            // The callback is taken out and its slot cleared before the fetch starts. It thus runs
            // for this refresh alone, and one stored while the fetch is under way is not wiped.
            OrvCore::MessageCallback callback = std::move(bus.pveProgressCallbackAfterReplayRefresh);
            bus.pveProgressCallbackAfterReplayRefresh = nullptr;
            QFPVEProgressionData::RefreshPVEProgress(std::move(callback));
        });
}

void RegisterPVEProgressLoadStep() {
    // The step passes on the session it is given, so it does not depend on the session manager
    // holding one yet.
    Session::RegisterProgressLoadStep([](Session& session, OrvCore::MessageCallback done) {
        QFPVEProgressionData::RefreshPVEProgress(session, std::move(done));
    });
}
