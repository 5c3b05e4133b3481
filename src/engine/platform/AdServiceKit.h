// The advert network's client kit as a device stand-in. A headless host has no advert network, so
// what the network does is scripted: by tests, or by the "ads" member of the device file (see
// Device::LoadProfile). Each placement says how a load answers and how a show ends, with an
// optional number of shows after which it runs dry. The kit calls back from its own worker thread,
// as a network's kit does; an answer scripted "sync" comes on the calling thread, inside the call.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine::AdServiceKit {

enum class LoadAnswer {
    Ok,    // an advert is there
    Fails, // nothing to show
    Never, // no answer at all
    Sync,  // an advert is there, answered inside the load call
};

enum class ShowEnd {
    Rewarded,   // played to its end and rewarded
    Unrewarded, // played to its end, no reward
    Fails,      // could not be shown
    Closed,     // closed by the player before its end
};

struct PlacementScript {
    LoadAnswer load = LoadAnswer::Ok;
    ShowEnd show = ShowEnd::Rewarded;
    // Shows after which loads fail; none: never runs dry.
    std::optional<int> count;
};

// Whose adverts a callback is about.
enum class Kind { RewardedVideo, OfferWall, Interstitial };

struct Config {
    // Placements by name, and their order in the device file: a load (which names no placement)
    // answers by the "default" placement when there is one, else by the first.
    std::map<std::string, PlacementScript> placements;
    std::vector<std::string> order;
};

// The kit's callbacks; called from the worker thread (or inside the call for "sync").
struct Callbacks {
    // The kind's availability changed; a failed or unanswerable load reports false with a reason.
    std::function<void(Kind, bool available, const std::string& reason)> availability;
    std::function<void(Kind)> opened;
    std::function<void(Kind)> started;
    std::function<void(Kind)> ended;
    std::function<void(Kind, const std::string& reason)> showFailed;
    // The network granted a video's reward (the server is told separately, see SetServerReward).
    std::function<void(const std::string& placement, const std::string& rewardName, int amount)> rewarded;
    std::function<void(Kind)> closed;
    // Offer-wall credits: they earn nothing in the game.
    std::function<void(int credits, int totalCredits)> credited;
};

void Configure(const Config& config);
const Config& Current();
// Nothing scripted, no callbacks, not initialised, metadata cleared; waits for the worker to stop.
void Reset();

void SetCallbacks(Callbacks callbacks);
// The network's server-to-server call when a video rewards: (user id, placement name). Runs on
// the worker thread; the game fills it.
void SetServerReward(std::function<void(const std::string& userId, const std::string& placement)> call);

void SetMetaData(const std::string& key, const std::string& value);
// Metadata in the order set, each with whether the kit was initialised when it was set.
struct MetaDataEntry {
    std::string key;
    std::string value;
    bool afterInit = false;
};
std::vector<MetaDataEntry> MetaData();

// What the game configures before it initialises the kit.
using Parameters = std::map<std::string, std::string>;
struct Setup {
    bool clientSideCallbacks = false;
    Parameters offerWallCustom;
    Parameters rewardedVideoCustom;
    Parameters rewardedVideoServer;
    int integrationChecks = 0;
    bool adaptersDebug = false;
    std::optional<bool> paused;
};
void SetClientSideCallbacks(bool on);
void SetOfferwallCustomParams(const Parameters& parameters);
void SetRewardedVideoCustomParams(const Parameters& parameters);
void SetRewardedVideoServerParams(const Parameters& parameters);
// The device's advertising identifier; empty when the device gives none (a headless host).
std::string AdvertiserId();
// Checks that the mediation adapters are in place; the stand-in has none to miss.
void ValidateIntegration();
void SetAdaptersDebug(bool on);
std::string Version();
void OnApplicationPause(bool paused);
Setup CurrentSetup();

void SetUserId(const std::string& userId);
void Init(const std::string& appKey);
bool IsInitialized();

// Asks for an advert of the kind; the answer comes through availability.
void Load(Kind kind);
bool IsAvailable(Kind kind);
// Shows the kind's advert under the placement (the default one when empty). The caller checks
// availability first; a show without one is a scripted failure.
void Show(Kind kind, const std::string& placement);

// Test hook: waits until the worker has run every answer queued so far.
void Drain();
// What was asked (tests and the detailed log).
int LoadsRequested(Kind kind);
int ShowsRequested(Kind kind);

} // namespace Engine::AdServiceKit
