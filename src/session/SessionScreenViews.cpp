/*
 * Answers the UI kit's questions about the session from the live singletons at each call, keeping
 * no copy, so a missing manager, session or player gives false or none.
 */
#include "session/SessionScreenViews.h"

#include <optional>
#include <string>

#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "ui/screens/SessionView.h"

namespace {

class GameSessionView final : public SessionView {
public:
    bool IsReady() override { return SessionManager::HasInstance() && SessionManager::Instance()->IsReady(); }
    bool HasPlayerInfo() override { return PlayerInfoScript::HasInstance(); }
    std::optional<std::string> PlayerId() override {
        const SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
        // The manager can exist without a session, as after a logout, so each link is tested
        // before the next.
        if (!manager || !manager->session || !manager->session->player) {
            return std::nullopt;
        }
        // Readiness is not checked here: having an id does not mean IsReady is true.
        return manager->session->player->playerId;
    }
};

} // namespace

namespace SessionScreenViews {

bool InstallSessionView() {
    // Static because Install receives its address, which must stay valid after this returns;
    // repeated calls pass the same object.
    static GameSessionView view;
    SessionView::Install(&view);
    return true;
}

} // namespace SessionScreenViews
