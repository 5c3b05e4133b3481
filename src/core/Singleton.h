// The three ways a manager exists: placed in a scene and found (Singleton), created on first use
// and kept across scenes (OrvSingleton), or a plain lazily created object (DetachedSingleton).
// Every instance test is a liveness test: a destroyed instance counts as missing.
#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "engine/platform/Application.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scene.h"

namespace OrvCore {

// A manager component placed in a scene. The first instance to wake is the one in use; later
// ones keep running as ordinary components and are never returned.
template <class T>
class Singleton : public Engine::Behaviour {
public:
    using Engine::Object::Destroy;

    static T* Instance() { return GetInstance(); }

    // Searches the loaded scenes (active objects only) while no instance is known, warning on
    // every call that finds none.
    static T* GetInstance() {
        if (!mInstance) {
            if (Engine::Runtime::Current()) {
                mInstance.Reset(Engine::FindObjectOfType<T>());
            }
        }
        if (!mInstance) {
            Engine::Debug::LogWarning("Singleton object '" + Engine::TypeFullName(typeid(T)) +
                                      "' not found. Does it need to be added to PersistentManagers?");
        }
        return mInstance.Get();
    }

    static bool HasInstance() { return bool(mInstance); }

    // Forgets the instance when it is this object.
    void Destroy() {
        if (mInstance.Get() == static_cast<T*>(this)) {
            mInstance.Reset();
        }
    }

    void Awake() override {
        if (!mInstance) {
            mInstance.Reset(static_cast<T*>(this));
        }
    }
    void OnDestroy() override { Destroy(); }

protected:
    static inline Engine::Ref<T> mInstance;
};

// State shared by every self-created singleton type.
class OrvSingletonBase : public Engine::Behaviour {
protected:
    static inline Engine::Ref<Engine::Transform> singletonParent;
    static Engine::Transform* SingletonParent();
};

// A manager that creates itself on first use, from the template "OrvSingletons/<ShortName>" when
// one is registered, else as a new object, and survives every scene load.
template <class T>
class OrvSingleton : public OrvSingletonBase {
public:
    using Engine::Object::Destroy;

    static T* Instance() { return GetInstance(true, true); }

    // U is the type to create, T or a type derived from it.
    template <class U = T>
    static T* GetInstance(bool forceCreate, bool moveToParent) {
        return CreateInstance<U>(forceCreate, moveToParent);
    }

    template <class U = T>
    static T* CreateInstance(bool forceCreate, bool moveToParent) {
        static_assert(std::is_base_of_v<T, U>, "the created type must be T or derive from it");
        // While the instance is being built, a call from its own creation hook answers empty
        // rather than finding the half-made object.
        if (!the_instance && !creatingInstance && Engine::Runtime::Current()) {
            the_instance.Reset(Engine::FindObjectOfType<U>());
        }
        if (!forceCreate || !Engine::Application::isPlaying() || the_instance || creatingInstance ||
            !Engine::Runtime::Current()) {
            return the_instance.Get();
        }
        creatingInstance = true;
        // Asked for inside a template's builder, the manager is still made live, in the scene.
        Engine::Resources::OutsideTemplateBuild live;
        Engine::Transform* parent = moveToParent ? SingletonParent() : nullptr;

        Engine::GameObject* copy = nullptr;
        if (Engine::GameObject* tmpl = Engine::Resources::Load("OrvSingletons/" + Engine::TypeShortName(typeid(U)))) {
            copy = Engine::Instantiate(tmpl);
        }
        if (copy) {
            U* component = copy->GetComponent<U>();
            if (!component) {
                component = copy->AddComponent<U>();
            }
            the_instance.Reset(component);
            if (the_instance) {
                if (parent) {
                    copy->transform()->SetParent(parent);
                }
                if (!copy->transform()->parent()) {
                    Engine::DontDestroyOnLoad(copy);
                }
            }
        } else {
            Engine::GameObject* go = Engine::GameObject::Create("");
            the_instance.Reset(go->AddComponent<U>());
            if (parent) {
                go->transform()->SetParent(parent);
            }
            go->name = "AutomaticallyCreated" + Engine::TypeFullName(typeid(U));
            if (!go->transform()->parent()) {
                Engine::DontDestroyOnLoad(go);
            }
        }
        creatingInstance = false;
        return the_instance.Get();
    }

    // Searches the loaded scenes once when no instance is known; never creates.
    static T* FindInstance() {
        if (!the_instance && Engine::Runtime::Current()) {
            the_instance.Reset(Engine::FindObjectOfType<T>());
        }
        return the_instance.Get();
    }

    static bool HasInstance() { return bool(the_instance); }

    virtual bool ShouldAutomaticallyCreateInstance() { return true; }

    void Awake() override {
        if (!the_instance) {
            the_instance.Reset(static_cast<T*>(this));
        }
    }
    void OnDestroy() override {
        if (the_instance.Get() == static_cast<T*>(this)) {
            the_instance.Reset();
        }
    }

protected:
    static inline Engine::Ref<T> the_instance;
    static inline bool creatingInstance = false;
};

// A plain object created on first use. Main thread only.
template <class T>
class DetachedSingleton {
public:
    static T& Instance() {
        if (!mInstance) {
            mInstance = std::make_unique<T>();
        }
        return *mInstance;
    }
    static bool HasInstance() { return mInstance != nullptr; }
    static void Destroy() { mInstance.reset(); }

private:
    static inline std::unique_ptr<T> mInstance;
};

} // namespace OrvCore
