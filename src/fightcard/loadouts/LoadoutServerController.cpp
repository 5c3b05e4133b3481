/*
 * Sends a feature's loadout and formation requests to the server and puts the replies into the
 * item sets it was given. A request goes through Transport(), which builds the transport on first
 * use from the handlers that Connect stored. An answer can come back two ways: through the
 * callback passed with the request, and through the handler registered under the message name,
 * which is what fills a set. Connect therefore has to run before the first request. The feature
 * and the sets are held as plain pointers and must outlive the controller. The transport factory
 * is one object shared by all controllers.
 */
#include "fightcard/loadouts/LoadoutServerController.h"

#include <algorithm>
#include <boost/json.hpp>

#include "core/features/GameFeature.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "fightcard/formations/FormationLoadoutItem.h"
#include "fightcard/loadouts/LoadoutItemSet.h"

namespace Orv::GameFeatures {

namespace {

// Being a function-local static, the factory is constructed on first access, so RegisterFactory
// may run at any point of start-up. Until then it is an empty std::function, which Create tests
// for.
FeatureServerTransport::Factory& TransportFactory() {
    static FeatureServerTransport::Factory factory;
    return factory;
}

// Used when the composition root installed no transport (a table test): every request fails.
class NoTransport : public FeatureServerTransport {
public:
    explicit NoTransport(std::string prefix) : prefix_(std::move(prefix)) {}
    void Request(std::string_view endpoint, const Engine::Json::Object*, OrvCore::MessageCallback callback,
                 std::optional<std::string>) override {
        Engine::Debug::LogError("No server to send " + prefix_ + std::string(endpoint) + " with");
        // The callback runs before Request returns, so a caller must be ready for the failure at
        // once; no reply handler follows.
        if (callback) {
            callback(false, nullptr);
        }
    }
    // With no response ever recorded there is no error to report, hence false here and code 0
    // below.
    bool CheckMessageResponseError(const std::string&) const override { return false; }
    int MessageErrorCode(const std::string&) const override { return 0; }

private:
    std::string prefix_;
};

// The part of a feature's prefixed name before the slash.
std::string PrefixOf(const GameFeature& feature) {
    // The formations feature gives "formations/" for an empty name, which becomes "formations"; a
    // prefix without the slash is returned unchanged.
    std::string prefix = feature.PrefixString("");
    if (!prefix.empty() && prefix.back() == '/') {
        prefix.pop_back();
    }
    return prefix;
}

} // namespace

void FeatureServerTransport::RegisterFactory(Factory factory) { TransportFactory() = std::move(factory); }

// The result is never null: an absent factory, or one that returns null, ends in a NoTransport.
// Transport() relies on this when it dereferences the pointer.
std::unique_ptr<FeatureServerTransport> FeatureServerTransport::Create(GameFeature& feature, Handlers handlers) {
    if (TransportFactory()) {
        if (auto transport = TransportFactory()(feature, std::move(handlers))) {
            return transport;
        }
    }
    return std::make_unique<NoTransport>(feature.PrefixString(""));
}

// ---- LoadoutServerController -------------------------------------------------------------------

LoadoutServerController::LoadoutServerController(GameFeature* feature, ILoadoutItemSet* loadouts)
    : Feature(feature), Loadouts(loadouts) {
    Connect({});
}

// Leaves handlers_ empty. The subclass has to call Connect in its own constructor, or the
// transport would be made without any handlers.
LoadoutServerController::LoadoutServerController(GameFeature* feature, ILoadoutItemSet* loadouts, Deferred)
    : Feature(feature), Loadouts(loadouts) {}

// The lambdas hold a bare this. Copying the controller is deleted, so that address stays right for
// as long as the controller lives.
FeatureServerTransport::Handlers LoadoutServerController::BaseHandlers() {
    return {
        {GET_LOADOUTS, [this](const std::string& type, OrvCore::MessageCursor payload) { OnGetLoadouts(type, payload); }},
        {SAVE_LOADOUTS,
         [this](const std::string& type, OrvCore::MessageCursor payload) { OnSaveLoadouts(type, payload); }},
    };
}

// Replaces the whole handler list, base handlers first. A transport that already exists was given
// its own copy, so a later call does not reach it.
void LoadoutServerController::Connect(FeatureServerTransport::Handlers extra) {
    FeatureServerTransport::Handlers handlers = BaseHandlers();
    for (auto& handler : extra) {
        handlers.push_back(std::move(handler));
    }
    handlers_ = std::move(handlers);
}

FeatureServerTransport& LoadoutServerController::Transport() {
    if (!transport_) {
        // Feature is dereferenced here for the first time, so it must be non-null by the first
        // request.
        transport_ = FeatureServerTransport::Create(*Feature, handlers_);
    }
    return *transport_;
}

void LoadoutServerController::GetLoadouts(OrvCore::MessageCallback callback) {
    Transport().Request(GET_LOADOUTS, nullptr, std::move(callback), std::string(GET_LOADOUTS));
}

void LoadoutServerController::SaveLoadouts(const Engine::Json::Array& loadouts, OrvCore::MessageCallback callback) {
    Engine::Json::Object parameters;
    parameters["loadouts"] = Engine::Json::Write(Engine::Json::Value(loadouts));
    // Counted now and captured by value, because the caller's array may be gone when the reply
    // arrives.
    const int count = int(loadouts.size());
    Transport().Request(
        SAVE_LOADOUTS, &parameters,
        [this, count, callback = std::move(callback)](bool success, const Engine::Json::Object* data) {
            if (success) {
                Engine::Journey::Log("teams saved " + PrefixOf(*Feature) + " loadouts=" + std::to_string(count) +
                                     " selected=" + std::to_string(SelectedIndexShown()));
            }
            // Called after the log line, so the selected index logged is the one from before the
            // caller reacts to the result.
            if (callback) {
                callback(success, data);
            }
        },
        std::string(SAVE_LOADOUTS));
}

// An error response, a payload that is not an array, or a missing set leaves the loadouts as they
// were. An empty array is a valid list and does go to Populate.
void LoadoutServerController::OnGetLoadouts(const std::string& messageType, OrvCore::MessageCursor payload) {
    if (Transport().CheckMessageResponseError(messageType)) {
        return;
    }
    const Engine::Json::Value* list = payload.Current();
    if (!list || !list->is_array()) {
        Engine::Debug::LogError(messageType + " reply is not a list of loadouts; the loadouts are kept");
        return;
    }
    if (Loadouts) {
        Loadouts->Populate(list->as_array());
    }
}

// Only a refusal is logged here; the success line comes from the callback in SaveLoadouts.
void LoadoutServerController::OnSaveLoadouts(const std::string& messageType, OrvCore::MessageCursor) {
    if (Transport().CheckMessageResponseError(messageType)) {
        Engine::Journey::Log("teams save refused " + std::to_string(Transport().MessageErrorCode(messageType)));
    }
}

int LoadoutServerController::SelectedIndexShown() const {
    // The empty set must be handled first: std::clamp with an upper bound of -1 below the lower
    // bound 0 is undefined. With 3 loadouts, index 5 shows as 2 and -1 as 0.
    if (!Loadouts || Loadouts->Count() == 0) {
        return 0;
    }
    return std::clamp(Loadouts->SelectedLoadoutIndex(), 0, Loadouts->Count() - 1);
}

// ---- FormationServerController -----------------------------------------------------------------

FormationServerController::FormationServerController(GameFeature* feature, FormationLoadoutItemSet* loadouts,
                                                     FormationItemSet* owned)
    : CharacterLoadoutServerController(feature, loadouts, Deferred{}), FormationsOwned(owned) {
    // The base was built with Deferred, so this one call registers the two base handlers and the
    // formations handler together.
    Connect({{GET_OWNED_FORMATIONS, [this](const std::string& type, OrvCore::MessageCursor payload) {
                  OnGetOwnedFormations(type, payload);
              }}});
}

FormationLoadoutItemSet* FormationServerController::FormationLoadouts() const {
    return dynamic_cast<FormationLoadoutItemSet*>(Loadouts);
}

void FormationServerController::GetOwnedFormations(OrvCore::MessageCallback callback) {
    Transport().Request(GET_OWNED_FORMATIONS, nullptr, std::move(callback), std::string(GET_OWNED_FORMATIONS));
}

// Both failure paths set LoadFailed and leave the contents alone; SaveLoadouts reads that flag to
// decide whether a list may be sent.
void FormationServerController::OnGetOwnedFormations(const std::string& messageType, OrvCore::MessageCursor payload) {
    if (!FormationsOwned) {
        return;
    }
    if (Transport().CheckMessageResponseError(messageType)) {
        FormationsOwned->LoadFailed = true;
        return;
    }
    const Engine::Json::Value* list = payload.Current();
    if (!list || !list->is_array()) {
        Engine::Debug::LogError(messageType + " reply is not a list of formations; ownership stays unknown");
        FormationsOwned->LoadFailed = true;
        return;
    }
    FormationsOwned->Populate(list->as_array());
    // Cleared before the hook runs, so code called from it already sees the list as loaded.
    FormationsOwned->LoadFailed = false;
    if (OnOwnedFormationsRead) {
        OnOwnedFormationsRead();
    }
}

void FormationServerController::SaveLoadouts(const Engine::Json::Array& loadouts, OrvCore::MessageCallback callback) {
    const FormationLoadoutItemSet* set = FormationLoadouts();
    // The check applies only after a failed load with a formation set at hand; otherwise the list
    // goes straight to the base method.
    if (FormationsOwned && FormationsOwned->LoadFailed && set) {
        for (const std::string& formationId : set->ServerFormationIDs()) {
            // If the server holds teams for "a" and "b" and the list names just "a", "b" is not
            // kept and nothing is sent. An entry that is no object, or has no string
            // "formation_id", matches nothing.
            const bool kept = std::any_of(loadouts.begin(), loadouts.end(), [&](const Engine::Json::Value& entry) {
                const auto* object = entry.if_object();
                const auto* id = object ? object->if_contains("formation_id") : nullptr;
                return id && id->is_string() && id->as_string() == formationId;
            });
            if (!kept) {
                Engine::Debug::LogError("save_loadouts not sent: the owned formations failed to load and the list "
                                        "leaves out the server's team of " +
                                        formationId);
                if (callback) {
                    callback(false, nullptr);
                }
                return;
            }
        }
    }
    LoadoutServerController::SaveLoadouts(loadouts, std::move(callback));
}

} // namespace Orv::GameFeatures
