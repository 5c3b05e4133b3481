// The board scripts of the basketball match's abilities. They come in pairs: a Choose script lets
// the acting side pick cells through the selection help, a Random script draws them itself; both
// act on the final cells through TriggerAction. They run as level powers too.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "collapse/powers/GXPowerScript.h"

namespace GXProto {
class PZGameBlock;
class PZGameGridCell;
} // namespace GXProto

class VRNTriggerScript : public GXPowerScript {
public:
    // The confirm of a choice: the selection is copied at once (the computer's is cleared right
    // after), the help is hidden for the user's side, and TriggerAction gets the cells.
    void ConfirmedCallback();
    // While a pick is awaited: an empty, settled board is reshuffled so that the choice can go on.
    void UpdateCallback();

    // The class name it was made under (for the journey).
    std::string scriptName;

protected:
    virtual void TriggerAction(const Targets& /*targets*/) {}

    // How a Choose member picks: the count and the kind of pick.
    struct Pick {
        int count = 0;
        bool columns = false;
        bool rows = false;
        bool area = false;
        int width = 0;
        int height = 0;
        GXProto::GemType exclusiveColor = GXProto::GemType::None;
        CandidateCallback isCandidate;
    };
    // Opens the choice. The use's done callback is kept until the confirm's board has settled, so
    // the caller does not go on while the side is still choosing.
    void StartChoice(ParameterValues& values, Pick pick);
    void SelectGridCellCallback(GXProto::PZGameGridCell* gc);
    // Runs the kept done callback once the board has settled.
    void FinishChoice();

    ParameterValues values;

private:
    Pick pick_;
    std::function<void()> done_;
};

// Destroys the listed cells' blocks as ability damage, once each, then lets the board drop.
class DamageGemsGXPowerScript : public VRNTriggerScript {
public:
    static void DamageTargets(const Targets& targets);

protected:
    void TriggerAction(const Targets& targets) override;
};

// Turns a list of cells into one board shuffle of their blocks.
class ShuffleGems : public VRNTriggerScript {
protected:
    void TriggerAction(const Targets& targets) override;
    virtual void ShuffleTargets(const Targets& targets);
};

namespace GXBoardScripts {
// The cells of a target list (entries that are not cells are left out).
std::vector<GXProto::PZGameGridCell*> CellsOf(const std::vector<std::any>& targets);
std::vector<std::any> AsTargets(const std::vector<GXProto::PZGameGridCell*>& cells);
// Registers the player-chosen conversions, multipliers, refill and the basketball board scripts
// under their class names; names collects them when given.
void RegisterAll(std::vector<std::string>* names = nullptr);
template <class T> void Add(std::vector<std::string>* names, const char* name) {
    AbilityTriggerScriptRegistry::Register(name, [name] {
        auto script = std::make_unique<T>();
        if constexpr (requires { script->scriptName; }) {
            script->scriptName = name;
        } else {
            (void)name;
        }
        return std::unique_ptr<AbilityTriggerScript>(std::move(script));
    });
    if (names) {
        names->emplace_back(name);
    }
}
void RegisterDamageScripts(std::vector<std::string>* names);
void RegisterShuffleScripts(std::vector<std::string>* names);
void RegisterGatherScripts(std::vector<std::string>* names);
void RegisterConvertChooseScripts(std::vector<std::string>* names);
void RegisterObstacleAndTeamScripts(std::vector<std::string>* names);
} // namespace GXBoardScripts
