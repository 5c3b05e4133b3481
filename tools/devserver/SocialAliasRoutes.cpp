/*
 * Keeps a table from social alias to player in the key-value store and serves one open lookup and
 * three signed writes: link, move and unlink. The writes share AddWrite, which checks form,
 * session and alias and then lets a small change function decide and store. A freed alias stays in
 * the store with an empty value, and AliasPlayer reads that the same as an alias never linked.
 */
#include "devserver/SocialAliasRoutes.h"

#include <cstdio>
#include <functional>
#include <map>

#include <httplib.h>

#include "devserver/AccountRoutes.h"
#include "devserver/ReplayCache.h"
#include "devserver/Server.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"

namespace Devserver {

namespace {

// The prefix keeps aliases apart from the other keys of the same store.
std::string AliasKey(const std::string& alias) {
    return "alias:" + alias;
}

// data is used only on success and error only on failure, so a body never carries both.
std::string Answer(bool success, Engine::Json::Object data, const std::string& error = {}) {
    Engine::Json::Object body;
    body["success"] = success;
    if (success) {
        body["data"] = std::move(data);
    } else {
        body["error"] = error;
    }
    return Engine::Json::Write(body);
}

// A write of the alias table: the signed form of the live session, an alias, and the change.
// change answers the refusal text, empty when it took the change.
using Change = std::function<std::string(const std::string& player, const std::string& alias)>;

// path is kept as a bare pointer by the handler and used in its log line, so it must stay valid as
// long as the server does; the callers pass string literals.
void AddWrite(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay,
              const char* path, Change change) {
    http.Post(path, [&options, &store, &replay, path, change](const httplib::Request& req, httplib::Response& res,
                                                              const httplib::ContentReader& reader) {
        std::map<std::string, std::string> form;
        if (!SignedForm(req, res, reader, options, store, form, true)) {
            return;
        }
        const std::string player = SessionPlayer(req, store);
        const auto id = form.find("connect_id");
        // A missing connect_id becomes an empty alias, which IsSocialAlias refuses below.
        const std::string alias = id == form.end() ? std::string() : id->second;
        // The checks sit inside the callback, so their refusals pass through the replay cache just
        // like successes do. By the time change runs, player is not empty and alias is well
        // formed.
        auto answer = [&]() -> std::string {
            if (player.empty()) {
                return Answer(false, {}, "no session");
            }
            if (!IsSocialAlias(alias)) {
                return Answer(false, {}, "not a social alias");
            }
            const std::string refusal = change(player, alias);
            if (!refusal.empty()) {
                std::fprintf(stderr, "devserver: %s refused: %s\n", path, refusal.c_str());
                return Answer(false, {}, refusal);
            }
            Engine::Json::Object data;
            data["user_id"] = player;
            data["connect_id"] = alias;
            return Answer(true, std::move(data));
        };
        res.set_content(replay.ReplyTo(form, player, req.path, answer,
                                       [] { return Answer(false, {}, "nonce already used"); }),
                        "application/json");
    });
}

} // namespace

// Both prefixes are three characters long, so "fb_" alone fails and "fb_1" passes.
bool IsSocialAlias(const std::string& alias) {
    return alias.size() > 3 && (alias.starts_with("fb_") || alias.starts_with("ai_"));
}

// Testing the form first keeps arbitrary request text from being looked up at all.
std::string AliasPlayer(Store& store, const std::string& alias) {
    return IsSocialAlias(alias) ? store.Get(AliasKey(alias)).value_or("") : std::string();
}

void AddSocialAliasRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    // Who holds an alias: nobody (is_new) or that player.
    http.Get("/account/checkAuth/", [&store](const httplib::Request& req, httplib::Response& res) {
        const std::string alias = req.get_param_value("connect_id");
        if (!IsSocialAlias(alias)) {
            res.set_content(Answer(false, {}, "not a social alias"), "application/json");
            return;
        }
        const std::string player = AliasPlayer(store, alias);
        Engine::Json::Object data;
        // user_id is sent only when somebody holds the alias; a reply with is_new true has no such
        // member.
        data["is_new"] = player.empty();
        if (!player.empty()) {
            data["user_id"] = player;
        }
        res.set_content(Answer(true, std::move(data)), "application/json");
    });
    // Links a free alias to the session's player; one another player holds stays theirs.
    AddWrite(http, options, store, replay, "/account/connectAuth/",
             [&store](const std::string& player, const std::string& alias) -> std::string {
                 const std::string holder = AliasPlayer(store, alias);
                 // Linking an alias the player already holds is no error: it stores the same
                 // player again and succeeds.
                 if (!holder.empty() && holder != player) {
                     return "linked to another account";
                 }
                 store.Put(AliasKey(alias), player);
                 return {};
             });
    // Moves the alias to the session's player, whoever held it.
    AddWrite(http, options, store, replay, "/account/remapAuth/",
             [&store](const std::string& player, const std::string& alias) -> std::string {
                 store.Put(AliasKey(alias), player);
                 return {};
             });
    // Frees an alias the session's player holds. The client asks without the final slash.
    for (const char* path : {"/account/disconnectAuth", "/account/disconnectAuth/"}) {
        // Each spelling needs its own registration, and each handler logs the path it was
        // registered under.
        AddWrite(http, options, store, replay, path,
                 [&store](const std::string& player, const std::string& alias) -> std::string {
                     // A free alias gives an empty holder, which never equals the session's
                     // player, so unlinking it is refused too.
                     if (AliasPlayer(store, alias) != player) {
                         return "not linked to this account";
                     }
                     // Writing an empty text is enough to free the alias, and connectAuth can then
                     // give it to anyone.
                     store.Put(AliasKey(alias), "");
                     return {};
                 });
    }
}

} // namespace Devserver
