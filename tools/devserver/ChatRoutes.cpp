/*
 * Serves player chat over two roads that end in the same per-channel logs: a publish and history
 * service that signs in with query parameters, and signed posts answered with numbered messages. A
 * line a player sends goes through ChatRecord, which rebuilds it from checked fields, and then
 * through Append, which publishes it and adds it to the channel's log in the store. History
 * requests read the same log back through ReadLog. The handlers share the options, store and push
 * hub by reference, so those must outlive the HTTP server. The remaining routes look up profiles,
 * factions and help points, and keep room choices and reports.
 */
#include "devserver/ChatRoutes.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "devserver/AccountRoutes.h"
#include "devserver/Clock.h"
#include "devserver/FactionRoutes.h"
#include "devserver/HelpRoutes.h"
#include "devserver/FormBody.h"
#include "devserver/JsonValues.h"
#include "devserver/PushHub.h"
#include "devserver/ReplayCache.h"
#include "devserver/Server.h"
#include "devserver/SignedPost.h"
#include "devserver/Store.h"
#include "engine/platform/PubSub.h"
#include "engine/util/Base64.h"
#include "engine/util/Json.h"
#include "engine/util/WordMask.h"
#include "server/bus/WireVocabulary.h"

#include <httplib.h>

namespace Devserver {

namespace {

// The refusal body of the plain HTTP routes. The signed posts that answer with numbered messages
// report their refusals through MessageReply instead, as a code inside the message.
void Answer(httplib::Response& res, int status, const std::string& error) {
    Engine::Json::Object body;
    body["success"] = false;
    body["error"] = error;
    res.status = status;
    res.set_content(Engine::Json::Write(body), "application/json");
}

// Reads a whole number from the query. The fallback is given when the parameter is missing, does
// not start with a number, or does not fit 64 bits, because from_chars leaves its output untouched
// on failure. Trailing text is ignored: "12abc" gives 12.
std::int64_t TokenParam(const httplib::Request& req, const char* name, std::int64_t fallback) {
    if (!req.has_param(name)) {
        return fallback;
    }
    const std::string text = req.get_param_value(name);
    std::int64_t out = fallback;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

// The player the service client signs in as, when its auth key is that player's live session token.
std::string ServicePlayer(const httplib::Request& req, Store& store) {
    const std::string uuid = req.get_param_value("uuid");
    const std::string auth = req.get_param_value("auth");
    // A missing parameter arrives as an empty string, so this covers both cases. It also means an
    // empty auth can never match, whatever the store holds for the player.
    if (uuid.empty() || auth.empty()) {
        return {};
    }
    const auto token = store.Get("token:" + uuid);
    return token && *token == auth ? uuid : std::string();
}

// A request of the service client carries the configured key, when one is configured.
bool KeyMatches(const httplib::Request& req, const char* param, const std::string& key) {
    return key.empty() || req.get_param_value(param) == key;
}

// Only chat rooms are open to players; "user_*" and bare faction-id channels are the server's.
bool IsChatChannel(const std::string& channel) {
    // rfind with position 0 is a prefix test, and it is case-sensitive: "ChatGlobal_en1" passes,
    // "chatGlobal_en1" and "user_5" do not.
    return channel.rfind("Chat", 0) == 0;
}

// Types a player may send; the rest are written by the server (faction and feud notices).
bool IsPlayerType(const std::string& type) {
    // The match is exact, case included. A milestone type added here must also be added to
    // IsMilestoneType, or ChatRecord accepts the line but drops its milestone fields.
    static const char* const kAllowed[] = {"Chat",          "FactionFeud_Chat",   "MileStone_RosterSize",
                                           "MileStone_PVE", "MileStone_FC",       "TrainerBuilds_v2"};
    for (const char* t : kAllowed) {
        if (type == t) {
            return true;
        }
    }
    return false;
}

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. An accented
// letter stored as 0xC3 0xA9 adds 1: the first byte counts, while 0xA9 & 0xC0 is 0x80 and does
// not.
std::size_t CodePoints(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) {
        n += (c & 0xC0) != 0x80;
    }
    return n;
}

// Runs the text through the words of the profanity table, one row after another, each row working
// on the result of the rows before it. Without a readable table the text comes back unchanged, so
// chat keeps working without that file.
std::string Masked(const ServerOptions& options, const std::string& text) {
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / "db_Profanity.json");
    if (!table || !table->is_array()) {
        return text;
    }
    std::string out = text;
    for (const auto& row : table->as_array()) {
        const auto* word = row.is_object() ? row.as_object().if_contains("BadWord") : nullptr;
        if (!word || !word->is_string() || word->as_string().empty()) {
            // Rows without a usable word are passed over, so one malformed row does not switch off
            // the rest of the table.
            continue;
        }
        if (const auto pattern = Engine::WordMask::Matcher::Compile(
                Engine::WordMask::Pattern(std::string(word->as_string())))) {
            out = Engine::WordMask::Mask(out, *pattern);
        }
    }
    return out;
}

// One stored line of a channel: its time token and the record as JSON text. The text stays an
// opaque string in the log; it is not parsed again when history is read.
struct LogLine {
    std::int64_t tt = 0;
    std::string text;
};

// Gives the channel's lines in stored order, oldest first, which Append depends on when it takes
// the last one as the newest. A channel without a log, or with a text that is not a JSON array,
// reads as empty.
std::vector<LogLine> ReadLog(Store& store, const std::string& channel) {
    std::vector<LogLine> out;
    const auto text = store.Get("chat_log/" + channel);
    const auto parsed = text ? Engine::Json::TryParse(*text) : std::nullopt;
    if (!parsed || !parsed->is_array()) {
        return out;
    }
    for (const auto& e : parsed->as_array()) {
        if (e.is_object()) {
            out.push_back(LogLine{IntOf(e.as_object().if_contains("tt")), TextOf(e.as_object(), "text")});
        }
    }
    return out;
}

// Appends to the channel's log with a token above every earlier one and publishes it live.
std::int64_t Append(Store& store, PushHub& push, const std::string& channel, const std::string& text) {
    // One lock for all channels, held over the read, the publish and the write. The server handles
    // requests on several threads, and without the lock two posts could read the same log and the
    // later write would erase the other's line.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::vector<LogLine> log = ReadLog(store, channel);
    std::int64_t tt = push.Publish(channel, text);
    // The hub's token may be no higher than the last stored one, for instance when its clock
    // stands behind the time the log was written. With a last token of 1000, an answer of 990 or
    // 1000 is stored as 1001, so history queries can tell every line of the log apart by token.
    if (!log.empty() && tt <= log.back().tt) {
        tt = log.back().tt + 1;
    }
    // The log is one JSON text in the store, so adding a line means writing the whole list again.
    // The field names "tt" and "text" must stay those that ReadLog looks for.
    Engine::Json::Array list;
    for (const auto& l : log) {
        Engine::Json::Object e;
        e["tt"] = l.tt;
        e["text"] = l.text;
        list.emplace_back(std::move(e));
    }
    Engine::Json::Object e;
    e["tt"] = tt;
    e["text"] = text;
    list.emplace_back(std::move(e));
    store.Put("chat_log/" + channel, Engine::Json::Write(Engine::Json::Value(std::move(list))));
    return tt;
}

// Picks the lines that may carry the milestone fields in ChatRecord.
bool IsMilestoneType(const std::string& type) {
    return type == "MileStone_RosterSize" || type == "MileStone_PVE" || type == "MileStone_FC";
}

// The record as the server keeps it, or the refusal's reason in *error. The server writes who
// sent it, when, and for which faction; of what the sender wrote it keeps only the fields a
// line of its type has, each of its own kind, so a line cannot carry a date, a sender, another
// faction or fields (rewards, custom data) that the server did not decide.
std::optional<std::string> ChatRecord(const ServerOptions& options, Store& store, const std::string& player,
                                      const std::string& room, const std::string& text, std::string* error) {
    // Works by building a fresh record and copying over what is permitted, never by editing what
    // was sent. A field not named below is therefore dropped without an error.
    auto parsed = Engine::Json::TryParse(text);
    if (!parsed || !parsed->is_object()) {
        *error = "not a chat record";
        return std::nullopt;
    }
    const auto& sent = parsed->as_object();
    const auto* type = sent.if_contains("Type");
    // A missing type is allowed and treated as plain chat; a type that is present but not a string
    // is refused like a forbidden one.
    if (type && (!type->is_string() || !IsPlayerType(std::string(type->as_string())))) {
        *error = "a player cannot send this type";
        return std::nullopt;
    }
    const auto* message = sent.if_contains("Message");
    // A message that is missing or not a string becomes an empty line, which is not refused: a
    // milestone or build line can be carried by its other fields.
    const std::string line = message && message->is_string() ? std::string(message->as_string()) : "";
    // The length is counted in characters and before masking, so 200 accented letters pass
    // although they take 400 bytes, and masking cannot turn an accepted line into a refused one.
    if (CodePoints(line) > kMaxChatLineLength) {
        *error = "line too long";
        return std::nullopt;
    }
    // The default only steers the choice of fields below. The record itself gets a type only when
    // the sender gave one.
    const std::string typeName = type ? std::string(type->as_string()) : "Chat";

    Engine::Json::Object record;
    record["UDID"] = player;
    // The name is copied into the line as it is now, so a later change of name leaves the lines
    // already stored as they were. A player without a display name is stored with an empty one.
    record["UserName"] = store.Get("display_name_of_player/" + player).value_or("");
    record["Message"] = Masked(options, line);
    // The sender's own faction, in its room always and elsewhere when the line names one.
    const bool factionRoom = room.rfind(kFactionRoomPrefix, 0) == 0;
    const bool feudRoom = room.rfind("ChatFFeud_", 0) == 0 || room.ends_with("_$FactionFeud");
    // The sender's own faction fields only ask for the server's values; what they contain is not
    // used. A player without a faction who sends an AllianceId of "7" is stored with both fields
    // empty, and a member of another faction with that faction's id and name.
    if (factionRoom || feudRoom || sent.contains("AllianceId") || sent.contains("TargetAlliance")) {
        const std::string faction = FactionOf(store, player);
        const auto kept = faction.empty() ? std::nullopt : FactionRecord(store, faction);
        record["TargetAlliance"] = kept ? TextOf(*kept, "syndicate_name") : std::string();
        record["AllianceId"] = faction;
    }
    // A feud line names its team; no other room has teams.
    if (const auto* team = sent.if_contains("TeamID"); feudRoom && team && team->is_string()) {
        record["TeamID"] = *team;
    }
    // A null portrait is kept as null, so a client can tell it apart from a line sent without the
    // field. Other kinds of value are dropped.
    if (const auto* portrait = sent.if_contains("portrait"); portrait && (portrait->is_string() || portrait->is_null())) {
        record["portrait"] = *portrait;
    }
    // Both stamps come from this one reading of the server's clock, cut to milliseconds, so the
    // text date and the number always name the same moment.
    const auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(options.clock->Now());
    const std::int64_t nowMs = now.time_since_epoch().count();
    record["TimeOfSubmission"] = FormatUtcTime(now);
    record["TimestampSubmissionMS"] = nowMs;
    if (type) {
        record["Type"] = typeName;
    }
    // An unknown polarity is left out rather than refused, so the line itself still goes through.
    if (const auto* polarity = sent.if_contains("Polarity"); polarity && polarity->is_string()) {
        const std::string name(polarity->as_string());
        if (name == "Neutral" || name == "Positive" || name == "Negative") {
            record["Polarity"] = name;
        }
    }
    // The fields of the two line variants, each as text or as a whole number.
    auto keepText = [&](const char* key) {
        if (const auto* v = sent.if_contains(key); v && v->is_string()) {
            record[key] = *v;
        }
    };
    // Keeps a whole number whether it came as a number or as text, and always stores it as a
    // number. The text must be digits to its end, with at most a leading minus: "12" is kept as
    // 12, while "12a", " 12", an empty text and a value too large for 64 bits are dropped.
    auto keepNumber = [&](const char* key) {
        const auto* v = sent.if_contains(key);
        if (v && v->is_int64()) {
            record[key] = *v;
        } else if (v && v->is_string()) {
            const std::string digits(v->as_string());
            long long n = 0;
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
            if (ec == std::errc() && end == digits.data() + digits.size()) {
                record[key] = n;
            }
        }
    };
    // The variant fields depend on the type, so a plain chat line that carries a Score or an SSID
    // loses it here.
    if (IsMilestoneType(typeName)) {
        for (const char* key : {"SSID", "SSID_list", "SSID_list_Player", "TextureName", "EventName", "LevelName"}) {
            keepText(key);
        }
        keepNumber("Score");
        keepNumber("RosterSize");
    } else if (typeName == "TrainerBuilds_v2") {
        keepText("SSID");
    }
    return Engine::Json::Write(Engine::Json::Value(std::move(record)));
}

// Answers a history query from the stored log. The token list is built in the same order as the
// log, so the indexes SelectHistory returns can be used on the log directly; skipping a line while
// building it would shift every later one.
std::string HistoryText(Store& store, const Engine::PubSub::HistoryQuery& query) {
    const std::vector<LogLine> log = ReadLog(store, query.channel);
    std::vector<std::int64_t> tokens;
    for (const auto& l : log) {
        tokens.push_back(l.tt);
    }
    std::vector<Engine::PubSub::Message> picked;
    for (std::size_t i : Engine::PubSub::SelectHistory(tokens, query)) {
        picked.push_back(Engine::PubSub::Message{query.channel, log[i].text, log[i].tt});
    }
    return Engine::PubSub::HistoryPage(picked, query);
}

// One message of the chat-through-server replies: [type, code, payload...].
std::string MessageReply(OrvCore::KQMPMessageType type, int code, std::optional<Engine::Json::Value> payload = {}) {
    // A refusal without a payload is just the two elements type and code.
    Engine::Json::Array message;
    message.emplace_back(OrvCore::Number(type));
    message.emplace_back(code);
    if (payload) {
        message.emplace_back(std::move(*payload));
    }
    Engine::Json::Array data;
    data.emplace_back(std::move(message));
    Engine::Json::Object body;
    // This says only that the request was answered. Success stays true when the code reports a
    // refusal, so the client has to read the code in the message.
    body["success"] = true;
    body["data"] = std::move(data);
    return Engine::Json::Write(body);
}

// The global room of a language as the server picks it: one room per language code.
std::string GlobalRoom(const std::string& locale) {
    std::string code;
    // Letters are lowered and everything but letters and digits is dropped, then a fixed "1" is
    // added: "en-US" gives "ChatGlobal_enus1" and an empty locale gives "ChatGlobal_en1". The
    // "Chat" prefix lets the same room pass IsChatChannel on the publish route.
    for (char c : locale.empty() ? std::string("EN") : locale) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            code += char(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return "ChatGlobal_" + code + "1";
}

// The most lines RoomHistory returns. The publish service's history has its own limit, set from
// the request's count.
constexpr std::size_t kServerHistory = 50;

// A faction's room is its members' alone; a feud room is the feuding factions' (no feud runs here,
// so no one's).
bool MayUseRoom(Store& store, const std::string& player, const std::string& channel) {
    if (channel.rfind(kFactionRoomPrefix, 0) == 0) {
        const std::string faction = FactionOf(store, player);
        // The room must be exactly that of the player's present faction, so someone who leaves
        // loses the old room with the next request. The empty check keeps a player without a
        // faction from being compared with a room built from an empty id.
        return !faction.empty() && channel == FactionRoom(faction);
    }
    // Other channels pass here, the server's own included; publishing therefore needs
    // IsChatChannel as well as this check.
    return channel.rfind("ChatFFeud_", 0) != 0;
}

// The room's recent history as the game server gives it: {"key": room, "history": [records]}.
Engine::Json::Value RoomHistory(Store& store, const std::string& room) {
    const std::vector<LogLine> log = ReadLog(store, room);
    Engine::Json::Array history;
    const std::size_t from = log.size() > kServerHistory ? log.size() - kServerHistory : 0;
    for (std::size_t i = from; i < log.size(); ++i) {
        // Each entry is the record's JSON text as a string, not a nested object, so the client
        // parses every line itself.
        history.emplace_back(log[i].text);
    }
    Engine::Json::Object payload;
    payload["key"] = room;
    payload["history"] = std::move(history);
    return Engine::Json::Value(std::move(payload));
}

using SessionAnswer =
    std::function<std::string(const std::string& player, const std::map<std::string, std::string>& form)>;

// A signed form of a logged-in player, answered once per nonce.
void AddSessionPost(httplib::Server& http, const char* path, const ServerOptions& options, Store& store,
                    ReplayCache& replay, SessionAnswer answer) {
    // The answer function is copied into the handler, while options, store and replay are held by
    // reference.
    http.Post(path, [&options, &store, &replay, answer](const httplib::Request& req, httplib::Response& res,
                                                        const httplib::ContentReader& reader) {
        std::map<std::string, std::string> form;
        // SignedForm has the response in hand, so nothing more is written when it fails.
        if (!SignedForm(req, res, reader, options, store, form)) {
            return;
        }
        const std::string player = SessionPlayer(req, store);
        if (player.empty()) {
            return Answer(res, 403, "no session");
        }
        // Whatever a route changes in the store happens inside the first callback, so it takes
        // place only if ReplyTo calls it. Work moved outside would run again for a repeated
        // request. The second callback supplies the reply for a used nonce.
        res.set_content(replay.ReplyTo(
                            form, player, req.path, [&] { return answer(player, form); },
                            [] { return std::string(R"({"success": false, "error": "nonce already used"})"); }),
                        "application/json");
    });
}

} // namespace

// Goes straight to Append, without the type check, masking and stamping of ChatRecord. The caller
// is responsible for a complete record.
void PostRoomRecord(Store& store, PushHub& push, const std::string& room, const std::string& record) {
    Append(store, push, room, record);
}

// The handlers call this for each request instead of holding the keys from start-up. A missing
// file leaves both keys empty, and KeyMatches then accepts any request.
PubSubKeys ReadPubSubKeys(const std::filesystem::path& dataDir) {
    PubSubKeys keys;
    const auto file = ReadJsonFile(dataDir / "devserver" / "pubsub_keys.json");
    if (file && file->is_object()) {
        keys.publishKey = TextOf(file->as_object(), "publish_key");
        keys.subscribeKey = TextOf(file->as_object(), "subscribe_key");
    }
    return keys;
}

// The mask is repeated over the key: with a mask of 3 bytes, byte 4 of the key is combined with
// mask byte 1. XOR with the same mask restores the key after decoding.
std::string MaskedKey(const std::filesystem::path& dataDir, const std::string& key) {
    const auto settings = ReadJsonFile(dataDir / "settings" / "server_settings.json");
    const std::string mask =
        settings && settings->is_object() ? TextOf(settings->as_object(), "xor_server_key") : "";
    std::vector<std::uint8_t> bytes(key.begin(), key.end());
    // The empty test on the mask also keeps the modulo below from dividing by zero; without a mask
    // the key is only Base64-encoded.
    for (std::size_t i = 0; i < bytes.size() && !mask.empty(); ++i) {
        bytes[i] ^= std::uint8_t(mask[i % mask.size()]);
    }
    return Engine::Base64::Encode(bytes);
}

void AddChatRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay,
                   PushHub& push) {
    // The pattern limits a channel name to letters, digits, "_", "-" and "$". A name with a slash
    // does not reach this handler, so it cannot add a level to the "chat_log/" key.
    http.Post(R"(/dev/pubsub/publish/([A-Za-z0-9_\-\$]+))",
              [&options, &store, &push](const httplib::Request& req, httplib::Response& res,
                                        const httplib::ContentReader& reader) {
                  std::string text;
                  // The body is read before the sender is checked; a body that was not read
                  // completely is answered with 413 and nothing is stored.
                  if (ReadFormBody(reader, res, text) != FormRead::Complete) {
                      res.status = 413;
                      return;
                  }
                  const std::string player = ServicePlayer(req, store);
                  if (player.empty()) {
                      return Answer(res, 403, "no live session");
                  }
                  if (!KeyMatches(req, "pub_key", ReadPubSubKeys(options.dataDir).publishKey)) {
                      return Answer(res, 403, "wrong publish key");
                  }
                  const std::string channel = req.matches[1].str();
                  if (!IsChatChannel(channel)) {
                      return Answer(res, 403, "channel is not open to players");
                  }
                  // The membership check needs the player found above, and it comes before
                  // ChatRecord so that a refused sender's text is neither masked nor stored.
                  if (!MayUseRoom(store, player, channel)) {
                      return Answer(res, 403, "only the faction's members talk in its room");
                  }
                  std::string error;
                  const auto record = ChatRecord(options, store, player, channel, text, &error);
                  if (!record) {
                      return Answer(res, 400, error);
                  }
                  Engine::Json::Object body;
                  // The token is sent as text, so a client that reads JSON numbers as doubles does
                  // not lose digits of a 64-bit value.
                  body["tt"] = std::to_string(Append(store, push, channel, *record));
                  res.set_content(Engine::Json::Write(body), "application/json");
              });

    http.Get("/dev/pubsub/history", [&options, &store](const httplib::Request& req, httplib::Response& res) {
        const std::string player = ServicePlayer(req, store);
        if (player.empty()) {
            return Answer(res, 403, "no live session");
        }
        if (!KeyMatches(req, "sub_key", ReadPubSubKeys(options.dataDir).subscribeKey)) {
            return Answer(res, 403, "wrong subscribe key");
        }
        Engine::PubSub::HistoryQuery query;
        query.channel = req.get_param_value("channel");
        // Personal channels can be read by their owner only: player 5 may ask for "user_5" and is
        // refused "user_6".
        if (query.channel.rfind("user_", 0) == 0 && query.channel != "user_" + player) {
            return Answer(res, 403, "not your channel");
        }
        if (!MayUseRoom(store, player, query.channel)) {
            return Answer(res, 403, "only the faction's members read its room");
        }
        // A missing or unreadable bound is passed on as -1.
        query.start = TokenParam(req, "start", -1);
        query.end = TokenParam(req, "end", -1);
        // Clamped before it is narrowed to int, so a huge value cannot wrap. A count of 500 gives
        // 100, -3 gives 0, and a missing one gives 100.
        query.count = int(std::clamp<std::int64_t>(TokenParam(req, "count", 100), 0, 100));
        // The two flags default in opposite ways: reverse is on only for exactly "1", while tokens
        // are included unless the value is exactly "0".
        query.reverse = req.get_param_value("reverse") == "1";
        query.includeToken = req.get_param_value("include_token") != "0";
        res.set_content(HistoryText(store, query), "application/json");
    });

    // Neither a session nor a key is asked for here; the reply holds only the hub's current token,
    // as text like the publish reply's.
    http.Get("/dev/pubsub/time", [&push](const httplib::Request&, httplib::Response& res) {
        Engine::Json::Object body;
        body["tt"] = std::to_string(push.Now());
        res.set_content(Engine::Json::Write(body), "application/json");
    });

    // Chat through the game server: the room's channel with its recent history, and posts that
    // are checked and stamped like service publishes and passed on on the room's channel.
    AddSignedPost(http, "/sb_chat/history/global/", OrvCore::KQMPMessageType::CHAT_HISTORY_GLOBAL, options, store,
                  replay, [&store](const std::string&, const std::map<std::string, std::string>& form) {
                      return MessageReply(OrvCore::KQMPMessageType::CHAT_HISTORY_GLOBAL, 0,
                                          RoomHistory(store, GlobalRoom(FormText(form, "locale"))));
                  });
    // The faction's room, for its members only.
    AddSignedPost(http, "/sb_chat/history/faction/", OrvCore::KQMPMessageType::CHAT_HISTORY_FACTION, options, store,
                  replay, [&store](const std::string& player, const std::map<std::string, std::string>&) {
                      const std::string faction = FactionOf(store, player);
                      if (faction.empty()) {
                          return MessageReply(OrvCore::KQMPMessageType::CHAT_HISTORY_FACTION,
                                              OrvCore::Number(OrvCore::QuillfenErrorCode::SYNDICATENOTFOUND));
                      }
                      return MessageReply(OrvCore::KQMPMessageType::CHAT_HISTORY_FACTION, 0,
                                          RoomHistory(store, FactionRoom(faction)));
                  });
    AddSignedPost(http, "/sb_chat/message/faction/", OrvCore::KQMPMessageType::CHAT_MESSAGE_FACTION, options, store,
                  replay,
                  [&options, &store, &push](const std::string& player, const std::map<std::string, std::string>& form) {
                      const std::string faction = FactionOf(store, player);
                      if (faction.empty()) {
                          return MessageReply(OrvCore::KQMPMessageType::CHAT_MESSAGE_FACTION,
                                              OrvCore::Number(OrvCore::QuillfenErrorCode::SYNDICATENOTFOUND));
                      }
                      std::string error;
                      // The room comes from the sender's own faction and not from the form, so no
                      // MayUseRoom check is needed here.
                      const std::string room = FactionRoom(faction);
                      const auto record = ChatRecord(options, store, player, room, FormText(form, "message"), &error);
                      if (!record) {
                          return MessageReply(OrvCore::KQMPMessageType::CHAT_MESSAGE_FACTION,
                                              OrvCore::Number(OrvCore::QuillfenErrorCode::INVALIDINPUT));
                      }
                      Append(store, push, room, *record);
                      return MessageReply(OrvCore::KQMPMessageType::CHAT_MESSAGE_FACTION, 0);
                  });
    AddSignedPost(http, "/sb_chat/message/global/", OrvCore::KQMPMessageType::CHAT_MESSAGE_GLOBAL, options, store,
                  replay,
                  [&options, &store, &push](const std::string& player, const std::map<std::string, std::string>& form) {
                      std::string error;
                      // Built with the same function as the global history, so a line posted for a
                      // locale shows up in the history asked for with that locale.
                      const std::string room = GlobalRoom(FormText(form, "locale"));
                      const auto record = ChatRecord(options, store, player, room, FormText(form, "message"), &error);
                      if (!record) {
                          return MessageReply(OrvCore::KQMPMessageType::CHAT_MESSAGE_GLOBAL,
                                              OrvCore::Number(OrvCore::QuillfenErrorCode::INVALIDINPUT));
                      }
                      Append(store, push, room, *record);
                      return MessageReply(OrvCore::KQMPMessageType::CHAT_MESSAGE_GLOBAL, 0);
                  });

    // The player menu's lookups: another player's profile from the accounts, a faction's record
    // and the help count from the sample faction file (factions are not run here).
    AddSignedPost(http, "/kq_multiplayer/get_player_profile_by_id/",
                  OrvCore::KQMPMessageType::GET_PLAYER_PROFILE_BY_ID, options, store, replay,
                  [&store](const std::string&, const std::map<std::string, std::string>& form) {
                      const std::string id = FormText(form, "user_id");
                      const auto name = id.empty() ? std::nullopt : store.Get("display_name_of_player/" + id);
                      // A player counts as known with either a display name or a stored session
                      // token. One who has signed in but has no name yet is therefore found, with
                      // an empty name.
                      if (!name && (id.empty() || !store.Get("token:" + id))) {
                          return MessageReply(OrvCore::KQMPMessageType::GET_PLAYER_PROFILE_BY_ID,
                                              OrvCore::Number(OrvCore::QuillfenErrorCode::PLAYERNOTFOUND));
                      }
                      Engine::Json::Object profile;
                      profile["id"] = id;
                      profile["name"] = name.value_or("");
                      Engine::Json::Array list;
                      list.emplace_back(std::move(profile));
                      // The payload is a one-element list written out as JSON text, so it travels
                      // as a string inside the message and is parsed a second time by the client.
                      return MessageReply(
                          OrvCore::KQMPMessageType::GET_PLAYER_PROFILE_BY_ID, 0,
                          Engine::Json::Value(Engine::Json::Write(Engine::Json::Value(std::move(list)))));
                  });
    AddSignedPost(http, "/kq_syndicate/get_syndicate/", OrvCore::KQMPMessageType::GET_ALLIANCE, options,
                  store, replay,
                  [&options, &store](const std::string&, const std::map<std::string, std::string>& form) {
                      const std::string id = FormText(form, "syndicate_id");
                      // A faction kept in the store wins over one with the same id in the sample
                      // file, which is read only when the store has none.
                      if (const auto kept = ClientFactionText(store, id)) {
                          return MessageReply(OrvCore::KQMPMessageType::GET_ALLIANCE, 0, Engine::Json::Value(*kept));
                      }
                      const auto file = ReadJsonFile(options.dataDir / "devserver" / "factions.json");
                      const auto* list =
                          file && file->is_object() ? file->as_object().if_contains("factions") : nullptr;
                      // An empty id skips the search, so it cannot match a sample row whose id
                      // reads as empty.
                      if (list && list->is_array() && !id.empty()) {
                          for (const auto& faction : list->as_array()) {
                              if (faction.is_object() && TextOf(faction.as_object(), "syndicate_id") == id) {
                                  return MessageReply(OrvCore::KQMPMessageType::GET_ALLIANCE, 0,
                                                      Engine::Json::Value(Engine::Json::Write(faction)));
                              }
                          }
                      }
                      return MessageReply(OrvCore::KQMPMessageType::GET_ALLIANCE,
                                          OrvCore::Number(OrvCore::QuillfenErrorCode::SYNDICATENOTFOUND));
                  });
    AddSignedPost(http, "/qf_healtask/get_pip_count/", OrvCore::KQMPMessageType::GET_PIP_COUNT, options,
                  store, replay, [&options, &store](const std::string& player, const std::map<std::string, std::string>&) {
                      // The count is for the session's player; the form is not consulted.
                      return MessageReply(OrvCore::KQMPMessageType::GET_PIP_COUNT, 0,
                                          Engine::Json::Value(HelpPointsOf(options, store, player)));
                  });

    // The global room the player joins; any room id of the chat table's form is taken.
    AddSessionPost(http, "/account/update_chat/", options, store, replay,
                   [&store](const std::string& player, const std::map<std::string, std::string>& form) {
                       const std::string room = FormText(form, "global_chat_id");
                       if (room.empty()) {
                           return std::string(R"({"success": false, "error": "no room"})");
                       }
                       // One value per player: joining another room replaces the earlier choice.
                       store.Put("global_chat_of_player/" + player, room);
                       return std::string(R"({"success": true})");
                   });

    // A report is kept whole, with its reporter, for the moderators.
    AddSessionPost(http, "/kq_multiplayer/report_chat/", options, store, replay,
                   [&store](const std::string& player, const std::map<std::string, std::string>& form) {
                       if (FormText(form, "chatter_uuid").empty()) {
                           return std::string(R"({"success": false, "error": "no chatter"})");
                       }
                       Engine::Json::Object report;
                       // The reporter is taken from the session, while reporter_username below is
                       // only what the form claims. When the two disagree, this field is the one
                       // to rely on.
                       report["reporter"] = player;
                       for (const char* key : {"chatter_uuid", "chatter_username", "chatroom", "timestamp",
                                               "chat_content", "reporter_username"}) {
                           report[key] = FormText(form, key);
                       }
                       // All reports share one list under one key. A missing or unreadable list
                       // starts again as an empty array, and the new report is added at the end.
                       auto list = Engine::Json::TryParse(store.Get("chat_reports").value_or("[]"));
                       Engine::Json::Array reports =
                           list && list->is_array() ? list->as_array() : Engine::Json::Array();
                       reports.emplace_back(std::move(report));
                       store.Put("chat_reports", Engine::Json::Write(Engine::Json::Value(std::move(reports))));
                       return std::string(R"({"success": true})");
                   });
}

} // namespace Devserver
