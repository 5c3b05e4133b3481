// In-process stand-ins for the push-messaging service and the player-support kit. The push service
// answers its dependency check from configuration and hands out a device token and pushed
// messages on request (tests and tools raise them); the support kit records the device token and
// the pushed messages handed to it.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/objects/Event.h"

namespace Engine::PushKit {

enum class DependencyStatus { Available = 0, UnavailableMissing = 1, UnavailableOther = 2 };

struct Message {
    std::string from;
    std::map<std::string, std::string> data;
};

// What the next dependency check answers (Available unless set).
void SetDependencyStatus(DependencyStatus status);
// Calls back with the status; the real service answers from a worker thread, this one at once.
void CheckAndFixDependencies(const std::function<void(DependencyStatus)>& done);
Event<const std::string&>& tokenReceived();
Event<const Message&>& messageReceived();
// Raise the two events, as the service does when the device gets a token or a message.
void ReceiveToken(const std::string& token);
void ReceiveMessage(const Message& message);

// The desktop device: its token ("desktop-" and the installation's identifier), then the pushes
// waiting in <folder>/pushes.jsonl, one JSON object a line: "from" names the sender, every other
// member is the message's data (values as text) and "title" is required. A line that is no
// object or has no title is logged and skipped. The file is emptied once read, so each push
// arrives once. Returns the number of messages delivered.
int DeliverDevicePushes(const std::string& folder);
// The messages of one such file's text; *skipped counts the lines left out.
std::vector<Message> ParsePushLines(const std::string& text, int* skipped = nullptr);

} // namespace Engine::PushKit

namespace Engine::SupportKit {

void RegisterDeviceToken(const std::string& token);
void HandlePushNotification(const std::map<std::string, std::string>& data);
const std::string& deviceToken();
const std::vector<std::map<std::string, std::string>>& pushedMessages();
// The kit's start with the account it reports to; headless, only recorded.
void Install(const std::string& apiKey, const std::string& domain, const std::string& appId);
bool installed();
// Opens the kit's help pages with the custom fields the player's issue carries:
// field name -> [type, value]. Recorded; the last configuration shown is kept.
using CustomFields = std::map<std::string, std::pair<std::string, std::string>>;
void ShowFAQs(const CustomFields& fields);
int faqsShown();
const CustomFields& lastFAQFields();
void Reset();

} // namespace Engine::SupportKit
