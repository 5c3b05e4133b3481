// Whether this run is a developer's (the command line's --developer): only then does the client
// show its developer tools and take the scripts' developer steps.
#pragma once

namespace DevTools {

inline bool& DeveloperRunFlag() {
    static bool on = false;
    return on;
}
inline bool IsDeveloperRun() {
    return DeveloperRunFlag();
}
inline void SetDeveloperRun(bool on) {
    DeveloperRunFlag() = on;
}

} // namespace DevTools
