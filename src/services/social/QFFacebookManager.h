// The game's social login. At start-up its routine is the one place that starts the game server
// login: once the platform id is ready it logs in with the social alias when a social login
// survived from an earlier run, and without one otherwise; a social login the server did not log
// the account in with is ended.
#pragma once
#include "engine/objects/Routine.h"
#include "services/social/OrvFacebookManager.h"

class QFFacebookManager : public OrvCore::OrvFacebookManager {
public:
    // The social manager, made as the game's when there is none yet; null when a plain one was
    // made first.
    static QFFacebookManager* Instance();

    // Starts the kit, then the start-up routine.
    void Init();

private:
    Engine::Routine StartUpRoutine();
};
