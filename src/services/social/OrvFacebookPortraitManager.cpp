#include "services/social/OrvFacebookPortraitManager.h"

#include <algorithm>
#include <utility>

#include "engine/components/Render.h"
#include "engine/util/Log.h"
#include "server/HXSettings.h"
#include "server/http/OrvWWWManager.h"

namespace OrvCore {

namespace {

// The web-request pool's download: the reply's picture.
Engine::Routine PoolDownload(std::string url, OrvFacebookPortraitManager::PortraitCallback done) {
    OrvWWWManager::Record record = OrvWWWManager::Instance()->newWWW(url);
    co_await OrvWWWManager::WaitForWWWCoroutine(record);
    if (const std::optional<std::string> error = record->error()) {
        OrvWWWManager::DestroyWWW(record);
        done(nullptr, error);
        co_return;
    }
    // A reply that is no picture gives none.
    std::shared_ptr<Engine::Texture> texture = record->texture();
    OrvWWWManager::DestroyWWW(record);
    done(texture, std::nullopt);
}

} // namespace

void OrvFacebookPortraitManager::Download(const std::string& url, PortraitCallback done) {
    if (download) {
        download(url, std::move(done));
    } else if (OrvWWWManager::Instance()) {
        Instance()->StartRoutine(PoolDownload(url, std::move(done)), "PortraitDownload");
    } else {
        done(nullptr, std::string("timeout"));
    }
}

std::string OrvFacebookPortraitManager::GraphAddress() {
    return HXSettings::SOCIAL_GRAPH_URL;
}

std::vector<std::string> OrvFacebookPortraitManager::CachedIds() const {
    std::vector<std::string> ids;
    for (const Entry& e : portraitCache) {
        ids.push_back(e.facebookUserID);
    }
    return ids;
}

OrvFacebookPortraitManager::Texture OrvFacebookPortraitManager::GetCachedPortrait(const std::string& facebookUserID) {
    const auto it = std::find_if(portraitCache.begin(), portraitCache.end(),
                                 [&](const Entry& e) { return e.facebookUserID == facebookUserID; });
    if (it == portraitCache.end()) {
        return nullptr;
    }
    std::rotate(portraitCache.begin(), it, it + 1);
    return portraitCache.front().portrait;
}

void OrvFacebookPortraitManager::CachePortrait(const std::string& facebookUserID, Texture portrait) {
    if (GetCachedPortrait(facebookUserID)) {
        // The earlier picture is let go here: nothing else holds it for the cache.
        portraitCache.front().portrait = std::move(portrait);
        return;
    }
    portraitCache.insert(portraitCache.begin(), Entry{facebookUserID, std::move(portrait)});
    if (portraitCache.size() > PORTRAIT_CACHE_SIZE) {
        portraitCache.resize(PORTRAIT_CACHE_SIZE);
    }
}

void OrvFacebookPortraitManager::LoadPortrait(const std::string& facebookUserID, PortraitCallback callback,
                                              bool unloadOldestPortraitIfNecessary) {
    if (facebookUserID.empty()) {
        if (callback) {
            callback(nullptr, std::nullopt);
        }
        return;
    }
    // A held picture is served even when the cache is full: serving it evicts nothing.
    if (Texture cached = GetCachedPortrait(facebookUserID)) {
        if (callback) {
            callback(cached, std::nullopt);
        }
        return;
    }
    if (portraitCache.size() >= PORTRAIT_CACHE_SIZE && !unloadOldestPortraitIfNecessary) {
        if (callback) {
            callback(nullptr, "portrait cache is full");
        }
        return;
    }
    auto request = std::make_shared<LoadPortraitInfo>();
    request->url = GraphAddress() + facebookUserID + "/picture?type=large";
    request->facebookUserID = facebookUserID;
    request->callback = std::move(callback);
    std::erase_if(loads_, [](const Engine::RoutineHandle& h) { return !h.IsRunning(); });
    loads_.push_back(StartRoutine(LoadPortraitRoutine(std::move(request)), "LoadPortraitRoutine"));
}

Engine::Routine OrvFacebookPortraitManager::LoadPortraitRoutine(std::shared_ptr<LoadPortraitInfo> request) {
    while (loadCount >= MAX_CONCURRENT_LOADS) {
        co_await Engine::NextFrame{};
    }
    ++loadCount;
    // The count is given back however the routine ends, a cancel included.
    struct Release {
        int& count;
        ~Release() { --count; }
    } release{loadCount};
    std::weak_ptr<LoadPortraitInfo> weak = request;
    auto done = [weak](const Texture& texture, const std::optional<std::string>& error) {
        if (auto r = weak.lock()) {
            r->done = true;
            r->portrait = texture;
            r->error = error;
        }
    };
    Download(request->url, done);
    while (!request->done) {
        co_await Engine::NextFrame{};
    }
    PortraitCallback callback = std::move(request->callback);
    if (request->error) {
        Engine::Debug::Log("Could not load Facebook portrait: " + *request->error + "   url=" + request->url);
        if (callback) {
            callback(nullptr, request->error);
        }
        co_return;
    }
    if (request->portrait) {
        CachePortrait(request->facebookUserID, request->portrait);
    }
    if (callback) {
        callback(request->portrait, std::nullopt);
    }
}

void OrvFacebookPortraitManager::CancelLoad() {
    for (const Engine::RoutineHandle& h : loads_) {
        StopRoutine(h);
    }
    loads_.clear();
}

} // namespace OrvCore
