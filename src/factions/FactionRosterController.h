// The member list of the faction details screen: the faction's cached members as tiles, strongest
// first and numbered in that order, kept current as members join, leave or change role; a tap on a
// tile opens the member's profile.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/util/DateTime.h"
#include "ui/lists/ScrollerController.h"
#include "ui/popups/UIToolTipController.h"

namespace Engine {
class TextLabel;
} // namespace Engine

class AllianceData;
class AllianceUserData;
class FactionRosterController;

// One member's cell in the list.
class FactionMemberTileData : public MultiViewScrollerData {
public:
    static constexpr const char* kPrefabName = "frontEnd_tile_faction_member";
    using OnClickCallback = std::function<void(FactionMemberTileData&)>;

    std::shared_ptr<AllianceUserData> UserData;
    FactionRosterController* rosterController = nullptr;
    bool myEntry = false;
    // Handed to the profile as its join-requested flag; a member of the list asked for nothing.
    bool Invited = false;
    OnClickCallback onClick;

    std::string GetPrefabName() const override { return kPrefabName; }
};

class FactionMemberTileController : public Engine::Behaviour {
public:
    static constexpr float kRefreshSeconds = 30;

    Engine::Ref<Engine::TextLabel> nameLabel, levelLabel, roleLabel, powerLabel, lastOnlineLabel;
    // Where the power tip points, and how it looks.
    Engine::Ref<Engine::GameObject> tooltipAnchor;
    UIToolTipController::ConfigPtr tooltipConfig;
    std::shared_ptr<FactionMemberTileData> data;
    int power = 0;
    float secondsToRefresh = kRefreshSeconds;

    void Populate(std::shared_ptr<FactionMemberTileData> tile);
    void Update() override;
    // The frame's share of the online-text countdown; the text is read again once it runs out
    // while the session is ready.
    void Advance(float deltaSeconds, bool sessionReady);
    void OnClick();
    // A tap on the power: the member's power in full, in a tip.
    void OnClickPower();
};

class FactionRosterController : public Engine::Behaviour {
public:
    Engine::Ref<MultiViewScrollerController> scroller;
    std::shared_ptr<AllianceData> faction;
    std::vector<std::shared_ptr<FactionMemberTileData>> cells;
    // The list area's line while it has no tile: loading until the members have come, then the
    // empty text.
    Engine::Ref<Engine::TextLabel> statusText;

    void Start() override;
    void OnDestroy() override;

    // Rebuilds the list from the faction's member ids (members not cached are left out).
    void refreshRosterList(std::shared_ptr<AllianceData> shown);
    // Fills again the tiles shown now of those members.
    void UpdateMemberTileInfo(const std::vector<std::string>& userIds);
    // The members of the faction that are cached, strongest first, each numbered by that order.
    static std::vector<std::shared_ptr<AllianceUserData>> OrderedMembers(const AllianceData& shown);

    static std::string GetTimeAgo(Engine::DateTime time);
    static Engine::TimeSpan GetDeltaTime(Engine::DateTime time);

private:
    void RebuildFromPlayerFaction();
    void ShowStatus();
    std::vector<std::function<void()>> unsubscribe_;
};
