/*
 * Keeps a list of reward icons as sprites, filled by loads that may finish later. A request notes
 * the entry as loading, gives the loader a hidden image to work on, and passes the entry and image
 * along as the load's parameter. When the load answers, the image is destroyed, the entry leaves
 * the loading list and a sprite built from the texture is stored. Lookups read only the stored
 * sprites, so they give none until a load has succeeded.
 */
#include "battle/ui/BattleIconPreloader.h"

#include <algorithm>
#include <any>
#include <string>

#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {
struct LoadParam {
    RewardEntry entry;
    Engine::Ref<Engine::Image> image;
};
} // namespace

BattleIconPreloader::TextureLoader& BattleIconPreloader::LoadTexture() {
    static TextureLoader loader = [](RewardEntry& entry, Engine::Image* image, ItemTextureCallback callback,
                                     std::any param) {
        entry.LoadItemTextureToImage(image, std::move(callback), std::move(param));
    };
    return loader;
}

bool BattleIconPreloader::IsEntryLoading(const RewardEntry& entry) const {
    return std::any_of(loadingRewardEntries.begin(), loadingRewardEntries.end(),
                       [&](const RewardEntry& loading) { return loading.Equals(&entry); });
}

// Stored sprites are not looked at here: an entry that has one is loaded again, and the new sprite
// takes the old one's place.
void BattleIconPreloader::CacheRewardEntrySprite(const RewardEntry* entry) {
    if (!entry || IsEntryLoading(*entry)) {
        return;
    }
    Engine::Image* image = AllocateImage();
    // Listed before the loader runs, because a loader may answer at once: OnLoaded would then find
    // nothing to remove, and an entry added afterwards would stay listed and block later requests.
    loadingRewardEntries.push_back(*entry);
    RewardEntry loading = *entry;
    // A load can finish after the preloader is gone (the scene unloaded): it then finds no one.
    Engine::Ref<BattleIconPreloader> self(this);
    LoadTexture()(
        loading, image,
        [self](const std::string&, const std::shared_ptr<Engine::Texture>& texture, const std::any& param) {
            // The pointer form of any_cast gives null on another type instead of throwing.
            const auto* load = std::any_cast<LoadParam>(&param);
            if (self && load) {
                self->OnLoaded(texture, load->entry, load->image.Get());
            }
        },
        LoadParam{*entry, Engine::Ref<Engine::Image>(image)});
}

void BattleIconPreloader::OnLoaded(const std::shared_ptr<Engine::Texture>& texture, const RewardEntry& entry,
                                   Engine::Image* image) {
    // Empty when Clear has destroyed the image meanwhile; the sprite is still stored.
    if (image) {
        busyImages.erase(std::remove_if(busyImages.begin(), busyImages.end(),
                                        [&](const Engine::Ref<Engine::Image>& busy) {
                                            return busy.Get() == image || !busy;
                                        }),
                         busyImages.end());
        Engine::Object::Destroy(image->gameObject());
    }
    const auto loading = std::find_if(loadingRewardEntries.begin(), loadingRewardEntries.end(),
                                      [&](const RewardEntry& e) { return e.Equals(&entry); });
    if (loading != loadingRewardEntries.end()) {
        loadingRewardEntries.erase(loading);
    }
    // A failed load has already given up its image and its place in the loading list, so the entry
    // can be requested again. A sprite stored earlier stays.
    if (!texture) {
        return;
    }
    std::shared_ptr<Engine::Sprite> sprite =
        Engine::Sprite::Create(texture->name, {float(texture->width), float(texture->height)}, {}, 100.0f);
    sprite->rect = Engine::Rect(0, 0, float(texture->width), float(texture->height));
    sprite->pivot = {0.5f, 0.5f};
    sprite->texture = texture->name;
    sprite->color = texture->color;
    sprite->colorGiven = texture->colorGiven;
    // Replaces in place, so an entry has at most one sprite.
    for (auto& [stored, storedSprite] : rewardEntrySpriteDict) {
        if (stored.Equals(&entry)) {
            storedSprite = std::move(sprite);
            return;
        }
    }
    rewardEntrySpriteDict.emplace_back(entry, std::move(sprite));
}

std::shared_ptr<Engine::Sprite>
BattleIconPreloader::GetCachedRewardEntrySprite(const RewardEntry* entry) const {
    if (!entry) {
        return nullptr;
    }
    for (const auto& [stored, sprite] : rewardEntrySpriteDict) {
        if (stored.Equals(entry)) {
            return sprite;
        }
    }
    return nullptr;
}

void BattleIconPreloader::Clear() {
    for (const auto& image : busyImages) {
        if (image) {
            Engine::Object::Destroy(image->gameObject());
        }
    }
    // IsLoading is false from here on, even if loads are still under way.
    busyImages.clear();
}

Engine::Image* BattleIconPreloader::AllocateImage() {
    Engine::GameObject* go = Engine::GameObject::Create("BattleIconPreloaderDummyImage", transform());
    // Inactive, disabled, far away and scaled to zero: the image only receives a texture and must
    // not appear.
    go->SetActive(false);
    go->AddComponent<Engine::RectTransform>();
    go->transform()->SetPosition({-9999, -9999, 9999});
    go->transform()->SetLocalScale(Engine::Vector3::zero());
    auto* image = go->AddComponent<Engine::Image>();
    image->SetEnabled(false);
    busyImages.emplace_back(image);
    return image;
}
