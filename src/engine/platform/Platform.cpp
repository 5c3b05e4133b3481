/*
 * Stands in for device services by recording what would be on screen in a single State, which the
 * dialog, alert, draw-interval and bridge functions reach through S(). Showing an alert fills that
 * state, and the two answer functions go through Answer, which closes the alert and invokes the
 * matching event. The memory and system figures bypass the state and are read from the Linux host
 * on each call.
 */
#include "engine/platform/Platform.h"

#include <fstream>
#include <thread>
#include <unistd.h>

namespace Engine::Platform {

namespace {
struct State {
    bool progressShown = false;
    std::string progressMessage;
    bool alertShown = false;
    Alert alert;
    int alertCount = 0;
    Event<> buttonPressed;
    Event<> cancelled;
    int renderFrameInterval = 1;
    std::shared_ptr<JavaBridge> bridge;
};
State& S() {
    // Built on the first call, so static initialisers elsewhere can use these functions in
    // whatever order they run.
    static State state;
    return state;
}

// Closes the alert before raising the answer, so a listener may show the next one.
void Answer(Event<>& event) {
    if (!S().alertShown) {
        return;
    }
    S().alertShown = false;
    S().alert = {};
    event.Invoke();
}
} // namespace

void ShowProgressDialog(std::string_view title, std::string_view message) {
    (void)title;
    S().progressShown = true;
    S().progressMessage = message;
}
void HideProgressDialog() {
    S().progressShown = false;
    S().progressMessage.clear();
}
bool ProgressDialogShown() {
    return S().progressShown;
}
const std::string& ProgressDialogMessage() {
    return S().progressMessage;
}

void ShowAlert(std::string_view title, std::string_view message, std::string_view button) {
    S().alertShown = true;
    S().alert = {std::string(title), std::string(message), std::string(button)};
    // Counts calls, not closed alerts: two calls in a row leave the second alert on screen and a
    // count of 2, and one answer closes it.
    ++S().alertCount;
}
bool AlertShown() {
    return S().alertShown;
}
const Alert& CurrentAlert() {
    return S().alert;
}
int AlertCount() {
    return S().alertCount;
}
Event<>& alertButtonPressed() {
    return S().buttonPressed;
}
Event<>& alertCancelled() {
    return S().cancelled;
}
void PressAlertButton() {
    Answer(S().buttonPressed);
}
void CancelAlert() {
    Answer(S().cancelled);
}

int RenderFrameInterval() {
    return S().renderFrameInterval;
}
void SetRenderFrameInterval(int interval) {
    // Values below 1 become 1, so 0 or -3 means every frame is drawn.
    S().renderFrameInterval = interval < 1 ? 1 : interval;
}

MemoryFigures MemoryUse() {
    MemoryFigures figures;
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    // The file counts in pages, total first and resident second. With 4096-byte pages, "1000 250"
    // gives 4096000 reserved, 1024000 allocated and 3072000 unused. If the read fails, the figures
    // stay at zero.
    if (statm >> pages >> resident) {
        const long long page = sysconf(_SC_PAGESIZE);
        figures.reserved = pages * page;
        figures.allocated = resident * page;
        figures.unusedReserved = figures.reserved - figures.allocated;
    }
    return figures;
}

std::vector<std::pair<std::string, std::string>> SystemInfo() {
    long long memoryMB = 0;
    const long long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    if (pages > 0 && page > 0) {
        // Dividing in two steps keeps the product small: 4194304 pages of 4096 bytes go 4096,
        // 16777216, 16384 MB.
        memoryMB = pages / 1024 * page / 1024;
    }
    return {
        {"operatingSystem", "Linux"},
        {"processorCount", std::to_string(std::thread::hardware_concurrency())},
        {"systemMemorySize", std::to_string(memoryMB)},
        {"graphicsDeviceName", "Headless"},
    };
}

JavaBridge* GetJavaBridge() {
    // Borrowed pointer: the state's share of the bridge ends when another is set or the state is
    // reset.
    return S().bridge.get();
}
void SetJavaBridge(std::shared_ptr<JavaBridge> bridge) {
    S().bridge = std::move(bridge);
}

void ResetForTests() {
    HideProgressDialog();
    // The alert closes without raising either event, and listeners already subscribed to those
    // events stay subscribed.
    S().alertShown = false;
    S().alert = {};
    S().alertCount = 0;
    S().renderFrameInterval = 1;
    S().bridge.reset();
}

} // namespace Engine::Platform
