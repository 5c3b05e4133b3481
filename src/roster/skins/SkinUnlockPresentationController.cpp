/*
 * Runs the new-skin presentation as a queued screen: Show packs the ids into a ScreenInfo, and
 * PushRoutine reads them back, gives a SkinUnlockSequence its callbacks and starts the delayed
 * routine that sets it going. The sequence decides the order of events, while this screen supplies
 * the icon load, the tween, the mark update and the closing pop. Both the normal end and a tap on
 * continue reach ClosePresentation through the sequence.
 */
#include "roster/skins/SkinUnlockPresentationController.h"

#include <any>
#include <utility>

#include "characters/CharacterItem.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvResourceManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "roster/skins/NewSkinsStackManager.h"
#include "roster/skins/SkinModalController.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

const SkinData* SkinRow(const std::string& skinID) {
    return SkinDataManager::HasInstance() ? SkinDataManager::Instance().GetData(skinID, true) : nullptr;
}

// Gives an empty path when the skin has no look, or the look has no icon or a blank one, so the
// caller has a single case to test.
std::string IconPath(const SkinData& skin) {
    const SkinVisualData* look = skin.FindSkinVisual();
    if (!look || !look->SkinIcon() || look->SkinIcon()->empty()) {
        return {};
    }
    return *look->SkinIcon();
}

} // namespace

// The ids are not checked here; unknown ones are dropped when the screen is pushed. An empty list
// still queues the screen, which then closes itself after its start delay.
void SkinUnlockPresentationController::Show(const std::vector<std::string>& skinIDs, bool isAuto) {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<ScreenInfo>();
    info->Add(KEY_SKIN_IDS, skinIDs);
    info->Add(KEY_IS_AUTO, isAuto);
    UIManager::Instance()->QueuePush(kShortName, std::move(info));
}

Engine::Routine SkinUnlockPresentationController::PushRoutine(InfoPtr info) {
    skinIDs.clear();
    bool isAuto = false;
    try {
        if (info) {
            isAuto = info->TryGet<bool>(KEY_IS_AUTO);
            for (const std::string& id : info->TryGet<std::vector<std::string>>(KEY_SKIN_IDS)) {
                // The presentation reads each skin's look and group: a skin the table lacks is left out.
                if (SkinRow(id)) {
                    skinIDs.push_back(id);
                } else {
                    Engine::Debug::LogError("DATA ERROR: db_Skins has no row " + id + "; its presentation is skipped");
                }
            }
        }
    } catch (const std::bad_any_cast&) {
        // A failed cast in either read comes before any id is stored, so skinIDs is empty here.
        // The sequence is still built below, and with nothing to show it closes the screen as soon
        // as it starts.
        Engine::Debug::LogError(std::string(kShortName) + " pushed with a value of the wrong type: nothing presented");
    }

    SkinUnlockSteps steps;
    // The callbacks hold this reference and test it before use, because a load or a tween may
    // report back after the screen is gone.
    Engine::Ref<SkinUnlockPresentationController> self(this);
    steps.loadIcon = [self](const std::string& skinID, std::function<void()> arrived) {
        return self && self->LoadSkinIcon(skinID, std::move(arrived));
    };
    steps.playStartTween = [self](std::function<void()> ended) {
        if (!self) {
            return;
        }
        // The same tween plays once for each skin, so it has to be rewound before every run.
        if (self->startUnlockTween) {
            self->startUnlockTween->ResetToBeginning();
        }
        UITweenController::PlayThen(self->startUnlockTween.Get(), self.Get(), std::move(ended));
    };
    steps.unlockSkin = [](const std::string& skinID) {
        UnlockSkin(skinID);
        Engine::Journey::Log("skin presentation " + skinID);
    };
    steps.close = [self] {
        if (self) {
            self->ClosePresentation();
        }
    };
    // The sequence receives a copy of the ids, so SkinIDs() keeps answering the full list while
    // the sequence works through its own.
    sequence = std::make_shared<SkinUnlockSequence>(skinIDs, std::move(steps));
    // Started before the base push is awaited, so the delay (0.3 seconds when automatic, 0.1
    // otherwise) runs alongside that push and not after it.
    StartRoutine(StartSequence(isAuto ? kAutoStartDelay : kStartDelay), "StartSequence");
    co_await UIScreen::PushRoutine(std::move(info));
}

Engine::Routine SkinUnlockPresentationController::StartSequence(float startDelay) {
    co_await Engine::WaitForSeconds{startDelay};
    // A tap on continue during the delay has already closed the sequence. Without this test the
    // firework and the modal's shrink tween would still play for a finished presentation.
    if (!sequence || sequence->Closed()) {
        co_return;
    }
    started = true;
    sequence->Start();
    StartRoutine(FireworkBurstAfterDelay(kFireworkDelay), "FireworkBurstAfterDelay");
    if (UIManager::HasInstance()) {
        // The cast gives null when there is no such screen, and the presentation then runs without
        // the shrink.
        if (auto* modal = dynamic_cast<SkinModalController*>(UIManager::Instance()->GetScreen(SkinModalController::kShortName))) {
            modal->PlayShrinkFrameTween();
        }
    }
}

Engine::Routine SkinUnlockPresentationController::FireworkBurstAfterDelay(float delay) {
    co_await Engine::WaitForSeconds{delay};
    if (FireworkBurst) {
        FireworkBurst->SetActive(true);
    }
}

// False tells the sequence to carry on by itself, so a skin without an icon loses its picture but
// not its turn, its tween or its mark update.
bool SkinUnlockPresentationController::LoadSkinIcon(const std::string& skinID, std::function<void()> arrived) {
    const SkinData* skin = SkinRow(skinID);
    const std::string path = skin ? IconPath(*skin) : std::string();
    if (skinIcon) {
        // Pictures write the look's name across its icon, as they show no pixels.
        const SkinVisualData* look = skin ? skin->FindSkinVisual() : nullptr;
        // Set ahead of the early return below, so a look without an icon still carries its name.
        skinIcon->standInName = look ? look->SkinName() : std::string();
    }
    if (path.empty() || !skinIcon) {
        if (skin && path.empty()) {
            Engine::Debug::LogError("DATA ERROR: db_SkinVisuals has no SkinIcon for the look of skin " + skinID);
        }
        return false;
    }
    auto* loader = OrvCore::OrvResourceManager::Instance();
    if (!loader) {
        return false;
    }
    // The loader answers 0 when the image already shows the file and then never calls back.
    const int id = loader->LoadOnDemandLooseTextureToImage(
        path, skinIcon.Get(), {},
        [arrived = std::move(arrived)](const std::string&, const std::shared_ptr<Engine::Texture>&, const std::any&) {
            if (arrived) {
                arrived();
            }
        });
    return id > 0;
}

void SkinUnlockPresentationController::OnClickContinue() {
    if (!sequence) {
        return;
    }
    // If ending the tween reports back, the current skin is unlocked and the next one begins, and
    // Continue takes over from there. If it does not, Continue unlocks the current skin itself.
    // Either way no skin is unlocked twice.
    if (startUnlockTween) {
        startUnlockTween->ForceEnd();
    }
    sequence->Continue();
}

void SkinUnlockPresentationController::UnlockSkin(const std::string& skinID) {
    NewSkinsStackManager* marks = NewSkinsStackManager::Instance();
    if (!marks) {
        return;
    }
    // Done before the lookups, so the presentation counts as played even when the skin row or the
    // player's resources are missing.
    marks->SetUnlockPresentationPlayed(skinID);
    const SkinData* skin = SkinRow(skinID);
    QFResourceData* resources = Economy::Resources();
    if (!skin || !resources) {
        return;
    }
    const SkinVisualData* look = skin->FindSkinVisual();
    for (const auto& character : resources->Characters) {
        if (character && character->SSGroupID == skin->SSGroupID) {
            // The skin counts as worn by its id or by the equipped look. The test of look matters:
            // without it a racer with no equipped look would match a skin that has none, null
            // against null.
            if (character->SkinID == skinID || (look && character->EquipedSkinVisual == look)) {
                marks->Remove(skinID);
            }
            // Leaves after the first racer of the group whether or not it wears the skin, so later
            // racers of that group have no say.
            return;
        }
    }
}

void SkinUnlockPresentationController::ClosePresentation() {
    // The flag is raised before the pop is queued, so a repeated call queues no second pop.
    if (screenClosed) {
        return;
    }
    // Not through the back action: that waits for an idle screen stack and would leave the
    // presentation open, its end never heard by the screen below.
    screenClosed = true;
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePop<SkinUnlockPresentationController>();
    }
}
