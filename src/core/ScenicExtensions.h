// Extension operations on engine objects that the screens use everywhere: putting a copy of a
// template under a parent with the game's post-instantiation fixes, clearing containers, per-axis
// setters, searches, and the sizes and corners of UI rectangles.
#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/util/DateTime.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"
#include "engine/objects/Resources.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
class Camera;
class Canvas;
class LODGroup;
} // namespace Engine

// Components other than transforms: the component forms of the instantiation helpers.
template <class T>
concept PlainComponent = std::derived_from<T, Engine::Component> && !std::derived_from<T, Engine::Transform>;

class ScenicExtensions {
public:
    // Copies prefab at the parent's world position and rotation, attaches the copy under parent
    // keeping its world pose, applies the fast UI shader and the template fix, then copies the
    // template's local scale and then its local position (its local rotation is not copied).
    // nullptr when there is no template.
    static Engine::GameObject* InstantiateAsChild(Engine::Transform* parent,
                                                  const Engine::GameObject* prefab);
    static Engine::GameObject* InstantiateAsChild(Engine::GameObject* parent,
                                                  const Engine::GameObject* prefab);
    // As above, the copy's transform returned. With a transform parent the shader fix covers all of
    // the parent's children.
    static Engine::Transform* InstantiateAsChild(Engine::Transform* parent, const Engine::Transform* prefab);
    static Engine::Transform* InstantiateAsChild(Engine::GameObject* parent, const Engine::Transform* prefab);
    // The matching component of a copy of the component's object.
    template <PlainComponent T> static T* InstantiateAsChild(Engine::Transform* parent, const T* prefab) {
        return dynamic_cast<T*>(InstantiateComponentAsChild(parent, prefab));
    }
    template <PlainComponent T> static T* InstantiateAsChild(Engine::GameObject* parent, const T* prefab) {
        return dynamic_cast<T*>(InstantiateComponentAsChild(parent ? parent->transform() : nullptr, prefab));
    }
    // Any engine object, by its dynamic type: a component's copy gets only the local scale and
    // position, an object's copy also the fixes; nothing else can be copied (nullptr). With an
    // object parent the copy starts at the template's own world pose.
    static Engine::Object* InstantiateAsChild(Engine::Transform* parent, const Engine::Object* prefab);
    static Engine::Object* InstantiateAsChild(Engine::GameObject* parent, const Engine::Object* prefab);

    // Detaches every direct child and destroys it at the end of the frame, so trans has no
    // children as soon as the call returns.
    static void DestroyAllChildren(Engine::Transform* trans);

    // Whole seconds from 1970-01-01 00:00:00 to dateTime, whatever its kind; dates outside the
    // unsigned 32-bit range give its nearest end.
    static std::uint32_t UnixTimestamp(const Engine::DateTime& dateTime);

    // The layer of obj and of every descendant, inactive ones included.
    static void ChangeLayer(Engine::GameObject* obj, int layer);

    static void SetLocalPositionX(Engine::Transform* trans, float value);
    static void SetLocalPositionY(Engine::Transform* trans, float value);
    static void SetLocalPositionZ(Engine::Transform* trans, float value);
    static void AddLocalPositionX(Engine::Transform* trans, float value);
    static void AddLocalPositionY(Engine::Transform* trans, float value);
    static void AddLocalPositionZ(Engine::Transform* trans, float value);
    static void SetLocalScaleX(Engine::Transform* trans, float value);
    static void SetLocalScaleY(Engine::Transform* trans, float value);
    static void SetLocalScaleZ(Engine::Transform* trans, float value);

    // obj itself or its first descendant (inactive ones included, depth first) named name.
    static Engine::GameObject* FindInChildren(Engine::GameObject* obj, std::string_view name);

    // val moved towards target by the rate times this frame's duration, never past it. Meant to be
    // called once per frame; the sign of a rate does not matter.
    static float TickTowards(float val, float target, float perSecond);
    static float TickTowards(float val, float target, float perSecondUp, float perSecondDown);

    // "RRGGBB" in upper-case hexadecimal, each channel x 255 cut to a whole number; no alpha.
    static std::string ToHexString(Engine::Color color);

    template <class T, class Pred> static T Find(const std::vector<T>& array, Pred predicate) {
        for (const T& item : array) {
            if (predicate(item)) {
                return item;
            }
        }
        return T{};
    }
    template <class T, class Pred>
    static std::vector<T> FindAll(const std::vector<T>& array, Pred predicate) {
        std::vector<T> out;
        for (const T& item : array) {
            if (predicate(item)) {
                out.push_back(item);
            }
        }
        return out;
    }
    template <class T, class Pred>
    static std::vector<int> FindIndexes(const std::vector<T>& list, Pred predicate) {
        std::vector<int> out;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (predicate(list[i])) {
                out.push_back(int(i));
            }
        }
        return out;
    }
    template <class T> static int IndexOf(const std::vector<T>& array, const T& obj) {
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (array[i] == obj) {
                return int(i);
            }
        }
        return -1;
    }

private:
    static Engine::Component* InstantiateComponentAsChild(Engine::Transform* parent,
                                                          const Engine::Component* prefab);
};

class RectTransformExtensions {
public:
    // Size of the rectangle (0 for none).
    static Engine::Vector2 GetSize(const Engine::RectTransform* trans);
    static float GetWidth(const Engine::RectTransform* trans);
    static float GetHeight(const Engine::RectTransform* trans);

    // Puts the pivot, or a corner of the (unscaled, unrotated) rectangle, at newPos in the
    // parent's space; the local z stays.
    static void SetPositionOfPivot(Engine::RectTransform* trans, Engine::Vector2 newPos);
    static void SetLeftBottomPosition(Engine::RectTransform* trans, Engine::Vector2 newPos);
    static void SetLeftTopPosition(Engine::RectTransform* trans, Engine::Vector2 newPos);
    static void SetRightBottomPosition(Engine::RectTransform* trans, Engine::Vector2 newPos);
    static void SetRightTopPosition(Engine::RectTransform* trans, Engine::Vector2 newPos);

    static void SetDefaultScale(Engine::RectTransform* trans);
    // Pivot and both anchors become aVec.
    static void SetPivotAndAnchors(Engine::RectTransform* trans, Engine::Vector2 aVec);

    // Resizes around the pivot, which stays in place whatever the anchors.
    static void SetSize(Engine::RectTransform* trans, Engine::Vector2 newSize);
    static void SetWidth(Engine::RectTransform* trans, float newSize);
    static void SetHeight(Engine::RectTransform* trans, float newSize);

    // The rectangle in screen pixels with the origin at the top-left of the screen, through the
    // canvas's camera (none for an overlay canvas).
    static Engine::Rect GetScreenRect(const Engine::RectTransform* rectTransform,
                                      const Engine::Canvas* canvas);

    // The engine's instantiation followed by the template fix, and for objects the fast UI
    // shader.
    static Engine::GameObject* InstantiatePrefab(const Engine::GameObject* prefab);
    static Engine::GameObject* InstantiatePrefab(const Engine::GameObject* prefab, Engine::Vector3 position,
                                                 Engine::Quaternion rotation);
    static Engine::GameObject* InstantiatePrefab(const Engine::GameObject* prefab, Engine::Transform* parent,
                                                 bool instantiateInWorldSpace);
    template <PlainComponent T> static T* InstantiatePrefab(const T* prefab) {
        T* copy = Engine::Instantiate(prefab);
        FixComponentCopy(copy);
        return copy;
    }
    template <PlainComponent T>
    static T* InstantiatePrefab(const T* prefab, Engine::Vector3 position, Engine::Quaternion rotation) {
        T* copy = Engine::Instantiate(prefab);
        if (copy) {
            copy->transform()->SetPosition(position);
            copy->transform()->SetRotation(rotation);
        }
        FixComponentCopy(copy);
        return copy;
    }
    template <PlainComponent T>
    static T* InstantiatePrefab(const T* prefab, Engine::Transform* parent, bool instantiateInWorldSpace) {
        T* copy = Engine::Instantiate(prefab, parent, instantiateInWorldSpace);
        FixComponentCopy(copy);
        return copy;
    }

    // The world point dest sees where source sees input (depth carried over); input itself when
    // a camera is missing.
    static Engine::Vector3 ConvertFromCameraCoordinates(const Engine::Camera* dest,
                                                        const Engine::Camera* source, Engine::Vector3 input);

    // Copies the values of source's component T onto destination's component of the same run-time
    // type (added when missing). Types take part by registering how their values are copied; a
    // type that has not registered is not copied (nullptr). The layout groups and layout elements
    // are registered.
    template <class C> static void RegisterComponentCopier(std::function<void(const C&, C&)> copyValues) {
        Copiers()[std::type_index(typeid(C))] = {
            [](Engine::GameObject& go) -> Engine::Component* { return go.AddComponent<C>(); },
            [copyValues](const Engine::Component& from, Engine::Component& to) {
                copyValues(static_cast<const C&>(from), static_cast<C&>(to));
            }};
    }
    template <class T>
    static T* CopyComponentInChildren(Engine::GameObject* source, Engine::GameObject* destination) {
        T* from = source ? source->GetComponent<T>() : nullptr;
        if (!from || !destination) {
            return nullptr;
        }
        return dynamic_cast<T*>(CopyComponentValues(*from, *destination));
    }

    // Fisher-Yates from the end, with a generator seeded from the millisecond clock on each call.
    template <class T> static void Shuffle(std::vector<T>& list) {
        std::mt19937 rng(MillisecondTicks());
        for (std::size_t n = list.size(); n > 1; --n) {
            std::uniform_int_distribution<std::size_t> pick(0, n - 1);
            std::size_t k = pick(rng);
            std::swap(list[k], list[n - 1]);
        }
    }

private:
    struct Copier {
        std::function<Engine::Component*(Engine::GameObject&)> add;
        std::function<void(const Engine::Component&, Engine::Component&)> copy;
    };
    static std::unordered_map<std::type_index, Copier>& Copiers();
    static Engine::Component* CopyComponentValues(const Engine::Component& source,
                                                  Engine::GameObject& destination);
    static void FixComponentCopy(Engine::Component* copy);
    static std::uint32_t MillisecondTicks();
};

// Which level-of-detail group and level an object belongs to, and which level a camera sees.
class LODGroupExtension {
public:
    // The group on GO or its nearest ancestor, when one of its levels lists GO's renderer.
    static Engine::LODGroup* GetParentLODGroupComponent(const Engine::GameObject* GO);
    static Engine::GameObject* GetParentLODGroupGameObject(const Engine::GameObject* GO);
    // The first level of that group listing GO's renderer; -1 without one.
    static int GetLODid(const Engine::GameObject* GO);
    // The first level whose transition height the group's screen height reaches, else the last
    // level. A missing camera means the main camera.
    static int GetVisibleLOD(const Engine::LODGroup* lodGroup, const Engine::Camera* camera = nullptr);
    static float GetRelativeHeight(const Engine::LODGroup* lodGroup, const Engine::Camera* camera);
    static float DistanceToRelativeHeight(const Engine::Camera* camera, float distance, float size);
    static int GetMaxLOD(const Engine::LODGroup* lodGroup);
    static float GetWorldSpaceSize(const Engine::LODGroup* lodGroup);
    // The largest absolute axis of the transform's world scale.
    static float GetWorldSpaceScale(const Engine::Transform* t);
};
