/*
 * Answers signed form posts with scripted JSON files. A request runs through fixed steps: the body
 * is read, parsed and checked against its signature, an ended session is turned away, and the
 * replay cache is then handed the script reader as a callback together with the form, the player
 * and the path. The two path parts matched by the route pick the file and also name the message in
 * a refusal. Making and checking a signature share FormSignature, so both build the same text.
 */
#include "devserver/FeatureRoutes.h"
#include "devserver/AccountRoutes.h"

#include "engine/util/Unicode.h"

#include "devserver/FormBody.h"
#include "devserver/ReplayCache.h"
#include "devserver/Server.h"
#include "devserver/StaticFiles.h"

#include "engine/util/Base64.h"
#include "engine/util/Hash.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace Devserver {

namespace {

// The client's game features (ids made of letters, digits and "_"); any other path belongs to
// other routes.
const std::set<std::string, std::less<>> kFeatureIds = {
    "CollapseGame",        "city",
    "event_calendar",
    "character_loadouts",  "formations",
    "quest_team_matchups", "RacingGame",
    "ZumbaloPrototype",    "VarnelloPrototype",
};

using OrvCore::QuillfenErrorCode;

// Undoes form encoding: "a+b%21" becomes "a b!". An escape needs two hex digits after the "%", so
// "a%4" fails at i = 1 because i + 2 reaches the size 3. On failure out holds the part decoded so
// far, which callers must not use.
bool Decode(std::string_view in, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            if (i + 2 >= in.size()) {
                return false;
            }
            int hi = Engine::Unicode::HexDigitValue(in[i + 1]);
            int lo = Engine::Unicode::HexDigitValue(in[i + 2]);
            if (hi < 0 || lo < 0) {
                return false;
            }
            out += char(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return true;
}


// Differences are gathered with OR over the whole length instead of stopping at the first one, so
// the time taken does not tell where two texts of equal length part. Different lengths return at
// once.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return diff == 0;
}

// Builds {"success": false, "data": [[messageType, code]]}: a list of messages with a single
// entry.
std::string Refusal(const std::string& messageType, QuillfenErrorCode code) {
    Engine::Json::Array message;
    message.emplace_back(messageType);
    message.emplace_back(OrvCore::Number(code));
    Engine::Json::Array data;
    data.emplace_back(std::move(message));
    Engine::Json::Object reply;
    reply["success"] = false;
    reply["data"] = std::move(data);
    return Engine::Json::Write(reply);
}

bool ReadText(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

// An empty body is a valid, empty form, and one trailing "&" is accepted because nothing is left
// to read after it. "a=1&&b=2" is malformed, since the empty entry has no "=". Only the first "="
// splits, so "a=b=c" gives a the value "b=c". For a repeated name the last value stays.
bool ParseForm(std::string_view body, std::map<std::string, std::string>& out) {
    out.clear();
    while (!body.empty()) {
        std::size_t amp = body.find('&');
        std::string_view entry = body.substr(0, amp);
        std::size_t eq = entry.find('=');
        if (eq == std::string_view::npos) {
            return false;
        }
        std::string name;
        std::string value;
        if (!Decode(entry.substr(0, eq), name) || !Decode(entry.substr(eq + 1), value)) {
            return false;
        }
        out[name] = value;
        if (amp == std::string_view::npos) {
            break;
        }
        body.remove_prefix(amp + 1);
    }
    return true;
}

// Names and values are joined without separators: {a: 1, b: 2} with the nonce "n" signs the text
// "a1b2n". The client must build the identical text, so changing the order, the skipped names or
// the place of the nonce breaks every signature.
std::string FormSignature(const std::map<std::string, std::string>& form, std::string_view nonce,
                          std::string_view secret) {
    std::string text;
    for (const auto& [name, value] : form) { // std::map orders by byte
        // "request_id" is added after signing: it keys a loot draw against a retry and is
        // trusted for nothing else.
        if (name == "signature" || name == "request_id") {
            continue;
        }
        text += name;
        text += value;
    }
    text += nonce;
    const auto key = Engine::Unicode::AsciiBytes(secret);
    const auto data = Engine::Unicode::AsciiBytes(text);
    std::string out = Engine::Base64::Encode(Engine::Hash::HmacSha256(key, data));
    std::replace(out.begin(), out.end(), '+', '-');
    std::replace(out.begin(), out.end(), '/', '_');
    return out;
}

bool SignatureValid(const std::map<std::string, std::string>& form, std::string_view nonce, std::string_view secret) {
    auto signature = form.find("signature");
    return signature != form.end() && SameText(signature->second, FormSignature(form, nonce, secret));
}

// An unreadable file, broken JSON or a value that is not a string all give the empty text, which
// the post handler takes as a reason to refuse. The handler calls this for each complete form,
// before it checks the signature.
std::string ReadSigningSecret(const std::filesystem::path& dataDir) {
    std::string text;
    if (!ReadText(dataDir / "settings" / "server_settings.json", text)) {
        return {};
    }
    auto value = Engine::Json::TryParse(text);
    if (!value || !value->is_object()) {
        return {};
    }
    const auto& o = value->as_object();
    auto it = o.find("request_signing_secret");
    return it != o.end() && it->value().is_string() ? std::string(it->value().as_string()) : std::string();
}

void AddFeatureRoutes(httplib::Server& http, const ServerOptions& options, ReplayCache& replay, Store& store) {
    // httplib tries routes that read their own body before all others, whatever the order they
    // were added in, so the pattern names the features and leaves every other path to them.
    std::string features;
    for (const std::string& id : kFeatureIds) {
        features += (features.empty() ? "" : "|") + id;
    }
    AddScriptedPosts(http, "/(" + features + ")/([A-Za-z0-9_]+)/", options, replay, store);
}

void AddScriptedPosts(httplib::Server& http, const std::string& pattern, const ServerOptions& options,
                      ReplayCache& replay, Store& store) {
    // The directory is copied into the handler, while replay and store are captured by reference
    // and must outlive the server. The pattern must have two groups, as the handler reads matches
    // 1 and 2.
    const std::filesystem::path dataDir = options.dataDir;
    http.Post(pattern, [dataDir, &replay, &store](const httplib::Request& req, httplib::Response& res,
                                          const httplib::ContentReader& reader) {
        std::string body;
        const FormRead read = ReadFormBody(reader, res, body);
        const std::string feature = req.matches[1].str();
        const std::string operation = req.matches[2].str();
        const std::string messageType = feature + "/" + operation;
        if (read != FormRead::Complete) {
            std::fprintf(stderr, "devserver: %s refused: %s\n", messageType.c_str(),
                         read == FormRead::TooLarge ? "form over the size limit" : "unreadable form");
            res.set_content(Refusal(messageType, QuillfenErrorCode::INVALIDINPUT), "application/json");
            return;
        }
        std::map<std::string, std::string> form;
        const std::string secret = ReadSigningSecret(dataDir);
        // Signed with the nonce of the session's login; before a login, with the empty nonce.
        if (secret.empty() || !ParseForm(body, form) || !SignatureValid(form, SessionNonce(req, store), secret)) {
            std::fprintf(stderr, "devserver: %s refused: bad signature\n", messageType.c_str());
            res.set_content(Refusal(messageType, QuillfenErrorCode::INVALIDINPUT), "application/json");
            return;
        }
        auto scripted = [&] {
            std::string reply;
            const auto file = ContentFile::Open(dataDir / "devserver", feature + "/" + operation + ".json");
            if (!file || !file->Read(reply)) {
                std::fprintf(stderr, "devserver: %s has no scripted reply\n", messageType.c_str());
                reply = Refusal(messageType, QuillfenErrorCode::NOTFOUND);
            }
            return reply;
        };
        if (SessionEnded(req, res, store)) {
            return;
        }
        // The last callback builds the refusal for the cache to use. It and the script reader
        // capture locals by reference, so they are good only during this call.
        res.set_content(
            replay.ReplyTo(form, SessionPlayer(req, store), req.path, scripted,
                           [&messageType] { return Refusal(messageType, QuillfenErrorCode::INVALIDINPUT); }),
            "application/json");
    });
}

} // namespace Devserver
