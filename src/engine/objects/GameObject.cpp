/*
 * Keeps an object's component list and transform links consistent, delivers messages by method
 * name, and hands scene-wide work such as activation, routines and delayed calls to the runtime.
 * Adding a component ends in Attach, or in ReplaceTransform for a transform; both drop the look-up
 * memory, because it holds raw component pointers. Message handlers may change the tree or the
 * component list while a send runs, so the senders first copy their targets into Ref handles and
 * skip those that have died since. Component and Behaviour methods mostly pass the call on to
 * their object or to the runtime.
 */
#include "engine/objects/GameObject.h"

#include "engine/objects/LiveTypes.h"

#include "engine/objects/Methods.h"
#include "engine/objects/Runtime.h"
#include "engine/util/Log.h"

namespace Engine {

// --- GameObject ---------------------------------------------------------------------------------

GameObject::GameObject(std::string objectName) : Object(std::move(objectName)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string objectName, Transform* parent) {
    return Runtime::Get().CreateObject(std::move(objectName), parent);
}

void GameObject::SetActive(bool value) {
    bool was = activeSelf_;
    Ref<GameObject> self(this); // a hook may destroy the object
    Runtime::Get().SetActive(this, value);
    // The handle is tested before activeSelf_ is read, since that member is gone if the object is.
    // Setting the value the object already has notifies nobody.
    if (self && activeSelf_ != was) {
        transform_->OnActiveSelfChanged();
    }
}

// Takes ownership through component; raw points to the same object and stays usable after the
// move. The look-up memory is dropped before the runtime is told, so a look-up made during that
// call already finds the new component.
void GameObject::Attach(std::unique_ptr<Component> component, Component* raw, unsigned hooks,
                        std::unique_ptr<Component> (*cloner)(const Component&)) {
    raw->gameObject_ = this;
    raw->transform_ = transform_;
    raw->hooks_ = hooks;
    detail::CountLive(*raw);
    components_.push_back(std::move(component));
    // Runs parallel to components_: the entry at an index clones the component at that index, and
    // is null for a type that cannot be copied.
    cloners_.push_back(cloner);
    ForgetLookups();
    Runtime::Get().OnComponentAttached(raw);
}

// Swaps in a new transform while the object keeps its place in the tree. With no old transform,
// nothing is copied and the new one simply takes slot 0, which belongs to the transform.
void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement,
                                  std::unique_ptr<Component> (*cloner)(const Component&)) {
    Transform* old = transform_;
    Transform* fresh = replacement.get();
    fresh->gameObject_ = this;
    detail::CountLive(*fresh);
    if (old) {
        // What was kept or watched of the old one's world pose goes with it.
        old->InvalidateTree();
        ++Transform::hierarchyEpoch_;
        fresh->localPosition_ = old->localPosition_;
        fresh->localRotation_ = old->localRotation_;
        fresh->localEuler_ = old->localEuler_;
        fresh->eulerKnown_ = old->eulerKnown_;
        fresh->localScale_ = old->localScale_;
        fresh->parent_ = old->parent_;
        fresh->children_ = old->children_;
        for (Transform* child : fresh->children_) {
            child->parent_ = fresh;
        }
        if (fresh->parent_) {
            // Overwriting the entry in place keeps the sibling order: [A, old, B] becomes [A,
            // fresh, B].
            for (auto*& sibling : fresh->parent_->children_) {
                if (sibling == old) {
                    sibling = fresh;
                }
            }
        }
    }
    transform_ = fresh;
    fresh->awoken_ = true; // nothing to wake: counted awake, it hears its removal (layout listens)
    if (components_.empty()) {
        components_.push_back(std::move(replacement));
        cloners_.push_back(cloner);
    } else {
        // This assignment destroys the old transform, so its values must have been copied and the
        // links of parent and children redirected before this point.
        components_[0] = std::move(replacement);
        cloners_[0] = cloner;
    }
    // Each component caches the transform pointer, which would otherwise still point at the
    // destroyed one.
    for (const auto& c : components_) {
        c->transform_ = fresh;
    }
    ForgetLookups();
    if (fresh->parent_) {
        fresh->parent_->OnTransformChildrenChanged();
    }
}

namespace {
// The snapshots of SendMessage, one per call in progress (a handler may send on), kept between
// calls so that sending allocates nothing once they have grown.
class SnapshotLease {
public:
    // Leases nest like a stack: an outer send holds pool_[0], and a send made by one of its
    // handlers gets pool_[1]. The lists are allocated separately, so growing the pool does not
    // move the one an outer send is walking.
    SnapshotLease() {
        if (used_ == pool_.size()) {
            pool_.push_back(std::make_unique<std::vector<Ref<Component>>>());
        }
        refs_ = pool_[used_++].get();
    }
    ~SnapshotLease() {
        // Clearing drops the handles but keeps the vector's capacity for the next send.
        refs_->clear();
        --used_;
    }
    // A copy would give the same slot back twice and put used_ out of step.
    SnapshotLease(const SnapshotLease&) = delete;
    SnapshotLease& operator=(const SnapshotLease&) = delete;
    std::vector<Ref<Component>>& refs() { return *refs_; }

private:
    std::vector<Ref<Component>>* refs_;
    static thread_local inline std::vector<std::unique_ptr<std::vector<Ref<Component>>>> pool_;
    static thread_local inline std::size_t used_ = 0;
};
} // namespace

bool GameObject::SendMessage(std::string_view method, const std::any& arg) const {
    if (!activeInHierarchy_) {
        return false;
    }
    // A snapshot: a handler may add or remove components.
    SnapshotLease lease;
    std::vector<Ref<Component>>& targets = lease.refs();
    for (const auto& c : components_) {
        targets.emplace_back(c.get());
    }
    bool taken = false;
    for (auto& ref : targets) {
        if (Component* c = ref.Get()) {
            // The call stands left of the || so that it runs even after an earlier component took
            // the message; the other way round, the first receiver would end the delivery.
            taken = Methods::Call(*c, method, arg) || taken;
        }
    }
    return taken;
}

// An object inactive in the hierarchy also ends up in the log, because SendMessage returns false
// for it without asking a component.
bool GameObject::SendMessageExpectingReceiver(std::string_view method, const std::any& arg) const {
    const bool taken = SendMessage(method, arg);
    if (!taken) {
        Debug::LogError("SendMessage " + std::string(method) + " has no receiver on " + name);
    }
    return taken;
}

bool GameObject::SendMessageToSelfAndChildren(std::string_view method, const std::any& arg) const {
    // Sent before the children are listed, so a child that one of these handlers attaches gets the
    // message too.
    bool taken = SendMessage(method, arg);
    // A snapshot: a handler may re-parent or destroy children.
    std::vector<Ref<GameObject>> children;
    for (Transform* child : transform_->children()) {
        children.emplace_back(child->gameObject());
    }
    for (auto& ref : children) {
        if (GameObject* child = ref.Get()) {
            taken = child->SendMessage(method, arg) || taken;
        }
    }
    return taken;
}

// All targets are gathered before the first send, so an object added by a handler is not reached.
// One deactivated meanwhile is still in the list, but SendMessage turns it away.
void GameObject::BroadcastMessage(std::string_view method, const std::any& arg) const {
    std::vector<Ref<GameObject>> targets;
    const_cast<GameObject*>(this)->ForEachInHierarchy([&](GameObject& go) { targets.emplace_back(&go); },
                                                      false);
    for (auto& ref : targets) {
        if (GameObject* go = ref.Get()) {
            go->SendMessage(method, arg);
        }
    }
}

void GameObject::ForEachInHierarchy(const std::function<void(GameObject&)>& visit, bool includeInactive) {
    // Returning before the children are reached cuts off the whole subtree of an inactive object.
    if (!includeInactive && !activeInHierarchy_) {
        return;
    }
    visit(*this);
    // Children may be re-parented by the visitor; walk a copy.
    auto children = transform_->children();
    for (Transform* child : children) {
        child->gameObject()->ForEachInHierarchy(visit, includeInactive);
    }
}

namespace {

// Whether the object's hierarchy ends with the path's names ("Root/Panel/Button"); a path that
// begins with '/' must also start at a root.
bool EndsWithPath(const GameObject& go, std::string_view path) {
    // Names are compared from the end upwards: "/Root/Panel" loses its slash, then Panel must
    // match the object and Root its parent, which must itself have no parent.
    const bool fromRoot = !path.empty() && path.front() == '/';
    if (fromRoot) {
        path.remove_prefix(1);
    }
    const Transform* at = go.transform();
    while (at) {
        const std::size_t slash = path.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (at->gameObject()->name != last) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return !fromRoot || !at->parent();
        }
        path = path.substr(0, slash);
        at = at->parent();
    }
    // The ancestors ran out while names of the path were still unmatched.
    return false;
}

} // namespace

// The first match in hierarchy order wins, as returning false ends the walk. Inactive objects are
// not seen by either pass, and an object whose own name contains the '/' text is preferred to one
// matched by path.
GameObject* GameObject::Find(std::string_view objectName) {
    GameObject* found = nullptr;
    Runtime::Get().ForEachSceneObject(
        [&](GameObject& go) {
            if (go.name == objectName) {
                found = &go;
                return false;
            }
            return true;
        },
        false);
    // A name with '/' that no object carries is a path through the hierarchy.
    if (!found && objectName.find('/') != std::string_view::npos) {
        Runtime::Get().ForEachSceneObject(
            [&](GameObject& go) {
                if (EndsWithPath(go, objectName)) {
                    found = &go;
                    return false;
                }
                return true;
            },
            false);
    }
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    Runtime::Get().ForEachSceneObject(
        [&](GameObject& go) {
            if (go.tag == t) {
                out.push_back(&go);
            }
            return true;
        },
        false);
    return out;
}

// --- Component ----------------------------------------------------------------------------------

Component::Component(const Component& other) : Object(other) {}
// Counterpart of the CountLive calls in Attach and ReplaceTransform.
Component::~Component() { detail::ForgetLive(*this); }

// Needs a component that is attached to an object; CompareTag and SendMessage answer false for one
// that is not.
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_ && gameObject_->tag == t;
}
bool Component::SendMessage(std::string_view method, const std::any& arg) const {
    return gameObject_ && gameObject_->SendMessage(method, arg);
}

// --- Behaviour ----------------------------------------------------------------------------------

Behaviour::Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}
Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool value) {
    Runtime::Get().SetEnabled(this, value);
}

// False as well for a behaviour without an object, and for one on a template whatever its flags
// say.
bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy() && !gameObject()->isTemplate();
}

RoutineHandle Behaviour::StartRoutine(Routine routine, std::string routineName) {
    return Runtime::Get().StartRoutine(this, std::move(routine), std::move(routineName));
}

RoutineHandle Behaviour::StartRoutineKeeping(Routine routine, std::string routineName,
                                             std::shared_ptr<void> keepAlive) {
    // keepAlive is stored only after the routine has been started, and only if the handle has a
    // state; otherwise this call's share of it is released on return.
    RoutineHandle handle = Runtime::Get().StartRoutine(this, std::move(routine), std::move(routineName));
    if (auto state = handle.State()) {
        state->keepAlive = std::move(keepAlive);
    }
    return handle;
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    // A handle to a routine of another behaviour, or one without a state, is ignored.
    if (auto state = handle.State(); state && state->owner == this) {
        Runtime::Get().StopRoutine(state);
    }
}

void Behaviour::StopRoutine(std::string_view routineName) {
    // The runtime takes the name as a pointer to a string, so the view is copied into a local;
    // StopAllRoutines passes null in its place.
    std::string n(routineName);
    Runtime::Get().StopRoutines(this, &n);
}

void Behaviour::StopAllRoutines() {
    Runtime::Get().StopRoutines(this, nullptr);
}

int Behaviour::RunningRoutineCount() const {
    int n = 0;
    for (const auto& r : routines_) {
        // The list can hold routines that have ended, so each adds 1 only while it is neither
        // finished nor stopped: three entries with one stopped give 2.
        n += !r->finished && !r->stopped;
    }
    return n;
}

void Behaviour::Invoke(std::string_view method, float delaySeconds) {
    // The name is copied into a string of its own, so the delayed call does not depend on the
    // caller's text staying alive.
    Runtime::Get().Invoke(this, std::string(method), delaySeconds);
}
void Behaviour::CancelInvoke() {
    Runtime::Get().CancelInvoke(this, nullptr);
}
void Behaviour::CancelInvoke(std::string_view method) {
    std::string m(method);
    Runtime::Get().CancelInvoke(this, &m);
}
bool Behaviour::IsInvoking(std::string_view method) const {
    return Runtime::Get().IsInvoking(this, method);
}

} // namespace Engine
