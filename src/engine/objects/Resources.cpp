#include "engine/objects/Resources.h"

#include <utility>
#include <vector>

#include "engine/util/Log.h"
#include "engine/objects/Runtime.h"

namespace Engine {

namespace Resources {
void RegisterTemplate(const std::string& path, std::function<GameObject*()> builder) {
    Runtime::Get().templates().Register(path, std::move(builder));
}
bool HasTemplate(std::string_view path) {
    return Runtime::Get().templates().Has(path);
}
GameObject* Load(std::string_view path) {
    return Runtime::Get().templates().Load(path);
}
void UnregisterTemplate(const std::string& path) {
    if (GameObject* go = Runtime::Get().templates().Unregister(path)) {
        Object::DestroyImmediate(go);
    }
}

OutsideTemplateBuild::OutsideTemplateBuild() : suspendedDepth_(Runtime::Get().templates().SuspendBuilding()) {}

OutsideTemplateBuild::~OutsideTemplateBuild() {
    Runtime::Get().templates().ResumeBuilding(suspendedDepth_);
}

void UnregisterAll() {
    for (GameObject* go : Runtime::Get().templates().UnregisterAll()) {
        Object::DestroyImmediate(go);
    }
}
} // namespace Resources

namespace {
// The top copy of the instantiation under way. Only it can stand among the original's children
// (every other copy sits under a copy), when it is placed inside its own original.
const GameObject*& TopCopy() {
    thread_local const GameObject* top = nullptr;
    return top;
}
} // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        Debug::LogError("The Object you want to instantiate is null.");
        return nullptr;
    }
    return Runtime::Get().Instantiate(original, parent, worldPositionStays);
}

GameObject* Runtime::CloneTree(const GameObject* original, Transform* parent, CloneContext& ctx) {
    // A copy made inside a template builder is part of the template.
    GameObject* copy = CreateObject(original->name, parent);
    if (!TopCopy()) {
        TopCopy() = copy;
    }
    copy->tag = original->tag;
    copy->layer = original->layer;
    copy->activeSelf_ = original->activeSelf_;
    bool parentActive = parent ? parent->gameObject()->activeInHierarchy_ : true;
    copy->activeInHierarchy_ = parentActive && copy->activeSelf_ && !copy->template_;
    ctx.Map(original, copy);

    // The transform first: a derived transform type is copied as that type.
    const Transform* srcT = original->transform_;
    CloneContext*& current = CloneContext::Current();
    if (original->cloners_[0]) {
        CloneContext* saved = current;
        current = &ctx;
        auto t = original->cloners_[0](*srcT);
        current = saved;
        auto* fresh = static_cast<Transform*>(t.release());
        copy->ReplaceTransform(std::unique_ptr<Transform>(fresh), original->cloners_[0]);
    }
    copy->transform_->localPosition_ = srcT->localPosition_;
    copy->transform_->localRotation_ = srcT->localRotation_;
    copy->transform_->localEuler_ = srcT->localEuler_;
    copy->transform_->eulerKnown_ = srcT->eulerKnown_;
    copy->transform_->localScale_ = srcT->localScale_;
    copy->transform_->InvalidateTree();
    ctx.Map(srcT, copy->transform_);

    for (std::size_t i = 1; i < original->components_.size(); ++i) {
        const Component* src = original->components_[i].get();
        auto cloner = original->cloners_[i];
        if (!cloner) {
            Debug::LogError("Component " + src->TypeFullName() + " cannot be copied; it is left out of the copy.");
            continue;
        }
        CloneContext* saved = current;
        current = &ctx;
        std::unique_ptr<Component> c = cloner(*src);
        current = saved;
        Component* raw = c.get();
        unsigned hooks = src->hooks_;
        ctx.Map(src, raw);
        copy->Attach(std::move(c), raw, hooks, cloner);
    }
    // The top copy, placed under its own original or one of its children, is not part of the
    // tree being copied.
    const std::vector<Transform*> children = srcT->children_;
    for (Transform* child : children) {
        if (child->gameObject() != TopCopy()) {
            CloneTree(child->gameObject(), copy->transform_, ctx);
        }
    }
    return copy;
}

GameObject* Runtime::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    CloneContext ctx;
    ++deferDepth_;
    const GameObject* outer = std::exchange(TopCopy(), nullptr);
    GameObject* copy = CloneTree(original, parent, ctx);
    TopCopy() = outer;
    ctx.Resolve();
    copy->name = original->name + "(Clone)";
    if (parent && worldPositionStays) {
        const Transform* src = original->transform_;
        copy->transform_->SetPosition(src->position());
        copy->transform_->SetRotation(src->rotation());
    }
    // The copy sits in its new parent now: transforms placed by their parent (UI rectangles) follow.
    copy->transform_->OnTransformParentChanged();
    --deferDepth_;
    FlushAwake();
    return copy;
}

} // namespace Engine
