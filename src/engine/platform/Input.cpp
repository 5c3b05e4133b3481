/*
 * Turns injected device events into input state that game code polls each frame. Touch, key and
 * button changes wait in one queue, while pointer position, scroll and text gather in pending
 * fields; the runtime's frame-begin stage runs State::BeginFrame, which moves all of these into
 * the fields the getters read. SetAxis, ClearAxis and ResetInput act at once instead. Getters and
 * injectors share one State, made on first use while a runtime exists; with no runtime, getters
 * see an empty state and injections are dropped.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "engine/objects/Runtime.h"
#include "engine/objects/Time.h"

namespace Engine::Input {

namespace {

// The order matters: BeginFrame tells touches, keys and mouse buttons apart by comparing with
// TouchCancel and KeyUp, so a new kind must sit inside its own group.
enum class Kind { TouchBegin, TouchMove, TouchEnd, TouchCancel, KeyDown, KeyUp, MouseDown, MouseUp };

struct Pending {
    Kind kind;
    int id; // finger, key code or mouse button
    Vector2 position;
    TouchType type = TouchType::Direct;
};

struct State {
    std::vector<Touch> touches;
    std::vector<Pending> pending;
    std::set<int> keysHeld, keysDown, keysUp;
    // Indexed directly by button number, so callers must pass ValidButton (0 to 2) before they
    // read these or queue a button change.
    bool mouseHeld[3] = {false, false, false};
    bool mouseDown[3] = {false, false, false};
    bool mouseUp[3] = {false, false, false};
    bool mousePresent = false;
    Vector2 mousePosition, pendingMousePosition;
    Vector2 scroll, pendingScroll;
    std::string typed, pendingTyped;
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, float, std::less<>> axes;

    void BeginFrame();
};

std::weak_ptr<State>& Slot() {
    static std::weak_ptr<State> slot;
    return slot;
}

// The state lives as long as the runtime: it is owned by its subscription to the runtime's
// frame-begin stage, so a new runtime starts from nothing.
State* Live() {
    if (auto s = Slot().lock()) {
        return s.get();
    }
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        return nullptr;
    }
    auto state = std::make_shared<State>();
    Slot() = state;
    // The lambda's shared_ptr is what keeps the state alive; the slot holds only a weak reference,
    // so without this capture the returned pointer would dangle.
    runtime->frameBegin().Subscribe([state] { state->BeginFrame(); });
    return state.get();
}

const State& Read() {
    static const State empty;
    State* s = Live();
    return s ? *s : empty;
}

Touch* FindTouch(std::vector<Touch>& touches, int finger) {
    for (auto& t : touches) {
        if (t.fingerId == finger) {
            return &t;
        }
    }
    return nullptr;
}

int KeyOf(KeyCode key) {
    return int(key);
}

// Runs once per frame-begin stage: first it clears what lasts a single frame, then it applies the
// queue on top.
void State::BeginFrame() {
    float dt = Time::unscaledDeltaTime();
    // Touches that finished last frame go before new changes are applied, so readers get one frame
    // in which to see Ended or Canceled.
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Each remaining touch counts as unmoved unless a queued change below says otherwise.
    for (auto& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        t.deltaTime = dt;
    }
    keysDown.clear();
    keysUp.clear();
    for (int i = 0; i < 3; ++i) {
        mouseDown[i] = mouseUp[i] = false;
    }
    mousePosition = pendingMousePosition;
    // Scroll is the sum of the deltas since the last frame, whereas only the latest pointer
    // position survives.
    scroll = pendingScroll;
    pendingScroll = {};
    typed = std::move(pendingTyped);
    // A moved-from string has unspecified content, so it is emptied explicitly before new text is
    // appended.
    pendingTyped.clear();

    // One change per finger, key or button per frame; the rest waits for the next frame.
    std::set<std::pair<int, int>> touched; // (class, id)
    std::vector<Pending> later;
    for (auto& p : pending) {
        // The class keeps equal ids apart: finger 0 and mouse button 0 can both change in the same
        // frame.
        int cls = p.kind <= Kind::TouchCancel ? 0 : (p.kind <= Kind::KeyUp ? 1 : 2);
        // After TapKey the queue holds KeyDown and KeyUp for one key: the first insert succeeds
        // and the press applies now, the second fails and the release moves to the next frame.
        // Further changes for that key wait too, so their order holds.
        if (!touched.insert({cls, p.id}).second) {
            later.push_back(p);
            continue;
        }
        switch (p.kind) {
        case Kind::TouchBegin: {
            Touch* t = FindTouch(touches, p.id);
            // A finger that is already down restarts in its existing slot, so no finger id appears
            // twice; a new finger goes to the end.
            if (!t) {
                touches.push_back({});
                t = &touches.back();
            }
            *t = Touch{};
            t->fingerId = p.id;
            t->position = t->rawPosition = p.position;
            t->phase = TouchPhase::Began;
            t->type = p.type;
            t->deltaTime = dt;
            break;
        }
        case Kind::TouchMove:
            if (Touch* t = FindTouch(touches, p.id)) {
                // The delta must be taken before the position is overwritten: from (10, 5) to (14,
                // 5) it is (4, 0). A move for a finger that is not down is ignored.
                t->deltaPosition = p.position - t->position;
                t->position = p.position;
                t->phase = TouchPhase::Moved;
            }
            break;
        case Kind::TouchEnd:
        case Kind::TouchCancel:
            if (Touch* t = FindTouch(touches, p.id)) {
                // The touch stays listed with its last position; the next BeginFrame removes it.
                t->phase = p.kind == Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
            }
            break;
        case Kind::KeyDown:
            // Pressing a key that is already held reports no second down, yet it still uses up
            // that key's one change for this frame.
            if (keysHeld.insert(p.id).second) {
                keysDown.insert(p.id);
            }
            break;
        case Kind::KeyUp:
            if (keysHeld.erase(p.id)) {
                keysUp.insert(p.id);
            }
            break;
        case Kind::MouseDown:
            if (!mouseHeld[p.id]) {
                mouseHeld[p.id] = mouseDown[p.id] = true;
            }
            break;
        case Kind::MouseUp:
            if (mouseHeld[p.id]) {
                mouseHeld[p.id] = false;
                mouseUp[p.id] = true;
            }
            break;
        }
    }
    pending = std::move(later);
}

void Queue(Pending p) {
    if (State* s = Live()) {
        s->pending.push_back(p);
    }
}

bool ValidButton(int button) {
    return button >= 0 && button < 3;
}

} // namespace

int touchCount() {
    return int(Read().touches.size());
}

// An index out of range gives a default Touch, which reads as finger 0 in phase Began, so check
// touchCount first.
Touch GetTouch(int index) {
    const auto& t = Read().touches;
    return index >= 0 && index < int(t.size()) ? t[std::size_t(index)] : Touch{};
}

// Refers to the live list, which the next frame or ResetInput changes; copy it to keep it longer.
const std::vector<Touch>& touches() {
    return Read().touches;
}
bool touchSupported() {
    return true;
}
bool mousePresent() {
    return Read().mousePresent;
}
Vector3 mousePosition() {
    return Read().mousePosition;
}
Vector2 mouseScrollDelta() {
    return Read().scroll;
}
bool GetMouseButton(int b) {
    return ValidButton(b) && Read().mouseHeld[b];
}
bool GetMouseButtonDown(int b) {
    return ValidButton(b) && Read().mouseDown[b];
}
bool GetMouseButtonUp(int b) {
    return ValidButton(b) && Read().mouseUp[b];
}

bool GetKey(KeyCode key) {
    return Read().keysHeld.count(KeyOf(key)) > 0;
}
bool GetKeyDown(KeyCode key) {
    return Read().keysDown.count(KeyOf(key)) > 0;
}
bool GetKeyUp(KeyCode key) {
    return Read().keysUp.count(KeyOf(key)) > 0;
}
// Looks at keys only; buttons pressed through PressMouseButton do not count.
bool anyKey() {
    return !Read().keysHeld.empty();
}
bool anyKeyDown() {
    return !Read().keysDown.empty();
}

// A value set with SetAxis wins over keys and wheel, even when it is 0, until ClearAxis removes
// it. An unknown name gives 0.
float GetAxisRaw(std::string_view name) {
    const State& s = Read();
    if (auto it = s.axes.find(name); it != s.axes.end()) {
        return it->second;
    }
    auto held = [&](KeyCode a, KeyCode b) {
        return s.keysHeld.count(KeyOf(a)) || s.keysHeld.count(KeyOf(b));
    };
    if (name == "Horizontal") {
        // Each side counts once however many of its keys are down: D and RightArrow together give
        // 1, and adding A gives 1 - 1 = 0.
        return float(held(KeyCode::RightArrow, KeyCode::D)) - float(held(KeyCode::LeftArrow, KeyCode::A));
    }
    if (name == "Vertical") {
        return float(held(KeyCode::UpArrow, KeyCode::W)) - float(held(KeyCode::DownArrow, KeyCode::S));
    }
    if (name == "Mouse ScrollWheel") {
        return s.scroll.y;
    }
    return 0.0f;
}

float GetAxis(std::string_view name) {
    return GetAxisRaw(name);
}

namespace {
// Applies one key test to the keys behind a button name, so held, down and up share a single
// mapping; an unknown name is false.
template <class F> bool ButtonKeys(std::string_view name, F&& test) {
    if (name == "Submit") {
        return test(KeyCode::Return) || test(KeyCode::KeypadEnter);
    }
    if (name == "Cancel") {
        return test(KeyCode::Escape);
    }
    if (name == "Horizontal") {
        return test(KeyCode::LeftArrow) || test(KeyCode::RightArrow) || test(KeyCode::A) || test(KeyCode::D);
    }
    if (name == "Vertical") {
        return test(KeyCode::UpArrow) || test(KeyCode::DownArrow) || test(KeyCode::W) || test(KeyCode::S);
    }
    return false;
}
} // namespace

bool GetButton(std::string_view name) {
    return ButtonKeys(name, [](KeyCode k) { return GetKey(k); });
}
bool GetButtonDown(std::string_view name) {
    return ButtonKeys(name, [](KeyCode k) { return GetKeyDown(k); });
}
// True when one of the button's keys was released, even if another still holds it: letting go of A
// with LeftArrow down makes this and GetButton both true for "Horizontal".
bool GetButtonUp(std::string_view name) {
    return ButtonKeys(name, [](KeyCode k) { return GetKeyUp(k); });
}

const std::string& inputString() {
    return Read().typed;
}

void BeginTouch(int fingerId, Vector2 position, TouchType type) {
    Queue({Kind::TouchBegin, fingerId, position, type});
}
void MoveTouch(int fingerId, Vector2 position) {
    Queue({Kind::TouchMove, fingerId, position});
}
void EndTouch(int fingerId) {
    Queue({Kind::TouchEnd, fingerId, {}});
}
void CancelTouch(int fingerId) {
    Queue({Kind::TouchCancel, fingerId, {}});
}

// The mouse counts as present at once, but the position is seen from the next frame.
void SetMousePosition(Vector2 position) {
    if (State* s = Live()) {
        s->mousePresent = true;
        s->pendingMousePosition = position;
    }
}

void PressMouseButton(int button) {
    // The range check has to happen here, since BeginFrame uses the queued id as an array index.
    if (State* s = Live(); s && ValidButton(button)) {
        s->mousePresent = true;
        s->pending.push_back({Kind::MouseDown, button, {}});
    }
}

void ReleaseMouseButton(int button) {
    if (ValidButton(button)) {
        Queue({Kind::MouseUp, button, {}});
    }
}

void ScrollMouse(Vector2 delta) {
    if (State* s = Live()) {
        s->mousePresent = true;
        s->pendingScroll += delta;
    }
}

void PressKey(KeyCode key) {
    Queue({Kind::KeyDown, KeyOf(key), {}});
}
void ReleaseKey(KeyCode key) {
    Queue({Kind::KeyUp, KeyOf(key), {}});
}
void TapKey(KeyCode key) {
    PressKey(key);
    ReleaseKey(key);
}

void TypeText(std::string_view utf8) {
    if (State* s = Live()) {
        s->pendingTyped += utf8;
    }
}

// Takes effect immediately and stays across frames.
void SetAxis(std::string_view name, float value) {
    if (State* s = Live()) {
        s->axes[std::string(name)] = value;
    }
}

void ClearAxis(std::string_view name) {
    if (State* s = Live()) {
        if (auto it = s->axes.find(name); it != s->axes.end()) {
            s->axes.erase(it);
        }
    }
}

// Assigns over the existing object rather than replacing it, so the frame-begin subscription goes
// on serving the same state.
void ResetInput() {
    if (State* s = Live()) {
        *s = State{};
    }
}

} // namespace Engine::Input
