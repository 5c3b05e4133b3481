/*
 * Shows one screen with two faces: a race layout that draws a fight card's next match itself, or a
 * hosted pre-match tab that does the work. The push functions pack mode, card and quest into a
 * ScreenInfo, and PushRoutine unpacks it and settles hostsPreMatchTab, which then steers PostPush,
 * OnFocus and OnLostFocus. The race layout is redrawn from the card by Populate on push and on
 * focus, with a routine ticking its countdown, and its buttons act on the same card. The tab is
 * filled in PostPush, and the hub adds the league title.
 */
#include "modes/basketball/frontend/PlayHubStandaloneScreen.h"

#include <cstdio>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardHubScreen.h"
#include "fightcard/FightCardRace.h"
#include "navigation/BottomMenuController.h"
#include "navigation/redirects/Redirect.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "server/HXSettings.h"
#include "session/PlayerInfoScript.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"

namespace {

// Build code and saved layouts name these handlers by string, so a name here must stay the same as
// the one passed to KeyButton.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<PlayHubStandaloneScreen>("OnClickStart", &PlayHubStandaloneScreen::OnClickStart);
    Engine::Methods::Register<PlayHubStandaloneScreen>("Back", &PlayHubStandaloneScreen::Back);
    Engine::Methods::Register<PlayHubStandaloneScreen>("OnClickLineup", &PlayHubStandaloneScreen::OnClickLineup);
    Engine::Methods::Register<PlayHubStandaloneScreen>("OnClickRewards", &PlayHubStandaloneScreen::OnClickRewards);
    return true;
}();

void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

// Both faces are built into the one template; PushRoutine decides which of them is switched on.
Engine::GameObject* BuildStandalone() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot(PlayHubStandaloneScreen::PREFAB_NAME, 10);
    Paint(Fill("Background", root->transform()), Engine::Color(0.1f, 0.12f, 0.2f));
    auto* hub = root->AddComponent<PlayHubStandaloneScreen>();
    Engine::Transform* at = root->transform();
    // Between the title strip (its bottom at y 600) and the chat strip (its top at y -620).
    hub->val_Title.Reset(BlankText("Title", at, {0, 530}, {900, 90}, 54));
    hub->val_Timer.Reset(BlankText("Timer", at, {0, 440}, {900, 60}, 36));
    hub->val_NextMatch.Reset(BlankText("NextMatch", at, {0, 330}, {900, 80}, 44));
    hub->val_Opponents.Reset(BlankText("Opponents", at, {0, 150}, {900, 200}, 34));
    hub->val_Racer.Reset(BlankText("Racer", at, {0, -30}, {900, 80}, 36));
    hub->startButton.Reset(KeyButton("StartButton", at, {0, -280}, {480, 150}, "!!BUTTON_START_RACE", hub, "OnClickStart"));
    hub->lineupButton.Reset(KeyButton("LineupButton", at, {-250, -510}, {420, 130}, "!!FC_LINEUP", hub, "OnClickLineup"));
    hub->rewardsButton.Reset(KeyButton("RewardsButton", at, {250, -510}, {420, 130}, "!!FC_REWARDS", hub, "OnClickRewards"));
    KeyButton("BackButton", at, {-420, 860}, {180, 110}, "!!BACK", hub, "Back");
    hub->prematchTabScreen.Reset(PlayPreMatchTabScreen::Build(at));
    // Hidden until a push asks for the tab.
    hub->prematchTabScreen->gameObject()->SetActive(false);
    return root;
}

} // namespace

// May be called before each push: the template is registered once, and try_emplace leaves an entry
// that is already there untouched.
void PlayHubStandaloneScreen::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildStandalone);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
    UIPrefabs::Titles.try_emplace(PREFAB_NAME, "!!NAV_TITLE_FIGHT_CLUB");
}

void PlayHubStandaloneScreen::PushPlayHubStandalone(MatchMode matchMode, QuestData* quest,
                                                    const std::shared_ptr<FightCard>& card,
                                                    std::optional<PlayPreMatchTabScreen::PVPMode> pvpMode) {
    // The arguments are checked before the UI manager, so a wrong call is logged even when there
    // is no UI to push to. The check also makes the later *pvpMode valid.
    if (matchMode == MatchMode::PVP && !pvpMode) {
        Engine::Debug::LogError("pvpMode missing");
        return;
    }
    if (matchMode == MatchMode::FC && !card) {
        Engine::Debug::LogError("fightcard missing");
        return;
    }
    if (!UIManager::HasInstance()) {
        return;
    }
    RegisterTemplate();
    auto info = std::make_shared<ScreenInfo>();
    // This key makes PushRoutine choose the tab, and the tab receives the same info in PostPush.
    // The hub reads its own mode from kModeKey.
    info->Set(PlayPreMatchTabScreen::INFO_MATCHMODE, matchMode);
    info->Set(kModeKey, matchMode);
    if (quest) {
        // The quest travels as a bare pointer, so its row must outlive the screen.
        info->Set(PlayPreMatchTabScreen::INFO_QUESTDATA, quest);
    }
    if (matchMode == MatchMode::PVP) {
        info->Set(PlayPreMatchTabScreen::INFO_PVPMODE, *pvpMode);
    }
    if (matchMode == MatchMode::FC) {
        info->Set(PlayPreMatchTabScreen::INFO_FIGHTCARD, card);
        info->Set(kFightCardKey, card);
    }
    UIManager::Instance()->QueuePush(PREFAB_NAME, info);
}

void PlayHubStandaloneScreen::PushPlayHubStandalone(MatchMode matchMode, const std::shared_ptr<FightCard>& card) {
    // With the basketball match on, a card's games are basketball games.
    if (matchMode == MatchMode::FC && card && OrvCore::HXSettings::BASKETBALL_MATCH) {
        // No quest is passed, so until the tab has one, LeagueTitle falls back on the card's
        // league.
        PushPlayHubStandalone(matchMode, nullptr, card, std::nullopt);
        return;
    }
    if (matchMode != MatchMode::FC || !card) {
        Engine::Debug::LogError("the standalone play hub opens for a fight card only");
        return;
    }
    if (!UIManager::HasInstance()) {
        return;
    }
    RegisterTemplate();
    // INFO_MATCHMODE is left out here on purpose of the layout: PushRoutine then shows the race
    // face.
    auto info = std::make_shared<ScreenInfo>();
    info->Set(kModeKey, matchMode);
    info->Set(kFightCardKey, card);
    UIManager::Instance()->QueuePush(PREFAB_NAME, info);
}

Engine::Routine PlayHubStandaloneScreen::PushRoutine(InfoPtr pushInfo) {
    // Kept in the member because pushInfo is moved away at the end, while PostPush still needs it
    // for the tab.
    info = pushInfo;
    if (info && info->KeyExists(kModeKey)) {
        mode = info->Get<MatchMode>(kModeKey);
    }
    // Card and quest are cleared when their key is absent, so nothing from an earlier push stays
    // behind. The mode, by contrast, keeps its previous value.
    fightCard = info && info->KeyExists(kFightCardKey) ? info->TryGet<std::shared_ptr<FightCard>>(kFightCardKey)
                                                       : nullptr;
    questData = info && info->KeyExists(PlayPreMatchTabScreen::INFO_QUESTDATA)
                    ? info->TryGet<QuestData*>(PlayPreMatchTabScreen::INFO_QUESTDATA)
                    : nullptr;
    // Hosting needs both the key and a tab to show; if the tab is missing, the race layout appears
    // instead.
    hostsPreMatchTab = info && info->KeyExists(PlayPreMatchTabScreen::INFO_MATCHMODE) && prematchTabScreen;
    for (const Engine::Ref<Engine::TextLabel>& label : {val_Title, val_Timer, val_NextMatch, val_Opponents, val_Racer}) {
        if (label) {
            label->gameObject()->SetActive(!hostsPreMatchTab);
        }
    }
    for (const Engine::Ref<Engine::Button>& button : {startButton, lineupButton, rewardsButton}) {
        if (button) {
            button->gameObject()->SetActive(!hostsPreMatchTab);
        }
    }
    if (prematchTabScreen) {
        prematchTabScreen->gameObject()->SetActive(hostsPreMatchTab);
    }
    // The race layout is filled before the base class runs its push, whereas the tab waits for
    // PostPush.
    if (!hostsPreMatchTab) {
        Populate();
    }
    co_await UIScreen::PushRoutine(std::move(pushInfo));
}

void PlayHubStandaloneScreen::PostPush() {
    UIScreen::PostPush();
    if (hostsPreMatchTab && prematchTabScreen) {
        prematchTabScreen->Populate(info);
        // Comes after the tab's Populate, because LeagueTitle may take its league from the quest
        // the tab holds.
        SetTitle();
    }
}

std::string PlayHubStandaloneScreen::LeagueTitle() const {
    // The hub's own quest wins over the tab's. If the chosen quest has no league, the card's
    // league is used below, and without a card the title is empty.
    const QuestData* quest = questData ? questData : prematchTabScreen ? prematchTabScreen->questData : nullptr;
    const LeagueData* league = quest ? quest->League() : nullptr;
    // Before the tab has chosen a card's game, the card's league is that game's.
    if (!league && fightCard) {
        league = fightCard->League;
    }
    return league ? league->Name() : std::string();
}

void PlayHubStandaloneScreen::SetTitle() {
    // The game's league titles the hub on the bottom menu's strip, with its back and missions
    // buttons and without the top bar.
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->SetTitle(LeagueTitle(), true, true, true, false);
    }
}

void PlayHubStandaloneScreen::OnFocus() {
    UIScreen::OnFocus();
    if (hostsPreMatchTab) {
        if (prematchTabScreen) {
            prematchTabScreen->OnFocus();
        }
        if (GlobalBGScreenFadeController::HasInstance()) {
            GlobalBGScreenFadeController::Instance()->SetODLBackground("");
        }
        SetTitle();
        return;
    }
    // Redrawn on each focus, so changes to the card made while another screen was in front show up
    // on return.
    Populate();
}

void PlayHubStandaloneScreen::OnLostFocus() {
    UIScreen::OnLostFocus();
    if (hostsPreMatchTab && prematchTabScreen) {
        prematchTabScreen->OnLostFocus();
    }
}

void PlayHubStandaloneScreen::Populate() {
    // The old countdown is stopped first; otherwise each push and focus would leave one more loop
    // writing to the same label.
    StopRoutine(timerCo_);
    // Started ahead of the card check, since without a card Timer has the job of emptying the
    // label.
    timerCo_ = StartRoutine(Timer(), "Timer");
    if (!fightCard) {
        return;
    }
    // The opponents are built when the list is still empty; a filled list is kept as it is.
    if (fightCard->Opponents.empty()) {
        fightCard->BuildOpponents();
    }
    const std::string league = fightCard->League ? fightCard->League->ID() : std::string();
    SetText(val_Title, fightCard->League ? fightCard->League->Name() : std::string());
    QuestData* quest = FightCardRace::NextQuest(*fightCard);
    SetText(val_NextMatch, quest ? OrvCore::OrvLocalization::Get(quest->LevelName()) : std::string());
    std::string opponents;
    if (quest) {
        for (const auto& [opponent, remaining] : fightCard->StandingOpponents(quest->ID())) {
            char percent[16];
            // Adding 0.5 before the cut rounds to the nearest whole percent: 0.756 gives 76, 1.0
            // gives 100, and 0.004 gives 0 although something remains. Even the longest int with
            // its sign, the percent sign and the terminator fits in 16 characters.
            std::snprintf(percent, sizeof percent, "%d%%", int(remaining * 100.0f + 0.5f));
            // One opponent per line, with the line break put before each entry but the first. An
            // opponent that is null keeps its line, with a blank name before the percentage.
            opponents += (opponents.empty() ? "" : "\n") +
                         (opponent ? OrvCore::OrvLocalization::Get(opponent->Name()) : std::string()) + " " + percent;
        }
    }
    SetText(val_Opponents, opponents);
    const FightCardRace::CharacterPtr racer = FightCardRace::Racer(*fightCard);
    // Reads as name, current health and stat 0, so 30 and 120 are shown as "30/120" after the
    // name.
    SetText(val_Racer, racer ? OrvCore::OrvLocalization::Get(racer->Name()) + " " +
                                   std::to_string(FightCardRace::RacerHP(*fightCard, *racer)) + "/" +
                                   std::to_string(racer->GetStat(0))
                             : std::string());
    // The order matters: quest and racer are tested before the call that uses the quest's id. A
    // match with no opponents to race closes the button too.
    const bool canRace = quest && racer && !FightCardRace::Opponents(*fightCard, quest->ID()).empty();
    if (startButton) {
        startButton->SetInteractable(canRace);
    }
    Engine::Journey::Log("fightcard standalone " + league + " next " + (quest ? quest->ID() : std::string("none")) +
                         (canRace ? " ready" : " closed"));
}

Engine::Routine PlayHubStandaloneScreen::Timer() {
    // The member is read anew on each pass, so the countdown follows the card the screen holds at
    // that moment and ends once there is none.
    while (fightCard) {
        // The cast drops any part of a second, so 59.9 counts as 59.
        SetText(val_Timer, PlayerInfoScript::BuildSeasonDaysString(int(fightCard->GetTimeRemaining())));
        co_await Engine::WaitForSeconds{1.0f};
    }
    SetText(val_Timer, "");
}

void PlayHubStandaloneScreen::OnClickLineup() {
    if (fightCard) {
        // The lineup is opened the way every link into a card is.
        std::make_shared<RedirectToFightCard>(fightCard)->Go(nullptr);
    }
}

void PlayHubStandaloneScreen::OnClickRewards() {
    if (fightCard) {
        FightCardRewardsScreen::RaiseFightCardRewards(fightCard);
    }
}

void PlayHubStandaloneScreen::OnClickStart() {
    if (!fightCard) {
        return;
    }
    // The next quest is asked for again at the tap, so the race follows the card's state at that
    // moment rather than what Populate last drew.
    FightCardRace::StartRace(fightCard, FightCardRace::NextQuest(*fightCard));
}
