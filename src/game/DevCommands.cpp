/*
 * Takes a developer's typed line, checks it against a table of known commands and runs it on the
 * live session, reporting through journey log lines that begin with "dev" or name what they list.
 * Install hooks this into the script runner's developer callback, which is called once to begin a
 * command and again to ask whether it has ended. Parse refuses a malformed line before anything is
 * sent, so Run and its helpers index the arguments without checking their number. One shared
 * Pending follows a command through its whole chain of requests, and it must be marked done on
 * every path, refusals included, or the caller goes on being told to wait.
 */
#include "game/DevCommands.h"
#include "game/DevSavedCommands.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/Json.h"
#include "engine/util/Journey.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/http/OrvWWWManager.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "social/ChatChannel.h"
#include "social/mail/MailManager.h"
#include "ui/script/ScriptRunner.h"

// The level's end and the race's renderer switches.
#include "collapse/levelgame/GXGame.h"
#include "modes/racing/race/RacingGame.h"
#include "modes/racing/track/ZUBatchController.h"

namespace DevCommands {

namespace {

using OrvCore::KQMPMessageType;
using OrvCore::KQMultiplayer;
using MP = Multiplayer::Multiplayer;

// What an argument may hold: an id or slot is a plain token, a name or text any printable line.
enum class Arg { Id, Number, Name, Text };

// One accepted command: its first two words, then the kinds of the arguments that must follow. The
// size of args is the exact number of words required, or the least number when the last argument
// takes the rest of the line.
struct CommandForm {
    const char* family;
    const char* operation;
    // The order matters beyond the check, because Run and its helpers read the arguments by
    // position.
    std::vector<Arg> args;
    // The last argument takes the rest of the line.
    bool restIsText = false;
};

// Built on the first call and kept for the life of the program, so Parse can hold a pointer to an
// entry. A new entry also needs a branch in Run or in the helper its family goes to: Run's chain
// has no final else, and a command that matches no branch would never be marked done.
const std::vector<CommandForm>& CommandForms() {
    static const std::vector<CommandForm> forms = {
        {"faction", "create", {Arg::Name}, true},
        {"faction", "join", {Arg::Name}, true},
        {"faction", "members", {}},
        {"faction", "leave", {}},
        {"mail", "send", {Arg::Id, Arg::Name, Arg::Text}, true},
        {"mail", "list", {}},
        {"chat", "post", {Arg::Name, Arg::Text}, true},
        {"chat", "history", {Arg::Name}},
        {"gear", "equip", {Arg::Id, Arg::Number, Arg::Id}},
        {"pvp", "leaderboard", {}},
        {"pvp", "battlelog", {}},
        {"faction", "kick", {Arg::Id}},
        {"faction", "promote", {Arg::Id}},
        {"faction", "demote", {Arg::Id}},
        {"help", "request", {Arg::Id}},
        {"help", "accept", {Arg::Id, Arg::Id}},
        {"help", "list", {}},
        {"feud", "get", {}},
        {"feud", "state", {}},
        {"feud", "roster", {Arg::Id, Arg::Id}},
        {"feud", "join", {Arg::Id}},
        {"feud", "leave", {}},
        {"feud", "team", {}},
        {"saved", "version", {}},
        {"saved", "userinfo", {}},
        {"saved", "messages", {}},
        {"saved", "message", {Arg::Id}},
        {"saved", "friends", {}},
        {"saved", "requests", {}},
        {"saved", "explorers", {}},
        {"saved", "confirm", {Arg::Id}},
        {"saved", "deny", {Arg::Id}},
        {"saved", "request", {Arg::Id}},
        {"saved", "remove", {Arg::Id}},
        {"saved", "facebook", {Arg::Id}},
        {"web", "list", {}},
        {"race", "shadows", {Arg::Id}},
        {"race", "kartshadows", {Arg::Id}},
        {"race", "track", {Arg::Id}},
        {"race", "karts", {Arg::Id}},
        {"race", "trackshaders", {Arg::Id}},
        {"race", "kartshaders", {Arg::Id}},
        {"race", "batch", {}},
        {"level", "win", {}},
        {"level", "lose", {}},
    };
    return forms;
}

// Builds the hint shown in refusals. The form of "mail send" gives those two words followed by
// placeholders for an id, a name and a text.
std::string Usage(const CommandForm& form) {
    std::string out = std::string(form.family) + " " + form.operation;
    for (Arg arg : form.args) {
        // The last arm catches whatever is not an id, number or name, so a new kind would be shown
        // as text until it gets an arm of its own.
        out += arg == Arg::Id ? " <id>" : arg == Arg::Number ? " <number>" : arg == Arg::Name ? " <name>" : " <text>";
    }
    return out;
}

// Decides whether one argument may be passed on. Lengths are counted in bytes, not letters, so a
// UTF-8 letter outside ASCII uses up two or more of the 200.
bool Fits(Arg kind, const std::string& value) {
    if (value.empty() || value.size() > 200) {
        return false;
    }
    // The predicates passed in take unsigned char on purpose: std::isalnum and std::isdigit are
    // undefined for negative values, which a plain char can hold for non-ASCII bytes.
    auto all = [&value](auto ok) { return std::all_of(value.begin(), value.end(), ok); };
    switch (kind) {
    case Arg::Id:
        return value.size() <= 64 && all([](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_' || c == '.'; });
    // Nine digits keep the later std::stoi within a 32-bit int, as 999999999 is below 2147483647.
    // Signs are not digits, so "-1" is refused, and the empty value was turned away above, so the
    // conversion cannot throw.
    case Arg::Number:
        return value.size() <= 9 && all([](unsigned char c) { return std::isdigit(c) != 0; });
    // Bytes from 0x80 up pass the test below, which lets UTF-8 names and messages through.
    case Arg::Name:
    case Arg::Text:
        // No control characters: a line stays one line in the form and in the logs.
        return all([](unsigned char c) { return c >= 0x20 && c != 0x7f; });
    }
    return false;
}

// Splits at any run of whitespace, so the original spacing is lost: a text typed with two spaces
// between words is rejoined by Parse with one. Empty or blank input gives an empty list.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

// The pointer is borrowed from the session manager, and null means there is no manager or no
// session yet. Send asks for it anew for each request, since the later steps of a chain run long
// after the first.
ServerSession* Session() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session ? manager->session.get() : nullptr;
}

// Reply callbacks call this again instead of keeping the pointer from when the request was sent,
// and they treat null as having no stored response.
KQMultiplayer* Bus() {
    return KQMultiplayer::HasInstance() ? KQMultiplayer::Instance() : nullptr;
}

// One request under way: the path it went to, the message it waits for and what follows the reply.
struct Pending {
    // Turns true once, when nothing more will follow for the command. Callbacks share ownership of
    // the object, so it outlives the call that started the request.
    bool done = false;
};

using Then = std::function<void(bool success, int code)>;

// Sends the request as the game does (blocking on the awaited type when there is one, unless the
// game sends it unblocked) and logs "dev reply <path> <code>" when it is answered.
void Send(std::shared_ptr<Pending> pending, const std::string& path, KQMPMessageType awaited,
          const std::function<std::shared_ptr<OrvCore::RJServerOp>(ServerSession&, OrvCore::MessageCallback)>&
              build,
          Then then = nullptr, bool block = true) {
    // Both are needed before anything is touched. A refusal here marks the command done and does
    // not run the follow-up, so a chain of requests ends at the step that could not be sent.
    ServerSession* session = Session();
    KQMultiplayer* bus = Bus();
    if (!session || !bus) {
        Engine::Journey::Log("dev refused no session");
        pending->done = true;
        return;
    }
    const bool awaits = awaited != KQMPMessageType::NONE;
    if (awaits) {
        // Resets the stored outcome for this message type before the request is built, so that the
        // code read in the callback below does not come from an earlier reply of the same type.
        bus->SetMessageResponse(OrvCore::MessageTypeText(awaited), 0, false);
    }
    auto op = build(*session, [pending, path, awaited, awaits, then](bool success, const Engine::Json::Object*) {
        const OrvCore::KQMessageResponse* response =
            awaits && Bus() ? Bus()->GetMessageResponse(awaited) : nullptr;
        int code = response ? response->errorCode : 0;
        // An error code from the server wins; the success flag matters only when there is none. A
        // stored 7 is logged as 7 either way, a failure with a stored 0 or no response at all
        // becomes -1, and a success without a code is 0.
        if (code == 0 && !success) {
            code = -1;
        }
        Engine::Journey::Log("dev reply " + path + " " + std::to_string(code));
        // A follow-up takes over the duty of finishing: it has to set done itself or pass the same
        // Pending to another request. Without one, this reply is the end of the command.
        if (then) {
            then(success, code);
        } else {
            pending->done = true;
        }
    });
    // The builder may return no request. No reply can be counted on then, so the command is
    // finished here.
    if (!op) {
        Engine::Journey::Log("dev refused nothing to send");
        pending->done = true;
        return;
    }
    // The block is set up before the request goes out, so the bus already waits for the message
    // when the reply arrives.
    if (awaits && block) {
        bus->BlockTillMessage(awaited, nullptr, op);
    }
    op->Execute();
}

// Reads the faction held by the alliance manager and asks the server nothing, so it is worth
// calling only after a reply has refreshed that data. A faction without a real name is reported
// like having none.
void LogMembers() {
    const auto& mine = AllianceManager::Instance().PlayerAlliance;
    if (mine && mine->hasRealAllianceName()) {
        Engine::Journey::Log("faction members " + mine->Name + " " + std::to_string(mine->MemberCount));
    } else {
        Engine::Journey::Log("faction members none 0");
    }
}

// Reads the player's faction from the server again, either to list it or to bring the local data
// up to date after joining. The result code is not examined because Send has already logged it;
// the command ends here in either case.
void LoadFaction(std::shared_ptr<Pending> pending, bool logMembers) {
    Send(pending, "kq_syndicate/get_player_syndicate/", KQMPMessageType::GET_PLAYER_ALLIANCE,
         [](ServerSession& s, OrvCore::MessageCallback cb) { return MP::GetPlayerAlliance(s, std::move(cb)); },
         [pending, logMembers](bool, int) {
             if (logMembers) {
                 LogMembers();
             }
             pending->done = true;
         });
}

// Two parts work together: a handler that logs the lines of the reply, and the request itself,
// whose callback in Send logs the code and ends the command. The handler never touches the
// Pending.
void ChatHistory(std::shared_ptr<Pending> pending, Multiplayer::ChatChannel channel, const std::string& room) {
    KQMultiplayer* bus = Bus();
    const KQMPMessageType type = channel == Multiplayer::ChatChannel::Faction ? KQMPMessageType::CHAT_HISTORY_FACTION
                                                                              : KQMPMessageType::CHAT_HISTORY_GLOBAL;
    const std::string typeText = OrvCore::MessageTypeText(type);
    // Without a bus the handler is skipped, and Send below logs the refusal and marks the command
    // done.
    if (bus) {
        // The history is read here, line by line, once.
        bus->SetMessageHandler(typeText, [room, typeText](const std::string&, OrvCore::MessageCursor payload) {
            if (KQMultiplayer* b = Bus()) {
                b->SetMessageHandler(typeText, nullptr);
            }
            const auto* response = Bus() ? Bus()->GetMessageResponse(typeText) : nullptr;
            const Engine::Json::Value* item = payload.Current();
            const auto* history = item && item->is_object() ? item->as_object().if_contains("history") : nullptr;
            // An error code or a payload without a history array logs no chat lines; the outcome
            // still shows in the reply line that Send writes.
            if ((response && response->errorCode != 0) || !history || !history->is_array()) {
                return false;
            }
            for (const auto& line : history->as_array()) {
                // Each history entry is itself a string of JSON and needs a second parse. An entry
                // that is not a string, or does not parse to an object, is passed over so that the
                // others are still listed.
                const auto record = line.is_string() ? Engine::Json::TryParse(line.as_string()) : std::nullopt;
                if (!record || !record->is_object()) {
                    continue;
                }
                const auto& r = record->as_object();
                // A field that is absent or not a string reads as empty, and the line is logged
                // all the same. In room "global", a record with no "UDID" and the message "hi"
                // gives "chat line global", two spaces, then "hi".
                auto text = [&r](const char* key) {
                    const auto* v = r.if_contains(key);
                    return v && v->is_string() ? std::string(v->as_string()) : std::string();
                };
                Engine::Journey::Log("chat line " + room + " " + text("UDID") + " " + text("Message"));
            }
            return false;
        });
    }
    // Cuts the server address off the front by its length, which relies on the chat URL starting
    // with exactly that address. Send uses the path for its log line only.
    const std::string path = MP::GetChatGetUrl(channel).substr(OrvCore::HXSettings::SERVER_URL.size());
    Send(pending, path, type, [channel](ServerSession& s, OrvCore::MessageCallback cb) {
        return MP::GetChat(s, channel, GlobalChatChannel::LanguageCodeNameNow(), std::move(cb));
    });
}

// A help request goes through the game's own rules (the slot limit, one open request per
// character), which may refuse it before anything is sent.
void HelpRequest(const std::string& characterId, std::shared_ptr<Pending> pending) {
    KQMultiplayer* bus = Bus();
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    const auto character = holder ? holder->SaveData.ResourceData.GetCharacter(characterId) : nullptr;
    if (!bus || !character) {
        Engine::Journey::Log("dev refused no character " + characterId);
        pending->done = true;
        return;
    }
    const std::string type = OrvCore::MessageTypeText(KQMPMessageType::HEAL_REQUEST_SENT);
    // The bus has its own call for this request, so Send is bypassed, and its reset of the stored
    // response and its rule for the code are repeated here. A change to either belongs in both
    // places.
    bus->SetMessageResponse(type, 0, false);
    const bool sent = bus->SendHealRequest(character, [pending, type](bool success, const Engine::Json::Object*) {
        const auto* response = Bus() ? Bus()->GetMessageResponse(type) : nullptr;
        int code = response ? response->errorCode : 0;
        if (code == 0 && !success) {
            code = -1;
        }
        Engine::Journey::Log("dev reply qf_healtask/request_heal/ " + std::to_string(code));
        pending->done = true;
    });
    // A request turned down by the game's rules brings no reply to finish the command, so it is
    // finished here.
    if (!sent) {
        Engine::Journey::Log("dev refused help request not allowed for " + characterId);
        pending->done = true;
    }
}

// Handles the two families whose operations are single requests without a follow-up, so the reply
// logged by Send also ends the command. The one exception is "help request", which goes through
// HelpRequest.
void RunHelpOrFeud(const Command& c, std::shared_ptr<Pending> pending) {
    const auto& a = c.args;
    const std::string what = c.family + " " + c.operation;
    using T = KQMPMessageType;
    const std::string ff = "qf_faction_feud/faction_feud/";
    if (what == "help request") {
        HelpRequest(a[0], pending);
    } else if (what == "help accept") {
        Send(pending, "qf_healtask/accept_heal_request/", T::ACCEPT_HEAL_SENT,
             [a](ServerSession& s, OrvCore::MessageCallback cb) { return MP::AcceptHealRequest(s, a[0], a[1], std::move(cb)); });
    } else if (what == "help list") {
        Send(pending, "kq_syndicate/get_heal_request_data/", T::GET_HEAL_REQUEST_DATA,
             [](ServerSession& s, OrvCore::MessageCallback cb) { return MP::GetHealRequestData(s, std::move(cb)); });
    } else if (what == "feud get") {
        Send(pending, "qf_faction_feud/get_feud/", T::GET_FACTION_FEUD,
             [](ServerSession& s, OrvCore::MessageCallback cb) { return MP::GetFactionFeud(s, std::move(cb)); });
    } else if (what == "feud state") {
        Send(pending, ff + "get_feud_state/", T::FF_GET_FEUD_STATE,
             [](ServerSession& s, OrvCore::MessageCallback cb) { return MP::GetFeudState(s, std::move(cb)); });
    } else if (what == "feud roster") {
        Send(pending, ff + "save_individual_faction_feud_roster/", T::SAVE_FEUD_ROSTER,
             [a](ServerSession& s, OrvCore::MessageCallback cb) {
                 return MP::SaveFeudRoster(s, a[0], {{a[1]}}, 0, std::move(cb));
             });
    } else if (what == "feud join") {
        Send(pending, ff + "join_team/", T::JOIN_TEAM,
             [a](ServerSession& s, OrvCore::MessageCallback cb) { return MP::JoinTeam(s, a[0], std::move(cb)); });
    } else if (what == "feud leave") {
        Send(pending, ff + "leave_team/", T::LEAVE_TEAM,
             [](ServerSession& s, OrvCore::MessageCallback cb) { return MP::LeaveTeam(s, std::move(cb)); });
    } else if (what == "feud team") {
        Send(pending, ff + "get_team_data/", T::FF_GET_TEAM_DATA,
             [](ServerSession& s, OrvCore::MessageCallback cb) { return MP::GetPlayerTeamData(s, std::move(cb)); });
    }
}

// Runs a checked command; refusals that need the server's data (a faction of that name) are
// logged here and send no change.
// The race scene's renderer switches; nothing is sent. Each takes one of two words, the first
// given to the switch as true.
void RunRaceSwitch(const Command& c) {
    // One row for each switch with an argument. The word decides the value passed, whatever the
    // method is called: "shadows off" calls DisableBGShadow(true) and "shadows on" calls it with
    // false.
    struct Switch {
        const char* operation;
        const char* yes;
        const char* no;
        void (ZUBatchController::*apply)(bool);
    };
    static const Switch kSwitches[] = {
        {"shadows", "off", "on", &ZUBatchController::DisableBGShadow},
        {"kartshadows", "off", "on", &ZUBatchController::DisableCarShadow},
        {"track", "show", "hide", &ZUBatchController::HideBG},
        {"karts", "show", "hide", &ZUBatchController::HideCars},
        {"trackshaders", "mobile", "own", &ZUBatchController::DebugSwapShaderToMobileBG},
        {"kartshaders", "mobile", "own", &ZUBatchController::DebugSwapShaderToMobileChar},
    };
    const bool inRace = ZUProto::RacingGame::HasInstance() && ZUProto::RacingGame::Instance()->Track();
    // Either a running race with a track or a track shown in the viewer will do; with neither,
    // there is nothing for the switches to act on.
    if (!inRace && !ZUBatchController::viewerTrackParent) {
        Engine::Journey::Log("dev refused no race");
        return;
    }
    ZUBatchController* batch = ZUBatchController::Instance();
    // This operation takes no word and has no row in the table, so it is served before the search.
    if (c.operation == "batch") {
        batch->EnableBGBatching();
        return;
    }
    for (const Switch& s : kSwitches) {
        if (c.operation != s.operation) {
            continue;
        }
        // Parse has checked only that this is a plain token, so the two allowed words are enforced
        // here, in exact case. "race shadows dim" logs "dev refused race shadows takes off or on".
        const std::string& word = c.args.at(0);
        if (word != s.yes && word != s.no) {
            Engine::Journey::Log("dev refused race " + c.operation + " takes " + s.yes + " or " + s.no);
            return;
        }
        (batch->*s.apply)(word == s.yes);
        return;
    }
}

// The level being played ends at once as won or lost, through the level's own end; nothing is sent.
void RunLevelEnd(const Command& c) {
    // Having a level object is not enough: it must also be in battle, so the command is refused
    // before play starts or once it is over.
    GXProto::GXGame* level = GXProto::GXGame::HasInstance() ? GXProto::GXGame::Instance() : nullptr;
    if (!level || !level->IsInBattle()) {
        Engine::Journey::Log("dev refused no level");
        return;
    }
    // The command table offers only win and lose for this family, so everything else counts as
    // lose. A third operation would need its own test here.
    if (c.operation == "win") {
        level->CheatWinGame();
    } else {
        level->CheatLoseGame();
    }
}

// Expects a command that came from Parse. Each branch must see to it that pending is marked done,
// by itself, through Send, or through the helper it hands pending to.
void Run(const Command& c, std::shared_ptr<Pending> pending) {
    // This refers to the caller's command, which is gone by the time a reply arrives. Send calls
    // the builder at once, but follow-ups run later and so must capture copies, as the name is
    // captured for "faction join".
    const auto& a = c.args;
    const std::string what = c.family + " " + c.operation;
    if (what == "faction create") {
        Send(pending, "kq_syndicate/create_syndicate/", KQMPMessageType::ALLIANCE_CREATED,
             [name = a[0]](ServerSession& s, OrvCore::MessageCallback cb) {
                 // Only the name comes from the command; the other fields are fixed.
                 return MP::CreateAlliance(s, "", name, "", "", "", "EN", "open", "000000", std::move(cb));
             });
    } else if (what == "faction join") {
        // The faction is found by its name first, as the search screen does.
        Send(pending, "kq_syndicate/get_all_syndicates_by_name/", KQMPMessageType::GET_OPEN_ALLIANCES_BY_NAME,
             [name = a[0]](ServerSession& s, OrvCore::MessageCallback cb) {
                 return MP::GetAllAlliancesByName(s, name, std::move(cb));
             },
             [pending, name = a[0]](bool, int) {
                 std::string id;
                 // The search reply leaves its results in the alliance manager. The name must
                 // match exactly, case included, and if several factions share it, the last one in
                 // the list is joined.
                 for (const auto& f : AllianceManager::Instance().LastSearchResult) {
                     if (f && f->Name == name) {
                         id = f->ID;
                     }
                 }
                 if (id.empty()) {
                     Engine::Journey::Log("dev refused no faction named " + name);
                     pending->done = true;
                     return;
                 }
                 // The second of three requests under one Pending: search, join, then reading the
                 // player's faction again. A join that fails ends the command here with its code
                 // already logged.
                 Send(pending, "kq_syndicate/join_syndicate/", KQMPMessageType::JOIN_ALLIANCE,
                      [id](ServerSession& s, OrvCore::MessageCallback cb) { return MP::JoinAlliance(s, id, std::move(cb)); },
                      [pending](bool, int code) {
                          if (code == 0) {
                              LoadFaction(pending, false);
                          } else {
                              pending->done = true;
                          }
                      });
             });
    } else if (what == "faction kick" || what == "faction promote" || what == "faction demote") {
        // Sent as built, whatever the sender's role: the server decides. The faction and the
        // member's current role are read first.
        Send(pending, "kq_syndicate/get_player_syndicate/", KQMPMessageType::GET_PLAYER_ALLIANCE,
             [](ServerSession& s, OrvCore::MessageCallback cb) { return MP::GetPlayerAlliance(s, std::move(cb)); },
             [pending, op = c.operation, target = a[0]](bool, int) {
                 const std::string faction = AllianceManager::Instance().PlayerAlliance->ID;
                 const auto member = AllianceManager::Instance().GetAllianceUserData(target);
                 // None of the three requests below has a follow-up, so the reply to whichever is
                 // sent ends the command.
                 if (op == "kick") {
                     Send(pending, "kq_syndicate/kick_member/", KQMPMessageType::KICK_ALLIANCE_MEMBER,
                          [faction, target](ServerSession& s, OrvCore::MessageCallback cb) {
                              return MP::KickAllianceMember(s, faction, target, std::move(cb));
                          });
                 } else if (op == "promote") {
                     // The request names the resulting role instead of asking for one step up, so
                     // that role is worked out from the member's record read just before. Demotion
                     // below does the same in the other direction and waits for the same message
                     // type.
                     const std::string role = AllianceUserData::GetPromotedRole(member.get());
                     Send(pending, "kq_syndicate/r12/promote_syndicate_member/", KQMPMessageType::SET_MEMBER_RANK,
                          [faction, target, role](ServerSession& s, OrvCore::MessageCallback cb) {
                              return MP::PromoteAllianceMember_V2(s, faction, target, role, std::move(cb));
                          });
                 } else {
                     const std::string role = AllianceUserData::GetDemotedRole(member.get());
                     Send(pending, "kq_syndicate/r12/demote_syndicate_member/", KQMPMessageType::SET_MEMBER_RANK,
                          [faction, target, role](ServerSession& s, OrvCore::MessageCallback cb) {
                              return MP::DemoteAllianceMember_V2(s, faction, target, role, std::move(cb));
                          });
                 }
             });
    } else if (what == "faction members") {
        LoadFaction(pending, true);
    } else if (what == "faction leave") {
        const auto& mine = AllianceManager::Instance().PlayerAlliance;
        // Judged from the faction data already held locally, without asking the server first.
        if (!mine || !mine->hasRealAllianceName()) {
            Engine::Journey::Log("dev refused not in a faction");
            pending->done = true;
            return;
        }
        // The false at the end leaves out the bus's block, as this is the one request here sent
        // unblocked. The message type is still given, so the reply's error code is read and logged
        // as usual.
        Send(
            pending, "kq_syndicate/leave_syndicate/", KQMPMessageType::LEAVE_ALLIANCE,
            [id = mine->ID](ServerSession& s, OrvCore::MessageCallback cb) {
                return MP::LeaveAlliance(s, id, std::move(cb));
            },
            nullptr, false);
    } else if (what == "mail send") {
        // No message type is awaited, so the logged code rests on the success flag alone: 0 or -1.
        // In "mail send p1 Hello see you soon" the arguments are "p1", "Hello" and "see you soon";
        // only the last may hold spaces.
        Send(pending, "kq_mail/send_user_mail/", KQMPMessageType::NONE,
             [a](ServerSession& s, OrvCore::MessageCallback cb) {
                 return MP::SendUserMail(s, a[0], a[1], a[2], "", std::move(cb));
             });
    } else if (what == "mail list") {
        // The mail handler files what comes and logs each mail it had not seen.
        Send(pending, "kq_mail/get_mail_range/", KQMPMessageType::GET_MAIL,
             [](ServerSession& s, OrvCore::MessageCallback cb) {
                 return MP::GetMail(s, MailManager::kInbox, "", 0, MailManager::kFullFetchCount, std::move(cb));
             });
    } else if (what == "chat post" || what == "chat history") {
        // Parse accepts any printable name here, so the two known rooms are checked before a
        // channel is chosen. Without this, every word other than "faction" would go to the global
        // channel.
        if (a[0] != "faction" && a[0] != "global") {
            Engine::Journey::Log("dev refused no chat room " + a[0]);
            pending->done = true;
            return;
        }
        const auto channel = a[0] == "faction" ? Multiplayer::ChatChannel::Faction : Multiplayer::ChatChannel::Global;
        if (what == "chat history") {
            ChatHistory(pending, channel, a[0]);
            return;
        }
        const auto type = channel == Multiplayer::ChatChannel::Faction ? KQMPMessageType::CHAT_MESSAGE_FACTION
                                                                       : KQMPMessageType::CHAT_MESSAGE_GLOBAL;
        // The server takes a chat record, as the chat screen sends it.
        Engine::Json::Object record;
        // The JSON writer escapes the message, so quotes or backslashes in the typed text do not
        // break the record. ChatHistory reads the same "Message" key back.
        record["Type"] = "Chat";
        record["Message"] = a[1];
        const std::string path = MP::GetChatPostUrl(channel).substr(OrvCore::HXSettings::SERVER_URL.size());
        Send(pending, path, type, [channel, text = Engine::Json::Write(Engine::Json::Value(record))](
                                      ServerSession& s, OrvCore::MessageCallback cb) {
            return MP::PostChat(s, channel, text, GlobalChatChannel::LanguageCodeNameNow(), std::move(cb));
        });
    } else if (what == "gear equip") {
        // The server equips the slot's gear from the character's own; the gear id names it for
        // the log only.
        Send(pending, "sb_gear/equip/", KQMPMessageType::GEAR_EQUIP,
             [id = a[0], slot = std::stoi(a[1])](ServerSession& s, OrvCore::MessageCallback cb) {
                 return MP::GantrekGearEquip(s, id, slot, std::move(cb));
             });
    } else if (what == "pvp leaderboard") {
        Send(pending, "qf_tournament/r6/global_lb/", KQMPMessageType::GLOBAL_LEADERBOARD,
             [](ServerSession& s, OrvCore::MessageCallback cb) { return MP::GetGlobalLeaderboard(s, std::move(cb)); });
    } else if (what == "pvp battlelog") {
        Send(pending, "qf_tournament/r6/get_battle_log/", KQMPMessageType::GET_BATTLE_LOG,
             [](ServerSession& s, OrvCore::MessageCallback cb) { return MP::GetBattleLog(s, std::move(cb)); });
    } else if (what == "web list") {
        // The content downloads waiting and running, written to the log; nothing is sent.
        if (OrvCore::OrvWWWManager* web = OrvCore::OrvWWWManager::Instance()) {
            web->PrintWWWList();
        } else {
            Engine::Journey::Log("dev refused no web manager");
        }
        // Nothing was sent, so no reply will do this. The race and level branches below set it for
        // the same reason, whether or not their helper refused.
        pending->done = true;
    } else if (c.family == "race") {
        RunRaceSwitch(c);
        pending->done = true;
    } else if (c.family == "level") {
        RunLevelEnd(c);
        pending->done = true;
    } else if (c.family == "help" || c.family == "feud") {
        RunHelpOrFeud(c, pending);
    } else if (c.family == "saved") {
        // The callback is the only link to the Pending: the command counts as running until
        // RunSaved calls it.
        RunSaved(c.operation, c.args, [pending] { pending->done = true; });
    }
}

} // namespace

// Turns a line into a command whose argument count and kinds match its form, or returns nothing
// and puts the reason in why, which may be null. "chat post global hi all" has three words after
// the first two, where the form wants two; as its last argument takes the rest, the arguments
// become "global" and "hi all".
std::optional<Command> Parse(const std::string& text, std::string* why) {
    const std::vector<std::string> words = Words(text);
    auto refuse = [why](const std::string& reason) -> std::optional<Command> {
        if (why) {
            *why = reason;
        }
        return std::nullopt;
    };
    // Must come before the lookup, which reads the first two words.
    if (words.size() < 2) {
        return refuse("no command in \"" + text + "\"");
    }
    const CommandForm* form = nullptr;
    for (const CommandForm& s : CommandForms()) {
        if (words[0] == s.family && words[1] == s.operation) {
            form = &s;
        }
    }
    if (!form) {
        return refuse("unknown command " + words[0] + " " + words[1]);
    }
    const std::size_t given = words.size() - 2;
    const std::size_t wanted = form->args.size();
    // Guarantees that every word the loop below reads by position exists.
    if (given < wanted) {
        return refuse("missing arguments, usage: " + Usage(*form));
    }
    if (given > wanted && !form->restIsText) {
        return refuse("too many arguments, usage: " + Usage(*form));
    }
    Command command{words[0], words[1], {}};
    for (std::size_t i = 0; i < wanted; ++i) {
        std::string value = words[2 + i];
        // Only the last argument absorbs what is left. For "chat post global hi all", i is 1, the
        // value starts as "hi", and j runs from 4 to add "all".
        if (i + 1 == wanted && form->restIsText) {
            for (std::size_t j = 3 + i; j < words.size(); ++j) {
                value += " " + words[j];
            }
        }
        // Checked after the joining, so the length limit covers the whole text and not just its
        // first word. The number in the message counts from 1.
        if (!Fits(form->args[i], value)) {
            return refuse("argument " + std::to_string(i + 1) + " is not of its kind, usage: " + Usage(*form));
        }
        command.args.push_back(std::move(value));
    }
    return command;
}

// The callback serves two calls: with begin it starts the command in text, without it the text is
// ignored, and both return whether the current command has ended. The state is static because it
// must last between these calls, after Install has returned.
void Install() {
    static std::shared_ptr<Pending> current;
    UIScript::Developer().command = [](const std::string& text, bool begin) {
        if (begin) {
            Engine::Journey::Log("dev command " + text);
            // Each command gets a new Pending before parsing, since refusals mark it too. If a
            // command is begun while another still waits, the older one's callbacks keep their own
            // Pending, so a late reply cannot end the newer command.
            current = std::make_shared<Pending>();
            std::string why;
            const std::optional<Command> command = Parse(text, &why);
            if (!command) {
                Engine::Journey::Log("dev refused " + why);
                current->done = true;
            } else {
                Run(*command, current);
            }
        }
        // False as well when no command has been begun yet. Commands that are refused or send
        // nothing are already done at this point, so their first call returns true.
        return current && current->done;
    };
}

} // namespace DevCommands
