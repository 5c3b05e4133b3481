// The sign-in to the platform's game service: it signs the player in through the platform,
// remembers a decline so that start-ups do not ask again, and gives out the signed-in player's
// platform id and name.
#pragma once
#include <string>

#include "core/Singleton.h"
#include "engine/objects/Event.h"
#include "engine/platform/GameServicePlatform.h"

class OrvGameCenterManager : public OrvCore::OrvSingleton<OrvGameCenterManager> {
public:
    // Present (1) once the player declined the platform's sign-in dialogue or a sign-in failed:
    // automatic sign-ins then no longer show it.
    static constexpr const char* DECLINE_KEY = "DeclineGooglePlaySignIn";

    // Makes the platform's game service the active one.
    void Start() override;

    void Init() { SignIn(); }
    void SignIn();
    // The end of a sign-in the platform answered.
    virtual void UserAuthenticatedCallback(bool success);
    // Entry points of the platform bridge.
    void AuthenticationSucceeded(const std::string& param);
    void AuthenticationFailed(const std::string& param);
    // Signs out when signed in; false otherwise.
    virtual bool SignOut();
    virtual bool IsGameCenterAvailable() { return false; }
    bool IsSignedIn(bool checkJailBreak = false) const;
    // The signed-in player's platform id and name; empty while not signed in.
    std::string GetPlatformID() const;
    std::string GetAlias() const;
    bool IsSigningIn() const { return _PlatformSigningIn; }

    // Raised when a sign-in attempt ends.
    Engine::Event<bool> OnLoginResponse;

protected:
    // Ends the attempt: a failure leaves the decline key.
    void callOnLoginResponse(bool success);

    bool _PlatformSigningIn = false;

private:
    void OnPlatformAnswer(Engine::GameServicePlatform::Answer answer);
};
