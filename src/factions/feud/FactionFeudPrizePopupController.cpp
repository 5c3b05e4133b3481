/*
 * Fills a popup with the prize tiers of the shown feud: the first places go to fixed podium
 * objects, the later tiers to copies of a row template in a scrolling grid. OpenPopup and
 * PopulatePopupData both go through StartFill, which stops a running fill before starting
 * PopulatePopupDataCo afresh. A fill holds the input lock from its first step to its last, with
 * locked_ recording that this popup owns it. Back and OnDestroy release the lock when a fill is
 * cut short.
 */
#include "factions/feud/FactionFeudPrizePopupController.h"

#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"

#include <memory>
#include <string>
#include <utility>

#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "factions/feud/FactionFeudController.h"
#include "factions/feud/FactionFeudLeaderboardController.h"
#include "factions/feud/FactionFeudLeaderboardDataManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudTrophyDataManager.h"
#include "factions/feud/FactionFeudWarAnimsScript.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"

namespace {

FactionFeudManager& Feud() {
    return FactionFeudManager::Instance();
}

std::string Loc(const std::string& key) {
    return OrvCore::OrvLocalization::Get(key);
}

// Does nothing without an image, a path or the resource manager, so the image then keeps what it
// shows.
void LoadArt(Engine::Image* image, const std::string& path) {
    if (image && !path.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image, {}, {}, false, true, {},
                                                                              0.25f, false);
    }
}

} // namespace

// The first three titles depend on the index alone; later ones are built from the tiers' minimum
// ranks, and there i must be a valid tier index. With minimum ranks 1, 2, 3, 4 and 11, index 3
// covers the ordinals of 4 to 10, as the next tier starts at 11, and index 4 is the ordinal of 11
// followed by "+".
std::string FactionFeudPrizePopupController::TierTitle(const FactionFeudLeaderboardData& row, std::size_t i) {
    static const char* const podium[] = {"!!FF_FIRST_PLACE", "!!FF_SECOND_PLACE", "!!FF_THIRD_PLACE"};
    if (i < std::size(podium)) {
        return Loc(podium[i]);
    }
    const auto& tiers = row.tiers;
    std::string title = OrvCore::OrvLocalization::GetOrdinalNumber(tiers[i].minimumRank);
    if (i + 1 < tiers.size()) {
        title += " - " + OrvCore::OrvLocalization::GetOrdinalNumber(tiers[i + 1].minimumRank - 1);
    } else {
        title += "+";
    }
    return title + " " + Loc("!!FF_NTH_PLACE");
}

void FactionFeudPrizePopupController::Setup() {
    // The template serves only as the source for copies and stays hidden itself.
    UIUtils::SetShown(RewardScrollTemplate, false);
    PopupContentScreen::Setup();
}

Engine::Routine FactionFeudPrizePopupController::PushRoutine(InfoPtr info) {
    SetTitle(Loc("!!FF_PRIZES"), false, -1, true);
    Populate();
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void FactionFeudPrizePopupController::Back() {
    OrvCore::OrvSoundPlayer::PlayOneShot(hideSound);
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound2);
    if (UIManager::HasInstance()) {
        // The leaderboard has to be told before CloseScreen, while it is still the screen under
        // this one. Any other screen there fails the cast and is left alone.
        if (auto* under = dynamic_cast<FactionFeudLeaderboardController*>(UIManager::Instance()->UnderTopScreen())) {
            under->PreventTweens = true;
        }
    }
    // The fill stopped below never reaches its own unlock, so the lock is given back here.
    // Clearing locked_ keeps OnDestroy from unlocking a second time.
    if (locked_) {
        locked_ = false;
        InputLock::Unlock();
    }
    StopRoutine(fillCo_);
    CloseScreen();
}

// A stack cleared mid-fill destroys the popup between the fill's steps: the lock it holds would keep
// every later input refused.
void FactionFeudPrizePopupController::OnDestroy() {
    // Already false after Back or a completed fill, so the lock is released once for each time it
    // was taken.
    if (locked_) {
        locked_ = false;
        InputLock::Unlock();
    }
    PopupContentScreen::OnDestroy();
}

void FactionFeudPrizePopupController::PopulateMainFinish() {
    feudColorize();
    OpenPopup();
}

void FactionFeudPrizePopupController::feudColorize() {
    FactionFeudController::FeudColorizeGroups(FactionFeudLeaderboardController::ShownFeud(), ColorizePrimary1,
                                              ColorizePrimary2, ColorizeSecondary1, ColorizeSecondary2);
}

void FactionFeudPrizePopupController::feudColorizeArray(const std::vector<Engine::Ref<Engine::GameObject>>& group,
                                                        Engine::Color colour) {
    FactionFeudController::FeudColorizeArray(group, colour);
}

bool FactionFeudPrizePopupController::CheckIfTextureNamesDifferent(const std::string& a, const std::string& b) {
    return FactionFeudLeaderboardController::CheckIfTextureNamesDifferent(a, b);
}

void FactionFeudPrizePopupController::OpenPopup() {
    // Without a shown feud there is nothing to list, and the popup closes before a fill can take
    // the lock.
    if (!FactionFeudLeaderboardController::ShownFeud()) {
        Back();
        return;
    }
    StartFill();
    OrvCore::OrvSoundPlayer::PlayOneShot(showSound);
}

void FactionFeudPrizePopupController::PopulatePopupData() {
    StartFill();
}

void FactionFeudPrizePopupController::StartFill() {
    // Two fills at once would both add rows to the grid. A fill stopped midway leaves locked_ set,
    // and its successor takes over that lock instead of locking again.
    StopRoutine(fillCo_);
    fillCo_ = StartRoutine(PopulatePopupDataCo());
}

// The parameters are taken by value because the routine can outlive the fill step that started it;
// its frame then holds its own name and rewards.
Engine::Routine FactionFeudPrizePopupController::PopulateRewardScrollTemplate(
    Engine::Ref<Engine::GameObject> row, std::string trophyName, std::vector<std::shared_ptr<RewardEntry>> rewards,
    bool isMyRank) {
    FactionFeudLeaderboardTrophyTileScript* tile = nullptr;
    // Looks for the tile script once per frame until it is found, and gives up when the row itself
    // is gone.
    while (row && !(tile = row->GetComponentInChildren<FactionFeudLeaderboardTrophyTileScript>(true))) {
        co_await Engine::NextFrame{};
    }
    if (row && tile) {
        tile->Populate(trophyName, std::move(rewards), isMyRank);
    }
}

void FactionFeudPrizePopupController::OnClickPrizes() {
    OpenPopup();
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound2);
}

Engine::Routine FactionFeudPrizePopupController::PopulatePopupDataCo() {
    // Skipped when a stopped fill left the lock held; a second Lock would have only one Unlock to
    // match it.
    if (!locked_) {
        locked_ = true;
        InputLock::Lock();
    }
    for (auto& root : trophyRoots) {
        UIUtils::SetShown(root, false);
    }
    UIUtils::SetShown(RewardScrollTemplate, false);
    if (TrophyScrollerGrid) {
        // Walks a copy of the child list, so that destroying rows cannot disturb the loop.
        // Inactive children, such as a template kept inside the grid, are spared.
        for (Engine::Transform* child : std::vector<Engine::Transform*>(TrophyScrollerGrid->transform()->children())) {
            if (child->gameObject()->activeSelf()) {
                Engine::Object::Destroy(child->gameObject());
            }
        }
    }
    // Separates removing the old rows from adding new ones. The feud data is read only after this
    // pause, and the routine does not suspend again, so the raw row pointer below is never held
    // across a frame.
    co_await Engine::NextFrame{};

    FactionFeudManager& feud = Feud();
    if (Background2ODL) {
        const std::string art = feud.HeaderArt();
        if (!art.empty()) {
            LoadArt(Background2ODL.Get(), art);
            Background2ODL->gameObject()->SetActive(true);
        }
    }
    // Null when there is no data manager; the tier count is then 0, the podium and list stay
    // empty, and the code still runs on to the unlock.
    const FactionFeudLeaderboardData* row =
        FactionFeudLeaderboardDataManager::HasInstance()
            ? FactionFeudLeaderboardDataManager::Instance().GetShownFeudRow(feud.curFactionFeud.get(),
                                                                           feud.prevFactionFeud.get())
            : nullptr;
    myRank = feud.GetMyFactionRank();
    myRankPrizeIndex = row ? row->GetTierIndex(myRank) : -1;
    // Indexed by the tier number inside the podium branch, so kPodiumPlaces must not exceed these
    // three entries.
    const std::vector<Engine::Ref<Engine::Image>>* arts[] = {&Trophy1ODL, &Trophy2ODL, &Trophy3ODL};
    const std::size_t count = row ? row->tiers.size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& tier = row->tiers[i];
        const std::string title = TierTitle(*row, i);
        if (i < kPodiumPlaces) {
            const FactionFeudTrophyData* trophy =
                FactionFeudTrophyDataManager::HasInstance()
                    ? FactionFeudTrophyDataManager::Instance().GetData(tier.trophyReward, true)
                    : nullptr;
            // The podium flags mark the exact ranks 1 to 3 and are never hidden by a fill.
            if (myRank == int(i) + 1 && i < MyFactionFlagRoots.size()) {
                UIUtils::SetShown(MyFactionFlagRoots[i], true);
            }
            // A missing trophy record or empty art path leaves the images as they are; the place
            // is still shown, with its boost text made from an empty string.
            if (trophy && !trophy->trophyArt.empty()) {
                for (const auto& image : *arts[i]) {
                    LoadArt(image.Get(), trophy->trophyArt);
                }
            }
            if (i < trophyRoots.size()) {
                UIUtils::SetShown(trophyRoots[i], true);
                if (i < val_trophyNames.size()) {
                    UIUtils::SetText(val_trophyNames[i], title);
                }
                if (i < val_trophyInfos.size()) {
                    UIUtils::SetText(val_trophyInfos[i],
                                     FactionFeudWarAnimsScript::BoostText(trophy ? trophy->trophyBoost : std::string()));
                }
                if (auto* tile = trophyRoots[i] ? trophyRoots[i]->GetComponentInChildren<FactionFeudLeaderboardTrophyTileScript>(true)
                                                : nullptr) {
                    // The name is passed empty because the title has its own text field on the
                    // podium, and the rank mark is false because the flags above show the player's
                    // place.
                    tile->Populate(std::string(), tier.seasonEndRewards, false);
                }
            }
        } else if (RewardScrollTemplate && TrophyScrollerGrid) {
            Engine::GameObject* copy = Engine::Instantiate(RewardScrollTemplate.Get(), TrophyScrollerGrid->transform());
            // The copy is made from a hidden template and has to be switched on. Being active also
            // marks it for removal by the next fill.
            copy->SetActive(true);
            // Runs as its own routine, since waiting for the tile script here would hold up the
            // remaining tiers and the unlock.
            StartRoutine(PopulateRewardScrollTemplate(Engine::Ref<Engine::GameObject>(copy), title,
                                                      tier.seasonEndRewards, int(i) == myRankPrizeIndex));
            // Moving each copy to the end keeps the rows in tier order.
            copy->transform()->SetAsLastSibling();
        }
    }
    Engine::Journey::Log("feud prize tiers " + std::to_string(count) + " mine " +
                         (myRankPrizeIndex < 0 ? std::string("none") : std::to_string(myRankPrizeIndex)));
    if (TrophyScrollerGrid) {
        // Only y is reset, which returns the list to its starting height after earlier scrolling;
        // x and z keep their values.
        const Engine::Vector3 at = TrophyScrollerGrid->transform()->localPosition();
        TrophyScrollerGrid->transform()->SetLocalPosition({at.x, 0, at.z});
    }
    if (locked_) {
        locked_ = false;
        InputLock::Unlock();
    }
}
