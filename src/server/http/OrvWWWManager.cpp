#include "server/http/OrvWWWManager.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "core/SceneFlowManager.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/BundleCache.h"
#include "engine/platform/Files.h"
#include "engine/util/Log.h"
#include "engine/objects/Time.h"
#include "engine/util/Uri.h"
#include "engine/platform/WebRequest.h"

namespace OrvCore {

namespace {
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

void OrvWWWManager::OpenCheckedBundle(WWWInfo& r, bool keepInCache) {
    // Bytes that do not match their version hash are never opened or kept.
    if (!(Engine::Hash128::Of(r.bytes_) == r.hash)) {
        r._error = "bundle content does not match its version hash " + r.hash.ToString();
    } else {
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

std::shared_ptr<Engine::AssetBundle> OrvWWWManager::WWWInfo::assetBundle() {
    if (released_ || !done_) {
        return nullptr;
    }
    if (!bundle_ && hasBody_ && type != WWWType::LoadFromCacheOrDownload1) {
        std::string why;
        bundle_ = Engine::AssetBundle::FromBytes(bytes_, &why);
    }
    return bundle_;
}

std::optional<std::string> OrvWWWManager::WWWInfo::text() const {
    if (released_ || !done_) {
        return std::nullopt;
    }
    if (type == WWWType::LoadFromCacheOrDownload1) {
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
    const std::uint64_t total = expectedSize > 0 ? expectedSize : progress_->expected.load();
    if (total == 0) {
        return 0.0f;
    }
    return std::min(1.0f, float(double(progress_->received.load()) / double(total)));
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

OrvWWWManager::Record OrvWWWManager::newWWW(const std::string& url, const std::string& etag) {
    auto record = std::make_shared<WWWInfo>();
    record->type = etag.empty() ? WWWType::newWWW1 : WWWType::newWWW7;
    record->url = url;
    record->etag = etag;
    return Register(std::move(record));
}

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

OrvWWWManager::Record OrvWWWManager::Register(Record record) {
    record->started = false;
    record->startTime = Engine::Time::realtimeSinceStartup();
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

void OrvWWWManager::StartTransfer(const Record& record) {
    record->started = true;
    if (record->type == WWWType::LoadFromCacheOrDownload1) {
        if (auto cached = Engine::BundleCache::Read(record->url, record->hash)) {
            std::string why;
            record->bundle_ = Engine::AssetBundle::FromBytes(std::move(*cached), &why);
            record->fromCache_ = true;
            if (!record->bundle_) {
                record->_error = why;
            }
            Finish(record);
            return;
        }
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
        if (record->type == WWWType::LoadFromCacheOrDownload1 && record->_error.empty()) {
            OpenCheckedBundle(*record, true);
        }
        Finish(record);
        return;
    }
    Engine::Http::Request request;
    request.method = "GET";
    request.url = record->url;
    if (!record->etag.empty()) {
        request.headers.emplace_back("If-None-Match", record->etag);
    }
    if (record->expectedSize > 0) {
        request.maxBodyBytes = record->expectedSize + DOWNLOAD_SIZE_MARGIN;
    }
    record->progress_ = std::make_shared<Engine::Http::TransferProgress>();
    request.progress = record->progress_;
    ++networkRequests_;
    std::weak_ptr<WWWInfo> weak = record;
    Engine::Ref<OrvWWWManager> self(this);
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
        if (r->type == WWWType::LoadFromCacheOrDownload1 && r->_error.empty()) {
            OpenCheckedBundle(*r, true);
        }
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
        if (!(*it)->started) {
            Record next = *it;
            activeWWWList.push_back(next);
            StartTransfer(next);
            break;
        }
    }
}

void OrvWWWManager::Update() {
    const float now = Engine::Time::realtimeSinceStartup();
    for (std::size_t i = wwwList.size(); i-- > 0;) {
        if (i >= wwwList.size()) {
            continue;
        }
        Record r = wwwList[i];
        if (!r->started) {
            if (activeWWWList.size() < MAX_ACTIVE_WWW_COUNT) {
                activeWWWList.push_back(r);
                StartTransfer(r);
            }
            continue;
        }
        if (r->done_ || !r->progress_) {
            continue;
        }
        const std::uint64_t received = r->progress_->received.load();
        if (r->lastActivityTime < 0.0f || received != r->activityBytes_) {
            r->lastActivityTime = now;
            r->activityBytes_ = received;
        } else if (r->type != WWWType::LoadFromCacheOrDownload1 && now - r->lastActivityTime >= WWW_TIMEOUT) {
            // Bundle downloads are large and never counted as stalled.
            Stalled(r);
        }
    }
}

void OrvWWWManager::Stalled(const Record& record) {
    std::erase(activeWWWList, record);
    std::erase(wwwList, record);
    Engine::Http::Cancel(record->transfer_);
    ++record->attempt_;
    record->progress_.reset();
    SceneFlowManager* flow = SceneFlowManager::GetInstance(false, false);
    const bool inBattle = flow && flow->InBattleScene();
    if (inBattle || record->retryCount < MAX_WWW_RETRIES_FRONTEND) {
        ++record->retryCount;
        Engine::Debug::LogWarning("Restarting GET request (retries: " + std::to_string(record->retryCount) +
                                  ", url: " + record->url + ")");
        Register(record);
        return;
    }
    record->_error = "Timed out & exceeded retry limit";
    Finish(record);
}

Engine::Routine OrvWWWManager::WaitForWWWCoroutine(Record record) {
    if (!record) {
        co_return;
    }
    while (!record->started || !record->done_) {
        co_await Engine::NextFrame{};
    }
}

void OrvWWWManager::DestroyWWW(const Record& record) {
    if (!record) {
        return;
    }
    record->released_ = true;
    record->bytes_.clear();
    record->bundle_.reset();
}

} // namespace OrvCore
