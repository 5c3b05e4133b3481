/*
 * Keeps a notice, saved under a racer's ID, that brings up that racer's promotion or waits for its
 * activation. Creation stores the mode and racer ID as JSON, Deserialize turns them back into
 * typed fields, and PopulateAndStart decides from those and current ownership whether to raise the
 * popup, stay saved or be removed. Once a promotion is raised, mActive stays true until a screen
 * pop that EndsNotice accepts.
 */
#include "roster/promote/ActivatePromoteNoticeNode.h"

#include <utility>

#include "characters/CharacterItem.h"
#include "engine/util/Log.h"
#include "roster/promote/PromotePopup.h"
#include "session/PlayerInfoScript.h"
#include "social/GameNoticeManager.h"
#include "ui/screens/UIManager.h"

namespace {

QFPlayerData* Profile() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get()
                                           : nullptr;
}

// Null also covers an empty ID or no player session, and PopulateAndStart reads it as not owned:
// an activation notice then stays saved, while a Promote one is removed.
std::shared_ptr<CharacterItem> OwnedCharacter(const std::string& id) {
    if (!PlayerInfoScript::HasInstance() || id.empty()) {
        return nullptr;
    }
    return PlayerInfoScript::Instance()->SaveData.ResourceData.GetCharacter(id);
}

void RemoveSaved(const std::string& id) {
    if (QFPlayerData* player = Profile()) {
        player->RemoveNotice(id);
    }
}

// The screens whose pop ends the notice: the activate and promote screen and the promote popup
// that its Promote mode raises instead.
bool EndsNotice(const UIScreen* screen) {
    return screen && (screen->m_PrefabShortName == ActivatePromoteController::PREFAB_NAME ||
                      screen->m_PrefabShortName == PromotePopup::kShortName);
}

} // namespace

ActivatePromoteNoticeNode::~ActivatePromoteNoticeNode() {
    StopListening();
}

void ActivatePromoteNoticeNode::RegisterKind() {
    GameNoticeNode::RegisterKind(
        kTypeName, [] { return std::unique_ptr<GameNoticeNode>(new ActivatePromoteNoticeNode); });
}

void ActivatePromoteNoticeNode::CreateActivatePromoteNotice(Mode mode, const std::string& wrestlerID,
                                                            float wait) {
    Engine::Json::Object data;
    data[ActivatePromoteController::MODE] = ActivatePromoteController::ModeName(mode);
    data[ActivatePromoteController::WRESTLER_ID] = wrestlerID;
    // Notices are keyed by racer, so a new one replaces the racer's earlier one whatever its mode:
    // a Promote notice takes the place of a waiting Activate.
    RemoveSaved(wrestlerID);
    auto node = GameNoticeManager::CreateNoticeNode<ActivatePromoteNoticeNode>(wrestlerID, data);
    // Must be set before the move below, which leaves node empty.
    node->WaitSec = wait;
    GameNoticeManager::SaveNoticeNode(std::move(node));
}

void ActivatePromoteNoticeNode::Deserialize(const Engine::Json::Object& data) {
    GameNoticeNode::Deserialize(data);
    // Cleared first so that a repeated read with a missing key cannot keep the previous values.
    mode_.reset();
    wrestlerID_.clear();
    if (const Engine::Json::Value* id = mDataDict.if_contains(ActivatePromoteController::WRESTLER_ID);
        id && id->is_string()) {
        wrestlerID_ = std::string(id->as_string());
    }
    const Engine::Json::Value* mode = mDataDict.if_contains(ActivatePromoteController::MODE);
    if (mode && mode->is_string()) {
        mode_ = ActivatePromoteController::ParseMode(mode->as_string());
    }
    if (!mode_) {
        Engine::Debug::LogError("DATA ERROR Notices " + ID + ": " + kTypeName +
                                " without a known \"mode\"; the notice is dropped when it comes up");
    } else {
        // Written back by its member name, whatever case it was read in.
        mDataDict[ActivatePromoteController::MODE] = ActivatePromoteController::ModeName(*mode_);
    }
}

void ActivatePromoteNoticeNode::PopulateAndStart() {
    mActive = false;
    const std::shared_ptr<CharacterItem> owned = OwnedCharacter(wrestlerID_);
    const bool activation = mode_ == Mode::Activate || mode_ == Mode::PosterActivate;
    if (mode_ == Mode::Promote && owned && !owned->IsLockedByFightCard()) {
        // The popup keeps no notice of its own; once raised, this one is spent.
        RemoveSaved(ID);
        // The saved copy is already gone here, so when nothing is queued the notice ends inactive
        // and does not come back.
        if (!ActivatePromoteController::Show(Mode::Promote, wrestlerID_) || !UIManager::HasInstance()) {
            return;
        }
        mActive = true;
        // Drops any earlier subscription while its token is still known; the assignment below
        // overwrites it.
        StopListening();
        // The destructor unsubscribes, so the listener never outlives the notice.
        poppedToken_ = UIManager::Instance()->onScreenPopped.Subscribe([this](UIScreen* screen) {
            if (EndsNotice(screen)) {
                mActive = false;
                StopListening();
            }
        });
        return;
    }
    if ((activation && !owned) || (mode_ == Mode::Promote && owned)) {
        // Not yet: the character is still to be activated, or the Fight Card holds it.
        return;
    }
    // Reached when nothing is left to wait for: an activation whose racer is now owned, a Promote
    // whose racer is not, or no known mode.
    RemoveSaved(ID);
}

// Token 0 means not subscribed, so repeated calls are harmless.
void ActivatePromoteNoticeNode::StopListening() {
    if (poppedToken_ && UIManager::HasInstance()) {
        UIManager::Instance()->onScreenPopped.Unsubscribe(poppedToken_);
    }
    poppedToken_ = 0;
}
