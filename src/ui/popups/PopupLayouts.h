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
class UIToolTipController;

namespace PopupLayouts {

constexpr const char* kFramePath = "UI/Popups/PopupFrame";

// Registers the frame template and, unless the registry already names it, its short name
// "frontEnd_popupFrame" (and the theme variants, which share the one layout).
void RegisterTemplates();
// The simple popup controller with its layout, under parent (a root object when none).
OrvCore::SimplePopupController* BuildSimplePopup(Engine::Transform* parent = nullptr);
// The parts of a tool tip under the controller's object, wired into it: the root (switched off),
// a close area over the whole screen, the bubble body with its vertical layout and width limit,
// the label and the tail. Returns the root.
Engine::GameObject* LayOutToolTip(UIToolTipController* controller);
// The tip's four animations, wired into the laid-out controller: the pop in and the shrink away of
// a tip with a tail (scale and alpha of the root), and the plain fades of the hidden kinds.
void AnimateToolTip(UIToolTipController* controller);
// The front end's tool tip: the controller on an overlay canvas above the screens and below the
// popups, under parent.
UIToolTipController* BuildToolTip(Engine::Transform* parent = nullptr);

} // namespace PopupLayouts
