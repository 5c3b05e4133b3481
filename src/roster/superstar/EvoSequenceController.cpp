/*
 * Keeps the stored queue of presentations still owed to activated and promoted superstars, and
 * plays one over the roster hub. The economy hooks fill the queue, Save writes it to the settings
 * store, Load reads it back in Start, and StartPendingPresentation turns a queued promotion into a
 * run. StartEvoEnhanceSequence prepares the characters, tokens and flags; the EvoEnhanceSequence
 * routine then runs the timeline, starting side routines and waiting on the counters mFlyingCount
 * and mEnergyShotCount. The timeline ends at a prompt. The tap goes to OnClickAdvance, which must
 * stop the running routines before FinishEvoSequence clears the lists they index, brings canvases,
 * menu and music back, and calls the caller's callback.
 */
#include "roster/superstar/EvoSequenceController.h"

#include <algorithm>
#include <any>
#include <string>
#include <string_view>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "engine/components/Tween.h"
#include "engine/objects/GameObject.h"
#include "content/OrvLODManager.h"
#include "content/audio/OrvMusicController.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/PersistentObject.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Find.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/widgets/SharedSpritesHolder.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/Time.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "navigation/BottomMenuController.h"
#include "roster/promote/RosterSuperstarEnhancePopupController.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "social/GameNoticeManager.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {
// Names the empty back-button handler. Adding and removing go by owner and name together, so each
// call has to pass this same word.
const char* const kDoNothing = "DoNothing";

// Any mode but Activate reads as "promote", None included, so a caller has to pass the mode while
// it is still set.
const char* ModeWord(EvoSequenceMode mode) {
    return mode == EvoSequenceMode::Activate ? "activate" : "promote";
}
} // namespace

// Safe to repeat in effect, since a filled hook is left as it is. The hooks look the controller up
// when they are called, not here, so registering may come before it exists; an event that arrives
// while there is no instance is not queued.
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

void EvoSequenceController::Awake() {
    OrvCore::Singleton<EvoSequenceController>::Awake();
    BuildTemplate();
}

void EvoSequenceController::Start() {
    Load();
}

// The public Trigger flags are one-shot requests: each is lowered in the frame it is acted on, so
// setting one once starts one routine.
void EvoSequenceController::Update() {
    TestPlaySound = false;
    if (TriggerPromoteSequence) {
        TriggerPromoteSequence = false;
        StartRoutine(DebugTriggerSequence(), "DebugTriggerSequence");
    }
    // currentlyFaded makes the two triggers alternate. A request that doesn't fit the present
    // state is not dropped: TriggerFadeBackIn set while nothing is faded stays up until a fade out
    // has been triggered. CanvasFadeOut itself does not touch this flag.
    if (!currentlyFaded && TriggerFadeOut) {
        StartRoutine(CanvasFadeOut(), "CanvasFadeOut");
        currentlyFaded = true;
        TriggerFadeOut = false;
    }
    if (currentlyFaded && TriggerFadeBackIn) {
        StartRoutine(CanvasFadeBackIn(), "CanvasFadeBackIn");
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
        // Plays for the hub's current character. The promotion branch below also wants a rarity
        // above 1, because a promotion is shown against the rarity one lower.
        StartEvoEnhanceSequence(current, EvoSequenceMode::Activate);
    } else if (DebugMode == EvoSequenceMode::Promote && rarity > 1) {
        StartEvoEnhanceSequence(current, EvoSequenceMode::Promote);
    }
}

// Rebuilds both queues from the store, emptying them first so that a repeated call does not double
// the activations.
void EvoSequenceController::Load() {
    newActivates.clear();
    newPromotes.clear();
    const std::string activates = Engine::SettingsStore::GetString(kActivatesKey);
    if (!activates.empty()) {
        // Pieces as they are: the writer never writes blanks.
        std::size_t start = 0;
        // For "a,b" the first pass finds the comma at 1, takes "a" and moves start to 2. The
        // second finds none; npos minus start is then far longer than the rest, substr cuts it to
        // what is left, "b", and the loop ends.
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
            // An empty error here means that the text parsed but its top level is not an object.
            // Either way newPromotes stays empty and the activations read above are kept.
            Engine::Debug::LogError(std::string("stored ") + kPromotesKey +
                                    " does not parse: no promotion presentation is pending (" +
                                    (error.empty() ? "not an object" : error) + ")");
        }
    }
}

// Writes both queues whole on every change, so the store matches memory after each call. Ids are
// joined without escaping, so an id must not contain a comma or Load would split it in two. An
// empty list is stored as an empty string, which Load takes as nothing pending.
void EvoSequenceController::Save() {
    std::string joined;
    for (const std::string& id : newActivates) {
        joined += (joined.empty() ? "" : ",") + id;
    }
    Engine::SettingsStore::SetString(kActivatesKey, joined);
    Engine::SettingsStore::SetString(kPromotesKey, Engine::Json::Write(Engine::Json::Value(newPromotes)));
    Engine::SettingsStore::Save();
}

// An id that is already queued keeps its place and is not added twice.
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

// Works without an instance by deleting the stored key directly. With one, its list has to be
// emptied too, or the next Save would write the old ids back.
void EvoSequenceController::RemoveAllActivates() {
    if (HasInstance()) {
        Instance()->newActivates.clear();
    }
    Engine::SettingsStore::DeleteKey(kActivatesKey);
    Engine::SettingsStore::Save();
}

void EvoSequenceController::QueuePromotePresentation(const CharacterItem& prevWrestler) {
    // The whole character is stored, not just its id, so TryGetPrevWrestler can rebuild it after a
    // restart. There is one record per group: a second promotion queued before the first is
    // removed replaces it.
    Engine::Json::Object record;
    prevWrestler.SaveToDict(record);
    newPromotes[prevWrestler.SSGroupID] = std::move(record);
    // Without this, a group promoted twice in one session would be turned away by
    // StartPendingPresentation the second time, because its first run is still on the presented
    // list.
    presentedPromotes.erase(prevWrestler.SSGroupID);
    Save();
}

// Playing a promotion does not take it off the queue; the record stays stored until this is
// called. presentedPromotes is left alone, and Save does not store it.
void EvoSequenceController::RemovePromote(const std::string& ssgroup) {
    newPromotes.erase(ssgroup);
    Save();
}

// Answers for promotions alone: an id found just in newActivates gives false and None. It reads
// the queue without consuming anything, and mode is written on both paths.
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
    // Cleared before the lookup, so a false result leaves the caller with null and not with
    // whatever it passed in.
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

// Has to be paired with UnlockBottomMenu. The empty handler gives a back press something to call
// that does nothing, and the lock keeps the expand button from opening the menu again during the
// run.
void EvoSequenceController::LockBottomMenu() {
    HideBottomMenu();
    BackButtonManager::AddBackCall({this, kDoNothing, [] {}});
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->LockExpandButton(true);
    }
}

// Takes away the handler and the lock but does not show the buttons that HideBottomMenu took down.
void EvoSequenceController::UnlockBottomMenu() {
    BackButtonManager::RemoveBackCall(this, kDoNothing);
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->LockExpandButton(false);
    }
}

// Null before Init has found the hub, and also when there is none, so callers test the result each
// time and the presentation can go on without a hub.
RosterSuperstarHubController* EvoSequenceController::HubController() const {
    return dynamic_cast<RosterSuperstarHubController*>(mHubCtr.Get());
}

void EvoSequenceController::Init() {
    // Searches only while no hub is held, so calling it at the start of each run costs little and
    // picks up a hub that was not there before.
    if (!mHubCtr && UIManager::HasInstance()) {
        mHubCtr.Reset(UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>());
    }
}

// The presentation's own words over its backdrop: the racer's name, and its new stars for a
// promotion or that it joined the roster for an activation.
void EvoSequenceController::ShowTitles() {
    BuildTemplate();
    const CharacterData* form = mNewWrestler ? mNewWrestler->Form : nullptr;
    if (titleText) {
        titleText->SetText(form ? form->Name() : std::string());
    }
    if (levelText) {
        std::string level;
        // A promotion to four stars puts "4" in place of <star_count>. With no form or a rarity of
        // 0 the text stays empty, and setting it still wipes the words of the run before.
        if (mCurrentEvoMode == EvoSequenceMode::Promote && form && form->Rarity() > 0) {
            level = OrvCore::OrvLocalization::Get("!!ROSTER_ENHANCE_RARITY_INFO");
            Engine::ReplaceAll(level, "<star_count>", std::to_string(form->Rarity()));
        } else if (mCurrentEvoMode == EvoSequenceMode::Activate) {
            level = OrvCore::OrvLocalization::Get("!!UNLOCKED");
        }
        levelText->SetText(level);
    }
}

// All refusals come before any member is written, so a false return leaves the controller as it
// was and onFinished is never called. The callback is run by FinishEvoSequence, after the tap.
bool EvoSequenceController::StartEvoEnhanceSequence(std::shared_ptr<CharacterItem> wrestler, EvoSequenceMode mode,
                                                    std::function<void()> onFinished) {
    if (mEvoSequenceActive || isFinishingEvoSequence || EvoEnhanceCo.IsRunning()) {
        Engine::Debug::LogWarning("StartEvoEnhanceSequence: a presentation is running");
        return false;
    }
    if (mode != EvoSequenceMode::Activate && mode != EvoSequenceMode::Promote) {
        return false;
    }
    // A null wrestler means the superstar now selected in the player's save.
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
    // Stands when there is nothing lower to show: an activation, a rarity of 1 or less, or no row
    // for the lower rarity. A promotion to rarity 4 looks up the group's rarity 3 character and
    // shows its stars first.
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
    // An activation leaves the stored queue as the run begins, so one cut short is not owed again.
    // A promotion's record is kept.
    if (mode == EvoSequenceMode::Activate) {
        RemoveActivate(mNewWrestler->SSGroupID);
    }
    ShowTitles();
    LockBottomMenu();
    Init();
    // Tokens of an earlier run have to go before new ones are made, since FlyShard takes the front
    // of the list as the one that flies.
    ClearTokens();
    RosterSuperstarHubController* hub = HubController();
    Engine::GameObject* shardTile = hub && hub->shardItemTile ? hub->shardItemTile.Get() : defaultTokenSource.Get();
    // The first token starts on the shard tile; the others wait at the burn point, hidden.
    for (int i = 0; i < kTokenCount; ++i) {
        EvoSequenceTokenTileScript* token = MakeToken(i == 0 ? shardTile : PosterBurnTarget.Get(), i == 0);
        if (i == 0) {
            // Spreads the bursts so that the last begins at 1.7 s less one shot's duration. With a
            // 0.5 s shot and five tokens it would be (1.7 - 0.5) / 4 = 0.3 s. The divisor needs at
            // least two tokens.
            BurstInterval = (1.7f - token->EnergyShotDuration) / static_cast<float>(kTokenCount - 1);
        }
    }
    mTokenBursts.assign(kTokenCount, false);
    // The first token now stands in for the hub's tile, which would otherwise be seen twice.
    // EvoEnhanceSequence shows the tile again after the flight.
    if (hub && hub->shardItemTile) {
        hub->shardItemTile->SetActive(false);
    }
    // OnClickAdvance ignores a tap unless this is set, and a second start is refused while it is.
    mEvoSequenceActive = true;
    mWaitingForAdvance = true;
    tapToContinueShown = false;
    Engine::Journey::Log(std::string("presentation start ") + ModeWord(mode));
    StopRoutine(EvoEnhanceCo);
    EvoEnhanceCo = StartRoutine(EvoEnhanceSequence(), "EvoEnhanceSequence");
    return true;
}

namespace {
// Walks from the object itself up to the root, so a component anywhere above counts. A null object
// gives false.
template <class T> bool OnSelfOrParent(const Engine::GameObject* go) {
    for (const Engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject()->GetComponent<T>()) {
            return true;
        }
    }
    return false;
}
} // namespace

Engine::Routine EvoSequenceController::CanvasFadeOut() {
    if (RosterSuperstarHubController* hub = HubController()) {
        // The hub can be destroyed between frames. The Ref notices that, where the raw pointer
        // would be left dangling, and the loop then ends.
        Engine::Ref<RosterSuperstarHubController> held(hub);
        hub->QuickHideHub(true);
        while (held && held->QuickHideRunning()) {
            co_await Engine::NextFrame{};
        }
    }
    // Holds just the canvases faded by this call, so that CanvasFadeBackIn and OnDestroy bring
    // back those and leave the skipped ones alone.
    CanvasFaders.clear();
    int faded = 0;
    for (Engine::Canvas* canvas : Engine::FindObjectsOfType<Engine::Canvas>()) {
        Engine::GameObject* go = canvas->gameObject();
        // A canvas holding the presentation would fade it too.
        if (transform()->IsChildOf(go->transform()) || OnSelfOrParent<EvoSequenceController>(go) || OnSelfOrParent<OrvCore::PersistentObject>(go) ||
            OnSelfOrParent<ParticleCanvasController>(go) || TutorialHooks::IsTutorialObject(go) || OnSelfOrParent<OrvCore::SimplePopupController>(go)) {
            continue;
        }
        auto* fader = go->GetComponent<CanvasFader>();
        // A canvas faded in an earlier run still has its fader, which is used again in place of
        // adding a second one.
        if (!fader) {
            fader = go->AddComponent<CanvasFader>();
        }
        fader->FadeStart(CameraFadeTime);
        CanvasFaders.emplace_back(fader);
        ++faded;
    }
    Engine::Debug::Log("presentation canvases faded " + std::to_string(faded));
}

Engine::Routine EvoSequenceController::CanvasFadeBackIn() {
    isFadingCanvasBackIn = true;
    for (const auto& fader : CanvasFaders) {
        if (fader) {
            fader->FadeBackIn(CameraFadeTime);
        }
    }
    CanvasFaders.clear();
    // The faders work by themselves, so this waits out their time before the hub is shown. The
    // flag stays up until the hub has finished too, and OnClickAdvance does not act on a tap
    // during that time.
    co_await Engine::WaitForSeconds{CameraFadeTime};
    if (RosterSuperstarHubController* hub = HubController()) {
        Engine::Ref<RosterSuperstarHubController> held(hub);
        hub->QuickHideHub(false);
        while (held && held->QuickHideRunning()) {
            co_await Engine::NextFrame{};
        }
    }
    isFadingCanvasBackIn = false;
}

// Uses RestoreNow because a timed fade would need a routine on a controller that is going away;
// otherwise canvases could stay faded.
void EvoSequenceController::OnDestroy() {
    for (const auto& fader : CanvasFaders) {
        if (fader) {
            fader->RestoreNow();
        }
    }
    CanvasFaders.clear();
    OrvCore::Singleton<EvoSequenceController>::OnDestroy();
}

Engine::Color EvoSequenceController::ClassColor() const {
    RosterSuperstarHubController* hub = HubController();
    // The hub's current racer comes first and the presented one is the fallback. With neither, the
    // colour is clear, and SetSSColorToVFX then makes the effect invisible.
    const CharacterItem* racer = hub && hub->CURRENT_WRESTLER() ? hub->CURRENT_WRESTLER().get() : mNewWrestler.get();
    return racer ? SharedSpritesHolder::ClassColorFor(racer->GetClassName()) : Engine::Color::clear();
}

void EvoSequenceController::SetSSColorToVFX(Engine::GameObject* fx) const {
    if (!fx) {
        return;
    }
    const Engine::Color colour = ClassColor();
    for (Engine::Image* image : fx->GetComponentsInChildren<Engine::Image>(true)) {
        // Replaces the colour but keeps the image's own transparency: a class alpha of 1 over an
        // image at 0.7 gives 0.7. Inactive children are tinted as well.
        image->SetColor(Engine::Color(colour.r, colour.g, colour.b, colour.a * image->color().a));
    }
}

void EvoSequenceController::HideHub(bool hide) {
    if (RosterSuperstarHubController* hub = HubController()) {
        hub->QuickHideHub(hide);
    }
}

Engine::Routine EvoSequenceController::EvoEnhanceSequence() {
    // Holds input until the new stars have appeared. StopEvoEnhanceSequence releases it too, for a
    // run that ends early.
    inputLock.emplace();
    StartRoutine(LowerMusicVolume(2.0f), "LowerMusicVolume");
    // A run stopped halfway leaves its counts behind, for FlyShard may be stopped between its
    // increment and decrement. Old counts would hang or skip the waits below.
    mFlyingCount = 0;
    mEnergyShotCount = 0;
    co_await Engine::NextFrame{};
    co_await Engine::WaitForSeconds{0.25f};
    EnableCanvas(true);
    StartRoutine(FlyShard(), "FlyShard");
    StartRoutine(CanvasFadeOut(), "CanvasFadeOut");
    co_await Engine::WaitForSeconds{FlyInDuration};
    co_await Engine::WaitForSeconds{StarPopDelay};
    // The grid is put at the start of its entry before the stars are filled in, so they don't show
    // at the end position and then jump back. These are the stars of the previous rarity.
    if (StarGridEnterTween) {
        StarGridEnterTween->ResetToBeginning();
    }
    PopulateStars(mPrevWrestler.get(), true);
    if (StarGridEnterTween) {
        StarGridEnterTween->Play();
    }
    // Holds the bursts back until FlyShard has counted itself out, whatever the two fixed waits
    // above add up to.
    while (mFlyingCount > 0) {
        co_await Engine::NextFrame{};
    }
    if (RosterSuperstarHubController* hub = HubController(); hub && hub->shardItemTile) {
        hub->shardItemTile->SetActive(true);
    }
    PlayEvoMusic();
    BackButtonManager::AddBackCall({this, kDoNothing, [] {}});
    // The loop only spaces the starts. Each SpawnBurst runs on by itself, so several tokens can be
    // swelling or flying at once.
    for (int i = 0; i < kTokenCount; ++i) {
        StartRoutine(SpawnBurst(i), "SpawnBurst");
        // The next token takes its place at the burn point.
        const std::size_t next = static_cast<std::size_t>(i + 1);
        // On the last pass next equals kTokenCount, past the end of the list, and the size test
        // skips it.
        if (next < mTokenImages.size() && mTokenImages[next] && PosterBurnTarget) {
            mTokenImages[next]->transform()->SetPosition(PosterBurnTarget->transform()->position());
            mTokenImages[next]->SetActive(true);
        }
        co_await Engine::WaitForSeconds{BurstInterval};
    }
    // Waits for landings, not launches: GlowStars adds one at the end of each shot, so every burst
    // has to reach it or the timeline stops here.
    while (mEnergyShotCount < kTokenCount) {
        co_await Engine::NextFrame{};
    }
    co_await Engine::WaitForSeconds{1.0f};
    // Runs beside the stars and is not awaited, so with many features its tiles can still be
    // moving when the prompt appears.
    StartRoutine(ShowUnlockedFeatures(), "ShowUnlockedFeatures");
    co_await StaggerRarityStar();
    OrvCore::OrvSoundPlayer::PlayOneShot(RarityStarSound);
    Engine::Journey::Log("presentation star sound");
    co_await Engine::WaitForSeconds{0.5f};
    // Input has to be free before the prompt shows, or the tap it asks for could not arrive.
    inputLock.reset();
    if (tapToContinue) {
        tapToContinue->SetActive(true);
    }
    if (ShowTapToContinueTween) {
        ShowTapToContinueTween->Play();
    }
    tapToContinueShown = true;
    // The presentation stays until the player taps the prompt.
    Engine::Journey::Log("presentation wait tap");
}

Engine::Routine EvoSequenceController::FlyShard() {
    ++mFlyingCount;
    Engine::GameObject* token = mTokenImages.empty() ? nullptr : mTokenImages.front().Get();
    Engine::Ref<Engine::GameObject> effect;
    if (token && PosterBurnTarget) {
        token->SetActive(true);
        effect.Reset(SpawnFx("FlyStartVFX", token, Engine::Color(0.6f, 0.9f, 1.0f, 0.6f), 150, FlyOutDuration + 0.5f));
        effect->transform()->SetParent(token->transform(), true);
        // First among the siblings, so the trail is drawn behind the token's other children.
        effect->transform()->SetAsFirstSibling();
        if (!mTokenScripts.empty() && mTokenScripts.front()) {
            mTokenScripts.front()->FlyTokenFxObj = effect;
        }
        // Start, a middle point shifted by the amplitudes, the burn point.
        const Engine::Vector3 start = token->transform()->position();
        const Engine::Vector3 end = PosterBurnTarget->transform()->position();
        // With x going from -200 to 100 and an amplitude of 50, the middle point lies at -50 + 50
        // = 0. The amplitudes are added after halving, so they bend the path by the same distance
        // however long the flight is.
        const Engine::Vector3 middle((start.x + end.x) / 2 + FlyDistanceAmplitudeX,
                                     (start.y + end.y) / 2 + FlyDistanceAmplitudeY, (start.z + end.z) / 2);
        Engine::TweenArgs args;
        args.path = {middle, end};
        args.time = FlyOutDuration;
        args.easeType = Engine::EaseType::easeInOutSine;
        args.name = "EvoFlyShard";
        Engine::Tween::MoveTo(token, args);
    }
    // Reached with or without a token, so mFlyingCount always comes down again and the timeline
    // moves on after the same time.
    co_await Engine::WaitForSeconds{FlyOutDuration};
    // The flight's effect goes 0.5 s after the token lands.
    co_await Engine::WaitForSeconds{0.5f};
    --mFlyingCount;
}

Engine::Routine EvoSequenceController::SpawnBurst(int index) {
    const std::size_t i = static_cast<std::size_t>(index);
    if (index >= 0 && i < mTokenBursts.size()) {
        mTokenBursts[i] = true;
    }
    // The token glows and swells before it bursts.
    Engine::GameObject* token = index >= 0 && i < mTokenImages.size() ? mTokenImages[i].Get() : nullptr;
    if (token) {
        Engine::Tween::PunchScale(token, Engine::Vector3(0.3f, 0.3f, 0.0f), TokenExciteDuration);
    }
    // Ends 0.1 s before the punch does, so the burst covers the last of the swelling. A duration
    // of 0.6 s would burst at 0.5 s.
    co_await Engine::WaitForSeconds{TokenExciteDuration - 0.1f};
    if (token) {
        SpawnFx("StarburstFX", token, Engine::Color(1.0f, 0.9f, 0.4f, 0.7f), 180, 0.5f);
    }
    co_await ShootEnergy(index);
}

Engine::Routine EvoSequenceController::ShootEnergy(int index) {
    const std::size_t i = static_cast<std::size_t>(index);
    Engine::GameObject* token = index >= 0 && i < mTokenImages.size() ? mTokenImages[i].Get() : nullptr;
    Engine::GameObject* target = GetStarTargetForEnergy(index);
    if (token && !OrvCore::OrvLODManager::IsLowEndDevice() && i < mTokenScripts.size() && mTokenScripts[i]) {
        // The energy it carries, in the racer's class colour, goes with the token.
        Engine::GameObject* energy = ScreenLayout::Box("TokenEnergyFX", token->transform(), {0, 0}, {70, 70});
        ScreenLayout::Paint(energy, Engine::Color(1.0f, 1.0f, 1.0f, 0.7f));
        SetSSColorToVFX(energy);
        mTokenScripts[i]->FlyTokenFxObj.Reset(energy);
    }
    if (token && target) {
        // Token, 30 % and 70 % of the way bent sideways (the other way left of the middle), the star.
        const Engine::Vector3 from = token->transform()->position();
        const Engine::Vector3 to = target->transform()->position();
        // Pushes outward from the middle. From x = -100 to 0 with a bend of 40, the 30 % point is
        // -100 + 30 - 40 = -110 and the 70 % point is -70. The last point is the star itself,
        // without bend.
        const float bend = from.x < 0 ? -EnergyPathBendAmt : EnergyPathBendAmt;
        auto along = [&](float f) {
            return Engine::Vector3(from.x + (to.x - from.x) * f + bend, from.y + (to.y - from.y) * f,
                                   from.z + (to.z - from.z) * f);
        };
        Engine::TweenArgs args;
        args.path = {along(0.3f), along(0.7f), to};
        args.time = EnergyShotDuration;
        args.easeType = Engine::EaseType::easeInQuad;
        // The tween may end after the token's script is gone, so the callback holds a Ref and
        // tests it.
        Engine::Ref<EvoSequenceTokenTileScript> script(i < mTokenScripts.size() ? mTokenScripts[i].Get() : nullptr);
        args.oncomplete = [script] {
            if (script) {
                script->KillEnergyFX();
            }
        };
        Engine::Tween::MoveTo(token, args);
    }
    // The landing is counted by time and not by the tween's oncomplete, so a shot with no token or
    // no target still counts and EvoEnhanceSequence does not wait for ever.
    co_await Engine::WaitForSeconds{EnergyShotDuration};
    GlowStars();
}

void EvoSequenceController::GlowStars() {
    // The first landing sets all stars glowing; later ones only add to the count. The test
    // therefore has to come before the increment.
    if (mEnergyShotCount == 0) {
        mGlowDelays.clear();
        mGlowsStarted = 0;
        for (const auto& star : mStarObjects) {
            if (star) {
                // A random delay of up to 0.2 s per star keeps them from pulsing in step.
                const float delay = mGlowDraws.Range(0.0f, 0.2f);
                mGlowDelays.push_back(delay);
                StartRoutine(GlowStar(star, delay), "GlowStar");
            }
        }
        if (GrowStarGridTween) {
            GrowStarGridTween->Play();
        }
    }
    ++mEnergyShotCount;
}

Engine::Routine EvoSequenceController::GlowStar(Engine::Ref<Engine::GameObject> star, float delay) {
    co_await Engine::WaitForSeconds{delay};
    if (!star) {
        co_return;
    }
    // The ambient tween also works on the star, so it is stopped and the scale put back to 1; the
    // punch would otherwise start from whatever size the star had at that moment.
    Engine::Tween::Stop(star.Get(), kStarAmbientTween);
    star->transform()->SetLocalScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
    Engine::TweenArgs glow;
    glow.amount = Engine::Vector3(0.25f, 0.25f, 0.0f);
    glow.time = 0.6f;
    glow.name = "StarGlow";
    Engine::Tween::PunchScale(star.Get(), glow);
    ++mGlowsStarted;
}

void EvoSequenceController::PopulateStars(const CharacterItem* character, bool ambient) {
    ClearStarObjects();
    const int rarity = character && character->Form ? character->Form->Rarity() : 0;
    // Without a root no star objects are made, yet mStars still gets its rarity entries, so the
    // two lists can differ in length. Users of both check the size of mStarObjects.
    for (int i = 0; i < rarity && RarityStarRoot; ++i) {
        Engine::GameObject* star = MakeStar(ambient);
        star->SetActive(false);
        mStarObjects.emplace_back(star);
    }
    WrestlerTileScript::SetRarityStars(character, mStarObjects);
    mStars.assign(static_cast<std::size_t>(std::max(rarity, 0)), true);
    // SetRarityStars decides which stars are on, and mStars copies the outcome. The index stays in
    // range because no more objects than the rarity were made.
    for (std::size_t i = 0; i < mStarObjects.size(); ++i) {
        mStars[i] = mStarObjects[i] && mStarObjects[i]->activeSelf();
    }
}

Engine::Routine EvoSequenceController::StaggerRarityStar() {
    const int rarity = mNewWrestler && mNewWrestler->Form ? mNewWrestler->Form->Rarity() : 0;
    // Replaces the old rarity's stars with a set for the new one, without the ambient motion.
    PopulateStars(mNewWrestler.get(), false);
    for (std::size_t i = 0; i < mStars.size(); ++i) {
        const bool shown = static_cast<int>(i) < rarity;
        if (i < mStarObjects.size() && mStarObjects[i]) {
            mStarObjects[i]->SetActive(shown);
            if (shown) {
                Engine::Tween::PunchScale(mStarObjects[i].Get(), Engine::Vector3(0.5f, 0.5f, 0.0f), 0.3f);
                SpawnFx("StarburstFX", mStarObjects[i].Get(), Engine::Color(1.0f, 0.9f, 0.4f, 0.7f), 140, 0.5f);
            }
        }
        mStars[i] = shown;
        // The caller awaits this routine, so a rarity of 4 puts 4 x 0.2 = 0.8 s before the closing
        // star sound.
        co_await Engine::WaitForSeconds{0.2f};
    }
    // The stars' pops rise in pitch one after another; the next rising run starts low again.
    OrvCore::OrvSoundPlayer::ResetSFXPitchList();
}

// Shares a width of 580 among the icons, up to the largest slot. With a maximum of 200, one icon
// gets 200, three get 193 by whole-number division and four get 145. No icons would divide by
// zero, so that case returns the maximum.
int EvoSequenceController::FeatureCellSide(int distinctIcons, int slotSizeMax) {
    if (distinctIcons < 1) {
        return slotSizeMax;
    }
    return std::min(580 / distinctIcons, slotSizeMax);
}

Engine::Routine EvoSequenceController::ShowUnlockedFeatures() {
    mSlotObjects.clear();
    // Asks from the previous character, so for a promotion with a lower row the next rarity is the
    // one just reached.
    const auto list = RosterSuperstarEnhancePopupController::GetSSEnhanceInfoAtNextRarity(mPrevWrestler.get());
    for (const EnhanceInfo& entry : list) {
        // Entries that share an icon become one tile with a count: icons A, B, A give A with 2 and
        // B with 1, and only A gets a badge. Order follows first appearance.
        auto same = std::find_if(mSlotObjects.begin(), mSlotObjects.end(),
                                 [&](const FeatureTile& tile) { return tile.icon == entry.IconSprite; });
        if (same == mSlotObjects.end()) {
            mSlotObjects.push_back({entry.IconSprite, 1, false});
        } else {
            ++same->count;
        }
    }
    // The size depends on the number of different icons, so the grouping has to be complete before
    // it is worked out.
    featureCellSide = FeatureCellSide(static_cast<int>(mSlotObjects.size()), SlotSizeMax);
    for (const auto& old : mSlotTiles) {
        if (old) {
            Engine::Object::Destroy(old.Get());
        }
    }
    mSlotTiles.clear();
    // Holds a reference into mSlotObjects across the waits. This routine must therefore be stopped
    // before that list is cleared, as OnClickAdvance does before it starts FinishEvoSequence.
    for (FeatureTile& tile : mSlotObjects) {
        tile.badgeShown = tile.count > 1;
        if (SlotParent) {
            mSlotTiles.emplace_back(MakeFeatureTile(tile));
        }
        co_await Engine::WaitForSeconds{0.3f};
    }
    co_await Engine::WaitForSeconds{1.0f};
    for (std::size_t i = 0; i < mSlotObjects.size(); ++i) {
        if (i < mSlotTiles.size() && mSlotTiles[i]) {
            Engine::Vector3 down = mSlotTiles[i]->transform()->localPosition();
            // The tiles drop 800 units in local space, one every 0.25 s. They are only moved out
            // of view; FinishEvoSequence destroys them.
            down.y -= 800.0f;
            Engine::TweenArgs args;
            args.position = down;
            args.islocal = true;
            args.time = RemoveUpgradesDuration;
            args.easeType = Engine::EaseType::easeInBack;
            Engine::Tween::MoveTo(mSlotTiles[i].Get(), args);
        }
        co_await Engine::WaitForSeconds{0.25f};
    }
}

void EvoSequenceController::CleanupAfterSequence() {
    // Only an idle controller drops its flag: a hub quick show that ends while a new presentation
    // runs would otherwise clear it, and OnClickAdvance would then ignore the tap, leaving that
    // presentation hanging under the input lock.
    if (!EvoEnhanceCo.IsRunning()) {
        mEvoSequenceActive = false;
    }
}

void EvoSequenceController::OnClickAdvance() {
    // Read before it is cleared, so the first tap gets through and a second one finds false and
    // returns.
    const bool running = mEvoSequenceActive;
    mEvoSequenceActive = false;
    mWaitingForAdvance = false;
    if (!running || isFinishingEvoSequence || isFadingCanvasBackIn) {
        return;
    }
    BackButtonManager::RemoveBackCall(this, kDoNothing);
    if (HideTapToContinueTween && tapToContinue && tapToContinue->activeSelf()) {
        HideTapToContinueTween->Play();
    }
    tapToContinueShown = false;
    StopEvoEnhanceSequence();
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    if (TutorialHooks::IsFTUEComplete() && mCurrentEvoMode == EvoSequenceMode::Activate && analytics) {
        analytics->TrackLeanPlumMarketingEvent(
            "trigger.interstitial_recruit", RosterSuperstarHubController::InterstitialParameters(mNewWrestler.get()));
        Engine::Journey::Log("presentation marketing trigger.interstitial_recruit");
    }
    // Closes StartEvoEnhanceSequence to new runs from this moment until FinishEvoSequence has
    // ended.
    isFinishingEvoSequence = true;
    StartRoutine(FinishEvoSequence(), "FinishEvoSequence");
}

void EvoSequenceController::StopEvoEnhanceSequence() {
    StopRoutine(EvoEnhanceCo);
    EvoEnhanceCo = {};
    // These were started as routines of their own and would outlive the main one. They are stopped
    // by name, so the words have to match those given to StartRoutine.
    StopRoutine("FlyShard");
    StopRoutine("SpawnBurst");
    StopRoutine("ShootEnergy");
    StopRoutine("ShowUnlockedFeatures");
    // A lowering still under way would pull the volume down while RestoreMusicVolume pushes it up.
    StopRoutine("LowerMusicVolume");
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
        // FadeOutEvoMusic left this source at zero or just below, so a repeat run has to set the
        // volume again to be heard.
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
    // Loading can finish after the controller or its source is gone. Both are held as Refs and
    // tested in the callback, which also keeps the clip for later runs.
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
        // Here the speed multiplies: 1.0 takes a volume of 1 to silence in one second and 2.0 in
        // half that. In LowerMusicVolume and RestoreMusicVolume it divides, so a larger number is
        // slower there.
        source->volume -= Engine::Time::deltaTime() * fadespeed;
        co_await Engine::NextFrame{};
    }
    if (source) {
        source->Stop();
    }
}

Engine::Routine EvoSequenceController::LowerMusicVolume(float fadespeed) {
    OrvCore::ZUMusicController* music = OrvCore::ZUMusicController::Instance();
    Engine::AudioSource* source = music ? music->GetMusicSource() : nullptr;
    // Takes the controller's current source, or else the AudioSource on the controller's own
    // object. With no music controller it stays null, and RestoreMusicVolume then has nothing to
    // do.
    mMusicAudioSource.Reset(source || !music ? source : music->GetComponent<Engine::AudioSource>());
    if (!mMusicAudioSource) {
        co_return;
    }
    // Has to be read before the loop starts lowering, as RestoreMusicVolume climbs back to this
    // value.
    mOriginalVolume = mMusicAudioSource->volume;
    Engine::Journey::Log("presentation music down " + Engine::Json::FloatText(mOriginalVolume) + " to " +
                         Engine::Json::FloatText(TargetVolume));
    while (mMusicAudioSource && mMusicAudioSource->volume > TargetVolume) {
        // At the 2.0 the sequence passes, the volume falls by 0.5 a second, so going from 1.0 to a
        // target of 0.2 would take 1.6 s. The last step may end slightly under the target.
        mMusicAudioSource->volume -= Engine::Time::deltaTime() / fadespeed;
        co_await Engine::NextFrame{};
    }
}

Engine::Routine EvoSequenceController::RestoreMusicVolume(float fadespeed) {
    if (!mMusicAudioSource) {
        co_return;
    }
    Engine::Journey::Log("presentation music up to " + Engine::Json::FloatText(mOriginalVolume));
    while (mMusicAudioSource && mMusicAudioSource->volume < mOriginalVolume) {
        // Capped at the saved volume, so a long frame cannot overshoot it. It climbs from wherever
        // the lowering had got to, even if that was stopped halfway.
        mMusicAudioSource->volume =
            std::min(mOriginalVolume, mMusicAudioSource->volume + Engine::Time::deltaTime() / fadespeed);
        co_await Engine::NextFrame{};
    }
}

Engine::Routine EvoSequenceController::FinishEvoSequence() {
    isFinishingEvoSequence = true;
    ClearTokens();
    mTokenBursts.clear();
    // The stars fade one after another.
    for (const auto& star : mStarObjects) {
        if (star) {
            Engine::Tween::FadeTo(star.Get(), 0.0f, 0.15f);
        }
        // Each star takes its 0.15 s before the next begins, so three stars hold up the rest of
        // the clean-up by 0.45 s.
        co_await Engine::WaitForSeconds{0.15f};
    }
    ClearStarObjects();
    mStars.clear();
    isFadingCanvasBackIn = true;
    StartRoutine(CanvasFadeBackIn(), "CanvasFadeBackIn");
    UnlockBottomMenu();
    mSlotObjects.clear();
    for (const auto& tile : mSlotTiles) {
        if (tile) {
            Engine::Object::Destroy(tile.Get());
        }
    }
    mSlotTiles.clear();
    EnableCanvas(false);
    if (tapToContinue) {
        tapToContinue->SetActive(false);
    }
    StartRoutine(RestoreMusicVolume(1.0f), "RestoreMusicVolume");
    StartRoutine(FadeOutEvoMusic(1.0f), "FadeOutEvoMusic");
    // Copied before the reset, because the log line below needs the mode that was played.
    const EvoSequenceMode mode = mCurrentEvoMode;
    mCurrentEvoMode = EvoSequenceMode::None;
    UnlockBottomMenu();
    Engine::Journey::Log(std::string("presentation end ") + ModeWord(mode));
    // Moved out first, so the member is already empty when the callback runs and it cannot be
    // called twice. isFinishingEvoSequence is still set during the call, so a new presentation
    // started from inside it is refused.
    std::function<void()> done = std::move(callback);
    callback = nullptr;
    if (done) {
        done();
    }
    isFinishingEvoSequence = false;
    // Activation and promotion notices may appear again only now, after the callback has run.
    if (GameNoticeManager::HasInstance()) {
        GameNoticeManager::Instance()->isPauseActivatePromoteNotices = false;
    }
}

// Starts the promotion owed to this superstar, at most once per queued promotion in a session. The
// stored record is not removed here.
bool EvoSequenceController::StartPendingPresentation(const std::shared_ptr<CharacterItem>& wrestler) {
    EvoSequenceMode mode = EvoSequenceMode::None;
    if (!wrestler || !ShouldShowPresentation(wrestler->SSGroupID, mode) ||
        presentedPromotes.contains(wrestler->SSGroupID)) {
        return false;
    }
    if (!StartEvoEnhanceSequence(wrestler, mode)) {
        return false;
    }
    // Noted only after a start that was accepted, so one refused because another presentation was
    // running can be tried again later.
    presentedPromotes.insert(wrestler->SSGroupID);
    return true;
}
