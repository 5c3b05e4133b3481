/*
 * Shows the popups for failed server requests and carries out the player's choice. Awake hooks the
 * indicator up to the message bus and the health monitor, which then reach it through Show and
 * ShowUnauthorized. Both set isShowing before they open a popup, and both refuse while one is
 * showing; a button press clears the flag, or IsShowing does when it finds the popup gone. Retry
 * runs the caller's callback, while the unauthorized prompt ends in OnPressReload or OnPressQuit.
 */
#include "session/KQDisconnectIndicator.h"

#include "core/data/OrvLocalization.h"
#include "engine/platform/Application.h"
#include "engine/util/Format.h"
#include "server/OrvHttpHealthMonitor.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/RJServerOp.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "session/Session.h"
#include "session/SessionManager.h"

namespace {
std::string L(const char* key) {
    return OrvCore::OrvLocalization::Get(key);
}
} // namespace

// A code outside the list comes back as digits: 429 gives "429", and the 0 that Show uses for a
// missing request gives "0".
std::string KQDisconnectIndicator::StatusName(int status) {
    switch (status) {
    case 100: return "Continue";
    case 101: return "SwitchingProtocols";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "NonAuthoritativeInformation";
    case 204: return "NoContent";
    case 205: return "ResetContent";
    case 206: return "PartialContent";
    case 300: return "MultipleChoices";
    case 301: return "MovedPermanently";
    case 302: return "Found";
    case 303: return "SeeOther";
    case 304: return "NotModified";
    case 305: return "UseProxy";
    case 306: return "Unused";
    case 307: return "TemporaryRedirect";
    case 400: return "BadRequest";
    case 401: return "Unauthorized";
    case 402: return "PaymentRequired";
    case 403: return "Forbidden";
    case 404: return "NotFound";
    case 405: return "MethodNotAllowed";
    case 406: return "NotAcceptable";
    case 407: return "ProxyAuthenticationRequired";
    case 408: return "RequestTimeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "LengthRequired";
    case 412: return "PreconditionFailed";
    case 413: return "RequestEntityTooLarge";
    case 414: return "RequestUriTooLong";
    case 415: return "UnsupportedMediaType";
    case 416: return "RequestedRangeNotSatisfiable";
    case 417: return "ExpectationFailed";
    case 426: return "UpgradeRequired";
    case 500: return "InternalServerError";
    case 501: return "NotImplemented";
    case 502: return "BadGateway";
    case 503: return "ServiceUnavailable";
    case 504: return "GatewayTimeout";
    case 505: return "HttpVersionNotSupported";
    default: return std::to_string(status);
    }
}

void KQDisconnectIndicator::Awake() {
    Singleton::Awake();
    // An indicator that is not the one in use must not install the hooks.
    if (Instance() != this) {
        return;
    }
    // The bus's prompt is whichever indicator is in use at the time it asks.
    OrvCore::DisconnectPrompt::current = []() -> OrvCore::DisconnectPrompt* {
        return HasInstance() ? Instance() : nullptr;
    };
    // The health monitor raises the unauthorized prompt through the indicator in use, when one
    // can show and none is showing.
    OrvHttpHealthMonitor::showUnauthorized = [](bool multipleDevices) {
        if (!CanBeShownNow() || Instance()->IsShowing()) {
            return false;
        }
        Instance()->ShowUnauthorized(multipleDevices);
        return true;
    };
}

// Only the indicator in use removes the monitor's hook, so destroying a spare one leaves the hook
// working. The check comes before the base class's clean-up, while Instance() can still be
// compared with this object. The bus's hook can stay, since it looks for an instance at each call
// and gives null without one.
void KQDisconnectIndicator::OnDestroy() {
    if (Instance() == this) {
        OrvHttpHealthMonitor::showUnauthorized = nullptr;
    }
    Singleton::OnDestroy();
}

bool KQDisconnectIndicator::CanBeShownNow() {
    return HasInstance() && OrvCore::SimplePopupController::HasInstance();
}

// The flag alone could stay set after a popup closed without a button press and block later ones,
// so it is checked against the popup controller and dropped when no popup is active.
bool KQDisconnectIndicator::IsShowing() {
    if (isShowing) {
        auto* popups = OrvCore::SimplePopupController::HasInstance() ? OrvCore::SimplePopupController::Instance()
                                                                     : nullptr;
        if (!popups || !popups->IsActive()) {
            isShowing = false;
        }
    }
    return isShowing;
}

void KQDisconnectIndicator::Show(const std::shared_ptr<OrvCore::RJServerOp>& inRetryServerOp,
                                 OrvCore::PopupButtonCallback retryCallBack) {
    if (IsShowing()) {
        return;
    }
    const int status = inRetryServerOp ? inRetryServerOp->Status() : 0;
    // A repeat of the request would not help an unauthorized session, so the retry callback is
    // dropped here and the player gets reload or quit instead.
    if (status == 401) {
        ShowUnauthorized(false);
        return;
    }
    OrvHttpHealthMonitor::Disable();
    std::string title = L("!!SERVER_ERROR");
    // The body holds the status name and the server's reply on separate lines: a 500 with the
    // reply "busy" gives "InternalServerError", then "busy".
    std::string body = Engine::Format(L("!!SERVER_RESPONSE"),
                                      StatusName(status) + "\n" + (inRetryServerOp ? inRetryServerOp->Response() : ""));
    // A timeout has no useful reply to show, so both texts are replaced by the connection wording.
    if (status == 408) {
        title = L("!!WARNING_CONNECTIONERROR");
        body = L("!!SERVER_RESPONSE_REQUEST_TIMEOUT");
    }
    isShowing = true;
    if (QFAnalyticsManager::HasInstance()) {
        QFAnalyticsManager::Instance()->TrackErrorNotification("server_disconnected", "", "server_disconnected", "");
    }
    if (!OrvCore::SimplePopupController::HasInstance()) {
        return; // IsShowing lets it go at the next look
    }
    // The popup can outlive this indicator, so the callback checks the reference before touching
    // it; the retry runs either way.
    Engine::Ref<KQDisconnectIndicator> self(this);
    OrvCore::SimplePopupController::Instance()->ShowServerErrorMessage(
        title, body, status,
        [self, retry = std::move(retryCallBack)] {
            if (self) {
                // Cleared before the retry runs: if the repeated request fails at once, Show must
                // be able to open a new popup.
                self->isShowing = false;
            }
            if (retry) {
                retry();
            }
        },
        L("!!BUTTON_RETRY"));
}

// The two forms differ only in title and text; their buttons lead to the same two handlers.
void KQDisconnectIndicator::ShowUnauthorized(bool multipleDevices) {
    if (IsShowing()) {
        return;
    }
    isShowing = true;
    if (!OrvCore::SimplePopupController::HasInstance()) {
        return;
    }
    Engine::Ref<KQDisconnectIndicator> self(this);
    OrvCore::SimplePopupController::Instance()->ShowPrompt(
        L(multipleDevices ? "!!MULTI_DEVICE_TITLE" : "!!SERVER_ERROR"),
        L(multipleDevices ? "!!MULTI_DEVICE_TEXT" : "!!SESSION_UNAUTHORIZED_ERROR"),
        [self] {
            if (self) {
                self->OnPressReload();
            }
        },
        [self] {
            if (self) {
                self->OnPressQuit();
            }
        },
        L("!!BUTTON_OK"), L("!!BUTTON_QUIT"), OrvCore::PopupPriority::Normal);
}

void KQDisconnectIndicator::Hide() {
    // Only its own popup: whatever else is on screen stays.
    if (IsShowing() && OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->OnClickClose();
    }
}

namespace {
// The player leaves the unauthorized session either way: a block on its failed request would
// only raise the prompt again.
void EndSessionBlock() {
    if (OrvCore::KQMultiplayer::HasInstance()) {
        OrvCore::KQMultiplayer::Instance()->ClearBlock();
    }
}
} // namespace

// The block is cleared before the reload, so the new start does not meet a bus still held by the
// old failed request. Without a session there is nothing to reload, and just the popup state and
// the block are reset.
void KQDisconnectIndicator::OnPressReload() {
    OrvHttpHealthMonitor::Disable();
    isShowing = false;
    EndSessionBlock();
    if (SessionManager::HasInstance() && SessionManager::Instance()->session) {
        SessionManager::Instance()->session->ReloadGame();
    }
}

void KQDisconnectIndicator::OnPressQuit() {
    OrvHttpHealthMonitor::Disable();
    isShowing = false;
    EndSessionBlock();
    Engine::Application::Quit(0);
}

// Repeated each frame, because tutorial objects may appear after the popup has opened. It reads
// the flag directly and leaves it to IsShowing to notice a popup that has gone.
void KQDisconnectIndicator::Update() {
    if (isShowing && OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->RemoveTutorialObjects();
    }
}
