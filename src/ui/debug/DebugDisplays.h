// The developer's on-screen aids: a log whose lines leave after ten seconds, the developer
// console's settings, the debug display switches and components, and the screenshot trigger.
// They show only on developer screens; the game works without them.
#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Log.h"

namespace Engine {
class GameObject;
class Image;
class InputField;
class TextLabel;
class Transform;
} // namespace Engine

// The on-screen log: each line is a copy of the template under LogParent and leaves DisplayTime
// seconds after it came, oldest first.
class DebugLogController : public Engine::Behaviour {
public:
    static constexpr float DisplayTime = 10.0f;
    using LogCallback =
        std::function<void(const std::string& message, const std::string& stackTrace, Engine::LogType)>;
    // The log callbacks: Subscribe adds one and hands back the token that removes it again.
    using LogCallbackEvent = Engine::Event<const std::string&, const std::string&, Engine::LogType>;

    bool mOnScreenLogEnabled = true;
    Engine::Ref<Engine::TextLabel> lineTemplate;
    Engine::Ref<Engine::Transform> LogParent;
    // The shown lines of every log, oldest first, and their summed height. A log that goes (its
    // front end rebuilt) takes its own lines and heights out with it.
    static inline std::list<Engine::GameObject*> mLogEntries;
    static inline float mTotalHeight = 0.0f;
    static LogCallbackEvent& logCallbackEvent();

    // The log handlers take nothing: lines come only through AddLine.
    void OnLog(const std::string&, const std::string&, Engine::LogType) {}
    void OnLogPrint(const std::string&, const std::string&, Engine::LogType) {}
    // Shows a line and starts its countdown; none while the log is off or has no template.
    Engine::GameObject* AddLine(const std::string& text);
    // After DisplayTime takes this line (not whichever is oldest) off the list and its height off
    // the total, and destroys it when it still exists.
    Engine::Routine DestroyAfterDelay(std::uint64_t line);
    void OnDestroy() override;

private:
    struct Shown {
        std::uint64_t id;
        Engine::GameObject* entry;
        Engine::Ref<Engine::GameObject> alive;
        float height;
    };
    // Takes a line of this log off the shared list and its height off the total; the line object
    // when it still exists.
    Engine::GameObject* Forget(std::uint64_t line);
    // This log's lines still on the shared list; ids, since a destroyed line's address may come
    // back for a new one.
    std::vector<Shown> shown_;
    std::uint64_t nextId_ = 0;
};

// The in-game developer console's settings; the console itself is a developer screen's.
class KQUIDeveloperConsole : public Engine::Behaviour {
public:
    static constexpr int HISTORY_MAX_LINES = 9999;
    static constexpr int HISTORY_TEXT_MAX_LENGTH = 16000;
    bool showOnHud = false;
    int hudMaxLines = 1;
    float hudDuration = 5.0f;
    bool showLogs = false;
    bool showWarnings = true;
    bool showStackTraces = true;
    float scrollSensitivity = 3.0f;
    float dragSensitivity = 1.0f;
    Engine::Ref<Engine::GameObject> consoleObject;
    Engine::Ref<Engine::GameObject> moreTextNotifer;
    Engine::Ref<Engine::TextLabel> consoleLabel;
    Engine::Ref<Engine::InputField> consoleInput;
    std::vector<std::string> history;
    int historyTextLength = 0;
    int curPosition = 0;
    int maxViewableLines = 0;
    bool isOpen = false;
    bool registeredTouch = false;
    bool userScrolled = false;
    bool m_OpenOnException = false;
    std::optional<Engine::LogType> additionalOpenLogType;
};

// The debug display switches, as a developer saves them.
struct PerformanceDebug {
    bool charNameDisplay = false;
    bool fpsDisplay = false;
    bool inputLockStatusDisplay = false;
    bool timeScaleDisplay = false;
    bool gameStateDisplay = false;
    bool qualityLevelDisplay = false;
    bool animClipDisplay = false;
    bool tlInfoDisplay = false;
    bool triCountDisplay = false;
    bool tutorialStateDisplay = false;
    bool memoryStateDisplay = false;
    float timeScale = 1.0f;
    int printInputLockCount = 0;
    bool shouldPrint = false;
};

enum class DisplayToggle {
    GameState = 0,
    PuzzleState = 1,
    GameNoticeState = 2,
    BottomMenu = 3,
    AnimClip = 4,
    TriCount = 5,
    QualityLevel = 6,
    TimelineInfo = 7,
};

// The display components hold their references and show nothing.
class DebugDisplayCharName : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> mText;
    void Start() override;
    // Reads the current scene; nothing is shown from it.
    void Update() override;
};

class DebugDisplayGameState : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> DisplayTitle;
    Engine::Ref<Engine::TextLabel> DisplayValue;
    DisplayToggle DisplayMode = DisplayToggle::GameState;
    float timer = 0.0f;
    static inline std::string AnimClipNameP1;
    static inline std::string AnimClipNameP2;
    static inline std::string AnimClipNameCam;
    int GetTriangleCount() const { return 0; }
};

class DebugDisplayTimeScale : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> TimeValue;
    Engine::Ref<Engine::Image> mImage;
    void Start() override;
    // Reads the current scene; nothing is shown from it.
    void Update() override;
};

class DebugDisplayTutorialState : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> DisplayBlock;
    Engine::Ref<Engine::TextLabel> DisplayState;
    Engine::Ref<Engine::TextLabel> DisplayStepState;
    // Looks up the loading panel; nothing is shown from it.
    void Update() override;
};

class DebugInputStatus : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> label;
    Engine::Ref<Engine::Image> sp;
};

class DebugHideUIForBattle : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> DebugHideObjects;
};

// The developer menu's root hides itself when it is made.
class DebugMenuController : public Engine::Behaviour {
public:
    void Awake() override;
};

// Set the flag and the next frame saves a capture of the screen, named by the local time, in the
// folder (the working folder unless set).
class TakeScreenShot : public Engine::Behaviour {
public:
    bool takeScreenShot = false;
    std::string folder;
    // The local time's text; the clock unless a test sets it.
    static inline std::function<std::string()> localTimeText;
    // The last file saved; empty before one.
    std::string lastSaved;
    void Update() override;
};
