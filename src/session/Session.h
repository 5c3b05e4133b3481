// The logged-in session. Only what the table loading needs exists yet: the reload of the game
// that the "Restart" button of a data error asks for.
#pragma once

class Session {
public:
    // Clears the reload request and loads "AppReloadScene" by name, which restarts the game.
    void ReloadGame();

    bool reloadRequested = false;

    // Reloads asked for in this process (tests read it).
    static inline int ReloadGameCalls = 0;
};
