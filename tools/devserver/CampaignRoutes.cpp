/*
 * Answers two signed posts from the player's campaign record: one gives it as a progress tree, the
 * other marks a league's rewards claimed. Each handler reads the quest and league tables from the
 * data folder per request, has the Campaign functions load or change the record, and wraps the
 * resulting tree in a one-message reply. The progress route also merges in fight card progress
 * from the player's holdings, a separate document that it reads and writes under the holdings
 * lock.
 */
#include "devserver/CampaignRoutes.h"

#include "devserver/AccountRoutes.h"
#include "devserver/CampaignRecord.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FightCardRoutes.h"
#include "devserver/FeatureRoutes.h"
#include "devserver/FormBody.h"
#include "devserver/ReplayCache.h"
#include "devserver/Server.h"
#include "devserver/SignedPost.h"
#include "devserver/Store.h"
#include "server/bus/WireVocabulary.h"

#include <httplib.h>

#include <charconv>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using Form = std::map<std::string, std::string>;

using OrvCore::KQMPMessageType;
using OrvCore::QuillfenErrorCode;

// The message is one flat array, the type and the code followed by the payload's elements, and
// "data" is an array holding that single message. A refusal with an empty payload thus goes out as
// "data": [[type, code]].
std::string Reply(bool success, KQMPMessageType type, int code, JArray payload) {
    JArray message;
    message.emplace_back(OrvCore::Number(type));
    message.emplace_back(code);
    for (auto& item : payload) {
        message.push_back(std::move(item));
    }
    JArray data;
    data.emplace_back(std::move(message));
    JObject reply;
    reply["success"] = success;
    reply["data"] = std::move(data);
    return Engine::Json::Write(reply);
}

} // namespace

// A repeated nonce gets its first reply, so a retried claim never grants twice.
void AddCampaignRoutes(httplib::Server& http, const ServerOptions& options, Store& store,
                       ReplayCache& replay) {
    // Both handlers keep references to the options and the store, so these must outlive the
    // server.
    AddSignedPost(http, "/pve/progress/", KQMPMessageType::GET_PVE_PROGRESS, options, store, replay,
                  [&options, &store](const std::string& player, const Form&) {
                      const CampaignTables tables = CampaignTables::Load(options.dataDir / "blueprints");
                      JObject tree = Campaign::ProgressTree(Campaign::Load(store, options, player), tables);
                      {
                          // The lock spans the load, the change and the save, so that no other
                          // holder of it can write the holdings in between and have its change
                          // overwritten.
                          std::lock_guard lock(HoldingsLock());
                          JObject holdings = LoadHoldings(store, options, player);
                          bool changed = false;
                          AddFightCardProgress(options, holdings, tree, changed);
                          // A plain read of the progress leaves the stored holdings untouched.
                          if (changed) {
                              SaveHoldings(store, player, holdings);
                          }
                      }
                      JArray payload;
                      payload.emplace_back(tree);
                      return Reply(true, KQMPMessageType::GET_PVE_PROGRESS, 0, std::move(payload));
                  });

    AddSignedPost(http, "/pve/claim_league_rewards/", KQMPMessageType::CLAIM_LEAGUE_REWARDS, options, store,
                  replay, [&options, &store](const std::string& player, const Form& form) {
                      const auto league = form.find("league_id");
                      const auto difficultyText = form.find("difficulty");
                      // std::from_chars leaves the value alone when it fails, so a missing,
                      // non-numeric or overflowing field stays -1. Starting from 0 would turn it
                      // into a claim at "normal".
                      int difficulty = -1;
                      if (difficultyText != form.end()) {
                          std::from_chars(difficultyText->second.data(),
                                          difficultyText->second.data() + difficultyText->second.size(),
                                          difficulty);
                      }
                      const CampaignTables tables = CampaignTables::Load(options.dataDir / "blueprints");
                      // A request without a league id takes the same refusal as a league that is
                      // not unlocked.
                      const auto claimed = league == form.end()
                                               ? std::nullopt
                                               : Campaign::ClaimLeagueRewards(store, options, player,
                                                                              difficulty, league->second);
                      if (!claimed) {
                          return Reply(false, KQMPMessageType::CLAIM_LEAGUE_REWARDS,
                                       OrvCore::Number(QuillfenErrorCode::PVEPROGRESSQUESTLOCKED), {});
                      }
                      JArray payload;
                      payload.emplace_back(JArray());
                      // Built from the record as it stands after the claim, with no league filter,
                      // so the client gets the full tree.
                      payload.emplace_back(Campaign::ProgressTree(*claimed, tables));
                      return Reply(true, KQMPMessageType::CLAIM_LEAGUE_REWARDS, 0, std::move(payload));
                  });
}

} // namespace Devserver
