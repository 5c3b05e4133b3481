// What the routes that change a player's holdings share: the signed, replayed post around one
// read-modify-write of the holdings, its refusal and reply shapes, and the table rows they price by.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

// What an economy request answers, given the player's holdings (which it may change, setting
// changed) and the form.
using EconomyAnswer = std::function<std::string(Engine::Json::Object& holdings,
                                                const std::map<std::string, std::string>& form, bool& changed)>;

// A signed post answered once per nonce: the holdings are loaded, answered and saved (when
// changed) under the holdings lock, and the reply is kept for the nonce.
void AddEconomyPost(httplib::Server& http, const std::string& path, OrvCore::KQMPMessageType messageType,
                    const ServerOptions& options, Store& store, ReplayCache& replay, EconomyAnswer answer);

// The same for a message named by text: refusal() answers a form that cannot be read or a nonce
// reused with another form.
void AddHoldingsPost(httplib::Server& http, const std::string& path, std::function<std::string()> refusal,
                     const ServerOptions& options, Store& store, ReplayCache& replay, EconomyAnswer answer);

// The same, for an answer that needs to know whose holdings it has.
using PlayerAnswer = std::function<std::string(const std::string& player, Engine::Json::Object& holdings,
                                               const std::map<std::string, std::string>& form, bool& changed)>;
void AddPlayerHoldingsPost(httplib::Server& http, const std::string& path, std::function<std::string()> refusal,
                           const ServerOptions& options, Store& store, ReplayCache& replay, PlayerAnswer answer);

// A reply envelope of the message list, and one message's head [type, code].
std::string ReplyOf(bool success, Engine::Json::Array messages);
Engine::Json::Array MessageOf(OrvCore::KQMPMessageType type, int code);

// A failed reply holding only the awaited message type with a negative code.
std::string Refusal(OrvCore::KQMPMessageType type, OrvCore::QuillfenErrorCode code);
// A reply of one message: the type, the code and the items after it; a negative code makes it a
// failed reply.
std::string MessageAnswer(OrvCore::KQMPMessageType type, int code, std::vector<Engine::Json::Value> items = {});

// The inventory update of one category's changed values, then the feature's own message.
std::string UpdateThen(const char* category, Engine::Json::Object values, OrvCore::KQMPMessageType type,
                       Engine::Json::Array payload);

// A row of one of the server's table copies (data/blueprints/<file>) by its id key.
std::optional<Engine::Json::Object> TableRow(const ServerOptions& options, const char* file, const char* idKey,
                                             const std::string& id);

} // namespace Devserver
