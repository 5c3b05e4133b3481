/*
 * Holds the game's objects and drives them frame by frame. Step fixes the order: start hooks,
 * fixed steps, updates, routines, delayed calls, late updates, rendering, then queued destroys and
 * scene loads. Attaching or activating a component leads to its Awake and OnEnable hooks, and
 * deactivation and destruction answer them with OnDisable and OnDestroy. Hooks may create or
 * destroy objects, so the walks that call them go by index or by references that turn null when
 * their target dies. Flags set before a hook runs keep it from running twice, and Guard catches
 * what it throws.
 */
#include "engine/objects/Runtime.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <stdexcept>

#include "engine/util/Log.h"
#include "engine/objects/Methods.h"

namespace Engine {

namespace {
// The one runtime, set by its constructor and cleared as the last act of its destructor.
Runtime* gCurrent = nullptr;

// Null for a component that is no behaviour, and for a null argument, which DestroyObjectNow
// relies on when a reference has died.
Behaviour* AsBehaviour(Component* c) { return dynamic_cast<Behaviour*>(c); }
} // namespace

Runtime* Runtime::Current() { return gCurrent; }

// For callers that cannot work without a runtime; those that can, such as SetResting, test Current
// instead.
Runtime& Runtime::Get() {
    if (!gCurrent) {
        throw std::logic_error("no engine runtime is running");
    }
    return *gCurrent;
}

Runtime::Runtime() {
    if (gCurrent) {
        throw std::logic_error("an engine runtime is already running");
    }
    gCurrent = this;
}

// Objects go through the normal destroy path, so their disable and removal hooks still run: loaded
// scenes first, then the persistent one, then built templates. The current pointer is cleared last
// because hooks and destructors on the way may call Get.
Runtime::~Runtime() {
    tearingDown_ = true;
    for (const auto& scene : scenes_.Loaded()) {
        DestroyRoots(*scene);
    }
    DestroyRoots(scenes_.Persistent());
    for (GameObject* tmpl : templates_.Built()) {
        // A template may already be gone, taken along by an earlier destruction.
        if (objects_.count(tmpl)) {
            DestroyObjectNow(tmpl);
        }
    }
    // Frames that are left go while the runtime still answers, since destructors of their locals
    // may use it. Emptying the handle keeps the state's destructor from destroying the frame
    // again.
    for (auto& state : routines_) {
        if (state->handle) {
            state->handle.destroy();
            state->handle = {};
        }
    }
    routines_.clear();
    objects_.clear();
    gCurrent = nullptr;
}

void Runtime::DestroyRoots(Scene& scene) {
    // A root's destruction can take other roots with it (a component that owns another root
    // destroys it as it goes), so each is looked up again before it is destroyed.
    auto roots = scene.roots_;
    for (GameObject* root : roots) {
        if (std::find(scene.roots_.begin(), scene.roots_.end(), root) != scene.roots_.end()) {
            DestroyObjectNow(root);
        }
    }
}

// Calls one hook and logs what it throws, so that a failing component does not cut short the frame
// or the walk that called it. The component must still exist when the exception arrives, as the
// message names its type.
template <class F>
void Runtime::Guard(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in ") + c->TypeFullName() + "." + hook + ": " + e.what());
    } catch (...) {
        Debug::LogError(std::string("Unknown exception in ") + c->TypeFullName() + "." + hook);
    }
}

// Ended routines stay in the list until RunRoutines drops them, so the list's size would count too
// many.
std::size_t Runtime::RoutineCount() const {
    std::size_t n = 0;
    for (const auto& r : routines_) {
        n += !r->finished && !r->stopped;
    }
    return n;
}

// --- the frame ------------------------------------------------------------------------------------

void Runtime::Step(float deltaSeconds) {
    clock_.BeginFrame(deltaSeconds);

    frameBegin_.Invoke();
    inputStage_.Invoke();
    // Starts come before the fixed steps because RunList passes over behaviours that have not
    // started.
    RunStarts();

    // Fixed steps catch up with scaled time.
    while (clock_.BeginFixedStep()) {
        RunList(fixedUpdateList_);
        RunWaiting(WaitKind::FixedUpdate);
        clock_.EndFixedStep();
    }

    // The fixed steps may have added behaviours; starting them now lets them take part in this
    // frame's updates.
    RunStarts();
    RunList(updateList_);
    RunRoutines();
    RunInvokes();
    animationStage_.Invoke();
    RunList(lateUpdateList_);
    renderStage_.Invoke();
    RunWaiting(WaitKind::EndOfFrame);
    // An object destroyed during the frame exists until here, though the update lists skip it from
    // the moment of the ask.
    RunDestroys();
    RunSceneLoads();
    for (UpdateList* list : updateLists_) {
        // Compacting waits for more than 64 holes that make up over a quarter of the list. With
        // 500 entries, 100 holes stay (400 is not above 500) and 130 go (520 is). It is done after
        // the list walks, which go by index and would skip entries if these moved.
        if (list->holes > 64 && list->holes * 4 > list->entries.size()) {
            Compact(*list);
        }
    }
    clock_.EndFrame();
}

// Counts resting behaviours too: 10 entries with 3 holes give 7.
std::size_t Runtime::FrameListSize(FrameList list) const {
    const UpdateList& l = *updateLists_[int(list)];
    return l.entries.size() - l.holes;
}

// Start runs once for each behaviour, when it is first awake, enabled and active. The flag spares
// a scan of behaviours that are merely waiting; attaching, activating or enabling one raises it
// again.
void Runtime::RunStarts() {
    if (needStart_.empty() || !startsDue_) {
        return;
    }
    startsDue_ = false;
    // Starts may add components that need a start of their own: loop until none is due.
    for (int round = 0; round < 8; ++round) {
        std::vector<Ref<Behaviour>> pending;
        // The swap leaves an empty list to collect behaviours added by the hooks below, as well as
        // those put back as not ready.
        pending.swap(needStart_);
        bool ran = false;
        for (auto& ref : pending) {
            Behaviour* b = ref.Get();
            if (!b || b->started_) {
                continue;
            }
            // One covered by an asked destroy is kept: moved out of the tree, it starts after all.
            if (b->destroyPending_ || !b->awoken_ || !b->enabled_ || !b->gameObject_->activeInHierarchy_) {
                needStart_.push_back(ref);
                continue;
            }
            // Set before the call, so a Start that throws is not tried again.
            b->started_ = true;
            ran = true;
            Guard(b, "Start", [b] { b->Start(); });
        }
        if (!ran) {
            break;
        }
        // Another round is worth it only if something in the list could start now; the rest waits
        // for the flag.
        bool anyDue = false;
        for (auto& ref : needStart_) {
            Behaviour* b = ref.Get();
            if (b && b->awoken_ && b->enabled_ && b->gameObject_->activeInHierarchy_ && !b->started_) {
                anyDue = true;
                break;
            }
        }
        if (!anyDue) {
            break;
        }
        if (round == 7) {
            startsDue_ = true; // still some due after the last round: the next call goes on
        }
    }
}

// Calls the list's hook on each behaviour that is started, enabled, active and not about to be
// destroyed. The size is read anew each time, so entries added on the way are reached, but they
// are skipped until they have started.
void Runtime::RunList(UpdateList& list) {
    // By index: a hook may add behaviours to the list it runs from.
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        // Tested before the entry is read, so a resting behaviour costs one flag and its object is
        // not touched.
        if (list.resting[i]) {
            continue;
        }
        Behaviour* b = list.entries[i];
        if (!b || !b->started_ || !b->enabled_ || b->destroyPending_ || !b->gameObject_->activeInHierarchy_) {
            continue;
        }
        Guard(b, list.hookName, [b, hook = list.hook] { (b->*hook)(); });
    }
}

// Closes the holes and keeps the order. For A, hole, B the result is A, B, and B's slot changes
// from 2 to 1. The write position never passes the read position, so no entry is lost, and the
// resting flags move along with their entries.
void Runtime::Compact(UpdateList& list) {
    const int slot = int(list.kind);
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        if (list.entries[i]) {
            list.entries[i]->slots_[slot] = int(out);
            list.resting[out] = list.resting[i];
            list.entries[out++] = list.entries[i];
        }
    }
    list.entries.resize(out);
    list.resting.resize(out);
    list.holes = 0;
}

// Enters the behaviour in the lists of the hooks it has. The slot stored on it is its index there,
// which lets Unregister and SetRestingOf find the entry without a search.
void Runtime::Register(Behaviour* b) {
    for (UpdateList* list : updateLists_) {
        if (b->hooks_ & list->hookMask) {
            b->slots_[int(list->kind)] = int(list->entries.size());
            list->entries.push_back(b);
            list->resting.push_back(0);
        }
    }
}

void Runtime::SetRestingOf(Behaviour* b, bool value) {
    for (UpdateList* list : updateLists_) {
        const int slot = b->slots_[int(list->kind)];
        if (slot >= 0) {
            list->resting[std::size_t(slot)] = value;
        }
    }
}

// The first list the behaviour is in answers for all, since SetRestingOf writes the same value to
// each. One in no list is not resting.
bool Runtime::IsRestingOf(const Behaviour* b) const {
    for (const UpdateList* list : updateLists_) {
        const int slot = b->slots_[int(list->kind)];
        if (slot >= 0) {
            return list->resting[std::size_t(slot)] != 0;
        }
    }
    return false;
}

void SetResting(Behaviour& behaviour, bool value) {
    if (Runtime* runtime = Runtime::Current()) {
        runtime->SetRestingOf(&behaviour, value);
    }
}

bool IsResting(const Behaviour& behaviour) {
    const Runtime* runtime = Runtime::Current();
    return runtime && runtime->IsRestingOf(&behaviour);
}

// Leaves a hole instead of erasing, so the other slots stay valid and a RunList under way keeps
// its place. The slot of -1 makes a second call do nothing, which matters because several paths
// lead here.
void Runtime::Unregister(Behaviour* b) {
    for (UpdateList* list : updateLists_) {
        int& slot = b->slots_[int(list->kind)];
        if (slot >= 0) {
            list->entries[std::size_t(slot)] = nullptr;
            list->resting[std::size_t(slot)] = 0;
            slot = -1;
            ++list->holes;
        }
    }
}

// --- objects and lifecycle --------------------------------------------------------------------------

GameObject* Runtime::CreateObject(std::string objectName, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(objectName)));
    GameObject* go = owned.get();
    // This map owns the object; other pointers to it do not keep it alive.
    objects_.emplace(go, std::move(owned));
    // Decided before the first component is attached, because OnComponentAttached runs no hooks
    // for a template. An object is one if a builder is running or its parent is one.
    go->template_ = templates_.Building() || (parent && parent->gameObject()->template_);
    // The transform has to be the first component: copying takes index 0 as the transform, and the
    // lines below use it.
    go->AddComponent<Transform>();
    if (parent) {
        go->scene_ = parent->gameObject()->scene_;
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    } else if (!go->template_) {
        go->scene_ = scenes_.ForNewObject();
        go->scene_->roots_.push_back(go);
    }
    if (go->template_) {
        go->activeInHierarchy_ = false;
    }
    return go;
}

// A behaviour enters the update lists even on an inactive object, since RunList does its own
// checks. Its Awake comes now, after the current instantiation, or when the object first becomes
// active.
void Runtime::OnComponentAttached(Component* c) {
    GameObject* go = c->gameObject_;
    if (go->template_) {
        return;
    }
    if (Behaviour* b = AsBehaviour(c)) {
        Register(b);
        needStart_.emplace_back(b);
        startsDue_ = true;
    }
    if (!go->activeInHierarchy_) {
        return;
    }
    // A tree is being copied: its hooks wait until every copy exists and references between them
    // are resolved.
    if (deferDepth_ > 0) {
        pendingAwake_.emplace_back(c);
    } else {
        ActivateComponent(c);
    }
}

// Awake runs once in a component's life, OnEnable each time it becomes active and enabled.
void Runtime::ActivateComponent(Component* c) {
    startsDue_ = true;
    Ref<Component> ref(c);
    if (!c->awoken_) {
        c->awoken_ = true;
        Guard(c, "Awake", [c] { c->Awake(); });
    }
    // Awake may have destroyed the component, in which case it must not be touched again.
    if (!ref) {
        return;
    }
    Behaviour* b = AsBehaviour(c);
    // Tested after Awake, which may have disabled the behaviour, deactivated its object, or
    // already brought on OnEnable by switching the behaviour off and on.
    if (b && b->enabled_ && !b->enableCalled_ && !b->destroyPending_ && b->gameObject_->activeInHierarchy_) {
        b->enableCalled_ = true;
        Guard(b, "OnEnable", [b] { b->OnEnable(); });
    }
}

// Routines stop even when the component is disabled, since disabling alone lets them run on.
// OnDisable is called only to answer an earlier OnEnable.
void Runtime::DeactivateBehaviour(Behaviour* b) {
    StopRoutines(b, nullptr);
    if (b->enableCalled_) {
        b->enableCalled_ = false;
        Guard(b, "OnDisable", [b] { b->OnDisable(); });
    }
}

// Does nothing inside a nested instantiation; the outermost one runs the hooks of all. The loop
// takes up components that those hooks add to the queue.
void Runtime::FlushAwake() {
    if (deferDepth_ > 0) {
        return;
    }
    while (!pendingAwake_.empty()) {
        auto pending = std::move(pendingAwake_);
        pendingAwake_.clear();
        for (auto& ref : pending) {
            Component* c = ref.Get();
            // One whose object went inactive meanwhile is dropped here and gets its Awake when the
            // object is activated.
            if (c && c->gameObject_->activeInHierarchy_) {
                ActivateComponent(c);
            }
        }
    }
}

// Only sets flags and gathers the objects that changed, parents first. No hook runs during the
// recursion, so the child lists cannot change under it.
void Runtime::RefreshActive(GameObject* go, bool parentActive, std::vector<GameObject*>& changed) {
    bool now = parentActive && go->activeSelf_ && !go->template_;
    if (now != go->activeInHierarchy_) {
        go->activeInHierarchy_ = now;
        changed.push_back(go);
    }
    for (Transform* child : go->transform_->children_) {
        RefreshActive(child->gameObject(), now, changed);
    }
}

// Under an inactive parent only the object's own flag changes: nothing in the tree becomes active,
// so no hook runs.
void Runtime::SetActive(GameObject* go, bool value) {
    if (go->activeSelf_ == value) {
        return;
    }
    go->activeSelf_ = value;
    Transform* parent = go->transform_->parent_;
    bool parentActive = parent ? parent->gameObject()->activeInHierarchy_ : true;
    std::vector<GameObject*> changed;
    RefreshActive(go, parentActive, changed);
    ApplyActiveChanges(changed);
}

// Runs the hooks for a finished change of flags. Objects and components are held by reference
// because each hook may destroy others still to come.
void Runtime::ApplyActiveChanges(const std::vector<GameObject*>& changed) {
    std::vector<Ref<GameObject>> refs(changed.begin(), changed.end());
    for (auto& ref : refs) {
        GameObject* g = ref.Get();
        if (!g) {
            continue;
        }
        std::vector<Ref<Component>> comps;
        for (auto& c : g->components_) {
            comps.emplace_back(c.get());
        }
        for (auto& cref : comps) {
            Component* c = cref.Get();
            if (!c || c->destroyPending_) {
                continue;
            }
            // The present state counts, not the one at the time of the change, since an earlier
            // hook may have switched the object back.
            if (g->activeInHierarchy_) {
                if (deferDepth_ > 0) {
                    pendingAwake_.emplace_back(c);
                } else {
                    ActivateComponent(c);
                }
            } else if (Behaviour* b = AsBehaviour(c)) {
                DeactivateBehaviour(b);
            }
        }
    }
}

void Runtime::SetEnabled(Behaviour* b, bool value) {
    if (b->enabled_ == value) {
        return;
    }
    b->enabled_ = value;
    startsDue_ = startsDue_ || value;
    // Here only the flag changes; ActivateComponent reads it when the object becomes active.
    if (!b->gameObject_ || !b->gameObject_->activeInHierarchy_ || !b->awoken_) {
        return;
    }
    // The mark is set before the hook, so an OnEnable that disables its own behaviour gets its
    // OnDisable at once.
    if (value && !b->enableCalled_) {
        b->enableCalled_ = true;
        Guard(b, "OnEnable", [b] { b->OnEnable(); });
    } else if (!value && b->enableCalled_) {
        b->enableCalled_ = false;
        Guard(b, "OnDisable", [b] { b->OnDisable(); });
    }
}

void Runtime::SetSceneRecursive(GameObject* go, Scene* scene) {
    go->scene_ = scene;
    for (Transform* child : go->transform_->children_) {
        SetSceneRecursive(child->gameObject(), scene);
    }
}

// Turns a live tree into a template. OnDisable runs while the object still has its scene and
// active flag; after that it leaves the update lists and belongs to no scene.
void Runtime::MakeTemplate(GameObject* go) {
    for (auto& c : go->components_) {
        if (Behaviour* b = AsBehaviour(c.get())) {
            DeactivateBehaviour(b);
            Unregister(b);
        }
    }
    go->template_ = true;
    go->activeInHierarchy_ = false;
    go->scene_ = nullptr;
    for (Transform* child : go->transform_->children_) {
        MakeTemplate(child->gameObject());
    }
}

// Refuses only while DestroyObjectNow is at work on either tree. An object merely waiting for its
// queued destroy may still move.
bool Runtime::MayReparent(GameObject* go, Transform* newParent) const {
    if (go->destroying_ || (newParent && newParent->gameObject()->destroying_)) {
        Debug::LogError("Cannot move " + go->name + (go->destroying_ ? " out of" : " into") +
                        " a hierarchy while it is being destroyed.");
        return false;
    }
    return true;
}

// Expects the transform to hold its new parent already. An object without an old parent was a root
// and has to leave its scene's root list, or it would be walked twice.
void Runtime::OnParentChanged(GameObject* go, Transform* oldParent) {
    ++hierarchyVersion_;
    if (go->template_) {
        return;
    }
    Transform* parent = go->transform_->parent_;
    // Out of reach of any asked destroy before and after, the tree's marks are its own asks already.
    const bool parentPending = parent && parent->gameObject()->destroyPending_;
    // A child covered only by its parent's destroy loses the mark when moved out of that tree;
    // under a parent awaiting destruction it gains one.
    if (go->destroyPending_ || parentPending) {
        RefreshDestroyPending(go, parentPending);
    }
    if (parent && parent->gameObject()->template_) {
        // Put under a template, an object becomes part of it: no hooks, no searches.
        if (!oldParent && go->scene_) {
            auto& roots = go->scene_->roots_;
            roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
        }
        MakeTemplate(go);
        return;
    }
    if (!oldParent && go->scene_) {
        auto& roots = go->scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    }
    if (parent) {
        SetSceneRecursive(go, parent->gameObject()->scene_);
    } else {
        // An object that becomes a root stays in the scene it was in.
        Scene* scene = go->scene_ ? go->scene_ : scenes_.ForNewObject();
        SetSceneRecursive(go, scene);
        scene->roots_.push_back(go);
    }
    // Last, since the hooks this brings on should find the object in its new scene and place.
    bool parentActive = parent ? parent->gameObject()->activeInHierarchy_ : true;
    std::vector<GameObject*> changed;
    RefreshActive(go, parentActive, changed);
    ApplyActiveChanges(changed);
}

// Moves a root and its whole tree to the persistent scene. Templates are left alone, and a second
// call changes nothing.
void Runtime::DontDestroyOnLoad(GameObject* go) {
    if (!go || go->template_) {
        return;
    }
    if (go->transform_->parent_) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    if (go->scene_ == &scenes_.Persistent()) {
        return;
    }
    if (go->scene_) {
        auto& roots = go->scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    }
    SetSceneRecursive(go, &scenes_.Persistent());
    scenes_.Persistent().roots_.push_back(go);
}

// Visits parents before children, the loaded scenes before the persistent one, until the visitor
// returns false. Root lists are copied but child lists are not, so the visitor must not alter the
// hierarchy; callers that run hooks collect their targets first.
void Runtime::ForEachSceneObject(const std::function<bool(GameObject&)>& visit, bool includeInactive) {
    bool going = true;
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
        if (!going) {
            return;
        }
        // Skipping an inactive object skips its whole subtree, which is inactive with it.
        if (go->template_ || (!includeInactive && !go->activeInHierarchy_)) {
            return;
        }
        if (!visit(*go)) {
            going = false;
            return;
        }
        for (Transform* child : go->transform_->children_) {
            walk(child->gameObject());
            if (!going) {
                return;
            }
        }
    };
    for (const auto& scene : scenes_.Loaded()) {
        auto roots = scene->roots_;
        for (GameObject* root : roots) {
            walk(root);
            if (!going) {
                return;
            }
        }
    }
    auto roots = scenes_.Persistent().roots_;
    for (GameObject* root : roots) {
        walk(root);
        if (!going) {
            return;
        }
    }
}

// --- destroy --------------------------------------------------------------------------------------

void Runtime::MarkDestroyPending(GameObject* go) {
    // True stands in for a covering parent, so the whole tree is marked whatever its own asks are.
    RefreshDestroyPending(go, true);
}

// What an asked destroy covers follows the tree: an object is covered by its own ask or by its
// parent's cover, a component by its own ask or by its object's.
void Runtime::RefreshDestroyPending(GameObject* go, bool parentPending) {
    go->destroyPending_ = go->destroyAsked_ || parentPending;
    for (auto& c : go->components_) {
        c->destroyPending_ = c->destroyAsked_ || go->destroyPending_;
    }
    for (Transform* child : go->transform_->children_) {
        RefreshDestroyPending(child->gameObject(), go->destroyPending_);
    }
}

// Without a delay the target is marked now, drops out of the update lists' calls and is destroyed
// at the next destroy pass. With a delay it carries on unmarked until its time, so an immediate
// ask made meanwhile is queued as well and comes first.
void Runtime::QueueDestroy(Object* object, float delay) {
    // Only an object's or component's own ask counts here: one covered by an ancestor's ask is
    // still queued, since moving it out of that tree must not save it from its own.
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->destroyAsked_) {
            return;
        }
        if (delay <= 0) {
            go->destroyAsked_ = true;
            MarkDestroyPending(go);
        }
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c) && c->gameObject_ && c->gameObject_->transform_ == c) {
            Debug::LogError("Destroying the transform component is not permitted. Destroy the GameObject instead.");
            return;
        }
        if (c->destroyAsked_) {
            return;
        }
        if (delay <= 0) {
            c->destroyAsked_ = true;
            c->destroyPending_ = true;
        }
    }
    // At time 5.0 a delay of 2 is due at 7.0; a negative delay counts as zero.
    destroys_.push_back({Ref<Object>(object), clock_.time() + std::max(0.0f, delay)});
}

void Runtime::RunDestroys() {
    // Destroys issued by removal hooks run in the same pass.
    for (int round = 0; round < 100 && !destroys_.empty(); ++round) {
        // A delayed destroy waits for many frames: those frames build no lists.
        if (std::none_of(destroys_.begin(), destroys_.end(),
                         [this](const PendingDestroy& d) { return d.due <= clock_.time(); })) {
            break;
        }
        std::vector<PendingDestroy> due, later;
        for (auto& d : destroys_) {
            (d.due <= clock_.time() ? due : later).push_back(std::move(d));
        }
        // Replaced before any hook runs, so new asks land in the live list and the next round
        // picks them up.
        destroys_ = std::move(later);
        if (due.empty()) {
            break;
        }
        for (auto& d : due) {
            // Null when an earlier entry, such as an ancestor, took this one with it.
            if (Object* o = d.object.Get()) {
                DestroyNow(o);
            }
        }
    }
}

void Runtime::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->gameObject_ && c->gameObject_->transform_ == c) {
            Debug::LogError("Destroying the transform component is not permitted. Destroy the GameObject instead.");
            return;
        }
        DestroyComponentNow(c);
    }
}

void Runtime::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform_->children_) {
        CollectSubtree(child->gameObject(), out);
    }
}

// Runs all hooks while the whole tree still exists, then detaches it and frees it. An object no
// longer in the map has been freed already, and the call does nothing.
void Runtime::DestroyObjectNow(GameObject* go) {
    if (!objects_.count(go)) {
        return;
    }
    MarkDestroyPending(go);
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    // The hooks below may not move objects out of the tree (they would be freed where they went)
    // or into it (they would be left under a freed parent).
    for (GameObject* g : subtree) {
        g->destroying_ = true;
    }
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
    // Hooks may destroy components of the tree at once: walk snapshots, test liveness.
    std::vector<Ref<Component>> comps;
    std::size_t count = 0;
    for (const GameObject* g : subtree) {
        count += g->components_.size();
    }
    comps.reserve(count);
    for (GameObject* g : subtree) {
        for (auto& c : g->components_) {
            comps.emplace_back(c.get());
        }
    }
    // Disable hooks, then removal hooks, parents before children.
    for (auto& ref : comps) {
        if (Behaviour* b = AsBehaviour(ref.Get())) {
            DeactivateBehaviour(b);
        }
    }
    // A separate pass, so that every behaviour of the tree has been disabled before the first
    // removal hook runs.
    for (auto& ref : comps) {
        if (Component* c = ref.Get()) {
            RunDestroyHook(c);
        }
    }
    if (!objects_.count(go)) {
        return; // a removal hook destroyed it already
    }
    // Detach from the parent or the scene's roots.
    Transform* t = go->transform_;
    // The parent or scene must let go of the root before it is freed, or it would keep a dangling
    // pointer.
    if (t->parent_) {
        auto& siblings = t->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
        t->parent_ = nullptr;
        t->InvalidateTree();
    } else if (go->scene_) {
        auto& roots = go->scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    }
    // Free children first; their transforms point at the parent's.
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        GameObject* g = it->Get();
        if (!g) {
            continue;
        }
        for (auto& c : g->components_) {
            if (Behaviour* b = AsBehaviour(c.get())) {
                Unregister(b);
                // Stopped once more, since a removal hook may have started a routine after the
                // first stop.
                StopRoutines(b, nullptr);
            }
        }
        objects_.erase(g);
    }
}

// OnDestroy answers Awake: a component that never woke, as in a template, gets none, and the flag
// limits it to one call.
void Runtime::RunDestroyHook(Component* c) {
    c->destroyAsked_ = true;
    c->destroyPending_ = true;
    if (c->awoken_ && !c->destroyHookRan_) {
        c->destroyHookRan_ = true;
        Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
}

// The same order as for a whole object: OnDisable, OnDestroy, then removal. Either hook may
// destroy the component itself, hence the liveness tests between the steps.
void Runtime::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject_;
    if (!go) {
        return;
    }
    Ref<Component> ref(c);
    c->destroyAsked_ = true;
    c->destroyPending_ = true;
    if (Behaviour* b = AsBehaviour(c)) {
        DeactivateBehaviour(b);
    }
    if (ref) {
        RunDestroyHook(c);
    }
    if (!ref) {
        return;
    }
    if (Behaviour* b = AsBehaviour(c)) {
        Unregister(b);
        StopRoutines(b, nullptr);
    }
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        if (go->components_[i].get() == c) {
            // Held in a local until the lists agree again, so the component's destructor runs
            // after its entry is gone. The cloners run parallel to the components and must lose
            // the same index.
            auto owned = std::move(go->components_[i]);
            go->components_.erase(go->components_.begin() + long(i));
            go->cloners_.erase(go->cloners_.begin() + long(i));
            go->ForgetLookups();
            break;
        }
    }
}

// --- application events ---------------------------------------------------------------------------

namespace {

// The enabled behaviours of the loaded scenes, taken before any of them is called so that one
// that creates or destroys objects does not disturb the walk.
std::vector<Ref<Behaviour>> EnabledSceneBehaviours(Runtime& runtime) {
    std::vector<Ref<Behaviour>> targets;
    runtime.ForEachSceneObject(
        [&](GameObject& go) {
            for (auto* b : go.GetComponents<Behaviour>()) {
                if (b->enabled()) {
                    targets.emplace_back(b);
                }
            }
            return true;
        },
        false);
    return targets;
}

} // namespace

void Runtime::SendApplicationPause(bool paused) {
    for (auto& ref : EnabledSceneBehaviours(*this)) {
        if (Behaviour* b = ref.Get()) {
            Guard(b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
        }
    }
}

void Runtime::SendApplicationFocus(bool hasFocus) {
    for (auto& ref : EnabledSceneBehaviours(*this)) {
        if (Behaviour* b = ref.Get()) {
            Guard(b, "OnApplicationFocus", [b, hasFocus] { b->OnApplicationFocus(hasFocus); });
        }
    }
}

// Unlike pause and focus, quitting is also told to disabled behaviours and those on inactive
// objects. Targets are gathered first, since a hook may change the tree.
void Runtime::SendApplicationQuit() {
    std::vector<Ref<Behaviour>> targets;
    ForEachSceneObject(
        [&](GameObject& go) {
            for (auto* b : go.GetComponents<Behaviour>()) {
                targets.emplace_back(b);
            }
            return true;
        },
        true);
    for (auto& ref : targets) {
        if (Behaviour* b = ref.Get()) {
            Guard(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
        }
    }
}

// --- delayed calls ---------------------------------------------------------------------------------

void Runtime::Invoke(Behaviour* owner, std::string method, float delay) {
    // Queues a call by method name in game time. With zero delay a call asked for in Update runs
    // in the same frame, as delayed calls come after the updates. Asking twice queues two calls.
    invokes_.push_back({Ref<Behaviour>(owner), std::move(method), clock_.time() + std::max(0.0f, delay)});
}

// A null method cancels all the owner's waiting calls.
void Runtime::CancelInvoke(Behaviour* owner, const std::string* method) {
    std::erase_if(invokes_, [&](const PendingInvoke& p) {
        return p.owner.Get() == owner && (!method || p.method == *method);
    });
}

bool Runtime::IsInvoking(const Behaviour* owner, std::string_view method) const {
    for (const auto& p : invokes_) {
        if (p.owner.Get() == owner && p.method == method) {
            return true;
        }
    }
    return false;
}

// Returns early unless a call is due or an owner has died, so most frames build no lists.
void Runtime::RunInvokes() {
    if (invokes_.empty() || std::none_of(invokes_.begin(), invokes_.end(), [this](const PendingInvoke& p) {
            return !p.owner || p.due <= clock_.time();
        })) {
        return;
    }
    std::vector<PendingInvoke> due;
    std::vector<PendingInvoke> later;
    for (auto& p : invokes_) {
        if (!p.owner) {
            continue;
        }
        (p.due <= clock_.time() ? due : later).push_back(std::move(p));
    }
    // Replaced before the calls run: a method that queues itself again, even with zero delay,
    // waits for the next pass instead of looping here.
    invokes_ = std::move(later);
    for (auto& p : due) {
        Behaviour* b = p.owner.Get();
        // A due call on an inactive object is dropped, not postponed. Being disabled does not hold
        // it back.
        if (b && b->gameObject_->activeInHierarchy_) {
            Guard(b, p.method.c_str(), [&] { Methods::Call(*b, p.method); });
        }
    }
}

} // namespace Engine
