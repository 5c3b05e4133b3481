#include "devserver/AccountRoutes.h"

#include "devserver/ChatRoutes.h"

#include "devserver/CampaignRecord.h"
#include "devserver/FeatureRoutes.h"
#include "devserver/FormBody.h"
#include "devserver/PushHub.h"
#include "devserver/ReplayCache.h"
#include "devserver/SocialAliasRoutes.h"
#include "devserver/Server.h"
#include "devserver/StaticFiles.h"
#include "devserver/Store.h"

#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

#include <httplib.h>
#include <openssl/rand.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>

namespace Devserver {

namespace {

std::string RandomHex(std::size_t bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string raw(bytes, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), int(bytes));
    std::string out;
    for (unsigned char c : raw) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

void Reply(httplib::Response& res, const Engine::Json::Object& body) {
    res.set_content(Engine::Json::Write(body), "application/json");
}

std::string RefusalText(const std::string& error) {
    Engine::Json::Object body;
    body["success"] = false;
    body["error"] = error;
    return Engine::Json::Write(body);
}

void Refuse(httplib::Response& res, const std::string& error) {
    res.set_content(RefusalText(error), "application/json");
}

std::string ScriptedOr(const ServerOptions& options, const std::string& relative, std::string fallback) {
    std::string text;
    const auto file = ContentFile::Open(options.dataDir / "devserver", relative);
    return file && file->Read(text) ? text : fallback;
}

std::string CookieValue(const httplib::Request& req, std::string_view name) {
    const std::string header = req.get_header_value("Cookie");
    std::string_view rest = header;
    while (!rest.empty()) {
        const auto semi = rest.find(';');
        std::string_view item = rest.substr(0, semi);
        while (!item.empty() && item.front() == ' ') {
            item.remove_prefix(1);
        }
        const auto eq = item.find('=');
        if (eq != std::string_view::npos && item.substr(0, eq) == name) {
            return std::string(item.substr(eq + 1));
        }
        if (semi == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(semi + 1);
    }
    return {};
}

// The player's game-service ids ("gc_id", "gps_id"; missing ones empty), as the form gives them.
void KeepPlatformIds(Store& store, const std::string& player,
                     const std::map<std::string, std::string>& form) {
    Engine::Json::Object ids;
    for (const char* key : {"gc_id", "gps_id"}) {
        const auto it = form.find(key);
        ids[key] = it == form.end() ? std::string() : it->second;
    }
    store.Put("platform_ids:" + player, Engine::Json::Write(ids));
}

} // namespace

bool SessionEnded(const httplib::Request& req, httplib::Response& res, Store& store) {
    const std::string nonce = SessionNonce(req, store);
    const std::string player =
        nonce.empty() ? std::string() : store.Get("session_player:" + nonce).value_or("");
    if (player.empty()) {
        return false;
    }
    const auto live = store.Get("live_session:" + player);
    if (!live || *live == nonce) {
        return false;
    }
    std::int64_t time = 0;
    const std::string timeText = store.Get("token_time:" + player).value_or("0");
    std::from_chars(timeText.data(), timeText.data() + timeText.size(), time);
    Engine::Json::Array message;
    message.emplace_back(OrvCore::Number(OrvCore::KQMPMessageType::CHECK_SESSION_TOKEN));
    message.emplace_back(0);
    message.emplace_back(store.Get("token:" + player).value_or(""));
    message.emplace_back(time);
    Engine::Json::Array messages;
    messages.emplace_back(std::move(message));
    Engine::Json::Object body;
    body["success"] = false;
    body["error"] = std::move(messages);
    std::fprintf(stderr, "devserver: %s refused: the session was ended by a newer login\n", req.path.c_str());
    res.status = 400;
    Reply(res, body);
    return true;
}

bool SignedForm(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader,
                const ServerOptions& options, Store& store, std::map<std::string, std::string>& form,
                bool liveSessionOnly) {
    std::string body;
    if (ReadFormBody(reader, res, body) != FormRead::Complete) {
        Refuse(res, "unreadable form");
        return false;
    }
    const std::string secret = ReadSigningSecret(options.dataDir);
    if (!ParseForm(body, form) || secret.empty() || !SignatureValid(form, SessionNonce(req, store), secret)) {
        std::fprintf(stderr, "devserver: %s refused: bad signature\n", req.path.c_str());
        Refuse(res, "bad signature");
        return false;
    }
    return !liveSessionOnly || !SessionEnded(req, res, store);
}

std::string SignedPlayerForm(const httplib::Request& req, httplib::Response& res,
                             const httplib::ContentReader& reader, const ServerOptions& options, Store& store,
                             std::map<std::string, std::string>& form) {
    std::string body;
    const std::string secret = ReadSigningSecret(options.dataDir);
    const std::string player = SessionPlayer(req, store);
    if (ReadFormBody(reader, res, body) != FormRead::Complete || secret.empty() || !ParseForm(body, form) ||
        !SignatureValid(form, SessionNonce(req, store), secret) || player.empty()) {
        std::fprintf(stderr, "devserver: %s refused: unsigned or unreadable form\n", req.path.c_str());
        return {};
    }
    return player;
}

std::string SessionPlayer(const httplib::Request& req, Store& store) {
    const std::string nonce = SessionNonce(req, store);
    return nonce.empty() ? std::string() : store.Get("session_player:" + nonce).value_or("");
}

std::string SessionNonce(const httplib::Request& req, Store& store) {
    const std::string nonce = CookieValue(req, "qf_session");
    if (nonce.empty() || nonce.size() > 64 || !store.Get("nonce:" + nonce)) {
        return {};
    }
    return nonce;
}

void AddAccountRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay,
                      PushHub& push) {
    http.Get("/version.json", [&options](const httplib::Request&, httplib::Response& res) {
        res.set_content(ScriptedOr(options, "version.json", R"({"android_version": "1.0"})"), "application/json");
    });

    http.Get("/time/", [&options](const httplib::Request&, httplib::Response& res) {
        Engine::Json::Object data;
        data["server_time"] = FormatUtcTime(options.clock->Now());
        Engine::Json::Object body;
        body["success"] = true;
        body["data"] = std::move(data);
        Reply(res, body);
    });

    http.Get("/account/preAuth/", [&store](const httplib::Request&, httplib::Response& res) {
        const std::string nonce = RandomHex(16);
        store.Put("nonce:" + nonce, "1");
        res.set_header("Set-Cookie", "qf_session=" + nonce + "; Path=/; HttpOnly");
        Engine::Json::Object data;
        data["nonce"] = nonce;
        data["adid_in_use"] = false;
        Engine::Json::Object body;
        body["success"] = true;
        body["data"] = std::move(data);
        Reply(res, body);
    });

    auto login = [&options, &store, &replay](const httplib::Request& req, httplib::Response& res,
                                             const httplib::ContentReader& reader) {
        std::map<std::string, std::string> form;
        // A login is how a device takes its player back: an ended session may log in again.
        if (!SignedForm(req, res, reader, options, store, form, false)) {
            return;
        }
        const std::string nonce = SessionNonce(req, store);
        const auto device = form.find("player_id");
        if (nonce.empty() || device == form.end() || device->second.empty()) {
            Refuse(res, "no session");
            return;
        }
        // A retried login (the identical form) gets the same account and token back.
        auto answer = [&] {
            // A social alias linked to a player logs in as that player, whatever device asks.
            const auto alias = form.find("alias");
            const std::string linked =
                alias == form.end() ? std::string() : AliasPlayer(store, alias->second);
            std::string player = linked.empty() ? store.Get("account:" + device->second).value_or("") : linked;
            bool isNew = false;
            if (player.empty()) {
                // Logins are answered on several threads: the count and the device's account are
                // each taken in one step, so two first logins never share an id, and a device
                // whose two first logins cross keeps the account the first one made.
                const std::string count = store.Update("accounts:count", [](const std::optional<std::string>& held) {
                    long long n = 0;
                    if (held) {
                        std::from_chars(held->data(), held->data() + held->size(), n);
                    }
                    return std::to_string(n + 1);
                });
                const std::string made = "P" + count;
                player = store.PutIfAbsent("account:" + device->second, made);
                isNew = player == made;
                if (isNew) {
                    Campaign::SeedIfMissing(store, options, player);
                }
            }
            const std::string token = RandomHex(16);
            const std::int64_t tokenTime = options.clock->NowUnixSeconds();
            store.Put("token:" + player, token);
            store.Put("token_time:" + player, std::to_string(tokenTime));
            store.Put("session_player:" + nonce, player);
            // The platform ids a login carries are the player's from now on.
            if (form.contains("gc_id") || form.contains("gps_id")) {
                KeepPlatformIds(store, player, form);
            }
            // This session is the player's live one from now on; an older one has ended.
            store.Put("live_session:" + player, nonce);
            Engine::Json::Object data;
            data["user_id"] = player;
            data["is_new"] = isNew;
            data["auth_method"] = linked.empty() ? "device" : alias->second.substr(0, 2);
            data["session_token"] = token;
            data["session_token_time"] = tokenTime;
            data["country_code"] = "US";
            Engine::Json::Object body;
            body["success"] = true;
            body["data"] = std::move(data);
            return Engine::Json::Write(body);
        };
        res.set_content(
            replay.ReplyTo(form, "", req.path, answer, [] { return RefusalText("nonce already used"); }),
            "application/json");
    };
    http.Post("/account/newAuth/", login);
    http.Post("/account/gcAuth/", login);

    http.Get("/kq_multiplayer/settings/", [&options](const httplib::Request&, httplib::Response& res) {
        std::string text =
            ScriptedOr(options, "kq_multiplayer/settings.json", R"({"success": true, "data": {}})");
        // The realtime service's keys travel masked, as the client deciphers them.
        auto reply = Engine::Json::TryParse(text);
        const PubSubKeys keys = ReadPubSubKeys(options.dataDir);
        if (reply && reply->is_object() && !keys.publishKey.empty()) {
            auto* data = reply->as_object().if_contains("data");
            if (data && data->is_object()) {
                data->as_object()["pnpub"] = MaskedKey(options.dataDir, keys.publishKey);
                data->as_object()["pnsub"] = MaskedKey(options.dataDir, keys.subscribeKey);
                text = Engine::Json::Write(*reply);
            }
        }
        res.set_content(text, "application/json");
    });

    // The player's segment as the client applied it: the feature gates and the blueprint
    // variants, each kept as the comma list posted.
    auto keepSegment = [&options, &store, &replay](const char* field, const char* storeKey) {
        return
            [&options, &store, &replay, field, storeKey](const httplib::Request& req, httplib::Response& res,
                                                         const httplib::ContentReader& reader) {
                std::map<std::string, std::string> form;
                if (!SignedForm(req, res, reader, options, store, form)) {
                    return;
                }
                const std::string player = SessionPlayer(req, store);
                res.set_content(replay.ReplyTo(
                                    form, player, req.path,
                                    [&] {
                                        if (const auto it = form.find(field);
                                            it != form.end() && !player.empty()) {
                                            store.Put(std::string(storeKey) + player, it->second);
                                        }
                                        return std::string(R"({"success": true, "data": "success"})");
                                    },
                                    [] { return RefusalText("nonce already used"); }),
                                "application/json");
            };
    };
    // The platform ids of the session's player. The player is the session's: a form naming
    // another player's device changes nothing of that player.
    http.Post("/account/reportPlatformID/",
              [&options, &store, &replay](const httplib::Request& req, httplib::Response& res,
                                          const httplib::ContentReader& reader) {
                  std::map<std::string, std::string> form;
                  if (!SignedForm(req, res, reader, options, store, form)) {
                      return;
                  }
                  const std::string player = SessionPlayer(req, store);
                  if (player.empty()) {
                      res.status = 403;
                      Refuse(res, "no session");
                      return;
                  }
                  res.set_content(replay.ReplyTo(
                                      form, player, req.path,
                                      [&] {
                                          KeepPlatformIds(store, player, form);
                                          return std::string(R"({"success": true})");
                                      },
                                      [] { return RefusalText("nonce already used"); }),
                                  "application/json");
              });

    http.Post("/kq_multiplayer/gates/", keepSegment("feature_gate", "feature_gates:"));
    http.Post("/kq_multiplayer/variants/", keepSegment("leanplum_tag", "blueprint_variants:"));

    http.Post("/kq_multiplayer/get_player_profile/", [&options, &store](const httplib::Request& req,
                                                                        httplib::Response& res,
                                                                        const httplib::ContentReader& reader) {
        std::map<std::string, std::string> form;
        if (!SignedForm(req, res, reader, options, store, form)) {
            return;
        }
        const std::string player = SessionPlayer(req, store);
        Engine::Json::Array message;
        message.emplace_back(OrvCore::Number(OrvCore::KQMPMessageType::GET_PLAYER_PROFILE));
        if (player.empty()) {
            message.emplace_back(OrvCore::Number(OrvCore::QuillfenErrorCode::PLAYERNOTFOUND));
        } else {
            Engine::Json::Object profile;
            profile["user_id"] = player;
            Engine::Json::Array list;
            list.emplace_back(std::move(profile));
            message.emplace_back(0);
            message.emplace_back(Engine::Json::Write(list));
        }
        Engine::Json::Array data;
        data.emplace_back(std::move(message));
        Engine::Json::Object body;
        body["success"] = !player.empty();
        body["data"] = std::move(data);
        Reply(res, body);
    });

    // The player channel: a reader sees "user_<id>" only with that player's session token.
    http.Get("/dev/push", [&store, &push](const httplib::Request& req, httplib::Response& res) {
        std::set<std::string> channels;
        const std::string list = req.get_param_value("channels");
        const std::string auth = req.get_param_value("auth");
        std::size_t start = 0;
        while (start <= list.size()) {
            const auto comma = list.find(',', start);
            const std::string channel = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!channel.empty()) {
                if (channel.rfind("user_", 0) == 0) {
                    const auto token = store.Get("token:" + channel.substr(5));
                    if (!token || auth.empty() || *token != auth) {
                        res.status = 403;
                        return;
                    }
                }
                channels.insert(channel);
            }
            if (comma == std::string::npos) {
                break;
            }
            start = comma + 1;
        }
        std::int64_t after = 0;
        const std::string tt = req.get_param_value("tt");
        std::from_chars(tt.data(), tt.data() + tt.size(), after);
        auto [entries, next] = push.Read(channels, after, std::chrono::milliseconds(2000));
        res.set_content(PushAnswer(entries, next), "application/json");
    });

    // The server side's publish, for tests and scripts on this machine.
    http.Post(R"(/dev/push/([A-Za-z0-9_\-]+))", [&push](const httplib::Request& req, httplib::Response& res,
                                                        const httplib::ContentReader& reader) {
        std::string text;
        if (ReadFormBody(reader, res, text) != FormRead::Complete) {
            res.status = 413;
            return;
        }
        Engine::Json::Object body;
        body["tt"] = std::to_string(push.Publish(req.matches[1].str(), text));
        Reply(res, body);
    });
}

} // namespace Devserver
