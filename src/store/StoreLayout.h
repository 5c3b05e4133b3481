// The code-built templates of the store: the store screen with its tabs and tiles, the detail
// modal and the pack popup.
#pragma once

namespace Engine {
class GameObject;
}

namespace StoreLayout {
constexpr const char* kDetailPath = "UI/FrontEnd/Store/Detail";
constexpr const char* kPackPopupPath = "UI/FrontEnd/Store/PackPopup";

// The store screen's template (registered by the bottom menu's sections).
Engine::GameObject* BuildStore();
// The modal and the popup, with their short names.
void RegisterTemplates();
} // namespace StoreLayout
