/*
 * Copies templates into the scene, edits single parts of transforms and UI rects, and works out
 * which level of detail a camera would show. The copying methods share the helpers at the top,
 * which place a copy, hand it to the game host for its shader and instance steps, and find a
 * component's counterpart on it. Rect placement goes through the local position and the pivot,
 * while resizing goes through the offsets. The detail methods go from world size and distance to a
 * relative height, and from there to a level index. Apart from the table of component copiers,
 * built on first use, no state is kept here between calls.
 */
#include "core/ScenicExtensions.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "core/GameHost.h"
#include "engine/components/Camera.h"
#include "engine/components/LODGroup.h"
#include "engine/util/Log.h"
#include "engine/platform/QualitySettings.h"
#include "engine/components/Render.h"
#include "engine/platform/Screen.h"
#include "engine/objects/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

using Engine::Component;
using Engine::GameObject;
using Engine::Object;
using Engine::Quaternion;
using Engine::RectTransform;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;

namespace {

void ApplyFastUIShader(GameObject* target) {
    OrvCore::GetGameHost().ApplyFastUIShaderToChildren(target);
}

void ApplyTemplateFix(Object* instance) {
    OrvCore::GetGameHost().FixPrefabInstance(instance);
}

// A copy of prefab as a new root object, placed at the given world pose.
GameObject* CopyAt(const GameObject* prefab, Vector3 position, Quaternion rotation) {
    GameObject* copy = Engine::Instantiate(prefab);
    if (copy) {
        copy->transform()->SetPosition(position);
        copy->transform()->SetRotation(rotation);
    }
    return copy;
}

// A null transform stands for the world origin, and in RotationOf for no rotation, so a copy made
// without a parent still gets a defined pose.
Vector3 PositionOf(const Transform* t) {
    return t ? t->position() : Vector3{};
}

Quaternion RotationOf(const Transform* t) {
    return t ? t->rotation() : Quaternion::identity();
}

// Local values are relative to the parent, so callers run this after SetParent. Rotation is left
// out: the copy's rotation comes from the pose given to CopyAt.
void CopyLocalScaleThenPosition(Transform* to, const Transform* from) {
    to->SetLocalScale(from->localScale());
    to->SetLocalPosition(from->localPosition());
}

// The component of copy that was made from original: same place in the component list when the
// copy kept every component, else the first of the same type.
Component* CopyOf(const Component* original, const GameObject* copy) {
    const auto& sourceList = original->gameObject()->components();
    const auto& copyList = copy->components();
    // Matching by position tells apart two components of the same type: the third of four on the
    // template maps to the third on the copy. With unequal counts the positions prove nothing, so
    // the search by type below takes over.
    if (sourceList.size() == copyList.size()) {
        for (std::size_t i = 0; i < sourceList.size(); ++i) {
            const Component& candidate = *copyList[i];
            // typeid on a reference gives the run-time class, so a component held through a base
            // type matches only its exact class.
            if (sourceList[i].get() == original && typeid(candidate) == typeid(*original)) {
                return copyList[i].get();
            }
        }
    }
    for (const auto& c : copyList) {
        const Component& candidate = *c;
        if (typeid(candidate) == typeid(*original)) {
            return c.get();
        }
    }
    return nullptr;
}

// A null shaderTarget limits the shader step to the new copy; otherwise the whole given object is
// treated. A null parent is allowed and leaves the copy a root object.
GameObject* InstantiateObjectAsChild(Transform* parent, const GameObject* prefab, GameObject* shaderTarget) {
    if (!prefab) {
        return nullptr;
    }
    // The parent's position is only a starting point, as the template's local position replaces it
    // at the end. The parent's rotation is not replaced by that last step.
    GameObject* copy = CopyAt(prefab, PositionOf(parent), RotationOf(parent));
    if (!copy) {
        return nullptr;
    }
    copy->transform()->SetParent(parent);
    ApplyFastUIShader(shaderTarget ? shaderTarget : copy);
    ApplyTemplateFix(copy);
    CopyLocalScaleThenPosition(copy->transform(), prefab->transform());
    return copy;
}

// The any-object forms: templates are objects or components; nothing else can be copied here.
Object* InstantiateAnyAsChild(Transform* parent, const Object* prefab, bool atParent) {
    if (!prefab) {
        return nullptr;
    }
    const auto* asObject = dynamic_cast<const GameObject*>(prefab);
    const auto* asComponent = dynamic_cast<const Component*>(prefab);
    // For a component template, the transform and the object to copy are those of its owner, since
    // a component cannot be copied without the object that holds it. A template that is neither
    // kind leaves source null.
    const Transform* templateTransform =
        asObject ? asObject->transform() : (asComponent ? asComponent->transform() : nullptr);
    const GameObject* source = asObject ? asObject : (asComponent ? asComponent->gameObject() : nullptr);
    if (!source) {
        return nullptr;
    }
    // This choice decides the starting pose: the parent's when atParent is set, else the
    // template's own. Position is overwritten below either way, so the lasting difference is in
    // the rotation.
    const Transform* placeFrom = atParent ? parent : templateTransform;
    GameObject* copy = CopyAt(source, PositionOf(placeFrom), RotationOf(placeFrom));
    if (!copy) {
        return nullptr;
    }
    copy->transform()->SetParent(parent);
    if (templateTransform) {
        CopyLocalScaleThenPosition(copy->transform(), templateTransform);
    }
    // The caller gets back the same kind of thing it passed in. This branch returns before the
    // shader and instance steps below, which here apply to object templates;
    // InstantiateComponentAsChild runs both for a component.
    if (asComponent) {
        return CopyOf(asComponent, copy);
    }
    ApplyFastUIShader(copy);
    ApplyTemplateFix(copy);
    return copy;
}

// Axis 0 is x, 1 is y and any other value is z. With a local position of (1, 2, 3), axis 1 and
// value 5, the result is (1, 7, 3) when add is set and (1, 5, 3) when not.
void SetLocalPositionAxis(Transform* trans, int axis, float value, bool add) {
    if (!trans) {
        return;
    }
    Vector3 p = trans->localPosition();
    float& v = axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
    v = add ? v + value : value;
    // v refers into the local copy p, so nothing reaches the transform until this write.
    trans->SetLocalPosition(p);
}

void SetLocalScaleAxis(Transform* trans, int axis, float value) {
    if (!trans) {
        return;
    }
    Vector3 s = trans->localScale();
    (axis == 0 ? s.x : (axis == 1 ? s.y : s.z)) = value;
    trans->SetLocalScale(s);
}

// Keeps z, so moving a rect in its plane does not change its depth. There is no null check here;
// callers must have made it.
void SetLocalXY(RectTransform* trans, float x, float y) {
    trans->SetLocalPosition({x, y, trans->localPosition().z});
}

} // namespace

// --- ScenicExtensions --------------------------------------------------------------------------

GameObject* ScenicExtensions::InstantiateAsChild(Transform* parent, const GameObject* prefab) {
    return InstantiateObjectAsChild(parent, prefab, nullptr);
}

GameObject* ScenicExtensions::InstantiateAsChild(GameObject* parent, const GameObject* prefab) {
    return InstantiateObjectAsChild(parent ? parent->transform() : nullptr, prefab, nullptr);
}

Transform* ScenicExtensions::InstantiateAsChild(Transform* parent, const Transform* prefab) {
    if (!prefab) {
        return nullptr;
    }
    // The parent's whole subtree is treated, the copy included.
    GameObject* copy =
        InstantiateObjectAsChild(parent, prefab->gameObject(), parent ? parent->gameObject() : nullptr);
    return copy ? copy->transform() : nullptr;
}

// Unlike the overload that takes a Transform parent, this one treats only the copy with the shader
// step, not the parent's subtree.
Transform* ScenicExtensions::InstantiateAsChild(GameObject* parent, const Transform* prefab) {
    if (!prefab) {
        return nullptr;
    }
    GameObject* copy =
        InstantiateObjectAsChild(parent ? parent->transform() : nullptr, prefab->gameObject(), nullptr);
    return copy ? copy->transform() : nullptr;
}

Component* ScenicExtensions::InstantiateComponentAsChild(Transform* parent, const Component* prefab) {
    if (!prefab) {
        return nullptr;
    }
    GameObject* copy = CopyAt(prefab->gameObject(), PositionOf(parent), RotationOf(parent));
    if (!copy) {
        return nullptr;
    }
    copy->transform()->SetParent(parent);
    ApplyFastUIShader(copy);
    ApplyTemplateFix(copy);
    CopyLocalScaleThenPosition(copy->transform(), prefab->transform());
    // The whole object was copied, so the component to hand back has to be found on it. The result
    // is null if the copy has none of that exact type.
    return CopyOf(prefab, copy);
}

Object* ScenicExtensions::InstantiateAsChild(Transform* parent, const Object* prefab) {
    return InstantiateAnyAsChild(parent, prefab, true);
}

// Passes false for atParent, so the copy starts from the template's own pose, where the Transform
// overload starts from the parent's.
Object* ScenicExtensions::InstantiateAsChild(GameObject* parent, const Object* prefab) {
    return InstantiateAnyAsChild(parent ? parent->transform() : nullptr, prefab, false);
}

void ScenicExtensions::DestroyAllChildren(Transform* trans) {
    if (!trans) {
        return;
    }
    // The children are gathered first because SetParent below changes the very list this loop
    // walks.
    std::vector<GameObject*> children;
    children.reserve(trans->children().size());
    for (Transform* child : trans->children()) {
        children.push_back(child->gameObject());
    }
    for (GameObject* child : children) {
        // Detaching before Destroy leaves trans without these children on return, whatever the
        // moment at which Destroy removes the objects.
        child->transform()->SetParent(nullptr);
        Object::Destroy(child);
    }
}

// Counts whole seconds since 1970 and drops the fraction, so 1970-01-01 00:00:10.9 gives 10. The
// ticks are used as they stand, with no time zone conversion.
std::uint32_t ScenicExtensions::UnixTimestamp(const Engine::DateTime& dateTime) {
    constexpr std::int64_t kEpochTicks = 621'355'968'000'000'000; // 1970-01-01 00:00:00
    std::int64_t seconds = (dateTime.Ticks() - kEpochTicks) / Engine::TimeSpan::TicksPerSecond;
    // Earlier dates clamp to 0, and dates past 4294967295 seconds (early 2106) clamp to that
    // maximum. Without both limits the cast to 32 bits would wrap round to an unrelated time.
    if (seconds < 0) {
        return 0;
    }
    constexpr auto kMax = std::int64_t(std::numeric_limits<std::uint32_t>::max());
    return std::uint32_t(seconds > kMax ? kMax : seconds);
}

void ScenicExtensions::ChangeLayer(GameObject* obj, int layer) {
    if (!obj) {
        return;
    }
    obj->ForEachInHierarchy([layer](GameObject& go) { go.layer = layer; }, true);
}

void ScenicExtensions::SetLocalPositionX(Transform* trans, float value) {
    SetLocalPositionAxis(trans, 0, value, false);
}
void ScenicExtensions::SetLocalPositionY(Transform* trans, float value) {
    SetLocalPositionAxis(trans, 1, value, false);
}
void ScenicExtensions::SetLocalPositionZ(Transform* trans, float value) {
    SetLocalPositionAxis(trans, 2, value, false);
}
void ScenicExtensions::AddLocalPositionX(Transform* trans, float value) {
    SetLocalPositionAxis(trans, 0, value, true);
}
void ScenicExtensions::AddLocalPositionY(Transform* trans, float value) {
    SetLocalPositionAxis(trans, 1, value, true);
}
void ScenicExtensions::AddLocalPositionZ(Transform* trans, float value) {
    SetLocalPositionAxis(trans, 2, value, true);
}
void ScenicExtensions::SetLocalScaleX(Transform* trans, float value) {
    SetLocalScaleAxis(trans, 0, value);
}
void ScenicExtensions::SetLocalScaleY(Transform* trans, float value) {
    SetLocalScaleAxis(trans, 1, value);
}
void ScenicExtensions::SetLocalScaleZ(Transform* trans, float value) {
    SetLocalScaleAxis(trans, 2, value);
}

// Searches depth first and starts with obj itself, so a match deep under the first child wins over
// a direct second child. Names must match exactly, including case.
GameObject* ScenicExtensions::FindInChildren(GameObject* obj, std::string_view name) {
    if (!obj) {
        return nullptr;
    }
    if (obj->name == name) {
        return obj;
    }
    for (Transform* child : obj->transform()->children()) {
        if (GameObject* found = FindInChildren(child->gameObject(), name)) {
            return found;
        }
    }
    return nullptr;
}

float ScenicExtensions::TickTowards(float val, float target, float perSecond) {
    return TickTowards(val, target, perSecond, perSecond);
}

// Moves val by rate times frame time and stops at the target: from 0.9 towards 1 at 3 per second,
// a frame of 0.1 s would reach 1.2 and returns 1. The sign of either rate is ignored, so a
// negative one still moves towards the target.
float ScenicExtensions::TickTowards(float val, float target, float perSecondUp, float perSecondDown) {
    float dt = Engine::Time::deltaTime();
    if (val < target) {
        return std::fmin(val + std::fabs(perSecondUp) * dt, target);
    }
    if (val > target) {
        return std::fmax(val - std::fabs(perSecondDown) * dt, target);
    }
    return val;
}

// Gives six upper-case digits in the order red, green, blue, with no prefix and no alpha.
std::string ScenicExtensions::ToHexString(Engine::Color color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (float channel : {color.r, color.g, color.b}) {
        // Channels outside 0..1 would not fit two digits.
        int v = int(Engine::Mathf::Clamp01(channel) * 255.0f);
        // The high four bits come first, then the low four. A channel of 0.5 becomes 127.5, cut to
        // 127, which gives 7 and 15, written "7F".
        out.push_back(kDigits[v >> 4]);
        out.push_back(kDigits[v & 15]);
    }
    return out;
}

// --- RectTransformExtensions ---------------------------------------------------------------------

Vector2 RectTransformExtensions::GetSize(const RectTransform* trans) {
    return trans ? trans->rect().size() : Vector2{};
}

float RectTransformExtensions::GetWidth(const RectTransform* trans) {
    return trans ? trans->rect().width : 0.0f;
}

float RectTransformExtensions::GetHeight(const RectTransform* trans) {
    return trans ? trans->rect().height : 0.0f;
}

void RectTransformExtensions::SetPositionOfPivot(RectTransform* trans, Vector2 newPos) {
    if (trans) {
        SetLocalXY(trans, newPos.x, newPos.y);
    }
}

void RectTransformExtensions::SetLeftBottomPosition(RectTransform* trans, Vector2 newPos) {
    if (trans) {
        // The local position belongs to the pivot, which lies pivot times size away from the lower
        // left corner. For a size of 100 by 40, a centred pivot and newPos (10, 20), the pivot
        // goes to (60, 40).
        Vector2 pivot = trans->pivot(), size = GetSize(trans);
        SetLocalXY(trans, newPos.x + pivot.x * size.x, newPos.y + pivot.y * size.y);
    }
}

void RectTransformExtensions::SetLeftTopPosition(RectTransform* trans, Vector2 newPos) {
    if (trans) {
        Vector2 pivot = trans->pivot(), size = GetSize(trans);
        // From the top edge the pivot lies (1 - pivot.y) of the height further down, hence the
        // subtraction. The same 100 by 40 rect with its top left at (10, 20) gets the position
        // (60, 0).
        SetLocalXY(trans, newPos.x + pivot.x * size.x, newPos.y - (1.0f - pivot.y) * size.y);
    }
}

void RectTransformExtensions::SetRightBottomPosition(RectTransform* trans, Vector2 newPos) {
    if (trans) {
        Vector2 pivot = trans->pivot(), size = GetSize(trans);
        // The right edge works like the top one: the pivot lies (1 - pivot.x) of the width to its
        // left, so a centred 100 wide rect with its right edge at 10 gets x = -40.
        SetLocalXY(trans, newPos.x - (1.0f - pivot.x) * size.x, newPos.y + pivot.y * size.y);
    }
}

void RectTransformExtensions::SetRightTopPosition(RectTransform* trans, Vector2 newPos) {
    if (trans) {
        Vector2 pivot = trans->pivot(), size = GetSize(trans);
        SetLocalXY(trans, newPos.x - (1.0f - pivot.x) * size.x, newPos.y - (1.0f - pivot.y) * size.y);
    }
}

void RectTransformExtensions::SetDefaultScale(RectTransform* trans) {
    if (trans) {
        trans->SetLocalScale(Vector3::one());
    }
}

// Makes both anchors and the pivot one shared point, so the anchors no longer span any part of the
// parent.
void RectTransformExtensions::SetPivotAndAnchors(RectTransform* trans, Vector2 aVec) {
    if (trans) {
        trans->SetPivot(aVec);
        trans->SetAnchorMin(aVec);
        trans->SetAnchorMax(aVec);
    }
}

void RectTransformExtensions::SetSize(RectTransform* trans, Vector2 newSize) {
    if (!trans) {
        return;
    }
    // The current size and pivot are read before either offset changes, since the first write
    // already alters the size.
    Vector2 delta = newSize - GetSize(trans);
    Vector2 pivot = trans->pivot();
    // The growth is split around the pivot so that the pivot stays in place. Going from 100 to 200
    // wide with pivot.x 0.25, the left edge moves 25 out and the right edge 75.
    trans->SetOffsetMin(trans->offsetMin() - Vector2(delta.x * pivot.x, delta.y * pivot.y));
    trans->SetOffsetMax(trans->offsetMax() + Vector2(delta.x * (1.0f - pivot.x), delta.y * (1.0f - pivot.y)));
}

void RectTransformExtensions::SetWidth(RectTransform* trans, float newSize) {
    if (trans) {
        // Passing the current height back makes the change on that axis zero, so only the width
        // moves. SetHeight does the same the other way round.
        SetSize(trans, {newSize, GetHeight(trans)});
    }
}

void RectTransformExtensions::SetHeight(RectTransform* trans, float newSize) {
    if (trans) {
        SetSize(trans, {GetWidth(trans), newSize});
    }
}

Engine::Rect RectTransformExtensions::GetScreenRect(const RectTransform* rectTransform,
                                                    const Engine::Canvas* canvas) {
    if (!rectTransform) {
        return {};
    }
    auto corners = rectTransform->GetWorldCorners();
    // The camera stays null unless the canvas is drawn through a camera or placed in the world; a
    // missing canvas is treated like an overlay one.
    const Engine::Camera* camera = nullptr;
    if (canvas && (canvas->renderMode() == Engine::RenderMode::ScreenSpaceCamera ||
                   canvas->renderMode() == Engine::RenderMode::WorldSpace)) {
        camera = canvas->worldCamera();
    }
    // Corners run clockwise from the bottom left, so 1 is the top left and 3 the bottom right.
    Vector2 topLeft = Engine::RectTransformUtility::WorldToScreenPoint(camera, corners[1]);
    Vector2 bottomRight = Engine::RectTransformUtility::WorldToScreenPoint(camera, corners[3]);
    float screenHeight = float(Engine::Screen::height());
    // Turns y measured from the bottom of the screen into y measured from the top. At a screen
    // height of 1080, a top at 900 and a bottom at 700 become 180 and 380, so the returned height
    // is a positive 200.
    topLeft.y = screenHeight - topLeft.y;
    bottomRight.y = screenHeight - bottomRight.y;
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

GameObject* RectTransformExtensions::InstantiatePrefab(const GameObject* prefab) {
    GameObject* copy = prefab ? Engine::Instantiate(prefab) : nullptr;
    if (copy) {
        ApplyTemplateFix(copy);
        ApplyFastUIShader(copy);
    }
    return copy;
}

GameObject* RectTransformExtensions::InstantiatePrefab(const GameObject* prefab, Vector3 position,
                                                       Quaternion rotation) {
    GameObject* copy = prefab ? CopyAt(prefab, position, rotation) : nullptr;
    if (copy) {
        ApplyTemplateFix(copy);
        ApplyFastUIShader(copy);
    }
    return copy;
}

// Parenting is left to the engine's own Instantiate and its world space flag. No local scale or
// position is copied from the prefab afterwards, unlike in InstantiateAsChild.
GameObject* RectTransformExtensions::InstantiatePrefab(const GameObject* prefab, Transform* parent,
                                                       bool instantiateInWorldSpace) {
    GameObject* copy = prefab ? Engine::Instantiate(prefab, parent, instantiateInWorldSpace) : nullptr;
    if (copy) {
        ApplyTemplateFix(copy);
        ApplyFastUIShader(copy);
    }
    return copy;
}

// Only differences between two readings mean anything, as the clock's starting point is
// unspecified. The count wraps after about 49.7 days, but unsigned subtraction still works across
// the wrap: 5 minus 4294967290 gives 11.
std::uint32_t RectTransformExtensions::MillisecondTicks() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(ms.count());
}

void RectTransformExtensions::FixComponentCopy(Component* copy) {
    if (copy) {
        ApplyTemplateFix(copy);
    }
}

Vector3 RectTransformExtensions::ConvertFromCameraCoordinates(const Engine::Camera* dest,
                                                              const Engine::Camera* source, Vector3 input) {
    if (!dest || !source) {
        return input;
    }
    // The screen point is the common ground between the two cameras: the result is where dest sees
    // what source shows at that point. All three parts of the point are passed on, not just x and
    // y.
    return dest->ScreenToWorldPoint(source->WorldToScreenPoint(input));
}

std::unordered_map<std::type_index, RectTransformExtensions::Copier>& RectTransformExtensions::Copiers() {
    // Built once, on the first call. The reference returned is to the table itself, so an entry
    // added through it stays for later calls.
    static std::unordered_map<std::type_index, Copier> copiers = [] {
        std::unordered_map<std::type_index, Copier> table;
        // Written against the shared base class, so one copier serves both the horizontal and the
        // vertical group registered below.
        auto layoutGroup = [](const Engine::HorizontalOrVerticalLayoutGroup& from,
                              Engine::HorizontalOrVerticalLayoutGroup& to) {
            to.CopySettingsFrom(from);
            to.SetReverseArrangement(from.reverseArrangement());
            to.SetEnabled(from.enabled());
        };
        auto element = [](const Engine::LayoutElement& from, Engine::LayoutElement& to) {
            to.SetIgnoreLayout(from.ignoreLayout());
            to.SetMinWidth(from.minWidth());
            to.SetMinHeight(from.minHeight());
            to.SetPreferredWidth(from.preferredWidth());
            to.SetPreferredHeight(from.preferredHeight());
            to.SetFlexibleWidth(from.flexibleWidth());
            to.SetFlexibleHeight(from.flexibleHeight());
            to.SetLayoutPriority(from.layoutPriority());
            to.SetEnabled(from.enabled());
        };
        // The tag is a null pointer that only carries the type C and is never dereferenced. Each
        // entry pairs a way to add a C with a way to copy its values.
        auto add = [&table](auto* tag, auto copy) {
            using C = std::remove_pointer_t<decltype(tag)>;
            table[std::type_index(typeid(C))] = {
                [](GameObject& go) -> Component* { return go.AddComponent<C>(); },
                [copy](const Component& from, Component& to) {
                    // These casts are unchecked. They hold only because the table is keyed by
                    // exact class, so both arguments must be of the class whose entry was looked
                    // up.
                    copy(static_cast<const C&>(from), static_cast<C&>(to));
                }};
        };
        add(static_cast<Engine::HorizontalLayoutGroup*>(nullptr), layoutGroup);
        add(static_cast<Engine::VerticalLayoutGroup*>(nullptr), layoutGroup);
        add(static_cast<Engine::LayoutElement*>(nullptr), element);
        return table;
    }();
    return copiers;
}

// Copies values onto the first component of the same exact class on destination, adding one if
// there is none. An unregistered class logs a warning and returns null before destination is
// touched.
Component* RectTransformExtensions::CopyComponentValues(const Component& source, GameObject& destination) {
    const std::type_index type(typeid(source));
    auto it = Copiers().find(type);
    if (it == Copiers().end()) {
        Engine::Debug::LogWarning("CopyComponentInChildren: no value copier is registered for " +
                                  source.TypeFullName());
        return nullptr;
    }
    Component* target = nullptr;
    for (const auto& c : destination.components()) {
        const Component& candidate = *c;
        if (std::type_index(typeid(candidate)) == type) {
            target = c.get();
            break;
        }
    }
    if (!target) {
        target = it->second.add(destination);
    }
    it->second.copy(source, *target);
    return target;
}

// --- LODGroupExtension ---------------------------------------------------------------------------

namespace {
// The group on GO or its nearest ancestor, and the index of the first of its levels listing GO's
// renderer (-1 when none does).
std::pair<Engine::LODGroup*, int> FindLevel(const GameObject* GO) {
    if (!GO) {
        return {nullptr, -1};
    }
    auto* group = GO->GetComponentInParent<Engine::LODGroup>();
    auto* renderer = GO->GetComponent<Engine::Renderer>();
    // A group can come back with level -1, which means it was found but does not list this object,
    // or the object has no renderer. Callers must check the level, not just the pointer.
    if (!group || !renderer) {
        return {group, -1};
    }
    const auto& lods = group->GetLODs();
    for (std::size_t i = 0; i < lods.size(); ++i) {
        for (const auto& r : lods[i].renderers) {
            if (r.Get() == renderer) {
                return {group, int(i)};
            }
        }
    }
    return {group, -1};
}
} // namespace

Engine::LODGroup* LODGroupExtension::GetParentLODGroupComponent(const GameObject* GO) {
    auto [group, level] = FindLevel(GO);
    // Only the nearest group counts: if it does not list the renderer, the answer is null even
    // when a group further up does.
    return level >= 0 ? group : nullptr;
}

GameObject* LODGroupExtension::GetParentLODGroupGameObject(const GameObject* GO) {
    Engine::LODGroup* group = GetParentLODGroupComponent(GO);
    return group ? group->gameObject() : nullptr;
}

int LODGroupExtension::GetLODid(const GameObject* GO) {
    return FindLevel(GO).second;
}

int LODGroupExtension::GetVisibleLOD(const Engine::LODGroup* lodGroup, const Engine::Camera* camera) {
    if (!lodGroup) {
        return -1;
    }
    if (!camera) {
        camera = Engine::Camera::main();
    }
    float height = GetRelativeHeight(lodGroup, camera);
    const auto& lods = lodGroup->GetLODs();
    for (std::size_t i = 0; i < lods.size(); ++i) {
        // Relies on thresholds that fall from level to level. With 0.6, 0.3 and 0.1, a height of
        // 0.4 fails the first, passes the second and gives level 1.
        if (lods[i].screenRelativeTransitionHeight <= height) {
            return int(i);
        }
    }
    // Below the last threshold the last level is still the answer, so a height of 0.05 in that
    // example gives 2 and not a sign that nothing is drawn.
    return GetMaxLOD(lodGroup);
}

float LODGroupExtension::GetRelativeHeight(const Engine::LODGroup* lodGroup, const Engine::Camera* camera) {
    if (!lodGroup || !camera) {
        return 0.0f;
    }
    Vector3 reference = lodGroup->transform()->TransformPoint(lodGroup->localReferencePoint);
    // Distance is measured to the group's reference point in world space, not to the position of
    // its transform.
    float distance = (reference - camera->transform()->position()).magnitude();
    // A bias above 1 makes the object count as nearer, so detailed levels last longer: at bias 2,
    // a distance of 20 is treated as 10. With an orthographic camera this has no effect, as
    // distance is not used there.
    return DistanceToRelativeHeight(camera, distance / Engine::QualitySettings::lodBias(),
                                    GetWorldSpaceSize(lodGroup));
}

float LODGroupExtension::DistanceToRelativeHeight(const Engine::Camera* camera, float distance, float size) {
    if (!camera) {
        return 0.0f;
    }
    if (camera->orthographic) {
        // The orthographic size is half the view height, so half the object's size is set against
        // it: size 2 with an orthographic size of 5 gives 0.2.
        return size * 0.5f / camera->orthographicSize;
    }
    // The factor turns degrees into radians, and the tangent of half the angle gives half the view
    // height per unit of distance. At 60 degrees, size 2 and distance 10 the result is about 1 /
    // 5.77, or 0.17.
    float halfAngle = std::tan(camera->fieldOfView * 0.017453292f * 0.5f);
    return size * 0.5f / (halfAngle * distance);
}

int LODGroupExtension::GetMaxLOD(const Engine::LODGroup* lodGroup) {
    // Null gives -1, and so does a group with no levels, so the result must be checked before it
    // is used as an index.
    return lodGroup ? lodGroup->lodCount() - 1 : -1;
}

float LODGroupExtension::GetWorldSpaceSize(const Engine::LODGroup* lodGroup) {
    return lodGroup ? GetWorldSpaceScale(lodGroup->transform()) * lodGroup->size : 0.0f;
}

float LODGroupExtension::GetWorldSpaceScale(const Transform* t) {
    if (!t) {
        return 0.0f;
    }
    Vector3 s = t->lossyScale();
    // The largest axis decides, and a mirrored axis counts by its magnitude: a scale of (-3, 1, 2)
    // gives 3, so a group of size 2 measures 6 in the world.
    return std::fmax(std::fabs(s.x), std::fmax(std::fabs(s.y), std::fabs(s.z)));
}
