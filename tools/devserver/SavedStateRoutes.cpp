/*
 * Serves the signed "/persist" calls for a player's profile, messages, friends and social id, plus
 * a version text and a load-time upload. Each persist call runs the same path: the session gives
 * the player, SignedCall checks the Digest answer or sends a challenge, and the replay cache
 * decides whether the route's own function runs. State lives in the Store as text under prefixed
 * keys, with the friends graph held as one JSON record per player. A friends change touches two
 * players' records, so it loads, checks and saves both under one process-wide lock.
 */
#include "devserver/SavedStateRoutes.h"

#include "devserver/AccountRoutes.h"
#include "devserver/FeatureRoutes.h"
#include "devserver/JsonValues.h"
#include "devserver/ReplayCache.h"
#include "devserver/Server.h"
#include "devserver/SocialAliasRoutes.h"
#include "devserver/Store.h"

#include "engine/util/Hash.h"
#include "engine/util/Json.h"

#include <httplib.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Devserver {

namespace {

// Only sent in the challenge header; the hashes computed in SignedCall do not take it in.
constexpr const char* kRealm = "quillfen";

// One lock for every read-check-write of the friends graph and of the social ids. The static is
// built on first use, which C++ makes thread-safe.
std::mutex& GraphLock() {
    static std::mutex lock;
    return lock;
}

// Gives two lowercase digits per byte, high half first: the byte 0xA7 becomes "a7", and 16 bytes
// give 32 characters.
std::string RandomHexText(std::size_t bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::vector<unsigned char> raw(bytes);
    RAND_bytes(raw.data(), int(bytes));
    std::string out;
    for (unsigned char c : raw) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

// Strips spaces and tabs only. The early return covers empty or all-blank text, where there is no
// first character to cut from.
std::string Trim(std::string text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The parameters of a Digest answer; none when the header is not one.
std::optional<std::map<std::string, std::string>> DigestParameters(const std::string& header) {
    static constexpr std::string_view kScheme = "Digest ";
    // The match is case-sensitive and includes the space after the scheme. A request without the
    // header gives empty text, which also ends here.
    if (header.compare(0, kScheme.size(), kScheme) != 0) {
        return std::nullopt;
    }
    std::map<std::string, std::string> out;
    std::string rest = header.substr(kScheme.size());
    std::size_t at = 0;
    // The bound includes the end so that text ending in a comma gives one last empty item, which
    // has no "=" and is skipped.
    while (at <= rest.size()) {
        const std::size_t comma = rest.find(',', at);
        const std::string item = rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        // Only the first "=" splits, so a value may hold more of them, as in uri="/a?b=c".
        const auto eq = item.find('=');
        if (eq != std::string::npos) {
            std::string name = Trim(item.substr(0, eq));
            // Names are lowercased because SignedCall looks them up in lower case. The lambda
            // takes unsigned char since tolower is undefined for negative values.
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            std::string value = Trim(item.substr(eq + 1));
            // Two characters are required so that a lone quote, which is both front and back, is
            // not taken for a pair.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            // A name given twice keeps its last value.
            out[name] = value;
        }
        if (comma == std::string::npos) {
            break;
        }
        at = comma + 1;
    }
    return out;
}

// The player's Digest user names: the device ids logged in as the player, and its social alias.
bool NamesPlayer(Store& store, const std::string& username, const std::string& player) {
    return !username.empty() &&
           (store.Get("account:" + username).value_or("") == player || AliasPlayer(store, username) == player);
}

// The request's own path, as the client computed its answer over it.
std::string RequestPath(const httplib::Request& req) {
    // The query is cut off, so the uri the client signs has to be the bare path. Without a "?" the
    // find gives npos and the whole target is returned.
    std::string target = req.target.empty() ? req.path : req.target;
    return target.substr(0, target.find('?'));
}

// Issues a fresh nonce and stores it with the player it was made for. SignedCall accepts a nonce
// only for that player, so the Put has to happen before the client can answer.
void Challenge(httplib::Response& res, Store& store, const std::string& player) {
    const std::string nonce = RandomHexText(16);
    store.Put("digest_nonce:" + nonce, player);
    res.status = 401;
    res.set_header("WWW-Authenticate", std::string("Digest realm=\"") + kRealm + "\", nonce=\"" + nonce +
                                           "\", qop=\"auth\", opaque=\"" + RandomHexText(8) + "\"");
}

// The key of a signed call in the replay cache; empty (after answering a challenge or a refusal)
// when the call is not signed by the session's player.
std::string SignedCall(const httplib::Request& req, httplib::Response& res, const ServerOptions& options, Store& store,
                       const std::string& player) {
    // Without a session there is no player to bind a nonce to, so this is a plain 403 and not a
    // challenge. It also guarantees a non-empty player below, where an unknown nonce reads as "".
    if (player.empty()) {
        res.status = 403;
        return {};
    }
    // A first call normally arrives without the header, gets the 401 and is sent again with an
    // answer.
    const auto params = DigestParameters(req.get_header_value("Authorization"));
    if (!params) {
        Challenge(res, store, player);
        return {};
    }
    auto param = [&](const char* name) {
        const auto it = params->find(name);
        return it == params->end() ? std::string() : it->second;
    };
    const std::string nonce = param("nonce");
    const std::string secret = ReadSigningSecret(options.dataDir);
    // The first hash covers the user name and the shared secret; the second covers method and
    // path, for example "GET:/persist/user_info". The expected response joins both with nonce,
    // count and client nonce in the Digest order for qop "auth".
    const std::string ha1 = Engine::Hash::Md5Hex(param("username") + ":" + secret);
    const std::string ha2 = Engine::Hash::Md5Hex(req.method + ":" + param("uri"));
    const std::string expected = Engine::Hash::Md5Hex(ha1 + ":" + nonce + ":" + param("nc") + ":" +
                                                      param("cnonce") + ":auth:" + ha2);
    // An empty secret refuses every call, so a server without one does not accept hashes made over
    // nothing. The uri must equal the path really requested, or an answer made for one route would
    // serve another. The user name must belong to the session's player, as a correct hash alone
    // does not show that.
    const bool valid = !secret.empty() && !nonce.empty() && store.Get("digest_nonce:" + nonce).value_or("") == player &&
                       param("uri") == RequestPath(req) && param("qop") == "auth" && param("response") == expected &&
                       NamesPlayer(store, param("username"), player);
    if (!valid) {
        std::fprintf(stderr, "devserver: %s refused: bad Digest answer\n", req.path.c_str());
        Challenge(res, store, player);
        return {};
    }
    // One nonce can carry many calls as long as the count or client nonce changes; the same three
    // together mark a repeat. The colons keep the key from ever being empty, which callers read as
    // refused.
    return nonce + ":" + param("nc") + ":" + param("cnonce");
}

// A missing key or a value that is no array gives an empty list, and elements that are not strings
// are dropped.
std::vector<std::string> ListOf(const Engine::Json::Object& object, const char* key) {
    std::vector<std::string> out;
    if (const auto* list = object.if_contains(key); list && list->is_array()) {
        for (const auto& v : list->as_array()) {
            if (v.is_string()) {
                out.emplace_back(v.as_string());
            }
        }
    }
    return out;
}

Engine::Json::Array ArrayOf(const std::vector<std::string>& ids) {
    Engine::Json::Array out;
    for (const std::string& id : ids) {
        out.emplace_back(id);
    }
    return out;
}

// Replaces the whole record, so the graph must have been loaded under the same hold of GraphLock;
// a stale copy would undo another request's change.
void SaveFriends(Store& store, const std::string& player, const FriendsOf& graph) {
    Engine::Json::Object object;
    object["friends"] = ArrayOf(graph.friends);
    object["received"] = ArrayOf(graph.received);
    object["sent"] = ArrayOf(graph.sent);
    object["denied"] = ArrayOf(graph.denied);
    store.Put("friends_of/" + player, Engine::Json::Write(Engine::Json::Value(std::move(object))));
}

bool Has(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}
// Removes every copy of the id and does nothing when it is absent.
void Drop(std::vector<std::string>& list, const std::string& id) {
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}
// Keeps each id at most once in a list, in order of arrival.
void Add(std::vector<std::string>& list, const std::string& id) {
    if (!Has(list, id)) {
        list.push_back(id);
    }
}

// Text that is no number leaves the count at 0, and IsPlayer then accepts nobody.
int PlayerCount(Store& store) {
    int count = 0;
    const std::string text = store.Get("accounts:count").value_or("0");
    std::from_chars(text.data(), text.data() + text.size(), count);
    return count;
}

// Players are numbered "P1" to "P<count>".
bool IsPlayer(Store& store, const std::string& id) {
    // A leading zero is refused so that each player has one spelling: "P01" would otherwise pass
    // as player 1 but name a different store record than "P1".
    if (id.size() < 2 || id[0] != 'P' || id[1] == '0') {
        return false;
    }
    int n = 0;
    const auto [end, ec] = std::from_chars(id.data() + 1, id.data() + id.size(), n);
    // The end check refuses trailing text such as "P12x", the error check refuses numbers too
    // large for an int, and n >= 1 refuses "P-3", which from_chars would parse.
    return ec == std::errc() && end == id.data() + id.size() && n >= 1 && n <= PlayerCount(store);
}

std::string NameOf(Store& store, const std::string& player) {
    return store.Get("display_name_of_player/" + player).value_or("");
}

Engine::Json::Array Users(Store& store, const std::vector<std::string>& ids) {
    Engine::Json::Array out;
    for (const std::string& id : ids) {
        Engine::Json::Object user;
        user["id"] = id;
        user["name"] = NameOf(store, id);
        out.emplace_back(std::move(user));
    }
    return out;
}

// An empty refusal means success and gives {"success":true}; otherwise success is false and the
// text goes into "error".
std::string Outcome(const std::string& refusal) {
    Engine::Json::Object body;
    body["success"] = refusal.empty();
    if (!refusal.empty()) {
        body["error"] = refusal;
    }
    return Engine::Json::Write(Engine::Json::Value(std::move(body)));
}

// A change of the friends graph between the player and another; "" when it was made.
std::string ChangeFriends(Store& store, const std::string& op, const std::string& player, const std::string& other) {
    // Needed beyond good manners: with both ids equal, mine and theirs would be two copies of one
    // record and the second save would overwrite the first.
    if (other == player) {
        return "not with yourself";
    }
    if (!IsPlayer(store, other)) {
        return "no such player";
    }
    // Held from loading to saving both records, so that two requests at once cannot each save a
    // graph that lacks the other's change.
    std::lock_guard lock(GraphLock());
    FriendsOf mine = LoadFriends(store, player);
    FriendsOf theirs = LoadFriends(store, other);
    if (op == "friends_request") {
        if (Has(mine.friends, other)) {
            return "already friends";
        }
        // A request in either direction blocks a new one. When the other player has already asked,
        // the way forward is to confirm, not to ask back.
        if (Has(mine.sent, other) || Has(mine.received, other)) {
            return "a request is already waiting";
        }
        Add(mine.sent, other);
        Add(theirs.received, player);
        // A new request clears an earlier denial by the other player, so the id does not sit in
        // both their denied and received lists.
        Drop(theirs.denied, player);
    } else if (op == "friends_confirm_request" || op == "friends_deny_request") {
        // Confirming and denying both use up the waiting request, which is stored twice: in this
        // player's received list and in the other's sent list. Both entries must go, or the pair
        // could not make a new request.
        if (!Has(mine.received, other)) {
            return "no request from that player";
        }
        Drop(mine.received, other);
        Drop(theirs.sent, player);
        if (op == "friends_confirm_request") {
            Add(mine.friends, other);
            Add(theirs.friends, player);
        } else {
            // The denial is noted only on the side that refused; the sender just loses the sent
            // entry and may ask again.
            Add(mine.denied, other);
        }
    } else if (op == "friends_remove") {
        if (!Has(mine.friends, other)) {
            return "not friends";
        }
        Drop(mine.friends, other);
        Drop(theirs.friends, player);
    } else {
        return "unknown operation";
    }
    // Reached only after a branch has passed its checks, so a refused operation writes nothing.
    // Both sides are saved, because friendship and requests are mirrored in the two records.
    SaveFriends(store, player, mine);
    SaveFriends(store, other, theirs);
    return {};
}

// Keeps a two-way mapping, player to id and id to player. The first assignment stands: repeating
// the same id succeeds without a write, and a different one is refused.
std::string AssignSocialId(Store& store, const std::string& player, const std::string& socialId) {
    std::lock_guard lock(GraphLock());
    const std::string current = store.Get("social_id_of/" + player).value_or("");
    if (!current.empty()) {
        return current == socialId ? std::string() : "another id is already assigned";
    }
    const std::string holder = store.Get("social_id/" + socialId).value_or("");
    // An id already pointing at this same player is let through, which fills in the missing
    // player-to-id entry.
    if (!holder.empty() && holder != player) {
        return "the id belongs to another player";
    }
    store.Put("social_id_of/" + player, socialId);
    store.Put("social_id/" + socialId, player);
    return {};
}

} // namespace

// A missing or unreadable record gives four empty lists. It takes no lock itself: ChangeFriends
// calls it while holding GraphLock, and that mutex cannot be locked twice by one thread.
FriendsOf LoadFriends(Store& store, const std::string& player) {
    FriendsOf graph;
    const auto text = store.Get("friends_of/" + player);
    const auto parsed = text ? Engine::Json::TryParse(*text) : std::nullopt;
    if (parsed && parsed->is_object()) {
        const auto& object = parsed->as_object();
        graph.friends = ListOf(object, "friends");
        graph.received = ListOf(object, "received");
        graph.sent = ListOf(object, "sent");
        graph.denied = ListOf(object, "denied");
    }
    return graph;
}

std::optional<std::string> LoadTimeTableOf(Store& store, const std::string& player) {
    return store.Get("loadtime_table/" + player);
}

// The handlers keep references to the options, store and replay cache, so all three must outlive
// the HTTP server.
void AddSavedStateRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    http.Get("/static/version.txt", [&options](const httplib::Request&, httplib::Response& res) {
        // The text file holds the version the app store offers.
        const auto version = ReadJsonFile(options.dataDir / "devserver" / "version.json");
        const auto* object = version ? version->if_object() : nullptr;
        const auto* text = object ? object->if_contains("android_version") : nullptr;
        if (!text || !text->is_string()) {
            res.status = 404;
            return;
        }
        res.set_content(std::string(text->as_string()) + "\n", "text/plain");
    });

    // One signed persist call: the reply is made once per Digest answer and kept.
    using Answer = std::function<std::string(const httplib::Request& req, httplib::Response& res,
                                             const std::string& player)>;
    auto persist = [&http, &options, &store, &replay](const std::string& pattern, Answer answer) {
        // The answer function is copied into the handler because the parameter is gone once
        // registration returns, long before a request comes in.
        http.Get(pattern, [&options, &store, &replay, answer](const httplib::Request& req, httplib::Response& res) {
            const std::string player = SessionPlayer(req, store);
            const std::string key = SignedCall(req, res, options, store, player);
            if (key.empty()) {
                return;
            }
            int status = 200;
            const std::string reply = replay.ReplyTo(
                {{"unique_nonce", key}}, player, req.path,
                [&] {
                    std::string body = answer(req, res, player);
                    // A status of -1 is httplib's mark for one not set yet, so an answer that
                    // leaves it alone counts as 200.
                    status = res.status == -1 ? 200 : res.status;
                    return body;
                },
                [] { return Outcome("nonce already used"); });
            // A 404 goes out without the JSON body. Refusals of a friends or social id change are
            // different: they stay 200 and carry the reason in the body.
            if (status == 404) {
                res.status = 404;
                return;
            }
            res.status = 200;
            res.set_content(reply, "application/json");
        });
    };

    persist("/persist/user_info", [&store, &options](const httplib::Request&, httplib::Response&,
                                                     const std::string& player) {
        const std::string key = "created_of_player/" + player;
        std::string created = store.Get(key).value_or("");
        // The first call fixes the creation time from the server's clock and stores it, so later
        // calls return the same value even when the clock is moved.
        if (created.empty()) {
            created = std::to_string(options.clock->NowUnixSeconds());
            store.Put(key, created);
        }
        Engine::Json::Object info;
        info["alias"] = player;
        info["name"] = NameOf(store, player);
        info["created"] = created;
        return Engine::Json::Write(Engine::Json::Value(std::move(info)));
    });
    persist("/persist/messages_received_ids/", [&store](const httplib::Request&, httplib::Response&,
                                                        const std::string& player) {
        Engine::Json::Array ids;
        const auto text = store.Get("messages_of/" + player);
        const auto parsed = text ? Engine::Json::TryParse(*text) : std::nullopt;
        // No stored messages, or text that is no array, gives an empty list; entries without an
        // "id" are left out.
        if (parsed && parsed->is_array()) {
            for (const auto& m : parsed->as_array()) {
                if (const auto* id = m.is_object() ? m.as_object().if_contains("id") : nullptr) {
                    ids.push_back(*id);
                }
            }
        }
        return Engine::Json::Write(Engine::Json::Value(std::move(ids)));
    });
    // The group allows 1 to 64 characters and no slash, so an id cannot reach into another path.
    persist(R"(/persist/messages_get/([A-Za-z0-9_.\-]{1,64}))",
            [&store](const httplib::Request& req, httplib::Response& res, const std::string& player) {
                const std::string wanted = req.matches[1].str();
                const auto text = store.Get("messages_of/" + player);
                const auto parsed = text ? Engine::Json::TryParse(*text) : std::nullopt;
                if (parsed && parsed->is_array()) {
                    for (const auto& m : parsed->as_array()) {
                        const auto* id = m.is_object() ? m.as_object().if_contains("id") : nullptr;
                        if (id && id->is_string() && id->as_string() == wanted) {
                            return Engine::Json::Write(m);
                        }
                    }
                }
                res.status = 404;
                return std::string();
            });
    persist("/persist/friends_users/", [&store](const httplib::Request&, httplib::Response&, const std::string& player) {
        return Engine::Json::Write(Engine::Json::Value(Users(store, LoadFriends(store, player).friends)));
    });
    persist("/persist/friends_all_requests_received_users/",
            [&store](const httplib::Request&, httplib::Response&, const std::string& player) {
                return Engine::Json::Write(Engine::Json::Value(Users(store, LoadFriends(store, player).received)));
            });
    // Players the player has no tie with yet, in number order, at most 20.
    persist("/persist/friends_get_explorers/",
            [&store](const httplib::Request&, httplib::Response&, const std::string& player) {
                const FriendsOf graph = LoadFriends(store, player);
                std::vector<std::string> ids;
                // With four players, P1 asking and P2 a friend, this gives P3 and P4. The denied
                // list is not consulted, so a player whose request was turned down can still be
                // offered.
                for (int n = 1, count = PlayerCount(store); n <= count && ids.size() < 20; ++n) {
                    const std::string id = "P" + std::to_string(n);
                    if (id != player && !Has(graph.friends, id) && !Has(graph.sent, id) && !Has(graph.received, id)) {
                        ids.push_back(id);
                    }
                }
                return Engine::Json::Write(Engine::Json::Value(Users(store, ids)));
            });
    // Each name is both the URL segment and the operation ChangeFriends compares against, so the
    // two must be spelled alike. The handler copies it into a string of its own, as it outlives
    // the loop.
    for (const char* op : {"friends_confirm_request", "friends_deny_request", "friends_request", "friends_remove"}) {
        persist(std::string("/persist/") + op + R"(/([A-Za-z0-9_.\-]{1,64}))",
                [&store, op = std::string(op)](const httplib::Request& req, httplib::Response&,
                                               const std::string& player) {
                    return Outcome(ChangeFriends(store, op, player, req.matches[1].str()));
                });
    }
    persist(R"(/persist/user_add_facebook/([A-Za-z0-9_.\-]{1,64}))",
            [&store](const httplib::Request& req, httplib::Response&, const std::string& player) {
                return Outcome(AssignSocialId(store, player, req.matches[1].str()));
            });

    // The developers' load-time collector: the table part of a "level upload" is kept as the
    // session's player's last table (the system facts are taken and dropped).
    http.Post("/loadtime/upload", [&store](const httplib::Request& req, httplib::Response& res) {
        const std::string player = SessionPlayer(req, store);
        // The presence of "action" is tested before its content is read, and any failed condition
        // gives the same 400.
        if (player.empty() || !req.is_multipart_form_data() || !req.has_file("action") ||
            req.get_file_value("action").content != "level upload") {
            res.status = 400;
            return;
        }
        for (const auto& [name, part] : req.files) {
            // Parts without a file name are plain form fields and are skipped. Each part that
            // qualifies replaces the stored table, so with several the last one stays.
            if (name == "uploaded_file" && !part.filename.empty() &&
                part.filename.find("SystemInfo") == std::string::npos) {
                store.Put("loadtime_table/" + player, part.content);
            }
        }
        res.set_content("ok", "text/plain");
    });
}

} // namespace Devserver
