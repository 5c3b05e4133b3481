// Small builders for the code-built layouts of screens and popups: rectangles, labels, buttons
// and a screen's own canvas. Templates are made with them inside Resources::RegisterTemplate
// builders; references between parts are plain Ref fields, redirected when a copy is made.
#pragma once
#include <string>

#include "engine/Math.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine

namespace ScreenLayout {

// A rectangle of the given size under parent, placed by its centre relative to the parent's.
Engine::GameObject* Box(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                        Engine::Vector2 size);
// A rectangle that fills its parent.
Engine::GameObject* Fill(const std::string& name, Engine::Transform* parent);
Engine::Image* Paint(Engine::GameObject* go, Engine::Color color, const std::string& spriteName = {});
// A label that fills its object.
Engine::TextLabel* Label(Engine::GameObject* go, const std::string& text, int fontSize = 40);
// A painted button with a label over it.
Engine::Button* MakeButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                           Engine::Vector2 size, const std::string& label,
                           Engine::TextLabel** labelOut = nullptr);
// The root of a screen: a full-screen overlay canvas scaled from 1080 x 1920, with hit testing.
Engine::GameObject* ScreenRoot(const std::string& name, int sortingOrder = 0);

} // namespace ScreenLayout
