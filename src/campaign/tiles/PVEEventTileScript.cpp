/*
 * Fills a league tile, counts an event league down to its end, and opens and closes the list of
 * chapters under it. Populate makes a hidden chapter for each active league of the book and then
 * expands; PopulateStub makes a visible one for each quest and leaves the tile collapsed. Both go
 * through ClearChapters first, which drops old chapters and any running animation. An expand or
 * collapse is a command held in activeTween; while it is set, further requests are dropped, so
 * OnTweenComplete or StopActiveTween has to clear it. The difficulty lives in the player data, not
 * in the tile.
 */
#include "campaign/tiles/PVEEventTileScript.h"

#include <cmath>
#include <string>
#include <utility>

#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tiles/PVEChapterTileScript.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/Commands.h"
#include "core/CountdownText.h"
#include "core/MainThread.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPVEProgressionData.h"
#include "session/player/QFPlayerData.h"
#include "ui/tweens/UITweenController.h"

namespace {

void SetActive(const Engine::Ref<Engine::GameObject>& go, bool active) {
    if (go) {
        go->SetActive(active);
    }
}

// Null when there is no player instance or it holds no player data, so callers have to test the
// result. HasInstance is asked first so that Instance is not reached without one.
QFPlayerData* PlayerData() {
    PlayerInfoScript* info = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    return info ? info->SaveData.PlayerData.get() : nullptr;
}

void PlayClip(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (clip) {
        OrvCore::OrvSoundPlayer::PlayOneShot(clip);
    }
}

} // namespace

// Records the layout's authored height as minHeight, the collapsed height that ClearChapters and
// BuildOutro return to, so it has to be read before SetHeight changes it. The art graphics are
// gathered once here; graphics added under the group later are not touched by Cull.
void PVEEventTileScript::Awake() {
    if (mainLayoutElement) {
        minHeight = mainLayoutElement->minHeight();
    }
    if (hideBGArtGroup) {
        for (Engine::Graphic* graphic : hideBGArtGroup->GetComponentsInChildren<Engine::Graphic>(true)) {
            artGraphics_.emplace_back(graphic);
        }
    }
}

// Switches off the drawing of the art graphics while leaving their objects active, so layout,
// timer and running animations are not stopped by it.
void PVEEventTileScript::Cull(bool value) {
    cull_ = value;
    for (const auto& graphic : artGraphics_) {
        if (graphic) {
            graphic->SetEnabled(!value);
        }
    }
    // Graphics coming back into view are marked dirty so that they are rebuilt, after all of them
    // are enabled. The tile's own background is marked too, though its enabled state is left to
    // LoadBackground.
    if (!value) {
        for (const auto& graphic : artGraphics_) {
            if (graphic) {
                graphic->SetAllDirty();
            }
        }
        if (auto* background = GetComponent<Engine::Image>()) {
            background->SetAllDirty();
        }
    }
}

// Reads the stored difficulty each time, so a change made by SetBookDifficulty shows at the next
// call. Without player data it is 0, the normal difficulty.
int PVEEventTileScript::BookDifficulty() const {
    QFPlayerData* player = PlayerData();
    return player ? player->GetBookDifficulty(TileLeague()) : 0;
}

// The value is stored under the book's id, so it belongs to the book and not to this tile. Without
// player data or a league nothing is stored.
void PVEEventTileScript::SetBookDifficulty(int difficulty) {
    if (QFPlayerData* player = PlayerData(); player && TileLeague()) {
        player->SetBookDifficulty(TileLeague()->BookID, difficulty);
    }
}

// ---- filling -------------------------------------------------------------------------------------

void PVEEventTileScript::ClearChapters() {
    for (const auto& chapter : chapters) {
        if (chapter) {
            Engine::Object::Destroy(chapter->gameObject());
        }
    }
    // activeRaceTile may point at one of the chapters just destroyed, so it is reset together with
    // the list.
    chapters.clear();
    activeRaceTile.Reset();
    SetHeight(minHeight);
    SetActive(chapterTileSpacerObj, false);
    // Both this reset and the stop below are needed before a refill can expand: SetExpandCollapse
    // returns early when IsExpanded already matches the request or when activeTween is still set.
    IsExpanded = false;
    StopActiveTween();
}

// Writes the finished and total quest counts, such as "3 / 10". It can also change the stored
// difficulty, so callers that need the final value have to read BookDifficulty again afterwards.
void PVEEventTileScript::SetProgressText(int difficulty) {
    if (!tileData || !tileData->League) {
        return;
    }
    // A chosen difficulty the circuit has no record for goes back to normal.
    if (!tileData->ProgressInfo.count(std::to_string(difficulty))) {
        SetBookDifficulty(0);
    }
    if (!progressText || !PlayerInfoScript::HasInstance()) {
        return;
    }
    int total = 0;
    int completed = 0;
    PlayerInfoScript::Instance()->SaveData.PVEProgressionData.GetLeagueQuestCompletedRate(0, tileData->League,
                                                                                          total, completed);
    progressText->SetText(std::to_string(completed) + " / " + std::to_string(total));
}

void PVEEventTileScript::SetDescription(const std::string& text) {
    if (eventDescText) {
        eventDescText->SetText(text);
    }
}

// Loads the book's picture when its name differs from the last one requested. With picture A, then
// a league without one, then A again, the second step disables the image and the third enables the
// sprite it still has, with no new load.
void PVEEventTileScript::LoadBackground() {
    LeagueData* league = TileLeague();
    auto* image = GetComponent<Engine::Image>();
    if (!league || !image) {
        return;
    }
    if (league->BookTexture.empty()) {
        image->SetEnabled(false);
        return;
    }
    if (league->BookTexture != lastLoadedBookTexture) {
        lastLoadedBookTexture = league->BookTexture;
        if (OrvCore::OrvResourceManager::Instance()) {
            OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
                league->BookTexture, image, {}, {}, false, true, {}, 0.25f);
        }
    } else if (image->sprite()) {
        image->SetEnabled(true);
    }
}

// Restarts the countdown state from nothing, so that a tile filled again with another league does
// not keep the old league's ended flag or last shown seconds. Leagues outside the event line get
// no timer at all.
void PVEEventTileScript::ShowTimer() {
    LeagueData* league = TileLeague();
    const bool eventLine = league && league->QuestLine == QuestLineEnum::Event;
    SetActive(timerGroup, eventLine);
    SetActive(timerSpacer, eventLine);
    mIsEnded = false;
    timerShown_ = false;
    // Time left that is shown is above zero, so -1 never equals it and the first UpdateTimer
    // writes the text.
    lastTimerSeconds_ = -1;
    lastLoggedMinute_ = -1;
    if (!eventLine) {
        return;
    }
    // The availability is brought up to date before the window is tested on the next line.
    league->UpdateAvailabilityCheck();
    if (!league->currentAvailability) {
        // Without a window the tile cannot count down, and must not read as ended either.
        Engine::Debug::LogError("DATA ERROR: league " + league->ID() +
                                " has no readable end time; no countdown");
        SetActive(timerGroup, false);
        SetActive(timerSpacer, false);
        if (timerText) {
            timerText->SetText("");
        }
        return;
    }
    // Set only once a window is known; Update does not count down without it.
    timerShown_ = true;
    UpdateTimer(true);
}

// Fills the tile from a cell and opens it. Without a league it returns early, with the new cell
// stored but the visible parts left as they were. A league that is not a book gets no chapters,
// yet the tile still expands, to startHeight.
void PVEEventTileScript::Populate(std::shared_ptr<CircuitTileCell> cell) {
    tileData = std::move(cell);
    LeagueData* league = TileLeague();
    if (!league) {
        return;
    }
    const int difficulty = BookDifficulty();
    if (eventNameText) {
        eventNameText->SetText(league->IsBook() ? OrvCore::OrvLocalizedString(league->BookName).localized()
                                                : league->Name());
    }
    SetDescription(league->IsBook() && !league->BookDescription.empty()
                       ? OrvCore::OrvLocalization::Get(league->BookDescription)
                       : std::string());
    // Runs before RefreshDifficulty because it may put the stored difficulty back to 0; the button
    // tween and the badge then follow the corrected value.
    SetProgressText(difficulty);
    LoadBackground();
    // Has to come before ClearChapters: if the league has already ended, UpdateTimer may start a
    // collapse of the old chapters, and ClearChapters then stops it.
    ShowTimer();
    ClearChapters();
    // SetExpandCollapse refuses while the locked group is active, so it is hidden before the
    // expand at the end.
    SetActive(lockedGroup, false);
    const std::vector<LeagueData*>* book =
        league->IsBook() ? LeagueDataManager::GetLeagueListByBookID(league->BookID) : nullptr;
    if (book && chapterTemplate && chapterGroup) {
        for (LeagueData* chapterLeague : *book) {
            if (!chapterLeague->Active()) {
                continue;
            }
            auto* chapter = Engine::Instantiate(chapterTemplate.Get(), chapterGroup.Get());
            // The expand shows each chapter in turn.
            chapter->gameObject()->SetActive(false);
            chapter->Populate(chapterLeague, nullptr, "");
            chapters.emplace_back(chapter);
        }
    }
    // Read once before the seen time is logged, so the badge and the progress group are set from
    // the same answer. A new league shows the badge in place of its progress.
    const bool fresh = league->IsNew();
    SetActive(progressGroup, !fresh);
    SetActive(newBadgeObj, fresh);
    if (fresh) {
        LeagueDataManager::LogLastSeenTime(league);
    }
    RefreshDifficulty();
    SetExpandCollapse(true);
}

// Fills the tile with one chapter per quest of the league itself, with no timer and no hard mode
// button. The chapters are active from the start and no expand is run, so IsExpanded stays false
// and the height stays at minHeight until a tap.
void PVEEventTileScript::PopulateStub(std::shared_ptr<CircuitTileCell> cell) {
    tileData = std::move(cell);
    LeagueData* league = TileLeague();
    if (!league) {
        return;
    }
    SetActive(timerGroup, false);
    SetActive(timerSpacer, false);
    timerShown_ = false;
    SetActive(hardModeButton, false);
    if (eventNameText) {
        eventNameText->SetText(league->Name());
    }
    SetDescription(league->BookDescription.empty() ? std::string()
                                                   : OrvCore::OrvLocalization::Get(league->BookDescription));
    ClearChapters();
    if (league->IsBook() && chapterTemplate && chapterGroup) {
        const QuestData* current = PVEChapterTileScript::CurrentCampaignQuest();
        for (QuestData* quest : league->Quests) {
            auto* chapter = Engine::Instantiate(chapterTemplate.Get(), chapterGroup.Get());
            chapter->gameObject()->SetActive(true);
            chapter->PopulateQuest(quest, nullptr, "");
            chapters.emplace_back(chapter);
            // Remembers the chapter of the player's current campaign quest. Quests are matched by
            // id, and with no current quest or no match activeRaceTile stays empty, as
            // ClearChapters left it.
            if (current && current->ID() == quest->ID()) {
                activeRaceTile.Reset(chapter->gameObject());
            }
        }
    }
    SetProgressText(BookDifficulty());
    LoadBackground();
}

// ---- countdown -----------------------------------------------------------------------------------

void PVEEventTileScript::UpdateTimer(bool filling) {
    LeagueData* league = TileLeague();
    if (!league) {
        return;
    }
    const std::int64_t seconds = league->GetTimeLeft();
    const std::int64_t minute = seconds / 60;
    if (filling || minute != lastLoggedMinute_) {
        lastLoggedMinute_ = minute;
        Engine::Journey::Log("campaign league timer " + league->ID() + " " + std::to_string(seconds));
    }
    if (seconds > 0) {
        if (seconds != lastTimerSeconds_ && timerText) {
            timerText->SetText(OrvCore::BuildSeasonDaysString(int(seconds)));
        }
        lastTimerSeconds_ = seconds;
        return;
    }
    // Zero or less counts as ended. mIsEnded keeps Update from coming back here, so the ended
    // text, log line and collapse happen once per fill, and it also makes OnClickTile ignore taps.
    lastTimerSeconds_ = 0;
    mIsEnded = true;
    if (timerText) {
        timerText->SetText(OrvCore::OrvLocalization::Get("!!ENDED"));
    }
    Engine::Journey::Log("campaign league ended " + league->ID());
    SetExpandCollapse(false);
}

// The timer group's own active flag gates the countdown too, so hiding the group pauses the
// updates.
void PVEEventTileScript::Update() {
    if (timerShown_ && !mIsEnded && timerGroup && timerGroup->activeSelf()) {
        UpdateTimer(false);
    }
}

// ---- difficulty ----------------------------------------------------------------------------------

void PVEEventTileScript::RefreshDifficulty() {
    LeagueData* league = TileLeague();
    if (!league) {
        return;
    }
    // Difficulty 1 plays the select tween and 0 the reset tween; any other value plays neither,
    // though the badge shows for everything above 0.
    const int difficulty = BookDifficulty();
    if (difficulty == 1 && HardModeButtonSelectTween) {
        HardModeButtonSelectTween->Play();
    } else if (difficulty == 0 && HardModeButtonResetTween) {
        HardModeButtonResetTween->Play();
    }
    SetActive(hardModeBadge, difficulty > 0);
    SetProgressText(difficulty);
    if (hardModeButton) {
        // The toggle is offered only when the player has unlocked hard mode and this league has a
        // difficulty 1; without player data it is hidden.
        QFPlayerData* player = PlayerData();
        hardModeButton->SetActive(player && player->IsFeatureUnlocked(MenuType::PVEHardMode) &&
                                  league->HasDifficulty(1));
    }
    // Reads the difficulty again instead of using the local value, since SetProgressText above may
    // have reset it.
    Engine::Journey::Log("campaign difficulty " + (league->BookID.empty() ? league->ID() : league->BookID) +
                         " " + std::to_string(BookDifficulty()));
}

void PVEEventTileScript::OnClickDifficultyToggle() {
    if (!tileData) {
        return;
    }
    // Any difficulty other than 0 switches to 0, and 0 switches to 1. If the cell has no progress
    // record for the result, it falls back to 0, so a tap on a circuit without a hard record keeps
    // it on normal.
    int next = BookDifficulty() == 0 ? 1 : 0;
    if (!tileData->ProgressInfo.count(std::to_string(next))) {
        next = 0;
    }
    SetBookDifficulty(next);
    RefreshDifficulty();
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    // The chapters are refilled after the new difficulty is stored; the empty id means that no
    // chapter is being unlocked.
    UpdateChapters("");
}

// ---- expanding and collapsing --------------------------------------------------------------------

float PVEEventTileScript::CurrentHeight() const {
    return mainLayoutElement ? mainLayoutElement->minHeight() : 0;
}

void PVEEventTileScript::SetHeight(float height) {
    if (mainLayoutElement) {
        mainLayoutElement->SetMinHeight(height);
    }
    // A list that places its tiles by their own size sees the height too.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform()); rect && height > 0) {
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height);
    }
}

// Makes a step that animates the tile's height and finishes when the target is reached. The
// routine holds a Ref to the tile and tests it after each wait, so it ends if the tile goes away.
std::shared_ptr<Commands::Command> PVEEventTileScript::HeightCommand(bool expanding, float to, float time,
                                                                     Engine::EaseType ease) {
    Engine::Ref<PVEEventTileScript> self(this);
    return std::make_shared<Commands::CoroutineCommand>(
        [self, expanding, to, time, ease]() -> Engine::Routine {
            if (!self) {
                co_return;
            }
            // Worked out when the step runs, not when it is built. A collapse starts from whatever
            // height the tile has by then; an expand starts from startHeight, the same base that
            // BuildIntro adds the chapters to.
            const float from = expanding ? self->startHeight : self->CurrentHeight();
            // Cleared before the tween is made, so that a completion cannot be overwritten and
            // leave the loop below waiting.
            self->tweenHeightComplete = false;
            Engine::TweenArgs args;
            args.from = from;
            args.to = to;
            args.time = time;
            args.easeType = ease;
            args.onupdate = [self](float height) {
                if (self) {
                    self->SetHeight(height);
                }
            };
            args.oncomplete = [self, to] {
                if (self) {
                    // Sets the exact target, so the final height does not depend on the last
                    // update's value.
                    self->SetHeight(to);
                    self->tweenHeightComplete = true;
                }
            };
            self->heightTween_ = Engine::Tween::ValueTo(self->gameObject(), args);
            // If no tween was made, no completion would come, so the height is set at once and the
            // wait is skipped.
            if (!self->heightTween_) {
                self->SetHeight(to);
                self->tweenHeightComplete = true;
            }
            while (self && !self->tweenHeightComplete) {
                co_await Engine::NextFrame{};
            }
        });
}

// Builds the expand: the tile is marked expanded first, then the chapters appear one after another
// while the height grows. IsExpanded therefore turns true at the start of an expand, but turns
// false only at the end of a collapse.
std::shared_ptr<Commands::Command> PVEEventTileScript::BuildIntro() {
    Engine::Ref<PVEEventTileScript> self(this);
    Commands::SerialCommand::List steps;
    steps.push_back(std::make_shared<Commands::ActionCommand>([self] {
        if (self) {
            SetActive(self->chapterTileSpacerObj, true);
            self->IsExpanded = true;
        }
    }));
    Commands::ParallelCommand::List together;
    const float n = float(chapters.size());
    float grown = startHeight;
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        // A copy of the Ref for the lambdas to capture; they run later and must not depend on the
        // vector, which ClearChapters can empty.
        Engine::Ref<PVEChapterTileScript> chapter = chapters[i];
        if (!chapter) {
            continue;
        }
        // The target height is the sum over the chapters: with a startHeight of 200 and three
        // chapters of 100 it comes to 500.
        grown += chapter->Height();
        Commands::SerialCommand::List reveal;
        // Spreads the chapters evenly over ExpandTime. With 4 chapters and 0.4 seconds they appear
        // at 0.1, 0.2, 0.3 and 0.4, the last one as the height arrives. With no chapters the loop
        // is not entered, so n is never a zero divisor.
        reveal.push_back(std::make_shared<Commands::WaitCommand>(ExpandTime / n * float(i + 1)));
        reveal.push_back(std::make_shared<Commands::ActionCommand>([chapter] {
            if (chapter) {
                chapter->gameObject()->SetActive(true);
            }
        }));
        reveal.push_back(std::make_shared<Commands::UITweenCommand>(chapter->introTween.Get()));
        together.push_back(std::make_shared<Commands::SerialCommand>(std::move(reveal)));
    }
    together.push_back(HeightCommand(true, grown, ExpandTime, expandEaseType));
    steps.push_back(std::make_shared<Commands::ParallelCommand>(std::move(together)));
    return std::make_shared<Commands::SerialCommand>(std::move(steps));
}

// Builds the collapse in strict order: all chapters play their outro together and are hidden, then
// the height shrinks to minHeight, and last the spacer goes and IsExpanded turns false. The height
// step waits for the slowest chapter.
std::shared_ptr<Commands::Command> PVEEventTileScript::BuildOutro() {
    Engine::Ref<PVEEventTileScript> self(this);
    Commands::ParallelCommand::List hide;
    for (const auto& chapterRef : chapters) {
        Engine::Ref<PVEChapterTileScript> chapter = chapterRef;
        if (!chapter) {
            continue;
        }
        Commands::SerialCommand::List out;
        out.push_back(std::make_shared<Commands::UITweenCommand>(chapter->outroTween.Get()));
        out.push_back(std::make_shared<Commands::ActionCommand>([chapter] {
            if (chapter) {
                chapter->gameObject()->SetActive(false);
            }
        }));
        hide.push_back(std::make_shared<Commands::SerialCommand>(std::move(out)));
    }
    Commands::SerialCommand::List steps;
    steps.push_back(std::make_shared<Commands::ParallelCommand>(std::move(hide)));
    steps.push_back(HeightCommand(false, minHeight, collapseTime, collapseEaseType));
    steps.push_back(std::make_shared<Commands::ActionCommand>([self] {
        if (self) {
            SetActive(self->chapterTileSpacerObj, false);
            self->IsExpanded = false;
        }
    }));
    PlayClip(CollapseSound);
    return std::make_shared<Commands::SerialCommand>(std::move(steps));
}

// Starts an expand or collapse unless the tile is locked, already in that state or still
// animating. A refused request is dropped, not queued.
void PVEEventTileScript::SetExpandCollapse(bool expand) {
    if ((lockedGroup && lockedGroup->activeSelf()) || activeTween || IsExpanded == expand) {
        return;
    }
    if (!OrvCore::MainThread::HasInstance()) {
        // Nothing runs timed steps here (a tile built alone): the change happens at once.
        float height = expand ? startHeight : minHeight;
        for (const auto& chapter : chapters) {
            if (chapter) {
                chapter->gameObject()->SetActive(expand);
                height += expand ? chapter->Height() : 0;
            }
        }
        SetHeight(height);
        SetActive(chapterTileSpacerObj, expand);
        IsExpanded = expand;
        PlayClip(expand ? ExpandSound : CollapseSound);
        if (LeagueData* league = TileLeague()) {
            Engine::Journey::Log("campaign league " + std::string(expand ? "expand " : "collapse ") +
                                 league->ID() + " height=" + std::to_string(std::lround(CurrentHeight())));
        }
        return;
    }
    std::shared_ptr<Commands::Command> command = expand ? BuildIntro() : BuildOutro();
    // Stored and hooked up before Start, so that a command which finishes within Start still finds
    // itself in activeTween and clears it. The local pointer keeps the command alive until Start
    // returns.
    activeTween = command;
    command->onComplete.Add(
        Commands::Command::CompleteCallback::Bind(this, &PVEEventTileScript::OnTweenComplete));
    command->Start();
    PlayClip(ExpandSound);
}

void PVEEventTileScript::OnTweenComplete(Commands::Command* command) {
    command->onComplete.Remove(
        Commands::Command::CompleteCallback::Bind(this, &PVEEventTileScript::OnTweenComplete));
    // Ignores a command that is no longer the current one, so it cannot clear the animation that
    // took its place.
    if (activeTween.get() != command) {
        return;
    }
    // This may release the last hold on the command, so the pointer must not be used below.
    activeTween.reset();
    if (LeagueData* league = TileLeague()) {
        Engine::Journey::Log("campaign league " + std::string(IsExpanded ? "expand " : "collapse ") +
                             league->ID() + " height=" + std::to_string(std::lround(CurrentHeight())));
    }
}

// Cuts the running animation short without running its remaining steps, so the height and
// IsExpanded stay as they were at that moment; ClearChapters resets them itself.
void PVEEventTileScript::StopActiveTween() {
    if (!activeTween) {
        return;
    }
    // The member is emptied and the callback removed before Stop, so that stopping cannot lead
    // into OnTweenComplete. The local pointer keeps the command alive meanwhile.
    std::shared_ptr<Commands::Command> command = std::move(activeTween);
    activeTween.reset();
    command->onComplete.Remove(
        Commands::Command::CompleteCallback::Bind(this, &PVEEventTileScript::OnTweenComplete));
    if (command->inProgress()) {
        command->Stop();
    }
    // The height tween was started on its own by the height step, so it is stopped separately;
    // otherwise it could go on changing the height.
    heightTween_.Stop();
}

// An activeTween left set on a disabled tile would make SetExpandCollapse refuse every later
// request, so it is cleared here.
void PVEEventTileScript::OnDisable() {
    StopActiveTween();
}

// A tile with chapters toggles its list; one without focuses its league. The click callback and
// sound follow even if SetExpandCollapse drops the toggle because an animation is running, but not
// on a locked or ended tile.
void PVEEventTileScript::OnClickTile() {
    if ((lockedGroup && lockedGroup->activeSelf()) || mIsEnded) {
        return;
    }
    if (!chapters.empty()) {
        SetExpandCollapse(!IsExpanded);
    } else if (LeagueData* league = TileLeague()) {
        // There is no campaign map: this only focuses the league.
        ModeSelectPVEController::ProceedToCylinderMap(league, MenuType::PVECylinderMap, BookDifficulty(),
                                                      false);
    }
    OnClicked();
    OrvCore::OrvSoundPlayer::PlayClickSound1();
}

// ---- chapters ------------------------------------------------------------------------------------

PVEChapterTileScript* PVEEventTileScript::GetChapter(const std::string& leagueID) const {
    for (const auto& chapter : chapters) {
        if (chapter && chapter->league && chapter->league->ID() == leagueID) {
            return chapter.Get();
        }
    }
    return nullptr;
}

// False when the league is null, when it has no chapter on this tile, or when the chapter does not
// open because it is locked.
bool PVEEventTileScript::OpenChapter(const LeagueData* league) {
    PVEChapterTileScript* chapter = league ? GetChapter(league->ID()) : nullptr;
    return chapter && chapter->EnterMapIfUnlocked();
}

void PVEEventTileScript::UpdateChapters(const std::string& unlockingID) {
    for (const auto& chapter : chapters) {
        if (!chapter) {
            continue;
        }
        // A chapter that holds a quest is refilled as a quest chapter, any other from its league,
        // so tiles filled by Populate and by PopulateStub can both be refreshed here.
        if (chapter->quest) {
            chapter->PopulateQuest(chapter->quest, nullptr, unlockingID);
        } else {
            chapter->Populate(chapter->league, nullptr, unlockingID);
        }
    }
}

// The callback runs even when there is no tween, so a caller can chain its next step on it. An
// empty callback is replaced by one that does nothing before it is handed to the tween.
void PVEEventTileScript::PlayUnlockTween(std::function<void()> callback) {
    if (unlockTween) {
        unlockTween->PlayWithCallback(callback ? std::move(callback) : std::function<void()>([] {}), true);
    } else if (callback) {
        callback();
    }
}

// With no chapter for the league the callback is called at once, so an unlock sequence does not
// stall on a league this tile does not show.
void PVEEventTileScript::PlayChapterUnlockTween(const std::string& leagueID, std::function<void()> callback) {
    if (PVEChapterTileScript* chapter = GetChapter(leagueID)) {
        chapter->PlayUnlockTween(std::move(callback));
    } else if (callback) {
        callback();
    }
}

void PVEEventTileScript::PlayChapterUnlockHardTween(const std::string& leagueID,
                                                    std::function<void()> callback) {
    if (PVEChapterTileScript* chapter = GetChapter(leagueID)) {
        chapter->PlayUnlockHardTween(std::move(callback));
    } else if (callback) {
        callback();
    }
}

void PVEEventTileScript::FireUnlockVFX() {
    if (ParticleCanvasController::HasInstance() && unlockVFXTemplate) {
        ParticleCanvasController::Instance()->SpawnVFX(unlockVFXTemplate.Get(), unlockVFXTarget.Get());
    }
}

// Looks at the whole hierarchy, so a badge that is switched on under a hidden parent does not
// count.
bool PVEEventTileScript::IsBadged() const {
    return newBadgeObj && newBadgeObj->activeInHierarchy();
}
