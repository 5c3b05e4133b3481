// The member profile popup "frontEnd_player_profile": one faction member's info and statistics and,
// below, the management bar whose buttons (kick, demote, promote, accept, reject) the viewer's
// permission row and rank allow. It also shows the player's own profile outside any faction.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class GameObject;
class TextLabel;
} // namespace Engine

class AllianceData;
class AllianceUserData;
class CharacterItem;
class FactionPlayerProfileInfoSlotController;
class FactionPlayerProfileStatSlotController;
class UITweenController;

class FactionPlayerProfileController : public PopupContentScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_player_profile";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/PlayerProfile";
    // Push keys: the member (std::shared_ptr<AllianceUserData>), the faction they are seen in
    // (std::shared_ptr<AllianceData>, may be absent), whether a join request is answered, and the
    // player's own profile outside a faction (the other keys then absent).
    static constexpr const char* infoKey_UserData = "user_data";
    static constexpr const char* infoKey_AllianceData = "alliance_data";
    static constexpr const char* infoKey_RequestedUser = "join_requested";
    static constexpr const char* infoKey_SelfNotInAlliance = "infoSelfNotInAlliance";

    // Which parts of the management bar show.
    struct Bar {
        bool kick = false, demote = false, promote = false, accept = false, reject = false, shown = false;
        // "kick,demote,promote,accept,reject" as far as shown, or "none".
        std::string Names() const;
    };

    Engine::Ref<Engine::GameObject> rankGroup, statList, infoSlotTemplate, statSlotTemplate;
    Engine::Ref<Engine::TextLabel> rankLabel;
    Engine::Ref<Engine::GameObject> managementBar, kickButton, demoteButton, promoteButton, acceptButton,
        rejectButton;

    Engine::Ref<FactionPlayerProfileInfoSlotController> infoSlot;
    Engine::Ref<FactionPlayerProfileStatSlotController> statSlot;
    std::shared_ptr<AllianceUserData> member;
    std::shared_ptr<AllianceData> faction;
    std::string memberId;
    bool joinRequested = false;
    std::string titleText;

    // The tween prevention of the screen on top when a member profile was last opened.
    static inline bool screenBelowPreviousState = false;

    // Opens the profile of a cached member; nothing opens (and the screen on top is left as it
    // was) for a member not cached.
    static void OpenPlayerProfile(const std::string& userId, std::shared_ptr<AllianceData> in,
                                  bool requested);
    static void OpenMyPlayerProfile();
    // The bar for the shown member as the local player sees it (the viewer's cached record, the
    // player's own faction and the permission table).
    static Bar ComputeBar(const AllianceUserData& shown, const AllianceData* in, bool requested);

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void PostPush() override;
    // Plays the tween kept for this focus (the screen under the popup coming back), once.
    void OnFocus() override;
    void OnLostFocus() override;

    void OnClickPromote();
    void OnClickDemote();
    void OnClickKick();
    void OnClickAccept();
    void OnClickReject();
    void OnClickBack();
    // A favourite of the info slot: the racer's own screen over the popup, the faction screen
    // under it moving out meanwhile; nothing for none.
    void ShowFavourite(std::shared_ptr<CharacterItem> character);
    // The tween the next focus plays, then forgets; none by default.
    Engine::Ref<UITweenController> focusTween;

private:
    // Fills the popup once the PVP record is there (fetched when missing).
    Engine::Routine AfterPVPData(bool own);
    void PopulateMember();
    void PopulateSelf();
    void RefreshBar();
    void CloseIfShowing();
    std::vector<std::function<void()>> unsubscribe_;
    bool closing_ = false;
};
