// A game feature: an optional module of the game (a mode, the city, a league...) packaged as one
// class. A feature that is switched on is created once per run and contributes, through the
// operations below, its tables, its start-up server load steps, its entries in the saved player
// data, its local notifications and its server messages. Every name a feature puts on the wire
// or into the save starts with its ID and a slash (PrefixString).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/data/IDataManager.h"
#include "engine/util/JsonFwd.h"

namespace Orv::GameFeatures {

class GameFeature {
public:
    // One start-up server load step: it starts its server call and makes the completion it is
    // given fire once when the reply has been handled, whatever the outcome.
    // The completion has the server client's callback shape (success, the reply's data).
    using ServerLoadDone = std::function<void(bool success, const Engine::Json::Object* data)>;
    using ServerLoadAction = std::function<void(ServerLoadDone done)>;
    // (text, notification number, seconds from now).
    using LocalNotification = std::tuple<std::string, int, int>;

    virtual ~GameFeature() = default;

    virtual std::string FeatureID() const = 0;
    virtual bool IsFeatureActive() { return true; }
    virtual int LoadingPriority() const { return 0; }
    // The sequences run the feature's code again on every call.
    virtual std::vector<ServerLoadAction> GetServerLoadSteps() { return {}; }
    // The feature's tables, in the order they are added to the load list.
    virtual std::vector<OrvCore::IDataManager*> GetDataManagers() { return {}; }
    virtual std::vector<LocalNotification> GetLocalNotificationData() { return {}; }
    virtual void LoadClientPlayerData(const Engine::Json::Object& record) { (void)record; }
    virtual void SaveClientPlayerData(Engine::Json::Object& record) { (void)record; }
    virtual void Initialize() = 0;

    // FeatureID and s joined by a slash.
    virtual std::string PrefixString(std::string_view s) const;
    // Compares the loading priorities.
    int CompareTo(const GameFeature& other) const;
};

} // namespace Orv::GameFeatures

// The manager comes with the feature base: callers of either get both.
#include "core/features/GameFeatureManager.h"
