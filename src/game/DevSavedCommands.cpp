/*
 * Turns one "saved" operation into a call on the session's HXWebFileServer and reports the answer
 * as a single journey line. RunSaved first requires a logged-in player, then gives the endpoint
 * picked by the operation name one shared answer callback. That callback copies the status and
 * body and moves to the main thread, where SavedLine builds the text, the line is logged and the
 * step's done is run, in that order. A refusal sends nothing: it logs its reason and runs done
 * straight away on the calling thread.
 */
#include "game/DevSavedCommands.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/MainThread.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "server/web/HXWebFileServer.h"
#include "session/Session.h"
#include "session/SessionManager.h"

namespace DevCommands {

namespace {

using OrvCore::HXWebFileServer;
using OrvCore::RJWebFileResponse;

// Drops blanks at both ends, then keeps what comes before the first line break, so " 1.2\r\nbuild
// 7 " gives "1.2". Text made of blanks alone gives an empty string, which SavedLine reports as a
// failure.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    std::string line = text.substr(first, last - first + 1);
    return line.substr(0, line.find_first_of("\r\n"));
}

// None stands for a value that is not an object, a missing key or a field that is not a string. An
// empty string is still returned as a value, so callers can tell an empty field from an absent
// one.
std::optional<std::string> TextAt(const Engine::Json::Value& value, const char* key) {
    if (const auto* object = value.if_object()) {
        if (const auto* field = object->if_contains(key); field && field->is_string()) {
            return std::string(field->as_string());
        }
    }
    return std::nullopt;
}

} // namespace

std::string SavedLine(const std::string& operation, const std::string& arg, int status, const std::string* body) {
    // With operation "message" and arg "12" the head is "saved message 12", and a 404 gives "saved
    // message 12 failed 404".
    const std::string head = "saved " + operation + (arg.empty() ? std::string() : " " + arg);
    const std::string failed = head + " failed " + std::to_string(status);
    // A 200 without a body is a failure too and reads "failed 200".
    if (status != 200 || !body) {
        return failed;
    }
    if (operation == "version") {
        // The version file is a JSON object with its "version", or the bare version text.
        const auto parsed = Engine::Json::TryParse(*body);
        // An object has to carry a non-empty "version" string and does not fall back to its raw
        // text. Other JSON does fall through: a bare 1.25 parses as a number, not an object, and
        // is logged from the text as "saved version 1.25".
        if (parsed && parsed->is_object()) {
            const auto version = TextAt(*parsed, "version");
            return version && !version->empty() ? "saved version " + *version : failed;
        }
        const std::string text = Trimmed(*body);
        return text.empty() ? failed : "saved version " + text;
    }
    const auto parsed = Engine::Json::TryParse(*body);
    if (!parsed) {
        return failed;
    }
    if (operation == "messages" || operation == "friends" || operation == "requests" || operation == "explorers") {
        // The line carries the count alone: a list of three friends reads "saved friends 3". An
        // empty list is a good answer and reads 0, while anything but an array fails.
        const auto* list = parsed->if_array();
        return list ? head + " " + std::to_string(list->size()) : failed;
    }
    if (operation == "userinfo") {
        const auto alias = TextAt(*parsed, "alias");
        // An empty alias is written as "-" so the line still has a word in that place; a missing
        // alias is a failure.
        return alias ? "saved userinfo " + (alias->empty() ? std::string("-") : *alias) : failed;
    }
    if (operation == "message") {
        // An object without a "text" string still counts as answered: the head is followed by a
        // space and nothing else.
        return parsed->is_object() ? head + " " + TextAt(*parsed, "text").value_or("") : failed;
    }
    // A change: the server says whether it took it.
    const auto* object = parsed->if_object();
    // Three outcomes are kept apart: true gives "ok", false gives "refused", and a "success" that
    // is missing or not a boolean gives "failed" with the status, even when that status is 200.
    const auto* success = object ? object->if_contains("success") : nullptr;
    if (!success || !success->is_bool()) {
        return failed;
    }
    return head + (success->as_bool() ? " ok" : " refused");
}

void RunSaved(const std::string& operation, const std::vector<std::string>& args, std::function<void()> done) {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    // The web client is reached through the session, so manager and session must exist before the
    // calls below; the player is required as well.
    if (!manager || !manager->session || !manager->session->player) {
        Engine::Journey::Log("dev refused no player logged in");
        done();
        return;
    }
    // Just the first argument is used; operations that take none still show it in their line if
    // one was given.
    const std::string arg = args.empty() ? std::string() : args[0];
    // Answers come on the thread that completed the request; the line and the end of the step
    // belong to the frame loop.
    auto finish = std::make_shared<std::function<void()>>(std::move(done));
    HXWebFileServer::FileCallbackHandler answer = [operation, arg, finish](const RJWebFileResponse& response) {
        const int status = response.StatusCode;
        // The body is copied out of the response, since the posted call may run after the
        // reference given to this callback is no longer valid.
        const std::optional<std::string> body = response.Data;
        OrvCore::MainThread::Call([operation, arg, status, body, finish] {
            Engine::Journey::Log(SavedLine(operation, arg, status, body ? &*body : nullptr));
            (*finish)();
        });
    };
    HXWebFileServer& web = manager->session->WebFileServer();
    if (operation == "version") {
        web.GetServerVersion(std::move(answer));
    } else if (operation == "userinfo") {
        web.GetUserInfo(std::move(answer));
    } else if (operation == "messages") {
        web.GetMessageList(std::move(answer));
    } else if (operation == "message") {
        web.GetMessage(std::move(answer), arg);
    } else if (operation == "friends") {
        web.GetFriends(std::move(answer));
    } else if (operation == "requests") {
        web.GetFriendRequests(std::move(answer));
    } else if (operation == "explorers") {
        web.GetExplorers(std::move(answer));
    } else if (operation == "confirm") {
        web.ConfirmFriendRequest(std::move(answer), arg);
    } else if (operation == "deny") {
        web.DenyFriendRequest(std::move(answer), arg);
    } else if (operation == "request") {
        web.RequestFriend(std::move(answer), arg);
    } else if (operation == "remove") {
        web.RemoveFriend(std::move(answer), arg);
    } else if (operation == "facebook") {
        web.AssignFacebookIDToUser(std::move(answer), arg);
    } else {
        // No endpoint took the answer callback here, so the step is ended by hand; without this
        // call it would never finish.
        Engine::Journey::Log("dev refused unknown command saved " + operation);
        (*finish)();
    }
}

} // namespace DevCommands
