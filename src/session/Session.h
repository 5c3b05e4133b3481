// The logged-in session. Only what the table loading and the start-up tools need exists yet: the
// logged-in player, and the reload of the game that the "Restart" button of a data error asks for.
#pragma once
#include <memory>
#include <string>

class Session {
public:
    struct Player {
        std::string playerId;
        // Created in this run.
        bool isNew = false;
    };
    // The logged-in player; none before login.
    std::unique_ptr<Player> player;

    // Clears the reload request and loads "AppReloadScene" by name, which restarts the game.
    void ReloadGame();

    bool reloadRequested = false;

    // Reloads asked for in this process (tests read it).
    static inline int ReloadGameCalls = 0;
};
