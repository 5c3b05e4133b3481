// The code-built layouts of the popups: the shared popup frame template and the simple popup
// controller's canvas with its content (body, buttons, check box, input fields).
#pragma once

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
namespace OrvCore {
class SimplePopupController;
}

namespace PopupLayouts {

constexpr const char* kFramePath = "UI/Popups/PopupFrame";

// Registers the frame template and, unless the registry already names it, its short name
// "frontEnd_popupFrame" (and the theme variants, which share the one layout).
void RegisterTemplates();
// The simple popup controller with its layout, under parent (a root object when none).
OrvCore::SimplePopupController* BuildSimplePopup(Engine::Transform* parent = nullptr);

} // namespace PopupLayouts
