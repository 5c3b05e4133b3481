// Device input: touches, the mouse, keys and axes, as game code reads them each frame, and an
// injection API that tests, scripts and the app's drivers use in place of a device.
//
// Injected changes take effect at the start of the next frame (before the input stage), one phase
// change per finger per frame: a touch that begins and ends between two frames is seen as Began
// in one frame and Ended in the next, as on a device. Ended and Canceled touches are gone the
// frame after; a touch that did not move in a frame is Stationary with a zero delta. The state
// belongs to the running engine runtime, so each test world starts with no touches or keys.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/Math.h"

namespace Engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
enum class TouchType { Direct = 0, Indirect = 1, Stylus = 2 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;
    Vector2 deltaPosition;
    float deltaTime = 0;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
    TouchType type = TouchType::Direct;
    float pressure = 1.0f;
};

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    Keypad7 = 263,
    Keypad8 = 264,
    KeypadEnter = 271,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    Mouse0 = 323,
    Mouse1 = 324,
    Mouse2 = 325,
};

namespace Input {
// --- reading, as game code does ---------------------------------------------------------------
int touchCount();
// The touch at index (0 .. touchCount-1), in the order the fingers went down.
Touch GetTouch(int index);
const std::vector<Touch>& touches();
bool touchSupported();
// False until the mouse has been used (a headless client has none).
bool mousePresent();
Vector3 mousePosition();
Vector2 mouseScrollDelta();
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);

bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
bool anyKey();
bool anyKeyDown();

// "Horizontal" (right/D +1, left/A -1) and "Vertical" (up/W +1, down/S -1), or a value set with
// SetAxis; "Mouse ScrollWheel" is the wheel's y. There is no smoothing: GetAxis equals
// GetAxisRaw.
float GetAxis(std::string_view name);
float GetAxisRaw(std::string_view name);
// Virtual buttons: "Submit" (Return, keypad Enter), "Cancel" (Escape), and the two axes.
bool GetButton(std::string_view name);
bool GetButtonDown(std::string_view name);
bool GetButtonUp(std::string_view name);

// Text typed this frame (UTF-8); "\b" is a backspace, "\n" a return.
const std::string& inputString();

// --- injection ----------------------------------------------------------------------------------
void BeginTouch(int fingerId, Vector2 position, TouchType type = TouchType::Direct);
void MoveTouch(int fingerId, Vector2 position);
void EndTouch(int fingerId);
void CancelTouch(int fingerId);

void SetMousePosition(Vector2 position);
void PressMouseButton(int button);
void ReleaseMouseButton(int button);
void ScrollMouse(Vector2 delta);

void PressKey(KeyCode key);
void ReleaseKey(KeyCode key);
// Down in the next frame, up in the one after.
void TapKey(KeyCode key);
void TypeText(std::string_view utf8);

void SetAxis(std::string_view name, float value);
void ClearAxis(std::string_view name);

// Drops every touch, key, button and pending injection now.
void ResetInput();
} // namespace Input

} // namespace Engine
