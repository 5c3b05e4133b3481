// The wait spinner. Only its counting and the input lock it holds exist yet; the native activity
// indicator shows on low-end Android devices only, so here it shows nothing.
#pragma once

class KQWaitIndicator {
public:
    // Locks input; counted.
    static void Show();
    // Unlocks input and counts down (never below 0).
    static void Hide();
    static bool Shown() { return showCount > 0; }
    static void ShowNative() {}
    static void HideNative() {}

    static inline int showCount = 0;
};
