// Loads reward icons into sprites ahead of the moment a match shows them.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "gear/economy/RewardEntry.h"

namespace Engine {
class Image;
class Sprite;
class Texture;
} // namespace Engine

class BattleIconPreloader : public OrvCore::OrvSingleton<BattleIconPreloader> {
public:
    // Entry -> its icon's sprite (entries compare as RewardEntry does).
    std::vector<std::pair<RewardEntry, std::shared_ptr<Engine::Sprite>>> rewardEntrySpriteDict;
    // Hidden images that icons are loading into.
    std::vector<Engine::Ref<Engine::Image>> busyImages;
    std::vector<RewardEntry> loadingRewardEntries;
    // How an entry's icon is loaded into an image: the entry's own loader unless replaced.
    using TextureLoader = std::function<void(RewardEntry&, Engine::Image*, ItemTextureCallback, std::any)>;
    static TextureLoader& LoadTexture();

    // Starts loading the entry's icon; nothing for no entry or one already loading.
    void CacheRewardEntrySprite(const RewardEntry* entry);
    // The stored sprite, or none.
    std::shared_ptr<Engine::Sprite> GetCachedRewardEntrySprite(const RewardEntry* entry) const;
    bool IsLoading() const { return !busyImages.empty(); }
    // Destroys the images in use; stored sprites and the loading list stay.
    void Clear();
    // A hidden, disabled image under the preloader, listed as busy.
    Engine::Image* AllocateImage();

private:
    void OnLoaded(const std::shared_ptr<Engine::Texture>& texture, const RewardEntry& entry,
                  Engine::Image* image);
    bool IsEntryLoading(const RewardEntry& entry) const;
};
