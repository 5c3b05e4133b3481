#include "server/OrvHttpHealthMonitor.h"

void OrvHttpHealthMonitor::UpdateStatus(int status) {
    if (status == 401) {
        HealthMonitoring expected = HealthMonitoring::monitoring;
        health.compare_exchange_strong(expected, HealthMonitoring::disconnect);
    }
}

void OrvHttpHealthMonitor::Update() {
    const HealthMonitoring h = health.load();
    if (h != HealthMonitoring::disconnect && h != HealthMonitoring::disconnectFromMultipleDevice) {
        showing = false;
        return;
    }
    if (!showing && showUnauthorized) {
        showing = showUnauthorized(h == HealthMonitoring::disconnectFromMultipleDevice);
    }
}
