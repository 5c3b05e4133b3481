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
        return;
    }
    // Asked every frame: the prompt shows only when none is showing, so one that vanished
    // without a button press is raised again (the session is of no use without an answer).
    if (showUnauthorized) {
        showUnauthorized(h == HealthMonitoring::disconnectFromMultipleDevice);
    }
}
