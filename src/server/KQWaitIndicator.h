// The scene-placed wait spinner shown while the UI waits for the server. Shows are counted: the
// spinner stays up, and input stays locked, until every Show has its Hide.
#pragma once
#include "core/Singleton.h"

class KQWaitIndicator : public OrvCore::Singleton<KQWaitIndicator> {
public:
    bool disabled = false;

    void Show();
    void Hide();
    bool Shown() const { return shownCount_ > 0; }
    bool ShownDarkPanel() const { return Shown() && darkPanel; }

    // The dark panel goes up with the spinner when set.
    bool darkPanel = false;

private:
    int shownCount_ = 0;
};
