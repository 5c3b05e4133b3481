// The web file client of a login session: the player's saved-state record (fetched, replaced and
// deleted whole, with its e-tag kept in the player's cache folder and one HTTP Digest repeat
// after a 401), and the content archives of the cache (the address request, the download checked
// against the announced MD5 and its e-tag file).
#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/http/RJWebDataResponse.h"
#include "server/web/RJWebFileServer.h"

namespace OrvCore {

class HXWebFileServer : public RJWebFileServer {
public:
    static constexpr const char* PERSISTENCE_PATH = "persist";
    static constexpr const char* STATIC_PATH = "static";

    // (bytes or none, HTTP status) of an asset request.
    using AssetCallback = std::function<void(const std::optional<std::vector<std::uint8_t>>& data, int status)>;
    using DataCallbackHandler = std::function<void(const RJWebDataResponse& response)>;

    HXWebFileServer() = default;

    // The Digest user name: the alias id, or the device id when there is none.
    void Username(std::string name) { username = std::move(name); }
    // After each login: the player's record address and its e-tag file ("lastETag" in cacheDir).
    void SetPlayerInfo(const std::string& playerId, const std::string& cacheDir);

    void GetGameData(FileCallbackHandler callback, std::any userData = {});
    void SaveGameData(const std::string& gameData, FileCallbackHandler callback, std::any userData = {});
    void DeleteGameData(FileCallbackHandler callback, std::any userData = {});

    // ---- the older per-player endpoints (all GETs; answered once, after one Digest repeat) --------
    void GetServerVersion(FileCallbackHandler callback, std::any userData = {});
    void GetUserInfo(FileCallbackHandler callback, std::any userData = {});
    void GetMessage(FileCallbackHandler callback, const std::string& id, std::any userData = {});
    void GetMessageList(FileCallbackHandler callback, std::any userData = {});
    void GetFriendRequests(FileCallbackHandler callback, std::any userData = {});
    void GetFriends(FileCallbackHandler callback, std::any userData = {});
    void GetExplorers(FileCallbackHandler callback, std::any userData = {});
    void ConfirmFriendRequest(FileCallbackHandler callback, const std::string& id, std::any userData = {});
    void DenyFriendRequest(FileCallbackHandler callback, const std::string& id, std::any userData = {});
    void RequestFriend(FileCallbackHandler callback, const std::string& id, std::any userData = {});
    void RemoveFriend(FileCallbackHandler callback, const std::string& id, std::any userData = {});
    void AssignFacebookIDToUser(FileCallbackHandler callback, const std::string& facebookID,
                                std::any userData = {});
    const std::string& ServerVersionUri() const { return serverVersionUri; }
    // The persist base ("<server>/persist").
    const std::string& PersistUri() const { return persistUri; }

    // The device name as the save sends it: form-escaped, with a blank as %20.
    static std::string NickDescription(const std::string& deviceName);

    std::optional<std::string> ReadETag();
    void SaveETag(const std::string& newETag);
    void DeleteETagFile();

    // The Digest answer to a challenge; none unless it begins "Digest ", names a nonce and an
    // opaque value and every item has a "=". cnonce is drawn when empty.
    static std::optional<std::string> GenerateAuthHeader(const std::string& serverAuthHeader,
                                                         const std::string& username, const std::string& password,
                                                         const std::string& method, const std::string& uri,
                                                         std::string cnonce = {});

    // ---- content archives ---------------------------------------------------------------------
    void GetAssetURL(const std::string& uri, const std::string& asset_name, AssetCallback callback,
                     const std::string& ifMatchHeader = {});
    void GetAssetData(const std::string& uri, const std::string& asset_name, AssetCallback callback,
                      const std::string& ifMatchHeader = {});
    // A readable zip whose MD5 equals eTag (or the stored e-tag); a path with "localization" only
    // needs to be readable. The file is read when fileBuffer is absent.
    bool ValidateZipFile(const std::string& filePath, const std::vector<std::uint8_t>* fileBuffer = nullptr,
                         const std::optional<std::string>& eTag = std::nullopt);
    // The e-tag file of an archive path: its last extension replaced by ".etag".
    static std::string ETagPathOf(const std::string& asset_name);
    std::optional<std::string> ReadAssetETag(const std::string& asset_name);
    void SaveAssetETag(const std::string& asset_name, const std::string& newETag);
    // Writes a downloaded archive with its e-tag (or deletes its e-tag file when there is none);
    // false, with both old files kept, when they cannot be written (a full disk).
    bool SaveArchive(const std::string& filePath, const std::vector<std::uint8_t>& bytes,
                     const std::optional<std::string>& eTag);
    void DeleteAssetETagFile(const std::string& asset_name);
    void DeleteAssetAndETag(const std::string& asset_name);
    // The e-tag the last address request announced for an asset.
    std::optional<std::string> AnnouncedETag(const std::string& asset_name);
    void GetRawFile(const std::string& uri, const Engine::Http::Headers& headers, DataCallbackHandler callback,
                    std::any userData = {});

    const std::string& PlayerGameUri() const { return playerGameUri; }

private:
    Engine::Http::Headers DefaultHeaders() const;
    // Adds the Digest answer to headers when the response is a 401 with exactly one challenge.
    // The answer is computed for uri's path.
    bool SetAuthHeader(const RJWebFileResponse& response, Engine::Http::Headers& headers, const std::string& method,
                       const std::string& uri);
    // A GET of an older endpoint: the log line, then the call with its own Digest repeat.
    void GetPersist(const std::string& uri, const std::string& logLine, FileCallbackHandler callback,
                    std::any userData);
    using Sender = std::function<void(const Engine::Http::Headers& headers, FileCallbackHandler done)>;
    // Sends with send and, when the answer is a Digest challenge, once more with credentials;
    // onEach sees every answer, callback the last one.
    void CallWithDigest(const std::string& method, Engine::Http::Headers headers, const Sender& send,
                        const FileCallbackHandler& onEach, FileCallbackHandler callback, bool retry,
                        const std::string& uri = {});
    void RecordETag(const std::string& asset_name, const RJWebDataResponse& response,
                    const std::optional<std::string>& lastETag);
    // The answer to an asset request that is not a 200: 404, 304 with the cached bytes, or the status.
    void FinishAsset(const RJWebDataResponse& response, const std::string& filePath,
                     const std::optional<std::string>& lastETag, const AssetCallback& callback, const char* what);
    std::optional<std::vector<std::uint8_t>> CachedArchive(const std::string& filePath,
                                                           const std::optional<std::string>& lastETag);

    std::string username;
    std::string eTagFile;
    std::string playerGameUri;
    std::string serverVersionUri;
    std::string persistUri;
    std::map<std::string, std::string> blueprint_etags;
    std::recursive_mutex lock_;
};

} // namespace OrvCore
