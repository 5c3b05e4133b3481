/*
 * Turns bundle file bytes into typed, cached assets, and packs assets into the same byte layout.
 * FromBytes checks the prologue and the JSON header, then keeps the bytes and a list of path, kind
 * and range entries. LoadAsset finds an entry, answers from the cache when it can, and otherwise
 * has Decode parse the entry's bytes and build the object. Templates and scene roots also go into
 * Resources under keys holding the bundle's id, which Unload may withdraw. The manifest code
 * reads, writes and queries the document that ties bundle names to hashes and dependencies.
 */
#include "engine/platform/Bundle.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <stdexcept>

#include "engine/components/AudioSource.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/platform/Files.h"
#include "engine/util/Hash.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/components/Render.h"
#include "engine/components/RenderTexture.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Runtime.h"
#include "engine/util/Unicode.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteAtlasRequests.h"

namespace Engine {

namespace {
constexpr char kMagic[8] = {'Q', 'F', 'B', 'U', 'N', 'D', 'L', 'E'};
// Eight magic bytes and a four-byte header length, so the JSON header starts at byte 12.
constexpr std::size_t kPrologue = sizeof(kMagic) + 4;
int gLiveBundles = 0;
// Each opened bundle takes the next number, and its resource keys carry it. Two bundles holding
// the same asset path, or one file opened twice, thus register under different keys.
unsigned gNextBundleId = 1;

// The file name of an asset path without its extension ("assets/x/icon.tex" gives "icon").
std::string StemOf(std::string_view path) {
    std::size_t slash = path.rfind('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Only the last dot counts, so "a.b.tex" gives "a.b". A dot in first place is part of the
    // name: ".txt" stays ".txt" instead of becoming empty.
    std::size_t dot = file.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}

// Accepts relative, slash-separated, lower-case paths only. FromBytes applies it to stored asset
// paths, and IsValidBundleName builds its narrower rule on top of it.
bool IsSafeAssetPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) {
        return false;
    }
    // Control bytes (a NUL, a line break) would cut the path short or forge lines where it is
    // logged or listed.
    if (std::any_of(path.begin(), path.end(), [](char c) {
            // The casts matter where char is signed: without them each UTF-8 byte from 0x80 up
            // would be negative, compare below 0x20 and be refused.
            return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7f;
        })) {
        return false;
    }
    std::size_t start = 0;
    // The bound is <= so that a trailing slash is caught. For "a/" the first segment is "a", start
    // becomes 2, which equals the size, and the empty segment found there fails the path.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        std::string_view segment =
            path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    // Lookups lower the path they are given before comparing, so a stored path with an upper-case
    // ASCII letter could never be matched.
    return AsciiLower(path) == path;
}

// The reference points into v, so v must outlive its use. The throw is caught in FromBytes,
// FromJson and Decode, which turn it into an error text and a null result.
const Json::Object& RequireObject(const Json::Value& v) {
    if (!v.is_object()) {
        throw std::invalid_argument("not a JSON object");
    }
    return v.as_object();
}

// The fallback stands in for a missing key only. A key that is present goes through Read, whose
// target starts at 0 and not at the fallback.
float NumberOr(const Json::Object& o, std::string_view key, float fallback) {
    const Json::Value* v = o.if_contains(key);
    if (!v) {
        return fallback;
    }
    float out = 0;
    TemplateFields::Read(*v, out);
    return out;
}

// A picture packed in an atlas the app lacks asks for that atlas, and takes its place in it when
// the atlas is delivered.
void RequestAtlasOf(const std::shared_ptr<Sprite>& sprite, const std::string& tag) {
    if (tag.empty() || SpriteAtlasRequests::IsPacked(tag)) {
        return;
    }
    // No picture until the atlas comes; a request nobody answers leaves it so.
    sprite->texture.clear();
    // The callback holds the sprite weakly, so a pending request doesn't keep a dropped picture
    // alive; if the sprite is gone when the atlas comes, nothing happens.
    SpriteAtlasRequests::Request(
        tag, [weak = std::weak_ptr<Sprite>(sprite)](std::shared_ptr<SpriteAtlasAsset> atlas) {
            std::shared_ptr<Sprite> target = weak.lock();
            if (!target || !atlas) {
                return;
            }
            // A bundle's asset names are lower-case; atlas sprites keep their authored case.
            std::shared_ptr<Sprite> packed;
            for (const auto& candidate : atlas->sprites) {
                if (candidate && AsciiLower(candidate->name) == target->name) {
                    packed = candidate;
                    break;
                }
            }
            if (!packed) {
                return;
            }
            // The fields are copied into the existing sprite instead of replacing it, so whoever
            // already holds the shared pointer sees the atlas picture. Its name is left alone.
            target->rect = packed->rect;
            target->border = packed->border;
            target->pivot = packed->pivot;
            target->pixelsPerUnit = packed->pixelsPerUnit;
            target->texture = packed->texture;
            target->color = packed->color;
            target->colorGiven = packed->colorGiven;
            target->outline = packed->outline;
        });
}

// A picture's outline: a list of [x, y] points in pixels, when given.
void ReadOutline(const Json::Object& o, Sprite& sprite) {
    const Json::Value* v = o.if_contains("outline");
    if (!v) {
        return;
    }
    // A missing outline is fine, but one of the wrong type throws, and Decode then fails the whole
    // asset.
    if (!v->is_array()) {
        throw std::invalid_argument("\"outline\" is not a list of points");
    }
    for (const Json::Value& point : v->as_array()) {
        Vector2 p;
        TemplateFields::Read(point, p);
        sprite.outline.push_back(p);
    }
}

// A picture's colour, when given: components outside 0..1 are a data error named after the
// entry, and the picture is drawn grey (a colour that is no colour).
bool ReadPictureColor(const Json::Value& v, const std::string& entry, Color& color) {
    // Reading goes into a copy, so the caller's colour changes only once all four components have
    // been checked.
    Color read = color;
    TemplateFields::Read(v, read);
    for (float c : {read.r, read.g, read.b, read.a}) {
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // caught as well. The error is logged and not thrown: the asset still loads, and true is
        // returned so the grey counts as a given colour.
        if (!(c >= 0.0f && c <= 1.0f)) {
            Debug::LogError("DATA ERROR: bundle entry " + entry + " has a \"color\" outside 0..1");
            color = Color::gray();
            return true;
        }
    }
    color = read;
    return true;
}

// A byte count: a whole number from 0 up, in the full 64-bit range.
std::optional<std::uint64_t> SizeOf(const Json::Value& v) {
    // The parser may hold a whole number as signed or unsigned, so both forms are accepted. A
    // negative number or a value of another type gives none, which the callers report as a bad
    // entry.
    if (v.is_uint64()) {
        return v.as_uint64();
    }
    if (v.is_int64() && v.as_int64() >= 0) {
        return static_cast<std::uint64_t>(v.as_int64());
    }
    return std::nullopt;
}

// Same rule as NumberOr: the fallback applies to an absent key, not to a present value.
int IntOr(const Json::Object& o, std::string_view key, int fallback) {
    const Json::Value* v = o.if_contains(key);
    if (!v) {
        return fallback;
    }
    int out = 0;
    TemplateFields::Read(*v, out);
    return out;
}

Runtime* RuntimeOrNull() {
    return Runtime::Current();
}

// Does nothing when no runtime is current, so a bundle may be unloaded after its runtime has gone.
void ForgetTemplate(const std::string& key) {
    if (RuntimeOrNull()) {
        Resources::UnregisterTemplate(key);
    }
}

// Validation runs before registration, so a document that makes it throw leaves no key behind. The
// builder owns its copy of the document and can run without the bundle's bytes. Loading at once
// gives the caller the root, or null, which the caller must answer with ForgetTemplate.
GameObject* RegisterAndLoad(const std::string& key, Json::Value doc, const std::string& templateName) {
    ComponentFactory::Validate(doc, templateName);
    Resources::RegisterTemplate(
        key, [doc = std::move(doc), templateName] { return ComponentFactory::Build(doc, templateName); });
    return Resources::Load(key);
}
} // namespace

// Works on single bytes and ignores the locale: 'A' (65) becomes 'a' (97), while the bytes of
// multi-byte UTF-8 characters pass unchanged. The length never changes.
std::string AsciiLower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return out;
}

// ---- hashes ---------------------------------------------------------------------------------------

std::string Hash128::ToString() const {
    return Hash::ToHex(bytes);
}

// Two digits make one byte, the high half first: "a3" gives 10 * 16 + 3 = 163. A wrong length or a
// bad digit gives an invalid hash.
Hash128 Hash128::Parse(std::string_view hex) {
    Hash128 h;
    if (hex.size() != 32) {
        return h;
    }
    for (std::size_t i = 0; i < 16; ++i) {
        int hi = Unicode::HexDigitValue(hex[2 * i]), lo = Unicode::HexDigitValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            // Returns a fresh hash, not h, so the bytes filled in before the bad digit don't leak
            // into the result.
            return Hash128{};
        }
        h.bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    h.isValid = true;
    return h;
}

// Takes the first half of the 32-byte digest. The result is marked valid for empty data too, since
// validity tells that a hash was made, not that there was content.
Hash128 Hash128::Of(std::span<const std::uint8_t> data) {
    auto digest = Hash::Sha256(data);
    Hash128 h;
    std::copy_n(digest.begin(), 16, h.bytes.begin());
    h.isValid = true;
    return h;
}

std::string Sha256Hex(std::span<const std::uint8_t> data) {
    return Hash::ToHex(Hash::Sha256(data));
}

// ---- kinds ----------------------------------------------------------------------------------------

namespace {
struct KindName {
    AssetKind kind;
    std::string_view name;
};
// Used in both directions, by Pack to write a kind and by FromBytes to read it, so changing a name
// here makes bundles already packed with it unreadable. Any is left out on purpose of lookup: it
// is a filter for LoadAsset and never the kind of a stored entry.
constexpr KindName kKindNames[] = {
    {AssetKind::Text, "text"},   {AssetKind::Texture, "texture"},         {AssetKind::AudioClip, "audioclip"},
    {AssetKind::Font, "font"},   {AssetKind::SpriteAtlas, "spriteatlas"}, {AssetKind::Template, "template"},
    {AssetKind::Scene, "scene"}, {AssetKind::Manifest, "manifest"},       {AssetKind::Material, "material"},
};
struct ExtensionKind {
    std::string_view extension;
    AssetKind kind;
};
// Extensions are listed in lower case with their dot, because the lookup lowers its argument and
// compares it whole. Several may share a kind, as the four text ones do.
constexpr ExtensionKind kExtensions[] = {
    {".txt", AssetKind::Text},          {".json", AssetKind::Text},
    {".bytes", AssetKind::Text},        {".xml", AssetKind::Text},
    {".tex", AssetKind::Texture},       {".clip", AssetKind::AudioClip},
    {".font", AssetKind::Font},         {".spriteatlas", AssetKind::SpriteAtlas},
    {".prefab", AssetKind::Template},   {".scene", AssetKind::Scene},
    {".manifest", AssetKind::Manifest}, {".mat", AssetKind::Material},
};
} // namespace

std::string_view AssetKindName(AssetKind kind) {
    for (const auto& k : kKindNames) {
        if (k.kind == kind) {
            return k.name;
        }
    }
    // Reached for Any, which has no row. ParseAssetKind refuses the empty name, so an entry packed
    // with that kind can't be opened.
    return {};
}

std::optional<AssetKind> ParseAssetKind(std::string_view name) {
    for (const auto& k : kKindNames) {
        if (k.name == name) {
            return k.kind;
        }
    }
    return std::nullopt;
}

// The argument must include the dot: ".PREFAB" matches, "prefab" doesn't.
std::optional<AssetKind> AssetKindForExtension(std::string_view extension) {
    std::string lower = AsciiLower(extension);
    for (const auto& e : kExtensions) {
        if (e.extension == lower) {
            return e.kind;
        }
    }
    return std::nullopt;
}

bool IsValidBundleName(std::string_view name) {
    if (!IsSafeAssetPath(name)) {
        return false;
    }
    // IsSafeAssetPath has already dealt with segments and a leading slash; this narrows the
    // characters, so letters outside ASCII, which an asset path may hold, are refused in a bundle
    // name.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == ' ' || c == '.' ||
               c == '/' || c == '-';
    });
}

// Matches the case exactly, unlike the atlas request above, which lowers the atlas name first.
// With two sprites of one name the first wins; null when there is none.
std::shared_ptr<Sprite> SpriteAtlasAsset::GetSprite(std::string_view spriteName) const {
    for (const auto& s : sprites) {
        if (s->name == spriteName) {
            return s;
        }
    }
    return nullptr;
}

// ---- manifest -------------------------------------------------------------------------------------

Hash128 AssetBundleManifest::GetAssetBundleHash(std::string_view bundleName) const {
    const Entry* e = Find(bundleName);
    return e ? e->hash : Hash128{};
}

// Names come out in the map's sorted order, not in the order of the document.
std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    for (const auto& [name, e] : bundles) {
        (void)e;
        out.push_back(name);
    }
    return out;
}

// The result doubles as the visited set, so shared and circular dependencies end: if a needs b and
// b needs a, asking for a gives just b. A dependency the manifest doesn't list is still returned,
// but has nothing to expand.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundleName) const {
    // Transitive, each once, nearest first.
    std::vector<std::string> out;
    std::vector<std::string> pending{std::string(bundleName)};
    while (!pending.empty()) {
        // Taken out before the pop because the loop below pushes to the same vector, which would
        // leave a reference to its last element dangling.
        std::string next = std::move(pending.back());
        pending.pop_back();
        if (const Entry* e = Find(next)) {
            for (const std::string& d : e->dependencies) {
                if (d != bundleName && std::find(out.begin(), out.end(), d) == out.end()) {
                    out.push_back(d);
                    pending.push_back(d);
                }
            }
        }
    }
    return out;
}

// The pointer leads into the map and holds as long as the manifest lives and the entry isn't
// erased. Adding other bundles doesn't move it.
const AssetBundleManifest::Entry* AssetBundleManifest::Find(std::string_view bundleName) const {
    auto it = bundles.find(bundleName);
    return it == bundles.end() ? nullptr : &it->second;
}

// The keys "hash", "size", "deps" and "assets" are the ones FromJson looks for, so a change to one
// must be made in both places.
std::string AssetBundleManifest::ToJson() const {
    Json::Object root;
    Json::Object list;
    for (const auto& [name, e] : bundles) {
        Json::Object entry;
        entry["hash"] = e.hash.ToString();
        entry["size"] = e.size;
        Json::Array deps, assets;
        for (const auto& d : e.dependencies) {
            deps.emplace_back(d);
        }
        for (const auto& a : e.assets) {
            assets.emplace_back(a);
        }
        entry["deps"] = std::move(deps);
        entry["assets"] = std::move(assets);
        list[name] = std::move(entry);
    }
    root["format"] = 1;
    root["bundles"] = std::move(list);
    return Json::WritePretty(root);
}

// All or nothing: one bad entry fails the whole document and no partial manifest is returned. The
// name is fixed here and not taken from a path, so it is the same whether the text came from a
// bundle or elsewhere.
std::shared_ptr<AssetBundleManifest> AssetBundleManifest::FromJson(std::string_view text,
                                                                   std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AssetBundleManifest> {
        if (error) {
            *error = "manifest: " + why;
        }
        return nullptr;
    };
    std::string parseError;
    auto doc = Json::TryParse(text, &parseError);
    if (!doc) {
        return fail(parseError);
    }
    if (!doc->is_object() || !doc->as_object().if_contains("bundles") ||
        !doc->as_object().at("bundles").is_object()) {
        return fail("no \"bundles\" object");
    }
    auto manifest = std::make_shared<AssetBundleManifest>();
    manifest->name = "AssetBundleManifest";
    try {
        for (const auto& item : doc->as_object().at("bundles").as_object()) {
            const Json::Object& o = RequireObject(item.value());
            Entry e;
            const Json::Value* hash = o.if_contains("hash");
            // A missing hash, or one that isn't a string, becomes an invalid hash, so the single
            // check below covers these cases and malformed digits alike.
            e.hash = hash && hash->is_string() ? Hash128::Parse(hash->as_string()) : Hash128{};
            if (!e.hash.isValid || !IsValidBundleName(item.key())) {
                return fail("bad entry \"" + std::string(item.key()) + "\"");
            }
            // Size, dependencies and assets are optional and stay 0 or empty when absent. A size
            // that is present must be a whole number from 0 up.
            if (const Json::Value* size = o.if_contains("size")) {
                auto bytes = SizeOf(*size);
                if (!bytes) {
                    return fail("bad size of \"" + std::string(item.key()) + "\"");
                }
                e.size = *bytes;
            }
            if (const Json::Value* v = o.if_contains("deps")) {
                TemplateFields::Read(*v, e.dependencies);
            }
            if (const Json::Value* v = o.if_contains("assets")) {
                TemplateFields::Read(*v, e.assets);
            }
            manifest->bundles.emplace(std::string(item.key()), std::move(e));
        }
    } catch (const std::exception& ex) {
        return fail(ex.what());
    }
    return manifest;
}

// ---- bundles --------------------------------------------------------------------------------------

std::shared_ptr<AssetBundle> AssetBundle::FromBytes(std::vector<std::uint8_t> bytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AssetBundle> {
        if (error) {
            *error = "bundle: " + why;
        }
        return nullptr;
    };
    if (bytes.size() < kPrologue || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        return fail("not a bundle file");
    }
    std::uint32_t headerSize = 0;
    // The length is stored with its lowest byte first, so reading starts from the last. The bytes
    // 44, 1, 0, 0 give 1 after three steps, then 1 * 256 + 44 = 300.
    for (int i = 3; i >= 0; --i) {
        headerSize = (headerSize << 8) | bytes[sizeof(kMagic) + static_cast<std::size_t>(i)];
    }
    // The subtraction can't wrap, since the size was found to be at least kPrologue above.
    if (headerSize > bytes.size() - kPrologue) {
        return fail("header runs past the end");
    }
    std::string parseError;
    auto header = Json::TryParse(
        std::string_view(reinterpret_cast<const char*>(bytes.data()) + kPrologue, headerSize), &parseError);
    if (!header) {
        return fail("header: " + parseError);
    }
    // The constructor is private, so std::make_shared can't reach it; the object is created with
    // new here, inside the class.
    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    // Entry offsets in the header count from this point, right behind the header. A 300-byte
    // header puts it at 12 + 300 = 312.
    const std::uint64_t dataStart = kPrologue + headerSize;
    const std::uint64_t dataSize = bytes.size() - dataStart;
    try {
        const Json::Object& h = RequireObject(*header);
        TemplateFields::Read(h.at("name"), bundle->name_);
        if (!h.at("assets").is_array()) {
            return fail("no asset list");
        }
        std::set<std::string, std::less<>> paths;
        for (const Json::Value& a : h.at("assets").as_array()) {
            const Json::Object& o = RequireObject(a);
            Entry e;
            TemplateFields::Read(o.at("path"), e.path);
            std::string kindName;
            TemplateFields::Read(o.at("kind"), kindName);
            auto kind = ParseAssetKind(kindName);
            const auto offset = SizeOf(o.at("offset"));
            const auto size = SizeOf(o.at("size"));
            if (!kind || !IsSafeAssetPath(e.path) || !offset || !size) {
                return fail("bad asset entry \"" + e.path + "\"");
            }
            // One asset per path: a second would shadow the first for some readers only.
            if (!paths.insert(e.path).second) {
                return fail("two assets at \"" + e.path + "\"");
            }
            e.kind = *kind;
            e.offset = *offset;
            e.size = *size;
            // Compared by subtraction because offset + size could wrap around in 64 bits and pass.
            // With 100 bytes of data, offset 90 and size 10 fit while size 11 doesn't; an empty
            // asset at offset 100 is allowed.
            if (e.offset > dataSize || e.size > dataSize - e.offset) {
                return fail("asset \"" + e.path + "\" lies outside the data");
            }
            // From here on the offset counts from the start of the file, so readers can add it
            // straight to bytes_.data(). With data starting at 312, offset 90 becomes 402.
            e.offset += dataStart;
            bundle->entries_.push_back(std::move(e));
        }
    } catch (const std::exception& ex) {
        return fail(std::string("header: ") + ex.what());
    }
    bundle->bytes_ = std::move(bytes);
    bundle->id_ = gNextBundleId++;
    ++gLiveBundles;
    return bundle;
}

// An unopenable file and malformed content both give null; the text in *error tells them apart.
std::shared_ptr<AssetBundle> AssetBundle::FromFile(const std::string& path, std::string* error) {
    std::optional<std::vector<std::uint8_t>> bytes = Files::TryReadAllBytes(path);
    if (!bytes) {
        if (error) {
            *error = "bundle: cannot open " + path;
        }
        return nullptr;
    }
    return FromBytes(std::move(*bytes), error);
}

AssetBundle::~AssetBundle() {
    // Unload has already taken this bundle off the count and cleared alive_, so the test keeps it
    // from being taken off twice.
    if (alive_) {
        --gLiveBundles;
    }
}

int AssetBundle::LiveCount() {
    return gLiveBundles;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) {
        out.push_back(e.path);
    }
    return out;
}

// An exact path wins over a bare file name. The pointer leads into entries_, which isn't changed
// once FromBytes has returned.
const AssetBundle::Entry* AssetBundle::FindEntry(std::string_view assetPath) const {
    std::string lower = AsciiLower(assetPath);
    for (const Entry& e : entries_) {
        if (e.path == lower) {
            return &e;
        }
    }
    // By file name without extension: the manifest bundle's "AssetBundleManifest".
    if (lower.find('/') == std::string::npos && lower.find('.') == std::string::npos) {
        for (const Entry& e : entries_) {
            if (StemOf(e.path) == lower) {
                return &e;
            }
        }
    }
    return nullptr;
}

bool AssetBundle::Contains(std::string_view assetPath) const {
    return alive_ && FindEntry(assetPath) != nullptr;
}

// The alive_ test comes first because Unload empties bytes_ but leaves entries_ in place, so the
// offsets would point at nothing. The bytes are copied, so the result outlives the bundle.
std::optional<std::string> AssetBundle::ReadRaw(std::string_view assetPath) const {
    const Entry* e = alive_ ? FindEntry(assetPath) : nullptr;
    if (!e) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(bytes_.data()) + e->offset, e->size);
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view assetPath, AssetKind kind) {
    if (!alive_) {
        return nullptr;
    }
    // A missing asset or one of another kind gives null quietly; only a failed decode is logged.
    const Entry* e = FindEntry(assetPath);
    if (!e || (kind != AssetKind::Any && e->kind != kind)) {
        return nullptr;
    }
    // The cache is keyed by the stored path, so asking by full path, in other case or by bare name
    // gives the same object.
    if (auto it = loaded_.find(e->path); it != loaded_.end()) {
        // A template lives in one runtime; a bundle that outlived it builds it again.
        auto* t = dynamic_cast<TemplateAsset*>(it->second.get());
        if (!t || t->root) {
            return it->second;
        }
        loaded_.erase(it);
    }
    std::string error;
    std::shared_ptr<Asset> asset = Decode(*e, &error);
    if (!asset) {
        Debug::LogError("bundle " + name_ + ": " + error);
        return nullptr;
    }
    // Only successes are kept. An asset that failed is decoded again, and logged again, on the
    // next request.
    loaded_[e->path] = asset;
    return asset;
}

// Builds a new object on each call, and caching is left to LoadAsset. On null, *error must hold
// the reason. Exceptions thrown while an object is built end here, so none of them reaches the
// caller of LoadAsset.
std::shared_ptr<Asset> AssetBundle::Decode(const Entry& entry, std::string* error) {
    std::string_view raw(reinterpret_cast<const char*>(bytes_.data()) + entry.offset, entry.size);
    std::string assetName = StemOf(entry.path);
    // Text returns before the JSON parse below, since its bytes can be anything. Even a .json
    // asset is handed over as raw text without being checked.
    if (entry.kind == AssetKind::Text) {
        auto a = std::make_shared<TextAsset>();
        a->name = assetName;
        a->text = std::string(raw);
        return a;
    }
    std::string parseError;
    auto doc = Json::TryParse(raw, &parseError);
    if (!doc) {
        *error = "asset \"" + entry.path + "\": " + parseError;
        return nullptr;
    }
    try {
        switch (entry.kind) {
        case AssetKind::Texture: {
            const Json::Object& o = RequireObject(*doc);
            auto a = std::make_shared<TextureAsset>();
            a->name = assetName;
            // A picture read from a bundle is a plain 2D texture, so code that asks for one finds it.
            a->texture = std::make_shared<Texture2D>(IntOr(o, "width", 0), IntOr(o, "height", 0),
                                                     TextureFormat::RGBA32, false);
            a->texture->name = assetName;
            if (const Json::Value* v = o.if_contains("color")) {
                a->texture->colorGiven = ReadPictureColor(*v, entry.path, a->texture->color);
            }
            // The sprite covers the full texture and refers to it by name, with the same colour.
            // The atlas request must come after these lines, because it clears that name until the
            // atlas is delivered.
            a->sprite = Sprite::Create(assetName, {float(a->texture->width), float(a->texture->height)});
            a->sprite->texture = assetName;
            a->sprite->color = a->texture->color;
            a->sprite->colorGiven = a->texture->colorGiven;
            ReadOutline(o, *a->sprite);
            if (const Json::Value* v = o.if_contains("atlas")) {
                std::string atlasTag;
                TemplateFields::Read(*v, atlasTag);
                RequestAtlasOf(a->sprite, atlasTag);
            }
            return a;
        }
        case AssetKind::AudioClip: {
            const Json::Object& o = RequireObject(*doc);
            auto a = std::make_shared<AudioClipAsset>();
            a->name = assetName;
            a->clip = std::make_shared<AudioClip>();
            a->clip->name = assetName;
            // Only the length, channel count and frequency are read here; absent keys give 0, 1
            // and 44100.
            a->clip->length = NumberOr(o, "length", 0.0f);
            a->channels = IntOr(o, "channels", 1);
            a->frequency = IntOr(o, "frequency", 44100);
            return a;
        }
        case AssetKind::Font: {
            const Json::Object& o = RequireObject(*doc);
            auto a = std::make_shared<FontAsset>();
            a->name = assetName;
            // The asset's own name serves as the face unless the document gives one.
            a->face = assetName;
            if (const Json::Value* v = o.if_contains("face")) {
                TemplateFields::Read(*v, a->face);
            }
            if (const Json::Value* v = o.if_contains("fallbacks")) {
                TemplateFields::Read(*v, a->fallbacks);
            }
            return a;
        }
        case AssetKind::SpriteAtlas: {
            const Json::Object& o = RequireObject(*doc);
            auto a = std::make_shared<SpriteAtlasAsset>();
            a->name = assetName;
            // A missing "sprites" list gives an empty atlas, not an error, while a sprite without
            // a usable entry fails the atlas as a whole.
            if (const Json::Value* list = o.if_contains("sprites"); list && list->is_array()) {
                for (const Json::Value& s : list->as_array()) {
                    const Json::Object& so = RequireObject(s);
                    std::string spriteName;
                    TemplateFields::Read(so.at("name"), spriteName);
                    auto sprite =
                        Sprite::Create(spriteName, {NumberOr(so, "width", 0), NumberOr(so, "height", 0)});
                    // Each sprite names the atlas as its texture, and a delivered request copies
                    // that name to the waiting picture.
                    sprite->texture = assetName;
                    if (const Json::Value* v = so.if_contains("color")) {
                        sprite->colorGiven = ReadPictureColor(*v, entry.path + " " + spriteName, sprite->color);
                    }
                    ReadOutline(so, *sprite);
                    a->sprites.push_back(std::move(sprite));
                }
            }
            return a;
        }
        case AssetKind::Template: {
            auto a = std::make_shared<TemplateAsset>();
            a->name = assetName;
            // For bundle 7 this is "bundle#7/" and the entry's path. A template built again after
            // its runtime has gone uses the same key.
            a->resourceKey = "bundle#" + std::to_string(id_) + "/" + entry.path;
            GameObject* root = RegisterAndLoad(a->resourceKey, std::move(*doc), entry.path);
            if (!root) {
                *error = "template \"" + entry.path + "\" could not be built";
                ForgetTemplate(a->resourceKey);
                return nullptr;
            }
            a->root = root;
            // Recorded only after the build has succeeded, so Unload withdraws keys that were
            // really registered.
            resourceKeys_.push_back(a->resourceKey);
            return a;
        }
        case AssetKind::Scene: {
            const Json::Object& o = RequireObject(*doc);
            auto a = std::make_shared<SceneAsset>();
            a->name = assetName;
            const Json::Value* roots = o.if_contains("roots");
            if (!roots || !roots->is_array()) {
                *error = "scene \"" + entry.path + "\" has no \"roots\" list";
                return nullptr;
            }
            for (std::size_t i = 0; i < roots->as_array().size(); ++i) {
                // Each root is a template of its own, and its index keeps the keys apart: the
                // first two end in "#0" and "#1".
                std::string key =
                    "bundle#" + std::to_string(id_) + "/" + entry.path + "#" + std::to_string(i);
                GameObject* root = RegisterAndLoad(key, roots->as_array()[i], entry.path);
                if (!root) {
                    // A scene is whole or absent: when a root comes back null, its key and those
                    // of the roots before it are withdrawn. The bundle's own list is filled only
                    // after the loop.
                    ForgetTemplate(key);
                    for (const auto& k : a->resourceKeys) {
                        ForgetTemplate(k);
                    }
                    *error = "scene \"" + entry.path + "\" could not be built";
                    return nullptr;
                }
                a->roots.emplace_back(root);
                a->resourceKeys.push_back(key);
            }
            resourceKeys_.insert(resourceKeys_.end(), a->resourceKeys.begin(), a->resourceKeys.end());
            return a;
        }
        case AssetKind::Manifest: {
            // FromJson takes the raw text, not the parsed document, and fills *error itself.
            auto a = AssetBundleManifest::FromJson(raw, error);
            return a;
        }
        case AssetKind::Material: {
            const Json::Object& o = RequireObject(*doc);
            std::string shaderName = "Standard";
            if (const Json::Value* v = o.if_contains("shader")) {
                TemplateFields::Read(*v, shaderName);
            }
            auto shader = Shader::Find(shaderName);
            if (!shader) {
                // A shader name not known yet is registered on the spot, so a material doesn't
                // fail for want of its shader.
                shader = Shader::Register(shaderName);
            }
            auto a = std::make_shared<MaterialAsset>();
            a->name = assetName;
            a->material = std::make_shared<Material>(shader);
            a->material->name = assetName;
            if (const Json::Value* colors = o.if_contains("colors"); colors && colors->is_object()) {
                for (const auto& kv : colors->as_object()) {
                    Color c = Color::white();
                    TemplateFields::Read(kv.value(), c);
                    a->material->SetColor(std::string(kv.key()), c);
                }
            }
            return a;
        }
        default:
            break;
        }
    } catch (const TemplateError& ex) {
        *error = ex.what();
        // A template error is passed on as it stands; other exceptions get the asset's path put in
        // front.
        return nullptr;
    } catch (const std::exception& ex) {
        *error = "asset \"" + entry.path + "\": " + ex.what();
        return nullptr;
    }
    *error = "asset \"" + entry.path + "\" has no reader";
    return nullptr;
}

// A second call does nothing. Afterwards Contains, ReadRaw and LoadAsset find nothing, though
// GetAllAssetNames still lists the paths.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!alive_) {
        return;
    }
    alive_ = false;
    --gLiveBundles;
    if (unloadAllLoadedObjects) {
        // Without the flag the templates stay registered, and as the key list is cleared below,
        // this bundle can't withdraw them later.
        for (const std::string& key : resourceKeys_) {
            ForgetTemplate(key);
        }
    }
    resourceKeys_.clear();
    // Drops the bundle's own share of each asset; those held elsewhere live on.
    loaded_.clear();
    bytes_.clear();
    // clear() alone keeps the capacity, so this asks for the file's memory to be given back.
    bytes_.shrink_to_fit();
}

// Nothing is checked here: paths must already be lower-case, relative and unique, and kinds other
// than Any, or FromBytes will refuse the result.
std::vector<std::uint8_t> AssetBundle::Pack(const std::string& bundleName,
                                            const std::vector<PackEntry>& entries) {
    Json::Object header;
    header["format"] = 1;
    header["name"] = bundleName;
    Json::Array list;
    std::string data;
    for (const PackEntry& e : entries) {
        Json::Object a;
        a["path"] = e.path;
        a["kind"] = std::string(AssetKindName(e.kind));
        // The offset is the length of the data so far, taken before the bytes are appended: assets
        // of 5 and 3 bytes get offsets 0 and 5.
        a["offset"] = static_cast<std::uint64_t>(data.size());
        a["size"] = static_cast<std::uint64_t>(e.bytes.size());
        list.emplace_back(std::move(a));
        data += e.bytes;
    }
    header["assets"] = std::move(list);
    std::string headerText = Json::Write(header);
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof(kMagic));
    auto size = static_cast<std::uint32_t>(headerText.size());
    // Writes the lowest byte first, matching the loop in FromBytes: 300 becomes 44, 1, 0, 0.
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
    }
    out.insert(out.end(), headerText.begin(), headerText.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

} // namespace Engine
