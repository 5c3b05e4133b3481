#include "tutorial/narrative/NarrativeActors.h"

#include <algorithm>

#include "characters/tables/CharacterDataManager.h"
#include "content/OrvResourceManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"
#include "tutorial/narrative/NarrativeText.h"
#include "tutorial/narrative/NarrativeUIController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

UITweenController* At(const std::vector<Engine::Ref<UITweenController>>& list, int slot) {
    return slot >= 0 && slot < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(slot)].Get() : nullptr;
}

void SetAlpha(Engine::Image* image, float alpha) {
    if (image) {
        Engine::Color color = image->color();
        color.a = alpha;
        image->SetColor(color);
    }
}

} // namespace

NarrativeActors* NarrativeActors::OnDialogueScreen() {
    NarrativeUIController* screen =
        UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<NarrativeUIController>() : nullptr;
    return screen ? screen->NarrativeActors() : nullptr;
}

void NarrativeActors::Load2DPortrait(const std::string& characterId, int slot) {
    CharacterData* row =
        CharacterDataManager::HasInstance() ? CharacterDataManager::Instance().GetData(characterId, true) : nullptr;
    if (!row) {
        return;
    }
    Process2DPortrait(row->Name(), row->PortraitTextureBig(), slot);
}

void NarrativeActors::Load2DPortraitStaus(const std::string& characterName, const std::string& status, int slot) {
    Process2DPortrait(characterName, StatusPath + StatusPrefix + characterName + "_" + status, slot);
}

void NarrativeActors::Process2DPortrait(const std::string& characterName, const std::string& fileName, int slot) {
    if (slot < 0 || slot >= kSlotCount || fileName.empty() || slot >= static_cast<int>(CharacterSets.size())) {
        return;
    }
    CharacterSet& set = CharacterSets[static_cast<std::size_t>(slot)];
    CharacterSlotInfo record;
    record.Slot = slot;
    record.Index = 1 - set.index;
    record.Name = characterName;
    if (static_cast<std::size_t>(record.Index) < set.images.size()) {
        record.Image = set.images[static_cast<std::size_t>(record.Index)];
    }
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    if (!resources || !record.Image) {
        return;
    }
    // The set switches to its other image only once that image is really asked to load: a load
    // not asked for must leave the shown picture the one the next change fades out.
    set.index = record.Index;
    // The slot now belongs to this portrait: a leave still playing must not wipe it.
    ++slotGeneration[slot];
    Engine::Ref<NarrativeActors> self(this);
    const int loadId = resources->LoadOnDemandLooseTextureToImage(
        fileName, record.Image.Get(), {},
        [self, record](const std::string&, const std::shared_ptr<Engine::Texture>&, const std::any&) {
            if (NarrativeActors* stage = self.Get()) {
                stage->OnPortraitLoaded(record);
            }
        },
        false, true, {}, 0.06f);
    if (loadId == 0) {
        // The image still holds this picture from two looks ago, so no load runs and nothing
        // calls back: the portrait is shown from here, or the slot would stay on the other look.
        OnPortraitLoaded(record);
    }
}

void NarrativeActors::OnPortraitLoaded(CharacterSlotInfo record) {
    if (!record.Image) {
        return;
    }
    const int slot = record.Slot;
    slotInfo[slot] = record;
    record.Image->SetEnabled(true);
    StartRoutine(FadeImage(record.Image, 0, 1, StatusChangeTime), "PortraitIn");
    CharacterSet& set = CharacterSets[static_cast<std::size_t>(slot)];
    const std::size_t other = static_cast<std::size_t>(1 - record.Index);
    if (leavingSlots.erase(slot) > 0) {
        // Placed while the slot's last portrait was leaving: that one goes at once, its leave
        // ends where it would have, and the new portrait enters rather than changing a look.
        if (other < set.images.size() && set.images[other]) {
            set.images[other]->SetSprite(nullptr);
            set.images[other]->SetEnabled(false);
        }
        if (UITweenController* leave = At(LeaveTweens, slot)) {
            leave->End();
        }
    }
    if (other < set.images.size() && set.images[other] && set.images[other]->enabled()) {
        // A change of look: the old picture fades out, no entrance.
        StartRoutine(FadeImage(set.images[other], 1, 0, StatusChangeTime), "PortraitOut");
        return;
    }
    const bool takesFocus = !focusedCharacter.empty() && NarrativeText::ContainsIgnoreCase(record.Name, focusedCharacter);
    Engine::Ref<NarrativeActors> self(this);
    UITweenController::PlayThen(At(EnterTweens, slot), this, [self, slot, takesFocus] {
        if (takesFocus && self) {
            self->GiveFocus(slot);
        }
    });
}

NarrativeActors::CharacterSlotInfo* NarrativeActors::FindByName(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    for (auto& [slot, record] : slotInfo) {
        if (NarrativeText::ContainsIgnoreCase(record.Name, name)) {
            return &record;
        }
    }
    return nullptr;
}

// An empty name removes nothing, though every name holds "": a blank tag argument must not take
// whichever portrait happens to be first.
void NarrativeActors::Destroy2DPortrait(const std::string& name) {
    if (CharacterSlotInfo* record = FindByName(name)) {
        Destroy2DPortrait(record->Slot);
    }
}

void NarrativeActors::Destroy2DPortrait(int slot) {
    if (slotInfo.erase(slot) == 0) {
        return;
    }
    Leave(slot);
}

void NarrativeActors::Destroy2DAllSlots() {
    for (int slot = 0; slot < static_cast<int>(CharacterSets.size()); ++slot) {
        Leave(slot);
    }
    // The records go with the portraits, so that later focus changes and removals find nothing.
    slotInfo.clear();
}

void NarrativeActors::Leave(int slot) {
    const int started = ++slotGeneration[slot];
    leavingSlots.insert(slot);
    Engine::Ref<NarrativeActors> self(this);
    UITweenController::PlayThen(At(LeaveTweens, slot), this, [self, slot, started] {
        // A portrait asked for in the slot since the leave began owns its pictures now.
        if (!self || self->slotGeneration[slot] != started) {
            return;
        }
        self->leavingSlots.erase(slot);
        self->ClearSlot(slot);
    });
}

void NarrativeActors::ClearSlot(int slot) {
    if (slot < 0 || slot >= static_cast<int>(CharacterSets.size())) {
        return;
    }
    CharacterSet& set = CharacterSets[static_cast<std::size_t>(slot)];
    set.index = 0;
    for (const Engine::Ref<Engine::Image>& image : set.images) {
        if (image) {
            image->SetSprite(nullptr);
            image->SetEnabled(false);
        }
    }
}

void NarrativeActors::GiveFocus(int slot) {
    auto found = slotInfo.find(slot);
    if (found == slotInfo.end()) {
        return;
    }
    found->second.State = FocusState::Focusing;
    Engine::Ref<NarrativeActors> self(this);
    UITweenController::PlayThen(At(FocusTweens, slot), this, [self, slot] {
        if (!self) {
            return;
        }
        auto record = self->slotInfo.find(slot);
        if (record == self->slotInfo.end()) {
            return;
        }
        record->second.State = FocusState::Focused;
        if (slot < static_cast<int>(self->CharacterSlots.size()) && self->CharacterSlots[static_cast<std::size_t>(slot)]) {
            self->CharacterSlots[static_cast<std::size_t>(slot)]->transform()->SetAsLastSibling();
        }
    });
}

void NarrativeActors::FocusCharacter(const std::string& name) {
    focusedCharacter = name;
    CharacterSlotInfo* target = FindByName(name);
    CharacterSlotInfo* holder = nullptr;
    for (auto& [slot, record] : slotInfo) {
        if (record.State == FocusState::Focusing || record.State == FocusState::Focused) {
            holder = &record;
            break;
        }
    }
    if (target == holder) {
        return;
    }
    Engine::Ref<NarrativeActors> self(this);
    if (target && !holder) {
        GiveFocus(target->Slot);
        return;
    }
    const int holderSlot = holder->Slot;
    const int targetSlot = target ? target->Slot : -1;
    holder->State = FocusState::Unfocusing;
    UITweenController::PlayThen(At(UnfocusTweens, holderSlot), this, [self, holderSlot, targetSlot] {
        if (!self) {
            return;
        }
        if (targetSlot >= 0) {
            self->GiveFocus(targetSlot);
        }
        if (auto record = self->slotInfo.find(holderSlot); record != self->slotInfo.end()) {
            record->second.State = FocusState::Unfocused;
        }
    });
}

void NarrativeActors::ShowBackground(bool show) {
    Engine::GameObject* background = Background.Get();
    if (!background) {
        return;
    }
    if (show && !background->activeSelf()) {
        background->SetActive(true);
        if (UITweenController* in = At(BackgroundTweens, 0)) {
            in->Play();
        }
    } else if (!show && background->activeSelf()) {
        Engine::Ref<Engine::GameObject> target(background);
        UITweenController::PlayThen(At(BackgroundTweens, 1), this, [target] {
            if (target) {
                target->SetActive(false);
            }
        });
    }
}

Engine::Routine NarrativeActors::FadeImage(Engine::Ref<Engine::Image> image, float from, float to, float seconds) {
    float elapsed = 0;
    SetAlpha(image.Get(), from);
    while (elapsed < seconds) {
        co_await Engine::NextFrame{};
        // Real time, as the stage's tween groups run: a paused game still finishes the fade.
        elapsed += Engine::Time::unscaledDeltaTime();
        if (!image) {
            co_return;
        }
        SetAlpha(image.Get(), from + (to - from) * std::min(1.0f, elapsed / seconds));
    }
    SetAlpha(image.Get(), to);
}
