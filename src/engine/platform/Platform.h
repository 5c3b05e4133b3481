// The device side that a headless host does not have: the native progress dialog and alert, the
// display's draw interval, and the bridge to an Android build's Java classes. Dialogs only record
// what is on screen; a test (or a script) answers an alert as a player would.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/objects/Event.h"

namespace Engine::Platform {

// --- native progress dialog -------------------------------------------------------------------
void ShowProgressDialog(std::string_view title, std::string_view message);
void HideProgressDialog();
bool ProgressDialogShown();
const std::string& ProgressDialogMessage();

// --- native alert with one button ---------------------------------------------------------------
struct Alert {
    std::string title;
    std::string message;
    std::string button;
};
void ShowAlert(std::string_view title, std::string_view message, std::string_view button);
bool AlertShown();
// The alert on screen (empty fields when none is).
const Alert& CurrentAlert();
// Alerts shown since start-up (or the last reset), in order.
int AlertCount();
// Raised after the alert has closed.
Event<>& alertButtonPressed();
Event<>& alertCancelled();
// The player's answers; nothing happens while no alert is up.
void PressAlertButton();
void CancelAlert();

// --- display ------------------------------------------------------------------------------------
// Frames per drawn frame: 2 draws every second frame. 1 by default.
int RenderFrameInterval();
void SetRenderFrameInterval(int interval);

// --- memory and system ----------------------------------------------------------------------------
struct MemoryFigures {
    long long reserved = 0;       // bytes the process has mapped
    long long allocated = 0;      // bytes of it in use
    long long unusedReserved = 0; // mapped but not in use
};
MemoryFigures MemoryUse();
// The host's system facts as (name, value) pairs, in a fixed order.
std::vector<std::pair<std::string, std::string>> SystemInfo();

// --- Java bridge (Android builds only) ---------------------------------------------------------
struct JavaObject {
    int id = 0;
    bool operator==(const JavaObject&) const = default;
};
// A Java argument or answer; monostate stands for Java's null.
using JavaValue = std::variant<std::monostate, bool, int, float, std::string, JavaObject>;

class JavaBridge {
public:
    virtual ~JavaBridge() = default;
    virtual JavaValue CallStatic(const std::string& className, const std::string& method,
                                 const std::vector<JavaValue>& args) = 0;
    virtual JavaValue GetStaticField(const std::string& className, const std::string& field) = 0;
    virtual JavaValue Call(const JavaObject& target, const std::string& method,
                           const std::vector<JavaValue>& args) = 0;
};
// The bridge of the running build; null on every host but Android. Tests install one to stand
// in for an Android device.
JavaBridge* GetJavaBridge();
void SetJavaBridge(std::shared_ptr<JavaBridge> bridge);

// Closes the dialogs, forgets the alert count and the bridge, and draws every frame again.
void ResetForTests();

} // namespace Engine::Platform
