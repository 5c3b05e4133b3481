// The board selection help in its least form: while a power lets the player choose cells it shows
// the power's title and instructions, the tally of chosen cells, and "Confirm" and "Clear"; the
// confirm hands the choice to the power.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"

namespace GXProto {

class PZGameGridCell;

class AbilityHelp : public OrvCore::Singleton<AbilityHelp> {
public:
    // The help of the level scene, made on first use.
    static AbilityHelp* Get();
    void Show(const std::string& title, const std::string& message, int selectCount, std::function<void()> confirmCallback);
    void Hide();
    bool IsShown() const;
    // Adds the cell, or removes it when chosen already; no more than the count are kept.
    void ToggleGridCell(PZGameGridCell* cell);
    void ClearSelectedGridCells();
    const std::vector<PZGameGridCell*>& SelectedGridCells() const { return selected_; }
    // The confirm button and the back key: with fewer picks than asked for, a prompt asks first.
    void OnConfirm();
    void DoConfirm();

private:
    void UpdateTally();
    std::vector<PZGameGridCell*> selected_;
    int selectCount_ = 0;
    std::function<void()> confirmCallback_;
    Engine::Ref<Engine::GameObject> panel_;
    std::string title_;
};

} // namespace GXProto
