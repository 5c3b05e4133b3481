/*
 * Drives the collapse board as a state machine: Update takes at most one step of the current state
 * per frame, and SetPuzzleState runs what a state needs on entry. A level goes from setup through
 * filling and dropping until OnDropBlocksDone finds no refill, line or bottom block left; a search
 * for moves then leads to the turn's end, a stored next state or Ready. Board routines answer
 * through callbacks that set the next state, so a state is set before the work it waits for
 * starts. Small helpers for scale, paths and bounds come first and share none of this state.
 */
#include "collapse/board/driver/PZGame.h"
#include <algorithm>
#include <optional>

#include "engine/platform/Screen.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Wildcard.h"
#include "core/OrvUtils.h"
#include "engine/components/Physics.h"
#include "engine/components/Render.h"
#include "engine/objects/Transform.h"

namespace GXProto {

// Three bands, each linear in the height. 240 gives 0.25 and 480 gives 0.5; 768 gives 0.75; 1920
// gives 2. The scale jumps at the upper edge: 1799 gives about 1.76 and 1800 gives 1.875.
float PZGame::GUIScaleForHeight(int height) {
    const float h = static_cast<float>(height);
    if (height <= 480) {
        return h / 480.0f * 0.5f;
    }
    if (height < 1800) {
        return h / 1024.0f;
    }
    return h / 1920.0f * 2.0f;
}

float PZGame::GUIScale() {
    // A negative guiScale means not yet computed. The value is worked out and logged once, then
    // kept, so a later change of the screen height does not alter it.
    if (guiScale < 0) {
        guiScale = GUIScaleForHeight(Engine::Screen::height());
        Engine::Debug::Log("screen dimensions: " + std::to_string(Engine::Screen::width()) + "x" +
                           std::to_string(Engine::Screen::height()) + " guiScale=" + Engine::Json::FloatText(guiScale));
    }
    return guiScale;
}

// Turns an asset path into folder plus name without extension: "Assets/Resources/UI/Icon.png"
// becomes "UI/Icon". The slash is added even when there is no folder, so "Icon.png" becomes
// "/Icon".
std::string PZGame::GetResourcePath(std::string_view path) {
    constexpr std::string_view marker = "/Resources/";
    // The first marker in the path counts, and what stands before it is cut off with it. A path
    // without the marker is used whole.
    if (const std::size_t at = path.find(marker); at != std::string_view::npos) {
        path.remove_prefix(at + marker.size());
    }
    const std::size_t slash = path.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The dot is looked for in the file name alone, so a dot in a folder name cuts nothing. Only
    // the last extension goes: "a.b.png" becomes "a.b".
    if (const std::size_t dot = file.rfind('.'); dot != std::string_view::npos) {
        file = file.substr(0, dot);
    }
    return std::string(folder) + "/" + std::string(file);
}

bool PZGame::WildcardMatch(std::string_view text, std::string_view pattern) {
    return Engine::WildcardMatch(text, pattern);
}

namespace {
// A box that is flat on even one axis counts as having no size, so BoundsOf leaves it out.
bool HasSize(const Engine::Bounds& b) {
    const Engine::Vector3 s = b.size();
    return s.x > 0 && s.y > 0 && s.z > 0;
}

// Joins the bounds of the kept components on the transform's object and below it. A null transform
// gives a default box; when no component qualifies, the result is a box of size zero at the
// transform's position.
template <class C, class Keep>
Engine::Bounds BoundsOf(const Engine::Transform* t, bool includeInactiveChildren, const Keep& keep) {
    if (!t) {
        return {};
    }
    Engine::Bounds box(t->position(), Engine::Vector3::zero());
    bool first = true;
    for (const C* c : t->gameObject()->GetComponentsInChildren<C>(includeInactiveChildren)) {
        if (!c || !keep(*c)) {
            continue;
        }
        const Engine::Bounds b = c->bounds();
        if (!HasSize(b)) {
            continue;
        }
        // The first real box replaces the starting one instead of growing it. Otherwise the
        // transform's own position would be drawn into the result even when it lies far outside
        // every component.
        if (first) {
            box = b;
            first = false;
        } else {
            box.Encapsulate(b);
        }
    }
    return box;
}
} // namespace

// Disabled colliders are left out even when includeInactiveChildren is true: that flag chooses the
// objects to search, while the filter looks at the component itself.
Engine::Bounds PZGame::GetBoundsRecursive(const Engine::Transform* t, bool includeInactiveChildren) {
    return BoundsOf<Engine::Collider>(t, includeInactiveChildren, [](const Engine::Collider& c) { return c.enabled(); });
}

// Both ignore sets may be null, which ignores nothing. Types are compared by exact typeid, so
// listing a base class does not leave out classes derived from it. Tags are those of the
// renderer's own object, not of its parents.
Engine::Bounds PZGame::GetRendererBoundsRecursive(const Engine::Transform* t, const std::set<std::type_index>* ignoreTypes,
                                                  bool includeInactiveChildren, const std::set<std::string>* ignoreTags) {
    return BoundsOf<Engine::Renderer>(t, includeInactiveChildren, [&](const Engine::Renderer& r) {
        return !(ignoreTypes && ignoreTypes->count(std::type_index(typeid(r)))) &&
               !(ignoreTags && ignoreTags->count(r.gameObject()->tag));
    });
}

void PZGame::SetLayerRecursive(Engine::GameObject* go, int layer) { OrvCore::OrvUtils::SetLayerRecursive(go, layer); }

} // namespace GXProto

// ---- the driver ---------------------------------------------------------------------------------

#include "battle/BattleSceneRegistry.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "ui/input/InputLock.h"

namespace GXProto {

// Answers the battle model's questions while no battle game is registered (the level game hosts
// the board without registering one).
class PZGame::Gate final : public IBattleGame {
public:
    explicit Gate(const PZGame& driver) : driver_(driver) {}
    // Two teams exist, but only team 0 can have a player, and at most one. Team 1 answers with a
    // size of 0, an empty list and null teammates, so callers must cope with an opponent side that
    // has nobody.
    int TeamCount() const override { return 2; }
    const OrvCore::PlayerType& CurrentTeam() const override { return OrvCore::PlayerType::User(); }
    bool isMatchOver() const override { return false; }
    AbilityState* usingAbilityState() const override { return nullptr; }
    int GetTeamSize(int teamIndex) const override { return teamIndex == 0 && Current() ? 1 : 0; }
    bool TeamExists(int teamIndex) const override { return teamIndex == 0 || teamIndex == 1; }
    std::vector<PlayerState*> GetTeamPlayers(int teamIndex) const override { return GetActivePlayers(teamIndex); }
    PlayerState* GetTeammate(int teamIndex, int teammateIndex) const override {
        return teamIndex == 0 && teammateIndex == 0 ? Current() : nullptr;
    }
    int GetTeammateIndex(const PlayerState*) const override { return 0; }
    std::vector<PlayerState*> GetActivePlayers(int teamIndex) const override {
        PlayerState* current = Current();
        return teamIndex == 0 && current ? std::vector<PlayerState*>{current} : std::vector<PlayerState*>{};
    }
    PlayerState* GetCurrentTarget(const PlayerState*) const override { return nullptr; }
    PlayerState* GetTeamTarget(int) const override { return nullptr; }
    bool OKToPause() const override { return true; }
    bool OKToAcceptInputForMoveSimple() const override { return true; }
    bool OKToAcceptInputForMove() const override { return true; }
    bool OKToAcceptInputForAbility() const override { return true; }

private:
    // The host's callback is asked at each call and nothing is cached, so a change of player is
    // seen at once. Without a callback, or when it returns null, team 0 is empty as well.
    PlayerState* Current() const { return driver_.hostCurrentPlayer ? driver_.hostCurrentPlayer() : nullptr; }
    const PZGame& driver_;
};

// A registered battle game comes first, provided it also implements the handler interface;
// otherwise the host's own handler answers. The result may be null, so callers test it before each
// report.
IPZGameEventHandler* PZGame::EventHandler() const {
    if (BattleSceneRegistry::HasInstance()) {
        if (auto* handler = dynamic_cast<IPZGameEventHandler*>(BattleSceneRegistry::Instance()->BattleGame())) {
            return handler;
        }
    }
    return hostHandler_;
}

// Unlike EventHandler, this does not return null: without a registered game it makes the Gate at
// the first call and keeps it. The driver owns the Gate, and the Gate holds a reference back to
// the driver, so the pointer must not be kept beyond the driver's life.
IBattleGame* PZGame::BattleGame() const {
    if (BattleSceneRegistry::HasInstance()) {
        if (IBattleGame* game = BattleSceneRegistry::Instance()->BattleGame()) {
            return game;
        }
    }
    if (!gate_) {
        // The method is const but fills gate_ on demand, hence the cast. Later calls reuse the
        // same Gate.
        const_cast<PZGame*>(this)->gate_ = std::make_shared<Gate>(*this);
    }
    return gate_.get();
}

void PZGame::Awake() {
    OrvCore::Singleton<PZGame>::Awake();
    if (BattleSceneRegistry::HasInstance()) {
        BattleSceneRegistry::Instance()->Register(static_cast<IPuzzleGame*>(this));
    }
    if (guiScale < 0) {
        GUIScale();
    }
    // The board camera waits, disabled, until the board is set up.
    gameCamera = PZGameCamera::Instance();
    if (gameCamera) {
        gameCamera->SetEnabled(false);
    }
    // The board may still be null here; the SetupBoard state asks for it again.
    board = PZGameBoard::Instance();
    inputMode = InputMode::SwapBlocks;
    audioSource = GetComponent<Engine::AudioSource>();
    canvas = GetComponent<Engine::Canvas>();
    canvasScaler = GetComponent<Engine::CanvasScaler>();
    graphicRaycaster = GetComponent<Engine::GraphicRaycaster>();
    eventSystem = Engine::EventSystem::current();
    // Comes last because Reset also resets the board, which has to be fetched first.
    Reset();
}

// Does nothing without a clip or an audio source, so callers pass optional sounds unchecked.
void PZGame::PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (clip && audioSource) {
        audioSource->PlayOneShot(clip);
    }
}

void PZGame::PlaySound(const std::shared_ptr<Engine::AudioClip>& clip, bool oneshot,
                       bool dontPlayIfAlreadyPlaying) {
    if (clip && audioSource) {
        OrvCore::OrvSoundPlayer::PlaySound(audioSource.Get(), clip, oneshot, false, dontPlayIfAlreadyPlaying,
                                           1.0f, 1.0f);
    }
}

// Only stores the request. The level is built by later Updates, which go from Init to SetupBoard
// and read levelJson and skipSetup there. If the driver is already in Init, the new values simply
// replace the old ones.
void PZGame::StartGame(int levelindex, bool inleveleditor, std::optional<std::string> leveljson, bool skipsetup) {
    levelIndex = levelindex;
    levelJson = std::move(leveljson);
    skipSetup = skipsetup;
    SetInLevelEditor(inleveleditor);
    SetPuzzleState(PuzzleState::Init);
}

// A time scale of 0 makes Update return before its state step, so the board's progress stops while
// the GUI clock runs on.
void PZGame::PauseGame(bool paused) { Engine::Time::SetTimeScale(paused ? 0.0f : 1.0f); }

void PZGame::Reset() {
    turnEnded = false;
    // -1 means that the first fill has not settled yet. Update passes this on to the board's fill,
    // and PotentialMatchesFound raises it to 0 without ending a turn that nobody played.
    turnCount = -1;
    needToDropBlocks = false;
    directionalGemCount = 0;
    destroyBlockCount = 0;
    // A new level starts with empty tallies, a score of 0 and its goals reset.
    if (board) {
        board->Reset();
    }
    reshuffling = false;
    cascadeCount = 0;
    unsettledCascades = 0;
    nextStateAfterDropBlocks = PuzzleState::None;
    delayBeforeBlocksDrop = 0;
}

void PZGame::SetInLevelEditor(bool value) {
    if (value) {
        Engine::Debug::LogError("level editor is not implemented");
    }
}

// Setting the state that already stands does nothing, so entry work is not repeated. Entry work
// may set another state in turn, so after this call puzzleState can differ from the state asked
// for.
void PZGame::SetPuzzleState(PuzzleState s, bool allowShuffle) {
    if (s == puzzleState) {
        return;
    }
    // Stored before the entry work, because that work reads puzzleState and may change it. Storing
    // it afterwards would overwrite a nested change.
    puzzleState = s;
    if (s == PuzzleState::StartGame) {
        SetPuzzleState(PuzzleState::FillBoard, true);
    } else if (s == PuzzleState::Play) {
        // Opens a new move: with turnEnded false, the next EndTurnRoutine reports the cascades and
        // ends the turn on the board again.
        turnEnded = false;
        cascadeCount = 0;
        // CheckForShuffle may move the driver on to Reshuffling. The last touch is forgotten only
        // when no shuffle began.
        const bool shuffled = allowShuffle && CheckForShuffle();
        if (!shuffled && lastTouchedGridCell && lastTouchID != INVALID_TOUCH_ID) {
            lastTouchedGridCell = nullptr;
            lastTouchID = INVALID_TOUCH_ID;
        }
    } else if (s == PuzzleState::DestroyBlocks) {
        // The delay starts afresh on each entry; Update counts it down once the destruction has
        // finished.
        delayBeforeBlocksDrop = BLOCK_FALL_DELAY;
    } else if (s == PuzzleState::NextTurn || s == PuzzleState::NextTurn_Shuffling) {
        // A pending drop goes first, and the turn is not closed here; the drop's own path leads
        // back to the end of the turn.
        if (needToDropBlocks) {
            DropBlocks(false, false, false, false, false);
        } else {
            if (s == PuzzleState::NextTurn) {
                ++turnCount;
            }
            DoEndTurn(PuzzleState::Ready, s == PuzzleState::NextTurn_Shuffling);
        }
    }
}

void PZGame::OnBeginTurn() {
    if (board) {
        board->OnBeginTurn();
    }
}

void PZGame::UpdateUserActiveTurnColor(bool active) {
    if (board) {
        board->UpdateUserActiveTurnColor(active);
    }
    UpdateMatchedGemIcons(false);
}

// Without a pending drop the turn ends in two rounds: the first leads to NextTurn, whose entry
// raises turnCount and starts a second round towards Ready. With a drop pending, NextTurn raises
// the count itself and goes straight to Ready. Either way a turn counts once, and a shuffle does
// not count.
void PZGame::EndTurn(bool shuffling) {
    if (!needToDropBlocks) {
        DoEndTurn(shuffling ? PuzzleState::NextTurn_Shuffling : PuzzleState::NextTurn, shuffling);
    } else {
        NextTurn(shuffling);
        needToDropBlocks = false;
    }
}

void PZGame::NextTurn(bool shuffling) {
    if (!shuffling) {
        ++turnCount;
    }
    DoEndTurn(PuzzleState::Ready, shuffling);
}

namespace {
// The first half reports the end of a move, once per move; the second half waits for the board to
// come to rest and then enters nextState. A shuffle, or a second round for the same move, skips
// the first half.
Engine::Routine EndTurnRoutine(PZGame* driver, PZGame::PuzzleState nextState, int directionalCount, bool shuffling) {
    if (!driver->turnEnded && !shuffling) {
        driver->endingTurn = true;
        if (IPZGameEventHandler* handler = driver->EventHandler()) {
            handler->OnFinishGemCascade(driver->cascadeCount);
        }
        // Set before the state change and the board's OnEndTurn, so that a turn end they start
        // does not report the move again. It stays true until Play is entered.
        driver->turnEnded = true;
        driver->cascadeCount = 0;
        driver->SetPuzzleState(PZGame::PuzzleState::EndTurn);
        if (driver->board) {
            driver->board->OnEndTurn(true);
        }
        driver->endingTurn = false;
        // The handler or the board may have moved the driver on, or another routine may already be
        // in the waiting half. In both cases that flow decides the next state, and this one stops.
        if (driver->GetPuzzleState() != PZGame::PuzzleState::EndTurn || driver->endingTurn2) {
            co_return;
        }
    }
    driver->endingTurn2 = true;
    {
        Engine::WaitWhile wait{[driver] { return driver->endingTurn; }};
        co_await std::move(wait);
    }
    {
        // directionalCount is the number as it stood when DoEndTurn was called; later changes of
        // directionalGemCount do not affect this wait.
        Engine::WaitUntil wait{[driver, directionalCount] { return driver->IsDoneDestroyingBlocks(0, directionalCount); }};
        co_await std::move(wait);
    }
    // Fetched again because frames may have passed since the start. Without a board the drop is
    // skipped and the next wait ends at once instead of hanging.
    if (PZGameBoard* board = PZGameBoard::Instance()) {
        board->DropBlocks(false, false, false, false, true);
    }
    {
        Engine::WaitUntil wait{[] {
            const PZGameBoard* board = PZGameBoard::Instance();
            return !board || board->IsDoneDroppingBlocks(true, false);
        }};
        co_await std::move(wait);
    }
    driver->UpdateMatchedGemIcons(false);
    driver->SetPuzzleState(nextState);
    driver->endingTurn2 = false;
}
} // namespace

void PZGame::DoEndTurn(PuzzleState nextState, bool shuffling) {
    const int directional = directionalGemCount;
    matchedOrInvalidGridCell = nullptr;
    StartRoutine(EndTurnRoutine(this, nextState, directional, shuffling), "EndTurn");
}

// Returns true when a shuffle was started, which has then already changed the state. A queued
// shuffle runs even if the board still offers moves, and the search is skipped for it; with an
// empty queue, a board without moves gets one shuffle of type Board.
bool PZGame::CheckForShuffle() {
    if (!board) {
        return false;
    }
    if (shuffleQueue.empty() && board->AreThereAnyPotentialMatches(true, true, 0, false, false, -1, -1)) {
        return false;
    }
    ShuffleType type = ShuffleType::Board;
    int count = 1;
    if (!shuffleQueue.empty()) {
        // Takes the oldest request only. Others stay queued for later calls.
        type = shuffleQueue.front().first;
        count = shuffleQueue.front().second;
        shuffleQueue.erase(shuffleQueue.begin());
    }
    // puzzleState is passed by value before Shuffle changes it, so play returns to the state from
    // which the check was made.
    Shuffle(puzzleState, -1, -1, -1, -1, gameMode == GameMode::Swap2ToMatch3, true, false, false, type, count);
    return true;
}

// A silent drop is followed up within this call. Otherwise a waiting state is set, and Update
// calls OnDropBlocksDone once the board reports the blocks at rest.
void PZGame::DropBlocks(bool silent, bool dontSwitchTurns, bool sliced, bool spawnAboveBoard, bool shuffling) {
    if (board) {
        board->DropBlocks(silent, sliced, spawnAboveBoard, spawnAboveBoard, true);
    }
    if (silent) {
        OnDropBlocksDone(true, shuffling);
        return;
    }
    if (dontSwitchTurns) {
        // Makes OnDropBlocksDone, once it has passed its refill and match checks, clear the flag
        // and return instead of starting the search for moves.
        reshuffling = true;
    }
    SetPuzzleState(shuffling ? PuzzleState::WaitForBlocksToDrop_Shuffle : PuzzleState::WaitForBlocksToDrop);
}

void PZGame::Shuffle(PuzzleState nextState, int areaStartColumn, int areaStartRow, int areaWidth, int areaHeight,
                     bool dontCreateMatches, bool ensurePotentialMatch, bool showStamp, bool boost,
                     ShuffleType shuffletype, int shuffleCount) {
    // The shuffle owns the board: the destructions and clears in flight stop, and their counts go
    // with them.
    StopDestructionRoutines();
    reshuffling = true;
    SetPuzzleState(PuzzleState::Reshuffling);
    // Kept through the shuffle and the drop after it; PotentialMatchesFound uses it in place of a
    // normal end of turn.
    nextStateAfterDropBlocks = nextState;
    if (!board) {
        ShuffleDoneCallback();
        return;
    }
    // The board calls back into this driver when it has finished, so the driver must still exist
    // then.
    board->Shuffle([this] { ShuffleDoneCallback(); }, areaStartColumn, areaStartRow, areaWidth, areaHeight,
                   dontCreateMatches, ensurePotentialMatch, showStamp, boost, int(shuffletype), shuffleCount);
}

void PZGame::Reshuffle(bool) {
    StopDestructionRoutines();
    reshuffling = true;
    SetPuzzleState(PuzzleState::Reshuffling);
    if (!board) {
        ReshuffleDoneCallback();
        return;
    }
    board->Reshuffle(gameMode == GameMode::Swap2ToMatch3, [this] { ReshuffleDoneCallback(); });
}

// Goes straight to the drop wait. Unlike ShuffleDoneCallback, it fires no event and does not test
// for moves first.
void PZGame::ReshuffleDoneCallback() {
    reshuffling = false;
    SetPuzzleState(PuzzleState::WaitForBlocksToDrop);
}

void PZGame::ShuffleDoneCallback() {
    reshuffling = false;
    // Listeners run before the search below, so what they change on the board counts towards
    // whether the game goes on.
    onShuffleDone.Invoke();
    // The end is decided by the moves the board offers in its mode, not by a match already made.
    if (board && board->AreThereAnyPotentialMatches(false, false, 0, false, false, -1, -1)) {
        SetPuzzleState(PuzzleState::WaitForBlocksToDrop_Shuffle);
    } else {
        SetPuzzleState(PuzzleState::GameOver);
    }
}

// With queue true the work waits for the next Update, so several requests in one frame cost one
// scan. A direct call also settles a queued request.
void PZGame::UpdateMatchedGemIcons(bool queue) {
    if (queue) {
        queueUpdateMatchedGemIcons = true;
        return;
    }
    queueUpdateMatchedGemIcons = false;
    if (!board) {
        return;
    }
    // The groups as the board's scan finds them; a match record is made only for a group that
    // holds a previewed power piece.
    const std::shared_ptr<const PZGameBoard::GroupScan> scan = board->ScanGroups(STANDARD_MATCH_COUNT());
    // Groups of 10 or more give ColorClear, 7 to 9 AreaClear, 5 and 6 LineClear, and smaller ones
    // Normal.
    const auto iconOf = [](std::size_t n) {
        return n > 9   ? PZGameBlock::IconGemSpriteType::ColorClear
               : n > 6 ? PZGameBlock::IconGemSpriteType::AreaClear
               : n > 4 ? PZGameBlock::IconGemSpriteType::LineClear
                       : PZGameBlock::IconGemSpriteType::Normal;
    };
    // A block takes the icon of the first group that holds it: the groups are walked from the
    // last, so the first one's word is the last. The blocks given one are kept sorted for the
    // look-up below.
    std::vector<const PZGameBlock*> given;
    // For example, a block in a first group of 5 and a later group of 7 is given AreaClear, then
    // LineClear, and keeps LineClear.
    for (auto group = scan->groups.rbegin(); group != scan->groups.rend(); ++group) {
        const PZGameBlock::IconGemSpriteType icon = iconOf(group->size());
        for (int member : *group) {
            PZGameGridCell* gc = scan->board.cells[std::size_t(member)].cell;
            if (PZGameBlock* b = gc && gc->block ? gc->block.Get() : nullptr) {
                b->ChangeIconGemSpriteType(icon);
                given.push_back(b);
            }
        }
    }
    // binary_search below needs sorted input. A block shared by several groups was added more than
    // once, so duplicates go too.
    std::sort(given.begin(), given.end());
    given.erase(std::unique(given.begin(), given.end()), given.end());
    // Power pieces are previewed only in the user's turn; a match record is made only for a group
    // that holds one.
    std::vector<const PZGameBlock*> previewed;
    for (const auto& group : scan->groups) {
        // Outside the user's turn the previewed list stays empty, and the last loop therefore
        // clears every power preview.
        if (!board->IsUserActiveTurn) {
            break;
        }
        const std::size_t n = group.size();
        std::optional<GemMatch> match;
        std::vector<int> types;
        // Named only for a previewed power piece; most matches hold none.
        std::optional<std::string> signature;
        for (std::size_t j = 0; j < n; ++j) {
            PZGameGridCell* gc = scan->board.cells[std::size_t(group[j])].cell;
            PZGameBlock* b = gc && gc->block ? gc->block.Get() : nullptr;
            GXGameBlock* level = b ? b->AsLevelBlock() : nullptr;
            if (level && level->powerEffectType != GXGameBlock::PowerEffectType::None &&
                std::find(previewed.begin(), previewed.end(), b) == previewed.end()) {
                // The record and its types are made at the group's first power piece and reused
                // for the others. Cells are added in group order, so types[j] belongs to group[j].
                if (!match) {
                    match.emplace(true);
                    for (int member : group) {
                        match->Add(scan->board.cells[std::size_t(member)].cell);
                    }
                    for (GXGameBlock::PowerEffectType t : GXGameBoard::GetPowerEffectTypes(*match)) {
                        types.push_back(int(t));
                    }
                }
                // A position without a type gets no preview here and is not marked, so a later
                // group may still preview the block; failing that, the last loop clears it.
                if (j >= types.size()) {
                    continue;
                }
                if (!signature) {
                    signature = GetPowerEffectSignature(*match, types);
                }
                level->ChangePowerEffectGemVfx(GXGameBlock::PowerEffectType(types[j]), *signature);
                previewed.push_back(b);
            }
        }
    }
    // Clears what an earlier call left behind: blocks in no group return to Normal, and level
    // blocks without a preview lose their power effect.
    for (const auto& ref : board->blocks) {
        PZGameBlock* block = ref.Get();
        if (block && !std::binary_search(given.begin(), given.end(), block)) {
            block->ChangeIconGemSpriteType(PZGameBlock::IconGemSpriteType::Normal);
        }
        GXGameBlock* level = block ? block->AsLevelBlock() : nullptr;
        if (level && std::find(previewed.begin(), previewed.end(), block) == previewed.end()) {
            level->ChangePowerEffectGemVfx(GXGameBlock::PowerEffectType::None, {});
        }
    }
}

// One "block id:type" entry per cell, in match order and joined by commas. Blocks 41 and 57 with
// types 2 and 3 give "41:2,57:3". A cell without a block leaves the id empty, and a position
// beyond the types gets 0, so positions stay aligned.
std::string PZGame::GetPowerEffectSignature(const GemMatch& gm, const std::vector<int>& types) {
    std::string out;
    for (std::size_t j = 0; j < gm.matches.size(); ++j) {
        const PZGameGridCell* cell = gm.matches[j].Get();
        std::string entry;
        if (cell && cell->block) {
            entry = std::to_string(cell->block->GetInstanceID());
        }
        entry += ":" + std::to_string(j < types.size() ? types[j] : 0);
        out += (j ? "," : "") + entry;
    }
    return out;
}

void PZGame::FillBoardDoneCallback() {
    SetPuzzleState(PuzzleState::WaitForBlocksToDrop);
    if (GemsDropSound) {
        OrvCore::OrvSoundPlayer::PlaySound(GemsDropSound, true, false, false, 1.0f, 20, 1.0f);
    }
    if (IPZGameEventHandler* handler = EventHandler()) {
        handler->UpdateDropRate(false);
    }
}

// Runs each time the blocks have come to rest and takes the first thing still to do: a pending
// drop, a refill, lines, bottom blocks. Those branches return, and their work leads back here, so
// the search for moves at the end starts only on a settled board.
void PZGame::OnDropBlocksDone(bool silent, bool shuffling) {
    if (needToDropBlocks) {
        // Cleared before the drop, because a silent drop calls this method again and would
        // otherwise recurse without end.
        needToDropBlocks = false;
        DropBlocks(silent, false, false, false, false);
        if (board && !board->IsDoneDroppingBlocks(true, false)) {
            return;
        }
    }
    if (board && board->NeedsToBeFilled()) {
        board->FillBoard(false, false, [this] { FillBoardDoneCallback(); }, gameMode == GameMode::Tap1ToMatch2, true,
                         ForceSilent);
        return;
    }
    if (!board) {
        return;
    }
    if (gameMode == GameMode::Swap2ToMatch3 && board->AreThereAnyMatches(nullptr, true)) {
        // As many cascades as the fill has passes; a board still making lines after them has
        // spawners that cannot settle, and ends as a board without a move does.
        if (unsettledCascades >= PZGameBoard::kMaxNoMatchPasses) {
            Engine::Debug::LogError("DATA ERROR: level " + std::to_string(levelIndex) + " still makes lines after " +
                                    std::to_string(PZGameBoard::kMaxNoMatchPasses) +
                                    " cascades of one move: its spawners cannot settle; the level ends");
            unsettledCascades = 0;
            SetPuzzleState(PuzzleState::GameOver);
            return;
        }
        // Two counts with different lives: unsettledCascades guards against endless cascades and
        // returns to 0 when the board settles, while cascadeCount is reported when the turn ends.
        ++unsettledCascades;
        ++cascadeCount;
        SetPuzzleState(PuzzleState::DestroyExistingMatches);
        return;
    }
    if (gameMode == GameMode::Tap1ToMatch2 && board->CheckForBottomDestroyedBlocks()) {
        // A silent run destroys at once; otherwise only the state is set, and Update starts the
        // destruction in the next frame.
        if (silent) {
            SetPuzzleState(PuzzleState::DestroyingBottomDestroyedBlocks);
            DestroyBottomDestroyedBlocksMatches(true, false, false);
        } else {
            SetPuzzleState(PuzzleState::DestroyBottomDestroyedBlocks);
        }
        return;
    }
    if (reshuffling) {
        reshuffling = false;
        return;
    }
    unsettledCascades = 0;
    // Update has no step for this state, so the search is not started twice while it spreads over
    // frames. Its callback moves the driver on.
    SetPuzzleState(PuzzleState::FindPotentialMatches);
    // The search may spread over frames; each frame between its rows sees a sound board.
    board->StartRoutine(board->AreThereAnyPotentialMatchesCoroutine(
                            false, false, true,
                            [this, shuffling] {
                                if (shuffling) {
                                    FindPotentialMatchesCallback_Shuffling();
                                } else {
                                    FindPotentialMatchesCallback();
                                }
                            },
                            std::nullopt, false, false, -1, nullptr, nullptr, int(gameMode)),
                        "FindPotentialMatches");
}

void PZGame::FindPotentialMatchesCallback() { PotentialMatchesFound(false); }

void PZGame::FindPotentialMatchesCallback_Shuffling() { PotentialMatchesFound(true); }

// A next state stored by a shuffle wins. Otherwise a turn under way ends, and the first settling
// of a level (turnCount still -1) opens turn 0 in Ready.
void PZGame::PotentialMatchesFound(bool shuffling) {
    UpdateMatchedGemIcons(false);
    if (nextStateAfterDropBlocks != PuzzleState::None) {
        const PuzzleState next = nextStateAfterDropBlocks;
        // Cleared before the state is entered, since entering may start a new shuffle that stores
        // its own next state; clearing afterwards would lose that one.
        nextStateAfterDropBlocks = PuzzleState::None;
        SetPuzzleState(next);
    } else if (turnCount >= 0) {
        EndTurn(shuffling);
    } else {
        turnCount = 0;
        SetPuzzleState(PuzzleState::Ready);
    }
}

// Only Play can be left for Ready. In other states the call logs an error and changes nothing.
void PZGame::StopPuzzleGameplay() {
    if (puzzleState == PuzzleState::Ready) {
        return;
    }
    if (puzzleState == PuzzleState::Play) {
        // The drag is cancelled while the state is still Play, before Ready takes over.
        CancelDrag(true);
        SetPuzzleState(PuzzleState::Ready);
        return;
    }
    Engine::Debug::LogError("cannot go back to ready state, since current state is: " + Engine::EnumToString(puzzleState));
}

bool PZGame::IsPuzzleStateInvalidMove() const {
    return puzzleState == PuzzleState::InvalidMove_SwapBlocks || puzzleState == PuzzleState::InvalidMove_Swapped ||
           puzzleState == PuzzleState::InvalidMove_UndoSwap;
}

void PZGame::Update() {
    const double now = Engine::Time::realtimeSinceStartupAsDouble();
    // Measured on real time, so GUI motion goes on while the time scale is 0. The first frame has
    // no earlier time and gets 0.
    guiDelta = lastGUIUpdateValid ? float(now - lastGUIUpdate) : 0.0f;
    lastGUIUpdate = now;
    lastGUIUpdateValid = true;
    // Stands before the pause test, so queued icon changes show even in a paused game.
    if (queueUpdateMatchedGemIcons) {
        UpdateMatchedGemIcons(false);
    }
    if (Engine::Time::timeScale() <= 0) {
        return;
    }
    // A press kept from earlier is replayed only when play accepts it again. The registry is asked
    // directly instead of through BattleGame(), because the Gate answers yes to every input
    // question.
    if (queuedTouchedGridCell && queuedTouchID != INVALID_TOUCH_ID && puzzleState == PuzzleState::Play &&
        inputMode == InputMode::SwapBlocks && BattleSceneRegistry::HasInstance() &&
        BattleSceneRegistry::Instance()->BattleGame() &&
        BattleSceneRegistry::Instance()->BattleGame()->OKToAcceptInputForMoveSimple() &&
        !(board && board->IsForcingMove()) && !InputLock::IsLocked()) {
        ReplayQueuedPress();
    }
    // A state set inside a case gets its own step in the next frame at the earliest, since the
    // switch is evaluated once.
    switch (puzzleState) {
    case PuzzleState::Init:
        SetPuzzleState(PuzzleState::SetupBoard);
        break;
    case PuzzleState::SetupBoard: {
        if (IPZGameEventHandler* handler = EventHandler()) {
            handler->OnSetupBoard();
        }
        if (!board) {
            board = PZGameBoard::Instance();
        }
        levelError.clear();
        if (!skipSetup && board) {
            board->Setup(levelJson, &levelError);
        }
        // Holds for one setup only; the next level is set up normally unless StartGame asks again.
        skipSetup = false;
        if (gameCamera) {
            gameCamera->SetEnabled(true);
            gameCamera->Setup();
        }
        onBoardSetUp.Invoke();
        SetPuzzleState(PuzzleState::FillBoard);
        break;
    }
    case PuzzleState::FillBoard:
        // The state stays as it is, so the question is asked again each frame until the flag is
        // cleared.
        if (waitToFillBoard) {
            break;
        }
        if (!board) {
            SetPuzzleState(PuzzleState::WaitForBlocksToDrop);
            break;
        }
        if (IPZGameEventHandler* handler = EventHandler()) {
            handler->UpdateDropRate(true);
        }
        // Set before the fill, whose callback sets WaitForBlocksToDrop. Were the callback to run
        // within the call, setting FillingBoard afterwards would undo that and leave the driver
        // stuck.
        SetPuzzleState(PuzzleState::FillingBoard);
        // The first argument is true only for the opening fill of a swap level, while turnCount is
        // still -1.
        board->FillBoard(gameMode == GameMode::Swap2ToMatch3 && turnCount < 0, true, [this] { FillBoardDoneCallback(); },
                         gameMode == GameMode::Tap1ToMatch2, true, ForceSilent);
        break;
    case PuzzleState::WaitForBlocksToDrop:
    case PuzzleState::WaitForBlocksToDrop_Shuffle:
        if (!board || board->IsDoneDroppingBlocks(true, true)) {
            OnDropBlocksDone(ForceSilent, puzzleState == PuzzleState::WaitForBlocksToDrop_Shuffle);
        }
        break;
    case PuzzleState::SwapBlocks:
        if (!board || board->IsDoneMovingBlocks()) {
            SetPuzzleState(PuzzleState::DestroyExistingMatches);
        }
        break;
    case PuzzleState::InvalidMove_SwapBlocks:
        if (!board || board->IsDoneMovingBlocks()) {
            SetPuzzleState(PuzzleState::InvalidMove_Swapped);
        }
        break;
    case PuzzleState::InvalidMove_UndoSwap:
        if (!board || board->IsDoneMovingBlocks()) {
            SetPuzzleState(PuzzleState::Play);
        }
        break;
    case PuzzleState::DestroyExistingMatches:
        // Left before the destruction starts, so the next Update does not start it a second time.
        // The bottom blocks below follow the same pattern.
        SetPuzzleState(PuzzleState::DestroyingExistingMatches);
        DestroyExistingMatches(false, false, false);
        break;
    case PuzzleState::DestroyBottomDestroyedBlocks:
        SetPuzzleState(PuzzleState::DestroyingBottomDestroyedBlocks);
        DestroyBottomDestroyedBlocksMatches(ForceSilent, false, false);
        break;
    case PuzzleState::DestroyBlocks:
        if (!IsDoneDestroyingBlocks(0, 0)) {
            break;
        }
        // The delay counts only after the destruction is done. With 0.1 left and frames of 0.04,
        // three frames bring it to 0.06, 0.02 and -0.02, and the fourth drops the blocks.
        if (delayBeforeBlocksDrop > 0) {
            delayBeforeBlocksDrop -= Engine::Time::deltaTime();
            break;
        }
        DropBlocks(false, false, false, false, false);
        PlayOneShot(gemFallSound);
        break;
    case PuzzleState::RestartLevel:
        if (!board || board->IsDoneDroppingBlocks(true, false)) {
            if (board) {
                board->Deserialize(std::nullopt, true);
                // No callback is passed; the state is set directly below, and the drop wait picks
                // up from there.
                board->FillBoard(false, false, nullptr, gameMode == GameMode::Tap1ToMatch2, true, false);
            }
            SetPuzzleState(PuzzleState::WaitForBlocksToDrop);
        }
        break;
    default:
        break;
    }
    // Called after the state step in every unpaused frame while a cell is being picked, whatever
    // the puzzle state.
    if (inputMode == InputMode::SelectGridCell && selectGridCellUpdateCallback) {
        selectGridCellUpdateCallback();
    }
}

// Keeps its own clock apart from Update's, because the two run at different rates; sharing one
// would make both deltas too short.
void PZGame::FixedUpdate() {
    const double now = Engine::Time::realtimeSinceStartupAsDouble();
    fixedGuiDelta = lastFixedGUIUpdateValid ? float(now - lastFixedGUIUpdate) : 0.0f;
    lastFixedGUIUpdate = now;
    lastFixedGUIUpdateValid = true;
}

} // namespace GXProto
