// The web request manager for content downloads that do not go to the game server (manifests,
// bundles, device lists): callers register a request, wait on its record and read the result
// from it. At most MAX_ACTIVE_WWW_COUNT requests run at once; the others start as places free up,
// looked at once per frame.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Singleton.h"
#include "engine/components/Render.h"
#include "engine/platform/Bundle.h"
#include "engine/objects/Routine.h"
#include "engine/platform/WebRequest.h"

namespace OrvCore {

class OrvWWWManager : public OrvSingleton<OrvWWWManager> {
public:
    static constexpr int MAX_ACTIVE_WWW_COUNT = 20;
    // Seconds without a new downloaded byte after which a running download is started again.
    static constexpr float WWW_TIMEOUT = 15.0f;
    // Restarts allowed outside a battle; inside one there is no limit.
    static constexpr int MAX_WWW_RETRIES_FRONTEND = 3;
    static constexpr int MAX_WWW_RETRIES_BATTLE = -1;

    // newWWW2 to newWWW4 build no request.
    enum class WWWType {
        newWWW1 = 0,
        newWWW2 = 1,
        newWWW3 = 2,
        newWWW4 = 3,
        newWWW5 = 4,
        newWWW6 = 5,
        newWWW7 = 6,
        LoadFromCacheOrDownload1 = 7,
        LoadFromCacheOrDownload2 = 8,
    };
    // A form's fields in order.
    using Form = std::vector<std::pair<std::string, std::string>>;

    // One request and, once it has ended, its result.
    class WWWInfo {
    public:
        WWWType type = WWWType::newWWW1;
        std::string url;
        std::string etag;       // newWWW7: sent as "If-None-Match"
        Engine::Hash128 hash;   // LoadFromCacheOrDownload1: the version asked for
        // LoadFromCacheOrDownload1: the bundle's size as its manifest gives it; 0 when unknown.
        std::uint64_t expectedSize = 0;
        // newWWW5: the body's fields; newWWW6: the form.
        Form fields;
        // LoadFromCacheOrDownload2: the version number and the CRC-32 the bytes must have (0: none).
        std::uint32_t version = 0;
        std::uint32_t crc = 0;
        float startTime = 0.0f; // real time of registration
        bool started = false;
        // Real time at which downloaded bytes were last seen to grow; below 0 until first looked at.
        float lastActivityTime = -1.0f;
        // Restarts after a stall.
        int retryCount = 0;

        // The request has been sent and has ended (or failed).
        bool isDone() const { return done_; }
        // The bundle of a bundle request, else a bundle opened from the downloaded bytes; none
        // without a result or when the bytes are not a bundle.
        std::shared_ptr<Engine::AssetBundle> assetBundle();
        // The downloaded bytes; none without a reply body.
        const std::vector<std::uint8_t>* downloadedBytes() const { return hasBody_ ? &bytes_ : nullptr; }
        // The downloaded text; a fixed placeholder for bundle requests.
        std::optional<std::string> text() const;
        // The manager's own error text when set, else the transfer's; none when it succeeded.
        std::optional<std::string> error() const;
        // The reply headers (names lower-cased); none without a reply.
        std::optional<std::map<std::string, std::string>> responseHeaders() const;
        // The reply's status; 0 without a reply and once released.
        long responseCode() const { return released_ ? 0 : status_; }
        // Served from the device's bundle cache without a download.
        bool fromCache() const { return fromCache_; }
        // The fraction of the reply received, 0 to 1: of the expected size when one was given,
        // else of the reply's announced length; 0 while neither is known, 1 once ended.
        float progress() const;
        // The downloaded picture when the reply is one (PNG or JPEG), else none.
        std::shared_ptr<Engine::Texture> texture() const;
        // Started, and its request neither ended nor failed.
        bool IsActive() const { return started && !done_ && !released_ && transfer_ != 0; }
        // A header for the record's request: sent with it, and with every restart.
        void SetRequestHeader(const std::string& key, const std::string& value);
        // Stops a running request; the record then ends with the error "Request aborted".
        void Abort();
        bool aborted = false;
        // "GET" or "POST", as the record's request is sent.
        const char* Kind() const;

    private:
        friend class OrvWWWManager;
        bool done_ = false;
        bool released_ = false;
        bool hasBody_ = false;
        bool fromCache_ = false;
        long status_ = 0;
        std::vector<std::uint8_t> bytes_;
        std::map<std::string, std::string> headers_;
        bool hasHeaders_ = false;
        std::string _error;
        std::shared_ptr<Engine::AssetBundle> bundle_;
        std::shared_ptr<Engine::Http::TransferProgress> progress_;
        Engine::Http::Headers extraHeaders_;
        // The transfer in flight, and the bytes it had when activity was last seen.
        Engine::Http::RequestId transfer_ = 0;
        std::uint64_t activityBytes_ = 0;
        // Bumped at each restart: a completion of an earlier transfer is ignored.
        unsigned attempt_ = 0;
    };
    using Record = std::shared_ptr<WWWInfo>;

    // A GET; with a non-empty e-tag the request carries "If-None-Match".
    Record newWWW(const std::string& url);
    Record newWWW(const std::string& url, const std::string& etag);
    // A POST of these body fields (newWWW5) or of this form (newWWW6), as one form body.
    Record newWWW(const std::string& url, const std::map<std::string, std::string>& fields);
    Record newWWW(const std::string& url, const Form& form);
    // A bundle from the device's bundle cache when that version is there, else downloaded,
    // checked against the version hash and kept in the cache. The check value is not used: the
    // version hash is the content hash. With an expected size, a reply that runs past it (by
    // more than DOWNLOAD_SIZE_MARGIN) is stopped there and the download fails.
    Record LoadFromCacheOrDownload(const std::string& url, const Engine::Hash128& hash, std::uint32_t crc = 0,
                                   std::uint64_t expectedSize = 0);
    static constexpr std::uint64_t DOWNLOAD_SIZE_MARGIN = 16 * 1024;
    // A bundle known by a version number: from the cache when that version is kept there (and
    // passes the CRC when one is given), else downloaded, checked against the CRC and kept.
    Record LoadFromCacheOrDownload(const std::string& url, std::uint32_t version, std::uint32_t crc);
    // Logs, as warnings, every registered record and every running one.
    void PrintWWWList() const;

    // WaitForWWW: waits frame by frame until the record's request has started and ended, or the
    // record is released; at once for none.
    static Engine::Routine WaitForWWWCoroutine(Record record);
    // Releases the record's result; a request still running is stopped, and one still waiting
    // for a place never starts.
    static void DestroyWWW(const Record& record);

    // Records registered and not ended, and those running.
    int QueuedCount() const { return static_cast<int>(wwwList.size()); }
    int ActiveCount() const { return static_cast<int>(activeWWWList.size()); }
    // Requests sent over the network so far (bundle cache hits and local files excluded).
    int NetworkRequestCount() const { return networkRequests_; }

    void Update() override;
    // Back from a pause: ended records leave the lists, and a running one not yet looked at
    // starts its stall clock now; one already timing keeps it, so a long pause counts as a stall.
    void OnApplicationPause(bool paused) override;

private:
    // RegisterWWW: queues a new or restarted record, and starts it when a place is free. The
    // public newWWW and LoadFromCacheOrDownload forms are the general registration by kind.
    Record Register(Record record);
    // Takes a record out of both lists when its request is gone, ended or failed; true then.
    bool DropEnded(const Record& record);
    static bool IsBundle(WWWType type) {
        return type == WWWType::LoadFromCacheOrDownload1 || type == WWWType::LoadFromCacheOrDownload2;
    }
    void Activate(const Record& record);
    void StartTransfer(const Record& record);
    void Finish(const Record& record);
    // A running download that has received nothing for WWW_TIMEOUT seconds: started again, or,
    // past the retry limit, ended with its error.
    void Stalled(const Record& record);
    static void OpenCheckedBundle(WWWInfo& record, bool keepInCache);
    // Opens a downloaded bundle of either bundle kind, checked and kept in the cache.
    static void OpenDownloadedBundle(WWWInfo& record);

    std::vector<Record> wwwList;
    std::vector<Record> activeWWWList;
    int networkRequests_ = 0;
};

} // namespace OrvCore
