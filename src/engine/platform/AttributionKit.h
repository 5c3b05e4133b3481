// The install-attribution service's client kit as a stand-in: it records that it was started and
// for which application. Its developer key is a secret of the build: kept to compare, never
// logged.
#pragma once
#include <string>
#include <string_view>

namespace Engine::AttributionKit {

void UseDeveloperKey(std::string_view key);
void UseAppId(std::string_view appId);
// Starts the service; its answers go to the named receiver object (none here hears them).
void Begin(std::string_view developerKey, std::string_view receiverName);

bool IsStarted();
int Starts();
const std::string& AppId();
const std::string& ReceiverName();
// Whether the service was given this key (tests).
bool UsesDeveloperKey(std::string_view key);
void Reset();

} // namespace Engine::AttributionKit
