/*
 * Turns the feud manager's state and the server clock into one display mode and fills the banner's
 * texts, art and timer to match. Populate re-reads the current and previous feud, decides
 * visibility and hands the mode to SwitchDisplayMode; it runs from Start, from the manager's
 * update event and from the tick in Update. That tick refreshes the countdown fields
 * CalcCurDisplayMode reads, so a feud that crosses a boundary by time alone still changes the
 * banner. The tick needs a current feud and a Populate(true) that got past the hidden check.
 */
#include "factions/feud/AllianceFactionFeudTrayScript.h"

#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <memory>
#include <string>

#include "content/OrvResourceManager.h"
#include "core/RJUtils.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudLeaderboardController.h"
#include "session/PlayerInfoScript.h"
#include "ui/lists/UIUtils.h"

namespace {

using State = FactionFeudManager::State;
using Mode = AllianceFactionFeudTrayScript::DisplayMode;

FactionFeudManager& Feud() {
    return FactionFeudManager::Instance();
}

std::string Loc(const std::string& key) {
    return OrvCore::OrvLocalization::Get(key);
}

std::string Days(double seconds) {
    return PlayerInfoScript::BuildSeasonDaysString(int(seconds));
}

// A missing image and an image without a sprite both give an empty name, which the callers compare
// like any other name.
std::string SpriteName(const Engine::Ref<Engine::Image>& image) {
    return image && image->sprite() ? image->sprite()->name : std::string();
}

// Does nothing without an image or before the resource manager exists, so a later Populate has to
// ask again.
void LoadArt(const std::string& path, const Engine::Ref<Engine::Image>& image) {
    if (image && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image.Get(), {}, {},
                                                                                 false, true, {}, 0.25f);
    }
}

} // namespace

const char* AllianceFactionFeudTrayScript::ModeName(DisplayMode mode) {
    switch (mode) {
    case Mode::COMING_SOON:
        return "COMING_SOON";
    case Mode::STARTING_SOON:
        return "STARTING_SOON";
    case Mode::LIVE:
        return "LIVE";
    case Mode::SEARCHING:
        return "SEARCHING";
    case Mode::IN_PROGRESS:
        return "IN_PROGRESS";
    case Mode::OVER:
        return "OVER";
    }
    // Reached only by a value outside the enumerators, since each of them returns in the switch.
    return "OVER";
}

// Only an upcoming feud looks at the clock; an active or brawling one depends on whether a rival
// has been matched.
AllianceFactionFeudTrayScript::DisplayMode AllianceFactionFeudTrayScript::ModeFor(State state, double tillPrior,
                                                                                  double tillStart, bool hasRival) {
    switch (state) {
    case State::Inactive:
        return Mode::OVER;
    case State::Searching:
        return Mode::SEARCHING;
    case State::Upcoming:
        // The order matters, as preparation comes before the start. With tillPrior 600 the mode is
        // COMING_SOON; with tillPrior -10 and tillStart 3600 it is STARTING_SOON; with both at or
        // below zero it is LIVE, even though the state still says upcoming.
        return tillPrior > 0 ? Mode::COMING_SOON : tillStart > 0 ? Mode::STARTING_SOON : Mode::LIVE;
    case State::Active:
    case State::Brawling:
        return hasRival ? Mode::IN_PROGRESS : Mode::LIVE;
    }
    return Mode::OVER;
}

bool AllianceFactionFeudTrayScript::IsHidden(const FactionFeudData* current, const FactionFeudData* previous,
                                             Engine::DateTime now, int timeoutMinutes) {
    if (current) {
        return false;
    }
    if (!previous) {
        return true;
    }
    // With a timeout of 11, a feud that ended 10 minutes 59 seconds ago counts as 10 minutes and
    // stays visible; at 11 full minutes the difference is 0 and the tray hides.
    const long long minutes = (long long)std::trunc((now - previous->endTime).TotalMinutes());
    return timeoutMinutes - minutes <= 0;
}

// Works on the seconds stored by the last RefreshSeconds, not on the clock itself, so the answer
// is as fresh as the last tick.
AllianceFactionFeudTrayScript::DisplayMode AllianceFactionFeudTrayScript::CalcCurDisplayMode() const {
    const FactionFeudManager& feud = Feud();
    return ModeFor(feud.curState, secondsTillPrior, secondsTillStart, feud.curOpponentMatchup.has_value());
}

void AllianceFactionFeudTrayScript::Start() {
    if (!trayCanvas && trayRoot) {
        trayCanvas.Reset(trayRoot->GetComponent<Engine::CanvasGroup>());
    }
    Populate(true);
}

void AllianceFactionFeudTrayScript::OnEnable() {
    // A token of 0 means not subscribed. The check keeps a repeated enable from adding a second
    // subscription whose token would overwrite the first.
    if (!updateToken_) {
        updateToken_ = Feud().OnFactionFeudUnifiedUpdate.Subscribe([this] { OnFactionFeudUpdate(); });
    }
}

void AllianceFactionFeudTrayScript::OnDisable() {
    if (updateToken_) {
        Feud().OnFactionFeudUnifiedUpdate.Unsubscribe(updateToken_);
        updateToken_ = 0;
    }
}

void AllianceFactionFeudTrayScript::Populate(bool startTimer) {
    FactionFeudManager& feud = Feud();
    currentFeud = feud.curFactionFeud;
    previousFeud = feud.prevFactionFeud;
    const int timeout = MiscParams::FactionFeudBannerTimeout();
    if (IsHidden(currentFeud.get(), previousFeud.get(), OrvCore::RJUtils::ServerTimeUtc(), timeout)) {
        if (trayCanvas) {
            trayCanvas->SetAlpha(0);
            // Alpha 0 only makes the tray invisible; it would still catch taps meant for what lies
            // behind it.
            trayCanvas->SetBlocksRaycasts(false);
        }
        // onClickGoToFeud tests this flag, so a hidden tray ignores a call even if there is no
        // canvas group to block raycasts.
        isShown = false;
        return;
    }
    if (trayCanvas) {
        trayCanvas->SetAlpha(1);
        trayCanvas->SetBlocksRaycasts(true);
    }
    isShown = true;
    if (startTimer) {
        isTimerStarted = true;
    }
    // Past the hidden check at least one of the two feuds is set, and the current one wins.
    const FactionFeudData* shown = currentFeud ? currentFeud.get() : previousFeud.get();
    const std::string season = shown ? Loc(shown->Name()) : std::string();
    const std::string rival = feud.curOpponentMatchup ? feud.curOpponentMatchup->factionName : std::string();
    const int finalRank = feud.GetMyFactionRank();
    if (BannerODL) {
        // The name is checked first so that a repeated Populate does not load the same background
        // again.
        if (SpriteName(BannerODL).find("FactionsFeuds_Tile_Background") == std::string::npos) {
            LoadArt("UI/Misc/FactionsFeuds_Tile_Background", BannerODL);
        }
        std::string logo;
        // The current feud's logo comes first; the previous feud's stands in when the current one
        // is absent or names no art.
        if (currentFeud && !currentFeud->battleHubOTAArt.empty()) {
            logo = currentFeud->battleHubOTAArt;
        } else if (previousFeud && !previousFeud->battleHubOTAArt.empty()) {
            logo = previousFeud->battleHubOTAArt;
        }
        if (!logo.empty() && CheckIfTextureNamesDifferent(logo, SpriteName(EventLogoODL))) {
            LoadArt(logo, EventLogoODL);
            BannerODL->gameObject()->SetActive(true);
        }
    }
    SwitchDisplayMode(CalcCurDisplayMode(), season, rival, finalRank);
}

void AllianceFactionFeudTrayScript::SwitchDisplayMode(DisplayMode mode, const std::string& seasonName,
                                                      const std::string& opponentFactionName, int finalRank) {
    // Everything optional is switched off and the message emptied first, so each case below turns
    // on only what it needs and nothing of the last mode stays behind.
    UIUtils::SetShown(timerRoot, false);
    UIUtils::SetShown(rankRoot, false);
    UIUtils::SetText(val_Message, std::string());
    UIUtils::SetText(val_Instruction, Loc("!!FF_TRAY_TAP_FOR_DETAILS"));
    currentDisplayMode = mode;
    auto message = [this](const char* key, const std::string& value) {
        UIUtils::SetText(val_Message, Engine::Format(Loc(key), value));
    };
    auto timer = [this](const char* label) {
        UIUtils::SetText(val_TimerInfo, Loc(label));
        UIUtils::SetShown(timerRoot, true);
    };
    switch (mode) {
    case Mode::COMING_SOON:
        message("!!FF_TRAY_COMING_SOON", seasonName);
        break;
    case Mode::STARTING_SOON:
        message("!!FF_TRAY_STARTING_SOON", seasonName);
        timer("!!STARTS_IN");
        break;
    case Mode::LIVE:
        message("!!FF_TRAY_LIVE", seasonName);
        timer("!!ENDS");
        break;
    case Mode::SEARCHING:
        // The searching line has no placeholder value, so it goes around the message helper and
        // its formatting.
        UIUtils::SetText(val_Message, Loc("!!FF_TRAY_SEARCHING"));
        timer("!!ELAPSED");
        break;
    case Mode::IN_PROGRESS:
        message("!!FF_TRAY_IN_PROGRESS", opponentFactionName);
        timer("!!FF_ATTACK_TIMER");
        break;
    case Mode::OVER:
        message("!!FF_TRAY_OVER", seasonName);
        UIUtils::SetShown(rankRoot, true);
        // A rank of -1 means it is not known yet. A dash stands in, and UpdateRank fills in the
        // number when it arrives.
        if (finalRank == -1) {
            UIUtils::SetText(val_Rank, "--");
            // The previous poll is stopped first, because Populate can come here repeatedly and
            // each call would otherwise leave one more routine running.
            StopRoutine(rankCo_);
            rankCo_ = StartRoutine(UpdateRank());
        } else {
            UIUtils::SetText(val_Rank, Loc("!!RANK") + " " + std::to_string(finalRank));
        }
        break;
    }
    // Logs changes only, not each refill. The separate flag is needed because loggedAs_ starts as
    // OVER, and a first mode of OVER would otherwise look already logged.
    if (!loggedMode_ || loggedAs_ != mode) {
        loggedMode_ = true;
        loggedAs_ = mode;
        Engine::Journey::Log(std::string("feud tray ") + ModeName(mode));
    }
}

// Asks the manager once a frame, writes the rank the first time it is not -1, and ends.
Engine::Routine AllianceFactionFeudTrayScript::UpdateRank() {
    while (true) {
        const int rank = Feud().GetMyFactionRank();
        if (rank != -1) {
            UIUtils::SetText(val_Rank, Loc("!!RANK") + " " + std::to_string(rank));
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

// Without a current feud the three countdowns keep their last values; the search time is read
// either way.
void AllianceFactionFeudTrayScript::RefreshSeconds() {
    const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    if (currentFeud) {
        secondsTillPrior = (currentFeud->priorTime - now).TotalSeconds();
        secondsTillStart = (currentFeud->startTime - now).TotalSeconds();
        secondsTillEnd = (currentFeud->endTime - now).TotalSeconds();
    }
    secondsSearching = Feud().searchElapsedTime();
}

void AllianceFactionFeudTrayScript::Update() {
    ++timerTick;
    // timerTick counts frames and starts level with fps, so the first eligible frame ticks at
    // once. It also keeps growing while there is no feud, so a feud that appears later is ticked
    // without delay.
    if (!currentFeud || !isTimerStarted || timerTick < fps) {
        return;
    }
    timerTick = 0;
    ReCalcFPS();
    const double oldPrior = secondsTillPrior, oldStart = secondsTillStart, oldEnd = secondsTillEnd;
    // All three at zero means they were never worked out. Going from 0 to, say, -500 on the first
    // tick would otherwise pass for a boundary just crossed.
    const bool first = oldPrior == 0 && oldStart == 0 && oldEnd == 0;
    RefreshSeconds();
    if (!first) {
        for (const auto& [before, now] : {std::pair{oldPrior, secondsTillPrior}, std::pair{oldStart, secondsTillStart},
                                          std::pair{oldEnd, secondsTillEnd}}) {
            // True on one tick for each boundary: 0.4 to -0.6 repopulates, and on the next tick
            // the earlier value is already negative.
            if (before >= 0 && now < 0) {
                Populate(false);
            }
        }
    }
    FactionFeudManager& feud = Feud();
    if (feud.curState == State::Searching) {
        UIUtils::SetText(val_Timer, Days(secondsSearching));
    } else {
        // Remembers the brawl after the matchup is cleared, so the timer stays on the brawl clock
        // until that runs out.
        if (feud.curOpponentMatchup) {
            wasInBrawl = true;
        }
        if (!feud.curOpponentMatchup && !wasInBrawl) {
            // Counts to the nearest boundary still ahead: with -100, 200 and 9000 seconds left it
            // shows 200, the time to the start.
            const double left = secondsTillPrior > 0   ? secondsTillPrior
                                : secondsTillStart > 0 ? secondsTillStart
                                : secondsTillEnd > 0   ? secondsTillEnd
                                                       : 0;
            UIUtils::SetText(val_Timer, Days(left));
        } else {
            secondsTillBrawlEnd = feud.warTimeLeftInFeud();
            // Under one second counts as finished: the timer shows zero, the flag is cleared and
            // the tray is filled again for what follows.
            if (secondsTillBrawlEnd < 1) {
                UIUtils::SetText(val_Timer, Days(0));
                wasInBrawl = false;
                Populate(false);
            } else if (val_Timer && val_Timer->gameObject()->activeInHierarchy()) {
                UIUtils::SetText(val_Timer, feud.warTimeLeftInFeudInString());
            }
        }
    }
    const DisplayMode mode = CalcCurDisplayMode();
    // Catches a mode that changed through the refreshed seconds or the manager's state without an
    // update event reaching the tray.
    if (mode != currentDisplayMode) {
        currentDisplayMode = mode;
        Populate(false);
    }
}

void AllianceFactionFeudTrayScript::ReCalcFPS() {
    const float delta = Engine::Time::deltaTime();
    // A frame of 1/60 second gives 60 frames per tick. A 2.5 second frame rounds to 0 and is
    // raised to 1, and a zero duration falls back to 30 instead of dividing by it.
    fps = delta > 0 ? std::max(1, int(std::lround(1.0 / delta))) : 30;
}

bool AllianceFactionFeudTrayScript::CheckIfTextureNamesDifferent(const std::string& a, const std::string& b) {
    return FactionFeudLeaderboardController::CheckIfTextureNamesDifferent(a, b);
}

void AllianceFactionFeudTrayScript::onClickTray() {
    // An empty routing string stands for a plain tap with no particular destination asked for.
    onClickGoToFeud(std::string());
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
}

void AllianceFactionFeudTrayScript::onClickGoToFeud(const std::string& routing) {
    if (!isShown) {
        return;
    }
    Feud().UnifiedUpdate(FactionFeudManager::ConvertRoutingStringToFlag(routing));
}
