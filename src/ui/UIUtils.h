// Lazy creation of rows of list entries from a template.
#pragma once
#include "core/ScenicExtensions.h"
#include "engine/GameObject.h"
#include "engine/Generator.h"

class UIUtils {
public:
    // count new children of parent made from prefab, each activated; each is made only when the
    // walk reaches it, and every walk of a new sequence makes a new set.
    static Engine::Generator<Engine::GameObject*>
    InstantiateChildren(Engine::GameObject* parent, const Engine::GameObject* prefab, int count) {
        for (int i = 0; i < count; ++i) {
            Engine::GameObject* child = ScenicExtensions::InstantiateAsChild(parent, prefab);
            if (child) {
                child->SetActive(true);
            }
            co_yield child;
        }
    }
    // The same sequence, each new object's component T.
    template <class T>
    static Engine::Generator<T*> InstantiateChildren(Engine::GameObject* parent,
                                                     const Engine::GameObject* prefab, int count) {
        for (Engine::GameObject* child : InstantiateChildren(parent, prefab, count)) {
            co_yield child ? child->GetComponent<T>() : nullptr;
        }
    }
};
