// The saved notice that reopens an activation or a promotion later (after a store visit, or when
// enough shards have arrived). While it is on screen the notice manager shows no other notice, so
// it must end whatever happens: when the screen it raised pops, or at once when it raised none.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/objects/Event.h"
#include "roster/promote/ActivatePromoteController.h"
#include "session/player/GameNoticeNode.h"

class ActivatePromoteNoticeNode : public GameNoticeNode {
public:
    static constexpr const char* kTypeName = "ActivatePromoteNoticeNode";
    using Mode = ActivatePromoteController::Mode;

    ~ActivatePromoteNoticeNode() override;

    std::string MyType() const override { return kTypeName; }
    // Makes the notice for the character, replacing an older one of the same id, and saves it.
    static void CreateActivatePromoteNotice(Mode mode, const std::string& wrestlerID, float wait);
    // Lets the saved player state read notices of this kind.
    static void RegisterKind();

    void PopulateAndStart() override;
    // Reads "mode" by its member name, case ignored; a name that is no mode is a data error and
    // the notice is dropped when it comes up.
    void Deserialize(const Engine::Json::Object& data) override;

    std::optional<Mode> GetMode() const { return mode_; }
    const std::string& WrestlerID() const { return wrestlerID_; }
    // Seconds the notice waits before it shows; not saved.
    float WaitSec = 0;

private:
    void StopListening();

    std::optional<Mode> mode_;
    std::string wrestlerID_;
    Engine::SubscriptionToken poppedToken_ = 0;
};
