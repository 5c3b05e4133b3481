// Profile pictures of any social user, kept in a most-recently-used cache of PORTRAIT_CACHE_SIZE
// pictures, with at most MAX_CONCURRENT_LOADS downloads at a time. A picture the cache holds is
// always served; a replaced or evicted picture is let go at once.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Routine.h"

namespace Engine {
class Texture;
}

namespace OrvCore {

class OrvFacebookPortraitManager : public OrvSingleton<OrvFacebookPortraitManager> {
public:
    static constexpr int MAX_CONCURRENT_LOADS = 3;
    static constexpr std::size_t PORTRAIT_CACHE_SIZE = 100;

    using Texture = std::shared_ptr<Engine::Texture>;
    // The picture, or none with the error text.
    using PortraitCallback = std::function<void(const Texture& portrait, const std::optional<std::string>& error)>;
    // Fetches a picture's bytes as a texture; calls done once, on the main thread.
    using Downloader = std::function<void(const std::string& url, PortraitCallback done)>;

    // The picture download; the web-request pool's unless replaced (tests).
    static inline Downloader download;
    // Downloads through the replacement when set, else through the web-request pool.
    static void Download(const std::string& url, PortraitCallback done);
    // The graph service's address for pictures ("social_graph_url" of the settings).
    static std::string GraphAddress();

    // A cached picture at once; else a download when there is room or the oldest may go; else
    // the error "portrait cache is full". An empty id gets (none, none).
    void LoadPortrait(const std::string& facebookUserID, PortraitCallback callback, bool unloadOldestPortraitIfNecessary);
    // The cached picture, moved to the front; none when not cached.
    Texture GetCachedPortrait(const std::string& facebookUserID);
    // Puts the picture at the front, replacing the id's earlier picture; the oldest beyond the
    // cache's size go.
    void CachePortrait(const std::string& facebookUserID, Texture portrait);
    // Stops every download in progress; their callbacks are not called.
    void CancelLoad();
    void ClearPortraitCache() { portraitCache.clear(); }

    std::size_t CachedCount() const { return portraitCache.size(); }
    int LoadCount() const { return loadCount; }
    // The cached ids, the most recently used first.
    std::vector<std::string> CachedIds() const;

private:
    struct Entry {
        std::string facebookUserID;
        Texture portrait;
    };
    struct LoadPortraitInfo {
        std::string url;
        std::string facebookUserID;
        PortraitCallback callback;
        bool done = false;
        Texture portrait;
        std::optional<std::string> error;
    };
    Engine::Routine LoadPortraitRoutine(std::shared_ptr<LoadPortraitInfo> request);

    std::vector<Entry> portraitCache;
    int loadCount = 0;
    std::vector<Engine::RoutineHandle> loads_;
};

} // namespace OrvCore
