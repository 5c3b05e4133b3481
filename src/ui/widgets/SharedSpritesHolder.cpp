/*
 * Turns gem types, class names and texture names into shared art and colours. Instance lookups
 * read the authored lists through At, which logs a gap and gives an empty value. The static colour
 * lookups prefer the placed holder's list and fall back silently on constant palettes, so they
 * also work with no holder. Textures requested by name go through UIAssets. Two hooks, a logo
 * lookup and a template check, are set from outside; Awake consults the check, so it has to be set
 * before the holder wakes.
 */
#include "ui/widgets/SharedSpritesHolder.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"
#include "ui/UIAssets.h"
#include "ui/widgets/LoadingODLScript.h"

// The numbers are positions in the authored gem lists and in kGemPalette, so reordering one means
// reordering all. Rainbow and combined colours land on 7, one past the palette's last entry, and
// GemColorFor relies on that to spot a gem without a colour of its own.
int SharedSpritesHolder::GetGemTypeIndex(GemType gem) {
    switch (gem) {
    case GemType::Black:
        return 0;
    case GemType::Red:
        return 1;
    case GemType::Blue:
        return 2;
    case GemType::Green:
        return 3;
    case GemType::Yellow:
        return 4;
    case GemType::Purple:
        return 5;
    case GemType::Loot:
        return 6;
    default:
        return 7;
    }
}

// Not interchangeable with the gem index: Blue is 2 there but 1 here, and Red is 1 there but 4
// here. Callers test for -1 before indexing, so a gem without a class is not logged as a gap.
int SharedSpritesHolder::GetClassIndex(GemType gem) {
    switch (gem) {
    case GemType::Black:
        return 0;
    case GemType::Blue:
        return 1;
    case GemType::Green:
        return 2;
    case GemType::Purple:
        return 3;
    case GemType::Red:
        return 4;
    case GemType::Yellow:
        return 5;
    default:
        return -1;
    }
}

Engine::GameObject* SharedSpritesHolder::LoadingIconTemplate() {
    if (HasInstance() && Instance()->LoadingIconPrefab) {
        return Instance()->LoadingIconPrefab.Get();
    }
    // Registration happens on the first call that needs the fallback and has to precede Load;
    // later calls find the template registered and skip it.
    if (!Engine::Resources::HasTemplate(LoadingODLScript::kTemplatePath)) {
        Engine::Resources::RegisterTemplate(LoadingODLScript::kTemplatePath,
                                            &LoadingODLScript::BuildTemplate);
    }
    return Engine::Resources::Load(LoadingODLScript::kTemplatePath);
}

// Kept out of the At template, so the header does not have to include the logging one.
void SharedSpritesHolder::ReportGap(int index, std::size_t size) {
    Engine::Debug::LogError("SharedSpritesHolder: no entry " + std::to_string(index) +
                            " in an authored list of " + std::to_string(size));
}

Engine::Color SharedSpritesHolder::GetGemColor(GemType gemType) const {
    switch (gemType) {
    case GemType::Black:
    case GemType::Red:
    case GemType::Blue:
    case GemType::Green:
    case GemType::Yellow:
    case GemType::Purple:
    case GemType::Loot:
        return At(GemColors, GetGemTypeIndex(gemType));
    // Rainbow's own index is 7, so the shared entry is named directly.
    case GemType::Rainbow:
        return At(GemColors, 6);
    default:
        return Engine::Color::white();
    }
}

namespace {
// Black, red, blue, green, yellow, purple and loot, by gem index; the classes' hues where they meet.
constexpr std::array<Engine::Color, 7> kGemPalette = {
    Engine::Color(0.35f, 0.35f, 0.4f), Engine::Color(0.95f, 0.25f, 0.2f), Engine::Color(0.25f, 0.55f, 1.0f),
    Engine::Color(0.3f, 0.85f, 0.35f), Engine::Color(1.0f, 0.82f, 0.2f),  Engine::Color(0.7f, 0.35f, 0.95f),
    Engine::Color(1.0f, 0.6f, 0.2f)};
} // namespace

Engine::Color SharedSpritesHolder::GemColorFor(GemType gemType) {
    // A cost of several colours (a move paid in blue and green) shows the blend of its colours.
    const unsigned bits = unsigned(gemType);
    // Clearing the lowest set bit leaves something only when two or more are set: 6 & 5 is 4, a
    // blend, while 4 & 3 is 0, a single colour. This relies on each plain colour being one bit
    // below Loot.
    if (bits < unsigned(GemType::Loot) && (bits & (bits - 1)) != 0) {
        Engine::Color sum(0, 0, 0, 0);
        float count = 0;
        // Each call below passes a single bit, which fails the blend test, so the recursion is one
        // level deep. With the palette, blue and green sum to (0.55, 1.4, 1.35) and average to
        // (0.275, 0.7, 0.675). At least two bits are set here, so count is never zero.
        for (unsigned bit = 1; bit < unsigned(GemType::Loot); bit <<= 1) {
            if (bits & bit) {
                const Engine::Color c = GemColorFor(GemType(bit));
                sum = Engine::Color(sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a);
                ++count;
            }
        }
        return Engine::Color(sum.r / count, sum.g / count, sum.b / count, sum.a / count);
    }
    // Rainbow is excepted because its index of 7 would otherwise turn it white before it could
    // take entry 6.
    if (gemType != GemType::Rainbow && GetGemTypeIndex(gemType) >= int(kGemPalette.size())) {
        return Engine::Color::white();
    }
    const std::size_t i = gemType == GemType::Rainbow ? 6 : std::size_t(GetGemTypeIndex(gemType));
    // The size is tested here instead of using At, so a short list is not logged: with five
    // authored colours, Purple (5) takes the palette's.
    if (HasInstance() && i < Instance()->GemColors.size()) {
        return Instance()->GemColors[i];
    }
    return kGemPalette[i];
}

std::string SharedSpritesHolder::GetGemTMPSpriteName(GemType gemType) {
    return "gem" + Engine::EnumToString(gemType);
}

Engine::GameObject* SharedSpritesHolder::GetGemModifierInitiateFXPrefab(GemModifier modifier) const {
    return At(gemModifierInitiateFXPrefabs, GetGemModifierIndex(modifier)).Get();
}

// The gem is ignored: entry 0 serves every type, and an empty list is logged as a gap.
Engine::GameObject* SharedSpritesHolder::GetGemModifierIdleFXPrefab(GemType) const {
    return At(gemTypeIdleFXPrefabs, 0).Get();
}

SharedSpritesHolder::SpritePtr SharedSpritesHolder::GetClassIcon(GemType gemType, bool isSmallVersion) const {
    const int index = GetClassIndex(gemType);
    return index < 0 ? nullptr : At(isSmallVersion ? ClassIconsSmall : ClassIcons, index);
}

std::shared_ptr<Engine::Material> SharedSpritesHolder::GetClassFontMaterial(GemType gemType) const {
    const int index = GetClassIndex(gemType);
    return index < 0 ? nullptr : At(ClassFontMaterials, index);
}

// Also empty when the large icon list is too short or its entry is unset, since both give a null
// icon.
std::string SharedSpritesHolder::GetTMPClassIconName(GemType gemType) const {
    const SpritePtr icon = GetClassIcon(gemType, false);
    return icon ? icon->name : std::string();
}

namespace {
// The position of a name indexes both kClassPalette and the authored classColors. It differs from
// GetClassIndex: blue is 0 here and 1 there.
constexpr std::array<const char*, 6> kClassNames = {"Acrobat", "Powerhouse", "Showboat",
                                                     "Striker", "Technician", "Trickster"};
// Blue, red, yellow, dark grey, green and purple, in the order of the names.
constexpr std::array<Engine::Color, 6> kClassPalette = {
    Engine::Color(0.25f, 0.55f, 1.0f), Engine::Color(0.95f, 0.25f, 0.2f), Engine::Color(1.0f, 0.82f, 0.2f),
    Engine::Color(0.35f, 0.35f, 0.4f), Engine::Color(0.3f, 0.85f, 0.35f), Engine::Color(0.7f, 0.35f, 0.95f)};
// The match is exact and case-sensitive: "Striker" gives 3, "striker" gives -1.
int ClassNameIndex(const std::string& name) {
    for (std::size_t i = 0; i < kClassNames.size(); ++i) {
        if (name == kClassNames[i]) {
            return int(i);
        }
    }
    return -1;
}
} // namespace

// The output is written on every path. Unlike ClassColorFor, a known class missing from the
// authored list is logged and gets a default colour, not the palette's.
void SharedSpritesHolder::ClassColorAssign(const std::string& wrestlerClassName,
                                           Engine::Color& classColor) const {
    const int i = ClassNameIndex(wrestlerClassName);
    classColor = i < 0 ? Engine::Color::clear() : At(classColors, i);
}

Engine::Color SharedSpritesHolder::ClassColorFor(const std::string& wrestlerClassName) {
    const int i = ClassNameIndex(wrestlerClassName);
    if (i < 0) {
        return Engine::Color::clear();
    }
    if (HasInstance() && std::size_t(i) < Instance()->classColors.size()) {
        return Instance()->classColors[std::size_t(i)];
    }
    return kClassPalette[std::size_t(i)];
}

namespace {
// A function-local static is built on first use, so the setter works even when called during
// another file's static initialisation.
SharedSpritesHolder::CategoryLogoLookup& CategoryLogos() {
    static SharedSpritesHolder::CategoryLogoLookup lookup;
    return lookup;
}
} // namespace

namespace {
SharedSpritesHolder::GemModifierIconCheck& GemModifierIconChecks() {
    static SharedSpritesHolder::GemModifierIconCheck check;
    return check;
}
} // namespace

// Replaces the previous check; an empty function turns checking off. Templates already accepted by
// Awake are not tested again.
void SharedSpritesHolder::SetGemModifierIconCheck(GemModifierIconCheck check) {
    GemModifierIconChecks() = std::move(check);
}

void SharedSpritesHolder::SetCategoryLogoLookup(CategoryLogoLookup lookup) {
    CategoryLogos() = std::move(lookup);
}

// Here n follows the gem index order, not the class order. For n = 1 and style "Retro",
// "Color_Red" is looked up and "_R" is appended to its logo.
std::string SharedSpritesHolder::GetClassIconNameFromEra(int n, const std::string& style) {
    static constexpr std::array<const char*, 6> kCategories = {"Color_Black", "Color_Red",    "Color_Blue",
                                                               "Color_Green", "Color_Yellow", "Color_Purple"};
    if (n < 0 || n >= int(kCategories.size())) {
        return {};
    }
    const CategoryLogoLookup& lookup = CategoryLogos();
    // Calling an empty std::function throws, so an unset lookup is treated as an unknown category
    // and ends in the same warning.
    const std::optional<std::string> logo = lookup ? lookup(kCategories[std::size_t(n)]) : std::nullopt;
    if (!logo) {
        // The six rows are part of the data; without one there is no icon to name.
        Engine::Debug::LogWarning(std::string("No character category ") + kCategories[std::size_t(n)]);
        return {};
    }
    std::string name = *logo;
    // front() on an empty string is undefined, hence the test.
    if (!style.empty()) {
        name += "_";
        name += style.front();
    }
    return name;
}

// When no name can be formed, nothing is loaded and the image is left as it was.
void SharedSpritesHolder::SetClassGemSpriteODL(Engine::Image* image, int n, const std::string& style) {
    const std::string name = GetClassIconNameFromEra(n, style);
    if (!name.empty()) {
        UIAssets::Current().LoadLooseTextureToImage(name, image, {}, {});
    }
}

Engine::Color SharedSpritesHolder::GetQuestStarColor(const std::string& type) const {
    return At(QuestStarColors, type == "complete" ? 0 : 1);
}

namespace {
// Unset entries are skipped, and with duplicate names the earliest in the list wins.
SharedSpritesHolder::SpritePtr Named(const SharedSpritesHolder::Sprites& list, const std::string& name) {
    for (const auto& sprite : list) {
        if (sprite && sprite->name == name) {
            return sprite;
        }
    }
    return nullptr;
}
} // namespace

SharedSpritesHolder::SpritePtr
SharedSpritesHolder::GetWrestlerPortrait(const std::string& textureName) const {
    return Named(WrestlerPortraits, textureName);
}

SharedSpritesHolder::SpritePtr
SharedSpritesHolder::GetFactionMileStoneSprite(const std::string& textureName) const {
    return Named(FactionMileStones, textureName);
}

void SharedSpritesHolder::LoadMapRewardSpriteToImage(Engine::Image* image, const std::string& textureName,
                                                     const LoadTextureCallback& loadTextureCallback,
                                                     const std::any& loadTextureCallbackParam) {
    // This test comes first, so a null image ends the call without telling the callback, even when
    // the name is empty too.
    if (!image) {
        return;
    }
    if (textureName.empty()) {
        // The callback defaults to an empty function, which must not be called.
        if (loadTextureCallback) {
            loadTextureCallback({}, nullptr, loadTextureCallbackParam);
        }
        return;
    }
    UIAssets::Current().LoadLooseTextureToImage(textureName, image, loadTextureCallback,
                                                loadTextureCallbackParam);
}

std::string SharedSpritesHolder::LoadArenaTexture(const std::string& arena_texture_name,
                                                  Engine::Material* mat) {
    const std::string path =
        "3D/Arena/" + (arena_texture_name.empty() ? std::string("Arena_Default_D") : arena_texture_name);
    UIAssets::Current().LoadLooseTextureToMaterial(path, mat);
    return path;
}

void SharedSpritesHolder::Awake() {
    Singleton::Awake();
    // Takes the reference by address so that the holder's own field is repointed at the fixed
    // template; an unset one stays unset.
    auto fix = [](Template& t) {
        if (t) {
            t.Reset(UIAssets::Current().FixTemplate(t.Get()));
        }
    };
    // Fixed before the check below, so that the check judges the template that will be handed out.
    fix(gemModifierIconPrefab);
    // A template of another kind would give the boards an icon without its component.
    if (gemModifierIconPrefab && GemModifierIconChecks() &&
        !GemModifierIconChecks()(gemModifierIconPrefab.Get())) {
        // From here GetGemModifierIconPrefab gives null, so its callers have to cope with having
        // no icon.
        gemModifierIconPrefab.Reset(nullptr);
    }
    for (Template& t : gemModifierInitiateFXPrefabs) {
        fix(t);
    }
    for (Template& t : gemTypeIdleFXPrefabs) {
        fix(t);
    }
}
