// Lazy creation of rows of list entries from a template; showing, hiding and labelling parts that
// may be missing from a layout.
#pragma once
#include "core/ScenicExtensions.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Generator.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

class UIUtils {
public:
    // Shows or hides the object of a part; a part the layout lacks is skipped.
    static void SetShown(Engine::GameObject* go, bool shown) {
        if (go) {
            go->SetActive(shown);
        }
    }
    template <class C> static void SetShown(const Engine::Ref<C>& part, bool shown) {
        if constexpr (std::is_same_v<C, Engine::GameObject>) {
            SetShown(part.Get(), shown);
        } else if (part) {
            part->gameObject()->SetActive(shown);
        }
    }
    // Shows a part for the life of the scope, as an effect a routine plays: held in the routine's
    // frame, it is hidden again however the routine ends (finished, stopped, restarted or gone).
    class ShownScope {
    public:
        explicit ShownScope(Engine::Ref<Engine::GameObject> part) : part_(std::move(part)) { SetShown(part_, true); }
        ~ShownScope() { SetShown(part_, false); }
        ShownScope(const ShownScope&) = delete;
        ShownScope& operator=(const ShownScope&) = delete;

    private:
        Engine::Ref<Engine::GameObject> part_;
    };
    // Gives an icon its picture, and draws it only while it has one: an image without a picture
    // is drawn as a blank white square. An icon the layout lacks is skipped.
    static void ShowIcon(Engine::Image* icon, std::shared_ptr<Engine::Sprite> sprite) {
        if (icon) {
            icon->SetEnabled(sprite != nullptr);
            icon->SetSprite(std::move(sprite));
        }
    }
    template <class I> static void ShowIcon(const Engine::Ref<I>& icon, std::shared_ptr<Engine::Sprite> sprite) {
        ShowIcon(icon.Get(), std::move(sprite));
    }
    // Gives a plain strip or panel the colour it carries (a team's, say), and draws it only while
    // it has one: a panel nobody coloured is drawn as a blank white bar.
    static void ShowTint(Engine::Graphic* panel, const std::optional<Engine::Color>& colour) {
        if (panel) {
            panel->SetEnabled(colour.has_value());
            if (colour) {
                panel->SetColor(*colour);
            }
        }
    }
    template <class G>
    static void ShowTint(const Engine::Ref<G>& panel, const std::optional<Engine::Color>& colour) {
        ShowTint(panel.Get(), colour);
    }
    // Scales an object down, keeping its shape, so that it fits its parent's rectangle; one that
    // fits already is left as it is.
    static void FitToParent(Engine::Transform* transform) {
        auto* own = dynamic_cast<Engine::RectTransform*>(transform);
        auto* place = own ? dynamic_cast<Engine::RectTransform*>(own->parent()) : nullptr;
        if (!place || own->rect().width <= 0 || own->rect().height <= 0) {
            return;
        }
        const float scale = std::min(place->rect().width / own->rect().width, place->rect().height / own->rect().height);
        if (scale > 0 && scale < 1) {
            own->SetLocalScale(Engine::Vector3(scale, scale, 1.0f));
        }
    }
    // Writes the text of a label; a label the layout lacks is skipped.
    template <class L> static void SetText(const Engine::Ref<L>& label, const std::string& text) {
        if (label) {
            label->SetText(text);
        }
    }
    // Enables or disables a button; a button the layout lacks is skipped.
    template <class B> static void SetInteractable(const Engine::Ref<B>& button, bool value) {
        if (button) {
            button->SetInteractable(value);
        }
    }
    // Empties an area at once (the old children are destroyed at the end of the frame), so tiles
    // made right after count and index from zero; an area the layout lacks is skipped.
    template <class T> static void DestroyChildren(const Engine::Ref<T>& area) {
        if (!area) {
            return;
        }
        if constexpr (std::is_base_of_v<Engine::GameObject, T>) {
            ScenicExtensions::DestroyAllChildren(area->transform());
        } else {
            ScenicExtensions::DestroyAllChildren(area.Get());
        }
    }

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
