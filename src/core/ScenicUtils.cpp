/*
 * Turns numbers, times and colour text into display strings and engine values, and builds,
 * searches, measures and shakes scene objects. Nearly all of it is stateless: input goes through
 * small helpers and comes back as a new value. The exceptions are the unique id counter, the
 * shader cache and the list of debug primitives, which live on between calls. Text parsers, bounds
 * totals and the by-name lookup throw on input they can't use, while most hierarchy operations
 * accept a null object and do nothing. The shake is a coroutine that the engine resumes frame by
 * frame, so it checks its target again after each wait.
 */
#include "core/ScenicUtils.h"

#include "engine/Unicode.h"

#include <cmath>
#include <stdexcept>

#include "core/ReaderErrors.h"
#include "core/data/OrvLocalization.h"
#include "engine/Application.h"
#include "engine/Noise.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace OrvCore {

// --- number, time and price text -----------------------------------------------------------------

std::string ScenicUtils::FormatTruncateLargeNum(int rawNum) {
    // Going through double means the sign flip in the other overload can't overflow, even for the
    // smallest int.
    return FormatTruncateLargeNum(double(rawNum));
}

// Keeps about three significant digits by cutting up the grouped text instead of dividing. 12345
// becomes "12,345", then "12" and "345", of which one digit is kept, giving "12.3" plus the
// thousand suffix. Digits past those kept are cut, not rounded. Values whose grouped text is under
// four characters, 0 to 999, come back unabbreviated.
std::string ScenicUtils::FormatTruncateLargeNum(double rawNum) {
    // Amounts on screen are never negative; a negative one keeps its sign in front of the
    // abbreviated magnitude rather than counting the sign as a digit.
    if (rawNum < 0) {
        return "-" + FormatTruncateLargeNum(-rawNum);
    }
    const std::string suffixes[4] = {"", OrvLocalization::Get("!!NUM_ABBREV_THOUSAND"),
                                     OrvLocalization::Get("!!NUM_ABBREV_MILLION"),
                                     OrvLocalization::Get("!!NUM_ABBREV_BILLION")};
    std::string grouped = Engine::ToString(rawNum, "N0");
    if (grouped.size() < 4) {
        return grouped;
    }
    // Each group adds four characters with its comma, so the length gives the suffix directly: 5
    // to 7 characters ("1,234" to "123,456") give 1, 9 to 11 give 2 and 13 to 15 give 3. This
    // relies on "N0" writing a comma between groups and no decimals.
    std::size_t suffixIndex = grouped.size() / 4;
    if (suffixIndex >= 4) {
        suffixIndex = 0;
    }
    std::size_t comma = grouped.find(',');
    if (comma == std::string::npos) {
        return grouped; // not a number ("Infinity")
    }
    std::string first = grouped.substr(0, comma);
    // With only one comma the inner find returns npos, and the count becomes a huge number that
    // substr cuts at the end of the text. "12,345" therefore still yields "345".
    std::string second = grouped.substr(comma + 1, grouped.find(',', comma + 1) - comma - 1);
    // One leading digit leaves room for two decimals, two leave one and three leave none: 1,234
    // shows 1.23 while 123,456 shows 123.
    std::string decimals = second.substr(0, 3 - std::min<std::size_t>(3, first.size()));
    // Trailing zeros go, so 1,200 reads 1.2 and 1,000 reads 1 without a point. Inner zeros stay:
    // 1,050 reads 1.05.
    while (!decimals.empty() && decimals.back() == '0') {
        decimals.pop_back();
    }
    std::string out = first;
    if (!decimals.empty()) {
        out += "." + decimals;
    }
    return out + suffixes[suffixIndex];
}

// Writes only the non-zero units, largest first, separated by blanks. 3605 seconds gives 1 hour
// and 5 seconds with no minutes part. Zero and negative durations give an empty string, so a
// caller that wants "0" must supply it.
std::string ScenicUtils::FormatSecondsToHMS(int seconds) {
    if (seconds < 1) {
        return {};
    }
    // Days have no upper limit, while the other parts are remainders within the next larger unit.
    // 90061 splits into 1, 1, 1 and 1.
    const int parts[4] = {seconds / 86400, (seconds / 3600) % 24, (seconds / 60) % 60, seconds % 60};
    const char* units[4] = {"!!DAY_SHORT", "!!HOUR_SHORT", "!!MINUTE_SHORT", "!!SECOND_SHORT"};
    std::string out;
    for (int i = 0; i < 4; ++i) {
        if (parts[i] > 0) {
            if (!out.empty()) {
                out += " ";
            }
            out += std::to_string(parts[i]) + OrvLocalization::Get(units[i]);
        }
    }
    return out;
}

// The cost is written in full and the owned amount abbreviated, smaller and fainter after the
// slash. When the player owns less than the cost, the cost gets its own alpha tag as well; an
// exact match counts as affordable.
std::string ScenicUtils::FormatPriceFraction(int costAmt, int ownedAmt) {
    std::string owned = "<alpha=#80><size=80%> / " + FormatTruncateLargeNum(ownedAmt) + "</size></color>";
    if (ownedAmt >= costAmt) {
        return std::to_string(costAmt) + owned;
    }
    return "<alpha=#C0>" + std::to_string(costAmt) + "</color>" + owned;
}

// From one million up the amount is shown in millions with two decimals and showDecimal no longer
// matters: 2500000 as currency gives "$2.50 M". Zero and negative amounts share one fixed text.
std::string ScenicUtils::FormatAmountToStringWithCommas(float amount, bool showDecimal, bool isCurrency) {
    std::string prefix = isCurrency ? "$" : "";
    if (amount <= 0) {
        return isCurrency ? "$0" : "Nil";
    }
    if (amount >= 1000000.0f) {
        return prefix + Engine::ToString(amount / 1000000.0f, "n2") + " M";
    }
    return prefix + Engine::Format(showDecimal ? "{0:n}" : "{0:n0}", amount);
}

// Below a million the digits are written without separators; above that two decimals and a unit
// follow, so 1500000 gives "1.50 M". The billion limit still fits in an int, so the last branch
// can be reached.
std::string ScenicUtils::FormatResourceAmountToString(int amount) {
    if (amount < 1) {
        return "Nil";
    }
    if (amount < 1000000) {
        return std::to_string(amount);
    }
    if (amount < 1000000000) {
        return Engine::ToString(float(amount) / 1000000.0f, "n2") + " M";
    }
    return Engine::ToString(float(amount) / 1000000000.0f, "n2") + " B";
}

// Same steps as the int form, but an amount between 0 and 1 is shown as a number instead of "Nil",
// and fractions below a million are kept.
std::string ScenicUtils::FormatResourceAmountToString(double amount) {
    if (amount <= 0) {
        return "Nil";
    }
    if (amount < 1000000.0) {
        return Engine::ToString(amount);
    }
    if (amount < 1000000000.0) {
        return Engine::ToString(amount / 1000000.0, "n2") + " M";
    }
    return Engine::ToString(amount / 1000000000.0, "n2") + " B";
}

namespace {

// Characters as the text component counts them (UTF-16 units), without complete rich-text tags
// and escape pairs.
int VisibleLength(const std::string& word) {
    // First pass: counts every character of the UTF-8 text, tags included. Continuation bytes
    // (10xxxxxx) add nothing, and a lead byte from 0xF0 up starts a four-byte character, which
    // takes two UTF-16 units.
    int units = 0;
    for (unsigned char c : word) {
        if ((c & 0xC0) != 0x80) {
            units += (c >= 0xF0) ? 2 : 1;
        }
    }
    // Second pass: adds up what the text component won't draw. For "<b>Hi</b>" the first pass
    // gives 9 and this one 3 + 4, leaving 2.
    int hidden = 0;
    int tagStart = -1, tagUnits = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(word[i]);
        bool lead = (c & 0xC0) != 0x80;
        int weight = lead ? (c >= 0xF0 ? 2 : 1) : 0;
        if (c == '<') {
            tagStart = int(i); // a new '<' restarts the tag
            tagUnits = 0;
        }
        if (tagStart >= 0) {
            tagUnits += weight;
            // Units join the hidden count only when the tag closes. A '<' without a '>' hides
            // nothing, so "a<b" has length 3.
            if (c == '>') {
                hidden += tagUnits;
                tagStart = -1;
            }
            continue;
        }
        if (c == '\\' && i + 1 < word.size()) {
            hidden += 2;
            // Stepping over the escaped character keeps it from being read again, so an escaped
            // '<' can't open a tag and an escaped backslash can't begin another pair. A lone
            // backslash at the end of the word counts as visible.
            ++i;
            while (i + 1 < word.size() && (static_cast<unsigned char>(word[i + 1]) & 0xC0) == 0x80) {
                ++i;
            }
        }
    }
    return units - hidden;
}

} // namespace

// Wraps short words in nobr tags so that they don't end up alone on a line. It walks from the last
// word to the first, closing the tag at the short word met first and opening it further left. With
// a minimum of 3, "walk to the park" becomes "<nobr>walk to</nobr> the park": a single short word
// is tied to the long word before it.
std::string ScenicUtils::PreventSmallWordLineBreaks(const std::string& input, int minLengthValidWord) {
    if (input.empty()) {
        return input;
    }
    std::vector<std::string> words;
    std::size_t start = 0;
    while (true) {
        std::size_t blank = input.find(' ', start);
        // Doubled blanks produce empty words, which the join at the end turns back into the same
        // blanks.
        words.push_back(input.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) {
            break;
        }
        start = blank + 1;
    }
    bool inRun = false, severalShort = false;
    for (int i = int(words.size()) - 1; i >= 0; --i) {
        std::string& word = words[std::size_t(i)];
        int visible = VisibleLength(word);
        if (visible == 0) {
            continue;
        }
        // The first word has nothing before it to be tied to, so a short one opens no run here.
        if (i == 0 && !inRun) {
            continue;
        }
        if (!inRun) {
            if (visible < minLengthValidWord) {
                word += "</nobr>";
                inRun = true;
            }
            continue;
        }
        // The text starts inside a run, so the tag must open here whatever the length of this
        // word; otherwise the closing tag would have no partner.
        if (i == 0) {
            word = "<nobr>" + word;
            break;
        }
        if (visible < minLengthValidWord) {
            severalShort = true;
            continue;
        }
        // Several short words already hold each other, so the tag opens after the long word: "walk
        // up to town" becomes "walk <nobr>up to</nobr> town". Leaving the long word out keeps the
        // unbreakable stretch short.
        if (severalShort) {
            words[std::size_t(i) + 1] = "<nobr>" + words[std::size_t(i) + 1];
        } else {
            word = "<nobr>" + word;
        }
        inRun = false;
        severalShort = false;
    }
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            out += " ";
        }
        out += words[i];
    }
    return out;
}

// --- colours -----------------------------------------------------------------------------------

Engine::Color ScenicUtils::ColorFromHex(std::string_view hex) {
    // Channels the text doesn't supply stay at 255, so six digits give an opaque colour and empty
    // text gives opaque white.
    int channels[4] = {255, 255, 255, 255};
    // Only the first eight characters are read and anything after them is ignored. "FF8000" gives
    // 255, 128 and 0, which is about 1, 0.5 and 0.
    std::size_t end = std::min<std::size_t>(8, hex.size());
    for (std::size_t i = 0; i < end; i += 2) {
        if (i + 1 >= end) {
            throw FormatException("colour text \"" + std::string(hex) + "\" ends in half a channel");
        }
        int hi = Engine::Unicode::HexDigitValue(hex[i]), lo = Engine::Unicode::HexDigitValue(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            throw FormatException("colour text \"" + std::string(hex) + "\" is not hexadecimal");
        }
        channels[i / 2] = hi * 16 + lo;
    }
    return {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
}

// Reads decimal components from 0 to 255, with or without square brackets: "[255,0,51]" gives 1,
// 0, 0.2 and full alpha. Empty text means opaque black, unlike the hexadecimal form, where it
// means white. Values outside the range are not clamped, and components after the fourth are
// ignored.
Engine::Color ScenicUtils::ColorFromOrvString(std::string_view s) {
    if (s.empty()) {
        return {0, 0, 0, 1};
    }
    std::string clean;
    for (char c : s) {
        if (c != '[' && c != ']') {
            clean += c;
        }
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = clean.find(',', start);
        parts.push_back(clean.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    // Checked before any parsing because the component lambda indexes parts without a bounds check
    // of its own.
    if (parts.size() < 3) {
        throw std::out_of_range("colour text \"" + std::string(s) + "\" has fewer than three components");
    }
    auto component = [&](std::size_t i) {
        float v = 0;
        if (!Engine::TryParseFloat(parts[i], v)) {
            throw FormatException("colour component \"" + parts[i] + "\" is not a number");
        }
        return v / 255.0f;
    };
    // Braced initialisers run left to right, so the first bad component is the one named in the
    // exception.
    Engine::Color c{component(0), component(1), component(2), 1.0f};
    if (parts.size() > 3) {
        c.a = component(3);
    }
    return c;
}

// --- time ----------------------------------------------------------------------------------------

namespace {
// The Utc kind matters: the conversions to local time below start from this value.
Engine::DateTime Epoch() {
    return Engine::DateTime(1970, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc);
}
} // namespace

Engine::DateTime ScenicUtils::UnixTimeStampToDateTime(long long unixTimeStamp, bool returnLocalTime) {
    // Years 1 to 9999 only: the tick count of anything wider would wrap around.
    constexpr long long kFirst = -62'135'596'800, kLast = 253'402'300'799;
    // Has to come before the multiplication by ticks per second, which could overflow for a value
    // outside these limits.
    if (unixTimeStamp < kFirst || unixTimeStamp > kLast) {
        throw OrvCore::OverflowException("Value was either too large or too small for a DateTime.");
    }
    Engine::DateTime utc = Epoch().AddTicks(unixTimeStamp * Engine::TimeSpan::TicksPerSecond);
    return returnLocalTime ? utc.ToLocalTime() : utc;
}

// Both sides of the subtraction are local clock values, so the argument has to be local time, not
// UTC. The integer division drops fractions of a second towards zero.
long long ScenicUtils::DateTimeToUnixTimeStamp(const Engine::DateTime& localTime) {
    Engine::DateTime epochLocal = Epoch().ToLocalTime();
    return (localTime - epochLocal).Ticks() / Engine::TimeSpan::TicksPerSecond;
}

// Both operands are UTC, so the local time zone plays no part. Fractions of a second are kept.
double ScenicUtils::GetCurrentTimeStamp() {
    return (Engine::DateTime::UtcNow() - Epoch()).TotalSeconds();
}

// --- hierarchy -------------------------------------------------------------------------------------

Engine::GameObject* ScenicUtils::FindChildRecursive(Engine::GameObject* gameObject,
                                                    std::string_view childName, bool) {
    if (!gameObject) {
        return nullptr;
    }
    Engine::GameObject* found = nullptr;
    gameObject->ForEachInHierarchy([&](Engine::GameObject& go) {
        // The walk can't be stopped from inside the callback, so it visits the rest of the
        // hierarchy after a match; the test on found keeps the first match instead of the last.
        if (!found && go.name == childName) {
            found = &go;
        }
    });
    return found;
}

// The match is case-sensitive and may lie anywhere in the name. An empty search text matches every
// object visited. A null root gives an empty list.
std::vector<Engine::GameObject*> ScenicUtils::FindChildrenContains(Engine::GameObject* gameObject,
                                                                   std::string_view contains, bool) {
    std::vector<Engine::GameObject*> out;
    if (gameObject) {
        gameObject->ForEachInHierarchy([&](Engine::GameObject& go) {
            if (go.name.find(contains) != std::string::npos) {
                out.push_back(&go);
            }
        });
    }
    return out;
}

std::vector<Engine::GameObject*> ScenicUtils::FindChildrenWithTag(Engine::GameObject* gameObject,
                                                                  std::string_view tag, bool) {
    std::vector<Engine::GameObject*> out;
    if (gameObject) {
        gameObject->ForEachInHierarchy([&](Engine::GameObject& go) {
            if (go.tag == tag) {
                out.push_back(&go);
            }
        });
    }
    return out;
}

// Throws instead of returning null, so callers can use the result without a check.
Engine::GameObject* ScenicUtils::FindGameObject(std::string_view name) {
    Engine::GameObject* go = Engine::GameObject::Find(name);
    if (!go) {
        throw std::runtime_error("Could not find a GameObject named " + std::string(name) + ".");
    }
    return go;
}

// Never returns normally: both branches throw, and the flag only selects the wording.
void ScenicUtils::MissingComponent(const std::string& typeName, std::string_view objectName,
                                   bool includeChildren) {
    if (includeChildren) {
        throw std::runtime_error("Could not find a Component of type " + typeName + " on GameObject " +
                                 std::string(objectName) + " or in any of its children.");
    }
    throw std::runtime_error("Could not find a Component of type " + typeName + " on GameObject " +
                             std::string(objectName) + ".");
}

// --- instantiation -----------------------------------------------------------------------------------

Engine::GameObject* ScenicUtils::InstantiateAsChild(const Engine::GameObject* templateObject,
                                                    Engine::Transform* parent) {
    return InstantiateAsChild(templateObject, parent, Engine::Vector3::zero(),
                              Engine::Quaternion::identity());
}

// Position and rotation are relative to the parent, or to the world when the parent is null. A
// null template is allowed and gives a new empty object instead of a copy.
Engine::GameObject* ScenicUtils::InstantiateAsChild(const Engine::GameObject* templateObject,
                                                    Engine::Transform* parent, Engine::Vector3 localPosition,
                                                    Engine::Quaternion localRotation) {
    Engine::GameObject* go =
        templateObject ? Engine::Instantiate(templateObject) : Engine::GameObject::Create("Empty GameObject");
    if (!go) {
        return nullptr;
    }
    // Parenting comes first because the local values set below are measured against the new
    // parent.
    go->transform()->SetParent(parent, true);
    go->transform()->SetLocalPosition(localPosition);
    go->transform()->SetLocalRotation(localRotation);
    // Attaching with the world pose kept adjusts the local scale to cancel the parent's scale.
    // Restoring the template's own value makes the copy scale with its parent again; under a
    // parent scaled by 2, a template scale of 1 stays 1 instead of 0.5.
    if (templateObject) {
        go->transform()->SetLocalScale(templateObject->transform()->localScale());
    }
    return go;
}

// Names the copy after the shared counter: with the counter at 7, "Crate" becomes "Crate_7". A
// null template uses up no number, but a failed copy does, so numbers can have gaps.
Engine::GameObject* ScenicUtils::InstantiateWithUniqueID(const Engine::GameObject* templateObject,
                                                         const std::string& name) {
    if (!templateObject) {
        return nullptr;
    }
    Engine::GameObject* go = Engine::Instantiate(templateObject);
    if (go) {
        go->name = name + "_" + std::to_string(uniqueId);
    }
    ++uniqueId;
    return go;
}

void ScenicUtils::ClearGameObjectList(std::vector<Engine::Ref<Engine::GameObject>>& list) {
    for (auto& ref : list) {
        if (Engine::GameObject* go = ref.Get()) {
            // Destruction waits until the end of the frame, so the object is switched off first to
            // vanish at once.
            go->SetActive(false);
            Engine::Object::Destroy(go);
        }
    }
    list.clear();
}

void ScenicUtils::SetLayerRecursive(Engine::GameObject* gameObject, int layer) {
    if (gameObject) {
        gameObject->ForEachInHierarchy([layer](Engine::GameObject& go) { go.layer = layer; });
    }
}

// Covers renderers on inactive objects too, so objects switched on later already have the right
// layer.
void ScenicUtils::SetSortingLayerRecursive(Engine::GameObject* gameObject, const std::string& sortLayer) {
    if (!gameObject) {
        return;
    }
    for (Engine::Renderer* renderer : gameObject->GetComponentsInChildren<Engine::Renderer>(true)) {
        renderer->SetSortingLayerName(sortLayer);
    }
}

void ScenicUtils::SetSortingLayer(Engine::GameObject* gameObject, const std::string& sortLayer) {
    if (Engine::Renderer* renderer = gameObject ? gameObject->GetComponent<Engine::Renderer>() : nullptr) {
        renderer->SetSortingLayerName(sortLayer);
    }
}

// Each name is looked up once and the result kept, an empty one included, so later calls repeat
// the first answer. The cached pointer also keeps the shader alive.
std::shared_ptr<Engine::Shader> ScenicUtils::GetShader(const std::string& name) {
    auto it = internalShaderDict.find(name);
    if (it == internalShaderDict.end()) {
        it = internalShaderDict.emplace(name, Engine::Shader::Find(name)).first;
    }
    return it->second;
}

// --- meshes and vertex colours -------------------------------------------------------------------------

std::vector<std::shared_ptr<Engine::Mesh>> ScenicUtils::GetMeshes(Engine::GameObject* gameObject,
                                                                  bool includeChildren) {
    std::vector<std::shared_ptr<Engine::Mesh>> meshes;
    if (!gameObject) {
        return meshes;
    }
    auto filters = includeChildren ? gameObject->GetComponentsInChildren<Engine::MeshFilter>(true)
                                   : gameObject->GetComponents<Engine::MeshFilter>();
    for (Engine::MeshFilter* filter : filters) {
        meshes.push_back(filter->mesh());
    }
    return meshes;
}

// Gives one colour per vertex for each mesh, keyed by the mesh itself, so a mesh reached through
// two filters appears once. A mesh without stored colours gets opaque white, which lets callers
// tint or restore all entries the same way.
std::unordered_map<std::shared_ptr<Engine::Mesh>, std::vector<Engine::Color32>>
ScenicUtils::GetVerticeColors(Engine::GameObject* gameObject) {
    std::unordered_map<std::shared_ptr<Engine::Mesh>, std::vector<Engine::Color32>> colors;
    for (const auto& mesh : GetMeshes(gameObject, true)) {
        colors[mesh] = mesh->colors32().empty()
                           ? CreatePopulatedArray(mesh->vertexCount(), Engine::Color32{255, 255, 255, 255})
                           : mesh->colors32();
    }
    return colors;
}

void ScenicUtils::SetVerticeColors(const std::shared_ptr<Engine::Mesh>& mesh,
                                   const std::vector<Engine::Color32>& vertColors) {
    if (mesh) {
        mesh->SetColors32(vertColors);
    }
}

// A mesh takes one colour per vertex, so the single colour is repeated to the vertex count.
void ScenicUtils::SetVerticeColors(const std::shared_ptr<Engine::Mesh>& mesh, Engine::Color32 color) {
    if (mesh) {
        mesh->SetColors32(CreatePopulatedArray(mesh->vertexCount(), color));
    }
}

void ScenicUtils::SetVerticeColors(const std::vector<std::shared_ptr<Engine::Mesh>>& meshes,
                                   Engine::Color32 color) {
    for (const auto& mesh : meshes) {
        SetVerticeColors(mesh, color);
    }
}

void ScenicUtils::SetVerticeColors(Engine::GameObject* gameObject, Engine::Color32 color,
                                   bool includeChildren) {
    SetVerticeColors(GetMeshes(gameObject, includeChildren), color);
}

// --- debug shapes ----------------------------------------------------------------------------------------

namespace {
// Each call makes a new material, so recolouring one shape leaves the others alone. The emission
// repeats the colour so that the shape shows it without any light.
std::shared_ptr<Engine::Material> DebugMaterial(Engine::Color color) {
    auto material = std::make_shared<Engine::Material>(Engine::Shader::Find("Transparent/VertexLit"));
    material->SetColor("_Color", color);
    material->SetColor("_Emission", color);
    material->SetFloat("_Shininess", 0.0f);
    return material;
}
} // namespace

// Position and scale are local to the parent, and the copy takes over the parent's layer so that
// the same cameras draw it.
Engine::GameObject* ScenicUtils::CreateDebugPrimitive(Engine::PrimitiveType primitiveType,
                                                      const std::string& name, Engine::Color color,
                                                      Engine::Transform* parent, Engine::Vector3 position,
                                                      Engine::Vector3 scale) {
    Engine::GameObject* go = Engine::CreatePrimitive(primitiveType);
    go->name = name;
    if (auto* renderer = go->GetComponent<Engine::Renderer>()) {
        renderer->SetSharedMaterial(DebugMaterial(color));
    }
    go->transform()->SetParent(parent, true);
    if (parent) {
        go->layer = parent->gameObject()->layer;
    }
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalScale(scale);
    // The collider that comes with a primitive is switched off so that a debug shape doesn't take
    // part in physics.
    if (auto* collider = go->GetComponent<Engine::Collider>()) {
        collider->SetEnabled(false);
    }
    // Recorded so that ClearDebugPrimitives can destroy it later.
    debugPrimitives.emplace_back(go);
    return go;
}

// The line is not added to the debug list, so ClearDebugPrimitives leaves it alone and the caller
// has to destroy it.
Engine::GameObject* ScenicUtils::CreateLineRenderer(const std::string& name, Engine::Color color,
                                                    const std::vector<Engine::Vector3>& points, float width,
                                                    const std::string& sortingLayer) {
    Engine::GameObject* go = Engine::GameObject::Create(name);
    auto* line = go->AddComponent<Engine::LineRenderer>();
    line->SetSortingLayerName(sortingLayer);
    line->SetSharedMaterial(DebugMaterial(color));
    line->SetPositions(points);
    line->startWidth = width;
    line->endWidth = width;
    return go;
}

void ScenicUtils::ClearDebugPrimitives() {
    for (auto& ref : debugPrimitives) {
        // Shapes already destroyed elsewhere give null here and are skipped.
        if (Engine::GameObject* go = ref.Get()) {
            Engine::Object::Destroy(go);
        }
    }
    debugPrimitives.clear();
}

// --- numbers and geometry ---------------------------------------------------------------------------

float ScenicUtils::RoundToDecimalPlaces(float value, int digits) {
    float scale = std::pow(10.0f, float(digits));
    return std::nearbyint(value * scale) / scale;
}

// The step comes first: Snap(5, 12) computes 2.4, rounds it to 2 and returns 10. The step must not
// be zero, because the value is divided by it.
float ScenicUtils::Snap(float snapValue, float value) {
    return std::nearbyint(value / snapValue) * snapValue;
}

// Adds up the times of the segments between neighbouring points. With fewer than two points there
// is no segment and the result is 0.
float ScenicUtils::CalculateTimeOverDistance(const std::vector<Engine::Vector3>& points, float speed) {
    float total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        total += CalculateTimeOverDistance(points[i - 1], points[i], speed);
    }
    return total;
}

// The weights add up to 1, so t = 0 gives p0 and t = 1 gives p2. At 0.5 they are 0.25, 0.5 and
// 0.25: p1 pulls the curve towards itself without the curve normally passing through it. t is not
// clamped.
Engine::Vector3 ScenicUtils::QuadraticCurveLerp(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2,
                                                float t) {
    float u = 1 - t;
    return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

// Clamps each axis separately. A position already inside comes back unchanged, not moved to the
// surface.
Engine::Vector3 ScenicUtils::ClosestPointOnBounds(Engine::Vector3 position, const Engine::Bounds& bounds) {
    Engine::Vector3 lo = bounds.min(), hi = bounds.max();
    return {Engine::Mathf::Clamp(position.x, lo.x, hi.x), Engine::Mathf::Clamp(position.y, lo.y, hi.y),
            Engine::Mathf::Clamp(position.z, lo.z, hi.z)};
}

Engine::Vector3 ScenicUtils::RandomPointInsideBounds(const Engine::Bounds& bounds) {
    Engine::Vector3 lo = bounds.min(), hi = bounds.max();
    // The draws run in x, y, z order; changing it would change the points that a given random
    // state produces.
    float x = Engine::Random::Range(lo.x, hi.x);
    float y = Engine::Random::Range(lo.y, hi.y);
    float z = Engine::Random::Range(lo.z, hi.z);
    return {x, y, z};
}

namespace {
// The first box grown around all the others; a root with nothing to measure is an error.
Engine::Bounds TotalBounds(const std::vector<Engine::Bounds>& boxes, const char* what) {
    if (boxes.empty()) {
        throw std::out_of_range(std::string("no ") + what + " in the active hierarchy to take the bounds of");
    }
    // Starting from a real box matters: an empty box at the origin would stretch the total to
    // include the origin.
    Engine::Bounds total = boxes.front();
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        total.Encapsulate(boxes[i]);
    }
    return total;
}

// A null root gives an empty list, which TotalBounds then reports by throwing, so callers need no
// separate null check.
template <class C> std::vector<C*> InActiveHierarchy(Engine::GameObject* root) {
    return root ? root->GetComponentsInChildren<C>(false) : std::vector<C*>{};
}
} // namespace

Engine::Bounds ScenicUtils::CalculateTotalRenderBounds(Engine::GameObject* root) {
    std::vector<Engine::Bounds> boxes;
    for (const Engine::Renderer* renderer : InActiveHierarchy<Engine::Renderer>(root)) {
        boxes.push_back(renderer->bounds());
    }
    return TotalBounds(boxes, "renderer");
}

Engine::Bounds ScenicUtils::CalculateTotalColliderBounds(Engine::GameObject* root) {
    std::vector<Engine::Bounds> boxes;
    for (const Engine::Collider* collider : InActiveHierarchy<Engine::Collider>(root)) {
        boxes.push_back(collider->bounds());
    }
    return TotalBounds(boxes, "collider");
}

// Joins the boxes exactly as the meshes store them, without applying any object's position,
// rotation or scale. Filters without a mesh are skipped, and if none has one the call throws.
Engine::Bounds ScenicUtils::CalculateTotalMeshBounds(Engine::GameObject* root) {
    std::vector<Engine::Bounds> boxes;
    for (const Engine::MeshFilter* filter : InActiveHierarchy<Engine::MeshFilter>(root)) {
        if (filter->sharedMesh) {
            boxes.push_back(filter->sharedMesh->bounds);
        }
    }
    return TotalBounds(boxes, "mesh");
}

double ScenicUtils::Lerp(double from, double to, float value) {
    if (value < 0) {
        return from;
    }
    if (value > 1) {
        return to;
    }
    return from + (to - from) * double(value);
}

// Rises from 0 to 1 at half the duration and falls back to 0 at its end.
Engine::AnimationCurve ScenicUtils::CreateAnimationBellCurve(float duration) {
    return Engine::AnimationCurve{Engine::Keyframe(0.0f, 0.0f), Engine::Keyframe(duration * 0.5f, 1.0f),
                                  Engine::Keyframe(duration, 0.0f)};
}

bool ScenicUtils::IsAndroidOrIPhonePlatform() {
    auto p = Engine::Application::platform();
    return p == Engine::RuntimePlatform::Android || p == Engine::RuntimePlatform::IPhonePlayer;
}

// --- motion --------------------------------------------------------------------------------------------

Engine::Vector3 ScenicUtils::EulerAngles(Engine::Quaternion q) {
    return q.eulerAngles();
}

namespace {

// Gives any of the properties as three numbers, rotations as Euler angles, so the shake can add an
// offset without knowing which one it moves. WriteProperty must handle the same cases in the same
// units, or restoring the base value would change the transform.
Engine::Vector3 ReadProperty(const Engine::Transform& t, TransformProperty p) {
    switch (p) {
    case TransformProperty::WORLD_POSITION:
        return t.position();
    case TransformProperty::LOCAL_POSITION:
        return t.localPosition();
    case TransformProperty::WORLD_ROTATION:
        return ScenicUtils::EulerAngles(t.rotation());
    case TransformProperty::LOCAL_ROTATION:
        return t.localEulerAngles();
    case TransformProperty::LOCAL_SCALE:
        return t.localScale();
    }
    return {};
}

void WriteProperty(Engine::Transform& t, TransformProperty p, Engine::Vector3 v) {
    switch (p) {
    case TransformProperty::WORLD_POSITION:
        t.SetPosition(v);
        break;
    case TransformProperty::LOCAL_POSITION:
        t.SetLocalPosition(v);
        break;
    case TransformProperty::WORLD_ROTATION:
        t.SetRotation(Engine::Quaternion::Euler(v));
        break;
    case TransformProperty::LOCAL_ROTATION:
        t.SetLocalEulerAngles(v);
        break;
    case TransformProperty::LOCAL_SCALE:
        t.SetLocalScale(v);
        break;
    }
}

} // namespace

// Adds fading noise to one property and then puts the starting value back. The strength falls by
// an equal step per frame: 10 over 5 frames gives 10, 8, 6, 4 and 2. The length is thus counted in
// frames, not seconds, and frames must not be negative, or the strength would grow. velocity sets
// how fast the noise changes.
Engine::Routine ScenicUtils::ShakeRoutine(Engine::Transform* t, TransformProperty property, float strength,
                                          float frames, float velocity, bool allowNegative,
                                          std::function<void(Engine::Vector3)> onShake) {
    // The object may be destroyed while the routine waits, so it is held through a reference that
    // can be tested, not the raw pointer.
    Engine::Ref<Engine::Transform> target(t);
    float decay = strength / frames;
    // Separate random seeds make the axes move independently and each shake differ from the last.
    float seedX = Engine::Random::Range(-1000.0f, 1000.0f);
    float seedY = Engine::Random::Range(-1000.0f, 1000.0f);
    float seedZ = Engine::Random::Range(-1000.0f, 1000.0f);
    float elapsed = 0;
    // Read once. Each frame writes this value plus a new offset, so offsets don't pile up, but
    // changes that other code makes to the property during the shake are overwritten.
    Engine::Vector3 baseValue = target ? ReadProperty(*target, property) : Engine::Vector3{};
    auto axis = [&](float seed, float current) {
        float offset = Engine::Mathf::PerlinNoise(seed + elapsed, seed + elapsed) * current;
        // The sign depends on the seed, so with allowNegative an axis stays on one side of the
        // base value for the whole shake. Without it the offsets are not flipped.
        return allowNegative && seed > 0 ? -offset : offset;
    };
    while (strength > 0 && target) {
        // Computed before the strength drops, so the first frame gets the full strength.
        Engine::Vector3 offset{axis(seedX, strength), axis(seedY, strength), axis(seedZ, strength)};
        strength -= decay;
        elapsed += Engine::Time::deltaTime() * velocity;
        Engine::Vector3 value = baseValue + offset;
        WriteProperty(*target, property, value);
        if (onShake) {
            onShake(value);
        }
        co_await Engine::NextFrame{};
    }
    // The target is tested again because the loop also ends when it is destroyed. Writing the base
    // value removes the last offset; onShake is not called for this step.
    if (target) {
        WriteProperty(*target, property, baseValue);
    }
}

} // namespace OrvCore
