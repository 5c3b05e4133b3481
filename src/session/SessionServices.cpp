#include "session/SessionServices.h"

#include "session/SessionHooks.h"

namespace {

SessionServices*& Installed() {
    static SessionServices* services = nullptr;
    return services;
}

} // namespace

SessionServices& SessionServices::Current() {
    SessionHooks::EnsureInstalled();
    // Never destroyed: a session that ends while the program exits still asks it.
    static SessionServices* const none = new SessionServices();
    SessionServices* services = Installed();
    return services ? *services : *none;
}

void SessionServices::Install(SessionServices* services) {
    Installed() = services;
}

const std::vector<std::string>& SessionServices::None() {
    static const std::vector<std::string> none;
    return none;
}
