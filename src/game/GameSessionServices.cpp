/*
 * Connects a session to segmentation, the social and game-service sign-ins and the local
 * notifications, holding no state itself. StartSegmentation brings up the segmentation managers,
 * the follow methods subscribe the session and its manager to their events, and the getters then
 * read the results straight from those managers. Each follow call needs its matching stop call
 * before the subscribed object dies, because the events are given its address. Sign-in is likewise
 * only started here, and its outcome is asked for separately.
 */
#include "game/GameSessionServices.h"

#include <optional>

#include "services/gameservice/QFGameCenterManager.h"
#include "services/segmentation/GameSegmentationDataManager.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "services/segmentation/OrvSegmentationManager.h"
#include "services/social/OrvFacebookManager.h"
#include "services/social/QFFacebookManager.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "session/SessionServices.h"
#include "social/QFLocalNotificationManager.h"

namespace {

class GameServices final : public SessionServices {
public:
    void StartSegmentation() override {
        // The shared layer is initialized before the game's own manager and only if that has not
        // happened yet, so a second session does not restart it. The game manager's Initialize
        // runs on every call, even without the layer.
        if (OrvCore::OrvSegmentationManager* layer = OrvCore::OrvSegmentationManager::Instance();
            layer && !layer->IsInitialized) {
            layer->Init(std::nullopt, "");
        }
        GameSegmentationManager::Instance().Initialize();
    }
    // Call once per session: no earlier subscription is removed first, unlike in
    // FollowMarketingVariables.
    void FollowSegmentation(Session& session) override {
        GameSegmentationManager& segmentation = GameSegmentationManager::Instance();
        segmentation.OnUpdateFeatureGates.Subscribe(&session, &Session::OnFeatureGatesUpdated);
        segmentation.OnUpdateBlueprintVariants.Subscribe(&session, &Session::OnBlueprintVariantsUpdated);
    }
    void StopFollowingSegmentation(Session& session) override {
        // At shutdown the segmentation manager may already be gone, and its subscriptions with it,
        // so it is asked for only if it exists.
        if (GameSegmentationManager::HasInstance()) {
            GameSegmentationManager& segmentation = GameSegmentationManager::Instance();
            segmentation.OnUpdateFeatureGates.Unsubscribe(&session, &Session::OnFeatureGatesUpdated);
            segmentation.OnUpdateBlueprintVariants.Unsubscribe(&session,
                                                               &Session::OnBlueprintVariantsUpdated);
        }
    }
    void FollowMarketingVariables(SessionManager& manager) override {
        if (OrvCore::OrvSegmentationManager* layer = OrvCore::OrvSegmentationManager::Instance()) {
            // Removing first makes the call repeatable: however often it runs, one handler remains
            // and the variables are reported once. On the first call there is nothing to remove.
            layer->OnVariablesLoaded.Unsubscribe(&manager, &SessionManager::OnMarketingVariablesLoaded);
            layer->OnVariablesLoaded.Subscribe(&manager, &SessionManager::OnMarketingVariablesLoaded);
        }
    }
    void StopFollowingMarketingVariables(SessionManager& manager) override {
        if (OrvCore::OrvSegmentationManager* layer = OrvCore::OrvSegmentationManager::Instance()) {
            layer->OnVariablesLoaded.Unsubscribe(&manager, &SessionManager::OnMarketingVariablesLoaded);
        }
    }
    bool IsSegmentationReady() override { return GameSegmentationManager::Instance().IsReady; }
    // Hands out the manager's own list, not a copy. Later updates show through the reference, so
    // copy it if a fixed snapshot is needed.
    const std::vector<std::string>& FeatureGates() override {
        return GameSegmentationManager::Instance().FeatureGates;
    }
    const std::vector<std::string>& BlueprintVariants() override {
        return GameSegmentationManager::Instance().BlueprintVariants;
    }
    // The table is a singleton that stays with its class; the caller must not delete it.
    OrvCore::IDataManager* SegmentationTable() override { return &GameSegmentationDataManager::Instance(); }
    void SetSegmentationUserId(const std::string& playerId) override {
        // If no layer exists the id is dropped, not stored for later, so set it after
        // StartSegmentation.
        if (OrvCore::OrvSegmentationManager* segmentation = OrvCore::OrvSegmentationManager::FindInstance()) {
            segmentation->SetProfileUserId(playerId);
        }
    }
    bool IsSegmentationUserIdReady() override {
        return OrvCore::OrvSegmentationManager::HasInstance() &&
               OrvCore::OrvSegmentationManager::FindInstance()->IsUserIdReady();
    }

    // True says that sign-in was started, not that it succeeded. False means there is no social
    // manager, and waiting for a token would be pointless.
    bool StartSocialSignIn() override {
        QFFacebookManager* social = QFFacebookManager::Instance();
        if (!social) {
            return false;
        }
        social->Init();
        return true;
    }
    std::string SocialIdToken() override { return OrvCore::OrvFacebookManager::FbIdToken().value_or(""); }
    // Not signing in does not imply signed in: both answers are false before an attempt and also
    // when there is no game service.
    bool IsPlatformSigningIn() override {
        const QFGameCenterManager* gameService = QFGameCenterManager::Instance();
        return gameService && gameService->IsSigningIn();
    }
    bool IsPlatformSignedIn() override {
        const QFGameCenterManager* gameService = QFGameCenterManager::Instance();
        return gameService && gameService->IsSignedIn();
    }
    std::string PlatformID() override {
        const QFGameCenterManager* gameService = QFGameCenterManager::Instance();
        return gameService ? gameService->GetPlatformID() : std::string();
    }

    void ScheduleLocalNotifications() override {
        // Scheduling and cancelling both act only on an existing manager, which the core host
        // makes in StartEarlyManagers.
        if (QFLocalNotificationManager::HasInstance()) {
            QFLocalNotificationManager::Instance()->ScheduleLocalNotifications();
        }
    }
    void CancelLocalNotifications() override {
        if (QFLocalNotificationManager::HasInstance()) {
            QFLocalNotificationManager::Instance()->CancelLocalNotifications();
        }
    }
};

} // namespace

SessionServices& GameSessionServices() {
    // Never destroyed: a session that ends while the program exits still asks it.
    static GameServices* const services = new GameServices();
    return *services;
}
