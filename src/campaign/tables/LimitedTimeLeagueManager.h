// The per-frame monitor of limited-time leagues: while the session is ready it recomputes each
// limited-time league's availability when due, lets the player's progress unlock a league whose
// window opened, and recounts the "new" badges when anything changed.
#pragma once
#include "core/Singleton.h"
#include "engine/DateTime.h"

class LimitedTimeLeagueManager : public OrvCore::OrvSingleton<LimitedTimeLeagueManager> {
public:
    void Init() { running_ = true; }
    void Stop() { running_ = false; }
    bool IsRunning() const { return running_; }

    // One monitor step at that server time (the frame step passes the server clock).
    void Step(Engine::DateTime now);
    void Update() override;

private:
    bool running_ = false;
};
