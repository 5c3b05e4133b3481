// The base of an analytics service of the router: a scene-placed singleton that starts, once per
// run for its type, when the router reports itself ready, by calling its Initialize and then its
// Subscribe.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>

#include "core/Singleton.h"
#include "core/analytics/AnalyticsKeySet.h"
#include "core/analytics/OrvAnalyticsManager.h"
#include "engine/objects/Routine.h"

namespace OrvCore {

// What the router asks of a service.
class IOrvAnalyticsService {
public:
    virtual ~IOrvAnalyticsService() = default;
    virtual void TrackEvent(const std::string& name, AnalyticsKeySet& parameters) = 0;
    virtual void SetProperty(const std::string& name, const AnalyticsValue& value) = 0;
    virtual void ClearProperty(const std::string& name, const std::string& type) = 0;
    virtual std::optional<AnalyticsValue> GetProperty(const std::string& name, const std::string& type) = 0;
};

// The property operations of a service that takes no properties.
class AnalyticsNotSupported : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

template <class T>
class OrvAnalyticsService : public Singleton<T>, public IOrvAnalyticsService {
public:
    // The router keeps plain pointers to its services' handlers: a service that goes must take
    // them with it, or the next event would call a freed object.
    ~OrvAnalyticsService() override {
        if (OrvAnalyticsManager* router = Router()) {
            router->UnsubscribeService(this);
        }
    }

    void Start() override {
        // One start per type while its starter lives: a second instance of the type (placed twice)
        // finds the first one's start and leaves it. A live reference rather than a flag that is
        // never cleared: the starter takes its subscriptions with it when it is destroyed, so a
        // later instance of the type must be able to start and subscribe again, or the type would
        // stay silent for the rest of the run. The placed services live on the persistent root,
        // so in the game the two agree.
        if (starter_) {
            return;
        }
        starter_.Reset(this);
        this->StartRoutine(InitializeRoutine());
    }

    // Called once, when the router is ready; then Subscribe.
    virtual void Initialize() {}
    virtual void Subscribe() {}

    void TrackEvent(const std::string&, AnalyticsKeySet&) override {}
    void SetProperty(const std::string&, const AnalyticsValue&) override {}
    void ClearProperty(const std::string&, const std::string&) override {}
    std::optional<AnalyticsValue> GetProperty(const std::string&, const std::string&) override { return std::nullopt; }

    // Whether Initialize and Subscribe have run.
    bool HasStarted() const { return started_; }

protected:
    // The router this service subscribes to; null before there is one.
    static OrvAnalyticsManager* Router() {
        return OrvAnalyticsManager::HasInstance() ? OrvAnalyticsManager::Instance() : nullptr;
    }
    // A handler of this service's member, for SubscribeEvent.
    template <class S>
    TrackEventDelegate Handler(void (S::*method)(const std::string&, AnalyticsKeySet&)) {
        TrackEventDelegate handler = TrackEventDelegate::Bind(static_cast<S*>(this), method);
        handler.OwnedBy(this);
        return handler;
    }

private:
    Engine::Routine InitializeRoutine() {
        while (true) {
            OrvAnalyticsManager* router = Router();
            if (router && router->IsReady()) {
                break;
            }
            co_await Engine::NextFrame{};
        }
        Initialize();
        Subscribe();
        started_ = true;
    }

    static inline Engine::Ref<Engine::Behaviour> starter_;
    bool started_ = false;
};

} // namespace OrvCore
