// The logged-in session. Only what the table loading, the server client and the start-up tools
// need exist yet: the reload of the game, the session's own server client, the player's id and
// whether the player is new.
#pragma once
#include <memory>
#include <string>

class HXAuth;
class HXServer;

class Session {
public:
    Session();
    ~Session();

    // Clears the reload request and loads "AppReloadScene" by name, which restarts the game.
    void ReloadGame();

    // The session's one server client, made when first asked for; it goes with the session, so
    // requests still in flight are dropped with it.
    HXServer& Server();
    // The session's login sequence; it goes with the session as well.
    HXAuth& Auth();

    bool reloadRequested = false;
    // The logged-in player's id; empty before the login.
    std::string PlayerID;
    struct Player {
        std::string playerId;
        // Created in this run.
        bool isNew = false;
    };
    // The logged-in player; none before login.
    std::unique_ptr<Player> player;

    // Reloads asked for in this process (tests read it).
    static inline int ReloadGameCalls = 0;

private:
    std::unique_ptr<HXServer> server_;
    std::unique_ptr<HXAuth> auth_;
};
