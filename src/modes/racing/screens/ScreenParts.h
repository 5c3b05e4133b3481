// Small helpers of the racing screens for parts a layout may leave out.
#pragma once
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/Text.h"

namespace ScreenParts {

inline void SetShown(const Engine::Ref<Engine::GameObject>& object, bool show) {
    if (object) {
        object->SetActive(show);
    }
}
inline void SetShown(const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool show) {
    for (const auto& object : objects) {
        SetShown(object, show);
    }
}
inline void SetLabel(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

} // namespace ScreenParts
