/*
 * Resolves the host through one static pointer, which scoped overrides set and put back; null
 * means the game's own.
 */
#include "core/analytics/AnalyticsHost.h"

namespace OrvCore {

namespace {
AnalyticsHost* installed = nullptr;
} // namespace

AnalyticsHost& GetAnalyticsHost() {
    return installed ? *installed : GameAnalyticsHost();
}

ScopedAnalyticsHost::ScopedAnalyticsHost(AnalyticsHost& host) : previous_(installed) {
    installed = &host;
}

ScopedAnalyticsHost::~ScopedAnalyticsHost() {
    // Restoring the saved pointer lets overrides nest, provided they end in reverse order.
    installed = previous_;
}

} // namespace OrvCore
