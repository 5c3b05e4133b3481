/*
 * Keeps a player's saved-state record on a web server, guarded by a locally stored e-tag, and
 * downloads content archives that replace the cached copies on disk. Record and endpoint calls run
 * through CallWithDigest, asset calls through GetRawFile without a Digest repeat. An asset usually
 * takes two steps: the address request records the announced e-tag in blueprint_etags, and the
 * download from that absolute address is checked against it, so the order matters. SetPlayerInfo
 * has to run before the record and endpoint calls, because it builds their addresses. The
 * recursive lock_ covers the e-tag files and the map, and is not held while a request is sent or a
 * callback runs.
 */
#include "server/web/HXWebFileServer.h"

#include <strings.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <span>

#include "core/OrvCSUtils.h"
#include "core/RJUtils.h"
#include "engine/util/SystemRandom.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Zip.h"
#include "engine/util/Hash.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"
#include "engine/util/Uri.h"
#include "server/HXSettings.h"
#include "server/ServerVersionInfo.h"
#include "server/OrvHttpHealthMonitor.h"
#include "server/http/RJServer.h"

namespace OrvCore {

namespace {

// An empty left side gets no slash, so the result stays relative. Slashes at the start of right
// are kept: "a/" and "/b" give "a//b".
std::string Join(std::string left, const std::string& right) {
    if (!left.empty() && left.back() != '/') {
        left += '/';
    }
    return left + right;
}

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        // Text of blanks alone has to leave here, since substr with npos as its start would throw.
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// Removes one surrounding pair of quotes and resolves no escapes inside. The size test matters for
// a lone quote, which is both front and back and would make size() - 2 wrap around.
std::string Unquote(std::string value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Returns the hex text because Digest feeds the hex form of one hash, not its raw bytes, into the
// next.
std::string AsciiDigest(const std::string& text) {
    return Engine::Hash::Md5Hex(Engine::Unicode::AsciiBytes(text));
}

std::string PathOf(const std::string& uri) {
    const auto scheme = uri.find("://");
    if (scheme == std::string::npos) {
        return uri;
    }
    auto slash = uri.find('/', scheme + 3);
    if (slash == std::string::npos) {
        return "/";
    }
    std::string path = uri.substr(slash);
    if (const auto q = path.find('?'); q != std::string::npos) {
        path.erase(q);
    }
    return path;
}

// Header names are compared without regard to case, and the first match wins.
std::optional<std::string> HeaderOf(const RJWebDataResponse& response, std::string_view name) {
    for (const auto& [key, value] : response.headers) {
        // The lengths must be compared first: std::equal reads as many characters from name as key
        // has. The casts to unsigned char keep tolower defined for bytes above 127.
        if (key.size() == name.size() &&
            std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            })) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace

// Builds a new list on each call, so callers can append conditions and credentials without
// affecting another request.
Engine::Http::Headers HXWebFileServer::DefaultHeaders() const {
    return {{"X-QL-Client-Version", Engine::Application::version()},
            {"X-QL-Client-Build-CL", ServerVersionInfo::GetClientBuildVersion()}};
}

void HXWebFileServer::SetPlayerInfo(const std::string& playerId, const std::string& cacheDir) {
    std::lock_guard guard(lock_);
    eTagFile = Join(cacheDir, "lastETag");
    playerGameUri = Join(Join(HXSettings::SERVER_URL, "kq_multiplayer/multiplayer_game"), playerId) + "/";
    serverVersionUri = Join(Join(HXSettings::SERVER_URL, STATIC_PATH), "version.txt");
    persistUri = Join(HXSettings::SERVER_URL, PERSISTENCE_PATH);
}

// ---- the saved-state record -----------------------------------------------------------------------

std::optional<std::string> HXWebFileServer::ReadETag() {
    std::lock_guard guard(lock_);
    // No player yet or no file yet both mean no tag, and then the requests go out without a
    // condition.
    if (eTagFile.empty() || !Engine::Files::Exists(eTagFile)) {
        return std::nullopt;
    }
    return Engine::Files::ReadAllText(eTagFile);
}

void HXWebFileServer::SaveETag(const std::string& newETag) {
    std::lock_guard guard(lock_);
    if (eTagFile.empty()) {
        return;
    }
    // Written whole or not at all, and never thrown at the save's caller: a full disk keeps the
    // previous tag, which the server then answers as out of date, and the caller still hears of
    // its save.
    try {
        Engine::Files::WriteReplacing(eTagFile, std::string_view(newETag));
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("could not keep the saved state's e-tag: ") + e.what());
    }
}

// Once the file is gone, the next fetch carries no If-None-Match and the next save no If-Match.
void HXWebFileServer::DeleteETagFile() {
    std::lock_guard guard(lock_);
    if (!eTagFile.empty()) {
        Engine::Files::Delete(eTagFile);
    }
}

// Splits the challenge at its commas, keeps nonce and opaque, passes over other names, and hashes
// the answer for qop "auth". It uses no member state, so a given cnonce makes the result
// repeatable.
std::optional<std::string> HXWebFileServer::GenerateAuthHeader(const std::string& serverAuthHeader,
                                                               const std::string& username,
                                                               const std::string& password, const std::string& method,
                                                               const std::string& uri, std::string cnonce) {
    static constexpr std::string_view kScheme = "Digest ";
    // The scheme must match in this exact case. A header shorter than the scheme simply compares
    // as different; compare does not throw at position 0.
    if (serverAuthHeader.compare(0, kScheme.size(), kScheme) != 0) {
        return std::nullopt;
    }
    std::optional<std::string> nonce;
    std::optional<std::string> opaque;
    std::string_view rest = std::string_view(serverAuthHeader).substr(kScheme.size());
    // Each pass takes one item. For nonce="n1", opaque="o1" the second item starts with a blank,
    // which Trim removes from the name. An empty list or a trailing comma leaves an item without
    // "=" and so ends without an answer.
    while (true) {
        const auto comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        const auto eq = item.find('=');
        if (eq == std::string_view::npos) {
            return std::nullopt; // an item without a value: no answer, the 401 goes on
        }
        std::string name = Trim(item.substr(0, eq));
        // Parameter names are lowered so that "Nonce" and "nonce" are the same; values keep their
        // case because they are hashed as sent.
        for (char& c : name) {
            c = char(std::tolower(static_cast<unsigned char>(c)));
        }
        // A value ends at its first "=" after the name.
        std::string_view valuePart = item.substr(eq + 1);
        valuePart = valuePart.substr(0, valuePart.find('='));
        const std::string value = Trim(valuePart);
        if (name == "nonce") {
            nonce = Unquote(value);
        } else if (name == "opaque") {
            opaque = Unquote(value);
        }
        // The last item is handled before this test. Leaving the loop here is essential: npos + 1
        // wraps to 0, so remove_prefix would drop nothing and the loop would never end.
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    if (!nonce || !opaque) {
        return std::nullopt;
    }
    const std::string path = PathOf(uri);
    // The request count stays at one because an answer is built for a single repeat and is not
    // reused for a later request.
    const std::string nc = "00000001";
    if (cnonce.empty()) {
        std::uint8_t raw[8];
        Engine::SystemRandom::Fill(raw);
        static constexpr char kHex[] = "0123456789ABCDEF";
        // Each byte becomes two hex digits, high half first, so 0x3F adds "3F" and the eight bytes
        // give 16 characters.
        for (unsigned char c : raw) {
            cnonce += kHex[c >> 4];
            cnonce += kHex[c & 15];
        }
    }
    // The first hash covers only the user name and the password. The realm is neither read from
    // the challenge nor sent back, so the server has to calculate its side the same way.
    const std::string ha1 = AsciiDigest(username + ":" + password);
    const std::string ha2 = AsciiDigest(method + ":" + path);
    const std::string response = AsciiDigest(ha1 + ":" + *nonce + ":" + nc + ":" + cnonce + ":auth:" + ha2);
    // The path, nonce, nc and cnonce written here must be the very strings hashed above, since the
    // server repeats the calculation from them.
    return "Digest username=\"" + username + "\", nonce=\"" + *nonce + "\", uri=\"" + path +
           "\", qop=\"auth\", nc=" + nc + ", cnonce=\"" + cnonce + "\", response=\"" + response + "\", opaque=\"" +
           *opaque + "\"";
}

bool HXWebFileServer::SetAuthHeader(const RJWebFileResponse& response, Engine::Http::Headers& headers,
                                    const std::string& method, const std::string& uri) {
    // The header list is optional, and this test must come before it is dereferenced below.
    if (response.StatusCode != 401 || !response.headers) {
        return false;
    }
    std::vector<std::string> challenges;
    for (const auto& [key, value] : *response.headers) {
        // The length test is needed because strncasecmp over 16 characters would also accept a
        // longer name with the same beginning.
        if (key.size() == 16 && strncasecmp(key.c_str(), "WWW-Authenticate", 16) == 0) {
            challenges.push_back(value);
        }
    }
    // With no challenge or several, none is chosen: the caller then hands the 401 itself to the
    // callback.
    if (challenges.size() != 1) {
        return false;
    }
    // The password is the request-signing secret the account API shares with the server.
    auto answer =
        GenerateAuthHeader(challenges.front(), username, HXSettings::REQUEST_SIGNING_SECRET, method, uri);
    if (!answer) {
        return false;
    }
    // The credentials are appended to the first request's headers, so the repeat keeps its
    // If-Match or If-None-Match condition.
    headers.emplace_back("Authorization", *answer);
    return true;
}

// A stored tag lets the server answer 304 when the record has not changed; the callback then gets
// that status, as no copy of the record is kept here. The tag of a fetched record is not stored
// either: a caller that keeps the record passes its tag to SaveETag.
void HXWebFileServer::GetGameData(FileCallbackHandler callback, std::any userData) {
    Engine::Debug::Log("Getting game data from " + playerGameUri);
    Engine::Http::Headers headers = DefaultHeaders();
    if (auto tag = ReadETag()) {
        headers.emplace_back("If-None-Match", *tag);
    }
    CallWithDigest(
        "GET", std::move(headers),
        [this, userData](const Engine::Http::Headers& h, FileCallbackHandler done) {
            GetFile(playerGameUri, h, false, std::move(done), userData);
        },
        nullptr, std::move(callback), true);
}

// Sends once and decides in the answer's callback whether to send again. For a 401 followed by a
// 200, onEach sees both, while callback gets only the 200. The second round runs with retry false,
// so a second 401 goes to callback instead of starting another round.
void HXWebFileServer::CallWithDigest(const std::string& method, Engine::Http::Headers headers, const Sender& send,
                                     const FileCallbackHandler& onEach, FileCallbackHandler callback, bool retry,
                                     const std::string& uri) {
    // The lambda copies send, onEach and the headers because the references may be gone when the
    // answer arrives; it is mutable so that it can extend and move its copies. It holds this as a
    // bare pointer, so the object must still exist when it runs.
    send(headers, [this, method, headers, send, onEach, callback, retry, uri](const RJWebFileResponse& response) mutable {
        if (onEach) {
            onEach(response);
        }
        // An empty uri stands for the record's address. The Digest answer depends on the path, so
        // a call to another address must pass its own.
        if (retry && SetAuthHeader(response, headers, method, uri.empty() ? playerGameUri : uri)) {
            CallWithDigest(method, std::move(headers), send, onEach, std::move(callback), false, uri);
            return;
        }
        if (callback) {
            callback(response);
        }
    });
}

namespace {
// One path segment of an id: escaped whole, a "/" included, so an id never reaches another path.
std::string Segment(const std::string& id) {
    std::string escaped = Engine::EscapeUriPath(id);
    // For the id "a/b" this gives "a%2Fb". The search resumes where the replacement starts, and as
    // "%2F" holds no slash it always moves forward.
    for (std::size_t at = escaped.find('/'); at != std::string::npos; at = escaped.find('/', at)) {
        escaped.replace(at, 1, "%2F");
    }
    return escaped;
}
} // namespace

// Common route of the endpoints below. They send no e-tag condition and no body, so the action and
// the id are carried by the address alone, for the friend operations too.
void HXWebFileServer::GetPersist(const std::string& uri, const std::string& logLine, FileCallbackHandler callback,
                                 std::any userData) {
    Engine::Debug::Log(logLine);
    // Each endpoint is repeated after a challenge with credentials for its own path: the record's
    // path would not answer for it.
    CallWithDigest(
        "GET", DefaultHeaders(),
        [this, uri, userData](const Engine::Http::Headers& h, FileCallbackHandler done) {
            GetFile(uri, h, false, std::move(done), userData);
        },
        nullptr, std::move(callback), true, uri);
}

void HXWebFileServer::GetServerVersion(FileCallbackHandler callback, std::any userData) {
    GetPersist(serverVersionUri, "Getting Info from " + serverVersionUri, std::move(callback), std::move(userData));
}

void HXWebFileServer::GetUserInfo(FileCallbackHandler callback, std::any userData) {
    const std::string uri = persistUri + "/user_info";
    GetPersist(uri, "Getting User Info from " + uri, std::move(callback), std::move(userData));
}

void HXWebFileServer::GetMessage(FileCallbackHandler callback, const std::string& id, std::any userData) {
    // The escaped form is also what gets hashed: the id "7/8" ends the path with "7%2F8", and
    // PathOf takes it from the finished address without decoding it.
    const std::string uri = persistUri + "/messages_get/" + Segment(id);
    GetPersist(uri, "Getting Message from " + uri, std::move(callback), std::move(userData));
}

void HXWebFileServer::GetMessageList(FileCallbackHandler callback, std::any userData) {
    // The trailing slash belongs to the address and to the Digest path, so removing it changes
    // both.
    const std::string uri = persistUri + "/messages_received_ids/";
    GetPersist(uri, "Getting Messages List from " + uri, std::move(callback), std::move(userData));
}

void HXWebFileServer::GetFriendRequests(FileCallbackHandler callback, std::any userData) {
    const std::string uri = persistUri + "/friends_all_requests_received_users/";
    GetPersist(uri, "Getting Friends Requests from " + uri, std::move(callback), std::move(userData));
}

void HXWebFileServer::GetFriends(FileCallbackHandler callback, std::any userData) {
    const std::string uri = persistUri + "/friends_users/";
    GetPersist(uri, "Getting Friends List from " + uri, std::move(callback), std::move(userData));
}

void HXWebFileServer::GetExplorers(FileCallbackHandler callback, std::any userData) {
    const std::string uri = persistUri + "/friends_get_explorers/";
    GetPersist(uri, "Getting Explorers List from " + uri, std::move(callback), std::move(userData));
}

// No list of friends or requests is kept in this class, so the outcome of this and the other
// friend operations reaches the caller only through the callback.
void HXWebFileServer::ConfirmFriendRequest(FileCallbackHandler callback, const std::string& id, std::any userData) {
    const std::string uri = persistUri + "/friends_confirm_request/" + Segment(id);
    GetPersist(uri, "Friend opearation: " + uri, std::move(callback), std::move(userData));
}

void HXWebFileServer::DenyFriendRequest(FileCallbackHandler callback, const std::string& id, std::any userData) {
    const std::string uri = persistUri + "/friends_deny_request/" + Segment(id);
    GetPersist(uri, "Friend opearation: " + uri, std::move(callback), std::move(userData));
}

void HXWebFileServer::RequestFriend(FileCallbackHandler callback, const std::string& id, std::any userData) {
    const std::string uri = persistUri + "/friends_request/" + Segment(id);
    GetPersist(uri, "Friend opearation: " + uri, std::move(callback), std::move(userData));
}

void HXWebFileServer::RemoveFriend(FileCallbackHandler callback, const std::string& id, std::any userData) {
    const std::string uri = persistUri + "/friends_remove/" + Segment(id);
    GetPersist(uri, "Friend opearation: " + uri, std::move(callback), std::move(userData));
}

void HXWebFileServer::AssignFacebookIDToUser(FileCallbackHandler callback, const std::string& facebookID,
                                             std::any userData) {
    const std::string uri = persistUri + "/user_add_facebook/" + Segment(facebookID);
    GetPersist(uri, "Assigning facebook ID to user from " + playerGameUri, std::move(callback),
               std::move(userData));
}

std::string HXWebFileServer::NickDescription(const std::string& deviceName) {
    std::string device = RJServer::EscapeValue(deviceName);
    // Form escaping writes a blank as "+" and a real plus as "%2B", so each "+" still present is a
    // blank. "My Phone+" becomes "My+Phone%2B" and then "My%20Phone%2B".
    for (std::size_t at = device.find('+'); at != std::string::npos; at = device.find('+', at)) {
        device.replace(at, 1, "%20");
    }
    return device;
}

void HXWebFileServer::SaveGameData(const std::string& gameData, FileCallbackHandler callback, std::any userData) {
    Engine::Http::Headers headers = DefaultHeaders();
    headers.emplace_back("Content-Type", "application/octet-stream");
    headers.emplace_back("x-nick-description", NickDescription(RJUtils::DeviceName.value_or("")));
    // If-Match asks the server to replace the record only while it still has the version this tag
    // names, so a save based on an older state does not overwrite a newer one. Without a stored
    // tag the save is unconditional.
    if (auto tag = ReadETag()) {
        headers.emplace_back("If-Match", *tag);
    }
    try {
        // The upload form is checked before anything is sent.
        RJWebFileServer::UploadForm(gameData);
        CallWithDigest(
            "PUT", std::move(headers),
            [this, gameData, userData](const Engine::Http::Headers& h, FileCallbackHandler done) {
                // The lambda owns a copy of the state because the Digest repeat sends the whole
                // body again, possibly after SaveGameData has returned.
                SaveFile(playerGameUri, gameData, h, std::move(done), userData);
            },
            [](const RJWebFileResponse& response) {
                Engine::Debug::Log("Server returned with " + std::to_string(response.StatusCode) + " save at :" +
                                   Engine::DateTime::Now().ToString());
            },
            [this, callback](const RJWebFileResponse& response) {
                // The tag is stored before the callback runs, so a save started from inside the
                // callback already sends the new one. An answer that led to a repeat does not get
                // here.
                if (auto tag = response.Header("ETag")) {
                    SaveETag(*tag);
                }
                if (callback) {
                    callback(response);
                }
            },
            true);
    } catch (const std::exception& e) {
        // An exception while checking or starting the save ends here as a log line, and this
        // branch does not call the callback.
        Engine::Debug::LogError(std::string("could not start the save: ") + e.what());
    }
}

// Sends no If-Match, so the request does not depend on which version the server holds. The local
// e-tag file is left as it is; removing it is a separate call to DeleteETagFile.
void HXWebFileServer::DeleteGameData(FileCallbackHandler callback, std::any userData) {
    Engine::Debug::Log("Deleting game data from " + playerGameUri);
    CallWithDigest(
        "DELETE", DefaultHeaders(),
        [this, userData](const Engine::Http::Headers& h, FileCallbackHandler done) {
            DeleteFile(playerGameUri, h, std::move(done), userData);
        },
        [](const RJWebFileResponse& response) {
            Engine::Debug::Log("Server returned with " + std::to_string(response.StatusCode) + " for delete");
        },
        std::move(callback), true);
}

// ---- content archives -----------------------------------------------------------------------------

std::string HXWebFileServer::ETagPathOf(const std::string& asset_name) {
    // "cache/pack.v2.zip" gives "cache/pack.v2.etag" and "cache/pack" gives "cache/pack.etag".
    // Archives in one folder must therefore differ in more than their last extension, or they
    // share a tag file.
    std::filesystem::path path(asset_name);
    if (path.has_extension()) {
        return path.replace_extension(".etag").string();
    }
    return asset_name + ".etag";
}

// The asset methods pass the archive's full path here, whereas blueprint_etags is keyed by the
// bare asset name. Mixing the two finds nothing.
std::optional<std::string> HXWebFileServer::ReadAssetETag(const std::string& asset_name) {
    std::lock_guard guard(lock_);
    const std::string path = ETagPathOf(asset_name);
    if (!Engine::Files::Exists(path)) {
        return std::nullopt;
    }
    return Engine::Files::ReadAllText(path);
}

// Writes the tag alone and, unlike SaveETag, lets an exception reach the caller. SaveArchive is
// the way to change an archive and its tag together.
void HXWebFileServer::SaveAssetETag(const std::string& asset_name, const std::string& newETag) {
    std::lock_guard guard(lock_);
    Engine::Files::WriteReplacing(ETagPathOf(asset_name), newETag);
}

bool HXWebFileServer::SaveArchive(const std::string& filePath, const std::vector<std::uint8_t>& bytes,
                                  const std::optional<std::string>& eTag) {
    std::lock_guard guard(lock_);
    // The archive and its e-tag are replaced together: on a full disk neither is touched, so the
    // cached copy stays whole under the e-tag that names it.
    std::vector<Engine::Files::FileContent> files{{filePath, bytes}};
    if (eTag) {
        // The span only points at the tag's characters, so eTag has to stay unchanged until the
        // write below is done.
        files.push_back({ETagPathOf(filePath),
                         std::span(reinterpret_cast<const std::uint8_t*>(eTag->data()), eTag->size())});
    }
    try {
        Engine::Files::WriteReplacing(files);
    } catch (const std::exception& e) {
        Engine::Debug::LogError("could not save " + filePath + ", the cached copy stays: " + e.what());
        return false;
    }
    // Without a new tag the old file must go, or it would name the previous bytes beside the new
    // archive and could bring a 304 for content no longer there. This waits until the archive is
    // written, so a failed write keeps the old pair. A failed delete is only logged, because the
    // archive itself was saved.
    if (!eTag) {
        try {
            DeleteAssetETagFile(filePath);
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("could not delete an e-tag: ") + e.what());
        }
    }
    return true;
}

void HXWebFileServer::DeleteAssetETagFile(const std::string& asset_name) {
    std::lock_guard guard(lock_);
    Engine::Files::Delete(ETagPathOf(asset_name));
}

// Both deletes happen under one hold of the lock, which DeleteAssetETagFile takes again; this is
// one reason the mutex is recursive.
void HXWebFileServer::DeleteAssetAndETag(const std::string& asset_name) {
    std::lock_guard guard(lock_);
    Engine::Files::Delete(asset_name);
    DeleteAssetETagFile(asset_name);
}

std::optional<std::string> HXWebFileServer::AnnouncedETag(const std::string& asset_name) {
    std::lock_guard guard(lock_);
    auto it = blueprint_etags.find(asset_name);
    // Returns a copy, so the caller holds nothing that points into the map after the lock is
    // released.
    return it == blueprint_etags.end() ? std::nullopt : std::optional(it->second);
}

bool HXWebFileServer::ValidateZipFile(const std::string& filePath, const std::vector<std::uint8_t>* fileBuffer,
                                      const std::optional<std::string>& eTag) {
    std::vector<std::uint8_t> bytes;
    // With a buffer given, the file on disk is not read, so a download can be checked before it
    // replaces the cached archive.
    if (fileBuffer) {
        bytes = *fileBuffer;
    } else {
        if (!Engine::Files::Exists(filePath)) {
            return false;
        }
        bytes = Engine::Files::ReadAllBytes(filePath);
    }
    if (!Engine::Zip::Archive::FromBytes(bytes)) {
        return false;
    }
    // The text is searched in the whole path, folders included, and such an archive passes without
    // any e-tag.
    if (filePath.find("localization") != std::string::npos) {
        return true;
    }
    // The stored tag is read only when eTag is absent; a tag that is present but empty is used as
    // it is and cannot match a hash.
    const std::optional<std::string> expected = eTag ? eTag : ReadAssetETag(filePath);
    // The comparison is exact, so the tag has to be the bare MD5 text as Md5Sum writes it; quotes
    // around it or other letter case make the check fail.
    return expected && *expected == OrvCSUtils::Md5Sum(bytes);
}

void HXWebFileServer::GetRawFile(const std::string& uri, const Engine::Http::Headers& headers,
                                 DataCallbackHandler callback, std::any userData) {
    Engine::Debug::Log(GettingFileLine(uri, headers));
    // A relative address is refused before a request is built, without calling the callback.
    // Callers put SERVER_URL in front first, as the asset methods do.
    if (uri.find("://") == std::string::npos) {
        Engine::Debug::LogError("not an absolute address: " + uri);
        return;
    }
    Engine::Http::Request request;
    request.method = "GET";
    request.url = uri;
    request.headers = headers;
    Send(std::move(request), [uri, callback = std::move(callback), userData](const Engine::Http::Response& r) {
        const RJWebFileResponse outcome = Outcome(r, uri, true);
        RJWebDataResponse response;
        response.StatusCode = outcome.StatusCode;
        response.NetworkDown = outcome.NetworkDown;
        response.URI = outcome.URI;
        if (outcome.headers) {
            response.headers = *outcome.headers;
        }
        // Only a 200 body is kept byte for byte, which archives and their MD5 check need. Without
        // a reply Data stays empty.
        if (outcome.StatusCode == 200) {
            response.Data.assign(r.body.begin(), r.body.end());
        } else if (r.HasReply()) {
            for (unsigned char c : r.body) {
                // Error bodies travel as ASCII; every byte of a non-ASCII character becomes "?" once.
                if (c < 0x80) {
                    response.Data.push_back(c);
                } else if ((c & 0xC0) != 0x80) {
                    // Only the first byte of a UTF-8 character gets here. "é" is C3 A9: C3 & C0 is
                    // C0 and adds one "?", while A9 & C0 is 80, a continuation byte that is
                    // skipped.
                    response.Data.push_back('?');
                }
            }
        }
        response.UserData = userData;
        if (callback) {
            callback(response);
        }
    });
}

void HXWebFileServer::RecordETag(const std::string& asset_name, const RJWebDataResponse& response,
                                 const std::optional<std::string>& lastETag) {
    std::optional<std::string> tag = HeaderOf(response, "ETag");
    // A missing or empty header falls back to the tag read from disk before the request, so a 304
    // that names no tag still leaves the cached archive's tag announced. With neither, the entry
    // is erased and an earlier announcement does not linger.
    if (!tag || tag->empty()) {
        tag = lastETag;
    }
    std::lock_guard guard(lock_);
    if (tag) {
        blueprint_etags[asset_name] = *tag;
    } else {
        blueprint_etags.erase(asset_name);
    }
}

std::optional<std::vector<std::uint8_t>> HXWebFileServer::CachedArchive(const std::string& filePath,
                                                                        const std::optional<std::string>& lastETag) {
    // A 304 speaks about the version whose tag was sent, so without a tag or without the file
    // there is no cached copy it could refer to.
    if (!lastETag || lastETag->empty() || !Engine::Files::Exists(filePath)) {
        return std::nullopt;
    }
    return Engine::Files::ReadAllBytes(filePath);
}

// Calls the callback once on every path and without testing it, so the asset methods need a
// callback that is set.
void HXWebFileServer::FinishAsset(const RJWebDataResponse& response, const std::string& filePath,
                                  const std::optional<std::string>& lastETag, const AssetCallback& callback,
                                  const char* what) {
    switch (response.StatusCode) {
    case 404:
        callback(std::nullopt, 404);
        return;
    case 304:
        // The data can be absent even with status 304, so a caller has to test the bytes as well
        // as the status.
        callback(CachedArchive(filePath, lastETag), 304);
        return;
    default:
        Engine::Debug::Log(std::string(what) + " This is not an expected outcome: response status " +
                           std::to_string(response.StatusCode) +
                           " Network down: " + (response.NetworkDown ? "True" : "False"));
        callback(std::nullopt, response.StatusCode);
    }
}

// With a 200 the callback gets the text of the download address, but with a 304 it gets the cached
// archive's bytes, so the status decides how to read the data. The address then goes to
// GetAssetData under the same asset_name, which is the key for the announced tag.
void HXWebFileServer::GetAssetURL(const std::string& uri, const std::string& asset_name, AssetCallback callback,
                                  const std::string& ifMatchHeader) {
    const std::string filePath = Join(HXSettings::PERSISTENT_ASSETS_PATH, asset_name);
    const std::optional<std::string> lastETag = ReadAssetETag(filePath);
    Engine::Http::Headers headers = DefaultHeaders();
    // An e-tag only means something with the archive it names still on disk.
    if (lastETag && Engine::Files::Exists(filePath)) {
        headers.emplace_back("If-None-Match", *lastETag);
    }
    if (!ifMatchHeader.empty()) {
        headers.emplace_back("If-Match", ifMatchHeader);
    }
    GetRawFile(HXSettings::SERVER_URL + uri, headers,
               [this, asset_name, filePath, lastETag, callback](const RJWebDataResponse& response) {
                   OrvHttpHealthMonitor::UpdateStatus(response.StatusCode);
                   // Recorded before the status is looked at, so that a 304 also leaves an
                   // announced tag.
                   RecordETag(asset_name, response, lastETag);
                   if (response.StatusCode != 200) {
                       FinishAsset(response, filePath, lastETag, callback, "What is going on with the URL?");
                       return;
                   }
                   Engine::Debug::Log("Received URL for asset '" + asset_name +
                                      "': " + std::string(response.Data.begin(), response.Data.end()));
                   callback(response.Data, 200);
               });
}

// Serves two kinds of address. A relative one goes to the game server with e-tag conditions and is
// checked against the tag in its own answer. An absolute one is sent without conditions and is
// checked against the tag announced by an earlier request.
void HXWebFileServer::GetAssetData(const std::string& uri, const std::string& asset_name, AssetCallback callback,
                                   const std::string& ifMatchHeader) {
    const std::string filePath = Join(HXSettings::PERSISTENT_ASSETS_PATH, asset_name);
    const std::optional<std::string> lastETag = ReadAssetETag(filePath);
    const bool absolute = uri.find("://") != std::string::npos;
    Engine::Http::Headers headers = DefaultHeaders();
    if (!absolute) {
        if (lastETag && Engine::Files::Exists(filePath)) {
            headers.emplace_back("If-None-Match", *lastETag);
        }
        if (!ifMatchHeader.empty()) {
            headers.emplace_back("If-Match", ifMatchHeader);
        }
    }
    GetRawFile(absolute ? uri : HXSettings::SERVER_URL + uri, headers,
               [this, asset_name, filePath, lastETag, absolute, callback](const RJWebDataResponse& response) {
                   OrvHttpHealthMonitor::UpdateStatus(response.StatusCode);
                   std::error_code ec;
                   // The error_code form does not throw. If the folder cannot be made, the write
                   // in SaveArchive fails and the callback gets a 500.
                   std::filesystem::create_directories(HXSettings::PERSISTENT_ASSETS_PATH, ec);
                   // An absolute download must not touch the map: its own ETag header would
                   // replace the announced tag that the check below relies on.
                   if (!absolute) {
                       RecordETag(asset_name, response, lastETag);
                   }
                   if (response.StatusCode != 200) {
                       FinishAsset(response, filePath, lastETag, callback, "What is going on?");
                       return;
                   }
                   {
                       const std::optional<std::string> expected =
                           absolute ? AnnouncedETag(asset_name) : HeaderOf(response, "ETag");
                       // The size test keeps size() - 4 from wrapping on short paths. The ending
                       // must be ".zip" in lower case; other files are stored without the archive
                       // check.
                       const bool isZip = filePath.size() >= 4 && filePath.compare(filePath.size() - 4, 4, ".zip") == 0;
                       // A zip without an announced e-tag has nothing to be checked against:
                       // ValidateZipFile refuses it rather than reading an old e-tag file.
                       if (isZip && !ValidateZipFile(filePath, &response.Data, expected ? expected : std::string())) {
                           Engine::Debug::LogError("file appears to be invalid. skipping downloaded data for: " +
                                                   filePath);
                           // This 500, like the one after a failed save, is set here and did not
                           // come from the server. The check runs before the write, so the cached
                           // copy and its tag file are still the old pair.
                           callback(std::nullopt, 500);
                           return;
                       }
                       if (!SaveArchive(filePath, response.Data, expected)) {
                           callback(std::nullopt, 500);
                           return;
                       }
                       // Called after the write, so the callback can already open the new archive
                       // on disk.
                       callback(response.Data, 200);
                   }
               });
}

} // namespace OrvCore
