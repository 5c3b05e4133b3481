// The table "db_Powers.json": the level game's powers. A row is an ability row with keys of its
// own: the colour that charges the power, its cost and pre-charge threshold, and the power script
// with up to three text parameters.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "collapse/board/tables/GemType.h"
#include "core/data/DataManager.h"

namespace GXProto {

// The power script of a power row: its class, its description and one variant whose trigger
// values 1..3 are the texts of "Param1".."Param3" (minimum = maximum = the text, the level value
// that text read as a number rounded half up, else 0); values 4..6 stay empty.
class PowerTriggerScriptData : public TriggerScriptData {
public:
    void Populate(const Engine::Json::Object* row) override;
};

class PowerData : public AbilityData {
public:
    // Every value is read as text (a number as its text, null as empty). A charge colour that
    // names no gem type stops the row's read.
    void Populate(const Engine::Json::Object* row) override;
    TriggerScriptData* GetTriggerScriptData() const override { return powerTriggerData_.get(); }

    const std::string& Description() const;
    const std::string& Icon() const { return _MoveCardIconTexture; }
    // The charge colour as the board's gem type.
    GemType ChargeGemType() const;
    int Cost() const { return _Cost1.Min(); }
    int PreChargeThreshold() const { return preChargeThreshold_; }
    void SetPreChargeThreshold(int value) { preChargeThreshold_ = value; }
    const std::string& PowerScript() const;
    // The parameter's text, or none when the row gives no text for it.
    std::optional<std::string> Param1() const { return Param(0); }
    std::optional<std::string> Param2() const { return Param(1); }
    std::optional<std::string> Param3() const { return Param(2); }

protected:
    bool IsOwnField(std::string_view key) const override;

private:
    std::optional<std::string> Param(int index) const;
    int preChargeThreshold_ = 0;
    std::shared_ptr<PowerTriggerScriptData> powerTriggerData_;
};

class PowerDataManager : public OrvCore::DataManager<PowerDataManager, PowerData> {
protected:
    std::string BuildFilePath() override;
};

} // namespace GXProto

extern template class OrvCore::DataManagerCore<GXProto::PowerDataManager, GXProto::PowerData>;
extern template class OrvCore::DataManager<GXProto::PowerDataManager, GXProto::PowerData>;
