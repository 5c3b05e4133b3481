/*
 * Plays the reveal steps of a post-match panel in order, lets them be cut short, loads the panel
 * itself and fills reward tiles. Both skip routes work the same way: they take the series' own
 * listener off the running child, finish children by hand and keep completeCount in step, so that
 * the normal one-after-another advance can resume afterwards. The flow also listens to its reveals
 * to tell the panel when to show its buttons. The loader makes its panel on first request and can
 * do so before or after the UI manager exists. The tiles choose a crate background and a spawn
 * point, then leave the drawing to an ItemTileScript made there.
 */
#include "teams/postmatch/PostMatchBlocks.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "content/OrvResourceManager.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "gear/economy/RewardEntry.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/screens/UIManager.h"

// ---- the reveal command -------------------------------------------------------------------------

bool PostMatchRevealCommand::Add(Commands::CommandPtr command, bool isNextSkipPoint) {
    if (!SerialCommand::Add(std::move(command))) {
        return false;
    }
    // Recorded only once the base has accepted the command, so that entry i of skipPoints keeps
    // describing command i. A refused command must leave no entry behind, or later marks would
    // shift by one.
    skipPoints.push_back(isNextSkipPoint);
    return true;
}

// The running child loses the series' listener first, so its forced end can't advance the series
// while the loop below counts by hand. With four commands, completeCount 1 and the mark on index
// 2, children 1 and 2 are finished and the series then moves on to child 3.
void PostMatchRevealCommand::SkipToNext() {
    if (!inProgress() || completeCount >= Count()) {
        return;
    }
    (*commands)[std::size_t(completeCount)]->onComplete.Remove(Listener());
    for (int i = completeCount; i < Count(); ++i) {
        Command* child = (*commands)[std::size_t(i)].get();
        if (child) {
            child->SkipToEnd();
        }
        // A command without an entry in skipPoints counts as unmarked. For a marked one
        // completeCount still equals i here, as it would when a child completes normally, because
        // the count below is not reached.
        const bool stopHere = std::size_t(i) < skipPoints.size() && skipPoints[std::size_t(i)];
        if (stopHere) {
            // As if it had just completed: the next one starts, or the command completes.
            OnSubcommandComplete(child);
            return;
        }
        ++completeCount;
    }
    // Reached only when no mark was found from the running child on, so nothing is left to start
    // and the series itself is completed.
    CommandGroup<Commands::Command>::childrenStarted_ = false;
    Complete();
}

// ---- the flow command ---------------------------------------------------------------------------

PostMatchFlowCommand::PostMatchFlowCommand(std::vector<Reveal> reveals)
    : GenericSerialCommand<PostMatchRevealCommand>(0.0f, std::move(reveals)) {
    // Null reveals are passed over. The raw pointers in subscribed_ tell the destructor which
    // reveals still carry a listener bound to this object.
    for (const auto& reveal : *commands) {
        if (reveal) {
            reveal->onComplete.Add(RevealListener());
            subscribed_.push_back(reveal.get());
        }
    }
}

// Reveals are shared and may outlive the flow, so a listener left on one would call into a
// destroyed object. The base still holds its list while this body runs.
PostMatchFlowCommand::~PostMatchFlowCommand() {
    for (Commands::Command* reveal : subscribed_) {
        reveal->onComplete.Remove(RevealListener());
    }
}

// Positions are looked up when a reveal completes, so reveals inserted meanwhile count. With four
// reveals, index 0 raises showSkipAllButton and index 2 raises showSummaryButtons.
void PostMatchFlowCommand::OnRevealComplete(Commands::Command* target) {
    if (!target) {
        return;
    }
    // Each reveal reports here once. Dropping it from subscribed_ as well keeps the destructor
    // from going back to it.
    target->onComplete.Remove(RevealListener());
    subscribed_.erase(std::remove(subscribed_.begin(), subscribed_.end(), target), subscribed_.end());
    const auto& list = *commands;
    if (!list.empty() && list.front().get() == target) {
        showSkipAllButton.Invoke();
    } else if (list.size() >= 2 && list[list.size() - 2].get() == target) {
        showSummaryButtons.Invoke();
    }
}

void PostMatchFlowCommand::InsertCommand(int index, Reveal command) {
    // An index out of range is pulled to the nearest end: 9 in a list of three becomes 3, which
    // appends.
    index = std::clamp(index, 0, Count());
    commands->insert(commands->begin() + index, std::move(command));
    // completeCount doubles as the index of the running reveal. If reveal 2 runs and one is
    // inserted at 1, the running one moves to 3 and the count must follow it.
    if (completeCount >= index) {
        ++completeCount;
    }
}

// Does nothing during the first reveal (completeCount 0), before the start or after the end.
void PostMatchFlowCommand::SkipToNextInCurrentReveal() {
    if (completeCount >= 1 && inProgress() && completeCount < Count()) {
        if (auto& reveal = (*commands)[std::size_t(completeCount)]) {
            reveal->SkipToNext();
        }
    }
}

void PostMatchFlowCommand::SkipToSummary() {
    // Count() - 1 is the index of the last reveal, so with four reveals the skip is open while
    // reveal 1 or 2 runs.
    if (completeCount < 1 || !inProgress() || completeCount >= Count() - 1) {
        return;
    }
    (*commands)[std::size_t(completeCount)]->onComplete.Remove(Listener());
    // Leaves completeCount on the last reveal: from 1 of four, reveals 1 and 2 are finished and
    // the count ends at 3.
    while (completeCount < Count() - 1) {
        if (auto& reveal = (*commands)[std::size_t(completeCount)]) {
            reveal->SkipToEnd();
        }
        ++completeCount;
    }
    PostMatchRevealCommand& last = *commands->back();
    // The last reveal is started by hand here, so the series' handler has to be attached by hand
    // too. It goes on before Start, so that even a reveal that completes at once ends the flow.
    last.onComplete.Add(Commands::Command::KeepingBind(
        static_cast<GenericSerialCommand<PostMatchRevealCommand>*>(this),
        &GenericSerialCommand<PostMatchRevealCommand>::OnSubcommandComplete));
    last.Start();
    showSummaryButtons.Invoke();
}

// ---- the panel loader ---------------------------------------------------------------------------

void PostMatchPanelLoader::Start() {
    StartRoutine(WaitForUIManager());
}

Engine::Routine PostMatchPanelLoader::WaitForUIManager() {
    while (!UIManager::HasInstance()) {
        co_await Engine::NextFrame{};
    }
    resourcePath = kPanelPath;
    // A controller requested before the UI manager existed is given its camera here; one made
    // later gets it in GetController.
    if (theController) {
        PointCanvasAtCamera();
    }
}

// Works before WaitForUIManager has set resourcePath by falling back on the constant path. Without
// the resource it returns null, which GetController passes on as null instead of throwing, and
// loads stays as it was.
Engine::GameObject* PostMatchPanelLoader::Load() {
    const std::string path = resourcePath.empty() ? std::string(kPanelPath) : resourcePath;
    Engine::GameObject* panelTemplate = OrvCore::OrvResourceManager::LoadResource(path);
    if (!panelTemplate) {
        return nullptr;
    }
    ++loads;
    Engine::GameObject* made = Engine::Instantiate(panelTemplate, transform());
    made->SetActive(true);
    return made;
}

void PostMatchPanelLoader::PointCanvasAtCamera() {
    if (!theController || !UICameraFromScene) {
        return;
    }
    if (auto* canvas = theController->gameObject()->GetComponent<Engine::Canvas>()) {
        canvas->SetWorldCamera(UICameraFromScene.Get());
    }
}

void PostMatchPanelLoader::EnableCanvas() {
    if (!theController) {
        return;
    }
    if (auto* canvas = theController->gameObject()->GetComponent<Engine::Canvas>(); canvas && !canvas->enabled()) {
        canvas->SetEnabled(true);
    }
}

void PostMatchPanelLoader::DestroyController() {
    if (theController) {
        Engine::Object::Destroy(theController->gameObject());
    }
    // With the reference cleared, HasController turns false and the next GetController loads a new
    // panel.
    theController.Reset(nullptr);
}

// ---- the reward tiles ---------------------------------------------------------------------------

namespace {

// The text read as one whole number, its sign kept; 0 when it is not one.
int WholeNumberOr0(const std::string& text) {
    int value = 0;
    // The whole text has to be consumed: "12" gives 12 and "-3" gives -3, while "12x", "+5", " 7",
    // an empty text and a number too large for an int give 0.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

} // namespace

void PostMatchRewardScrollerTile::SetLootCrateBGByType(LootCrateType type, bool isOpen) {
    if (!LootCrateBG) {
        return;
    }
    // Switched on first because an earlier call with None may have left the background off.
    LootCrateBG->gameObject()->SetActive(true);
    switch (type) {
    case LootCrateType::None:
        LootCrateBG->SetSprite(nullptr);
        LootCrateBG->gameObject()->SetActive(false);
        break;
    case LootCrateType::White: LootCrateBG->SetSprite(isOpen ? LootCrateWhiteOpen : LootCrateWhiteClosed); break;
    case LootCrateType::Silver: LootCrateBG->SetSprite(isOpen ? LootCrateSilverOpen : LootCrateSilverClosed); break;
    case LootCrateType::Gold: LootCrateBG->SetSprite(isOpen ? LootCrateGoldOpen : LootCrateGoldClosed); break;
    }
}

// A reward with a crate sits at the crate's own spawn point, one without at the plain point. Null
// when that point isn't set.
Engine::Transform* PostMatchRewardScrollerTile::SpawnPointFor(LootCrateType type) const {
    const auto& point = type != LootCrateType::None ? LootRewardSpawnPoint : RewardSpawnPoint;
    return point ? point->transform() : nullptr;
}

void PostMatchRewardScrollerTile::Populate(LootCrateType lootCrateType, const std::string& rewardType,
                                           std::shared_ptr<Engine::Sprite> sprite, const std::string& text, bool, bool,
                                           std::function<void()> onClick, bool isXP) {
    SetLootCrateBGByType(lootCrateType, true);
    if (val_RewardType) {
        val_RewardType->SetText(rewardType);
    }
    const int count = WholeNumberOr0(text);
    ItemTileScript* tile = ItemTileScript::CreateItemTile(SpawnPointFor(lootCrateType));
    madeTile.Reset(tile);
    if (!tile) {
        return;
    }
    // Set ahead of the fill, which draws the count, so that 50 XP reads "+50".
    if (isXP) {
        tile->OverrideCountPrefixAndSuffix("+", "");
    }
    ItemTileScript::ClickAction click;
    // Without onClick the action stays empty. The tile passes its object to the action, which the
    // caller's function doesn't take, hence the wrapper.
    if (onClick) {
        click = [onClick](Engine::GameObject*) { onClick(); };
    }
    // The given art stands in the item's icon.
    tile->Populate(std::string("reward"), std::move(sprite), count,
                   isXP ? ItemNumberOrientation::XP : ItemNumberOrientation::Below, std::move(click));
    // After the fill, which draws the icon and count in the tile's own colours.
    if (isXP) {
        tile->OverrideImageColorAndMaterial(colorXP, materialXP);
        tile->OverrideTextColor(colorXPtext);
    }
}

void PostMatchRewardScrollerTile::Populate(LootCrateType lootCrateType, const std::string& rewardType,
                                           std::shared_ptr<RewardEntry> reward, bool, bool) {
    // The crate is drawn open when there is a reward and closed when there is none; the type text
    // is written in both cases.
    SetLootCrateBGByType(lootCrateType, bool(reward));
    if (val_RewardType) {
        val_RewardType->SetText(rewardType);
    }
    if (!reward) {
        return;
    }
    ItemTileScript* tile = ItemTileScript::CreateItemTile(SpawnPointFor(lootCrateType));
    madeTile.Reset(tile);
    if (tile) {
        tile->Populate(reward, ItemNumberOrientation::Overlapping, reward->Amount);
    }
}

void PostMatchMultiRewardTileScript::Populate(std::shared_ptr<RewardEntry> reward) {
    if (!reward) {
        return;
    }
    if (itemAttachPoint) {
        if (ItemTileScript* tile = ItemTileScript::CreateItemTile(itemAttachPoint->transform())) {
            tile->Populate(reward, ItemNumberOrientation::Below, reward->Amount);
        }
    }
    if (val_RewardName) {
        // A reward without a display name shows its item ID instead.
        val_RewardName->SetText(reward->DisplayName().value_or(reward->GetItemID()));
    }
}
