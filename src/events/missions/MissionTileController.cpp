/*
 * Fills a mission tile either from a MissionTileCell or from a table-driven MissionInfo, and
 * answers its buttons. Both Populate overloads choose a state, let SetCurrState set frames,
 * buttons and bar colours, then write the texts, the fill and the reward icons. hasCell records
 * which source is in use, and the claim, tutorial and objective handlers depend on it. A claim's
 * answer either passes the input hold to the missions screen for its presentation or releases it.
 * m_IsWaitingForServerCallback is shared by the rush offer and the server calls, so one blocks the
 * other.
 */
#include "events/missions/MissionTileController.h"

#include <algorithm>

#include "core/data/OrvLocalization.h"
#include "city/InventoryModalsScript.h"
#include "characters/tables/PosterDataManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "core/data/MiscParams.h"
#include "events/missions/MissionDataDataManager.h"
#include "events/missions/MissionMainController.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBEUser.h"
#include "navigation/DeepLinkHooks.h"
#include "navigation/TopMenuTitleBarController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "session/PlayerInfoScript.h"
#include "gear/economy/RewardEntry.h"
#include "session/tiles/ItemTileScript.h"
#include "store/StorePackOfferPopup.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace {

MissionMainController* TopMissionsScreen() {
    UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    // The cast gives null when the top screen is of another kind, which is how the claim's answer
    // learns that it cannot be presented.
    return ui ? dynamic_cast<MissionMainController*>(ui->TopScreen()) : nullptr;
}

MissionMainController* OpenMissionsScreen() {
    UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    // Looks the screen up by its prefab name rather than its position, so callers can refresh it
    // while it lies under another screen.
    return ui ? dynamic_cast<MissionMainController*>(ui->GetScreen(MissionMainController::PREFAB_NAME)) : nullptr;
}

int ClaimRefusalCode() {
    const auto* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    const auto* response =
        bus ? bus->GetMessageResponse(OrvCore::KQMPMessageType::CLAIM_RULES_BASED_EVENT_MILESTONE_REWARD) : nullptr;
    // 0 also stands for no bus or no stored response, so a logged code of 0 does not mean the
    // claim was accepted.
    return response ? response->errorCode : 0;
}

Engine::GameObject* FirstButtonIn(const Engine::Ref<Engine::GameObject>& holder) {
    if (!holder) {
        return nullptr;
    }
    auto* button = holder->GetComponentInChildren<Engine::Button>(true);
    return button ? button->gameObject() : nullptr;
}

} // namespace

std::string MissionTileController::GoLink(const std::string& condition, const std::string& completionType1,
                                          const std::string& pointType) {
    // The tiles' Go links carry their own scheme; the redirect reads only the host and path.
    static const std::string kRoot = "sorrelbay://dat.Action.";
    // The condition words are matched exactly, case included. A word that matches no branch ends
    // in an empty string, and OnClickGo then requests no link.
    if (condition == "win" || condition == "factionXP" || condition == "obtainItem" || condition == "playerXP") {
        return kRoot + "fight";
    }
    if (condition == "collectStars") {
        // The player's furthest quest, with its league when it has one.
        PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
        const QuestData* quest = holder ? holder->SaveData.PVEProgressionData.FindFurthestQuest() : nullptr;
        if (!quest) {
            return kRoot + "fight";
        }
        // A quest "q5" in league "L2" ends the link with "quests/quest=q5/league=L2"; without a
        // league it stops after the quest.
        std::string link = kRoot + "quests/quest=" + quest->ID();
        if (const LeagueData* league = quest->League()) {
            link += "/league=" + league->ID();
        }
        return link;
    }
    if (condition == "battle") {
        return kRoot + (completionType1 == "pvp" ? "rivalries" : "fight");
    }
    if (condition == "fameUp") {
        return kRoot + "rivalries";
    }
    if (condition == "levelSS" || condition == "gear" || condition == "Rarity" || condition == "levelAbility" ||
        condition == "Talent") {
        return kRoot + "roster";
    }
    // Two point types have a destination here; other improvements return an empty link straight
    // away instead of trying the later branches.
    if (condition == "entityImprove") {
        return pointType == "Mission_LevelWeapon" || pointType == "Achieve_LevelWeapon" ? kRoot + "rosterweapons"
                                                                                       : std::string();
    }
    if (condition == "recruit") {
        return kRoot + "gachamain";
    }
    if (condition == "gacha") {
        return completionType1.empty() ? kRoot + "gachamain" : kRoot + "gacha/" + completionType1;
    }
    if (condition == "factionHelp") {
        return kRoot + "alliance";
    }
    if (condition == "addWarscore") {
        return kRoot + "factionwar";
    }
    return {};
}

void MissionTileController::SetCurrState(MissionTileState state) {
    m_CurrState = state;
    // Hidden before the switch because PROGRESS alone may show it again; a reused tile would
    // otherwise keep the button of the mission it showed before.
    UIUtils::SetShown(ShowMeButtonHolder, false);
    switch (state) {
    case MissionTileState::PROGRESS:
        SetBGStyle(true, false);
        UIUtils::SetShown(completeButton, false);
        UIUtils::SetShown(ClaimButtonHolder, false);
        // Reads Cell, so a fill must set Cell and hasCell before it calls SetCurrState. For a
        // table-driven mission hasCell is false and the button stays hidden.
        if (hasCell && Cell.Event && Cell.Event->EventType == RBEEventType::FTUE_Achievement) {
            UIUtils::SetShown(ShowMeButtonHolder, !Cell.Event->EventTutorialBlockID.empty());
        }
        break;
    case MissionTileState::COMPLETED:
        SetBGStyle(true, true);
        UIUtils::SetShown(completeButton, true);
        if (Engine::GameObject* claim = GetClaimButton()) {
            claim->transform()->SetLocalScale({1, 1, 1});
        }
        UIUtils::SetShown(ClaimButtonHolder, true);
        break;
    case MissionTileState::TIMEOUT:
    case MissionTileState::COLLECTED:
        SetBGStyle(false, false);
        UIUtils::SetShown(completeButton, false);
        UIUtils::SetShown(ClaimButtonHolder, false);
        break;
    }
    UIUtils::SetShown(GoButtonHolder, false);
    // PROGRESS and COLLECTED share the default colour; TIMEOUT is grey.
    const Engine::Color bar = state == MissionTileState::TIMEOUT     ? Engine::Color(0.5f, 0.5f, 0.5f, 1)
                              : state == MissionTileState::COMPLETED ? completeBarColor
                                                                     : defaultBarColor;
    for (const auto& image : typeColoredBarImages) {
        if (image) {
            image->SetColor(bar);
        }
    }
}

void MissionTileController::SetBGStyle(bool setNormal, bool setComplete) {
    const auto show = [](const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool shown) {
        for (const auto& object : objects) {
            UIUtils::SetShown(object, shown);
        }
    };
    // The completed look wins over the normal one, so one frame set shows at a time: (true, true)
    // gives the completed frames, (true, false) the normal ones, and (false, false) the dull ones
    // together with the checks.
    show(CompletedFrames, setComplete);
    show(NormalFrames, setNormal && !setComplete);
    show(DullFrames, !setNormal && !setComplete);
    show(CollectedChecks, !setNormal);
    const Engine::Color text = setNormal ? descTextColor : fadedDescTextColor;
    if (description) {
        description->SetColor(text);
    }
    if (progress) {
        progress->SetColor(setComplete ? completeBarColor : text);
    }
    // Dims the attach points rather than the holders. Populate from a cell sets the alpha again
    // for each icon it fills, after this has run.
    for (std::size_t i = 0; i < RewardHolders.size(); ++i) {
        SetAttachAlpha(i, setNormal ? 1.0f : 0.5f);
    }
}

Engine::GameObject* MissionTileController::AttachPoint(std::size_t i) const {
    // When a template has no attach point at this index, the holder itself takes the role, so
    // clearing, scaling and dimming then act on the holder. An index past both lists gives null,
    // which callers test for.
    if (i < RewardHoldersAttachPoints.size() && RewardHoldersAttachPoints[i]) {
        return RewardHoldersAttachPoints[i].Get();
    }
    return i < RewardHolders.size() ? RewardHolders[i].Get() : nullptr;
}

void MissionTileController::SetAttachAlpha(std::size_t i, float alpha) {
    if (Engine::GameObject* point = AttachPoint(i)) {
        if (auto* group = point->GetComponent<Engine::CanvasGroup>()) {
            group->SetAlpha(alpha);
        }
    }
}

void MissionTileController::ClearRewardHolders() {
    for (std::size_t i = 0; i < RewardHolders.size(); ++i) {
        if (Engine::GameObject* point = AttachPoint(i)) {
            // Destroys the icons and not just their visibility, so a fill after this has to create
            // new item tiles. The holders stay hidden until that fill activates them.
            UIUtils::DestroyChildren(Engine::Ref<Engine::GameObject>(point));
        }
        UIUtils::SetShown(RewardHolders[i], false);
    }
}

void MissionTileController::SetRewardScale(int numrewards) {
    // Anything other than 1 or 2 takes the three-prize scale, 0 included. With the default values,
    // two rewards give 0.4 and five give 0.35.
    const float scale = numrewards == 1 ? PrizeScale1Prize : numrewards == 2 ? PrizeScale2Prize : PrizeScale3Prize;
    for (std::size_t i = 0; i < RewardHolders.size(); ++i) {
        if (Engine::GameObject* point = AttachPoint(i)) {
            point->transform()->SetLocalScale({scale, scale, scale});
        }
    }
}

void MissionTileController::ShowReward(ItemTileScript& tile, const std::shared_ptr<RewardEntry>& reward) {
    // The tap can come long after this call, so the callbacks capture a reference that they test
    // before use, not a bare this.
    Engine::Ref<MissionTileController> self(this);
    const InventoryItem* item = reward ? reward->ItemRewarded.get() : nullptr;
    ItemTileScript::ClickAction click;
    // Only a poster or a currency whose table entry is present gets a tap action; for other
    // rewards click stays empty and is passed on that way.
    if (item && item->ItemType == InventoryItemType::Poster && item->Poster) {
        PosterData* poster = item->Poster;
        click = [self, poster](Engine::GameObject*) {
            if (self) {
                self->OnClickReward(poster);
            }
        };
    } else if (item && item->ItemType == InventoryItemType::Currency && item->Currency) {
        const CurrencyData* currency = item->Currency;
        const int amount = reward->Amount;
        click = [self, currency, amount](Engine::GameObject*) {
            if (self) {
                self->OnClickReward(currency, amount);
            }
        };
    }
    tile.Populate(reward, ItemNumberOrientation::RewardFrame, -1, std::move(click), false, false, -1, true);
}

void MissionTileController::OnClickReward(PosterData* poster) {
    if (!poster || !UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("poster", poster);
    UIManager::Instance()->QueuePush("frontEnd_poster_detail", info);
}

void MissionTileController::OnClickReward(const CurrencyData* currency, int amount) {
    InventoryModalsScript::ShowLoot(currency, amount, true, false, "");
    OrvCore::OrvSoundPlayer::PlayOneShot(InventorySound);
}

void MissionTileController::ShowFill(int value, int of) {
    // 150 of 200 gives 0.75 and 250 of 200 is held at 1. A target of 0 or less gives an empty bar
    // instead of a division by zero.
    const float fill = of > 0 ? std::clamp(float(value) / float(of), 0.0f, 1.0f) : 0.0f;
    if (progressFillBar) {
        progressFillBar->fillPercent = fill;
        // Sized now rather than at the bar's next frame, so the fill never shows the last cell's.
        progressFillBar->Update();
        return;
    }
    // Reached only without a bar. The width is a share of progressFillWidth, so 0.75 of the
    // default 600 makes 450, and the height is kept.
    if (progressFillRect) {
        const Engine::Vector2 size = progressFillRect->sizeDelta();
        progressFillRect->SetSizeDelta({progressFillWidth * fill, size.y});
    }
}

void MissionTileController::Populate(const MissionTileCell& entry) {
    // The tile keeps its own copy of the cell, so clearing MSClaimableEntry after a claim changes
    // this copy and not the entry in the list. The events and milestone entries it points to are
    // still shared.
    Cell = entry;
    hasCell = true;
    m_Mission.reset();
    if (MainContent) {
        MainContent->SetActive(true);
        MainContent->transform()->SetLocalPosition({0, 0, 0});
    }
    MissionTileState state = MissionTileState::PROGRESS;
    // 30 points of 50 stay in PROGRESS. 50 of 50 is COMPLETED while a claimable rung is set and
    // COLLECTED once there is none. A cell without a rung has target 0, so 0 points also count as
    // reached.
    if (Cell.point >= Cell.target) {
        state = Cell.MSClaimableEntry ? MissionTileState::COMPLETED : MissionTileState::COLLECTED;
    }
    SetCurrState(state);
    // Points beyond the target are cut off in the text and the bar: 70 points against 50 read
    // "50/50".
    const int shown = std::min(Cell.point, Cell.target);
    UIUtils::SetText(progress, std::to_string(shown) + "/" + std::to_string(Cell.target));
    ShowFill(shown, Cell.target);
    // The event's name; shown again, since a table-driven mission shown before on this (reused)
    // tile hid the title.
    UIUtils::SetText(title, Cell.Event ? OrvCore::OrvLocalization::Get(Cell.Event->EventName) : std::string());
    UIUtils::SetShown(title, true);
    if (const RBEPointMethodData* method = Cell.PointMethod) {
        UIUtils::SetText(description,
                         Engine::Format(OrvCore::OrvLocalization::Get(method->PointTypeDescription),
                                        method->CompletionConditionDisplay(), std::to_string(method->CompletionCount),
                                        method->CompletionTypeDisplay1(), method->CompletionTypeDisplay2()));
    }
    // The rung's rewards, one holder each.
    const auto* rewards = Cell.MSEntry ? &Cell.MSEntry->RewardEntries : nullptr;
    if (rewards) {
        const int count = static_cast<int>(rewards->size());
        // With an unchanged number of rewards the existing icons are kept and refilled below,
        // which spares destroying and creating them on each refresh. A different number clears
        // them first, so no surplus holder stays visible.
        if (count != rewardCount) {
            ClearRewardHolders();
        }
        // Rewards beyond the number of holders get no icon, although rewardCount, and with it the
        // scale, counts them too.
        for (std::size_t i = 0; i < std::size_t(count) && i < RewardHolders.size(); ++i) {
            Engine::GameObject* holder = RewardHolders[i].Get();
            Engine::GameObject* point = AttachPoint(i);
            if (!holder || !point) {
                continue;
            }
            ItemTileScript* tile = point->GetComponentInChildren<ItemTileScript>(true);
            if (!tile) {
                tile = ItemTileScript::CreateItemTile(point->transform());
            }
            holder->SetActive(true);
            SetAttachAlpha(i, 1.0f);
            if (tile) {
                ShowReward(*tile, (*rewards)[i]);
            }
        }
        rewardCount = count;
    } else {
        rewardCount = 0;
    }
    // A progress record carries no mark of being new, so the label stays down.
    UIUtils::SetShown(NewLabel, false);
    // Has to follow the general fill: the description, bar and progress text written above are
    // replaced here, and the reward loop has just set the icons back to full alpha.
    if (state == MissionTileState::COLLECTED) {
        UIUtils::SetText(description, OrvCore::OrvLocalization::Get("!!COLLECTED"));
        ShowFill(0, 1);
        // ShowFill returns before it touches the rectangle when the template has a bar, so the
        // rectangle is brought to zero width here in either case.
        if (progressFillRect) {
            progressFillRect->SetSizeDelta({0, progressFillRect->sizeDelta().y});
        }
        UIUtils::SetText(progress, "");
        for (std::size_t i = 0; i < std::size_t(rewardCount) && i < RewardHolders.size(); ++i) {
            SetAttachAlpha(i, 0.5f);
        }
    }
    SetRewardScale(rewardCount);
}

void MissionTileController::Populate(std::shared_ptr<MissionInfo> mission) {
    m_Mission = std::move(mission);
    // Must come before SetCurrState, which would otherwise read the event of the cell shown
    // earlier. It also turns OnClickClaim and OnClickShowMe away from that old cell.
    hasCell = false;
    if (!m_Mission) {
        return;
    }
    MissionTileState state = MissionTileState::PROGRESS;
    // The order decides when several marks are set: a claimable mission is COMPLETED even if it is
    // also collected or has a dump timer, and a collected one ignores the timer.
    if (m_Mission->CanClaim) {
        state = MissionTileState::COMPLETED;
    } else if (m_Mission->IsCollected) {
        state = MissionTileState::COLLECTED;
    } else if (m_Mission->DumpTimer != 0) {
        state = MissionTileState::TIMEOUT;
    }
    SetCurrState(state);
    UIUtils::SetShown(title, false);
    UIUtils::SetText(description, state == MissionTileState::COLLECTED ? OrvCore::OrvLocalization::Get("!!COLLECTED")
                                                                      : m_Mission->Description);
    UIUtils::SetText(progress, std::to_string(m_Mission->Progress) + "/" + std::to_string(m_Mission->Target));
    if (img_MissionType && img_MissionType->transform()->parent()) {
        img_MissionType->transform()->parent()->gameObject()->SetActive(false);
    }
    ShowFill(m_Mission->Progress, m_Mission->Target);
    // Cleared whatever the count, unlike the fill from a cell, so the loop below can create a new
    // item tile for each reward without looking for an old one.
    ClearRewardHolders();
    for (std::size_t i = 0; i < m_Mission->Reward.size() && i < RewardHolders.size(); ++i) {
        Engine::GameObject* holder = RewardHolders[i].Get();
        Engine::GameObject* point = AttachPoint(i);
        auto entry = MissionInfo::ParseReward(m_Mission->Reward[i]);
        // A reward that does not parse is skipped and its holder stays hidden, so a gap can appear
        // between icons; the scale still counts it.
        if (!holder || !point || !entry) {
            continue;
        }
        holder->SetActive(true);
        if (ItemTileScript* tile = ItemTileScript::CreateItemTile(point->transform())) {
            ShowReward(*tile, entry);
        }
    }
    SetRewardScale(static_cast<int>(m_Mission->Reward.size()));
}

void MissionTileController::OnClickClaim() {
    OrvCore::OrvSoundPlayer::PlayOneShot(ClaimSound);
    if (!hasCell || !Cell.Progress) {
        return;
    }
    // Held until the presentation ends, or let go here when there is none.
    auto hold = std::make_shared<InputLock::Scope>();
    // Copied, because the answer may arrive when the tile is gone or shows another event.
    const std::string eventId = Cell.Progress->EventID;
    Engine::Ref<MissionTileController> self(this);
    Cell.Progress->OnClickClaim([self, hold, eventId](bool success, const Engine::Json::Object*) {
        if (success) {
            Engine::Journey::Log("missions claim " + eventId + " ok");
            if (self) {
                self->Cell.TrackProgress("Claimed");
            }
        } else {
            const int code = ClaimRefusalCode();
            Engine::Debug::LogError("the mission claim of " + eventId + " was refused: code " + std::to_string(code));
            Engine::Journey::Log("missions claim " + eventId + " failed " + std::to_string(code));
        }
        // From here on an accepted and a refused claim take the same path: the progression is
        // saved, the claimable rung is cleared, and the screen either runs its sequence or is
        // refreshed.
        RBEManager::Instance().SaveRBEProgressionToPlayerPref("");
        MissionMainController* screen = TopMissionsScreen();
        if (self) {
            self->Cell.MSClaimableEntry = nullptr;
        }
        if (self && screen) {
            // Moving the scope out makes the screen responsible for the hold. The return keeps
            // this path from reaching the Release below, which belongs to the case without a
            // presentation.
            screen->StartCollectionSequence(self.Get(), std::move(*hold));
            return;
        }
        // Another screen is on top (or the tile is gone): nothing presents the claim.
        hold->Release();
        if (MissionMainController* under = OpenMissionsScreen()) {
            under->RefreshTab();
        }
    });
}

void MissionTileController::OnClickShowMe() {
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
    if (TopMenuTitleBarController::HasInstance()) {
        TopMenuTitleBarController::Instance()->OnClickHome();
    }
    // Going home has already happened at this point; a missing event or a running tutorial only
    // prevents a new block from starting.
    if (!hasCell || !Cell.Event || TutorialHooks::IsAnyTutorialActive()) {
        return;
    }
    const std::string block = Cell.Event->EventTutorialBlockID;
    if (!block.empty()) {
        TutorialHooks::SetToolTipRoot(ShowMeButtonHolder.Get());
        // The block's progress is reset before the start, so a player who has been through it can
        // be shown it again.
        TutorialHooks::ResetTutorialBlockProgress(block);
        TutorialHooks::StartTutorialBlock(block, true);
    }
}

void MissionTileController::OnClickGo() {
    DeepLinkHooks::Links* links = DeepLinkHooks::Current();
    // Comes before the check for a cell, so during the first-run tutorial the button leads to the
    // quest even on a tile filled from a table-driven mission.
    if (!TutorialHooks::IsFTUEComplete()) {
        // Until the first-run tutorial is done every objective leads to its first quest.
        const QuestData* quest = QuestDataManager::GetDataWithDifficulty(MiscParams::FirstFTUEQuest(), 0);
        const LeagueData* league = quest ? quest->League() : nullptr;
        if (links) {
            links->JumpToPvELeague(league ? league->ID() : std::string(), MiscParams::FirstFTUEQuest(), -1, false,
                                   quest);
            links->StartDeepLinkJump(true);
        }
        return;
    }
    if (!hasCell || !Cell.PointMethod) {
        return;
    }
    const RBEPointMethodData& method = *Cell.PointMethod;
    // An objective about missions themselves needs no deep link: the player is already on this
    // screen, so it switches to the tab with index 1.
    if (method.CompletionCondition == "mission") {
        if (MissionMainController* screen = OpenMissionsScreen()) {
            screen->OnTapTab(1);
        }
    } else if (const std::string link = GoLink(method.CompletionCondition, method.CompletionType1, method.PointType);
               !link.empty()) {
        DeepLinkHooks::HandleOnDeepLinkRequested(link, true);
    }
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
}

void MissionTileController::OnClickRushRefresh() {
    if (m_IsWaitingForServerCallback || !m_Mission) {
        return;
    }
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    const int owned = holder ? holder->SaveData.ResourceData.GetCurrencyAmount("HardCurrency") : 0;
    // The offer is for the shortfall: with a cost of 50 and 20 owned it asks for 30. Without
    // player data the owned amount counts as 0.
    if (owned < m_Mission->SpeedupCost) {
        // The tile waits while the offer shows; its close frees it again.
        m_IsWaitingForServerCallback = true;
        Engine::Ref<MissionTileController> self(this);
        StorePackOfferPopup::ShowCashPackOffer(
            m_Mission->SpeedupCost - owned, OrvCore::OrvLocalization::Get("!!CURRENCY_CASH_ACCESS_LOOT"),
            [] { /* a rush sends nothing once bought */ }, {"loot", "loot"}, [self] {
                if (self) {
                    self->m_IsWaitingForServerCallback = false;
                }
            });
        return;
    }
    // A rush sends no request: the tile is not marked as waiting, so the completion-reward track
    // is not held back for an answer that never comes.
    Engine::Debug::Log("mission rush: no request to send for " + m_Mission->ID);
}

bool MissionTileController::IsTrashable() const {
    if (!m_Mission) {
        return false;
    }
    if (m_Mission->IsLimitedTime) {
        return false;
    }
    // A mission without table data counts as trashable; the "base" category and limited-time
    // missions do not.
    return !(m_Mission->Data && m_Mission->Data->Category == "base");
}

bool MissionTileController::ReadyForServerCall() {
    if (m_IsWaitingForServerCallback) {
        return false;
    }
    // Testing and marking happen in one call, so a caller that gets true must see to it that
    // OnMissionCallback follows; until the flag is cleared, further calls and rush clicks are
    // turned away.
    m_IsWaitingForServerCallback = true;
    return true;
}

void MissionTileController::OnMissionCallback(bool success) {
    // Cleared before the event and the refresh, so code that runs from either finds the tile free
    // again.
    m_IsWaitingForServerCallback = false;
    if (success) {
        // Listeners take the tile out of the list on success; a failure is only logged, and the
        // screen is refreshed after both.
        OnRemoved.Invoke(this);
    } else {
        Engine::Debug::LogError("Mission call failed");
    }
    if (MissionMainController* screen = OpenMissionsScreen()) {
        screen->Refresh();
    }
}

std::string MissionTileController::GetCondition() const {
    // Empty for a table-driven mission even if Cell still holds the previous one, because hasCell
    // is tested first.
    return hasCell && Cell.PointMethod ? Cell.PointMethod->CompletionCondition : std::string();
}

Engine::GameObject* MissionTileController::GetClaimButton() const {
    return FirstButtonIn(ClaimButtonHolder);
}
Engine::GameObject* MissionTileController::GetShowMeButton() const {
    return FirstButtonIn(ShowMeButtonHolder);
}
Engine::GameObject* MissionTileController::GetGoButton() const {
    return FirstButtonIn(GoButtonHolder);
}
