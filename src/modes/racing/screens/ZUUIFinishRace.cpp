/*
 * Takes a finished race from its result to the way out: it ranks the racers, shows the win or lose
 * side, plays the reward sequence and sends the player on. SetRace and SetInitialCharacterStats
 * store what Show reads, so they come first. A loss gets its result rows at once; a win runs
 * through routines to ShowRewards, which waits for the end reply, steps through experience,
 * level-up, reward tiles, unlocks, trophy and war score, and ends in ShowButtons. A pressed button
 * goes through StartAction, RewardFlyoutCo and RunAction to Leave or an in-place restart. The
 * routines share the tile list, the landing counter and the load counter of the turntable kart.
 */
#include "modes/racing/screens/ZUUIFinishRace.h"

#include <algorithm>
#include <array>
#include <limits>
#include <tuple>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvMusicController.h"
#include "core/StackCountManager.h"
#include "engine/components/ParticleEffect.h"
#include "engine/ui/Graphic.h"
#include "ui/widgets/StackBubbleSpawner.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/GotoFrontEnd.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "navigation/DeepLinkHooks.h"
#include "modes/racing/frontend/FrontEndRacingGameVehicle.h"
#include "modes/racing/frontend/TurntableKart.h"
#include "modes/racing/kart/CarODBManager.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"
#include "roster/racers/RacingCharacterItem.h"
#include "modes/racing/scoring/RacingBattleStats.h"
#include "modes/racing/screens/FinishScreenWidgets.h"
#include "modes/racing/screens/ScreenParts.h"
#include "modes/racing/screens/ZUUIRaceSelectTile.h"
#include "session/PlayerInfoScript.h"
#include "gear/economy/RewardEntry.h"
#include "session/economy/RewardManager.h"
#include "session/tiles/ItemTileScript.h"
#include "teams/PostMatchDefeatCharacterTileScript.h"
#include "teams/PostMatchUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "teams/postmatch/PostMatchWarScoreRewardsScript.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/input/InputLock.h"

namespace {
// An on-demand loose texture into the image, faded in (nothing without a path or a loader).
void LoadArt(const Engine::Ref<Engine::Image>& image, const std::string& path) {
    if (!image || path.empty() || !OrvCore::OrvResourceManager::HasInstance()) {
        return;
    }
    OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image.Get(), {}, {}, false, true,
                                                                           {}, 0.25f);
}

using ScreenParts::SetLabel;
using ScreenParts::SetShown;
// A race without a quest counts as 0, so callers need no null check. Any other value withholds the
// karts and home buttons and skips the tile flight; exactly 1 also sends Continue to the main
// menu.
int ForceToMainMenu(const QuestData* quest) {
    return quest ? quest->ForceToMainMenu() : 0;
}
void SetCameraOn(const Engine::Ref<Engine::Camera>& camera, bool on) {
    if (camera) {
        camera->SetEnabled(on);
    }
}
} // namespace

// Reads the reply from shared state without blocking, so ShowRewards can call it once a frame. The
// error code is tested before the received flag: a refused end stops the wait even if no reply
// ever came in.
FinishRaceResult ZUUIFinishRace::ReadEndReply() {
    FinishRaceResult result;
    if (PostMatchUtils::resultErrorCode) {
        result.state = FinishRaceResult::State::Failed;
        return result;
    }
    if (!PostMatchUtils::resultReceived) {
        return result;
    }
    result.state = FinishRaceResult::State::Received;
    if (const auto& progress = RewardManager::CharacterProgress()) {
        // Level and Xp are filled independently. A key that is absent or holds no number leaves
        // its field empty, and ShowRewards then falls back to the value from before the race.
        for (auto [key, out] : {std::pair{"Level", &result.level}, std::pair{"Xp", &result.xp}}) {
            if (const auto* value = progress->if_contains(key); value && value->is_number()) {
                *out = value->to_number<int>();
            }
        }
    }
    if (const auto& rewards = RewardManager::CurrentQuestRewards()) {
        for (const auto& entry : rewards->GetAllRewards()) {
            // Null entries are dropped; the rest keep their order and are not merged here.
            // Repeated soft currency is summed later, in RewardTilesFor.
            if (entry) {
                result.rewards.emplace_back(entry->GetItemID(), entry->Amount);
            }
        }
    }
    return result;
}

// Turns a place counted from 0 into a localization key: 0 gives "!!1ST", 2 gives "!!3RD", 6 gives
// "!!7TH". The range check keeps the index inside the seven keys and falls back to the first.
std::string ZUUIFinishRace::PlaceKey(int place) {
    static const std::array<const char*, 7> keys = {"!!1ST", "!!2ND", "!!3RD", "!!4TH",
                                                    "!!5TH", "!!6TH", "!!7TH"};
    return place >= 0 && place < int(keys.size()) ? keys[std::size_t(place)] : keys[0];
}

// Turns raw rewards into the tiles to show, with soft currency merged into one tile after the
// other items and the race's drops last. For example {A 1, SoftCurrency 100, XP_Character_1 30,
// SoftCurrency 50} with 3 drops in a PVP race gives A 1, SoftCurrency 150, then the drops tile
// with 3. Outside PVP the drops get no tile, and a soft currency sum below 1 gets none either.
std::vector<std::pair<std::string, int>>
ZUUIFinishRace::RewardTilesFor(const std::vector<std::pair<std::string, int>>& rewards, int drops, bool pvp) {
    std::vector<std::pair<std::string, int>> out;
    std::string softItem;
    int soft = 0;
    for (const auto& [item, amount] : rewards) {
        if (item == "XP_Character_1") {
            continue;
        }
        if (item == "SoftCurrency") {
            soft += amount;
            softItem = item;
            continue;
        }
        out.emplace_back(item, amount);
    }
    if (soft >= 1) {
        out.emplace_back(softItem, soft);
    }
    if (drops >= 1 && pvp) {
        out.emplace_back(kDropsTileName, drops);
    }
    return out;
}

// Must run before Show, which sorts this order, titles the screen from the quest and compares the
// time with the best one. The order may come in unsorted. The quest may be null, and its identity
// matters: later steps compare the pointer with the frontier quest and with the league's last
// quest.
void ZUUIFinishRace::SetRace(MatchMode matchMode, const QuestData* activeQuest,
                             std::vector<RaceOrderTile> order, float elapsedTime, bool replaying) {
    matchMode_ = matchMode;
    activeQuest_ = activeQuest;
    raceOrderTiles = std::move(order);
    elapsedTime_ = elapsedTime;
    replayingLevel = replaying;
}

// Makes the screen invisible without destroying it, so the in-place retry can show it again.
// Result rows and reward tiles stay until the next Show clears them.
void ZUUIFinishRace::Hide() {
    if (alphagroup) {
        alphagroup->SetAlpha(0);
    }
    SetShown(winRoot, false);
    SetShown(loseRoot, false);
}

bool ZUUIFinishRace::IsShown() const {
    // Either side counts: a lost race shows only the lose side.
    return (winRoot && winRoot->activeInHierarchy()) || (loseRoot && loseRoot->activeInHierarchy());
}

// Keeps the racer's state from before the race. ShowRewards measures the reply against it to
// decide whether the experience tile and the level-up play, and uses it in place of values the
// reply lacks.
void ZUUIFinishRace::SetInitialCharacterStats(int level, int xp, int ovr,
                                              std::vector<CharacterStatsData> characterDatas) {
    startingLevel = level;
    startingXP = xp;
    startingOVR = ovr;
    startingStats = std::move(characterDatas);
}

// Sorts by distance, farthest first, so that an entry's index becomes its place. The sort is
// stable: distances 900, 1200, 900 give 1200, then the two 900s in the order they were handed in,
// so a tie does not swap racers.
void ZUUIFinishRace::DetermineRaceFinishOrder() {
    std::stable_sort(raceOrderTiles.begin(), raceOrderTiles.end(),
                     [](const RaceOrderTile& a, const RaceOrderTile& b) {
                         return a.travelledDistance > b.travelledDistance;
                     });
}

// Adds one row per racer under the chosen side's parent. It relies on DetermineRaceFinishOrder
// having run, since the place label comes from the index. A row that cannot be made is skipped
// without shifting the places of those after it.
void ZUUIFinishRace::ShowRaceResults(bool win) {
    const auto& parent = win ? resultParent : lostResultParent;
    if (!parent) {
        return;
    }
    for (std::size_t p = 0; p < raceOrderTiles.size(); ++p) {
        const RaceOrderTile& entry = raceOrderTiles[p];
        // The player's row uses firstPlaceTilePrefab whatever place the player took; the other
        // racers use resultTilePrefab.
        const auto& prefab = entry.isPlayer ? firstPlaceTilePrefab : resultTilePrefab;
        auto* row = prefab ? Engine::Instantiate(prefab.Get(), parent->transform()) : nullptr;
        if (!row) {
            continue;
        }
        // The race meter's portrait of the racer's look, when its row has a portrait at all.
        const CharacterData* form = entry.racer ? entry.racer->Form : nullptr;
        const SkinVisualData* look = entry.racer ? entry.racer->EquipedSkinVisual : nullptr;
        if (form && !form->PortraitTexture().empty() && look && look->PortraitIcon() && !look->PortraitIcon()->empty()) {
            LoadArt(row->racerIcon, "UI/RaceMeter/" + *look->PortraitIcon());
        }
        SetLabel(row->racerName,
                 entry.racer ? OrvCore::OrvLocalization::Get(entry.racer->Name()) : std::string());
        SetLabel(row->placeText, OrvCore::OrvLocalization::Get(PlaceKey(int(p))));
        // Switched on explicitly, so the row shows even if its template is kept inactive. It is
        // then remembered for ClearEarlierShowing to remove.
        row->gameObject()->SetActive(true);
        resultRows_.emplace_back(row->gameObject());
    }
}

// Makes the screen reusable, as after a PVP retry in the same scene. Without it the old rows and
// tiles would stand beside the new ones.
void ZUUIFinishRace::ClearEarlierShowing() {
    adRewardsShowing_ = false;
    for (const auto& row : resultRows_) {
        if (row) {
            // Detached at once: the new rows are counted and ordered under the same parent.
            row->transform()->SetParent(nullptr);
            Engine::Object::Destroy(row.Get());
        }
    }
    resultRows_.clear();
    for (const auto& tile : rewardTiles) {
        if (tile) {
            tile->transform()->SetParent(nullptr);
            Engine::Object::Destroy(tile->gameObject());
        }
    }
    rewardTiles.clear();
    // RewardFlyoutCo waits until this counter reaches the number of tiles it launched. With 4 left
    // over from an earlier showing, a flight of 3 would count as landed before it began.
    numRewardFlyoutsComplete = 0;
}

// Starts one showing of the screen and returns at once; the timed parts run in routines. Just one
// path leads to the rewards on a win: the show tween's callback or a direct start in PVP, the star
// meter in other modes.
void ZUUIFinishRace::Show(bool win, int comboStreak, int starRating, int drops,
                          const std::string& dropCurrency, int score_, std::vector<int> thresholds) {
    (void)comboStreak;
    (void)dropCurrency;
    // Has to precede everything below, because ShowRaceResults and the reward routines append to
    // the lists it empties.
    ClearEarlierShowing();
    endStarRating = starRating;
    score = score_;
    wonRace = win;
    starThresholds = std::move(thresholds);
    dropsPickedUp = drops;
    // The rows take their places from this order, so it is settled before either side is shown.
    DetermineRaceFinishOrder();

    const bool pvp = matchMode_ == MatchMode::PVP;
    std::string title;
    if (pvp) {
        if (StarRating) {
            StarRating->gameObject()->SetActive(false);
        }
    } else if (activeQuest_) {
        const LeagueData* league = activeQuest_->League();
        // A league outside any book has no book name: the level name alone, not ": name".
        const std::string book = league ? OrvCore::OrvLocalization::Get(league->BookName) : std::string();
        const std::string level = OrvCore::OrvLocalization::Get(activeQuest_->LevelName());
        title = book.empty() ? level : book + ": " + level;
        const float bestTime =
            std::get<2>(RacingBattle::RacingBattleStatsExtensions::GetQuestScore(activeQuest_));
        // A best time of the largest float stands for no earlier time, so a first finish counts as
        // a record. Against a best of 63.0, a time of 61.2 shows the mark; 63.0 or 64.0 hides it.
        SetShown(newRecordObj, elapsedTime_ < bestTime || bestTime >= std::numeric_limits<float>::max());
    }
    if (!win && !pvp && StarRating) {
        StarRating->gameObject()->SetActive(false);
    }
    SetLabel(raceNameLabel, title);
    if (alphagroup) {
        alphagroup->SetAlpha(1);
    }
    // The race music stops here, before PlayMusicCo plays its jingle, so that the two do not sound
    // together.
    if (auto* music = OrvCore::ZUMusicController::Instance()) {
        music->StopMusic(true);
    }
    StartRoutine(PlayMusicCo(win), "PlayMusic");

    // The losing side starts neither the star meter nor ShowRewards, so its rows appear right away
    // and no end reply is awaited. Try again is offered outside PVP.
    if (!win) {
        ShowRaceResults(false);
        SetShown(tryAgainButtObj, !pvp);
        if (showLose) {
            showLose->Play();
        } else {
            SetShown(loseRoot, true);
        }
        if (kartsButtonLoseStackSpawner) {
            kartsButtonLoseStackSpawner->SetCount(StackCountManager::Instance().Get(StackCountType::Stack_Roster), true);
        }
        if (defeatParticlePrefab) {
            StartRoutine(ShowBannerParticle(false));
        }
    } else {
        // The callback may fire after the screen is gone. It therefore holds a Ref, which it tests
        // first, and not a bare this.
        Engine::Ref<ZUUIFinishRace> self(this);
        auto startRewards = [self] {
            if (self) {
                self->StartRoutine(self->ShowRewards());
            }
        };
        // In PVP there is no star meter, so the rewards hang on the tween's callback. In other
        // modes the tween plays without one, and StarMeterAfterDelay starts the rewards later.
        if (showWin) {
            if (pvp) {
                showWin->PlayWithCallback(startRewards, true);
            } else {
                showWin->Play();
                StartRoutine(StarMeterAfterDelay());
            }
        } else {
            // Without a show tween the win side simply appears and the rewards begin at once.
            SetShown(winRoot, true);
            if (pvp) {
                startRewards();
            } else {
                StartRoutine(StarMeterAfterDelay());
            }
        }
        if (victoryParticlePrefab) {
            StartRoutine(ShowBannerParticle(true));
        }
    }
    // Three decimals, so 61.5 reads "61.500". The labels are filled after either outcome.
    const std::string time = Engine::ToString(elapsedTime_, "F3");
    for (const auto& label : timeText) {
        SetLabel(label, time);
    }
}

// Waits out the jingle's own length before the results playlist begins, so they do not overlap.
// Without a clip for this outcome the playlist starts at once.
Engine::Routine ZUUIFinishRace::PlayMusicCo(bool won) {
    const std::shared_ptr<Engine::AudioClip>& jingle = won ? winMusic : loseMusic;
    if (jingle) {
        OrvCore::OrvSoundPlayer::PlayOneShot(jingle);
        co_await Engine::WaitForSeconds{jingle->length};
    }
    if (auto* music = OrvCore::ZUMusicController::Instance()) {
        music->StartPlayListMusic("RaceResults", true, OrvCore::FadeMode::None, -1);
    }
}

// Plays the banner effect after the delay of its outcome, under its own parent or, lacking one,
// under the screen itself. Show starts this routine only when the outcome's prefab is set, so the
// banner's win sound depends on the victory prefab too.
Engine::Routine ZUUIFinishRace::ShowBannerParticle(bool win) {
    co_await Engine::WaitForSeconds{win ? victoryParticleDelay : defeatParticleDelay};
    const auto& prefab = win ? victoryParticlePrefab : defeatParticlePrefab;
    const auto& parent = win ? victoryParticleParent : defeatParticleParent;
    if (prefab) {
        Engine::GameObject* effect = Engine::Instantiate(prefab.Get(), parent ? parent->transform() : transform());
        for (Engine::ParticleEffect* particles : effect->GetComponentsInChildren<Engine::ParticleEffect>(true)) {
            particles->Play();
        }
    }
    if (win && bannerWinSound) {
        OrvCore::OrvSoundPlayer::PlayOneShot(bannerWinSound);
    }
}

// Bridges the win banner and the rewards. The 2.75 seconds are fixed and not tied to the length of
// showWin, so a longer or shorter tween needs this number looked at as well.
Engine::Routine ZUUIFinishRace::StarMeterAfterDelay() {
    co_await Engine::WaitForSeconds{2.75f};
    Engine::Ref<ZUUIFinishRace> self(this);
    auto startRewards = [self] {
        if (self) {
            self->StartRoutine(self->ShowRewards());
        }
    };
    // The star meter receives the start of the rewards as its callback. Without a meter the
    // rewards start directly, or the win would stop here with no buttons.
    if (StarRating) {
        StarRating->Populate(endStarRating, score, starThresholds, startRewards);
    } else {
        startRewards();
    }
}

// The reward sequence of a won race, one step after another, each awaited before the next. Both of
// its exits go through ShowButtons, and a step whose widget is missing is passed over, so a sparse
// layout still reaches the buttons.
Engine::Routine ZUUIFinishRace::ShowRewards() {
    FinishRaceResult result;
    // The end reply can be refused or lost: the wait ends then, so the player is never left
    // without a way out of the race.
    for (;;) {
        // ResultReader, when set, takes the place of ReadEndReply. Either one is asked once per
        // frame until it reports something other than Waiting.
        result = ResultReader ? ResultReader() : ReadEndReply();
        if (result.state != FinishRaceResult::State::Waiting) {
            break;
        }
        co_await Engine::NextFrame{};
    }
    std::shared_ptr<CharacterItem> winner;
    // The player's own racer. It may stay null, and then the experience tile and the level-up are
    // left out while the other steps go on.
    for (const auto& entry : raceOrderTiles) {
        if (entry.isPlayer) {
            winner = entry.racer;
        }
    }
    // A failed reply still shows the placings, which come from the race itself. Everything that
    // depends on the reply is skipped, along with the unlocks, the trophy and the war score.
    if (result.state == FinishRaceResult::State::Failed) {
        ShowRaceResults(true);
        ShowButtons();
        co_return;
    }
    const int oldLevel = startingLevel, oldXP = startingXP;
    // A value the reply lacks counts as unchanged. Starting at level 4 with 120 experience, a
    // reply with just Xp 180 animates 120 to 180 and plays no level-up.
    const int newLevel = result.level.value_or(oldLevel), newXP = result.xp.value_or(oldXP);
    ShowRaceResults(true);
    co_await Engine::WaitForSeconds{1.0f};

    Engine::Journey::Log("finish xp " + std::to_string(oldXP) + "->" + std::to_string(newXP) + " level " +
                         std::to_string(oldLevel) + "->" + std::to_string(newLevel));
    SetShown(XPTileParent, newXP > oldXP);
    Engine::Ref<PostMatchDefeatCharacterTileScript> xpTile;
    if (newXP > oldXP && charXPTile && XPTileParent && winner) {
        xpTile.Reset(Engine::Instantiate(charXPTile.Get(), XPTileParent->transform()));
        xpTile->transform()->SetLocalPosition(Engine::Vector3(0, 0, 0));
        xpTile->Populate(winner, oldLevel, newLevel, oldXP, newXP);
        xpTile->AnimateExpBar();
        // The tile is tested again each frame: should it be destroyed during the animation, the
        // wait ends with it.
        while (xpTile && xpTile->isAnimating()) {
            co_await Engine::NextFrame{};
        }
    }

    if (newLevel > oldLevel && levelUpDisplay && winner) {
        co_await Engine::WaitForSeconds{1.0f};
        LoadCarForLevelUp(winner);
        // PlaceCar marks the load as done on failure too, so this wait also ends without a kart.
        // loadedVehicleParent is then empty, the camera stays off and the level-up display plays
        // alone.
        while (!CarLoadDone()) {
            co_await Engine::NextFrame{};
        }
        if (loadedVehicleParent) {
            loadedVehicleParent->transform()->SetLocalScale(carScale);
        }
        SetCameraOn(vehicleCamera, bool(loadedVehicleParent));
        levelUpDisplay->SetInitialValues(winner, startingLevel, startingOVR, startingStats);
        levelUpDisplay->PlayLevelUp(newLevel);
        if (xpTile) {
            xpTile->ShowPortraitHighlight(false);
        }
        co_await Engine::WaitForSeconds{0.3f};
        if (loadedVehicleParent) {
            loadedVehicleParent->PlayeLevelUpAnimation();
        }
        while (levelUpDisplay && levelUpDisplay->isAnimating) {
            co_await Engine::NextFrame{};
        }
        // Frees the turntable before the unlocks below, which put their own karts on the same
        // spot.
        UnloadCar();
        SetCameraOn(vehicleCamera, false);
        if (xpTile) {
            xpTile->ShowPortraitHighlight(true);
        }
        co_await Engine::WaitForSeconds{0.5f};
    }

    // The tiles are first made together, each with its main root hidden; the loop after this one
    // reveals them one by one.
    for (const auto& [item, amount] :
         RewardTilesFor(result.rewards, dropsPickedUp, matchMode_ == MatchMode::PVP)) {
        Engine::Journey::Log("finish reward " + item + " " + std::to_string(amount));
        MakeRewardTile(item, amount);
    }
    co_await Engine::WaitForSeconds{0.05f};
    // This loop suspends between tiles while it holds its position in rewardTiles, so nothing may
    // add to or clear that list until it is through. The video's tiles come later, once
    // ShowButtons has made the offer live.
    for (const auto& tile : rewardTiles) {
        if (tile && tile->RevealRewardFrameTween) {
            tile->RevealRewardFrameTween->Play();
        }
        if (rewardItemSound) {
            OrvCore::OrvSoundPlayer::PlayOneShot(rewardItemSound);
        }
        co_await Engine::WaitForSeconds{0.15f};
    }
    co_await Engine::WaitForSeconds{0.3f};

    if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        QFPlayerData& player = *PlayerInfoScript::Instance()->SaveData.PlayerData;
        player.CheckForUnlockableParts();
        for (const std::string& id : player.CheckForUnlockableCharacters(true)) {
            if (!CharacterDataManager::HasInstance() || !CharacterDataManager::Instance().GetData(id, true)) {
                continue; // an id without a row shows nothing
            }
            auto unlocked = CharacterItem::Create();
            unlocked->Populate(id, 0);
            if (!std::dynamic_pointer_cast<RacingCharacterItem>(unlocked)) {
                continue; // nor does one that cannot race
            }
            // Logged before the display is looked for, so the unlock is on record even in a layout
            // without unlockDisplay.
            Engine::Journey::Log("finish unlock " + id);
            if (!unlockDisplay) {
                continue;
            }
            // Each unlock is loaded, shown and unloaded before the next begins, because there is
            // one turntable and one load counter for all of them.
            LoadCarForLevelUp(unlocked);
            while (!CarLoadDone()) {
                co_await Engine::NextFrame{};
            }
            SetCameraOn(vehicleCamera, bool(loadedVehicleParent));
            unlockDisplay->ShowUnlock(*unlocked);
            co_await Engine::WaitForSeconds{0.3f};
            if (loadedVehicleParent) {
                loadedVehicleParent->PlayEvoAnimation();
            }
            while (unlockDisplay && unlockDisplay->IsShowingUnlock()) {
                co_await Engine::NextFrame{};
            }
            UnloadCar();
            SetCameraOn(vehicleCamera, false);
            co_await Engine::WaitForSeconds{0.5f};
        }
    }

    // The label follows what Continue will do in RunAction. It becomes "!!REPLAY" for a replayed
    // campaign race whose quest has a ForceToMainMenu of 0, since Continue then leads back to that
    // race's pre-race screen. The two quests named below keep "!!CONTINUE".
    std::string label = "!!CONTINUE";
    if (matchMode_ != MatchMode::PVP && activeQuest_) {
        if (activeQuest_->ID() == "Q_B1_CH1_N3") {
            TutorialHooks::StartTutorialBlock("Race3Finish", false);
        } else if (activeQuest_->ID() != "Q_B1_CH1_N2") {
            if (!replayingLevel || ForceToMainMenu(activeQuest_) != 0) {
                // The race just won still being the frontier means there is no later one to go on
                // to. Continue uses the same test to choose the main menu.
                if (ZUUIRaceSelectTile::FindFrontierQuest() == activeQuest_ &&
                    !TutorialHooks::IsBlockComplete("CompletePVE")) {
                    TutorialHooks::StartTutorialBlock("CompletePVE", false);
                }
            } else {
                label = "!!REPLAY";
            }
        }
    }
    SetLabel(continueButtonLabel, OrvCore::OrvLocalization::Get(label));

    // The league's last race, won for the first time, gives its trophy.
    const LeagueData* league = activeQuest_ ? activeQuest_->League() : nullptr;
    // The last quest is recognized by pointer, so activeQuest_ must be the very object the league
    // lists, not a copy of it.
    if (matchMode_ != MatchMode::PVP && !replayingLevel && league && !league->Quests.empty() &&
        league->Quests.back() == activeQuest_) {
        co_await Engine::WaitForSeconds{1.0f};
        LoadArt(trophyImage, league->LeagueArt.value_or(""));
        showTrophy = true;
        SetShown(trophyPresentation, true);
        // The sequence holds here until showTrophy is cleared; the war score panel and the buttons
        // come only after that.
        while (showTrophy) {
            co_await Engine::NextFrame{};
        }
        SetShown(trophyPresentation, false);
    }
    if (matchMode_ == MatchMode::FF) {
        // A feud race's result is the war score it earned the faction: its panel comes first.
        if (!warScoreRoot) {
            // The panel's holder is made once and reused by later showings.
            warScoreRoot.Reset(ScreenLayout::Box("WarScore", gameObject()->transform(), {0, -260}, {1000, 520}));
        }
        Engine::Ref<PostMatchWarScoreRewardsScript> panel(
            PostMatchWarScoreRewardsScript::CreatePostMatchWarScoreRewards(warScoreRoot->transform()));
        if (panel) {
            panel->Populate(PostMatchUtils::matchWarScore, PostMatchUtils::ScoreBreakdown());
        }
        Engine::Journey::Log("postmatch war score " +
                             (PostMatchUtils::matchWarScore ? std::to_string(*PostMatchUtils::matchWarScore)
                                                            : std::string("none")));
        if (panel) {
            // Awaiting the reveal keeps the buttons back until the panel has finished.
            co_await StartRoutine(panel->RevealSequence());
        }
    }
    ShowButtons();
}

// Starts loading a kart for the turntable and returns; the caller polls CarLoadDone. Each load
// carries a number, so a late answer to an abandoned load can be told apart. With carLoad_ at 4,
// UnloadCar makes it 5 and this load becomes 6; a second call makes it 8, and the answer carrying
// 6 is then turned away.
void ZUUIFinishRace::LoadCarForLevelUp(std::shared_ptr<CharacterItem> character) {
    UnloadCar();
    carLoadDone_ = false;
    Engine::Transform* turntable = carSpawnPoint ? carSpawnPoint->transform() : transform();
    turntable->SetRotation(Engine::Quaternion::Euler(carRotation));
    const int load = ++carLoad_;
    // Taken now because character is moved into the loader below, and PlaceCar needs the id for
    // its log even when the load fails.
    const std::string id = character ? character->ID : std::string();
    Engine::Ref<ZUUIFinishRace> self(this);
    // Set before the load starts, so that UnloadCar releases the bundles even if the load is
    // dropped halfway.
    carBundlesLoaded_ = true;
    StartRoutine(CarODBManager::Instance()->LoadCarAndPartsCo(
        std::move(character), false, nullptr,
        [self, load, id](const std::shared_ptr<CharacterItem>& loaded, const std::vector<Engine::GameObject*>& objects) {
            if (!self || load != self->carLoad_) {
                // An outdated load still delivers objects, and nobody else takes them. Destroying
                // those without a parent is enough, as children go with the object they hang on.
                for (Engine::GameObject* object : objects) {
                    if (object && !object->transform()->parent()) {
                        Engine::Object::Destroy(object);
                    }
                }
                return;
            }
            self->PlaceCar(loaded, id, objects);
        }));
}

// Receives the current load's objects; outdated ones never get here. The first object is taken as
// the kart model, and the whole list goes on to TurntableKart::Place.
void ZUUIFinishRace::PlaceCar(const std::shared_ptr<CharacterItem>& character, const std::string& id,
                              const std::vector<Engine::GameObject*>& objects) {
    // Set before the early return below, because ShowRewards waits on it whether or not there is a
    // kart to show.
    carLoadDone_ = true;
    Engine::GameObject* model = objects.empty() ? nullptr : objects.front();
    if (!model || !character) {
        // The kart cannot be had: the sequence goes on without it.
        Engine::Journey::Log("finish turntable " + id + " failed");
        return;
    }
    Engine::Transform* turntable = carSpawnPoint ? carSpawnPoint->transform() : transform();
    loadedCarModel.Reset(model);
    if (auto* references = model->GetComponentInChildren<ZUProto::RacingGameVehicleReferences>(true)) {
        references->size = ZUProto::FrontEndCarSize::RaceSceneSize;
    }
    ZUProto::FrontEndRacingGameVehicle* carrier =
        TurntableKart::Place(turntable, character, objects, ParentVehiclePrefab.Get(), "Kart_" + id,
                             carOverrideController.Get(), charOverrideController.Get());
    loadedVehicleParent.Reset(carrier);
    Engine::Journey::Log("finish turntable " + id + " parts=" + TurntableKart::FittedPartKinds(*carrier));
}

// Takes the kart off the turntable and cancels a load still under way: raising the counter makes
// that load's callback see an outdated number. With nothing loaded, the call does no more than
// raise the counter.
void ZUUIFinishRace::UnloadCar() {
    ++carLoad_;
    // Read before the references are reset, so the log line appears only when a kart was really
    // there.
    const bool shown = loadedVehicleParent || loadedCarModel;
    // The carrier holds the kart model; a model no carrier took goes by itself.
    if (loadedVehicleParent) {
        Engine::Object::Destroy(loadedVehicleParent->gameObject());
    } else if (loadedCarModel) {
        Engine::Object::Destroy(loadedCarModel.Get());
    }
    loadedVehicleParent.Reset(nullptr);
    loadedCarModel.Reset();
    // The flag pairs one release with one load, so repeated calls do not release the bundles
    // twice.
    if (carBundlesLoaded_) {
        TurntableKart::ReleaseBundles();
        carBundlesLoaded_ = false;
    }
    if (shown) {
        Engine::Journey::Log("finish turntable off");
    }
}

// Makes a tile in the prize grid and adds it to rewardTiles, which is what RewardFlyoutCo later
// sends flying and ClearEarlierShowing removes. It returns null when there is no grid or no tile,
// so callers check the result.
ItemTileScript* ZUUIFinishRace::MakeRewardTile(const std::string& item, int amount) {
    ItemTileScript* tile = prizeGrid ? ItemTileScript::CreateItemTile(prizeGrid->transform()) : nullptr;
    if (!tile) {
        return nullptr;
    }
    tile->gameObject()->name = item;
    tile->transform()->SetLocalScale(Engine::Vector3(0.7f, 0.7f, 0.7f));
    tile->Populate(item, ItemNumberOrientation::RewardFrame, amount);
    if (item == kDropsTileName && dropsPickedUpSprite) {
        // The drops are no item of the tables: the tile shows their own icon with the count.
        tile->Populate(item, dropsPickedUpSprite, amount, ItemNumberOrientation::RewardFrame);
    }
    // The tile starts hidden; the caller plays its RevealRewardFrameTween when its turn comes.
    SetShown(tile->mainRoot, false);
    rewardTiles.emplace_back(tile);
    return tile;
}

void ZUUIFinishRace::SetAdButtonLive(bool live) {
    if (adButton) {
        adButton->SetInteractable(live);
        // A live offer wears its own image again, not the pressed one.
        auto* image = live && adButtonPressedLook_ ? adButton->GetComponent<Engine::Image>() : nullptr;
        if (image) {
            image->SetSprite(adButtonSprite_);
            adButtonPressedLook_ = false;
        }
    }
    SetShown(adButtonVFX, live);
}

// Called by each flying tile on arrival. The tween is reset first, because tiles leave 0.2 seconds
// apart and one may land while the last bump still plays. The counter rises even without a tween,
// as RewardFlyoutCo waits on it.
void ZUUIFinishRace::RewardLandedAtKart() {
    if (rewardLandTween) {
        rewardLandTween->StopAndReset();
        rewardLandTween->Play();
    }
    ++numRewardFlyoutsComplete;
}

// Starts the video offer. A second press while a video runs is ignored, and so is a press once the
// player has begun to leave.
void ZUUIFinishRace::ShowAd() {
    if (adWatch_.Running() || flyoutRunning_) {
        return;
    }
    SetAdButtonLive(false);
    if (auto* image = adButton && disabledButton ? adButton->GetComponent<Engine::Image>() : nullptr) {
        // The button's own sprite is saved just once. Saving it again while the pressed look is on
        // would store the disabled image as the original.
        if (!adButtonPressedLook_) {
            adButtonSprite_ = image->sprite();
            adButtonPressedLook_ = true;
        }
        image->SetSprite(disabledButton);
    }
    Engine::Ref<ZUUIFinishRace> self(this);
    // If no video could be started, the button is turned live again, which also brings back the
    // sprite replaced above.
    if (!adWatch_.Show(QFAdsPlacementType::PostRace, [self](bool watched) {
            if (self) {
                self->OnAdShown(watched);
            }
        })) {
        SetAdButtonLive(true);
    }
}

// Ends the video offer. After a watched video the button stays off; after an unfinished one it is
// live again and may be pressed once more.
void ZUUIFinishRace::OnAdShown(bool watched) {
    if (!watched) {
        // Nothing earned: the offer stands.
        SetAdButtonLive(true);
        return;
    }
    SetShown(adWatchMessageHolder, true);
    RaceAdverts::RecordAdView(QFAdsPlacementType::PostRace);
    Engine::Journey::Log("finish ad PostRace shown");
    StartRoutine(ShowAdRewards());
}

Engine::Routine ZUUIFinishRace::ShowAdRewards() {
    // While this is set, RewardFlyoutCo holds off launching. Without it, a player leaving during
    // the loop would see the later tiles left out of the flight.
    adRewardsShowing_ = true;
    for (const RewardEntry& reward : RaceAdverts::Rewards(QFAdsPlacementType::PostRace)) {
        const std::string item = reward.GetItemID();
        Engine::Journey::Log("finish ad PostRace reward " + item + " " + std::to_string(reward.Amount));
        ItemTileScript* tile = MakeRewardTile(item, reward.Amount);
        if (tile && tile->RevealRewardFrameTween) {
            tile->RevealRewardFrameTween->Play();
        }
        if (rewardItemSound) {
            OrvCore::OrvSoundPlayer::PlayOneShot(rewardItemSound);
        }
        co_await Engine::WaitForSeconds{0.15f};
    }
    adRewardsShowing_ = false;
}

// The last step of a won race, after the full sequence or after a failed reply. A quest with a
// nonzero ForceToMainMenu gets Continue without the karts and home buttons, which steers the
// player to one way out.
void ZUUIFinishRace::ShowButtons() {
    SetShown(continueButtObj, true);
    // The video offer: its row's first reward on the button, shown when a video is ready and the
    // first-run tutorial is over; the offer counts as surfaced either way.
    const std::vector<RewardEntry> adRewards = RaceAdverts::Rewards(QFAdsPlacementType::PostRace);
    SetLabel(adWatchButtonText, adRewards.empty() ? std::string() : "x " + std::to_string(adRewards.front().Amount));
    const bool offer = RaceAdverts::IsAdReady(QFAdsPlacementType::PostRace) && RaceAdverts::IsFTUEComplete();
    SetShown(watchAdButton, offer);
    SetAdButtonLive(offer);
    RaceAdverts::TrackSurfaced(QFAdsPlacementType::PostRace);
    if (ForceToMainMenu(activeQuest_) == 0) {
        SetShown(kartsButtObjwin, true);
        if (kartsButtonWinStackSpawner) {
            kartsButtonWinStackSpawner->SetCount(StackCountManager::Instance().Get(StackCountType::Stack_Roster), true);
            kartsButtonWinStackSpawner->gameObject()->SetActive(true);
        }
        SetShown(homeButtObjwin, true);
    }
    // After the fourth race the tutorial shows the racer the win unlocked.
    if (activeQuest_ && activeQuest_->ID() == "Q_B1_CH1_N4" && !TutorialHooks::IsBlockComplete("KartUnlockPostRace")) {
        TutorialHooks::StartTutorialBlock("KartUnlockPostRace", false);
    }
}

// The Continue button stands for the whole set, since ShowButtons switches it on in every case.
bool ZUUIFinishRace::ButtonsShown() const {
    return continueButtObj && continueButtObj->activeSelf();
}

// Entry point of the finish buttons. The first press wins: until its flyout is over, further
// presses are dropped, so CompleteAction cannot change under the running routine.
void ZUUIFinishRace::StartAction(FinishAction action) {
    if (flyoutRunning_) {
        return;
    }
    // Indexed by the action's numeric value, so the words must stay in the enum's order, and a new
    // action needs its word at the matching place.
    static const char* const words[] = {"", "continue", "karts", "exit", "tryagain"};
    Engine::Journey::Log(std::string("finish ") + words[int(action)]);
    CompleteAction = action;
    flyoutRunning_ = true;
    StartRoutine(RewardFlyoutCo());
}

// Flies the reward tiles to the karts button and then carries out the stored action. A lost race
// has no tiles to fly and acts at once.
Engine::Routine ZUUIFinishRace::RewardFlyoutCo() {
    if (!wonRace) {
        flyoutRunning_ = false;
        RunAction(CompleteAction);
        co_return;
    }
    InputLock::Scope lock;
    // The same test that decides in ShowButtons whether the karts button appears: without that
    // button as a target, the flight is skipped.
    if (ForceToMainMenu(activeQuest_) == 0) {
        if (prizeGrid) {
            if (auto* grid = prizeGrid->GetComponent<Engine::GridLayoutGroup>()) {
                // An active grid layout would set the tiles back into their cells while the movers
                // carry them.
                grid->SetEnabled(false);
            }
        }
        // The mover places a tile in its parent's space: the karts button's place on the screen is
        // brought into that space, whatever lies between the two.
        const Engine::Vector3 targetWorld =
            kartsButtObjwin ? kartsButtObjwin->transform()->position() : transform()->position();
        Engine::Ref<ZUUIFinishRace> self(this);
        // Every tile flies, a video's too: its tiles are still being added while it shows them.
        while (adRewardsShowing_) {
            co_await Engine::NextFrame{};
        }
        int flying = 0;
        // Goes by index and copies each reference, because the routine suspends inside the loop.
        // Only tiles really launched are counted in flying; a missing one would otherwise be
        // waited for without end.
        for (std::size_t i = 0; i < rewardTiles.size(); ++i) {
            const auto tile = rewardTiles[i];
            if (!tile) {
                continue;
            }
            auto* mover = tile->gameObject()->AddComponent<ZUUIItemTileLerp>();
            const auto from = tile->transform()->localPosition();
            Engine::Transform* space = tile->transform()->parent();
            // With an unscaled, unrotated parent at (100, 50) and the button at (400, 250), the
            // tile's target is (300, 200).
            const Engine::Vector3 target = space ? space->InverseTransformPoint(targetWorld) : targetWorld;
            mover->InitializeLerp({from.x, from.y}, {target.x, target.y}, {1, 1, 1}, {0, 0, 0}, 30, 0.5f,
                                  [self] {
                                      if (self) {
                                          self->RewardLandedAtKart();
                                      }
                                  });
            mover->StartItemMove();
            ++flying;
            if (rewardFlySound) {
                OrvCore::OrvSoundPlayer::PlayOneShot(rewardFlySound);
            }
            co_await Engine::WaitForSeconds{0.2f};
        }
        while (numRewardFlyoutsComplete < flying) {
            co_await Engine::NextFrame{};
        }
        if (rewardLandSound) {
            OrvCore::OrvSoundPlayer::PlayOneShot(rewardLandSound);
        }
        co_await Engine::WaitForSeconds{0.5f};
    }
    // Released by hand, since the scope would otherwise hold the input until the routine itself
    // ends, after the action has run.
    lock.Release();
    // Cleared before the action, because a PVP retry can show this same screen again and its
    // buttons must then respond.
    flyoutRunning_ = false;
    RunAction(CompleteAction);
}

// LeaveRace, when set, takes over the exit and receives an empty location as it is. Otherwise the
// front end is opened directly, with an empty location passed as NotSet.
void ZUUIFinishRace::Leave(std::optional<ReturnLocation> location) {
    if (LeaveRace) {
        LeaveRace(location);
    } else {
        GotoFrontEnd::To(location.value_or(ReturnLocation::NotSet));
    }
}

// Carries out the chosen way out once the flyout is over. Where a jump into the front end is
// wanted, it is prepared before Leave is called.
void ZUUIFinishRace::RunAction(FinishAction action) {
    // The race's buffs end with the race, whichever way it is left.
    if (PlayerInfoScript::HasInstance()) {
        if (auto racer = std::dynamic_pointer_cast<RacingCharacterItem>(
                PlayerInfoScript::Instance()->SaveData.ResourceData.GetCurrentCharacter())) {
            racer->ClearAssignedBuffs();
        }
    }
    const bool pvp = matchMode_ == MatchMode::PVP;
    // The campaign jumps (to the next race's league, back to this race's pre-race screen) are
    // prepared here; the deep-link code names where the front end opens and walks there.
    const auto jumpLocation = [] {
        return OrvCore::SceneFlowManager::HasInstance()
                   ? OrvCore::SceneFlowManager::Instance()->GetDeepLinkJumpLocation()
                   : ReturnLocation::NotSet;
    };
    const auto prepareLeagueJump = [](const QuestData* quest, bool openPreRace) {
        DeepLinkHooks::Links* links = DeepLinkHooks::Current();
        // With no quest or no deep-link handler nothing is prepared, and the caller still leaves
        // the race.
        if (quest && links) {
            links->JumpToPvELeague(quest->LeagueID(), quest->ID(), -1, openPreRace, nullptr);
        }
    };
    switch (action) {
    case FinishAction::Continue:
        if (pvp) {
            // Home first: the prepared jump opens the tournament through its own entry there.
            if (DeepLinkHooks::Links* links = DeepLinkHooks::Current()) {
                links->JumpToPvPTournament(std::string(), "", -1);
            }
            Leave(ReturnLocation::MainMenu);
        } else if (ForceToMainMenu(activeQuest_) == 1) {
            Leave(ReturnLocation::MainMenu);
        } else if (replayingLevel) {
            prepareLeagueJump(activeQuest_, true);
            Leave(jumpLocation());
        } else if (const QuestData* frontier = ZUUIRaceSelectTile::FindFrontierQuest(); frontier == activeQuest_) {
            Leave(ReturnLocation::MainMenu);
        } else {
            prepareLeagueJump(frontier, false);
            Leave(jumpLocation());
        }
        break;
    case FinishAction::GoToKarts: {
        // The roster opens on the player's racer once the front end has landed.
        std::shared_ptr<CharacterItem> racer;
        for (const RaceOrderTile& tile : raceOrderTiles) {
            if (tile.isPlayer && tile.racer) {
                racer = tile.racer;
            }
        }
        // Without a player's racer no roster jump is prepared, but the race is left all the same.
        if (racer) {
            if (DeepLinkHooks::Links* links = DeepLinkHooks::Current()) {
                if (pvp) {
                    links->JumpToRosterCharacterViaPVP(racer);
                } else {
                    links->JumpToRosterCharacterViaPVE(racer);
                }
            }
            Engine::Journey::Log("finish karts " + racer->ID + " via " + (pvp ? "PVP" : "PVE"));
        }
        // Leaving comes last, so the roster jump is already in place when the front end opens.
        Leave(pvp ? ReturnLocation::PVPMain : ReturnLocation::MainMenu);
        break;
    }
    case FinishAction::Exit:
        Leave(std::nullopt);
        break;
    case FinishAction::TryAgain:
        if (pvp) {
            // The same opponent again, in place.
            if (OrvCore::OrvMusicController::HasInstance()) {
                OrvCore::OrvMusicController::Instance()->RestartMusicIfNotPlaying();
            }
            // The screen is hidden before the restart, and the scene stays loaded; the next Show
            // clears what this one left behind.
            Hide();
            if (RestartRace) {
                RestartRace();
            }
        } else {
            // Outside PVP the retry leaves the scene and reopens the pre-race screen of the same
            // quest.
            prepareLeagueJump(activeQuest_, true);
            Leave(jumpLocation());
        }
        break;
    case FinishAction::None:
        break;
    }
}
