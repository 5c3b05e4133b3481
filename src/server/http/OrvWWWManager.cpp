/*
 * Runs web requests, bundle loads and local file reads as shared records, with at most
 * MAX_ACTIVE_WWW_COUNT of them active at a time. Each new record enters wwwList through Register;
 * it starts at once if a place in activeWWWList is free and otherwise waits for Finish or Update
 * to start it. StartTransfer answers from the bundle cache, from disk or over HTTP, and Finish
 * marks the record done and passes its place on. Update has to run every frame, since it starts
 * waiting records, removes released or aborted ones and restarts stalled transfers. Cancelling
 * raises attempt_, which makes a late reply to the old transfer count for nothing.
 */
#include "server/http/OrvWWWManager.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "core/SceneFlowManager.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/BundleCache.h"
#include "engine/platform/Files.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/objects/Time.h"
#include "engine/util/Uri.h"
#include "engine/platform/WebRequest.h"
#include "server/OrvNetwork.h"

namespace OrvCore {

namespace {
// Returned by text() for both bundle kinds, whose raw bytes are cleared once the bundle has been
// opened.
constexpr const char* kBundleText = "AssetBundle (can't access test)";

// A "file://" address or a plain path (the files packed with the app) is read from disk.
bool IsLocal(const std::string& url) {
    return url.rfind("file://", 0) == 0 || url.find("://") == std::string::npos;
}
// A file address carries its path percent-encoded; a plain path is the path itself.
std::string LocalPath(const std::string& url) {
    return url.rfind("file://", 0) == 0 ? Engine::UnescapeUriPath(url.substr(7)) : url;
}
} // namespace

static void OpenNumberedBundle(OrvWWWManager::WWWInfo& r, std::vector<std::uint8_t>& bytes, std::string& error,
                               std::shared_ptr<Engine::AssetBundle>& bundle);

// Called once the bytes have arrived without an error, from disk or from the network. For the
// other kinds it does nothing, so their body stays available to text(), texture() and
// assetBundle().
void OrvWWWManager::OpenDownloadedBundle(WWWInfo& r) {
    if (r.type == WWWType::LoadFromCacheOrDownload1) {
        OpenCheckedBundle(r, true);
    } else if (r.type == WWWType::LoadFromCacheOrDownload2) {
        OpenNumberedBundle(r, r.bytes_, r._error, r.bundle_);
        // Cleared only after the call above, which still reads these bytes to check, store and
        // open them. With hasBody_ false the record no longer claims a body.
        r.bytes_.clear();
        r.hasBody_ = false;
    }
}

void OrvWWWManager::OpenCheckedBundle(WWWInfo& r, bool keepInCache) {
    // Bytes that do not match their version hash are never opened or kept.
    if (!(Engine::Hash128::Of(r.bytes_) == r.hash)) {
        r._error = "bundle content does not match its version hash " + r.hash.ToString();
    } else {
        // Failing to store is only a warning: the bundle is still opened from the bytes in memory,
        // and a later load has to fetch it again.
        if (keepInCache && !Engine::BundleCache::StoreChecked(r.url, r.hash, r.bytes_)) {
            Engine::Debug::LogWarning("bundle cache: could not keep " + r.url);
        }
        std::string why;
        r.bundle_ = Engine::AssetBundle::FromBytes(r.bytes_, &why);
        if (!r.bundle_) {
            r._error = why;
        }
    }
    r.bytes_.clear();
    r.hasBody_ = false;
}

// A numbered bundle's bytes must carry the CRC asked for, when one was.
static void OpenNumberedBundle(OrvWWWManager::WWWInfo& r, std::vector<std::uint8_t>& bytes, std::string& error,
                        std::shared_ptr<Engine::AssetBundle>& bundle) {
    // A crc of 0 means that no check was asked for, so such bytes go straight to the cache and are
    // opened.
    if (r.crc != 0 && Engine::BundleCache::Crc32(bytes) != r.crc) {
        error = "bundle content does not match its CRC " + std::to_string(r.crc);
    } else {
        if (!Engine::BundleCache::StoreNumbered(r.url, r.version, bytes)) {
            Engine::Debug::LogWarning("bundle cache: could not keep " + r.url);
        }
        std::string why;
        bundle = Engine::AssetBundle::FromBytes(bytes, &why);
        if (!bundle) {
            error = why;
        }
    }
}

// The size a PNG or JPEG header gives; none for other bytes.
static std::optional<std::pair<int, int>> PictureSize(const std::vector<std::uint8_t>& b) {
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Reads four bytes with the highest first, as PNG stores its numbers: 00 00 02 80 gives 640.
    // The caller must have checked that at + 3 lies inside the data.
    auto be32 = [&b](std::size_t at) {
        return int((std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
                   std::uint32_t(b[at + 3]));
    };
    // The 24 bytes cover the 8-byte signature, the length and name of the IHDR chunk, and then the
    // width at 16 and the height at 20.
    if (b.size() >= 24 && std::equal(std::begin(kPng), std::end(kPng), b.begin()) && b[12] == 'I' && b[13] == 'H' &&
        b[14] == 'D' && b[15] == 'R') {
        return std::pair(be32(16), be32(20));
    }
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) {
        return std::nullopt;
    }
    // JPEG: walk the segments to the first start-of-frame one.
    std::size_t at = 2;
    // The bound keeps all reads of one step, up to at + 8, inside the data. A picture cut off
    // before its frame segment ends the loop and gives no size.
    while (at + 9 < b.size()) {
        if (b[at] != 0xFF) {
            return std::nullopt;
        }
        const std::uint8_t marker = b[at + 1];
        const std::size_t length = (std::size_t(b[at + 2]) << 8) | b[at + 3];
        // The markers C0 to CF start a frame, except C4 (Huffman tables), C8 (reserved) and CC
        // (arithmetic coding), whose payload would be misread as a size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The height comes before the width in the segment, and the pair is returned with the
            // width first. The bytes 01 E0 02 80 from at + 5 mean 480 high and 640 wide, giving
            // (640, 480).
            return std::pair(int((b[at + 7] << 8) | b[at + 8]), int((b[at + 5] << 8) | b[at + 6]));
        }
        // The length counts its own two bytes, so a smaller value is malformed and ends the walk.
        if (length < 2) {
            return std::nullopt;
        }
        // The 2 is for the marker, which the length leaves out: a segment at 2 with length 16 is
        // followed by one at 20.
        at += 2 + length;
    }
    return std::nullopt;
}

// A bundle kind already has its bundle when it is done. For a plain request the body is opened on
// the first call and kept for later ones; a body that is no bundle gives null and leaves error()
// unchanged.
std::shared_ptr<Engine::AssetBundle> OrvWWWManager::WWWInfo::assetBundle() {
    if (released_ || !done_) {
        return nullptr;
    }
    if (!bundle_ && hasBody_ && !IsBundle(type)) {
        std::string why;
        bundle_ = Engine::AssetBundle::FromBytes(bytes_, &why);
    }
    return bundle_;
}

// None while the request runs, after a release, or when no body came. The body of an HTTP error
// reply can be read too, because the callback in StartTransfer stores it before it looks at the
// status.
std::optional<std::string> OrvWWWManager::WWWInfo::text() const {
    if (released_ || !done_) {
        return std::nullopt;
    }
    if (IsBundle(type)) {
        return std::string(kBundleText);
    }
    if (!hasBody_) {
        return std::nullopt;
    }
    return std::string(bytes_.begin(), bytes_.end());
}

float OrvWWWManager::WWWInfo::progress() const {
    if (done_) {
        return 1.0f;
    }
    if (!progress_) {
        return 0.0f;
    }
    // A size given by the caller takes precedence over the one the transfer reports. With neither
    // known, progress stays 0 until the record is done.
    const std::uint64_t total = expectedSize > 0 ? expectedSize : progress_->expected.load();
    if (total == 0) {
        return 0.0f;
    }
    // The received count can pass the expected size, hence the cap: 250 of 1000 gives 0.25, and
    // 1200 of 1000 gives 1.
    return std::min(1.0f, float(double(progress_->received.load()) / double(total)));
}

// Reads only the picture's header: the texture gets the address as its name and the size, and no
// pixels are decoded here. Each call makes a new object.
std::shared_ptr<Engine::Texture> OrvWWWManager::WWWInfo::texture() const {
    if (released_ || !done_ || !hasBody_) {
        return nullptr;
    }
    const auto size = PictureSize(bytes_);
    if (!size) {
        return nullptr;
    }
    auto picture = std::make_shared<Engine::Texture>();
    picture->name = url;
    picture->width = size->first;
    picture->height = size->second;
    return picture;
}

// Header names compare without regard to case, so setting "Accept" and then "accept" leaves one
// entry with the later value. StartTransfer copies the headers when it builds the request, so a
// value set after that only reaches a restart of the record.
void OrvWWWManager::WWWInfo::SetRequestHeader(const std::string& key, const std::string& value) {
    if (released_) {
        return;
    }
    for (auto& [name, v] : extraHeaders_) {
        if (Engine::AsciiLower(name) == Engine::AsciiLower(key)) {
            v = value;
            return;
        }
    }
    extraHeaders_.emplace_back(key, value);
}

// Ends the record without the manager: it stays in both lists until Update or a resume calls
// DropEnded. Raising attempt_ makes the callback ignore a reply that still arrives, so the abort
// error is not overwritten.
void OrvWWWManager::WWWInfo::Abort() {
    if (aborted || !IsActive()) {
        return;
    }
    Engine::Http::Cancel(transfer_);
    ++attempt_;
    aborted = true;
    _error = "Request aborted";
    done_ = true;
}

const char* OrvWWWManager::WWWInfo::Kind() const {
    return type == WWWType::newWWW5 || type == WWWType::newWWW6 ? "POST" : "GET";
}

std::optional<std::string> OrvWWWManager::WWWInfo::error() const {
    if (!_error.empty()) {
        return _error;
    }
    return std::nullopt;
}

std::optional<std::map<std::string, std::string>> OrvWWWManager::WWWInfo::responseHeaders() const {
    if (released_ || !hasHeaders_) {
        return std::nullopt;
    }
    return headers_;
}

OrvWWWManager::Record OrvWWWManager::newWWW(const std::string& url) {
    return newWWW(url, std::string());
}

// A non-empty etag is sent as If-None-Match. A 304 reply is below 400 and therefore ends the
// record without an error, so a caller has to look at the status to tell it from new content.
OrvWWWManager::Record OrvWWWManager::newWWW(const std::string& url, const std::string& etag) {
    auto record = std::make_shared<WWWInfo>();
    record->type = etag.empty() ? WWWType::newWWW1 : WWWType::newWWW7;
    record->url = url;
    record->etag = etag;
    return Register(std::move(record));
}

// The fields are sent in key order, because they are copied out of a sorted map.
OrvWWWManager::Record OrvWWWManager::newWWW(const std::string& url, const std::map<std::string, std::string>& fields) {
    auto record = std::make_shared<WWWInfo>();
    record->type = WWWType::newWWW5;
    record->url = url;
    record->fields.assign(fields.begin(), fields.end());
    return Register(std::move(record));
}

OrvWWWManager::Record OrvWWWManager::newWWW(const std::string& url, const Form& form) {
    auto record = std::make_shared<WWWInfo>();
    record->type = WWWType::newWWW6;
    record->url = url;
    record->fields = form;
    return Register(std::move(record));
}

OrvWWWManager::Record OrvWWWManager::LoadFromCacheOrDownload(const std::string& url, std::uint32_t version,
                                                             std::uint32_t crc) {
    auto record = std::make_shared<WWWInfo>();
    record->type = WWWType::LoadFromCacheOrDownload2;
    record->url = url;
    record->version = version;
    record->crc = crc;
    return Register(std::move(record));
}

// Here the version hash identifies the bundle, both for the cache lookup and for the check after a
// download. A non-zero expectedSize also drives progress() and limits the body size.
OrvWWWManager::Record OrvWWWManager::LoadFromCacheOrDownload(const std::string& url,
                                                             const Engine::Hash128& hash, std::uint32_t crc,
                                                             std::uint64_t expectedSize) {
    (void)crc;
    auto record = std::make_shared<WWWInfo>();
    record->type = WWWType::LoadFromCacheOrDownload1;
    record->url = url;
    record->hash = hash;
    record->expectedSize = expectedSize;
    return Register(std::move(record));
}

// Also used by Stalled to queue a record again, so it resets the start state. A record answered
// from the cache or from disk may already be done and out of both lists when this returns.
OrvWWWManager::Record OrvWWWManager::Register(Record record) {
    record->started = false;
    record->startTime = Engine::Time::realtimeSinceStartup();
    // A negative time means that no activity has been observed yet; Update starts the stall clock
    // when it first sees the transfer.
    record->lastActivityTime = -1.0f;
    wwwList.push_back(record);
    Activate(record);
    return record;
}

void OrvWWWManager::Activate(const Record& record) {
    if (activeWWWList.size() < MAX_ACTIVE_WWW_COUNT) {
        activeWWWList.push_back(record);
        StartTransfer(record);
    }
}

// The caller must have put the record into activeWWWList first. The cache, disk and no-request
// paths call Finish before returning, so the lists may have changed when control comes back; only
// the network path ends later.
void OrvWWWManager::StartTransfer(const Record& record) {
    record->started = true;
    // A bundle the cache holds for that version is opened from there.
    std::optional<std::vector<std::uint8_t>> cached;
    if (record->type == WWWType::LoadFromCacheOrDownload1) {
        cached = Engine::BundleCache::Read(record->url, record->hash);
    } else if (record->type == WWWType::LoadFromCacheOrDownload2) {
        cached = Engine::BundleCache::ReadNumbered(record->url, record->version, record->crc);
    }
    if (cached) {
        std::string why;
        record->bundle_ = Engine::AssetBundle::FromBytes(std::move(*cached), &why);
        record->fromCache_ = true;
        if (!record->bundle_) {
            record->_error = why;
        }
        Finish(record);
        return;
    }
    // These kinds build no request: the record ends with nothing.
    if (record->type == WWWType::newWWW2 || record->type == WWWType::newWWW3 || record->type == WWWType::newWWW4) {
        Finish(record);
        return;
    }
    if (IsLocal(record->url)) {
        if (auto bytes = Engine::Files::TryReadAllBytes(LocalPath(record->url))) {
            record->bytes_ = std::move(*bytes);
            record->hasBody_ = true;
            record->status_ = 200;
        } else {
            record->_error = "Cannot read " + record->url;
        }
        // Packed bundles are kept in the cache too, as a device keeps what it read from its
        // app package, so a later start reads none of them again.
        if (record->_error.empty()) {
            OpenDownloadedBundle(*record);
        }
        Finish(record);
        return;
    }
    Engine::Http::Request request;
    request.method = record->Kind();
    request.url = record->url;
    if (request.method == "POST") {
        request.body = OrvNetwork::FormBody(record->fields);
        request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    }
    if (!record->etag.empty()) {
        request.headers.emplace_back("If-None-Match", record->etag);
    }
    for (const auto& header : record->extraHeaders_) {
        request.headers.push_back(header);
    }
    // Limits a body to the announced size plus DOWNLOAD_SIZE_MARGIN. Without an announced size
    // this code sets no limit.
    if (record->expectedSize > 0) {
        request.maxBodyBytes = record->expectedSize + DOWNLOAD_SIZE_MARGIN;
    }
    record->progress_ = std::make_shared<Engine::Http::TransferProgress>();
    request.progress = record->progress_;
    // Counts transfers handed to HTTP, restarts included; records served from the cache or from
    // disk return before this.
    ++networkRequests_;
    // The callback holds the record weakly, so a pending transfer does not keep alive a record
    // that nobody else holds.
    std::weak_ptr<WWWInfo> weak = record;
    Engine::Ref<OrvWWWManager> self(this);
    // The number is captured by value. If attempt 0 is cancelled, attempt_ becomes 1 and a late
    // reply carrying 0 is dropped, even when the same record is already running again.
    const unsigned attempt = record->attempt_;
    record->transfer_ = Engine::Http::SendAsync(std::move(request), [weak, self, attempt](const Engine::Http::Response& response) {
        Record r = weak.lock();
        if (!r || r->attempt_ != attempt || r->done_) {
            return;
        }
        r->status_ = response.status;
        if (response.HasReply()) {
            r->hasHeaders_ = true;
            for (const auto& [k, v] : response.headers) {
                // Names are stored in lower case, so readers of responseHeaders() must look them
                // up that way. Of repeated headers the last value remains.
                r->headers_[Engine::AsciiLower(k)] = v;
            }
            r->bytes_.assign(response.body.begin(), response.body.end());
            r->hasBody_ = true;
        }
        if (!response.HasReply()) {
            r->_error = response.error.empty() ? std::string("Network error") : response.error;
        } else if (response.status >= 400) {
            r->_error = "HTTP/1.1 " + std::to_string(response.status);
        }
        // The body of an error reply is not treated as a bundle, so it reaches neither the hash or
        // CRC check nor the cache.
        if (r->_error.empty()) {
            OpenDownloadedBundle(*r);
        }
        // With the manager gone there are no lists to tidy, but done_ must still be set or a
        // coroutine waiting on the record would never end.
        if (OrvWWWManager* manager = self.Get()) {
            manager->Finish(r);
        } else {
            r->done_ = true;
        }
    });
}

void OrvWWWManager::Finish(const Record& record) {
    record->done_ = true;
    std::erase(activeWWWList, record);
    std::erase(wwwList, record);
    // The newest waiting records get free places first.
    for (auto it = wwwList.rbegin(); it != wwwList.rend() && activeWWWList.size() < MAX_ACTIVE_WWW_COUNT;
         ++it) {
        if (!(*it)->started && !(*it)->released_) {
            // An own copy is needed: StartTransfer can finish a cached or local record at once,
            // and that nested Finish erases the list element that the iterator points to.
            Record next = *it;
            activeWWWList.push_back(next);
            StartTransfer(next);
            // One ended record frees one place, so one start is enough. If the started record ends
            // immediately, its own Finish starts the next, and the iterator may no longer be valid
            // here.
            break;
        }
    }
}

void OrvWWWManager::Update() {
    const float now = Engine::Time::realtimeSinceStartup();
    // The walk runs over this frame's records as they stood: a record that ends while another is
    // looked at (a bundle the cache holds ends at its start) leaves the list and would shift the
    // others under the walk, which would then miss one.
    const std::vector<Record> walked = wwwList;
    for (auto it = walked.rbegin(); it != walked.rend(); ++it) {
        const Record& r = *it;
        // Skips records that were in the copy but have left the list during this walk.
        if (std::find(wwwList.begin(), wwwList.end(), r) == wwwList.end()) {
            continue;
        }
        if (!r->started) {
            // Released before it ever started: nobody waits for it any more.
            if (r->released_) {
                std::erase(wwwList, r);
                continue;
            }
            if (activeWWWList.size() < MAX_ACTIVE_WWW_COUNT) {
                activeWWWList.push_back(r);
                StartTransfer(r);
            }
            continue;
        }
        // An ended record (an aborted one included) frees its place.
        if (DropEnded(r) || !r->progress_) {
            continue;
        }
        const std::uint64_t received = r->progress_->received.load();
        // Any change in the byte count restarts the clock. If the count stays at 4096 from second
        // 10 on, the record stalls once now - 10 reaches WWW_TIMEOUT.
        if (r->lastActivityTime < 0.0f || received != r->activityBytes_) {
            r->lastActivityTime = now;
            r->activityBytes_ = received;
        } else if (!IsBundle(r->type) && now - r->lastActivityTime >= WWW_TIMEOUT) {
            // Bundle downloads are large and never counted as stalled.
            Stalled(r);
        }
    }
}

// Takes the record out of both lists before Register adds it again, so that it is never listed
// twice. The same record object is reused, so callers holding it simply keep waiting.
void OrvWWWManager::Stalled(const Record& record) {
    std::erase(activeWWWList, record);
    std::erase(wwwList, record);
    Engine::Http::Cancel(record->transfer_);
    ++record->attempt_;
    record->progress_.reset();
    SceneFlowManager* flow = SceneFlowManager::GetInstance(false, false);
    const bool inBattle = flow && flow->InBattleScene();
    // In a battle the retries have no limit; elsewhere the record ends with an error once
    // retryCount has reached MAX_WWW_RETRIES_FRONTEND. Retries made in battle count towards that
    // limit afterwards.
    if (inBattle || record->retryCount < MAX_WWW_RETRIES_FRONTEND) {
        ++record->retryCount;
        Engine::Debug::LogWarning(std::string("Restarting ") + record->Kind() + " request (retries: " +
                                  std::to_string(record->retryCount) +
                                  ", url: " + record->url + ")");
        Register(record);
        return;
    }
    record->_error = "Timed out & exceeded retry limit";
    Finish(record);
}

// Returns true when the record has ended and was removed. It leaves a record that never started to
// Update and, unlike Finish, starts no waiting record; Update fills the place later in its walk or
// in the next frame.
bool OrvWWWManager::DropEnded(const Record& record) {
    if (!record->started || (!record->done_ && !record->released_)) {
        return false;
    }
    std::erase(activeWWWList, record);
    std::erase(wwwList, record);
    return true;
}

void OrvWWWManager::OnApplicationPause(bool paused) {
    if (paused) {
        return;
    }
    const float now = Engine::Time::realtimeSinceStartup();
    // Walks from the back, because removing entry i shifts only entries that were already visited.
    for (std::size_t i = wwwList.size(); i-- > 0;) {
        if (i >= wwwList.size()) {
            continue;
        }
        // A copy, since DropEnded erases the list element while still using the record passed to
        // it.
        Record r = wwwList[i];
        if (DropEnded(r) || !r->started) {
            continue;
        }
        if (r->lastActivityTime < 0.0f && r->progress_) {
            r->lastActivityTime = now;
            r->activityBytes_ = r->progress_->received.load();
        }
    }
}

void OrvWWWManager::PrintWWWList() const {
    auto print = [](const char* name, const std::vector<Record>& list) {
        Engine::Debug::LogWarning(std::string("OrvWWWManager ") + name + ".Count: " + std::to_string(list.size()));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const WWWInfo& r = *list[i];
            // Values are printed only for a started, unreleased record; the others show "NULL" in
            // their place.
            const bool request = r.started && !r.released_;
            auto value = [request](const std::string& text) { return request ? text : std::string("NULL"); };
            const auto bytes = r.progress_ ? r.progress_->received.load() : std::uint64_t(r.bytes_.size());
            Engine::Debug::LogWarning("   " + std::string(name) + "[" + std::to_string(i) + "]: url=" + r.url +
                                      "  type=" + std::to_string(int(r.type)) +
                                      " progress=" + value(Engine::Json::FloatText(r.progress())) +
                                      " downloadedBytes=" + value(std::to_string(bytes)) +
                                      " isDone=" + value(r.done_ ? "True" : "False") +
                                      " error=" + value(r.error().value_or("")) +
                                      " text=" + value(r.text().value_or("")));
        }
    };
    print("wwwList", wwwList);
    print("activeWWWList", activeWWWList);
}

// Takes the record by value, so the coroutine keeps it alive while it waits. A record that is
// already done ends the wait without a frame passing, and success or failure must be read from the
// record afterwards.
Engine::Routine OrvWWWManager::WaitForWWWCoroutine(Record record) {
    if (!record) {
        co_return;
    }
    // A released record's request is gone: nothing more will come for it.
    while (!record->released_ && (!record->started || !record->done_)) {
        co_await Engine::NextFrame{};
    }
}

void OrvWWWManager::DestroyWWW(const Record& record) {
    if (!record) {
        return;
    }
    // A transfer still running is stopped here: the record's place is freed at the next frame,
    // and a transfer left running past that would make more than MAX_ACTIVE_WWW_COUNT run at once.
    if (record->started && !record->done_ && record->transfer_ != 0) {
        Engine::Http::Cancel(record->transfer_);
        ++record->attempt_;
    }
    // From here on the accessors for content return nothing, while error() still answers. Only the
    // record's own reference to the bundle is dropped, so a bundle that a caller holds stays
    // alive.
    record->released_ = true;
    record->bytes_.clear();
    record->bundle_.reset();
}

} // namespace OrvCore
