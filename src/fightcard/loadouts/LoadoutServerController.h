// The loadout features' server clients: "get_loadouts" and "save_loadouts" under the feature's
// prefix, and for the formations also "get_formations". The requests travel through a transport
// the composition root provides (the game features' signed requests and message bus); without
// one a request is logged and fails.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/ServerCallbacks.h"
#include "server/bus/CommMessageHandler.h"

class FormationItemSet;
class FormationLoadoutItemSet;
class ILoadoutItemSet;

namespace Orv::GameFeatures {

class GameFeature;

// One feature's way to the server.
class FeatureServerTransport {
public:
    using Handlers = std::vector<std::pair<std::string, OrvCore::CommMessageHandlerAction>>;
    using Factory = std::function<std::unique_ptr<FeatureServerTransport>(GameFeature& feature, Handlers handlers)>;

    virtual ~FeatureServerTransport() = default;
    // A signed POST to the feature's endpoint; with blockTillMessage the UI waits for that message.
    virtual void Request(std::string_view endpoint, const Engine::Json::Object* parameters,
                         OrvCore::MessageCallback callback, std::optional<std::string> blockTillMessage) = 0;
    // True (and logged) when the last response of the prefixed message carries a negative code.
    virtual bool CheckMessageResponseError(const std::string& messageType) const = 0;
    // The error code of the last response of the prefixed message; 0 when none was recorded.
    virtual int MessageErrorCode(const std::string& messageType) const = 0;

    // The factory the composition root installs; the handlers are keyed by unprefixed name.
    static void RegisterFactory(Factory factory);
    static std::unique_ptr<FeatureServerTransport> Create(GameFeature& feature, Handlers handlers);
};

class LoadoutServerController {
public:
    static constexpr const char* GET_LOADOUTS = "get_loadouts";
    static constexpr const char* SAVE_LOADOUTS = "save_loadouts";

    LoadoutServerController(GameFeature* feature, ILoadoutItemSet* loadouts);
    virtual ~LoadoutServerController() = default;
    LoadoutServerController(const LoadoutServerController&) = delete;
    LoadoutServerController& operator=(const LoadoutServerController&) = delete;

    void GetLoadouts(OrvCore::MessageCallback callback);
    // Sends the whole list (the set's or an edited copy's SaveToDict) as one JSON text.
    virtual void SaveLoadouts(const Engine::Json::Array& loadouts, OrvCore::MessageCallback callback);

    // The reply handlers, reached through the message bus.
    void OnGetLoadouts(const std::string& messageType, OrvCore::MessageCursor payload);
    void OnSaveLoadouts(const std::string& messageType, OrvCore::MessageCursor payload);

    // The set's selected index as a reader sees it: clamped to the loadouts.
    int SelectedIndexShown() const;

    GameFeature* Feature;
    ILoadoutItemSet* Loadouts;

protected:
    struct Deferred {};
    // For subclasses that add handlers before the transport is made.
    LoadoutServerController(GameFeature* feature, ILoadoutItemSet* loadouts, Deferred);
    void Connect(FeatureServerTransport::Handlers extra);
    FeatureServerTransport::Handlers BaseHandlers();
    // Made on first use, so that the transport's provider may be installed after the features.
    FeatureServerTransport& Transport();

private:
    FeatureServerTransport::Handlers handlers_;
    std::unique_ptr<FeatureServerTransport> transport_;
};

class CharacterLoadoutServerController : public LoadoutServerController {
public:
    using LoadoutServerController::LoadoutServerController;
};

class FormationServerController : public CharacterLoadoutServerController {
public:
    static constexpr const char* GET_OWNED_FORMATIONS = "get_formations";

    FormationServerController(GameFeature* feature, FormationLoadoutItemSet* loadouts, FormationItemSet* owned);

    void GetOwnedFormations(OrvCore::MessageCallback callback);
    // While the owned list failed to load, a list that leaves out a formation the server holds a
    // team for is not sent (the callback reports failure): it would drop that team.
    void SaveLoadouts(const Engine::Json::Array& loadouts, OrvCore::MessageCallback callback) override;

    void OnGetOwnedFormations(const std::string& messageType, OrvCore::MessageCursor payload);

    FormationItemSet* FormationsOwned;
    FormationLoadoutItemSet* FormationLoadouts() const;

    // Runs after the owned list was read from a reply (the feature marks the default as seen).
    std::function<void()> OnOwnedFormationsRead;
};

} // namespace Orv::GameFeatures
