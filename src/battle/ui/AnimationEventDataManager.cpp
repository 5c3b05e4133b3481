/*
 * Reads animation event rows and, after loading, checks them for values that are out of range or
 * contradict one another. The check only reports: a faulty row stays in the table with its values
 * as read.
 */
#include "battle/ui/AnimationEventDataManager.h"

#include <stdexcept>

#include "core/RJUtils.h"
#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<AnimationEventDataManager, AnimationEventData>;
template class OrvCore::DataManager<AnimationEventDataManager, AnimationEventData>;

void AnimationEventData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RJUtils::LoadString(r, "ID", ""));
    // Indexes default to -1 for none, because 0 is a usable index. A null row is read as an empty
    // one and takes the defaults throughout.
    IDIndex = RJUtils::LoadInt(r, "IDIndex", -1);
    SoundIndex = RJUtils::LoadInt(r, "SoundIndex", -1);
    VFXIndex = RJUtils::LoadInt(r, "VFXIndex", -1);
    VFXBoneName = RJUtils::LoadString(r, "VFXBoneName", "");
    DamagePercent = RJUtils::LoadFloat(r, "DamagePercent", 0.0f);
    FacialAnim = RJUtils::LoadString(r, "FacialAnim", "");
    AnimFinished = RJUtils::LoadBool(r, "AnimFinished", false);
    RopeFadeEnabled = RJUtils::LoadBool(r, "RopeFadeEnabled", false);
    RopeFadeDisabled = RJUtils::LoadBool(r, "RopeFadeDisabled", false);
    PropEnabled = RJUtils::LoadBool(r, "PropEnabled", false);
    PropDisabled = RJUtils::LoadBool(r, "PropDisabled", false);
    SuspendCamera = RJUtils::LoadBool(r, "SuspendCamera", false);
    SkipAnim = RJUtils::LoadBool(r, "SkipAnim", false);
    SkipRing = RJUtils::LoadBool(r, "SkipRing", false);
}

void AnimationEventDataManager::PostLoad() {
    DataManager::PostLoad();
    for (std::size_t i = 0; i < DatabaseArray.size(); ++i) {
        const AnimationEventData* row = DatabaseArray[i];
        // The chain below keeps one fault per row: a DamagePercent of 150 with a VFXIndex of -5
        // logs just the damage, and the index is reported once the damage is in range.
        std::string fault;
        // Written as a negated range so that NaN, which fails both comparisons, is reported too; 0
        // and 100 pass.
        if (!(row->DamagePercent >= 0.0f && row->DamagePercent <= 100.0f)) {
            fault = "DamagePercent is outside 0..100";
        } else if (row->IDIndex < -1 || row->SoundIndex < -1 || row->VFXIndex < -1) {
            fault = "an index is below -1";
        } else if (row->VFXIndex >= 0 && row->VFXBoneName.empty()) {
            fault = "an effect without VFXBoneName";
        } else if ((row->RopeFadeEnabled && row->RopeFadeDisabled) ||
                   (row->PropEnabled && row->PropDisabled)) {
            fault = "a switch is both enabled and disabled";
        }
        if (!fault.empty()) {
            // The exception just carries the text to the log and is not thrown here, so the loop
            // goes on to the next row.
            OrvCore::DataTables::LogRowError(FilePath(), i, row->ID(), std::runtime_error(fault));
        }
    }
}
