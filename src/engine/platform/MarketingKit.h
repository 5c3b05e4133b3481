// The marketing service's client kit (remote text variables per player, user attributes, events)
// as a stand-in. What the service answers is configured: by tests, or by a variables file (a JSON
// object of variable names and their values for this player). Answers arrive on a later frame
// (PlatformAnswers).
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/Json.h"

namespace Engine::MarketingKit {

// How the service answers a start.
enum class StartAnswer { Succeeds, Fails, NeverAnswers };

struct Config {
    // The player's values; a variable not named here keeps its default.
    std::map<std::string, std::string> values;
    StartAnswer start = StartAnswer::Succeeds;
    // Seconds of real time the service takes to answer.
    double answerSeconds = 0.05;
    // Where the service's REST interface answers: its host (with a port when not the default)
    // and path; no host, no REST interface.
    std::string apiHost;
    std::string apiPath = "api";
};

void Configure(const Config& config);
const Config& Current();
void Serve(const std::string& name, const std::string& value);
void ClearServed();
// Takes the player's values from a variables file: texts as they stand, numbers and flags in their
// JSON form; other members are skipped with a warning. False (values unchanged) when the file
// cannot be read or is not a JSON object.
bool LoadVariablesFile(const std::string& path);
// Nothing defined, started or asked; the configuration back to its defaults.
void Reset();

// ---- the kit as the game drives it ---------------------------------------------------------
// The application and its client key (a secret of the build: never logged).
void UseApp(std::string_view appId, std::string_view clientKey);
// The kit's set-up: live variable pushes while developing, its socket support, and its own scene
// object kept across scene loads (recorded only; the stand-in has no socket or scene object).
void SetRealtimeUpdatesInDevelopmentMode(bool on);
void InstallSocket();
void KeepAcrossSceneLoads();
// Registers the kit for the device's remote notifications (recorded as a count).
void RegisterForRemoteNotifications();
void SetAppVersion(std::string_view version);
void SetDevice(std::string_view deviceId);
void DefineText(const std::string& name, const std::string& defaultValue);
// The value the service delivered, else the default; none for a name never defined.
std::optional<std::string> ValueOf(const std::string& name);
// The kit's notifications: its start (with success), and changed variables (then, with no
// downloads pending, the second one). A later registration replaces the earlier.
void OnBegun(std::function<void(bool success)> handler);
void OnChanged(std::function<void()> handler);
void OnChangedNoDownloads(std::function<void()> handler);
void Begin(std::string_view userId, const Json::Object& attributes);
bool HasBegun();
void SetPlayer(std::string_view userId);
void SetAttributes(const Json::Object& attributes);
void Record(const std::string& name, double value, const std::optional<std::string>& info,
            const std::optional<Json::Object>& parameters);
// Asks for the player's variables again; done is called when they have arrived.
void RequestRefresh(std::function<void()> done);

// ---- what the game asked (tests) -------------------------------------------------------------
struct Recorded {
    std::string name;
    double value = 0;
    std::optional<std::string> info;
    std::optional<Json::Object> parameters;
};
const std::vector<Recorded>& Records();
// Every attribute handed over (the start's and later ones), the last value of each.
const Json::Object& Attributes();
// How many times attributes were handed over after the start.
int AttributeUploads();
const std::string& PlayerId();
const std::string& AppId();
int Begins();
bool RealtimeUpdatesInDevelopmentMode();
bool SocketInstalled();
bool KeptAcrossSceneLoads();
int RemoteNotificationRegistrations();
int Refreshes();

} // namespace Engine::MarketingKit
