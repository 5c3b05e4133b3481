// The table "db_CashContract.json": one row per cash contract, with its host's texts and pictures,
// the hours between two drops, the token that starts it and the schedule of its drops.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "gear/economy/CurrencyDataManager.h"

class RewardEntry;

class CashContractData : public OrvCore::LoadableData {
public:
    // One drop: the bag it brings (none when no bag is paid with the drop's currency) and its
    // bonus items.
    struct CashContractReward {
        GrabBagData* BaseBagData = nullptr;
        std::vector<std::shared_ptr<RewardEntry>> BonusItems;
    };

    // A row without "Rewards" fails the table load.
    void Populate(const Engine::Json::Object* row) override;

    const std::string& ContractName() const { return ContractName_; }
    float DropIntervalInHours() const { return DropIntervalInHours_; }
    // The hours between two drops as whole seconds (truncated).
    long long DropIntervalSeconds() const;
    const std::string& NextContractID() const { return NextContractID_; }
    float NextContractTimeoutInDays() const { return NextContractTimeoutInDays_; }
    const std::string& HostIcon() const { return HostIcon_; }
    const std::string& LastBonusTexture() const { return LastBonusTexture_; }
    const std::string& DetailsBagImage() const { return DetailsBagImage_; }
    const std::string& SideBarAttractIcon() const { return SideBarAttractIcon_; }
    const std::string& SpeechTextDescription() const { return SpeechTextDescription_; }
    const std::string& SpeechTextDropComing() const { return SpeechTextDropComing_; }
    const std::string& SpeechTextFinal() const { return SpeechTextFinal_; }
    const std::string& TitleEveryDrop() const { return TitleEveryDrop_; }
    const std::string& DescriptionEveryDrop() const { return DescriptionEveryDrop_; }
    const std::string& TitleFirstDrop() const { return TitleFirstDrop_; }
    const std::string& DescriptionFirstDrop() const { return DescriptionFirstDrop_; }
    const std::string& TitleLastDrop() const { return TitleLastDrop_; }
    const std::string& DescriptionLastDrop() const { return DescriptionLastDrop_; }
    const std::string& DropReceivedText() const { return DropReceivedText_; }
    const std::string& TotalBagCountText() const { return TotalBagCountText_; }
    const std::string& DiscountText() const { return DiscountText_; }
    CurrencyData* Currency() const { return Currency_; }
    const std::vector<CashContractReward>& RewardsSchedule() const { return RewardsSchedule_; }
    int NumDrops() const { return static_cast<int>(RewardsSchedule_.size()); }

private:
    std::string ContractName_;
    float DropIntervalInHours_ = 0.0f;
    std::string NextContractID_;
    float NextContractTimeoutInDays_ = 0.0f;
    std::string HostIcon_;
    std::string LastBonusTexture_;
    std::string DetailsBagImage_;
    std::string SideBarAttractIcon_;
    std::string SpeechTextDescription_;
    std::string SpeechTextDropComing_;
    std::string SpeechTextFinal_;
    std::string TitleEveryDrop_;
    std::string DescriptionEveryDrop_;
    std::string TitleFirstDrop_;
    std::string DescriptionFirstDrop_;
    std::string TitleLastDrop_;
    std::string DescriptionLastDrop_;
    std::string DropReceivedText_;
    std::string TotalBagCountText_;
    std::string DiscountText_;
    CurrencyData* Currency_ = nullptr;
    std::vector<CashContractReward> RewardsSchedule_;
};

class CashContractDataManager : public OrvCore::DataManager<CashContractDataManager, CashContractData> {
public:
    CashContractDataManager() {
        AddDependency(CurrencyDataManager::Instance());
        AddDependency(GrabBagDataManager::Instance());
    }

    // The first row whose token is that currency; null when none.
    CashContractData* GetFromCurrencyId(std::string_view currencyId);

    // Lets the player's running contract find its row here, once the table has loaded.
    static void RegisterPlayerLookup();

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_CashContract.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<CashContractDataManager, CashContractData>;
extern template class OrvCore::DataManager<CashContractDataManager, CashContractData>;
