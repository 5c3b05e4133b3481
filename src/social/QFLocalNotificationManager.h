// The local-notification manager. Only the switch the start-up road turns on exists yet.
#pragma once
#include "core/Singleton.h"

class QFLocalNotificationManager : public OrvCore::OrvSingleton<QFLocalNotificationManager> {
public:
    void EnableNotification() { notificationsEnabled = true; }
    bool notificationsEnabled = false;
};
