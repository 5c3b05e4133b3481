// The local-notification manager. Only the switch the start-up road turns on exists yet.
#pragma once
#include "core/Singleton.h"

class QFLocalNotificationManager : public OrvCore::OrvSingleton<QFLocalNotificationManager> {
public:
    void EnableNotification() { notificationsEnabled = true; }
    bool notificationsEnabled = false;

    // The reminders of a game left in the background: scheduled when the app is paused, cancelled
    // when it comes back. Their contents come with the notifications themselves; so far the
    // requests are counted.
    void ScheduleLocalNotifications() { ++scheduledBatches; }
    void CancelLocalNotifications() { ++cancelledBatches; }
    int scheduledBatches = 0;
    int cancelledBatches = 0;
};
