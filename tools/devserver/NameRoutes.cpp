/*
 * Answers the name request in two stages: the handler reads the signed form and finds the
 * session's player, then the answer closure, handed to the replay cache, judges the name and
 * claims it. The closure runs its checks first and its store writes last, so a refusal leaves the
 * store as it was. Three keys must stay in step: the lower-case name points to its holder, the
 * player points to that lower-case name, and a further key keeps the name as typed.
 */
#include "devserver/NameRoutes.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "devserver/AccountRoutes.h"
#include "devserver/ReplayCache.h"
#include "devserver/Server.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

namespace Devserver {

namespace {

// Counted in bytes, which equals characters here because Plain refuses anything outside ASCII.
constexpr std::size_t kMaxNameLength = 15;

// Lower case, without white space: "Rude  Word" and "rudeword" read alike.
std::string Folded(const std::string& text) {
    std::string out;
    // The unsigned type matters: std::isspace and std::tolower are undefined for negative char
    // values.
    for (unsigned char c : text) {
        if (!std::isspace(c)) {
            out += static_cast<char>(std::tolower(c));
        }
    }
    return out;
}

// The table is read again for each name that passes Plain, so an edited file counts without a
// restart. A file that is absent or not a JSON array gives an empty list, which matches no name.
std::vector<std::string> ProfaneWords(const ServerOptions& options) {
    std::ifstream in(options.dataDir / "blueprints" / "db_Profanity.json", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> words;
    const auto parsed = Engine::Json::TryParse(text);
    if (!parsed || !parsed->is_array()) {
        return words;
    }
    for (const auto& row : parsed->as_array()) {
        const auto* word = row.is_object() ? row.as_object().if_contains("BadWord") : nullptr;
        if (word && word->is_string() && !word->as_string().empty()) {
            // Words are folded just as the name is, so the later search compares like with like.
            words.push_back(Folded(std::string(word->as_string())));
        }
    }
    return words;
}

// Message 17 with its code: 0 for a name taken on, else the refusal.
std::string Reply(int code) {
    // "success" is true for refusals too; the outcome is the second element. A name taken on gives
    // {"success": true, "data": [[17, 0]]}.
    Engine::Json::Array message;
    message.emplace_back(static_cast<int>(OrvCore::KQMPMessageType::UNIQUE_PLAYERNAME_CHECK));
    message.emplace_back(code);
    Engine::Json::Array data;
    data.emplace_back(std::move(message));
    Engine::Json::Object body;
    body["success"] = true;
    body["data"] = std::move(data);
    return Engine::Json::Write(body);
}

// Takes 1 to 15 printable ASCII characters, of which at least one is not a space. "Al Bo" passes;
// "" and "   " count as blank, since no character other than a space is found.
bool Plain(const std::string& name) {
    const bool blank = name.find_first_not_of(' ') == std::string::npos;
    const bool ascii =
        std::all_of(name.begin(), name.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7F; });
    return !blank && ascii && name.size() <= kMaxNameLength;
}

} // namespace

void AddNameRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    http.Post("/kq_multiplayer/check_and_set_player_name/",
              [&options, &store, &replay](const httplib::Request& req, httplib::Response& res,
                                          const httplib::ContentReader& reader) {
                  std::map<std::string, std::string> form;
                  if (!SignedForm(req, res, reader, options, store, form)) {
                      return;
                  }
                  const std::string player = SessionPlayer(req, store);
                  // Captures the handler's locals by reference, so it must run before the handler
                  // returns.
                  auto answer = [&]() -> std::string {
                      using Code = OrvCore::QuillfenErrorCode;
                      const auto field = form.find("name");
                      const std::string name = field != form.end() ? field->second : std::string();
                      if (player.empty() || !Plain(name)) {
                          return Reply(static_cast<int>(Code::INVALIDINPUT));
                      }
                      const std::string folded = Folded(name);
                      const std::vector<std::string> words = ProfaneWords(options);
                      // A word counts anywhere inside the folded name, so neither spaces nor
                      // longer text around it hide it.
                      if (std::any_of(words.begin(), words.end(), [&](const std::string& w) {
                              return folded.find(w) != std::string::npos;
                          })) {
                          return Reply(static_cast<int>(Code::PLAYERNAMEPROFANE));
                      }
                      // Unlike Folded this keeps spaces: "AL BO" and "al bo" are one name, "albo"
                      // is another.
                      std::string lower = name;
                      std::transform(lower.begin(), lower.end(), lower.begin(),
                                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                      const std::string key = "player_name/" + lower;
                      const auto holder = store.Get(key);
                      // An empty holder marks a released name. The player's own name passes too,
                      // which lets them change its capitals.
                      if (holder && !holder->empty() && *holder != player) {
                          return Reply(static_cast<int>(Code::PLAYERNAMENOTUNIQUE));
                      }
                      // The player's earlier name is free again.
                      const std::string ownKey = "name_of_player/" + player;
                      // Going from "Ann" to "Bob" sets player_name/ann to "", which the holder
                      // check reads as free. A change of case alone keeps the same key, so nothing
                      // is released.
                      if (const auto earlier = store.Get(ownKey); earlier && *earlier != lower) {
                          store.Put("player_name/" + *earlier, "");
                      }
                      store.Put(key, player);
                      // The lower-case form is stored because the next change rebuilds the old
                      // player_name key from it.
                      store.Put(ownKey, lower);
                      store.Put("display_name_of_player/" + player, name);
                      return Reply(0);
                  };
                  res.set_content(
                      replay.ReplyTo(
                          form, player, req.path, answer,
                          [] { return std::string(R"({"success": false, "error": "nonce already used"})"); }),
                      "application/json");
              });
}

} // namespace Devserver
