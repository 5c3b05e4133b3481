// Asset bundles in our own container format (see Bundle.md beside this file): a bundle holds
// assets under lower-case asset paths with their extensions, each of a known kind; a manifest
// bundle maps bundle names to 128-bit content hashes, dependencies and asset lists.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/Object.h"

namespace Engine {

class GameObject;
class Texture;
class Sprite;
class Material;
struct AudioClip;

// A 128-bit version hash: the first 16 bytes of the SHA-256 of a bundle file.
struct Hash128 {
    std::array<std::uint8_t, 16> bytes{};
    bool isValid = false;

    // 32 lower-case hex digits; all zeros for an invalid hash.
    std::string ToString() const;
    // A hash from 32 hex digits; invalid for anything else.
    static Hash128 Parse(std::string_view hex);
    // The version hash of a file's bytes.
    static Hash128 Of(std::span<const std::uint8_t> data);
    bool operator==(const Hash128& other) const = default;
};

// The SHA-256 of data, 64 lower-case hex digits.
std::string Sha256Hex(std::span<const std::uint8_t> data);

enum class AssetKind {
    Any,
    Text,
    Texture,
    AudioClip,
    Font,
    SpriteAtlas,
    Template,
    Scene,
    Manifest,
    Material
};

// The kind's name in a bundle's asset list ("text", "texture", ...); none for Any.
std::string_view AssetKindName(AssetKind kind);
std::optional<AssetKind> ParseAssetKind(std::string_view name);

// Something loaded from a bundle. Its name is the asset's file name without extension.
class Asset {
public:
    virtual ~Asset() = default;
    std::string name;
    virtual AssetKind kind() const = 0;
};

class TextAsset final : public Asset {
public:
    std::string text;
    AssetKind kind() const override { return AssetKind::Text; }
};

// A texture with the sprite that shows all of it.
class TextureAsset final : public Asset {
public:
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Sprite> sprite;
    AssetKind kind() const override { return AssetKind::Texture; }
};

class AudioClipAsset final : public Asset {
public:
    std::shared_ptr<AudioClip> clip;
    int channels = 1;
    int frequency = 44100;
    AssetKind kind() const override { return AssetKind::AudioClip; }
};

// A font: its face name and the fonts tried for glyphs it lacks, in order.
class FontAsset final : public Asset {
public:
    std::string face;
    std::vector<std::string> fallbacks;
    AssetKind kind() const override { return AssetKind::Font; }
};

// Sprites packed together, found by name.
class SpriteAtlasAsset final : public Asset {
public:
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::shared_ptr<Sprite> GetSprite(std::string_view spriteName) const;
    AssetKind kind() const override { return AssetKind::SpriteAtlas; }
};

// A material: its shader and the colours it sets (a track's sky, for one).
class MaterialAsset final : public Asset {
public:
    std::shared_ptr<Material> material;
    AssetKind kind() const override { return AssetKind::Material; }
};

// An object template: a registered resource built by the component factory on first load.
class TemplateAsset final : public Asset {
public:
    Ref<GameObject> root;
    // The resource key the template is registered under.
    std::string resourceKey;
    AssetKind kind() const override { return AssetKind::Template; }
};

// The content of a scene: templates of its root objects, in order.
class SceneAsset final : public Asset {
public:
    std::vector<Ref<GameObject>> roots;
    std::vector<std::string> resourceKeys;
    AssetKind kind() const override { return AssetKind::Scene; }
};

// The manifest of a folder of bundles.
class AssetBundleManifest final : public Asset {
public:
    struct Entry {
        Hash128 hash;
        std::uint64_t size = 0;
        std::vector<std::string> dependencies;
        std::vector<std::string> assets;
    };
    std::map<std::string, Entry, std::less<>> bundles;

    // The bundle's hash; invalid when the manifest does not list it.
    Hash128 GetAssetBundleHash(std::string_view bundleName) const;
    std::vector<std::string> GetAllAssetBundles() const;
    std::vector<std::string> GetAllDependencies(std::string_view bundleName) const;
    const Entry* Find(std::string_view bundleName) const;
    AssetKind kind() const override { return AssetKind::Manifest; }

    // The manifest's JSON document, as the packer writes it.
    std::string ToJson() const;
    // None, with the reason in *error, when the text is not a manifest document.
    static std::shared_ptr<AssetBundleManifest> FromJson(std::string_view text, std::string* error = nullptr);
};

// One opened bundle file. Shared by whoever loaded it; Unload makes it dead for everyone.
class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    struct Entry {
        std::string path; // lower-case asset path with extension
        AssetKind kind = AssetKind::Text;
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
    };

    // Opens a bundle from its file bytes. None, with the reason in *error, for bytes that are not
    // a well-formed bundle (every entry must lie inside the data, paths must be lower-case and
    // relative). name, when given, is what the bundle is known by; else its own stored name.
    static std::shared_ptr<AssetBundle> FromBytes(std::vector<std::uint8_t> bytes,
                                                  std::string* error = nullptr);
    static std::shared_ptr<AssetBundle> FromFile(const std::string& path, std::string* error = nullptr);

    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    const std::string& name() const { return name_; }
    bool IsAlive() const { return alive_; }
    // The asset paths, in stored order.
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(std::string_view assetPath) const;

    // The asset at that path (case-blind, extension included), or whose file name without
    // extension is assetName ("AssetBundleManifest"). Loaded once, then shared. None when missing,
    // of another kind than asked, unreadable (logged), or the bundle is dead.
    std::shared_ptr<Asset> LoadAsset(std::string_view assetPath, AssetKind kind = AssetKind::Any);
    template <class T> std::shared_ptr<T> LoadAsset(std::string_view assetPath) {
        return std::dynamic_pointer_cast<T>(LoadAsset(assetPath, AssetKind::Any));
    }
    // The raw bytes of an asset, none when missing.
    std::optional<std::string> ReadRaw(std::string_view assetPath) const;

    // Releases the bundle. With unloadAllLoadedObjects the assets loaded from it are released too
    // (templates are destroyed); else they stay usable by those who hold them.
    void Unload(bool unloadAllLoadedObjects);

    // Live bundles, for tests and the memory manager.
    static int LiveCount();

    // Packs assets into bundle file bytes; deterministic for the same input.
    struct PackEntry {
        std::string path;
        AssetKind kind;
        std::string bytes;
    };
    static std::vector<std::uint8_t> Pack(const std::string& bundleName,
                                          const std::vector<PackEntry>& entries);

private:
    AssetBundle() = default;
    const Entry* FindEntry(std::string_view assetPath) const;
    std::shared_ptr<Asset> Decode(const Entry& entry, std::string* error);

    std::string name_;
    std::vector<std::uint8_t> bytes_;
    std::vector<Entry> entries_;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> loaded_;
    std::vector<std::string> resourceKeys_; // templates registered from this bundle
    bool alive_ = true;
    unsigned id_ = 0;
};

// ASCII letters lowered, other bytes kept: bundle names and asset paths compare this way.
std::string AsciiLower(std::string_view text);

// The asset kind an extension stands for in a bundle ("prefab" for ".prefab"); none when unknown.
std::optional<AssetKind> AssetKindForExtension(std::string_view extension);
// Whether a bundle name is safe as a URL path and a cache key: lower-case letters, digits and
// "_ ./-", no empty, "." or ".." segment, no leading "/".
bool IsValidBundleName(std::string_view name);

} // namespace Engine
