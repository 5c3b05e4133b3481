// The bus's server notifications: the fetch reply, the pending list and the acknowledgement batch.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/objects/Time.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/QFNotification.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"

namespace OrvCore {

namespace {

std::uint64_t U64Of(const Engine::Json::Value* v) {
    if (!v) {
        return 0;
    }
    if (v->is_uint64()) {
        return v->as_uint64();
    }
    return v->is_int64() && v->as_int64() > 0 ? static_cast<std::uint64_t>(v->as_int64()) : 0;
}

const Engine::Json::Array* ArrayAt(const Engine::Json::Object& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_array() ? &v->as_array() : nullptr;
}

} // namespace

void KQMultiplayer::ProcessGetNotifications(const std::string& messageType, MessageCursor payload) {
    // A failed fetch is retried by the next one; it is not worth a log line.
    if (const KQMessageResponse* response = GetMessageResponse(messageType);
        response && response->errorCode < 0) {
        return;
    }
    const Engine::Json::Value* reply = payload.Current();
    if (!reply || !reply->is_object()) {
        Engine::Debug::LogWarning("notifications: a reply without its record is ignored");
        return;
    }
    const Engine::Json::Object& answer = reply->as_object();
    const std::uint64_t ts = U64Of(answer.if_contains("ts"));
    notifyLastTimestamp = std::max(notifyLastTimestamp, ts);
    broadcastLastTimestamp = std::max(broadcastLastTimestamp, ts);
    NotificationBatch batch = SortNotifications(ArrayAt(answer, "user_notifies"), ArrayAt(answer, "broadcasts"));
    // Reward notices are acknowledged on receipt even when nothing is kept: they all reach the
    // player as reward mail, so none is kept here, and a batch of only rewards would otherwise
    // leave them unacknowledged to come back with every first fetch of a run.
    if (!batch.autoAckIds.empty()) {
        pendingAckNotifyIds.insert(pendingAckNotifyIds.end(), batch.autoAckIds.begin(), batch.autoAckIds.end());
        ScheduleNotifyAcks();
    }
    if (batch.kept.empty()) {
        return;
    }
    Engine::Debug::Log("Retrieved " + std::to_string(batch.kept.size()) + " notifications");
    std::erase_if(_notifications, [](const std::shared_ptr<QFNotification>& n) {
        return n->notifyType == QFNotification::NotifyType::LeagueChange;
    });
    _notifications.insert(_notifications.end(), batch.kept.begin(), batch.kept.end());
}

std::shared_ptr<RJServerOp> KQMultiplayer::RetrieveNotifications(ServerSession& session,
                                                                 MessageCallback callback) const {
    return Multiplayer::Multiplayer::GetNotifications(session, notifyLastTimestamp, broadcastLastTimestamp,
                                                      std::move(callback));
}

void KQMultiplayer::ExecuteAcknowledgeNotification(const std::string& notificationId) {
    for (std::size_t i = 0; i < _notifications.size(); ++i) {
        if (_notifications[i]->id == notificationId) {
            ExecuteAcknowledgeNotification(static_cast<int>(i));
            return;
        }
    }
}

void KQMultiplayer::ExecuteAcknowledgeNotification(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _notifications.size()) {
        return;
    }
    const std::shared_ptr<QFNotification> notification = _notifications[static_cast<std::size_t>(index)];
    _notifications.erase(_notifications.begin() + index);
    if (notification->notifyCategory() == QFNotification::QFNotifyCategory::UserNotificationManualAck) {
        pendingAckNotifyIds.push_back(notification->id);
        ScheduleNotifyAcks();
    }
}

void KQMultiplayer::ScheduleNotifyAcks() {
    // A batch already due carries the new ids too.
    if (processPendingAckNotifications) {
        return;
    }
    processPendingAckNotifications = true;
    ackFrame_ = Engine::Time::frameCount();
}

void KQMultiplayer::ProcessPendingNotifyAcks() {
    if (!processPendingAckNotifications || Engine::Time::frameCount() <= ackFrame_) {
        return;
    }
    if (!pendingAckNotifyIds.empty() && acknowledgeNotifications) {
        acknowledgeNotifications(pendingAckNotifyIds);
    }
    pendingAckNotifyIds.clear();
    processPendingAckNotifications = false;
}

} // namespace OrvCore
