/*
 * Runs the results popup of a fight-card run, from waiting for the screens to settle to leaving
 * the card. A request enters through WaitAndShow, whose routine runs on UIManager and ends in
 * Show, which queues the push; PushRoutine then reads the card, fills in the figures, tiles and
 * art and starts the animations. A quit run sends its exit from PushRoutine and an ended one from
 * OnClickContinue, both through ExitCard, where exiting_ holds back a second request while one is
 * pending. The match column and its animation come from the rewards screen's FillMatchColumn and
 * AnimateProgress, so a change there shows here too.
 */
#include "fightcard/FightClubResultsScript.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardHubScreen.h"
#include "fightcard/FightCardTables.h"
#include "fightcard/FightClubController.h"
#include "fightcard/FightClubRewardsTile.h"
#include "navigation/BottomMenuController.h"
#include "navigation/HomeHooks.h"
#include "session/PlayerInfoScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

namespace {

using Orv::GameFeatures::FightCardFeature;

// Runs during static initialisation, so the handler is known by name before a template is built.
// The string must match the one BuildResults gives its continue button.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<FightClubResultsScript>("OnClickContinue", &FightClubResultsScript::OnClickContinue);
    return true;
}();

// One handle shared by all requests, kept outside the popup because the wait runs before a popup
// exists. WaitAndShow stops whatever it holds before starting the next wait.
Engine::RoutineHandle& WaitHandle() {
    static Engine::RoutineHandle handle;
    return handle;
}

bool MenusChanging() {
    return BottomMenuController::HasInstance() && BottomMenuController::Instance()->IsMenuChanging();
}

// The card is taken by value: the coroutine's frame then owns a share of it across every suspended
// frame, where a reference could outlive the caller's pointer.
Engine::Routine WaitAndShowRoutine(std::shared_ptr<FightCard> card, bool isQuit) {
    // The card's end wins over the screens a restart was bringing back, and over a jump to the map.
    if (UIManager::HasInstance() && UIManager::Instance()->MenuRecoveryInProgress()) {
        Engine::Debug::Log("Do not continue to recover previous UI screens. FC has ended and results screen will now "
                           "display instead.");
        UIManager::Instance()->StopRecoverPreviousScreens();
    }
    if (HomeHooks::Home* home = HomeHooks::Current()) {
        home->QuestMapDirectJumpInProcess = false;
    }
    if (card && card->League && PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveData.PVEProgressionData.RemoveUnlockFeature("clear_daily_league",
                                                                                    card->League->ID());
    }
    // The manager is looked up again on every pass, since the wait can last many frames and an
    // instance seen on one of them need not be there on the next.
    while (MenusChanging() || (UIManager::HasInstance() && (UIManager::Instance()->isScreenBusy() ||
                                                            UIManager::Instance()->HasUnprocesssedScreens()))) {
        co_await Engine::NextFrame{};
    }
    // A frame more, so the screen changes queued with this request come first.
    co_await Engine::NextFrame{};
    // The extra frame may have let a queued change begin, so the whole test is repeated; without
    // it the popup could be pushed into the middle of that change.
    while (MenusChanging() || (UIManager::HasInstance() && (UIManager::Instance()->isScreenBusy() ||
                                                            UIManager::Instance()->HasUnprocesssedScreens()))) {
        co_await Engine::NextFrame{};
    }
    // Asked after the waits, as the card may have been left meanwhile. The analytics sit under the
    // same test, so a request that shows nothing reports nothing.
    if (card && card->Joined()) {
        card->SendFightCardEndAnalytics(isQuit);
        FightClubResultsScript::Show(card, isQuit);
    }
}

Engine::GameObject* BuildResults() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot(FightClubResultsScript::PREFAB_NAME, 22);
    Engine::GameObject* frame = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {860, 1100});
    auto* panel = Paint(content, Engine::Color(0.12f, 0.1f, 0.22f));
    auto* popup = root->AddComponent<FightClubResultsScript>();
    popup->NoTitleBarTrigger = true;
    popup->frameRoot.Reset(frame);
    popup->contentRoot.Reset(content);
    Engine::Transform* at = content->transform();
    // The card's colours: the panel, the headline's strip, the portraits' row and the edge line.
    popup->tintGroup1.emplace_back(panel);
    Engine::GameObject* strip = Box("HeadlineStrip", at, {0, 470}, {860, 100});
    popup->tintGroup2.emplace_back(Paint(strip, Engine::Color(0.2f, 0.18f, 0.34f)));
    popup->val_Headline.Reset(BlankText("Headline", strip->transform(), {0, 0}, {560, 80}, 46));
    popup->headerTween.Reset(Scale(strip, root->transform(), "HeaderIntro", 0.6f, 1.0f, 0.25f));
    popup->logoImage.Reset(Box("Logo", at, {330, 470}, {180, 90})->AddComponent<Engine::Image>());
    popup->lbl_MatchesWon.Reset(BlankText("MatchesWonCaption", at, {-130, 390}, {500, 56}, 34));
    popup->lbl_MatchesWon->SetText(OrvCore::OrvLocalization::Get("!!FC_MATCHES_WON"));
    popup->val_MatchesWon.Reset(BlankText("MatchesWon", at, {260, 390}, {200, 56}, 34));
    popup->val_TotalTalent.Reset(BlankText("TotalTalent", at, {0, 325}, {800, 56}, 34));
    popup->val_TalentIncrease.Reset(BlankText("TalentIncrease", at, {0, 265}, {800, 50}, 28));
    popup->val_HPLeft.Reset(BlankText("HPLeft", at, {0, 205}, {800, 56}, 34));
    Engine::GameObject* row = Box("Portraits", at, {0, 110}, {800, 100});
    popup->tintGroup3.emplace_back(Paint(row, Engine::Color(0.16f, 0.14f, 0.28f)));
    // Five slots 160 apart, centred on the row: x runs -320, -160, 0, 160, 320. ShowArt fills as
    // many as the lineup has racers, and a sixth racer would get no portrait.
    for (int i = 0; i < 5; ++i) {
        // The image goes in a slot of its own because ShowArt hides a portrait through its parent;
        // hanging the image straight on the row would make it hide the whole row.
        Engine::GameObject* slot = Box("Portrait", row->transform(), {-320.0f + 160.0f * float(i), 0}, {96, 96});
        popup->portraits.emplace_back(
            Box("Image", slot->transform(), {0, 0}, {96, 96})->AddComponent<Engine::Image>());
    }
    Engine::Image* edge = Paint(Box("Edge", at, {0, -545}, {860, 10}), Engine::Color(0.95f, 0.8f, 0.2f));
    // The edge line is decoration and must not take touches meant for what lies around it.
    edge->raycastTarget = false;
    popup->tintGroup4.emplace_back(edge);
    // The match column sits below the figures; its view grows with the column up to its cap.
    Engine::GameObject* view =
        Box("PrizeList", at, {0, -150}, {860, FightClubResultsScript::kPrizeListMaxHeight});
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    Engine::GameObject* grid =
        Box("Tiles", view->transform(), {0, 0}, {860, FightClubResultsScript::kPrizeListMaxHeight});
    scroll->SetContent(grid->GetComponent<Engine::RectTransform>());
    popup->nodeScroll.Reset(scroll);
    popup->nodeGrid.Reset(grid->transform());
    KeyButton("ContinueButton", at, {0, -460}, {420, 110}, "!!FC_CONTINUE", popup, "OnClickContinue");
    return root;
}

} // namespace

// Show calls this each time, so it has to bear repeating: the template is registered once, and
// try_emplace leaves a path that is already listed as it is.
void FightClubResultsScript::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildResults);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}

void FightClubResultsScript::WaitAndShow(const std::shared_ptr<FightCard>& card, bool isQuit) {
    if (!card || !UIManager::HasInstance()) {
        return;
    }
    UIManager& screens = *UIManager::Instance();
    // The earlier wait is stopped before its handle is overwritten; otherwise both would run on
    // and the popup could be pushed twice.
    screens.StopRoutine(WaitHandle());
    WaitHandle() = screens.StartRoutine(WaitAndShowRoutine(card, isQuit), "FightCardResultsWait");
}

// Queues the push without waiting or asking whether the card is joined; WaitAndShowRoutine has
// done both by then. The two keys are read back by name and type in PushRoutine, so they change
// together.
void FightClubResultsScript::Show(const std::shared_ptr<FightCard>& card, bool isQuit) {
    if (!UIManager::HasInstance()) {
        return;
    }
    RegisterTemplate();
    auto info = std::make_shared<ScreenInfo>();
    info->Add("currentFightCard", card);
    info->Add("isQuit", isQuit);
    UIManager::Instance()->QueuePush(PREFAB_NAME, info);
}

int FightClubResultsScript::HPLeftPercent(long long current, long long total) {
    if (total <= 0) {
        return 0;
    }
    // Dividing as doubles keeps the fraction that integer division would drop. nearbyint follows
    // the rounding mode, by default halves to even: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5
    // and gives 38.
    return int(std::nearbyint(double(current) / double(total) * 100.0));
}

// Sums the lineup before dividing, so a racer with more HP weighs more: 50 of 100 and 300 of 300
// make 350 of 400, 87.5, shown as 88, where averaging the two shares would give 75. Empty places
// are skipped.
int FightClubResultsScript::HPLeftPercent(const std::vector<std::shared_ptr<CharacterItem>>& lineup) {
    long long current = 0, total = 0;
    for (const auto& c : lineup) {
        if (c) {
            current += c->CalculateCurrentHP();
            total += c->GetStat(0);
        }
    }
    return HPLeftPercent(current, total);
}

Engine::Routine FightClubResultsScript::PushRoutine(InfoPtr info) {
    SetTitle(OrvCore::OrvLocalization::Get("!!NAV_TITLE_FIGHT_CLUB"), false, 0.0f, false);
    card = info ? info->TryGet<std::shared_ptr<FightCard>>("currentFightCard") : nullptr;
    isQuit = info ? info->TryGet<bool>("isQuit") : false;
    mRewardCurrentUnlockedIndex = -1;
    if (card) {
        // The zero-based index of the next match doubles as the number won: with matches 0 to 2
        // won it is 3. When it equals the league's quest count every match is won, which picks the
        // better headline.
        mRewardCurrentUnlockedIndex = card->GetNextUnlockedQuestIndex();
        const int quests = card->League ? int(card->League->Quests.size()) : 0;
        UIUtils::SetText(val_MatchesWon, std::to_string(mRewardCurrentUnlockedIndex));
        UIUtils::SetText(val_Headline, OrvCore::OrvLocalization::Get(mRewardCurrentUnlockedIndex == quests ? "!!FC_RESULTS_WELL_DONE"
                                                                                                  : "!!FC_RESULTS_NOT_BAD"));
        const auto lineup = card->Characters();
        int talent = card->TotalTalent();
        // A card that reports no total talent gets the sum of its lineup's talent instead, so the
        // figure and the next-tier callout below still have something to work from.
        if (talent == 0) {
            for (const auto& c : lineup) {
                talent += c ? c->Talent : 0;
            }
        }
        UIUtils::SetText(val_TotalTalent, std::to_string(talent));
        const FightCardTierData* tier = card->TierData();
        // The talent still missing to pass this tier's top: at 950 with a maximum of 1000 it is
        // 51, which reaches 1001. A lineup already above the maximum gives 0 or less, as does a
        // card without a tier row, and the callout is hidden.
        const int increase = tier ? tier->MaxTalent - talent + 1 : 0;
        if (val_TalentIncrease) {
            val_TalentIncrease->gameObject()->SetActive(increase >= 1);
            val_TalentIncrease->SetText(
                Engine::Format(OrvCore::OrvLocalization::Get("!!FC_RESULTS_CALLOUT_NEXT_TIER"), increase));
        }
        const int hp = HPLeftPercent(lineup);
        UIUtils::SetText(val_HPLeft, std::to_string(hp) + "%");
        Engine::Journey::Log("fightclub results " + (card->League ? card->League->ID() : std::string()) + " " +
                             (isQuit ? "quit" : "ended") + " matches " + std::to_string(mRewardCurrentUnlockedIndex) +
                             " hp " + std::to_string(hp) + "%");
        // A quit is sent while the popup opens, and false keeps the popup up to show its figures.
        // They are read above this call because an unjoined card has its quit state applied before
        // ExitCard returns.
        if (isQuit && (card->GetTimeRemaining() == 0 || card->Joined())) {
            ExitCard(false);
        }
        // The card's colours as they stand; a colour the row leaves unset keeps the layout's.
        const FightCardData* data = card->Data;
        // Alpha 0 marks a colour as unset. A card without a data row gets four such colours, so
        // the loop below runs but paints nothing.
        const std::pair<const std::vector<Engine::Ref<Engine::Image>>*, Engine::Color> groups[] = {
            {&tintGroup1, data ? data->PrimaryColor_1 : Engine::Color{0, 0, 0, 0}},
            {&tintGroup2, data ? data->PrimaryColor_2 : Engine::Color{0, 0, 0, 0}},
            {&tintGroup3, data ? data->SecondaryColor_1 : Engine::Color{0, 0, 0, 0}},
            {&tintGroup4, data ? data->SecondaryColor_2 : Engine::Color{0, 0, 0, 0}}};
        for (const auto& [images, colour] : groups) {
            for (const auto& image : *images) {
                if (image && colour.a > 0) {
                    image->SetColor(colour);
                }
            }
        }
        PopulateTiles();
        ShowArt();
        const std::string league = card->League ? card->League->Name() : std::string();
        SetTitle((league.empty() ? OrvCore::OrvLocalization::Get("!!NAV_TITLE_FIGHT_CLUB") : league) + ": " +
                     OrvCore::OrvLocalization::Get("!!FC_TIER") + " " + std::to_string(card->Tier()),
                 false, 0.0f, false);
    }
    // Position 0 is the bottom of the column, where the first match sits, so the view starts where
    // the progress animation does.
    if (nodeScroll) {
        nodeScroll->SetVerticalNormalizedPosition(0.0f);
    }
    // Needs PopulateTiles to have run, as that is what fills mActiveTiles. An earlier animation is
    // stopped first so that two never move the same tiles and scroll position.
    if (!mActiveTiles.empty()) {
        StopRoutine(progressCo_);
        progressCo_ = StartRoutine(FightCardRewardsScreen::AnimateProgress(Engine::Ref<Engine::Behaviour>(this), mActiveTiles,
                                                                           mTiles.size(), nodeScroll,
                                                                           mRewardCurrentUnlockedIndex, kNextMatchFill),
                                   "ProgressAnimation");
    }
    if (headerTween) {
        // Rewound at once rather than when it plays, so the headline does not stand in its
        // finished look during the delay in HeaderIntro.
        headerTween->ResetToBeginning();
        StopRoutine(headerCo_);
        headerCo_ = StartRoutine(HeaderIntro(), "HeaderIntro");
    }
    // The base push comes last, with the content already in place. It takes info by move, so
    // nothing after this line may read it.
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

Engine::Routine FightClubResultsScript::HeaderIntro() {
    co_await Engine::WaitForSeconds{introTweenLength};
    if (headerTween) {
        headerTween->Play();
    }
}

void FightClubResultsScript::Update() {
    if (!nodeScroll || !nodeGrid) {
        return;
    }
    FightClubRewardsTileScript::FitViewToColumn(nodeScroll.Get(), nodeGrid.Get(), kPrizeListMaxHeight);
}

// The card's tier row as a column, the last match at the top: a won match collected, the next
// one of a joined card marked, the rest locked (the tier shown is the card's own).
void FightClubResultsScript::PopulateTiles() {
    using Tile = FightClubRewardsTileScript;
    const FightCardTierData* row = card ? card->TierData() : nullptr;
    if (!row || !nodeGrid) {
        return;
    }
    // No tier comparison here: the row is the card's own tier.
    FightCardRewardsScreen::FillMatchColumn(
        nodeGrid.Get(), kPrizeListMaxHeight, *card, *row,
        [&](int aIndex) {
            // FillMatchColumn asks this for tiles whose state is still unset, so a tile filled
            // earlier keeps the state it was first given.
            return Tile::InitialState(mRewardCurrentUnlockedIndex, row->Tier, row->Tier, aIndex,
                                      card->Joined());
        },
        mTiles, mActiveTiles);
}

void FightClubResultsScript::ShowArt() {
    auto* resources = OrvCore::OrvResourceManager::HasInstance() ? OrvCore::OrvResourceManager::Instance() : nullptr;
    const std::string logo = card && card->Data ? card->Data->BattleHubImageOTA.value_or("") : std::string();
    UIUtils::SetShown(logoImage, !logo.empty());
    if (!logo.empty() && logoImage && resources) {
        resources->LoadOnDemandLooseTextureToImage(logo, logoImage.Get());
    }
    // The two lists run in step, one entry per racer. Null racers are skipped and the rest close
    // up: a lineup of A, null, B fills portraits 0 and 1. A racer without a form still adds empty
    // strings, which keeps its place without loading a picture.
    std::vector<std::string> names;
    std::vector<std::string> racers;
    for (const auto& c : card ? card->Characters() : std::vector<std::shared_ptr<CharacterItem>>{}) {
        if (c) {
            names.push_back(c->Form ? c->PortraitTextureBig() : std::string());
            racers.push_back(c->Form ? c->Form->Name() : std::string());
        }
    }
    for (std::size_t i = 0; i < portraits.size(); ++i) {
        Engine::Image* image = portraits[i].Get();
        if (!image) {
            continue;
        }
        const bool shown = i < names.size();
        image->transform()->parent()->gameObject()->SetActive(shown);
        // Pictures write the racer's name across the portrait, which has no label of its own.
        image->standInName = shown ? racers[i] : std::string();
        if (shown && !names[i].empty() && resources) {
            resources->LoadOnDemandLooseTextureToImage(names[i], image);
        }
    }
}

void FightClubResultsScript::ExitCard(bool thenLeave) {
    auto* feature = FightCardFeature::Instance();
    // The feature is needed just for the server request, so its absence stops a joined card but
    // not an unjoined one. A second tap during a pending request ends here.
    if (!card || exiting_ || (!feature && card->Joined())) {
        return;
    }
    exiting_ = true;
    Engine::Ref<FightClubResultsScript> self(this);
    std::shared_ptr<FightCard> exited = card;
    // The reply may come after the popup has gone, so the popup is held by a reference that is
    // tested, and the card by a shared pointer that keeps it alive. The flag is cleared before
    // success is looked at: a failed exit leaves the card and popup as they were, and continue can
    // be tapped again.
    auto done = [self, exited, thenLeave](bool success, const Engine::Json::Object*) {
        if (self) {
            self->exiting_ = false;
        }
        if (!success) {
            return;
        }
        // With the popup gone its isQuit can no longer be read, and the exit is applied as a quit.
        exited->ApplyQuitState(self ? self->isQuit : true);
        exited->FlushOpponentHealth();
        if (self && thenLeave) {
            self->Exit();
        }
    };
    // The server holds no entry for an unjoined card and sends no reply; the card is left here,
    // so continue never waits on an answer that cannot come.
    if (!exited->Joined()) {
        done(true, nullptr);
        return;
    }
    // The feature is not null here: a joined card without one has already returned at the top.
    feature->Exit(*exited, std::move(done));
}

void FightClubResultsScript::Back() {
    // The key is ignored while a screen is moving or queued, so the pop in Exit does not land
    // among other changes. Without a manager there is nothing to wait for.
    if (!UIManager::HasInstance() ||
        (!UIManager::Instance()->isScreenBusy() && !UIManager::Instance()->HasUnprocesssedScreens())) {
        Exit();
    }
}

void FightClubResultsScript::OnClickContinue() {
    // A quit card had its exit sent in PushRoutine, so continue just closes. For an ended card the
    // popup stays until the exit succeeds, and the reply then calls Exit.
    if (isQuit || !card) {
        Exit();
        return;
    }
    ExitCard(true);
}

void FightClubResultsScript::Exit() {
    if (UIManager::HasInstance() && UIManager::Instance()->GetScreen<FightClubController>()) {
        // The lineup's pop is only queued: the popup closes now so it never stays over the screen
        // the pop uncovers.
        UIManager::Instance()->QueuePop<FightClubController>();
        CloseScreen();
        return;
    }
    CloseScreen();
}
