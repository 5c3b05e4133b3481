// Base of everything the engine owns, and the weak handle game code keeps to it.
//
// A destroyed object counts as missing: every Ref to it tests false once the destroy has taken
// effect, and Get() answers nullptr, so "is the instance still there" is always one test. A call
// through a dead Ref (-> or *) logs an error naming the type and throws, so the engine's
// contained-callback path ends that callback instead of dereferencing null.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Engine {

struct LifeState {};

class Object {
public:
    Object();
    explicit Object(std::string objectName);
    // A copy is a new object: new id, new life; only the name is carried over.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::string name;

    int GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<LifeState>& Life() const { return life_; }

    // Destroys the object after the current frame's updates (children and components with it).
    static void Destroy(Object* object, float delay = 0.0f);
    // Destroys at once; the removal hooks run as in the deferred form.
    static void DestroyImmediate(Object* object);

    // The dynamic type's name with its namespace, "OrvCore.SceneFlowManager".
    std::string TypeFullName() const;
    // Without the namespace, "SceneFlowManager".
    std::string TypeShortName() const;

private:
    int instanceId_;
    std::shared_ptr<LifeState> life_;
    friend class Runtime;
};

std::string TypeFullName(const std::type_info& type);
std::string TypeShortName(const std::type_info& type);

namespace detail {
[[noreturn]] void ThrowDeadRef(const std::type_info& type);
}

// While an Instantiate copies an object tree, references that point into the original tree are
// redirected to the matching copies once the whole tree exists.
class CloneContext {
public:
    using Patch = void (*)(void* ref, const std::unordered_map<const Object*, Object*>& map);
    static CloneContext*& Current() {
        thread_local CloneContext* current = nullptr;
        return current;
    }
    void Track(void* ref, Patch patch) { refs_[ref] = patch; }
    void Untrack(void* ref) { refs_.erase(ref); }
    void Map(const Object* from, Object* to) { map_[from] = to; }
    void Resolve();
    Object* Find(const Object* from) const {
        auto it = map_.find(from);
        return it == map_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<void*, Patch> refs_;
    std::unordered_map<const Object*, Object*> map_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
        TrackClone();
    }
    Ref(const Ref& other) : ptr_(other.ptr_), life_(other.life_) { TrackClone(); }
    Ref(Ref&& other) noexcept : ptr_(other.ptr_), life_(std::move(other.life_)) { TrackClone(); }
    Ref& operator=(const Ref& other) {
        ptr_ = other.ptr_;
        life_ = other.life_;
        TrackClone();
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        ptr_ = other.ptr_;
        life_ = std::move(other.life_);
        TrackClone();
        return *this;
    }
    ~Ref() {
        if (auto* context = CloneContext::Current()) {
            context->Untrack(this);
        }
    }

    T* Get() const { return life_.expired() ? nullptr : ptr_; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    void Reset(T* object = nullptr) {
        ptr_ = object;
        if (object) {
            life_ = static_cast<const Object*>(object)->Life();
        } else {
            life_.reset();
        }
    }

private:
    T* Checked() const {
        T* object = Get();
        if (!object) {
            detail::ThrowDeadRef(typeid(T));
        }
        return object;
    }
    void TrackClone() {
        if (auto* context = CloneContext::Current(); context && ptr_) {
            context->Track(this, &Ref::PatchClone);
        }
    }
    static void PatchClone(void* ref, const std::unordered_map<const Object*, Object*>& map) {
        auto& self = *static_cast<Ref*>(ref);
        T* target = self.Get();
        if (!target) {
            return;
        }
        auto it = map.find(static_cast<const Object*>(target));
        if (it != map.end()) {
            self.Reset(dynamic_cast<T*>(it->second));
        }
    }

    T* ptr_ = nullptr;
    std::weak_ptr<LifeState> life_;
};

} // namespace Engine
