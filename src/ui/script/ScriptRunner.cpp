/*
 * Turns a plain-text script into steps and plays them against the running game as touches, keys
 * and calls into the game. Parse yields the whole list or nothing; the runner then works through
 * it by repeated calls of Advance, which finishes at most one step per call. Gestures that span
 * frames keep their place in stepFrame_ and fingerDown_, and the helpers that aim the finger
 * report errors through Fail, which ends the run. Modes and boards plug in through registries of
 * callbacks. Journey log lines are collected from construction on, and until steps consume them.
 */
#include "ui/script/ScriptRunner.h"

#include "core/OrvPlatform.h"
#include "core/devtools/DeveloperMode.h"
#include <cstdlib>
#include <sstream>

#include "engine/platform/LowMemory.h"
#include "engine/components/Camera.h"
#include "engine/components/Physics.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/util/Journey.h"
#include "engine/util/Text.h"
#include "engine/objects/Time.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "ui/input/InputLock.h"
#include "ui/popups/ToastController.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace UIScript {

namespace {
// Touch id of the script's finger. A double tap also uses the next id, 8, for its second press.
constexpr int kFinger = 7;

// A double-quoted text at the start of rest (no escapes): the text and what follows it.
bool Quoted(std::string_view& rest, std::string& out) {
    // rest moves past leading blanks even when no quoted text follows; out is written only on
    // success. From "Play" 2 it takes Play and leaves the blank and the 2 for Seconds.
    while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    if (rest.empty() || rest.front() != '"') {
        return false;
    }
    const auto end = rest.find('"', 1);
    if (end == std::string_view::npos) {
        return false;
    }
    out = std::string(rest.substr(1, end - 1));
    rest.remove_prefix(end + 1);
    return true;
}

// A non-negative number that is all of rest (blanks around it allowed).
bool Seconds(std::string_view rest, float& out) {
    std::string text(rest);
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    if (first == std::string::npos) {
        return false;
    }
    text = text.substr(first, last - first + 1);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The number has to be all of the text, so 2s is refused. The negated >= also refuses NaN, for
    // which that comparison is false.
    if (end != text.c_str() + text.size() || !(value >= 0) || value > 1e6) {
        return false;
    }
    out = float(value);
    return true;
}

// count finite numbers separated by blanks, all of rest.
bool Numbers(std::string_view rest, int count, float* out) {
    std::string text(rest);
    const char* at = text.c_str();
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        const double value = std::strtod(at, &end);
        // strtod skips the blanks before a number and leaves end where it began when there is
        // none, so too few numbers end here. NaN fails the range test too.
        if (end == at || !(value > -1e6 && value < 1e6)) {
            return false;
        }
        out[i] = float(value);
        at = end;
    }
    // Only blanks may follow the last number: with a count of 2, the text 3 4 5 is refused at the
    // 5.
    while (*at == ' ') {
        ++at;
    }
    return *at == '\0';
}

bool Blank(std::string_view rest) {
    return rest.find_first_not_of(' ') == std::string_view::npos;
}

// The server's spinner takes the input while the request it shows is under way: a touch that
// lands then is swallowed, so a finger waits for it to go, as a player's would.
bool SpinnerHoldsTouches() {
    return KQWaitIndicator::HasInstance() && KQWaitIndicator::Instance()->HoldsInput();
}

// A toast that can be tapped lies over the screen for a few seconds only: a tap meant for what
// is under it waits until it has gone.
bool CoveredByToast(Engine::GameObject* cover) {
    return cover && cover->GetComponentInParent<OrvCore::ToastController>(true) != nullptr;
}

// The back key is refused while the spinner shows at all, with its lock or without.
bool SpinnerHoldsBack() {
    return KQWaitIndicator::HasInstance() && KQWaitIndicator::Instance()->Shown();
}
} // namespace

GameInput& Game() {
    static GameInput input;
    return input;
}

std::function<bool(const std::string& questId)>& PrematchOpener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

DeveloperInput& Developer() {
    static DeveloperInput input;
    return input;
}

std::vector<std::pair<std::string, ModeStarter>>& ModeStarters() {
    static std::vector<std::pair<std::string, ModeStarter>> starters;
    return starters;
}

// A word has one starter, and registering it again replaces that one in place. A new word is
// appended, which can move the list's elements, so this must not happen while a mode step keeps
// modeStarter_, a pointer into the list.
void RegisterModeStarter(const std::string& mode, ModeStarter starter) {
    for (auto& [word, existing] : ModeStarters()) {
        if (word == mode) {
            existing = std::move(starter);
            return;
        }
    }
    ModeStarters().emplace_back(mode, std::move(starter));
}

// Reads one step per line and gives up at the first line that is not one, dropping the steps read
// before it. A script of comments and blank lines alone gives an empty list, not nullopt, and a
// runner made from it is Done at its first Advance.
std::optional<std::vector<Step>> Parse(std::string_view script, std::string* error) {
    std::vector<Step> steps;
    std::istringstream in{std::string(script)};
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // getline cuts at the newline alone, which leaves the carriage return of a Windows line
        // ending.
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
        }
        std::string_view line(raw);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto space = line.find(' ');
        const std::string_view word = line.substr(0, space);
        std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space);
        Step step;
        step.line = number;
        bool ok = false;
        // A copy without leading blanks, to look for the word object. A quoted label that begins
        // with that word still starts with its quote and so stays a plain tap.
        std::string_view afterWord = rest;
        while (!afterWord.empty() && afterWord.front() == ' ') {
            afterWord.remove_prefix(1);
        }
        if (word == "tap" && afterWord.starts_with("object ")) {
            step.kind = Step::Kind::TapObject;
            afterWord.remove_prefix(6);
            ok = Quoted(afterWord, step.text) && Blank(afterWord);
        } else if (word == "tap") {
            step.kind = Step::Kind::Tap;
            ok = Quoted(rest, step.text) && Blank(rest);
        } else if (word == "hold" && afterWord.starts_with("object ")) {
            step.kind = Step::Kind::HoldObject;
            afterWord.remove_prefix(6);
            ok = Quoted(afterWord, step.text) && Seconds(afterWord, step.seconds);
        } else if (word == "hold") {
            step.kind = Step::Kind::Hold;
            ok = Quoted(rest, step.text) && Seconds(rest, step.seconds);
        } else if (word == "double") {
            step.kind = Step::Kind::Double;
            ok = Quoted(rest, step.text) && Blank(rest);
        } else if (word == "drag") {
            step.kind = Step::Kind::Drag;
            float points[4];
            ok = Numbers(rest, 4, points);
            step.from[0] = points[0], step.from[1] = points[1], step.to[0] = points[2], step.to[1] = points[3];
        } else if (word == "type") {
            step.kind = Step::Kind::Type;
            ok = Quoted(rest, step.text) && Blank(rest);
        } else if (word == "back") {
            step.kind = Step::Kind::Back;
            ok = Blank(rest);
        } else if (word == "wait") {
            step.kind = Step::Kind::Wait;
            ok = Seconds(rest, step.seconds);
        } else if (word == "unlocked") {
            step.kind = Step::Kind::Unlocked;
            ok = Blank(rest);
        } else if (word == "qte") {
            step.kind = Step::Kind::Qte;
            std::string_view zone = rest;
            while (!zone.empty() && zone.front() == ' ') {
                zone.remove_prefix(1);
            }
            while (!zone.empty() && zone.back() == ' ') {
                zone.remove_suffix(1);
            }
            step.text = std::string(zone);
            ok = step.text == "green" || step.text == "yellow" || step.text == "early" ||
                 step.text == "late" || step.text == "none";
        } else if (word == "turbo") {
            step.kind = Step::Kind::Turbo;
            ok = Blank(rest);
        } else if (word == "pause") {
            step.kind = Step::Kind::Pause;
            ok = Blank(rest);
        } else if (word == "app") {
            // The device sends the game to the background or brings it back.
            step.kind = Step::Kind::App;
            std::string_view what = rest;
            while (!what.empty() && what.front() == ' ') {
                what.remove_prefix(1);
            }
            while (!what.empty() && what.back() == ' ') {
                what.remove_suffix(1);
            }
            step.text = std::string(what);
            ok = step.text == "pause" || step.text == "resume" || step.text == "memory" ||
                 step.text == "blur" || step.text == "focus";
        } else if (word == "dev") {
            step.kind = Step::Kind::Dev;
            ok = Quoted(rest, step.text) && Blank(rest);
        } else if (word == "steer") {
            // steer and tilt hold their value in seconds although it is no time. Numbers reads it
            // because Seconds would refuse the negative half of the range.
            step.kind = Step::Kind::Steer;
            ok = Numbers(rest, 1, &step.seconds) && step.seconds >= -1 && step.seconds <= 1;
        } else if (word == "tilt") {
            step.kind = Step::Kind::Tilt;
            ok = Numbers(rest, 1, &step.seconds) && step.seconds >= -90 && step.seconds <= 90;
        } else if (word == "prematch") {
            step.kind = Step::Kind::Prematch;
            ok = Quoted(rest, step.text) && Blank(rest);
        } else if (word == "mode") {
            step.kind = Step::Kind::Mode;
            ok = Quoted(rest, step.text) && Blank(rest);
        } else if (word == "cell" || word == "swap") {
            step.kind = word == "cell" ? Step::Kind::Cell : Step::Kind::Swap;
            const int n = word == "cell" ? 2 : 4;
            float values[4] = {0, 0, 0, 0};
            ok = Numbers(rest, n, values);
            // Numbers has kept the values within a million, so the conversion to int cannot
            // overflow. 2.5 becomes 2, differs from the original and is refused.
            for (int i = 0; ok && i < n; ++i) {
                // Grid indices: whole numbers, none below 0.
                ok = values[i] >= 0 && values[i] == float(int(values[i]));
                step.cells[i] = int(values[i]);
            }
        } else if (word == "power") {
            step.kind = Step::Kind::Power;
            ok = Quoted(rest, step.text) && Blank(rest) && !step.text.empty();
        } else if (word == "link") {
            step.kind = Step::Kind::Link;
            ok = Quoted(rest, step.text) && Blank(rest);
        } else if (word == "until") {
            step.kind = Step::Kind::Until;
            ok = Quoted(rest, step.text) && Seconds(rest, step.seconds);
        }
        if (!ok) {
            if (error) {
                *error = "line " + std::to_string(number) + ": not a step: " + raw;
            }
            return std::nullopt;
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

// Collects log lines before the first step runs, so an until step can match a line that an earlier
// step caused. The callback holds this, so the destructor has to unsubscribe it.
ScriptRunner::ScriptRunner(std::vector<Step> steps) : steps_(std::move(steps)) {
    token_ = Engine::Journey::lineLogged().Subscribe(
        [this](const std::string& line) { unmatched_.push_back(line); });
}

// A run may be dropped in mid-step, so the real-time hold, the log subscription and the finger
// noted in fingerDown_ are given back here.
ScriptRunner::~ScriptRunner() {
    HoldRealTime(false);
    Engine::Journey::lineLogged().Unsubscribe(token_);
    if (fingerDown_) {
        Engine::Input::EndTouch(kFinger);
    }
}

// False has two meanings: the step has failed, or a toast is in the way and status_ is still
// Running. Callers return status_, which tells the two apart.
bool ScriptRunner::PointOnButton(const std::string& label, float point[2]) {
    // Toggles are tapped by their label as buttons are. Of several with the label, the first a
    // finger reaches is tapped (a popup's button over the screen's button of the same name).
    const std::vector<Engine::Selectable*> buttons = Engine::Testing::FindTappablesByLabel(label);
    if (buttons.empty()) {
        Fail("no such button on screen");
        return false;
    }
    Engine::GameObject* cover = nullptr;
    for (Engine::Selectable* button : buttons) {
        auto at = Engine::Testing::ScreenPointOf(button->gameObject());
        Engine::GameObject* hit = at ? Engine::Testing::ObjectAt(*at) : nullptr;
        bool reaches = false;
        // A touch often lands on a child such as the label or icon, so the walk goes up from what
        // was hit to see whether the button is among its parents.
        for (Engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
            reaches = reaches || t->gameObject() == button->gameObject();
        }
        if (reaches) {
            point[0] = at->x;
            point[1] = at->y;
            return true;
        }
        // Only what covers the front button is remembered; it decides between waiting and failing
        // when none of the buttons can be reached.
        if (button == buttons.front()) {
            cover = hit;
        }
    }
    if (CoveredByToast(cover)) {
        return false; // the finger waits for the toast to slide away, as a player's would
    }
    Fail(std::string("the button is covered by ") + (cover ? cover->name : std::string("nothing")));
    return false;
}

namespace {

// The object a tap reached is the target or lies under it.
bool Reaches(Engine::GameObject* reached, const Engine::GameObject* target) {
    for (Engine::Transform* t = reached ? reached->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject() == target) {
            return true;
        }
    }
    return false;
}

} // namespace

// Finds the object by name, picks the point to touch (the centre of its collider's bounds, or a UI
// object's screen point when there is no collider) and checks that a touch there reaches it. As
// with PointOnButton, false without a failure means that a toast is in the way.
bool ScriptRunner::PointOnObject(const std::string& name, float point[2]) {
    Engine::GameObject* target = nullptr;
    Engine::ForEachSceneObject(
        [&](Engine::GameObject& go) {
            if (go.name == name) {
                target = &go;
            }
            return target == nullptr;
        },
        false);
    if (!target) {
        Fail("no such object in the scene");
        return false;
    }
    const Engine::Collider* collider = target->GetComponent<Engine::Collider>();
    if (!collider) {
        // A slot holding a building: the building's collider answers for it.
        collider = target->GetComponentInChildren<Engine::Collider>();
    }
    if (!collider) {
        // A UI object (an icon-only button, a tile) is tapped at its centre.
        if (const auto at = Engine::Testing::ScreenPointOf(target)) {
            Engine::GameObject* reached = Engine::Testing::ObjectAt(*at);
            if (!Reaches(reached, target)) {
                if (!CoveredByToast(reached)) {
                    Fail(reached ? "the object is covered by " + reached->name
                                 : std::string("a tap there reaches nothing"));
                }
                return false;
            }
            point[0] = at->x;
            point[1] = at->y;
            return true;
        }
        Fail("the object has no collider");
        return false;
    }
    if (!collider->enabled()) {
        Fail("the object's collider is switched off");
        return false;
    }
    // The scene camera: the first that shows the object's layer and has it in front of it.
    for (Engine::Camera* camera : Engine::Camera::allCameras()) {
        if (!camera->SeesLayer(target->layer)) {
            continue;
        }
        const Engine::Vector3 at = camera->WorldToScreenPoint(collider->bounds().center);
        // A point behind the camera can still project to screen coordinates, so the depth is
        // tested as well as the rectangle.
        if (at.z <= 0 || !camera->pixelRect().Contains(Engine::Vector2{at.x, at.y})) {
            continue;
        }
        // The centre of the bounds need not lie on the collider, for example with a bent or hollow
        // shape, so a ray is first cast at this collider alone.
        const Engine::Ray ray = camera->ScreenPointToRay(at);
        Engine::RayHit hit;
        if (!Engine::Physics::CastRayAt(*collider, ray.origin, ray.direction, Engine::Physics::kUnlimited, hit)) {
            Fail("the ray of camera " + camera->gameObject()->name + " misses the object's collider");
            return false;
        }
        // The ray ignored everything else; this asks what receives a touch at the point, which may
        // be a panel in front. A child of the target counts as the target.
        Engine::GameObject* reached = Engine::Testing::ObjectAt({at.x, at.y});
        if (!Reaches(reached, target)) {
            if (!CoveredByToast(reached)) {
                Fail(reached ? "the object is covered by " + reached->name
                             : std::string("a tap there reaches nothing"));
            }
            return false;
        }
        point[0] = at.x;
        point[1] = at.y;
        return true;
    }
    Fail("no camera shows the object");
    return false;
}

ScriptRunner::Status ScriptRunner::Fail(const std::string& why) {
    const Step& step = steps_[index_];
    std::string what;
    switch (step.kind) {
    case Step::Kind::Tap:
        what = "tap \"" + step.text + "\"";
        break;
    case Step::Kind::TapObject:
        what = "tap object \"" + step.text + "\"";
        break;
    case Step::Kind::Hold:
        what = "hold \"" + step.text + "\"";
        break;
    case Step::Kind::HoldObject:
        what = "hold object \"" + step.text + "\"";
        break;
    case Step::Kind::Double:
        what = "double \"" + step.text + "\"";
        break;
    case Step::Kind::Drag:
        what = "drag";
        break;
    case Step::Kind::Back:
        what = "back";
        break;
    case Step::Kind::Type:
        what = "type \"" + step.text + "\"";
        break;
    case Step::Kind::Wait:
        what = "wait";
        break;
    case Step::Kind::Until:
        what = "until \"" + step.text + "\"";
        break;
    case Step::Kind::Unlocked:
        what = "unlocked";
        break;
    case Step::Kind::Qte:
        what = "qte " + step.text;
        break;
    case Step::Kind::Turbo:
        what = "turbo";
        break;
    case Step::Kind::Steer:
        what = "steer";
        break;
    case Step::Kind::Tilt:
        what = "tilt";
        break;
    case Step::Kind::Pause:
        what = "pause";
        break;
    case Step::Kind::App:
        what = "app " + step.text;
        break;
    case Step::Kind::Prematch:
        what = "prematch \"" + step.text + "\"";
        break;
    case Step::Kind::Dev:
        what = "dev \"" + step.text + "\"";
        break;
    case Step::Kind::Link:
        what = "link \"" + step.text + "\"";
        break;
    case Step::Kind::Mode:
        what = "mode \"" + step.text + "\"";
        break;
    case Step::Kind::Cell:
        what = "cell " + std::to_string(step.cells[0]) + " " + std::to_string(step.cells[1]);
        break;
    case Step::Kind::Swap:
        what = "swap " + std::to_string(step.cells[0]) + " " + std::to_string(step.cells[1]) + " " +
               std::to_string(step.cells[2]) + " " + std::to_string(step.cells[3]);
        break;
    case Step::Kind::Power:
        what = "power \"" + step.text + "\"";
        break;
    }
    HoldRealTime(false);
    failure_ = "line " + std::to_string(step.line) + ": " + what + ": " + why;
    status_ = Status::Failed;
    return status_;
}

// Passes on changes alone, so it can be called on each frame, or at the end of a step that never
// held anything, without repeating the request.
void ScriptRunner::HoldRealTime(bool hold) {
    if (hold != holdingRealTime_) {
        holdingRealTime_ = hold;
        Engine::Time::HoldRealTime(this, hold);
    }
}

// False while a gesture or another step that counts its frames is under way, since its presses,
// moves and lifts are spread over successive calls of Advance.
bool ScriptRunner::CanWait() const {
    if (fingerDown_ || stepFrame_ > 0) {
        return false;
    }
    if (!stepStarted_ || index_ >= steps_.size()) {
        return true;
    }
    switch (steps_[index_].kind) {
    case Step::Kind::Qte:
    case Step::Kind::Turbo:
    case Step::Kind::Pause:
    case Step::Kind::Steer:
        return false; // the race takes them on its own frames
    default:
        return true;
    }
}

bool ScriptRunner::WaitsForSpinner(const Step& step) const {
    switch (step.kind) {
    case Step::Kind::Tap:
    case Step::Kind::TapObject:
    case Step::Kind::Hold:
    case Step::Kind::HoldObject:
    case Step::Kind::Double:
    case Step::Kind::Drag:
        // Also with a finger down: it stays where it is until the spinner goes, or its lift
        // would be swallowed and the gesture lost.
        return SpinnerHoldsTouches();
    case Step::Kind::Back:
        return SpinnerHoldsBack();
    case Step::Kind::Qte:
    case Step::Kind::Turbo:
        return SpinnerHoldsTouches(); // their fingers press the race's own buttons
    default:
        return false;
    }
}

// Carries the current step a little further: a call may press, move or lift, and the step after a
// finished one begins with a later call. Once Done or Failed it does nothing but return that
// status.
ScriptRunner::Status ScriptRunner::Advance() {
    if (status_ != Status::Running) {
        return status_;
    }
    if (index_ >= steps_.size()) {
        return status_ = Status::Done;
    }
    const Step& step = steps_[index_];
    // Only the run's own bound limits this wait: a request may take its time, and the step's own
    // times begin once the spinner has gone.
    if (WaitsForSpinner(step)) {
        return status_;
    }
    // Real time: a script's waits and limits run on while a game step stops time.
    const float now = Engine::Time::unscaledTime();
    // Stamps both clocks at the step's first call. Without a realClock_ the real start is 0 and is
    // not used.
    if (!stepStarted_) {
        stepStarted_ = true;
        stepStart_ = now;
        stepRealStart_ = realClock_ ? realClock_() : 0;
    }
    bool done = false;
    switch (step.kind) {
    case Step::Kind::Tap:
    case Step::Kind::TapObject:
        // Press and lift take separate calls, so the game can see the finger down in between. The
        // step is done at the lift; while a toast covers the target, each call looks for the point
        // again.
        if (fingerDown_) {
            Engine::Input::EndTouch(kFinger);
            fingerDown_ = false;
            done = true;
            break;
        }
        if (step.kind == Step::Kind::Tap ? !PointOnButton(step.text, point_) : !PointOnObject(step.text, point_)) {
            return status_;
        }
        Engine::Input::BeginTouch(kFinger, {point_[0], point_[1]});
        fingerDown_ = true;
        break;
    case Step::Kind::Hold:
    case Step::Kind::HoldObject:
        if (!fingerDown_) {
            if (step.kind == Step::Kind::Hold ? !PointOnButton(step.text, point_) : !PointOnObject(step.text, point_)) {
                return status_;
            }
            Engine::Input::BeginTouch(kFinger, {point_[0], point_[1]});
            fingerDown_ = true;
            // The time counts from the press, not from the step's start, so waiting for a toast
            // does not shorten the hold. Pressed at 10.0 with 2 seconds, it lifts on the first
            // call at 12.0 or later.
            stepStart_ = now;
        } else if (now - stepStart_ >= step.seconds) {
            Engine::Input::EndTouch(kFinger);
            fingerDown_ = false;
            done = true;
        }
        break;
    case Step::Kind::Double:
        // Two fingers, so that the second press does not wait for the first one's release to
        // clear: both taps land within the double-tap window.
        switch (stepFrame_++) {
        // Four calls: first finger down, up, second finger down, up. The point is found once and
        // serves both presses.
        case 0:
            if (!PointOnButton(step.text, point_)) {
                return status_;
            }
            Engine::Input::BeginTouch(kFinger, {point_[0], point_[1]});
            fingerDown_ = true;
            break;
        case 1:
            Engine::Input::EndTouch(kFinger);
            fingerDown_ = false;
            break;
        case 2:
            Engine::Input::BeginTouch(kFinger + 1, {point_[0], point_[1]});
            break;
        default:
            Engine::Input::EndTouch(kFinger + 1);
            done = true;
            break;
        }
        break;
    // Twelve calls: frame 0 presses, frames 1 to 10 move, frame 11 lifts. From x 100 to 300, frame
    // 5 has t 0.5 and is at 200; frame 10 is at the end point, so the lift comes where the drag
    // was meant to end.
    case Step::Kind::Drag: {
        constexpr int kMoves = 10;
        const int frame = stepFrame_++;
        if (frame == 0) {
            Engine::Input::BeginTouch(kFinger, {step.from[0], step.from[1]});
            fingerDown_ = true;
        } else if (frame <= kMoves) {
            const float t = float(frame) / float(kMoves);
            Engine::Input::MoveTouch(kFinger, {step.from[0] + (step.to[0] - step.from[0]) * t,
                                               step.from[1] + (step.to[1] - step.from[1]) * t});
        } else {
            Engine::Input::EndTouch(kFinger);
            fingerDown_ = false;
            done = true;
        }
        break;
    }
    case Step::Kind::Back:
        Engine::Input::TapKey(Engine::KeyCode::Escape);
        done = true;
        break;
    // seconds carries the angle, which the parser limits to -90 to 90, and the turn is about the
    // up axis.
    case Step::Kind::Tilt:
        Engine::Device::TurnDevice(Engine::Quaternion::AngleAxis(step.seconds, Engine::Vector3::up()));
        done = true;
        break;
    case Step::Kind::App:
        // The memory warning needs no runtime. With no current runtime the other words send
        // nothing and the step still counts as done.
        if (step.text == "memory") {
            Engine::LowMemory::Send("the device is low on memory");
        } else if (Engine::Runtime* runtime = Engine::Runtime::Current()) {
            // Going to the background takes the focus first; coming back gives it last. A system
            // dialog in front ("blur", "focus") moves the focus alone.
            if (step.text == "blur" || step.text == "focus") {
                runtime->SendApplicationFocus(step.text == "focus");
            } else if (step.text == "pause") {
                runtime->SendApplicationFocus(false);
                runtime->SendApplicationPause(true);
            } else {
                runtime->SendApplicationPause(false);
                runtime->SendApplicationFocus(true);
            }
        }
        done = true;
        break;
    case Step::Kind::Link:
        if (!Orv::OrvPlatform::HasInstance()) {
            return Fail("no platform to raise the link on");
        }
        Orv::OrvPlatform::Instance()->HandleNativeOpenUrl(step.text);
        done = true;
        break;
    case Step::Kind::Prematch:
        if (!PrematchOpener() || !PrematchOpener()(step.text)) {
            return Fail("the pre-match screen cannot be opened for it");
        }
        done = true;
        break;
    case Step::Kind::Type: {
        // The text goes into the text field on screen, as the device's keyboard would put it.
        Engine::InputField* field = nullptr;
        for (Engine::InputField* candidate : Engine::FindObjectsOfType<Engine::InputField>()) {
            if (candidate->isActiveAndEnabled() && candidate->IsInteractable()) {
                field = candidate;
                break;
            }
        }
        if (!field) {
            return Fail("no text field on screen");
        }
        field->SetText(step.text);
        done = true;
        break;
    }
    case Step::Kind::Dev:
        if (!DevTools::IsDeveloperRun() || !Developer().command) {
            // Nothing is sent outside a developer run; the script goes on.
            Engine::Journey::Log("dev refused not a developer run");
            done = true;
            break;
        }
        // Called again on each frame until it answers true. The second argument is true at the
        // first call alone, so the hook can tell a new command from a repeated question.
        done = Developer().command(step.text, stepFrame_++ == 0);
        if (!done && now - stepStart_ > kDevSeconds) {
            return Fail("no reply within " + std::to_string(int(kDevSeconds)) + " s");
        }
        break;
    case Step::Kind::Mode: {
        // The first call picks and starts the mode; later calls just wait for it to run. A refusal
        // is logged and ends the step without failing the script, while a mode that does not run
        // in time fails it.
        if (stepFrame_++ == 0) {
            if (!DevTools::IsDeveloperRun()) {
                // Nothing is loaded outside a developer run; the script goes on.
                Engine::Journey::Log("mode refused not a developer run");
                done = true;
                break;
            }
            // The first blank divides the mode's word from its arguments: "kart  fast 3" gives
            // kart and "fast 3".
            const std::string text(Engine::Trim(step.text));
            const std::size_t space = text.find(' ');
            const std::string word = text.substr(0, space);
            const std::string arguments =
                space == std::string::npos ? std::string() : std::string(Engine::Trim(text.substr(space + 1)));
            modeStarter_ = nullptr;
            // Starters with no start function are passed over. The chosen one is kept as a pointer
            // into the list for the later frames.
            for (const auto& [mode, starter] : ModeStarters()) {
                if (mode == word && starter.start) {
                    modeStarter_ = &starter;
                }
            }
            if (!modeStarter_) {
                Engine::Journey::Log("mode refused unknown mode " + (word.empty() ? std::string("\"\"") : word));
                done = true;
                break;
            }
            if (std::optional<std::string> refusal = modeStarter_->start(arguments)) {
                Engine::Journey::Log("mode refused " + *refusal);
                modeStarter_ = nullptr;
                done = true;
                break;
            }
            Engine::Journey::Log("mode " + word + (arguments.empty() ? "" : " " + arguments));
        }
        if (!modeStarter_) {
            done = true;
            break;
        }
        // A starter that has no running check counts as running at once.
        done = !modeStarter_->running || modeStarter_->running();
        if (!done && now - stepStart_ > kModeSeconds) {
            return Fail("its host did not run within " + std::to_string(int(kModeSeconds)) + " s");
        }
        break;
    }
    case Step::Kind::Cell:
    case Step::Kind::Swap:
        if (BoardStep(step, now, done) != Status::Running) {
            return status_;
        }
        break;
    case Step::Kind::Power:
        if (PowerStep(step, now, done) != Status::Running) {
            return status_;
        }
        break;
    case Step::Kind::Wait:
        done = now - stepStart_ >= step.seconds;
        break;
    case Step::Kind::Unlocked:
        // Passes at the first call that finds no lock held; it does not wait for a lock to appear
        // first.
        done = InputLock::lockInputCount() == 0;
        if (!done && now - stepStart_ > kUnlockedSeconds) {
            return Fail("the input lock is still held (count " + std::to_string(InputLock::lockInputCount()) +
                        ")");
        }
        break;
    // These wait for a game mode that takes them (a race that is still loading).
    case Step::Kind::Qte:
        // The step begins for the game mode at its first call, which may come frames later.
        done = Game().qte && Game().qte(step.text, stepFrame_++ == 0);
        // The limit counts calls, not seconds, and also runs while no game mode has set the qte
        // hook. stepFrame_, on the other hand, moves only when the hook is called.
        if (!done && ++framesWaited_ >= kQteFrames) {
            return Fail("no quick-time event taken within " + std::to_string(kQteFrames) +
                        " frames (a dialog or a stopped race may hold it)");
        }
        break;
    case Step::Kind::Turbo:
        // No time limit of its own: the step stays until a game mode has set the hook and the hook
        // answers true, as with pause below.
        done = Game().turbo && Game().turbo();
        break;
    case Step::Kind::Pause:
        done = Game().pause && Game().pause();
        break;
    case Step::Kind::Steer:
        // Unlike turbo and pause, steer is done after its first call, without an answer from the
        // game mode.
        if (Game().steer) {
            Game().steer(step.seconds);
            done = true;
        }
        break;
    case Step::Kind::Until:
        // Lines are searched oldest first, and the match is dropped with all before it. After
        // lines a, b, c, an until for b leaves c, so a later until for a, or a second one for b,
        // needs a new line.
        for (std::size_t i = 0; i < unmatched_.size(); ++i) {
            if (unmatched_[i].find(step.text) != std::string::npos) {
                unmatched_.erase(unmatched_.begin(), unmatched_.begin() + long(i) + 1);
                done = true;
                break;
            }
        }
        if (!done && now - stepStart_ > step.seconds) {
            // Game time can run ahead of real time. With a limit of 30, having 31 game seconds
            // after 6 real ones does not fail the step: real time is held and the wait goes on
            // until more than 30 real seconds have passed. Without realClock_, game time alone
            // decides.
            if (realClock_ && realClock_() - stepRealStart_ <= step.seconds) {
                // The game has had its time; what is left can only come from outside, in real time.
                HoldRealTime(true);
                break;
            }
            return Fail("not seen within " + std::to_string(step.seconds).substr(0, 6) + " s");
        }
        break;
    }
    // Resets the step's counters, or the next step would take itself for one already begun.
    // unmatched_ stays, so that a later until can still find lines logged during this step.
    if (done) {
        HoldRealTime(false);
        ++index_;
        stepStarted_ = false;
        stepFrame_ = 0;
        framesWaited_ = 0;
        if (index_ >= steps_.size()) {
            status_ = Status::Done;
        }
    }
    return status_;
}

// Order matters: the board steps use the first suitable entry that is present.
std::vector<std::pair<std::string, BoardTarget>>& BoardTargets() {
    static std::vector<std::pair<std::string, BoardTarget>> targets;
    return targets;
}

// A known name keeps its place and only gets the new target, whatever ahead says. For a new name,
// ahead puts it in front, so it wins over boards registered before it when both are present.
void RegisterBoardTarget(const std::string& board, BoardTarget target, bool ahead) {
    auto& targets = BoardTargets();
    for (auto& [name, existing] : targets) {
        if (name == board) {
            existing = std::move(target);
            return;
        }
    }
    targets.emplace(ahead ? targets.begin() : targets.end(), board, std::move(target));
}

// Goes from grid indices to an object name, and from there to the object and its screen point. A
// board without cellObject, indices it has no name for and a name that finds no object all end as
// "no such cell".
bool ScriptRunner::PointOnCell(const BoardTarget& board, int col, int row, float point[2]) {
    const std::optional<std::string> name = board.cellObject ? board.cellObject(col, row) : std::nullopt;
    Engine::GameObject* cell = name ? Engine::GameObject::Find(*name) : nullptr;
    if (!cell) {
        Fail("no such cell " + std::to_string(col) + " " + std::to_string(row));
        return false;
    }
    const auto at = Engine::Testing::ScreenPointOf(cell);
    // PointOnObject searches by name again, so cell names have to be unique in the scene for it to
    // find this one.
    if (!at && cell->GetComponent<Engine::Collider>()) {
        // A board drawn in the world: its cell is touched where a camera shows its collider.
        return PointOnObject(cell->name, point);
    }
    if (!at) {
        Fail("the cell " + cell->name + " is not on screen");
        return false;
    }
    Engine::GameObject* reached = Engine::Testing::ObjectAt(*at);
    if (!Reaches(reached, cell)) {
        Fail(reached ? "the cell is covered by " + reached->name : std::string("a finger there reaches nothing"));
        return false;
    }
    point[0] = at->x;
    point[1] = at->y;
    return true;
}

// Waits for a board with powers, then for the button to be ready, presses it in one call and lifts
// in the next. done is set at the lift alone.
ScriptRunner::Status ScriptRunner::PowerStep(const Step& step, float now, bool& done) {
    // Has to stay ahead of the search: once pressed, the finger must be lifted even if the board
    // or the power is no longer available.
    if (fingerDown_) {
        Engine::Input::EndTouch(kFinger);
        fingerDown_ = false;
        done = true;
        return status_;
    }
    const BoardTarget* board = nullptr;
    // A present board without powers is passed over here, so the one chosen can differ from the
    // one BoardStep uses.
    for (const auto& [name, target] : BoardTargets()) {
        if (target.present && target.present() && target.power) {
            board = &target;
            break;
        }
    }
    if (!board) {
        if (now - stepStart_ > kBoardSeconds) {
            Engine::Journey::Log("power refused " + step.text + " no board with powers");
            return Fail("no board with powers");
        }
        return status_;
    }
    const BoardTarget::PowerButton button = board->power(step.text);
    if (!button.refusal.empty()) {
        // A refusal marked as waiting is asked again on each call until the board's powerSeconds
        // are over; any other ends the run at once.
        if (!button.waiting || now - stepStart_ > board->powerSeconds) {
            Engine::Journey::Log("power refused " + step.text + " " + button.refusal);
            return Fail(button.refusal);
        }
        return status_;
    }
    if (!PointOnObject(button.object, point_)) {
        return status_;
    }
    Engine::Input::BeginTouch(kFinger, {point_[0], point_[1]});
    fingerDown_ = true;
    return status_;
}

// stepFrame_ stays 0 until a board is there, at rest and with its cells in reach, so each call
// until then starts the search afresh. Then come the press, ten moves for a swap, and the lift.
ScriptRunner::Status ScriptRunner::BoardStep(const Step& step, float now, bool& done) {
    constexpr int kMoves = 10;
    if (stepFrame_ == 0) {
        const BoardTarget* board = nullptr;
        for (const auto& [name, target] : BoardTargets()) {
            if (target.present && target.present()) {
                board = &target;
                break;
            }
        }
        if (!board) {
            // This wait and the one for a busy board both run from the step's start, so a board
            // that appears late has just the remainder of kBoardSeconds to come to rest.
            if (now - stepStart_ > kBoardSeconds) {
                return Fail("no board");
            }
            return status_;
        }
        const std::string busy = board->busy ? board->busy() : std::string();
        if (!busy.empty()) {
            if (now - stepStart_ > kBoardSeconds) {
                return Fail("the board is not at rest (" + busy + ")");
            }
            return status_;
        }
        // Both cells are found before the finger goes down, so a swap with a wrong second cell
        // never touches the first.
        if (!PointOnCell(*board, step.cells[0], step.cells[1], point_)) {
            return status_;
        }
        if (step.kind == Step::Kind::Swap && !PointOnCell(*board, step.cells[2], step.cells[3], point2_)) {
            return status_;
        }
        Engine::Input::BeginTouch(kFinger, {point_[0], point_[1]});
        fingerDown_ = true;
        ++stepFrame_;
        return status_;
    }
    // The press left stepFrame_ at 1. A cell step therefore lifts on the call after the press,
    // while a swap moves through frames 1 to 10: from x 100 to 180, frame 1 is at 108 and frame 10
    // at 180, and frame 11 lifts.
    const int frame = stepFrame_++;
    if (step.kind == Step::Kind::Swap && frame <= kMoves) {
        const float t = float(frame) / float(kMoves);
        Engine::Input::MoveTouch(kFinger, {point_[0] + (point2_[0] - point_[0]) * t,
                                           point_[1] + (point2_[1] - point_[1]) * t});
        return status_;
    }
    Engine::Input::EndTouch(kFinger);
    fingerDown_ = false;
    done = true;
    return status_;
}

} // namespace UIScript
