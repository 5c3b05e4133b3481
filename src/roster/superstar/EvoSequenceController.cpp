#include "roster/superstar/EvoSequenceController.h"

#include <algorithm>
#include <any>
#include <string>
#include <string_view>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/audio/OrvMusicController.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/Time.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "menus/navigation/BottomMenuController.h"
#include "roster/promote/RosterSuperstarEnhancePopupController.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "social/GameNoticeManager.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/UIManager.h"

namespace {
const char* const kDoNothing = "DoNothing";

const char* ModeWord(EvoSequenceMode mode) {
    return mode == EvoSequenceMode::Activate ? "activate" : "promote";
}
} // namespace

void EvoSequenceController::RegisterEconomyHooks() {
    // A hook someone filled already (a test's own) is kept.
    if (!Economy::queuePromotePresentation) {
        Economy::queuePromotePresentation = [](const std::shared_ptr<CharacterItem>& previous) {
            if (previous && HasInstance()) {
                Instance()->QueuePromotePresentation(*previous);
            }
        };
    }
    if (!Economy::queueActivatePresentation) {
        Economy::queueActivatePresentation = [](const std::string& ssgroup) {
            if (HasInstance()) {
                Instance()->QueueActivatePresentation(ssgroup);
            }
        };
    }
}

void EvoSequenceController::Start() {
    Load();
}

void EvoSequenceController::Update() {
    TestPlaySound = false;
    if (TriggerPromoteSequence) {
        TriggerPromoteSequence = false;
        StartRoutine(DebugTriggerSequence(), "DebugTriggerSequence");
    }
    if (!currentlyFaded && TriggerFadeOut) {
        HideHub(true);
        currentlyFaded = true;
        TriggerFadeOut = false;
    }
    if (currentlyFaded && TriggerFadeBackIn) {
        HideHub(false);
        TriggerFadeBackIn = false;
        currentlyFaded = false;
    }
}

Engine::Routine EvoSequenceController::DebugTriggerSequence() {
    Init();
    co_await Engine::NextFrame{};
    RosterSuperstarHubController* hub = HubController();
    const std::shared_ptr<CharacterItem> current = hub ? hub->currentCharacter : nullptr;
    if (!current) {
        co_return;
    }
    const int rarity = current->Form ? current->Form->Rarity() : 0;
    if (DebugMode == EvoSequenceMode::Activate) {
        StartEvoEnhanceSequence(current, EvoSequenceMode::Activate);
    } else if (DebugMode == EvoSequenceMode::Promote && rarity > 1) {
        StartEvoEnhanceSequence(current, EvoSequenceMode::Promote);
    }
}

void EvoSequenceController::Load() {
    newActivates.clear();
    newPromotes.clear();
    const std::string activates = Engine::SettingsStore::GetString(kActivatesKey);
    if (!activates.empty()) {
        // Pieces as they are: the writer never writes blanks.
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = activates.find(',', start);
            newActivates.push_back(activates.substr(start, comma - start));
            if (comma == std::string::npos) {
                break;
            }
            start = comma + 1;
        }
    }
    const std::string promotes = Engine::SettingsStore::GetString(kPromotesKey);
    if (!promotes.empty()) {
        std::string error;
        const std::optional<Engine::Json::Value> parsed = Engine::Json::TryParse(promotes, &error);
        if (parsed && parsed->is_object()) {
            for (const auto& [group, record] : parsed->as_object()) {
                // A record that is not an object cannot make a superstar: it is dropped alone.
                if (record.is_object()) {
                    newPromotes[group] = record;
                } else {
                    Engine::Debug::LogError(std::string("stored ") + kPromotesKey + " entry " +
                                            std::string(group) + " is not a character record: dropped");
                }
            }
        } else {
            Engine::Debug::LogError(std::string("stored ") + kPromotesKey +
                                    " does not parse: no promotion presentation is pending (" +
                                    (error.empty() ? "not an object" : error) + ")");
        }
    }
}

void EvoSequenceController::Save() {
    std::string joined;
    for (const std::string& id : newActivates) {
        joined += (joined.empty() ? "" : ",") + id;
    }
    Engine::SettingsStore::SetString(kActivatesKey, joined);
    Engine::SettingsStore::SetString(kPromotesKey, Engine::Json::Write(Engine::Json::Value(newPromotes)));
    Engine::SettingsStore::Save();
}

void EvoSequenceController::QueueActivatePresentation(const std::string& ssgroup) {
    if (std::find(newActivates.begin(), newActivates.end(), ssgroup) == newActivates.end()) {
        newActivates.push_back(ssgroup);
    }
    Save();
}

void EvoSequenceController::RemoveActivate(const std::string& ssgroup) {
    std::erase(newActivates, ssgroup);
    Save();
}

void EvoSequenceController::RemoveAllActivates() {
    if (HasInstance()) {
        Instance()->newActivates.clear();
    }
    Engine::SettingsStore::DeleteKey(kActivatesKey);
    Engine::SettingsStore::Save();
}

void EvoSequenceController::QueuePromotePresentation(const CharacterItem& prevWrestler) {
    Engine::Json::Object record;
    prevWrestler.SaveToDict(record);
    newPromotes[prevWrestler.SSGroupID] = std::move(record);
    presentedPromotes.erase(prevWrestler.SSGroupID);
    Save();
}

void EvoSequenceController::RemovePromote(const std::string& ssgroup) {
    newPromotes.erase(ssgroup);
    Save();
}

bool EvoSequenceController::ShouldShowPresentation(const std::string& ssgroup, EvoSequenceMode& mode) const {
    mode = EvoSequenceMode::None;
    if (newPromotes.contains(ssgroup)) {
        mode = EvoSequenceMode::Promote;
        return true;
    }
    return false;
}

bool EvoSequenceController::TryGetPrevWrestler(const std::string& ssgroup,
                                               std::shared_ptr<CharacterItem>& wrestler) const {
    wrestler = nullptr;
    const Engine::Json::Value* record = newPromotes.if_contains(ssgroup);
    if (!record || !record->is_object()) {
        return false;
    }
    wrestler = CharacterItem::Create();
    wrestler->Populate(record->as_object(), false, false);
    return true;
}

void EvoSequenceController::HideBottomMenu() {
    if (!BottomMenuController::HasInstance()) {
        return;
    }
    BottomMenuController* menu = BottomMenuController::Instance();
    if (menu->CheckMenuStatus() == BottomMenuController::BottomMenuStatus::Show) {
        menu->HideBottomMenuButtons();
    }
}

void EvoSequenceController::LockBottomMenu() {
    HideBottomMenu();
    BackButtonManager::AddBackCall({this, kDoNothing, [] {}});
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->LockExpandButton(true);
    }
}

void EvoSequenceController::UnlockBottomMenu() {
    BackButtonManager::RemoveBackCall(this, kDoNothing);
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->LockExpandButton(false);
    }
}

RosterSuperstarHubController* EvoSequenceController::HubController() const {
    return dynamic_cast<RosterSuperstarHubController*>(mHubCtr.Get());
}

void EvoSequenceController::Init() {
    if (!mHubCtr && UIManager::HasInstance()) {
        mHubCtr.Reset(UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>());
    }
}

bool EvoSequenceController::StartEvoEnhanceSequence(std::shared_ptr<CharacterItem> wrestler, EvoSequenceMode mode,
                                                    std::function<void()> onFinished) {
    if (mEvoSequenceActive || isFinishingEvoSequence || EvoEnhanceCo.IsRunning()) {
        Engine::Debug::LogWarning("StartEvoEnhanceSequence: a presentation is running");
        return false;
    }
    if (mode != EvoSequenceMode::Activate && mode != EvoSequenceMode::Promote) {
        return false;
    }
    if (!wrestler && PlayerInfoScript::HasInstance()) {
        wrestler = PlayerInfoScript::Instance()->SaveData.ResourceData.GetCharacter(
            QFResourceData::SelectedCharacterID());
    }
    if (!wrestler) {
        return false;
    }
    callback = std::move(onFinished);
    mCurrentEvoMode = mode;
    mNewWrestler = std::move(wrestler);
    mPrevWrestler = mNewWrestler;
    const int rarity = mNewWrestler->Form ? mNewWrestler->Form->Rarity() : 0;
    if (mode == EvoSequenceMode::Promote && rarity > 1) {
        // The superstar one rarity down, as a fresh character of its row.
        const std::string prevID = CharacterItem::GetCharacterIDWithSSGroupRarity(mNewWrestler->SSGroupID, rarity - 1);
        if (!prevID.empty()) {
            auto prev = CharacterItem::Create();
            prev->Populate(prevID, 0);
            if (prev->Form) {
                mPrevWrestler = prev;
            }
        }
    }
    if (mode == EvoSequenceMode::Activate) {
        RemoveActivate(mNewWrestler->SSGroupID);
    }
    LockBottomMenu();
    Init();
    mTokenBursts.assign(kTokenCount, false);
    BurstInterval = (1.7f - EnergyShotDuration) / static_cast<float>(kTokenCount - 1);
    mEvoSequenceActive = true;
    mWaitingForAdvance = true;
    tapToContinueShown = false;
    Engine::Journey::Log(std::string("presentation start ") + ModeWord(mode));
    StopRoutine(EvoEnhanceCo);
    EvoEnhanceCo = StartRoutine(EvoEnhanceSequence(), "EvoEnhanceSequence");
    return true;
}

void EvoSequenceController::HideHub(bool hide) {
    if (RosterSuperstarHubController* hub = HubController()) {
        hub->QuickHideHub(hide);
    }
}

Engine::Routine EvoSequenceController::EvoEnhanceSequence() {
    inputLock.emplace();
    mFlyingCount = 0;
    mEnergyShotCount = 0;
    co_await Engine::NextFrame{};
    co_await Engine::WaitForSeconds{0.25f};
    StartRoutine(FlyShard(), "FlyShard");
    HideHub(true);
    co_await Engine::WaitForSeconds{FlyInDuration};
    co_await Engine::WaitForSeconds{StarPopDelay};
    PopulateStars(mPrevWrestler.get());
    while (mFlyingCount > 0) {
        co_await Engine::NextFrame{};
    }
    PlayEvoMusic();
    BackButtonManager::AddBackCall({this, kDoNothing, [] {}});
    for (int i = 0; i < kTokenCount; ++i) {
        StartRoutine(SpawnBurst(i), "SpawnBurst");
        co_await Engine::WaitForSeconds{BurstInterval};
    }
    while (mEnergyShotCount < kTokenCount) {
        co_await Engine::NextFrame{};
    }
    co_await Engine::WaitForSeconds{1.0f};
    StartRoutine(ShowUnlockedFeatures(), "ShowUnlockedFeatures");
    co_await StaggerRarityStar();
    co_await Engine::WaitForSeconds{0.5f};
    inputLock.reset();
    tapToContinueShown = true;
    // Waits for the tap; with nobody to tap, advances by itself.
    co_await Engine::WaitForSeconds{kAutoAdvanceSeconds};
    if (mWaitingForAdvance) {
        EvoEnhanceCo = {};
        OnClickAdvance();
    }
}

Engine::Routine EvoSequenceController::FlyShard() {
    ++mFlyingCount;
    co_await Engine::WaitForSeconds{FlyOutDuration};
    // The flight's effect goes 0.5 s after the token lands.
    co_await Engine::WaitForSeconds{0.5f};
    --mFlyingCount;
}

Engine::Routine EvoSequenceController::SpawnBurst(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < mTokenBursts.size()) {
        mTokenBursts[static_cast<std::size_t>(index)] = true;
    }
    co_await Engine::WaitForSeconds{TokenExciteDuration - 0.1f};
    co_await Engine::WaitForSeconds{EnergyShotDuration};
    GlowStars();
}

void EvoSequenceController::GlowStars() {
    ++mEnergyShotCount;
}

void EvoSequenceController::PopulateStars(const CharacterItem* character) {
    mStars.clear();
    const int rarity = character && character->Form ? character->Form->Rarity() : 0;
    mStars.assign(static_cast<std::size_t>(std::max(rarity, 0)), true);
}

Engine::Routine EvoSequenceController::StaggerRarityStar() {
    PopulateStars(mNewWrestler.get());
    const std::size_t rarity = mStars.size();
    for (std::size_t i = 0; i < mStars.size(); ++i) {
        mStars[i] = i < rarity;
        co_await Engine::WaitForSeconds{0.2f};
    }
}

int EvoSequenceController::FeatureCellSide(int distinctIcons, int slotSizeMax) {
    if (distinctIcons < 1) {
        return slotSizeMax;
    }
    return std::min(580 / distinctIcons, slotSizeMax);
}

Engine::Routine EvoSequenceController::ShowUnlockedFeatures() {
    mSlotObjects.clear();
    const auto list = RosterSuperstarEnhancePopupController::GetSSEnhanceInfoAtNextRarity(mPrevWrestler.get());
    for (const EnhanceInfo& entry : list) {
        auto same = std::find_if(mSlotObjects.begin(), mSlotObjects.end(),
                                 [&](const FeatureTile& tile) { return tile.icon == entry.IconSprite; });
        if (same == mSlotObjects.end()) {
            mSlotObjects.push_back({entry.IconSprite, 1, false});
        } else {
            ++same->count;
        }
    }
    featureCellSide = FeatureCellSide(static_cast<int>(mSlotObjects.size()), SlotSizeMax);
    for (FeatureTile& tile : mSlotObjects) {
        tile.badgeShown = tile.count > 1;
        co_await Engine::WaitForSeconds{0.3f};
    }
    co_await Engine::WaitForSeconds{1.0f};
    for (std::size_t i = 0; i < mSlotObjects.size(); ++i) {
        co_await Engine::WaitForSeconds{0.25f};
    }
}

void EvoSequenceController::OnClickAdvance() {
    const bool running = mEvoSequenceActive;
    mEvoSequenceActive = false;
    mWaitingForAdvance = false;
    if (!running || isFinishingEvoSequence || isFadingCanvasBackIn) {
        return;
    }
    BackButtonManager::RemoveBackCall(this, kDoNothing);
    tapToContinueShown = false;
    StopEvoEnhanceSequence();
    isFinishingEvoSequence = true;
    StartRoutine(FinishEvoSequence(), "FinishEvoSequence");
}

void EvoSequenceController::StopEvoEnhanceSequence() {
    StopRoutine(EvoEnhanceCo);
    EvoEnhanceCo = {};
    StopRoutine("FlyShard");
    StopRoutine("SpawnBurst");
    StopRoutine("ShowUnlockedFeatures");
    // A tap before the prompt ends the lock the sequence took.
    inputLock.reset();
}

void EvoSequenceController::PlayEvoMusic() {
    Engine::AudioSource* source = GetComponent<Engine::AudioSource>();
    if (!source) {
        source = gameObject()->AddComponent<Engine::AudioSource>();
        source->playOnAwake = false;
    }
    if (mBGMClip) {
        source->clip = mBGMClip;
        source->volume = 1;
        source->Play();
        return;
    }
    OrvCore::ZUMusicController* music = OrvCore::ZUMusicController::Instance();
    if (!music) {
        return;
    }
    // The piece loads on demand; one that does not load leaves the presentation silent.
    Engine::Ref<EvoSequenceController> self(this);
    Engine::Ref<Engine::AudioSource> own(source);
    music->LoadRecruitMusicClip(
        0,
        [self, own](const std::shared_ptr<Engine::Asset>& loaded, const std::any&) {
            auto clip = std::dynamic_pointer_cast<Engine::AudioClipAsset>(loaded);
            if (!self || !own || !clip || !clip->clip) {
                return;
            }
            self->mBGMClip = clip->clip;
            own->clip = clip->clip;
            own->Play();
        },
        own, OrvCore::FadeMode::None, music->defaultMusicFadeTime);
}

Engine::Routine EvoSequenceController::FadeOutEvoMusic(float fadespeed) {
    Engine::Ref<Engine::AudioSource> source(GetComponent<Engine::AudioSource>());
    if (!source) {
        co_return;
    }
    while (source && source->volume > 0) {
        source->volume -= Engine::Time::deltaTime() * fadespeed;
        co_await Engine::NextFrame{};
    }
    if (source) {
        source->Stop();
    }
}

Engine::Routine EvoSequenceController::FinishEvoSequence() {
    isFinishingEvoSequence = true;
    mTokenBursts.clear();
    // The stars fade one after another.
    for (std::size_t i = 0; i < mStars.size(); ++i) {
        co_await Engine::WaitForSeconds{0.15f};
    }
    mStars.clear();
    isFadingCanvasBackIn = true;
    StartRoutine(
        [this]() -> Engine::Routine {
            co_await Engine::WaitForSeconds{CameraFadeTime};
            HideHub(false);
            isFadingCanvasBackIn = false;
        },
        "CanvasFadeBackIn");
    UnlockBottomMenu();
    mSlotObjects.clear();
    StartRoutine(FadeOutEvoMusic(1.0f), "FadeOutEvoMusic");
    const EvoSequenceMode mode = mCurrentEvoMode;
    mCurrentEvoMode = EvoSequenceMode::None;
    UnlockBottomMenu();
    Engine::Journey::Log(std::string("presentation end ") + ModeWord(mode));
    std::function<void()> done = std::move(callback);
    callback = nullptr;
    if (done) {
        done();
    }
    isFinishingEvoSequence = false;
    if (GameNoticeManager::HasInstance()) {
        GameNoticeManager::Instance()->isPauseActivatePromoteNotices = false;
    }
}

bool EvoSequenceController::StartPendingPresentation(const std::shared_ptr<CharacterItem>& wrestler) {
    EvoSequenceMode mode = EvoSequenceMode::None;
    if (!wrestler || !ShouldShowPresentation(wrestler->SSGroupID, mode) ||
        presentedPromotes.contains(wrestler->SSGroupID)) {
        return false;
    }
    if (!StartEvoEnhanceSequence(wrestler, mode)) {
        return false;
    }
    presentedPromotes.insert(wrestler->SSGroupID);
    return true;
}
