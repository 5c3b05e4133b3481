// A small script of steps run against what is on screen, one step a line:
//   tap "<button label>"             taps the visible button with that label
//   tap object "<object name>"       taps the named object's collider where the camera that
//                                    shows it sees it (the tap reaches it through the event
//                                    system's physics raycaster)
//   hold "<button label>" <seconds>  keeps a finger on that button for the time, then lifts it
//   double "<button label>"          taps that button twice in quick succession
//   drag <x1> <y1> <x2> <y2>         drags a finger between two screen points (pixels, y up)
//   back                             presses the device back key
//   wait <seconds>                   lets game time pass
//   until "<journey text>" <seconds> waits for a journey line containing the text; with a real
//                                    clock given (a fast run), the bound is also counted on it
//   unlocked                         waits up to 2 s for the input lock to be free (no count held)
//   qte <green|yellow|early|late|none>  waits for the next quick-time event and taps it with the
//                                    needle in the middle of that zone (late and none never tap);
//                                    gives up after kQteFrames frames
//   turbo                            presses the turbo button as soon as it can be pressed
//   steer <-1..1>                    sets the steering
//   tilt <degrees>                   turns the device about its vertical axis by that angle from
//                                    upright, as a player tilting the phone (read by a device
//                                    with a gyroscope; positive steers right)
//   prematch "<quest id>"            opens the pre-match screen for that campaign quest, as the
//                                    roads into it (a revenge, a feud brawl) would
//   dev "<family> <operation> <args>" (a developer run only) sends one server request of the
//                                    developer commands, waits for its reply and logs the result;
//                                    a command they refuse is logged and sends nothing
//   link "<uri>"                     raises the platform's deep-link event with that text, as a
//                                    link opened from outside the game would
//   mode "<mode> <arguments>"        (a developer run only) starts a board mode that has no entry
//                                    from the front end ("level 2"); logs "mode <mode> <arguments>"
//                                    and waits (kModeSeconds at most) until the mode's host runs,
//                                    or logs "mode refused <reason>", loads nothing and goes on
//   cell <col> <row>                 (a board mode) once the running board rests (kBoardSeconds at
//                                    most), a finger presses and lifts at that cell's centre as
//                                    the board shows it; column 0 at the left, row 0 at the top
//   swap <col> <row> <col2> <row2>   the same, dragging from the first cell's centre to the second's
//   power "<name>"                   (a board mode) presses the running board's button of that power
//                                    or ability through a finger; waits up to the board's own time
//                                    (kClassicPowerSeconds on the classic board) while the power
//                                    cannot be used yet, and otherwise logs "power refused <name>
//                                    <reason>" and fails
// The steps that touch the screen (tap, hold, double, drag, qte, turbo) and back wait, before their
// finger comes down, while the server's wait spinner holds the input; only the run's bound limits
// that wait.
// Blank lines and lines starting with '#' are skipped. A step that cannot be done (no such
// button, a button covered by something else, a time-out) ends the script with the reason.
// The runner is advanced once per frame, before the frame runs, so its taps reach the frame as a
// finger would.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/objects/Event.h"

namespace UIScript {

struct Step {
    enum class Kind { Tap, TapObject, Back, Wait, Until, Hold, HoldObject, Double, Drag, Unlocked, Qte, Turbo, Steer, Tilt, Type, Pause, App, Prematch, Dev, Link, Mode, Cell, Swap, Power };
    Kind kind = Kind::Wait;
    std::string text;
    float seconds = 0;
    float from[2] = {0, 0};
    float to[2] = {0, 0};
    // The cells of a "cell" or "swap" step: column, row (and the second cell's).
    int cells[4] = {0, 0, 0, 0};
    int line = 0;
};

// What a running game mode lets a script drive; the steps that need a missing one wait for it.
struct GameInput {
    // Each frame of a "qte" step, with its zone and whether the step has just begun; true once
    // the step is done.
    std::function<bool(const std::string& zone, bool begin)> qte;
    // True once the turbo button was pressed.
    std::function<bool()> turbo;
    std::function<void(float)> steer;
    // Opens the match's pause menu; true once it is open.
    std::function<bool()> pause;
};
GameInput& Game();
// What a "prematch" step calls with its quest id: true when the screen was asked for. The game
// fills it; unset, the step fails.
std::function<bool(const std::string& questId)>& PrematchOpener();

// The developer commands a "dev" step runs (the composition root sets them in a developer run).
struct DeveloperInput {
    // Each frame of the step, with its text and whether the step has just begun; true once the
    // command is over (answered, or refused).
    std::function<bool(const std::string& command, bool begin)> command;
};
DeveloperInput& Developer();

// A board mode a "mode" step can start, registered under its first word by the game.
struct ModeStarter {
    // Starts the mode with the rest of the step's text; the refusal's reason, or none once it
    // has asked for its host (nothing is loaded when it refuses).
    std::function<std::optional<std::string>(const std::string& arguments)> start;
    // True once the mode's host runs.
    std::function<bool()> running;
};
// The starters by mode word; the game fills it ("level"), later issues add their modes.
std::vector<std::pair<std::string, ModeStarter>>& ModeStarters();
void RegisterModeStarter(const std::string& mode, ModeStarter starter);

// A board the "cell" and "swap" steps play on, registered once by each board mode: the steps
// take the board's own grid indices and leave the rules to it.
struct BoardTarget {
    // Whether a board of this kind is in the scene.
    std::function<bool()> present;
    // Why the board does not rest now (it is not taking a move, or blocks fall or move); empty
    // once it rests.
    std::function<std::string()> busy;
    // The name of the cell object at (col, row), or none when the board has no such cell.
    std::function<std::optional<std::string>(int col, int row)> cellObject;
    // What a "power" step finds for the power of that name: the object to press, and why it cannot
    // be pressed now (empty once it can); `waiting` when the reason may pass (not charged yet, the
    // other side's move), so the step waits up to powerSeconds for it. Unset: no powers here.
    struct PowerButton {
        std::string object;
        std::string refusal;
        bool waiting = false;
    };
    std::function<PowerButton(const std::string& name)> power;
    float powerSeconds = 0;
};
std::vector<std::pair<std::string, BoardTarget>>& BoardTargets();
// The steps play on the first target present. A board hosted by another game (a match played on
// the collapse board) registers ahead, so that its host answers before the plain board's.
void RegisterBoardTarget(const std::string& board, BoardTarget target, bool ahead = false);

// The steps of a script text; nothing, with the reason in error, when a line is not a step.
std::optional<std::vector<Step>> Parse(std::string_view script, std::string* error);

class ScriptRunner {
public:
    enum class Status { Running, Done, Failed };
    // How long an "unlocked" step waits for the input lock.
    static constexpr float kUnlockedSeconds = 2.0f;
    // How many frames a "qte" step waits for its quick-time event (a minute and a half of frames at
    // the game's 60 a second). Counted in frames, not seconds: a tutorial dialog that holds the
    // QTE stops game time, and a fast run outpaces the wall clock.
    static constexpr int kQteFrames = 90 * 60;
    // How long a "dev" step waits for its reply.
    static constexpr float kDevSeconds = 60.0f;
    // How long a "mode" step waits for its host to run.
    static constexpr float kModeSeconds = 60.0f;
    // How long a "cell" or "swap" step waits for the board to rest.
    static constexpr float kBoardSeconds = 10.0f;
    // How long a "power" step waits on the classic board for its ability to become usable.
    static constexpr float kClassicPowerSeconds = 30.0f;

    explicit ScriptRunner(std::vector<Step> steps);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // A clock of real seconds for a run whose game clock is virtual (--fast). An "until" step then
    // fails only once its bound has passed on both clocks, since the line it waits for may come
    // from outside (another player's client, the server's clock) in real time; once the bound has
    // passed in game time it holds the clock's real time, so that game time (and the run's own
    // bound) no longer runs ahead of the world it waits on. It still ends at its line. Unset, the
    // bound counts the game's unscaled time alone.
    void SetRealClock(std::function<double()> realSeconds) { realClock_ = std::move(realSeconds); }

    // Does the current step's share of this frame; call once before each frame.
    Status Advance();
    Status status() const { return status_; }
    // Whether the script can sit out a frame without changing what its current step does: no
    // finger is down and no gesture or race action is under way.
    bool CanWait() const;
    // Why the script failed: "line 3: tap \"OK\": no such button on screen".
    const std::string& failure() const { return failure_; }

private:
    Status Fail(const std::string& why);
    // Whether the step holds its next finger (or key) back while the server's spinner is up.
    bool WaitsForSpinner(const Step& step) const;
    void HoldRealTime(bool hold);
    // The point a finger lands on to press the labelled button, or nothing (failure set).
    bool PointOnButton(const std::string& label, float point[2]);
    // The same for the named object's collider.
    bool PointOnObject(const std::string& name, float point[2]);
    // Each frame of a "power" step; done once the finger has lifted.
    Status PowerStep(const Step& step, float now, bool& done);
    // Each frame of a "cell" or "swap" step; done once the finger has lifted.
    Status BoardStep(const Step& step, float now, bool& done);
    // The screen point of a board cell's centre (the failure set when there is none).
    bool PointOnCell(const BoardTarget& board, int col, int row, float point[2]);
    std::vector<Step> steps_;
    std::size_t index_ = 0;
    bool stepStarted_ = false;
    float stepStart_ = 0;
    std::function<double()> realClock_;
    double stepRealStart_ = 0;
    bool holdingRealTime_ = false;
    bool fingerDown_ = false;
    int stepFrame_ = 0;
    // Frames the current step has waited, whether or not its game mode has come yet.
    int framesWaited_ = 0;
    float point_[2] = {0, 0};
    float point2_[2] = {0, 0};
    Status status_ = Status::Running;
    std::string failure_;
    // Journey lines not yet matched by an "until" step: a line logged while an earlier step ran
    // still counts for the next "until".
    std::vector<std::string> unmatched_;
    Engine::SubscriptionToken token_ = 0;
    // The starter of the running "mode" step.
    const ModeStarter* modeStarter_ = nullptr;
};

} // namespace UIScript
