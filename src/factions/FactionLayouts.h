// The code-built templates of the faction screens.
#pragma once
#include <string>

#include "engine/util/Math.h"

namespace Engine {
class Button;
class GameObject;
class InputField;
class Object;
class Transform;
} // namespace Engine
class FactionTileController;

namespace FactionLayouts {

// Registers the templates and, unless the registry names them already, their short names.
void RegisterTemplates();
// The faction home's and the request-help popup's.
void RegisterHomeTemplates();

// The screens' parts: a labelled button calling method on target, a text field with its hint,
// and a faction tile (a button that opens the faction's details when asked to).
Engine::Button* Action(const std::string& name, Engine::Transform* parent, Engine::Vector2 center, Engine::Vector2 size,
                       const std::string& label, Engine::Object* target, const char* method);
Engine::InputField* TextField(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                              Engine::Vector2 size, const std::string& hint);
FactionTileController* Tile(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                            bool opensDetails);

// Makes the object's button (or other selectable) usable or not; nothing without one.
void SetInteractable(Engine::GameObject* object, bool on);

// Hides and destroys a list's rows at once, so that nothing taps or counts them meanwhile.
void ClearRows(Engine::GameObject* root);

} // namespace FactionLayouts
