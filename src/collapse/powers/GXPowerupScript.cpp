/*
 * Carries a level power-up from the choice of a cell to the spending of its consumable. The
 * power-up in use is read from the static abilityState, which has to be set before the ids, the
 * banner text or the spend can be worked out. SelectGridCell shows the banner and arms the board,
 * and GridCellSelected toggles a pick and arms it again. UseConsumable ends that selection, then
 * sends the spend; the reply code is stored before the caller's callback runs, so the callback can
 * branch on ReplyCode. Finish hands control back to the level through doneCallback.
 */
#include "collapse/powers/GXPowerupScript.h"

#include <utility>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/abilities/ConsumableAbilityState.h"
#include "battle/model/IBattleGame.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/powers/TempAbilityHelp.h"
#include "collapse/powers/HelpPicks.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/util/Journey.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"

AbilityState* GXPowerupScript::abilityState = nullptr;
std::function<void()> GXPowerupScript::doneCallback;
Engine::Ref<GXProto::PZGameGridCell> GXPowerupScript::selectedGC;

namespace {

// Starts at 0, so before the first reply ReplyCode reads the same as after a spend that went
// through.
int& LastReplyCode() {
    static int code = 0;
    return code;
}

std::string CurrencyOfConsumable(const std::string& id) {
    const ConsumableData* row = ConsumableDataManager::HasInstance() ? ConsumableDataManager::Instance().GetData(id, true) : nullptr;
    return row ? row->CurrencyID() : std::string();
}

// The spend's answer, told once: the balance after a spend, the code of a refusal.
void TellReply(const std::string& id, int code) {
    // Stored before anything else, on both paths. With code -1 the refusal is logged and the
    // function returns, so neither the balance nor the analytics event is touched; with code 0
    // both follow.
    LastReplyCode() = code;
    if (code < 0) {
        Engine::Journey::Log("powerup refused " + id + " code=" + std::to_string(code));
        return;
    }
    // Stays -1 in the log when there is no player info, which keeps that case apart from a real
    // balance of 0.
    int balance = -1;
    if (PlayerInfoScript::HasInstance()) {
        balance = PlayerInfoScript::Instance()->SaveData.ResourceData.GetCurrencyAmount(CurrencyOfConsumable(id));
    }
    Engine::Journey::Log("powerup spent " + id + " count=" + std::to_string(balance));
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackBattleAction("use boost");
    }
}

} // namespace

std::string GXPowerupScript::GetCurrentScriptID() {
    // Any missing link from state to item to form to row gives an empty ID instead of a failure.
    const AbilityData* form = abilityState && abilityState->Item ? abilityState->Item->Form() : nullptr;
    const TriggerScriptData* row = form ? form->GetTriggerScriptData() : nullptr;
    return row ? row->ID() : std::string();
}

std::string GXPowerupScript::ConsumableId() {
    // The cast yields null both for a null abilityState and for an ability that is not a
    // consumable, so both give an empty id.
    const auto* consumable = dynamic_cast<const ConsumableAbilityState*>(abilityState);
    return consumable ? consumable->consumableId().value_or(std::string()) : std::string();
}

std::function<void(const std::string&, std::function<void(int)>)>& GXPowerupScript::SpendOverride() {
    // Handed out by reference, so a caller installs the hook by assigning to it; while it is
    // empty, spends go to the server.
    static std::function<void(const std::string&, std::function<void(int)>)> hook;
    return hook;
}

int GXPowerupScript::ReplyCode() { return LastReplyCode(); }

bool GXPowerupScript::UseConsumable(ReplyCallback useConsumableCallback) {
    // Copied now and captured by value below, because the reply comes later, when abilityState may
    // already point elsewhere.
    const std::string id = ConsumableId();
    if (id.empty()) {
        return false;
    }
    // From here on the selection and the banner are gone even if the session check below returns
    // false, so a caller that wants another try has to call SelectGridCell again.
    if (GXProto::PZGame::HasInstance()) {
        GXProto::PZGame::Instance()->CancelSelectGridCell(false);
    }
    if (GXProto::BattleTopPanel::HasInstance()) {
        GXProto::BattleTopPanel::Instance()->HideAbilityHelp();
    } else if (GXProto::TempAbilityHelp::HasInstance()) {
        GXProto::TempAbilityHelp::Instance()->Hide();
    }
    constexpr int kMessage = int(OrvCore::KQMPMessageType::USE_CONSUMABLE);
    if (SpendOverride()) {
        // No UI block is started on this path, so the callback's bool result has nothing to end
        // and is dropped.
        SpendOverride()(id, [id, callback = std::move(useConsumableCallback)](int code) {
            TellReply(id, code);
            if (callback) {
                callback(kMessage);
            }
        });
        return true;
    }
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    Session* session = manager && manager->session ? manager->session.get() : nullptr;
    auto* bus = OrvCore::KQMultiplayer::Instance();
    if (!session || !bus) {
        return false;
    }
    auto op = Multiplayer::Multiplayer::UseConsumable(*session, id, nullptr);
    // The handler is registered before Execute sends the operation, so a quick reply cannot arrive
    // with nobody waiting for it.
    bus->BlockTillMessage(
        OrvCore::KQMPMessageType::USE_CONSUMABLE,
        [id, callback = std::move(useConsumableCallback)](const std::string&) {
            // The bus is looked up again at reply time instead of keeping the earlier pointer. If
            // the bus or its response is gone, the code becomes -1 and the spend counts as
            // refused.
            const auto* b = OrvCore::KQMultiplayer::Instance();
            const OrvCore::KQMessageResponse* response =
                b ? b->GetMessageResponse(OrvCore::KQMPMessageType::USE_CONSUMABLE) : nullptr;
            TellReply(id, response ? response->errorCode : -1);
            // Without a callback the answer is true, otherwise the UI block would stay up with
            // nobody left to end it.
            return callback ? callback(kMessage) : true;
        },
        op);
    op->Execute();
    return true;
}

void GXPowerupScript::SelectGridCell(const TriggerScriptData* data, int count, CellCallback callback,
                                     std::function<void()> confirmCallback, std::function<void()> updateCallback,
                                     SelectionCallback updateSelectionCallback, GXProto::GemType) {
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    const IBattleGame* game = registry ? registry->BattleGame() : nullptr;
    // A finished match skips only the banner; the game state and the board input below are still
    // set. A missing registry or game counts as a match still running.
    if (!(game && game->isMatchOver())) {
        std::string instructions, icon;
        if (data) {
            // The power-up's own instructions with its values in place of their tokens, as the
            // choose routine shows them; without an item (or parsed text) the row's instructions.
            if (abilityState && abilityState->Item) {
                instructions = abilityState->Item->GetParsedInstructions(abilityState);
            }
            if (instructions.empty()) {
                instructions = data->Instructions();
            }
            const auto* consumable = dynamic_cast<const ConsumableAbilityState*>(abilityState);
            const ConsumableData* row = consumable ? consumable->consumableData : nullptr;
            if (const CurrencyData* currency = row ? row->ConsumableCurrency() : nullptr) {
                icon = currency->IconTexture();
            }
        }
        GXProto::TempAbilityHelp::Get()->Show(instructions, icon, count, std::move(confirmCallback), false, false, true);
    }
    if (GXProto::GXGame::HasInstance()) {
        GXProto::GXGame::Instance()->SetGameState(GXProto::GXGame::GameState::AbilityUserInput);
    }
    if (GXProto::PZGame::HasInstance()) {
        GXProto::PZGame::Instance()->SelectGridCell(std::move(callback), std::move(updateCallback),
                                                    std::move(updateSelectionCallback));
    }
}

// Toggles the tapped cell in the help's picks, then arms the board again with the same
// selectedCallback so that the player can go on choosing. No row is passed, so the instructions
// and the icon are empty on this call, and the count is -1.
void GXPowerupScript::GridCellSelected(GXProto::PZGameGridCell* gc, CellCallback selectedCallback,
                                       const std::function<void()>&, bool row, bool col, bool area, int xSize,
                                       int ySize) {
    GXProto::TempAbilityHelp* help = GXProto::TempAbilityHelp::Get();
    GXProto::TogglePick(*help, gc, row, col, area, xSize, ySize);
    SelectGridCell(nullptr, -1, std::move(selectedCallback), nullptr, nullptr, nullptr, GXProto::GemType(0));
}

void GXPowerupScript::Finish() {
    // Moved out and cleared before the call: a callback that starts another power-up can set a new
    // doneCallback without it being wiped afterwards, and a second Finish finds nothing to run.
    // The explicit null is needed because a moved-from std::function is not guaranteed to be
    // empty.
    std::function<void()> done = std::move(doneCallback);
    doneCallback = nullptr;
    if (done) {
        done();
    }
}
