#include "devserver/SessionRoutes.h"

#include "devserver/AccountRoutes.h"
#include "devserver/CityRules.h"
#include "devserver/EconomyPost.h"
#include "devserver/JsonValues.h"
#include "devserver/Players.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FeatureRoutes.h"
#include "devserver/Server.h"
#include "devserver/StaticFiles.h"
#include "devserver/Store.h"
#include "devserver/WeaponRoutes.h"

#include "engine/util/Base64.h"
#include "engine/platform/Gzip.h"
#include "engine/util/Hash.h"
#include "engine/util/Json.h"
#include "engine/platform/Zip.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

namespace fs = std::filesystem;

namespace Devserver {

namespace {

// Variant ids become file names on both sides: letters, digits, "_" and "-" only.
bool IsVariantId(const std::string& id) {
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-';
    });
}

struct Archive {
    std::string bytes;
    std::string md5;
};

// The archives are built once per server from the data set.
class Archives {
public:
    Archives(fs::path blueprints, fs::path variants)
        : blueprints_(std::move(blueprints)), variants_(std::move(variants)) {}

    const Archive* Get(const std::string& name) {
        std::lock_guard lock(mutex_);
        if (built_.empty()) {
            Build();
        }
        auto it = built_.find(name);
        return it == built_.end() ? nullptr : &it->second;
    }

private:
    // The .json files of a folder, sorted by name.
    static std::vector<fs::path> TableFiles(const fs::path& folder) {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }
    static std::string ReadText(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Build() {
        Engine::Zip::Entries tables;
        Engine::Zip::Entries localization;
        for (const fs::path& file : TableFiles(blueprints_)) {
            const std::string entry = "blueprints/" + file.filename().string();
            (file.filename() == "db_Localization.json" ? localization : tables)
                .emplace_back(entry, ReadText(file));
        }
        Add("blueprints.zip", tables);
        Add("localization.zip", localization);
        // Each folder of variants/ is one blueprint variant: the tables it replaces for the players
        // segmented into it.
        std::error_code ec;
        for (const auto& folder : fs::directory_iterator(variants_, ec)) {
            if (!folder.is_directory() || !IsVariantId(folder.path().filename().string())) {
                continue;
            }
            Engine::Zip::Entries variant;
            for (const fs::path& file : TableFiles(folder.path())) {
                variant.emplace_back("blueprints/" + file.filename().string(), ReadText(file));
            }
            Add("blueprints@" + folder.path().filename().string() + ".zip", variant);
        }
    }
    void Add(const std::string& name, const Engine::Zip::Entries& entries) {
        if (entries.empty()) {
            return;
        }
        const auto bytes = Engine::Zip::WriteToBytes(entries);
        built_[name] = {std::string(bytes.begin(), bytes.end()), Engine::Hash::Md5Hex(bytes)};
    }

    fs::path blueprints_;
    fs::path variants_;
    std::mutex mutex_;
    std::map<std::string, Archive> built_;
};

std::string SaveKey(const std::string& player) {
    return "client_data:" + player;
}

// The record the older whole-game upload keeps, apart from the saved state it must not overwrite.
std::string OlderGameKey(const std::string& player) {
    return "older_game:" + player;
}

} // namespace

void AddSessionRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    auto archives = std::make_shared<Archives>(options.dataDir / "blueprints",
                                               options.dataDir / "devserver" / "variants");

    // "If-Match" names the archive: "Default" for the tables, "localization_<language>" for the
    // texts (one language in the data set), else a blueprint variant (a folder of
    // devserver/variants/); a variant the data set does not have answers "none".
    http.Get("/kq_blueprint/get_blueprints_zip_url/", [archives](const httplib::Request& req, httplib::Response& res) {
        const std::string selector = req.get_header_value("If-Match");
        const std::string name = selector == "Default"                     ? "blueprints.zip"
                                 : selector.rfind("localization_", 0) == 0 ? "localization.zip"
                                 : IsVariantId(selector)                   ? "blueprints@" + selector + ".zip"
                                                                           : "";
        const Archive* archive = name.empty() ? nullptr : archives->Get(name);
        if (!archive) {
            res.set_content("none", "text/plain");
            return;
        }
        res.set_header("ETag", archive->md5);
        if (req.get_header_value("If-None-Match") == archive->md5) {
            res.status = 304;
            return;
        }
        const std::string host = req.get_header_value("Host");
        res.set_content("http://" + host + "/blueprints/" + name, "text/plain");
    });

    http.Get(R"(/blueprints/([A-Za-z0-9_@.]+\.zip))", [archives](const httplib::Request& req, httplib::Response& res) {
        const Archive* archive = archives->Get(req.matches[1].str());
        if (!archive) {
            res.status = 404;
            return;
        }
        res.set_content(archive->bytes, "application/zip");
    });

    // The player's own record only: the session cookie names the player.
    http.Get(R"(/kq_multiplayer/multiplayer_game/([A-Za-z0-9_\-]+)/)",
             [&options, &store](const httplib::Request& req, httplib::Response& res) {
                 const std::string player = req.matches[1].str();
                 if (SessionPlayer(req, store) != player) {
                     res.status = 403;
                     return;
                 }
                 const auto saved = store.Get(SaveKey(player));
                 const auto ban = PlayerBan(options, store, player);
                 // A banned account has a record on the server even before its first save, so
                 // that the ban reaches a new device too.
                 if (!saved && !ban) {
                     res.status = 404;
                     return;
                 }
                 if (saved) {
                     const std::string tag = "\"" + Engine::Hash::Md5Hex(*saved) + "\"";
                     res.set_header("ETag", tag);
                     if (req.get_header_value("If-None-Match") == tag) {
                         res.status = 304;
                         return;
                     }
                 }
                 Engine::Json::Object playerData;
                 playerData["client_data"] = saved ? *saved : std::string("new");
                 if (ban) {
                     for (const auto& field : *ban) {
                         playerData[field.key()] = field.value();
                     }
                 }
                 {
                     std::lock_guard lock(HoldingsLock());
                     const auto holdings = LoadHoldings(store, options, player);
                     playerData["RankXP"] = RankXp(holdings);
                     playerData["WeaponInventorySpace"] = WeaponInventorySpace(options, holdings);
                 }
                 playerData["PlayerId"] = player;
                 playerData["Name"] = "";
                 Engine::Json::Object body;
                 body["version"] = 1;
                 body["player_data"] = std::move(playerData);
                 // Sent as the saved-state store keeps it: Base64 of a gzip stream.
                 res.set_content(Engine::Base64::Encode(Engine::Gzip::Compress(Engine::Json::Write(body))),
                                 "text/plain");
             });

    // A write sent again under its nonce (a resent POST) gets its first reply and writes nothing:
    // an older snapshot never lands over a newer one that way.
    // The older whole-game upload: kept as sent, with its MD5 as the e-tag. A write that names
    // another e-tag than the record's (a copy changed elsewhere since) is refused with 412.
    http.Put(R"(/kq_multiplayer/multiplayer_game/([A-Za-z0-9_\-]+)/)",
             [&store](const httplib::Request& req, httplib::Response& res) {
                 const std::string player = req.matches[1].str();
                 if (SessionPlayer(req, store) != player) {
                     res.status = 403;
                     return;
                 }
                 const auto kept = store.Get(OlderGameKey(player));
                 const std::string ifMatch = req.get_header_value("If-Match");
                 if (kept && !ifMatch.empty() && ifMatch != "\"" + Engine::Hash::Md5Hex(*kept) + "\"") {
                     res.status = 412;
                     return;
                 }
                 store.Put(OlderGameKey(player), req.body);
                 res.set_header("ETag", "\"" + Engine::Hash::Md5Hex(req.body) + "\"");
                 res.status = 200;
             });
    // Deletes the player's game on the server: the saved state and the older record. 404 when
    // there was neither.
    http.Delete(R"(/kq_multiplayer/multiplayer_game/([A-Za-z0-9_\-]+)/)",
                [&store](const httplib::Request& req, httplib::Response& res) {
                    const std::string player = req.matches[1].str();
                    if (SessionPlayer(req, store) != player) {
                        res.status = 403;
                        return;
                    }
                    const bool saved = store.Erase(SaveKey(player));
                    const bool older = store.Erase(OlderGameKey(player));
                    res.status = saved || older ? 200 : 404;
                });

    http.Post("/kq_multiplayer/set_client_data/",
              [&options, &store, &replay](const httplib::Request& req, httplib::Response& res,
                                          const httplib::ContentReader& reader) {
                  std::map<std::string, std::string> form;
                  if (!SignedForm(req, res, reader, options, store, form)) {
                      return;
                  }
                  const std::string player = SessionPlayer(req, store);
                  auto write = [&] {
                      const auto data = form.find("client_data");
                      Engine::Json::Object body;
                      const auto parsed =
                          data != form.end() ? Engine::Json::TryParse(data->second) : std::nullopt;
                      const bool ok = !player.empty() && parsed && parsed->is_object();
                      if (ok) {
                          store.Put(SaveKey(player), data->second);
                      }
                      body["success"] = ok;
                      body["data"] = Engine::Json::Array();
                      if (!ok) {
                          body["error"] = "client_data refused";
                      }
                      return Engine::Json::Write(body);
                  };
                  res.set_content(
                      replay.ReplyTo(
                          form, player, req.path, write,
                          [] { return std::string(R"({"success": false, "error": "nonce already used"})"); }),
                      "application/json");
              });

    // The after-login load steps, from data/devserver/<folder>/<operation>.json.
    AddScriptedPosts(http, R"(/(qf_userdata|qf_inventory|pve|weapons|offers|kq_multiplayer/superstars)/([A-Za-z0-9_]+)/)",
                     options, replay, store);
    // The end of the first-run tutorial, recorded for the rules that honour forced outcomes only
    // before it; the reply is the scripted one.
    AddHoldingsPost(
        http, "/kq_multiplayer/end_tutorial/",
        [] {
            Engine::Json::Object reply;
            reply["success"] = false;
            Engine::Json::Array messages;
            messages.emplace_back(Engine::Json::Array{"kq_multiplayer/end_tutorial",
                                                      OrvCore::Number(OrvCore::QuillfenErrorCode::INVALIDINPUT)});
            reply["data"] = std::move(messages);
            return Engine::Json::Write(reply);
        },
        options, store, replay, [&options](Engine::Json::Object& holdings, const std::map<std::string, std::string>&, bool& changed) {
            holdings[City::kTutorialCompleteKey] = true;
            changed = true;
            const auto scripted = ReadJsonFile(options.dataDir / "devserver" / "kq_multiplayer" / "end_tutorial.json");
            return scripted ? Engine::Json::Write(*scripted) : std::string(R"({"success":true,"data":[]})");
        });
}

} // namespace Devserver
