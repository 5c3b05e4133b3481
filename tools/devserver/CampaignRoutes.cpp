#include "devserver/CampaignRoutes.h"

#include "devserver/AccountRoutes.h"
#include "devserver/CampaignRecord.h"
#include "devserver/FeatureRoutes.h"
#include "devserver/FormBody.h"
#include "devserver/ReplayCache.h"
#include "devserver/Server.h"
#include "devserver/Store.h"

#include <httplib.h>

#include <charconv>
#include <cstdio>
#include <functional>
#include <map>

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using Form = std::map<std::string, std::string>;

// Codes of the client's error table.
constexpr int kInvalidInput = -34;
constexpr int kQuestLocked = -2112;

std::string Reply(bool success, int type, int code, JArray payload) {
    JArray message;
    message.emplace_back(type);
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

// What a campaign request answers, given the player and the form.
using Answer = std::function<std::string(const std::string& player, const Form& form)>;

void AddCampaignPost(httplib::Server& http, const std::string& path, int messageType,
                     const ServerOptions& options, Store& store, ReplayCache& replay, Answer answer) {
    http.Post(path, [messageType, &options, &store, &replay, answer](const httplib::Request& req,
                                                                     httplib::Response& res,
                                                                     const httplib::ContentReader& reader) {
        Form form;
        const std::string player = SignedPlayerForm(req, res, reader, options, store, form);
        if (player.empty()) {
            res.status = 200;
            res.set_content(Reply(false, messageType, kInvalidInput, {}), "application/json");
            return;
        }
        if (SessionEnded(req, res, store)) {
            return;
        }
        // A repeated nonce gets its first reply, so a retried claim never grants twice.
        res.set_content(replay.ReplyTo(
                            form, player, req.path, [&] { return answer(player, form); },
                            [messageType] { return Reply(false, messageType, kInvalidInput, {}); }),
                        "application/json");
    });
}

} // namespace

void AddCampaignRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    AddCampaignPost(http, "/pve/progress/", 3150, options, store, replay,
                    [&options, &store](const std::string& player, const Form&) {
                        const CampaignTables tables = CampaignTables::Load(options.dataDir / "blueprints");
                        const JObject tree =
                            Campaign::ProgressTree(Campaign::Load(store, options, player), tables);
                        JArray payload;
                        payload.emplace_back(tree);
                        return Reply(true, 3150, 0, std::move(payload));
                    });

    AddCampaignPost(http, "/pve/claim_league_rewards/", 3158, options, store, replay,
                    [&options, &store](const std::string& player, const Form& form) {
                        const auto league = form.find("league_id");
                        const auto difficultyText = form.find("difficulty");
                        int difficulty = -1;
                        if (difficultyText != form.end()) {
                            std::from_chars(difficultyText->second.data(),
                                            difficultyText->second.data() + difficultyText->second.size(),
                                            difficulty);
                        }
                        const CampaignTables tables = CampaignTables::Load(options.dataDir / "blueprints");
                        const auto claimed = league == form.end()
                                                 ? std::nullopt
                                                 : Campaign::ClaimLeagueRewards(store, options, player,
                                                                                difficulty, league->second);
                        if (!claimed) {
                            return Reply(false, 3158, kQuestLocked, {});
                        }
                        JArray payload;
                        payload.emplace_back(JArray());
                        payload.emplace_back(Campaign::ProgressTree(*claimed, tables));
                        return Reply(true, 3158, 0, std::move(payload));
                    });
}

} // namespace Devserver
