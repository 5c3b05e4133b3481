// Shared engine utilities: the one place that formats amounts, timers and prices for display,
// colours from data-table text, hierarchy searches and instantiation helpers, small numeric and
// geometric functions, Unix-time conversions, a noise-driven shake routine and diagnostic text
// for collections. Main thread only.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/util/AnimationCurve.h"
#include "engine/util/DateTime.h"
#include "engine/util/Format.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Math.h"
#include "engine/components/Render.h"
#include "engine/objects/Routine.h"

namespace OrvCore {

enum class TransformProperty {
    WORLD_POSITION = 0,
    LOCAL_POSITION = 1,
    WORLD_ROTATION = 2,
    LOCAL_ROTATION = 3,
    LOCAL_SCALE = 4
};

class ScenicUtils {
public:
    // --- number, time and price text -------------------------------------------------------
    // At most three significant digits (cut off, never rounded up) and a localised thousand,
    // million or billion suffix: 1,050 -> "1.05K", 2,147,483,647 -> "2.14B".
    static std::string FormatTruncateLargeNum(int rawNum);
    static std::string FormatTruncateLargeNum(double rawNum);
    // The non-zero parts among days, hours, minutes and seconds with their localised units.
    static std::string FormatSecondsToHMS(int seconds);
    // The cost, then a slash and the abbreviated owned amount in a smaller, fainter style; the
    // cost is dimmed when it cannot be paid.
    static std::string FormatPriceFraction(int costAmt, int ownedAmt);
    static std::string FormatAmountToStringWithCommas(float amount, bool showDecimal, bool isCurrency);
    static std::string FormatResourceAmountToString(int amount);
    static std::string FormatResourceAmountToString(double amount);
    // Keeps short trailing words on the line of the word before them with no-break tags.
    static std::string PreventSmallWordLineBreaks(const std::string& input, int minLengthValidWord);

    // --- colours from text ------------------------------------------------------------------
    // Up to four two-digit hexadecimal channels, red, green, blue, alpha; missing ones are 255.
    // Throws OrvCore::FormatException for a character that is no hexadecimal digit.
    static Engine::Color ColorFromHex(std::string_view hex);
    // "[r, g, b]" or "[r, g, b, a]" with components 0..255; black for empty text. Throws
    // OrvCore::FormatException for a component that is no number, std::out_of_range for fewer
    // than three.
    static Engine::Color ColorFromOrvString(std::string_view s);

    // --- time --------------------------------------------------------------------------------
    static Engine::DateTime UnixTimeStampToDateTime(long long unixTimeStamp, bool returnLocalTime);
    static long long DateTimeToUnixTimeStamp(const Engine::DateTime& localTime);
    static double GetCurrentTimeStamp();

    // --- hierarchy search (the object itself first, inactive descendants included) -----------
    static Engine::GameObject* FindChildRecursive(Engine::GameObject* gameObject, std::string_view childName,
                                                  bool assertFound = false);
    template <class T>
    static T* FindChildRecursive(Engine::GameObject* gameObject, std::string_view childName,
                                 bool assertFound = false) {
        Engine::GameObject* found = FindChildRecursive(gameObject, childName, assertFound);
        return found ? found->GetComponent<T>() : nullptr;
    }
    static std::vector<Engine::GameObject*>
    FindChildrenContains(Engine::GameObject* gameObject, std::string_view contains, bool assertFound = false);
    static std::vector<Engine::GameObject*>
    FindChildrenWithTag(Engine::GameObject* gameObject, std::string_view tag, bool assertFound = false);
    // The active object of that name; throws std::runtime_error when there is none.
    static Engine::GameObject* FindGameObject(std::string_view name);
    template <class T> static T* FindGameObject(std::string_view name, bool includeChildren) {
        Engine::GameObject* go = FindGameObject(name);
        T* component = go->GetComponent<T>();
        if (!component && includeChildren) {
            component = go->GetComponentInChildren<T>(false);
        }
        if (!component) {
            MissingComponent(Engine::TypeShortName(typeid(T)), name, includeChildren);
        }
        return component;
    }

    // --- instantiation and scene upkeep ---------------------------------------------------------
    // A copy of template (or a new "Empty GameObject") under parent, with the given local pose
    // and the template's local scale.
    static Engine::GameObject* InstantiateAsChild(const Engine::GameObject* templateObject,
                                                  Engine::Transform* parent);
    static Engine::GameObject* InstantiateAsChild(const Engine::GameObject* templateObject,
                                                  Engine::Transform* parent, Engine::Vector3 localPosition,
                                                  Engine::Quaternion localRotation);
    template <class T>
    static T* InstantiateAsChild(const Engine::GameObject* templateObject, Engine::Transform* parent) {
        Engine::GameObject* go = InstantiateAsChild(templateObject, parent);
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* InstantiateAsChild(const Engine::GameObject* templateObject, Engine::Transform* parent,
                                 Engine::Vector3 localPosition, Engine::Quaternion localRotation) {
        Engine::GameObject* go = InstantiateAsChild(templateObject, parent, localPosition, localRotation);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // A copy named name + "_" + a counter that grows by one per call and is never reset.
    static Engine::GameObject* InstantiateWithUniqueID(const Engine::GameObject* templateObject,
                                                       const std::string& name);
    // Deactivates and destroys every object still there, in order, then empties the list.
    static void ClearGameObjectList(std::vector<Engine::Ref<Engine::GameObject>>& list);
    static void SetLayerRecursive(Engine::GameObject* gameObject, int layer);
    // The sorting layer of every renderer of the hierarchy, inactive ones included.
    static void SetSortingLayerRecursive(Engine::GameObject* gameObject, const std::string& sortLayer);
    // The sorting layer of the object's own (first) renderer; nothing when it has none.
    static void SetSortingLayer(Engine::GameObject* gameObject, const std::string& sortLayer);
    // The shader of that name, looked up once per name; a missing shader stays missing for the
    // rest of the run (nullptr is cached too).
    static std::shared_ptr<Engine::Shader> GetShader(const std::string& name);

    // --- meshes and vertex colours ------------------------------------------------------------------
    // The own meshes (MeshFilter::mesh) of the mesh holders on the object, or on its whole
    // hierarchy (inactive included) with includeChildren, in hierarchy order.
    static std::vector<std::shared_ptr<Engine::Mesh>> GetMeshes(Engine::GameObject* gameObject,
                                                                bool includeChildren);
    // Each mesh of the hierarchy (inactive included) with its vertex colours; a mesh without
    // colours is listed with opaque white for each vertex (the mesh itself is left alone).
    static std::unordered_map<std::shared_ptr<Engine::Mesh>, std::vector<Engine::Color32>>
    GetVerticeColors(Engine::GameObject* gameObject);
    static void SetVerticeColors(const std::shared_ptr<Engine::Mesh>& mesh,
                                 const std::vector<Engine::Color32>& vertColors);
    static void SetVerticeColors(const std::shared_ptr<Engine::Mesh>& mesh, Engine::Color32 color);
    static void SetVerticeColors(const std::vector<std::shared_ptr<Engine::Mesh>>& meshes,
                                 Engine::Color32 color);
    static void SetVerticeColors(Engine::GameObject* gameObject, Engine::Color32 color, bool includeChildren);

    // --- debug shapes ---------------------------------------------------------------------------------
    // A primitive shape named name under parent (taking the parent's layer), at the local
    // position and scale, with a new "Transparent/VertexLit" material in color and its collider
    // disabled; kept for ClearDebugPrimitives.
    static Engine::GameObject* CreateDebugPrimitive(Engine::PrimitiveType primitiveType,
                                                    const std::string& name, Engine::Color color,
                                                    Engine::Transform* parent, Engine::Vector3 position,
                                                    Engine::Vector3 scale);
    // A new object drawing a line through points, width wide, on the sorting layer.
    static Engine::GameObject* CreateLineRenderer(const std::string& name, Engine::Color color,
                                                  const std::vector<Engine::Vector3>& points, float width,
                                                  const std::string& sortingLayer);
    // Destroys every debug shape still there and forgets them all.
    static void ClearDebugPrimitives();

    template <class T> static std::vector<T> CreatePopulatedArray(int length, const T& value) {
        return std::vector<T>(std::size_t(length < 0 ? 0 : length), value);
    }

    // --- numbers and geometry (single precision unless said otherwise) --------------------------
    static float GetNormalizedValue(float value, float min, float max) { return (value - min) / (max - min); }
    static float GetUnnormalizedValue(float normValue, float min, float max) {
        return min + (max - min) * normValue;
    }
    // Ties to the even neighbour.
    static float RoundToDecimalPlaces(float value, int digits);
    static float Snap(float snapValue, float value);
    static bool IsBetween(float value, float min, float max) { return min <= value && value <= max; }
    static bool IsBetween(int value, int min, int max) { return min <= value && value <= max; }
    static bool InRange(float range, Engine::Vector3 position, Engine::Vector3 target) {
        return (position - target).sqrMagnitude() <= range * range;
    }
    static bool PointIsInsideSphere(Engine::Vector3 point, Engine::Vector3 sphereCenter, float sphereRadius) {
        return (point - sphereCenter).sqrMagnitude() <= sphereRadius * sphereRadius;
    }
    static float CalculateTimeOverDistance(Engine::Vector3 p0, Engine::Vector3 p1, float speed) {
        return Engine::Vector3::Distance(p0, p1) / speed;
    }
    static float CalculateTimeOverDistance(const std::vector<Engine::Vector3>& points, float speed);
    static Engine::Vector3 CalculateMidpoint(Engine::Vector3 a, Engine::Vector3 b) { return (a + b) * 0.5f; }
    static Engine::Vector3 QuadraticCurveLerp(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2,
                                              float t);
    static Engine::Vector3 ClosestPointOnBounds(Engine::Vector3 position, const Engine::Bounds& bounds);
    static Engine::Vector3 RandomPointInsideBounds(const Engine::Bounds& bounds);
    // The box around every renderer, collider, or mesh (in the meshes' own local spaces) of the
    // root's active hierarchy. Throws std::out_of_range when there is none.
    static Engine::Bounds CalculateTotalRenderBounds(Engine::GameObject* root);
    static Engine::Bounds CalculateTotalColliderBounds(Engine::GameObject* root);
    static Engine::Bounds CalculateTotalMeshBounds(Engine::GameObject* root);
    static double Lerp(double from, double to, float value);
    static Engine::AnimationCurve CreateAnimationBellCurve(float duration);
    static bool IsAndroidOrIPhonePlatform();

    // --- diagnostic text (each line ends with a line break) -------------------------------------
    template <class List> static std::string ListToString(const List& list, const std::string& name) {
        std::string out = name + ":\n";
        int index = 0;
        for (const auto& element : list) {
            out += "[" + std::to_string(index++) + "] " + Engine::ToString(element) + "\n";
        }
        return out;
    }
    template <class List> static std::string ArrayToString(const List& array, const std::string& name) {
        return ListToString(array, name);
    }
    template <class Collection>
    static std::string CollectionToString(const Collection& collection, const std::string& name) {
        std::string out = name + ":\n";
        for (const auto& element : collection) {
            out += "[" + Engine::ToString(element) + "]\n";
        }
        return out;
    }
    template <class Map> static std::string DictionaryToString(const Map& dict, const std::string& name) {
        std::string out = name + ":\n";
        for (const auto& [key, value] : dict) {
            out += "{ " + Engine::ToString(key) + ", " + Engine::ToString(value) + " }\n";
        }
        return out;
    }

    // --- motion ----------------------------------------------------------------------------------
    // Shakes one property of t with Perlin noise for about `frames` frames, then puts it back.
    // onShake, when given, receives each value written.
    static Engine::Routine ShakeRoutine(Engine::Transform* t, TransformProperty property, float strength,
                                        float frames, float velocity, bool allowNegative,
                                        std::function<void(Engine::Vector3)> onShake = {});

    // The Euler angles (degrees, 0..360) of a rotation, in the engine's z-x-y order.
    static Engine::Vector3 EulerAngles(Engine::Quaternion q);

private:
    [[noreturn]] static void MissingComponent(const std::string& typeName, std::string_view objectName,
                                              bool includeChildren);
    static inline int uniqueId = 0;
    static inline std::vector<Engine::Ref<Engine::GameObject>> debugPrimitives;
    static inline std::map<std::string, std::shared_ptr<Engine::Shader>, std::less<>> internalShaderDict;
};

} // namespace OrvCore
