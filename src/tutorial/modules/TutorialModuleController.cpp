/*
 * Decides when tutorial blocks start and when simple indicators appear. States with a condition
 * become modules, which are filed under the locations they name. CheckTrigger takes a location,
 * deals with first-run guidance, and then tries later states, block starts and indicators in that
 * order. The location lists hold plain pointers into owned; taking a module out of the lists
 * retires it, while its object lives on until Clear. Repeat counts are saved and loaded only for
 * modules still listed, so modules have to be added before counts are loaded. Tick runs a
 * postponed check once no tutorial is active.
 */
#include "tutorial/modules/TutorialModuleController.h"

#include <algorithm>
#include <limits>

#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "core/SceneFlowManager.h"
#include "core/data/MiscParams.h"
#include "engine/util/Journey.h"
#include "navigation/HomeHooks.h"
#include "navigation/DeepLinkHooks.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "session/PlayerInfoScript.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialSimpleIndicatorObject.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIScreen.h"

using Module = TutorialModuleData;

namespace {

// Names are trimmed and empty ones dropped: " a, b," gives "a" and "b". Adding and removing
// modules both go through here, so they agree on the keys under which a module is filed.
std::vector<std::string> LocationsOf(const Module& module) {
    std::vector<std::string> out;
    for (const std::string& piece : Module::Pieces(module.Location)) {
        if (std::string name(Engine::Trim(piece)); !name.empty()) {
            out.push_back(std::move(name));
        }
    }
    return out;
}

TutorialDataManager* Table() {
    return TutorialDataManager::HasInstance() ? &TutorialDataManager::Instance() : nullptr;
}

OrvCore::SceneFlowManager::Scene CurrentScene() {
    return OrvCore::SceneFlowManager::Instance()->GetCurrentScene();
}

// An empty string covers both no UI at all and no screen on top. Callers take it as "no known
// screen".
std::string TopScreenName() {
    UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    UIScreen* top = ui ? ui->TopScreen() : nullptr;
    return top ? top->m_PrefabShortName : std::string();
}

// The journey entry is written only after the block has really started, so a refused start leaves
// no "trigger" line.
bool StartBlock(const std::string& blockId) {
    if (!TutorialController::StartTutorialBlock(blockId, false)) {
        return false;
    }
    Engine::Journey::Log("trigger " + blockId);
    return true;
}

} // namespace

// A state without a condition gets no module, so it can't be started from here. A module that
// names no location is still owned but stands in no list, and IsRegistered then answers false for
// it.
void TutorialModuleController::AddToDict(TutorialState* state) {
    if (!state || state->Condition.empty()) {
        return;
    }
    // Held by unique_ptr so that the module's address stays the same when the vector grows; Dict
    // and the indicator routines keep that plain pointer.
    owned.push_back(std::make_unique<Module>(state));
    Module* module = owned.back().get();
    for (const std::string& name : LocationsOf(*module)) {
        Dict[name].push_back(module);
    }
}

void TutorialModuleController::Clear() {
    // An indicator routine still waiting holds a module about to go.
    TutorialController* host = TutorialController::HasInstance() ? TutorialController::Instance() : nullptr;
    for (auto& [id, routine] : CoDictForSI) {
        if (host && routine.IsRunning()) {
            host->StopRoutine(routine);
        }
    }
    CoDictForSI.clear();
    // The handles to the indicators live on the modules, so the indicators have to be destroyed
    // while the modules still exist.
    for (auto& module : owned) {
        DestroySIs(module.get());
    }
    // The lists go before the objects they point at, so Dict holds no dangling pointer at any
    // step.
    Dict.clear();
    owned.clear();
    // Cancels a postponed check, which would otherwise run against the emptied lists.
    recheckFrames = -1;
}

// Gives null, not an empty list, for a location without modules. The pointer leads into Dict, so
// it must not be kept across a call that removes modules.
const std::vector<Module*>* TutorialModuleController::ModulesAt(const std::string& location) {
    auto found = Dict.find(location);
    return found == Dict.end() ? nullptr : &found->second;
}

// Being in at least one location list is what makes a module live; owned also keeps the retired
// ones. Only addresses are compared, and the search runs through the lists one after another.
bool TutorialModuleController::IsRegistered(const Module* module) {
    for (const auto& [location, list] : Dict) {
        if (std::find(list.begin(), list.end(), module) != list.end()) {
            return true;
        }
    }
    return false;
}

// Only modules still in a location list count: one dropped as obsolete has had its block
// completed for good, and must not reopen it at the next scene load.
bool TutorialModuleController::IsRepeatDone(const std::string& blockId) {
    for (const auto& module : owned) {
        if (module->State && module->State->Block == blockId && IsRegistered(module.get())) {
            // A Repeat of -1 has no end, so such a block is never done. With Repeat at 3, a count
            // of 1 leaves it open and a count of 3 closes it. A count of -1 doesn't hold the block
            // open.
            if (module->Repeat == -1 ||
                (module->RepeatedCount != -1 && module->RepeatedCount < module->Repeat)) {
                return false;
            }
        }
    }
    // Also the answer for a block that has no live module at all.
    return true;
}

void TutorialModuleController::SaveToDict(Engine::Json::Object& dict) {
    Engine::Json::Object counts;
    for (const auto& module : owned) {
        // The first live module of a state supplies the count, and later ones with the same id are
        // passed over, since the saved object has one entry per state. A negative count isn't
        // written.
        if (module->State && module->RepeatedCount >= 0 && !counts.contains(module->State->ID()) &&
            IsRegistered(module.get())) {
            counts[module->State->ID()] = module->RepeatedCount;
        }
    }
    // Replaces the whole entry, also when no count was found, so counts from an earlier save don't
    // linger.
    dict["TutorialsRepeated"] = std::move(counts);
}

void TutorialModuleController::LoadFromDict(const Engine::Json::Object& dict) {
    const Engine::Json::Value* counts = dict.if_contains("TutorialsRepeated");
    // Progress without this entry is accepted as it is, and the modules keep the counts they have.
    if (!counts || !counts->is_object()) {
        return;
    }
    for (const auto& [key, value] : counts->as_object()) {
        if (!value.is_int64()) {
            continue;
        }
        // Walks owned in the same order as SaveToDict and stops at the first live match, so a
        // count goes back to the module it would be saved from. An id that no live module has is
        // ignored.
        for (const auto& module : owned) {
            if (module->State && module->State->ID() == std::string_view(key) && IsRegistered(module.get())) {
                module->RepeatedCount = static_cast<int>(value.as_int64());
                break;
            }
        }
    }
}

// Retires the modules of finished blocks by taking them out of the lists only. The objects remain
// in owned, so a routine or an indicator that still holds one keeps a valid pointer.
void TutorialModuleController::CleanupConditions(const std::vector<std::string>& completedBlocks) {
    for (auto& [location, list] : Dict) {
        std::erase_if(list, [&](Module* m) {
            return m->State && std::find(completedBlocks.begin(), completedBlocks.end(), m->State->Block) !=
                                   completedBlocks.end();
        });
    }
    CleanModuleDict();
}

// Keeps the rule that a location present in Dict has at least one module, which ModulesAt relies
// on when it answers null. It must not be called while a loop is walking Dict.
void TutorialModuleController::CleanModuleDict() {
    std::erase_if(Dict, [](const auto& entry) { return entry.second.empty(); });
}

void TutorialModuleController::RemoveModule(Module* module) {
    if (!module) {
        return;
    }
    // A simple indicator's block is marked complete here, because no running tutorial will do it.
    // Other modules are only taken off the lists.
    if (module->State && module->State->SimpleIndicator) {
        if (TutorialDataManager* table = Table()) {
            table->ForceCompleteBlockAndState(module->State->Block, true);
        }
    }
    // The object itself isn't freed, so a caller such as TargetClicked may go on using the module
    // afterwards.
    for (const std::string& name : LocationsOf(*module)) {
        if (auto found = Dict.find(name); found != Dict.end()) {
            std::erase(found->second, module);
        }
    }
    // Comes after the module has left its own lists, and may retire other modules along with it.
    CheckDependencyAndRemove(module);
    CleanModuleDict();
}

void TutorialModuleController::CheckDependencyAndRemove(Module* module) {
    if (!module->Dependencies && !module->DependencyConditions) {
        return;
    }
    TutorialDataManager* table = Table();
    // Retiring this module makes the blocks it names obsolete: their modules leave the lists of
    // all locations, and the blocks are completed so that they aren't offered again.
    if (module->Dependencies) {
        for (auto& [location, list] : Dict) {
            std::erase_if(list, [&](Module* other) {
                const bool obsolete =
                    other->State && std::find(module->Dependencies->begin(), module->Dependencies->end(),
                                              other->State->Block) != module->Dependencies->end();
                // This runs in the middle of erasing from a list, so the completion must not come
                // back and edit Dict.
                if (obsolete && table) {
                    table->ForceCompleteBlockAndState(other->State->Block, true);
                }
                return obsolete;
            });
        }
    }
    // The module's own dependency is tested separately from the named blocks. If it holds, the
    // module's block is completed too, whether or not it is a simple indicator.
    if (module->DependencyConditions && Module::CheckTrigger(&*module->DependencyConditions)) {
        if (table && module->State) {
            table->ForceCompleteBlockAndState(module->State->Block, true);
        }
        // Finds nothing when the call came through RemoveModule, which has already emptied these
        // places.
        for (const std::string& name : LocationsOf(*module)) {
            if (auto found = Dict.find(name); found != Dict.end()) {
                std::erase(found->second, module);
            }
        }
    }
    CleanModuleDict();
}

void TutorialModuleController::SaveProgress(std::function<void()> saved) {
    if (!PlayerInfoScript::HasInstance()) {
        // Without a player nothing is saved, and the callback isn't called either.
        return;
    }
    PlayerInfoScript* player = PlayerInfoScript::Instance();
    if (TutorialDataManager* table = Table()) {
        // The tutorial table has to be written into the player's data before the save is
        // requested, or the save would carry the earlier tutorial progress.
        table->SaveToDict(player->SaveData.PVEProgressionData.OtherKeys());
    }
    player->SaveQFForTutorialBlockComplete(std::move(saved));
}

namespace {

// Prepares the walk to the league of the first-run quest (the next one, or, when that is already
// the first quest after the tutorial, the quest of the first incomplete block or the active one)
// and starts it once the home screen has made its own jump; false with no walker or no quest.
bool GuideToFirstRunLeague(TutorialDataManager& table, bool openPrepScreen) {
    DeepLinkHooks::Links* links = DeepLinkHooks::Current();
    if (!links) {
        return false;
    }
    if (links->JumpActive) {
        return true; // a walk is under way; the block starts when its screen is on top
    }
    const TutorialDataManager::FTUEState standing = table.GetFTUEState();
    const QuestData* quest = standing.nextQuest;
    // When the next quest is already the one after the tutorial, its league would be the wrong
    // goal. The quest of the unfinished block is taken instead, or the active quest if the block
    // has none.
    if (quest && quest->ID() == MiscParams::FirstPostFTUEQuest()) {
        quest = standing.blockQuest ? standing.blockQuest : standing.activeQuest;
    }
    if (!quest) {
        return false;
    }
    links->JumpToPvELeague(quest->LeagueID(), quest->ID(), -1, openPrepScreen, nullptr);
    const HomeHooks::Home* home = HomeHooks::Current();
    // The jump was only prepared so far. If the home screen hasn't dealt with its own jump yet,
    // the walk stays prepared and the function still answers true.
    if (home && home->mMenuJumpProcessed) {
        links->StartDeepLinkJump(true);
    }
    return true;
}

// Prepares the walk to the missions screen and starts it once the home has made its own jump;
// false with no walker.
bool GuideToMissions() {
    DeepLinkHooks::Links* links = DeepLinkHooks::Current();
    if (!links) {
        return false;
    }
    // A walk already under way counts as guided, whatever its goal, and isn't replaced.
    if (links->JumpActive) {
        return true;
    }
    links->JumpToMissions();
    const HomeHooks::Home* home = HomeHooks::Current();
    if (home && home->mMenuJumpProcessed) {
        links->StartDeepLinkJump(true);
    }
    return true;
}

} // namespace

bool TutorialModuleController::CheckTrigger(const std::string& location) {
    // This check takes the place of a postponed one, so the pending one is cancelled even if a
    // return below ends this check early.
    recheckFrames = -1;
    // A deep-link walk is moving through screens on the player's behalf: nothing starts under it.
    if (TutorialController::IsAnyTutorialActive() ||
        (DeepLinkHooks::JumpActive())) {
        return false;
    }
    TutorialDataManager* table = Table();
    if (!table) {
        return false;
    }
    // First-run guidance: the first incomplete first-run block starts where it belongs. Where the
    // player is is the top screen now: a screen check may have waited (for a notice) after it
    // took the location it passes. Without screens at all only the location tells.
    if (!TutorialController::IsFTUEComplete()) {
        const std::string top = UIManager::HasInstance() ? TopScreenName() : location;
        TutorialDataManager::TutorialBlock* block = table->GetFirstIncompleteFTUEBlock();
        const TutorialState* start = block ? table->GetData(block->StartState, true) : nullptr;
        // A block whose start state is already complete isn't started again from here; the check
        // goes on to the modules.
        if (block && start && !start->Completed) {
            const auto scene = CurrentScene();
            const bool inFrontEnd = scene == OrvCore::SceneFlowManager::Scene::FrontEnd;
            bool startIt = false;
            // A block that names no place starts on the main menu, or in the battle scene if it
            // belongs to a quest.
            if (block->PlayerLocation.empty()) {
                startIt = (inFrontEnd && top == "frontEnd_main_menu_root") ||
                          (scene == OrvCore::SceneFlowManager::Scene::Battle && !block->QuestID.empty());
            } else if (inFrontEnd) {
                const std::string& where = block->PlayerLocation;
                // These three places can be reached by a guided walk, so the block starts only
                // once that screen is on top. For any other named place, being in the front end is
                // enough.
                if (where == "frontEnd_cylinder" || where == "frontEnd_preMatch" ||
                    where == "frontEnd_mission_main") {
                    if (top != where) {
                        // The campaign's screens are reached by a deep-link walk to the league of
                        // the first-run quest, the missions screen by the walk to it.
                        const bool guided = where == "frontEnd_mission_main"
                                                ? GuideToMissions()
                                                : GuideToFirstRunLeague(*table, where == "frontEnd_preMatch");
                        if (!guided) {
                            Engine::Debug::Log("Tutorial guidance: block '" + block->ID + "' waits for " + where);
                        }
                        // The check ends here even when no walk could be prepared, so no other
                        // tutorial gets in ahead of the block that is waiting.
                        return false;
                    }
                }
                startIt = true;
            }
            // If the start is refused, the check goes on with the modules of the location.
            if (startIt && StartBlock(block->ID)) {
                return true;
            }
        }
    }
    auto found = Dict.find(location);
    if (found == Dict.end()) {
        return false;
    }
    // Copied: starting or removing a module edits the lists.
    const std::vector<Module*> list = found->second;
    std::vector<Module*> removals;
    // Modules found obsolete are removed here, after ready has returned. Those removed stay in the
    // copied list, and their pointers remain valid because owned keeps the objects.
    auto flush = [&] {
        for (Module* m : removals) {
            RemoveModule(m);
        }
        removals.clear();
    };
    // The module's block for this screen when the module is of the pass (a start row or a later
    // row) and its conditions hold; a module its dependency made obsolete is collected instead.
    auto ready = [&](Module* m, bool startRow) -> TutorialDataManager::TutorialBlock* {
        // State is read without a test because AddToDict makes no module from a null state. Simple
        // indicators have a pass of their own.
        if (m->State->SimpleIndicator) {
            return nullptr;
        }
        TutorialDataManager::TutorialBlock* block = table->GetBlockForCurrentPlayerLocation(m->State->Block);
        // The comparison sorts rows by pass. For a block's start row the left side is true, so it
        // is turned away when startRow is false and kept when it is true; for a later row it is
        // the reverse.
        if (!block || (block->StartState == m->State->ID()) != startRow ||
            !Module::CheckTrigger(&m->Conditions)) {
            return nullptr;
        }
        // Tested only after the module's own conditions hold, so a module isn't retired for its
        // dependency while it couldn't have started anyway.
        if (m->DependencyConditions && Module::CheckTrigger(&*m->DependencyConditions)) {
            Engine::Debug::Log("Tutorial Trigger [" + block->ID +
                               "] Activated. But Due to Dependency, didn't start this Tutorial.");
            removals.push_back(m);
            return nullptr;
        }
        return block;
    };
    // Pass A: later states of blocks.
    for (Module* m : list) {
        if (TutorialDataManager::TutorialBlock* block = ready(m, false)) {
            // The conditions alone don't suffice for a later state: the one before it must be
            // complete, otherwise the module stays listed for another check.
            if (TutorialController::StartTutorialIfPrevStateComplete(m->State->ID())) {
                Engine::Journey::Log("trigger " + block->ID);
                RemoveModule(m);
                return true;
            }
        }
        flush();
    }
    // During the first run only guidance and later states may start something. Ordinary block
    // starts and indicators wait until it is complete.
    if (!TutorialController::IsFTUEComplete()) {
        return false;
    }
    // Pass B: block starts, the earlier row first.
    for (Module* m : list) {
        if (TutorialDataManager::TutorialBlock* block = ready(m, true)) {
            bool prerequisitesDone = true;
            for (const std::string& id : block->PrerequisiteBlocks.value_or(std::vector<std::string>{})) {
                TutorialDataManager::TutorialBlock* pre = table->GetBlockForCurrentPlayerLocation(id);
                // A prerequisite that isn't available counts as not done, so a wrong id holds the
                // block back instead of letting it through.
                prerequisitesDone = prerequisitesDone && pre && pre->Completed;
            }
            if (prerequisitesDone && StartBlock(m->State->Block)) {
                TriggerCheckSequenceAfterBlock();
                // True means the repeats are used up and the module retires. Otherwise it stays
                // listed and can start its block again at a later check.
                if (m->IncrementRepeat()) {
                    RemoveModule(m);
                }
                return true;
            }
        }
        flush();
    }
    // Pass C: every simple indicator whose conditions hold is hung on its targets.
    for (Module* m : list) {
        if (!m->State->SimpleIndicator || !Module::CheckTrigger(&m->Conditions)) {
            continue;
        }
        // Collected and not removed on the spot, because the flush for this pass comes once after
        // the loop. No indicator is hung for it.
        if (m->DependencyConditions && Module::CheckTrigger(&*m->DependencyConditions)) {
            Engine::Debug::Log("Tutorial Simple Indicator Trigger [" + m->State->Block +
                               "] Activated. But Due to Dependency, didn't start this Tutorial.");
            removals.push_back(m);
            continue;
        }
        StartAttachSI(m);
    }
    flush();
    // Hanging indicators doesn't count as starting a tutorial, so the caller is told that nothing
    // has started.
    return false;
}

void TutorialModuleController::StartAttachSI(Module* module) {
    const std::string id = module->State->ID();
    TutorialController* host = TutorialController::HasInstance() ? TutorialController::Instance() : nullptr;
    // There is one routine per state id. One still looking for its targets is stopped before a new
    // one starts, otherwise both would hang indicators on the same objects.
    if (auto running = CoDictForSI.find(id); running != CoDictForSI.end()) {
        if (host && running->second.IsRunning()) {
            host->StopRoutine(running->second);
        }
        CoDictForSI.erase(running);
    }
    if (!host) {
        Engine::Debug::LogWarning("No tutorial controller to hang simple indicators from");
        return;
    }
    CoDictForSI[id] = host->StartRoutine(AttachSI(module));
}

Engine::Routine TutorialModuleController::AttachSI(Module* module) {
    // Waiting a frame first means StartAttachSI has stored the routine before the body can reach
    // its end and erase that entry.
    co_await Engine::NextFrame{};
    std::vector<Engine::GameObject*> targets;
    for (;;) {
        // Asked again each frame with no time limit, because the targets may not be on screen yet.
        // Only Clear or a new StartAttachSI for the same state ends a wait that finds nothing.
        targets = TutorialController::GetTargetObject(*module->State, false);
        if (!targets.empty()) {
            break;
        }
        co_await Engine::NextFrame{};
    }
    for (Engine::GameObject* target : targets) {
        if (TutorialSimpleIndicatorObject* indicator =
                TutorialSimpleIndicatorObject::Attach(target, module)) {
            // The module keeps the handles so that DestroySIs can take its indicators away after a
            // click or in Clear.
            module->GameObjesToDestroy.emplace_back(indicator);
        }
    }
    CoDictForSI.erase(module->State->ID());
}

void TutorialModuleController::TargetClicked(Module* module) {
    if (!module) {
        return;
    }
    // True means this click used up the last repeat: the block is completed and the module leaves
    // the lists. With repeats left the module stays, and a later check can hang its indicators
    // again.
    if (module->IncrementRepeat()) {
        TutorialController::CompleteSimpleIndicatorBlock(module->State);
        RemoveModule(module);
    }
    // One click takes away all of the module's indicators, also those on other targets. The module
    // can still be used here because RemoveModule doesn't free it.
    DestroySIs(module);
}

void TutorialModuleController::DestroySIs(Module* module) {
    for (auto& indicator : module->GameObjesToDestroy) {
        // The indicator may already be gone, for instance along with the screen it hung on, so
        // each handle is tested before it is destroyed.
        if (indicator) {
            Engine::Object::Destroy(indicator.Get());
        }
    }
    module->GameObjesToDestroy.clear();
}

void TutorialModuleController::Tick() {
    // A negative counter means no check is pending.
    if (recheckFrames < 0) {
        return;
    }
    // From 0, the first tick only raises the counter to 1, and the second may run the check. While
    // a tutorial is active the counter goes on rising, so the check isn't lost but waits for the
    // tutorial to end.
    if (recheckFrames++ == 0 || TutorialController::IsAnyTutorialActive()) {
        return;
    }
    const auto scene = CurrentScene();
    const std::string top = TopScreenName();
    const bool screenScene = scene == OrvCore::SceneFlowManager::Scene::FrontEnd ||
                             scene == OrvCore::SceneFlowManager::Scene::Battle;
    recheckFrames = -1;
    // The top screen is the location only in the front end or the battle scene. In another scene,
    // or with no screen on top, the modules filed under "battle" are checked.
    CheckTrigger(screenScene && !top.empty() ? top : "battle");
}

// ---- conditions ----

bool TutorialModuleController::Check(const TutorialModuleData::TriggerCondition& condition) {
    using C = TutorialModuleData::Condition;
    const std::string& p = condition.Params;
    // Wrapped in a lambda so that each case can return directly and the result still passes
    // through the one log line below.
    const bool holds = [&] {
        switch (condition.Type) {
        case C::Match4: return Check_Match4(p);
        case C::Match5: return Check_Match5(p);
        case C::GemDamage: return Check_GemDamage(p);
        case C::Combo: return Check_Combo(p);
        case C::MatchWrong: return Check_MatchWrong(p);
        case C::AbilityReady: return Check_AbilityReady(p);
        case C::AbilityActivated: return Check_AbilityActivated(p);
        case C::PassiveAbilityActivated: return Check_PassiveAbilityActivated(p);
        case C::PassiveAbilityReady: return Check_PassiveAbilityReady(p);
        case C::StatusEffect: return Check_StatusEffect(p);
        case C::PlayerType: return Check_PlayerType(p);
        // The six campaign types share one method, which needs the type again to tell them apart.
        case C::CurrentQuest:
        case C::CurrentLeague:
        case C::CompleteQuest:
        case C::CompleteLeague:
        case C::QuestUnlocked:
        case C::LeagueUnlocked: return Check_Campaign(condition.Type, p);
        case C::CharacterRarityInBattle: return Check_CharacterRarityInBattle(p);
        case C::SurvivorStoryUnlocked: return Check_SurvivorStoryUnlocked(p);
        case C::AbilityTurnCount: return Check_AbilityTurnCount(p);
        case C::PassiveAbilityTurnCount: return Check_PassiveAbilityTurnCount(p);
        case C::HumanOpponentTurnCount: return Check_HumanOpponentTurnCount(p);
        case C::WeaponEquip: return Check_WeaponEquip(p);
        case C::WeaponImprove: return Check_WeaponImprove(p);
        case C::HasEquippableWeapon: return Check_HasEquippableWeapon(p);
        case C::SimAvailable: return Check_SimAvailable(p);
        case C::GachaAvailable: return Check_GachaAvailable(p);
        case C::LevelUpReady: return Check_LevelUpReady(p);
        case C::AbilityUpgradeReady: return Check_AbilityUpgradeReady(p);
        case C::GearUpgradeReady: return Check_GearUpgradeReady(p);
        case C::GearEquipReady: return Check_GearEquipReady(p);
        case C::CharacterEnhanceReady: return Check_CharacterEnhanceReady(p);
        case C::NotOpeningMission: return Check_NotOpeningMission(p);
        case C::SessionCount: return Check_SessionCount(p);
        case C::PreMatchCharacterAvailable: return Check_PreMatchCharacterAvailable(p);
        case C::CharacterOwn: return Check_CharacterOwn(p);
        case C::CharacterInTeam: return Check_CharacterInTeam(p);
        case C::CharacterCurrent: return Check_CharacterCurrent(p);
        case C::PlayerLevel: return Check_PlayerLevel(p);
        case C::ItemRewarded: return Check_ItemRewarded(p);
        case C::WeaponTotalPower: return Check_WeaponTotalPower(p);
        case C::WeaponCount: return Check_WeaponCount(p);
        case C::ConsumableEquipped: return Check_ConsumableEquipped(p);
        case C::MissionUnlocked: return Check_MissionUnlocked(p);
        case C::TutorialComplete: return Check_TutorialComplete(p);
        case C::CurrencyCapacity: return Check_CurrencyCapacity(p);
        case C::IsFTUEComplete: return Check_IsFTUEComplete(p);
        case C::JobHouse: return Check_JobHouse(p);
        case C::ItemInfoDisplay: return Check_ItemInfoDisplay(p);
        case C::Activate_Ready:
        case C::Promote_Ready:
        case C::IsNodeSelected:
        case C::Repeat:
        case C::Unknown:
            // These types have no test.
            return false;
        }
        // Reached only by a value outside the listed cases; a type without a test counts as not
        // met.
        return false;
    }();
    Engine::Debug::Log("tutorial condition " + p + " " + (holds ? "true" : "false"));
    return holds;
}

bool TutorialModuleController::Check_Campaign(TutorialModuleData::Condition type, const std::string& params) {
    using C = TutorialModuleData::Condition;
    PlayerInfoScript* player = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (!player) {
        return false;
    }
    const QuestData* active = player->StateData.CurrentActiveQuest();
    // The quest these conditions name by default: the first one after the first run.
    const std::string& ftueQuest = MiscParams::FirstPostFTUEQuest();
    // A league left empty is the first-run quest's league.
    auto leagueId = [&]() -> std::string {
        std::string id = Module::GetStringParameter(1, params, "");
        // The quest is looked up at difficulty 0, whatever difficulty the condition itself asks
        // for. If the quest or its league is missing the id stays empty.
        if (id.empty()) {
            const QuestData* quest = QuestDataManagerShared::GetDataWithDifficulty(ftueQuest, 0);
            const LeagueData* league = quest ? quest->League() : nullptr;
            id = league ? league->ID() : std::string();
        }
        return id;
    };
    // Asked only by the tests that take one, so the others log no missing piece.
    auto difficulty = [&] { return Module::GetIntParameter(2, params, 0); };
    QFPVEProgressionData& progress = player->SaveData.PVEProgressionData;
    switch (type) {
    case C::CurrentQuest:
        // Without an active quest the condition fails. With the id left out, it asks for the first
        // quest after the first run.
        return active && active->ID() == Module::GetStringParameter(1, params, ftueQuest);
    case C::CurrentLeague: {
        const LeagueData* league = active ? active->League() : nullptr;
        return league && league->ID() == leagueId();
    }
    case C::CompleteQuest:
    case C::QuestUnlocked: {
        const int level = difficulty();
        const QuestData* quest = QuestDataManagerShared::GetDataWithDifficulty(
            Module::GetStringParameter(1, params, ftueQuest), level);
        // -1 marks "no count written", and so can't pass for a quest that was played and earned 0
        // stars.
        int stars = -1;
        const bool known = quest && progress.GetQuestStarCount(level, quest, stars);
        // A quest is unlocked when the progress knows it, whatever its stars. Completing it takes
        // at least the number in piece 3, or 1 if left out: a known quest with 0 stars is unlocked
        // but not complete.
        return type == C::QuestUnlocked ? known : quest && stars >= Module::GetIntParameter(3, params, 1);
    }
    case C::CompleteLeague: {
        const LeagueData* league = LeagueDataManager::HasInstance()
                                       ? LeagueDataManager::Instance().GetData(leagueId(), true)
                                       : nullptr;
        int total = 0, current = 0;
        bool neverPlayed = false, bossDefeated = false;
        if (league) {
            progress.GetLeagueQuestStarsEarnedRate(difficulty(), league, total, current, neverPlayed,
                                                   bossDefeated, false);
        }
        // Only the defeated boss decides. The star totals are filled in because the call returns
        // them together, and they aren't used.
        return league && bossDefeated;
    }
    case C::LeagueUnlocked: {
        // Unlike the other league conditions, this one doesn't fall back to the first-run quest's
        // league: without an id it answers false.
        const std::string id = Module::GetStringParameter(1, params, "");
        const LeagueData* league = LeagueDataManager::HasInstance() && !id.empty()
                                       ? LeagueDataManager::Instance().GetData(id, true)
                                       : nullptr;
        return league && progress.IsLeagueUnlocked(difficulty(), league);
    }
    default:
        return false;
    }
}

bool TutorialModuleController::Check_PlayerLevel(const std::string& params) {
    const int level = Module::GetIntParameter(1, params, 1);
    return PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->GetRankLevel() >= level;
}

bool TutorialModuleController::Check_ItemRewarded(const std::string& params) {
    const std::string id = Module::GetStringParameter(1, params, "");
    // -1 stands for an item the player has no record of; a count of 0 is a record.
    return PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->GetInventoryCount(id) >= 0;
}

bool TutorialModuleController::Check_TutorialComplete(const std::string& params) {
    const std::string id = Module::GetStringParameter(1, params, "");
    TutorialDataManager* table = Table();
    // HasBlock is asked first, so GetDefaultBlock is only called with an id the table has. An
    // unknown id counts as not complete.
    TutorialDataManager::TutorialBlock* block =
        table && table->HasBlock(id) ? table->GetDefaultBlock(id) : nullptr;
    return block && block->Completed;
}

bool TutorialModuleController::Check_IsFTUEComplete(const std::string& params) {
    // The wanted value is compared and not just tested: with the argument left out it is false, so
    // the bare condition holds while the first run is still going on.
    return TutorialController::IsFTUEComplete() == Module::GetBoolParameter(1, params, false);
}

bool TutorialModuleController::Check_NotOpeningMission(const std::string& params) {
    // Strictly more battles than the number given: with 3, the fourth battle is the first to
    // count. Without a number the limit is the largest int.
    return battleCountWithoutMissionMenu >
           Module::GetIntParameter(1, params, std::numeric_limits<int>::max());
}

bool TutorialModuleController::Check_SessionCount(const std::string& params) {
    const int n = Module::GetIntParameter(1, params, std::numeric_limits<int>::max());
    if (!PlayerInfoScript::HasInstance() || !PlayerInfoScript::Instance()->SaveData.PlayerData) {
        return false;
    }
    // Strictly more than n, so with 2 the condition holds from a count of 3. The cast makes the
    // comparison signed, whatever type the stored count has.
    return static_cast<long long>(
               PlayerInfoScript::Instance()->SaveData.PlayerData->SessionCountForTutorial) > n;
}

// A currency without a capacity (-1) or with none left (0) is never "full".
bool TutorialModuleController::Check_CurrencyCapacity(const std::string& params) {
    const std::string id = Module::GetStringParameter(1, params, "");
    const int percent = Module::GetIntParameter(2, params, 0);
    if (!PlayerInfoScript::HasInstance()) {
        return false;
    }
    const auto& resources = PlayerInfoScript::Instance()->SaveData.ResourceData;
    const int capacity = resources.GetCurrencyCapacity(id);
    // Leaving here also keeps the division below from dividing by 0.
    if (capacity <= 0) {
        return false;
    }
    // Divided as floats, since whole numbers would give 0 for anything short of full. An amount of
    // 3 with a capacity of 4 gives 0.75, which meets 75 percent but not 76.
    const float ratio = static_cast<float>(resources.GetCurrencyAmount(id)) / static_cast<float>(capacity);
    return ratio * 100.0f >= static_cast<float>(percent);
}
