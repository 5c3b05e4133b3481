// The game's sign-in to the platform's game service: it decides whether to sign in at start-up,
// keeps the player's choice of using the service, and reports the platform id to the game server
// while the game runs.
#pragma once
#include <string>

#include "engine/objects/Routine.h"
#include "services/gameservice/OrvGameCenterManager.h"

class QFGameCenterManager : public OrvGameCenterManager {
public:
    // 1 while the player uses the game service; 0 after a sign-out or a failed sign-in, which turns the
    // start-up sign-in off.
    static constexpr const char* USING_KEY = "UsingGooglePlay";
    // Game seconds between platform-id checks once the session is ready.
    static constexpr float PLATFORM_ID_REPORT_SECONDS = 30.0f;

    // The game-service manager when it is the game's; never creates one.
    static QFGameCenterManager* Instance();

    void Start() override;
    bool IsGameCenterAvailable() override { return true; }
    void UserAuthenticatedCallback(bool success) override;
    bool SignOut() override;
    // The platform's achievements screen, signing in first when needed (under the wait
    // indicator); a sign-in that fails tells the player so.
    void ShowAchievementsUI();

private:
    void OnAchievementsSignIn(bool success);
    void ShowNotSignedInMessage();
    Engine::Routine StartUp();
    Engine::Routine PlatformSignInCheck();
    // Reports the platform id when it differs from the one the server has.
    void ReportPlatformID();

    Engine::RoutineHandle cPlatformSignInCheck;
    bool reportInFlight_ = false;
};
