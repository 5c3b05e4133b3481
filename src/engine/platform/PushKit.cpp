#include "engine/platform/PushKit.h"

namespace Engine::PushKit {

namespace {
DependencyStatus& Status() {
    static DependencyStatus status = DependencyStatus::Available;
    return status;
}
} // namespace

void SetDependencyStatus(DependencyStatus status) {
    Status() = status;
}

void CheckAndFixDependencies(const std::function<void(DependencyStatus)>& done) {
    if (done) {
        done(Status());
    }
}

Event<const std::string&>& tokenReceived() {
    static Event<const std::string&> event;
    return event;
}

Event<const Message&>& messageReceived() {
    static Event<const Message&> event;
    return event;
}

void ReceiveToken(const std::string& token) {
    tokenReceived().Invoke(token);
}

void ReceiveMessage(const Message& message) {
    messageReceived().Invoke(message);
}

} // namespace Engine::PushKit

namespace Engine::SupportKit {

namespace {
std::string& Token() {
    static std::string token;
    return token;
}
std::vector<std::map<std::string, std::string>>& Pushed() {
    static std::vector<std::map<std::string, std::string>> pushed;
    return pushed;
}
struct Kit {
    bool installed = false;
    int faqs = 0;
    CustomFields lastFields;
};
Kit& State() {
    static Kit kit;
    return kit;
}
} // namespace

void Install(const std::string& apiKey, const std::string& domain, const std::string& appId) {
    // The account values are settings; the stand-in keeps none of them.
    (void)apiKey, (void)domain, (void)appId;
    State().installed = true;
}

bool installed() {
    return State().installed;
}

void ShowFAQs(const CustomFields& fields) {
    ++State().faqs;
    State().lastFields = fields;
}

int faqsShown() {
    return State().faqs;
}

const CustomFields& lastFAQFields() {
    return State().lastFields;
}

void RegisterDeviceToken(const std::string& token) {
    Token() = token;
}

void HandlePushNotification(const std::map<std::string, std::string>& data) {
    Pushed().push_back(data);
}

const std::string& deviceToken() {
    return Token();
}

const std::vector<std::map<std::string, std::string>>& pushedMessages() {
    return Pushed();
}

void Reset() {
    State() = Kit{};
    Token().clear();
    Pushed().clear();
}

} // namespace Engine::SupportKit
