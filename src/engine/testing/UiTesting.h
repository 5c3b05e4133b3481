// Driving the UI as a player would, for tests and scripted runs: taps and drags go through the
// input injection and the event system, one engine frame at a time, so they hit what a finger
// would hit (a covering popup takes the tap, a group that does not block rays lets it through).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/Math.h"
#include "engine/testing/World.h"

namespace Engine {
class Button;
class Selectable;
class EventSystem;
class GameObject;
} // namespace Engine

namespace Engine::Testing {

// The current event system; one with a standalone input module is made when there is none.
EventSystem* EnsureEventSystem();

// The centre of the object's rectangle on screen (clipped by the masks above it and the screen),
// in pixels with y up; nothing when no part of it is on screen.
std::optional<Vector2> ScreenPointOf(const GameObject* object);
// The top-most object a tap at the point would hit (nullptr: nothing).
GameObject* ObjectAt(Vector2 screenPoint);

// Puts a finger down at the point for one frame and lifts it in the next.
void TapAt(Vector2 screenPoint, float frameSeconds = World::kFrame);
// Taps the object's centre when a tap there hits the object or one of its children; otherwise
// logs what would be hit instead and taps nothing. True when it tapped.
bool Tap(const GameObject* object, float frameSeconds = World::kFrame);
// The first active button, in drawing order, with a visible label under it whose text (tags
// removed) is text.
Button* FindButtonByLabel(std::string_view text);
// The same for any tappable widget (a button or a toggle) that holds a visible label of that text.
Selectable* FindTappableByLabel(std::string_view text);
// Every such widget, in drawing order (a popup's after what it covers).
std::vector<Selectable*> FindTappablesByLabel(std::string_view text);
// Taps that button; false when there is none or it is covered.
bool TapButton(std::string_view label, float frameSeconds = World::kFrame);
// A finger down at from, moved in equal steps to `to` over `frames` frames, then lifted.
void Drag(Vector2 from, Vector2 to, int frames, float frameSeconds = World::kFrame);

// The texts on screen (tags removed), in drawing order: non-empty labels of enabled canvases
// that are not faded out and not entirely masked away or off screen.
std::vector<std::string> VisibleTexts();

} // namespace Engine::Testing
