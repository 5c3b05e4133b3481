// The base of the level game's power-ups: consumables fired from the top panel's buttons. One
// power-up is in use at a time; its state lives here. A power-up acts only once the server has
// spent one of the player's consumable: every power-up goes through UseConsumable.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "battle/scripts/AbilityTriggerScript.h"
#include "engine/objects/Object.h"

class AbilityState;
class TriggerScriptData;
namespace Engine {
class Behaviour;
} // namespace Engine
namespace GXProto {
class PZGameGridCell;
enum class GemType : int;
} // namespace GXProto

class GXPowerupScript : public AbilityTriggerScript {
public:
    using CellCallback = std::function<void(GXProto::PZGameGridCell*)>;
    using SelectionCallback = std::function<void(GXProto::PZGameGridCell*, std::vector<GXProto::PZGameGridCell*>&)>;
    // The reply's handler: the message type; true lets the UI block end.
    using ReplyCallback = std::function<bool(int messageType)>;

    static AbilityState* abilityState;
    static std::function<void()> doneCallback;
    static Engine::Ref<GXProto::PZGameGridCell> selectedGC;

    // The ID of the trigger-script row of the power-up in use.
    static std::string GetCurrentScriptID();
    // The consumable in use (empty without a consumable's state).
    static std::string ConsumableId();
    // Spends one of the consumable on the server, the UI blocked until its reply; false (nothing
    // sent) without a consumable id or a session.
    static bool UseConsumable(ReplyCallback useConsumableCallback);
    // The error code of the last spend's reply (negative: not spent).
    static int ReplyCode();
    // Shows the banner (instructions and icon from the row when given) and arms the board's cell
    // input for the next tap.
    static void SelectGridCell(const TriggerScriptData* data, int count, CellCallback callback,
                               std::function<void()> confirmCallback, std::function<void()> updateCallback,
                               SelectionCallback updateSelectionCallback, GXProto::GemType matchGemType);
    static void GridCellSelected(GXProto::PZGameGridCell* gc, CellCallback selectedCallback,
                                 const std::function<void()>& confirmCallback, bool row, bool col, bool area,
                                 int xSize, int ySize);
    // Runs the level's done callback once.
    static void Finish();

    // Stands in for the server in tests: called with the consumable id and a function that takes
    // the reply's error code.
    static std::function<void(const std::string& consumableId, std::function<void(int code)> reply)>& SpendOverride();
};

namespace GXPowerupScripts {
// Registers every power-up script under its class name (names, when given, gets the names).
void RegisterAll(std::vector<std::string>* names = nullptr);
} // namespace GXPowerupScripts
