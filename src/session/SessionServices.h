// The platform services the session asks for: the segmentation (its start, its state, the
// variables it applied and their updates, its table and the player's id), the social and
// game-service sign-ins, and the local notifications while the app is away. The composition root
// implements them over the services (src/game/); the services may read the session. Without that
// every call does nothing and every question is answered as if the service were missing.
#pragma once
#include <string>
#include <vector>

class Session;
class SessionManager;
namespace OrvCore {
class IDataManager;
}

class SessionServices {
public:
    virtual ~SessionServices() = default;

    // ---- segmentation ---------------------------------------------------------------------------
    // A new session's segmentation: the layer once, then the game's switches.
    virtual void StartSegmentation() {}
    // The session posts every update of the feature gates and of the blueprint variants, until it
    // stops following them.
    virtual void FollowSegmentation(Session&) {}
    virtual void StopFollowingSegmentation(Session&) {}
    // The session manager hears when the marketing variables have loaded, from its login on.
    virtual void FollowMarketingVariables(SessionManager&) {}
    virtual void StopFollowingMarketingVariables(SessionManager&) {}
    // An update of the variables has been applied since the last reset.
    virtual bool IsSegmentationReady() { return false; }
    virtual const std::vector<std::string>& FeatureGates() { return None(); }
    virtual const std::vector<std::string>& BlueprintVariants() { return None(); }
    // The segmentation's own table, loaded alone before the login (it declares the variables the
    // login's segmentation reads).
    virtual OrvCore::IDataManager* SegmentationTable() { return nullptr; }
    // The segmentation layer starts its provider once it has the player's id.
    virtual void SetSegmentationUserId(const std::string&) {}
    virtual bool IsSegmentationUserIdReady() { return false; }

    // ---- sign-in --------------------------------------------------------------------------------
    // Starts the social sign-in, whose start-up starts the login once the platform id is ready;
    // false when the game has none.
    virtual bool StartSocialSignIn() { return false; }
    virtual std::string SocialIdToken() { return {}; }
    virtual bool IsPlatformSigningIn() { return false; }
    virtual bool IsPlatformSignedIn() { return false; }
    virtual std::string PlatformID() { return {}; }

    // ---- local notifications --------------------------------------------------------------------
    virtual void ScheduleLocalNotifications() {}
    virtual void CancelLocalNotifications() {}

    // The installed services, or ones that do nothing.
    static SessionServices& Current();
    static void Install(SessionServices* services);

private:
    static const std::vector<std::string>& None();
};
