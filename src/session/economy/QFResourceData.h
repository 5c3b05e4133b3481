// Everything the player owns: currency balances with their caps and regeneration timers, posters,
// skins, parts and characters. The server owns all of it and reports absolute values in its
// messages; the client mirrors them here. Only three members are saved by the client (the
// health-pack time, the roster sort and the skins); the section keeps every other member it was
// read with, so a write-back loses nothing this client does not know.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "characters/model/SortEntry.h"
#include "core/data/CurrencyAmountParser.h"
#include "engine/objects/Event.h"
#include "engine/util/Json.h"

class AbilityItem;
class CharacterItem;
class CurrencyData;
class ItemDataStrings;
class PosterData;
class QFAnalyticsTransaction;
class RewardEntry;
class SkinData;
class WeaponItem;

using QFTransaction = std::shared_ptr<QFAnalyticsTransaction>;

class QFResourceData {
public:
    QFResourceData();
    ~QFResourceData();
    QFResourceData(QFResourceData&&) noexcept;
    QFResourceData& operator=(QFResourceData&&) noexcept;

    static constexpr const char* CAPACITY_SUFFIX = "_CurrentMax";

    int PosterInventorySpace = 5;
    int WeaponInventorySpace = 0;
    // In the order the server sent them. Shared, so a team slot that still names a removed
    // character never dangles.
    std::vector<std::shared_ptr<CharacterItem>> Characters;
    // Owned parts by unique id, in the order they arrived.
    std::vector<std::pair<std::string, std::shared_ptr<WeaponItem>>> Weapons;
    // Owned poster counts in the order they arrived; an entry may hold 0.
    std::vector<std::pair<PosterData*, int>> Posters;
    std::vector<SkinData*> Skins;
    Engine::Event<> TokenInventoryChanged;
    std::vector<SortEntry> CharacterSorts;
    std::uint32_t HealthPackLastUpdated = 0;
    Engine::Event<CharacterItem*> onCharacterUpdated;
    // From the session's READY on: a journey line for every owned character now, then one after
    // each change of a character (a full list, a partial record, a new character).
    void StartOwnedCharacterJourney();
    // Tells onCharacterUpdated, and the journey, that an owned character changed.
    void CharacterChanged(CharacterItem* character);
    std::unordered_map<std::string, std::uint32_t> RegenerationCurrencyTimers;
    bool bHangerRefresh = false;

    // ---- saved section -------------------------------------------------------------------------
    // Reads the saved members; false when "WrestlerSorts" is missing or not an array (the saved
    // state then fails to load). Members of another form keep their defaults.
    bool LoadFromDict(const Engine::Json::Object& dict);
    void DeserializeSkins(const Engine::Json::Array& skinsArray);
    void DeserializeCharacterSorts(const Engine::Json::Array& sortArray);
    // The section as read with the three saved members written over it, in their order.
    Engine::Json::Object SaveToDict() const;

    // ---- balances and caps ---------------------------------------------------------------------
    const std::unordered_map<std::string, int>& CurrencyInventory() const { return _currencyInventory; }
    void SetCurrencyInventory(std::unordered_map<std::string, int> inventory);
    int GetCurrencyAmount(std::string_view currencyName) const;
    // The stored cap ("<id>_CurrentMax"), -1 when there is none.
    int GetCurrencyCapacity(std::string_view currencyID) const;
    bool IsCurrencyAtCapacity(std::string_view currencyID) const;
    bool CanAfford(const std::vector<CurrencyAmount>& costs) const;
    bool CanAfford(const std::vector<ItemDataStrings>& costs) const;
    bool CanAfford(const CurrencyAmountMap& costs) const;
    int SoftCurrency() const { return GetCurrencyAmount("SoftCurrency"); }
    int HardCurrency() const { return GetCurrencyAmount("HardCurrency"); }
    int PVPCurrency() const { return GetCurrencyAmount("PVPCurrency"); }
    int FightCardGenericCurrency() const { return GetCurrencyAmount("FightCardGenericTicket"); }
    int SimTicketCurrency() const { return GetCurrencyAmount("SimTicket"); }
    int AllianceCurrency() const { return GetCurrencyAmount("AllianceCurrency"); }
    int HealthPack() const { return GetCurrencyAmount("HealthPack"); }
    int SoftCurrencyOil() const { return GetCurrencyAmount("SoftCurrency_Oil"); }
    int SoftCurrencySupply() const { return GetCurrencyAmount("SoftCurrency_Supply"); }
    int CharacterInventorySpace() const { return GetCurrencyAmount("WrestlerInventorySlot"); }
    int CurrentMax_SoftCurrencyOil() const { return GetCurrencyCapacity("SoftCurrency_Oil"); }
    int CurrentMax_SoftCurrencySupply() const { return GetCurrencyCapacity("SoftCurrency_Supply"); }
    // Sum of the stored balances of the gacha-token currencies.
    int GetGachaTokenCount() const;
    // The free pulls the player's balances pay for over the gacha events running now, or over
    // those of one event id (empty: all).
    int GetActiveGachaTokenCount(std::string_view eventId = {}) const;
    // The gacha events running now, each as its id and the free pulls the player's balance pays
    // for; filled by the gacha events.
    static inline std::function<std::vector<std::pair<std::string, int>>()> currentGachaEventPulls;
    // What all XP currencies held are worth in XP, by the XP-value table (32-bit arithmetic).
    int GetXPValueOfAllXPCurrencies() const;

    // ---- local changes (the client's copy only) -------------------------------------------------
    void SetCurrencyToInventoryLocal(std::string_view currencyName, int amount,
                                     const QFTransaction& transaction);
    void AddCurrencyToInventoryLocal(std::string_view currencyName, int delta,
                                     const QFTransaction& transaction);
    void ConsumeCurrencyFromInventoryLocal(std::string_view currencyName, int delta,
                                           const QFTransaction& transaction);
    void AddHealthPackLocal(int count, const QFTransaction& transaction);
    void AddWrestlerInventorySlotsLocal(int count, const QFTransaction& transaction);
    void AddRewardInventoryItemLocal(const RewardEntry& entry, const QFTransaction& transaction,
                                     bool addToCollectedList);
    void AddPosterLocal(PosterData* poster, int num, const QFTransaction& transaction);
    void RemovePosterLocal(PosterData* poster, int num, const QFTransaction& transaction);
    void SetPosterToInventory(std::string_view poster_id, int num, const QFTransaction& transaction);
    void AddSkinsLocal(const std::vector<SkinData*>& skins, const QFTransaction& transaction);
    // Told of each skin that AddSkinsLocal makes the player's; the new-skin marks fill it.
    static inline std::function<void(const std::string& skinID)> onSkinObtained;
    // Told of every local balance change (gained, or spent and negated) and of the roster's size
    // after a character joins it; the achievements fill them.
    static inline std::function<void(const std::string& currencyID, int change)> onCurrencyChanged;
    static inline std::function<void(int rosterSize)> onRosterGrew;
    void RemoveSkinsLocal(const std::vector<std::string>& skinIds, const QFTransaction& transaction);
    // Told of each skin ID that RemoveSkinsLocal takes away; the new-skin marks drop its mark.
    static inline std::function<void(const std::string& skinID)> onSkinRemoved;
    void SetWeaponInventorySpace(int limit) { WeaponInventorySpace = limit; }
    // Sets a poster's stored count as the server reports it (an entry is made when absent).
    void SetPosterCount(PosterData* poster, int count);

    // The inventory update: category -> (item id -> value); see the source for each category.
    void ProcessUpdateInventory(const Engine::Json::Object& update, const QFTransaction& transaction);

    // ---- posters, parts and counts -------------------------------------------------------------
    int GetPosterCount(const PosterData* poster) const;
    int GetTotalPosterCount() const;
    PosterData* GetPosterDataByWresterId(std::string_view wrestlerId) const;
    PosterData* GetPosterDataByGroupId(std::string_view groupId) const;
    void DeserializePosters(const Engine::Json::Array& posterArray);
    int GetWeaponAmount(std::string_view weaponID) const;
    std::shared_ptr<WeaponItem> GetWeapon(std::string_view uniqueId) const;
    // The first owned character wearing the part of that unique id; none for an empty id.
    std::shared_ptr<CharacterItem> GetCharacterWithWeapon(const std::string& uniqueId) const;
    std::shared_ptr<CharacterItem> GetCharacterWithWeapon(const WeaponItem* weapon) const;
    // The first owned part of that row id that no owned character wears; none when all are worn.
    std::shared_ptr<WeaponItem> GetFirstWeapon(std::string_view weaponID) const;
    // The unique ids of the worn parts, character by character, slot by slot.
    std::vector<std::string> GetEquippedWeaponUniqueIds() const;
    bool IsWeaponCacheFull() const { return int(Weapons.size()) > WeaponInventorySpace; }
    bool IsWrestlerInventorySpaceFull() const { return int(Characters.size()) >= CharacterInventorySpace(); }

    // ---- collected items (the progression section's list) --------------------------------------
    bool IsInventoryItemAlreadyCollected(const RewardEntry& entry) const;
    bool IsInventoryItemAlreadyCollected(std::string_view id) const;
    void AddInventoryItemToCollectedList(const RewardEntry& entry);
    void AddInventoryItemToCollectedList(std::string_view id);

    // ---- timers --------------------------------------------------------------------------------
    int GetHealthPackCapacity() const;
    bool IsHealthPackBankMax() const { return HealthPack() >= GetHealthPackCapacity(); }
    // Seconds until the next health pack; 0 when no update time is known or it is due.
    long long GetTimeToRefillHealthPack() const;
    void UpdateHealthPackUpdatedTime(std::uint32_t timestamp);
    std::uint32_t GetRegenerationCurrencyLastUpdatedTime(std::string_view key) const;
    // Seconds until the next unit: 0 when no timer is known, -1 when the unit is due.
    long long GetTimeToRefillRegenerationCurrency(std::string_view key, int regenTimeInMin) const;
    // Fight tickets all come back at once on the fight card's restore date: the seconds until
    // then, 0 once it has passed (or with no fight card).
    long long GetTimeToRefillFightTickets() const;
    bool IsFightTicketBankMax() const;
    // The fight card's ticket bank size and its next restore date in Unix seconds; filled by the
    // fight card. Without it the bank counts as full and never restores.
    struct FightTicketBank {
        int max = 0;
        long long restoreDate = 0;
    };
    static inline std::function<FightTicketBank()> fightTicketBank;

    // ---- badges --------------------------------------------------------------------------------
    // Recounts the roster badge: characters with something to do, and groups not owned whose
    // shards would unlock them.
    void UpdateHangerStackCount();
    // The inventory and loot badges follow the grab bags and gacha events, which come with the
    // menus' feature unlocks; until then there is nothing to count.
    // The inventory badge: the bag tokens that open a grab bag, once the inventory is unlocked;
    // the loot badge: the free pulls of the running gacha events, once the gacha is unlocked.
    void UpdateInventoryRelatedStackCounts();
    // The stored balances of the bag tokens that some grab bag takes.
    int GetTotalInventoryStackCount_r12() const;
    // Whether a grab bag takes the currency: filled by the grab bags.
    static inline std::function<bool(std::string_view currencyId)> isGrabBagCurrency;
    // The balances of the bag tokens that the grab bags running now take, each currency once.
    int GetTotalInventoryStackCount() const;
    // The token currency of each grab bag running now; filled by the grab bags.
    static inline std::function<std::vector<std::string>()> currentGrabBagCurrencies;
    void UpdateWeaponStackCount();
    void MarkTokensAsUpdated() { TokenInventoryChanged.Invoke(); }

    // ---- owned characters ----------------------------------------------------------------------
    // Replaces the whole list and re-points the team slots at the new characters.
    void DeserializeCharacters(const Engine::Json::Array& characterArray);
    // Replaces the owned parts with the part records of the server's list; a unique id given
    // twice keeps its first record. Trackers forget parts no longer owned.
    void ReplaceOwnedWeapons(const Engine::Json::Array& records);
    // A character of a server record, its parts named by unique id taken from the owned parts;
    // none (logged) when the record does not read.
    std::shared_ptr<CharacterItem> MakeCharacter(const Engine::Json::Object& data) const;
    std::shared_ptr<CharacterItem> ProcessUnlockWrestler(const Engine::Json::Object& data,
                                                         const QFTransaction& transaction);
    std::shared_ptr<CharacterItem> ProcessRecruitWrestler(const Engine::Json::Object& data,
                                                          const QFTransaction& transaction);
    // The changed character, or null when the update changed nothing or names no owned character.
    std::shared_ptr<CharacterItem> ProcessUpdateWrestler(const Engine::Json::Object& data);
    std::shared_ptr<CharacterItem> ProcessUpdateWrestler(const Engine::Json::Object& data,
                                                         const std::shared_ptr<CharacterItem>& wrestler);
    void ProcessRemoveWrestler(const Engine::Json::Object& data, const QFTransaction& transaction);
    void AddWrestlerLocal(const std::shared_ptr<CharacterItem>& wrestler, const QFTransaction& transaction);
    // Asks the server to unlock a character (it pays from the player's shards) or to recruit the
    // character of a poster, with the UI blocked until the new character arrives (UNLOCK_WRESTLER,
    // RECRUIT_WRESTLER). The cost is the one shown, kept for the reports; the server prices the request
    // itself.
    void UnlockWrestler(const std::string& wrestlerID, int cost,
                        std::function<void(bool, const Engine::Json::Object*)> callback);
    void RecruitWrestler(const std::string& poster_id, int cost,
                         std::function<void(bool, const Engine::Json::Object*)> callback);
    // Asks the server to make a tier-1 part paid from its unlock shards, with the UI blocked until
    // the part arrives (CREATE_WEAPON).
    void CreateWeaponsFromCurrency(const std::string& weaponId,
                                   std::function<void(bool, const Engine::Json::Object*)> callback);
    // Adds a part record the server made; false (logged) for a record that is not a part or a
    // unique id already owned.
    bool AddOwnedWeapon(const Engine::Json::Value& record);
    // The cost of the last unlock or recruit asked for.
    int mCharacterUpgradeCost = 0;
    std::shared_ptr<CharacterItem> GetCharacter(std::string_view characterID) const;
    std::shared_ptr<CharacterItem> GetCharacterFromFormId(std::string_view id) const {
        return GetCharacter(id);
    }
    std::shared_ptr<CharacterItem> GetCharacterBySSGroupID(std::string_view groupId) const;
    std::shared_ptr<CharacterItem> GetCurrentCharacter();
    void SetCurrentCharacter(const std::shared_ptr<CharacterItem>& character, int slot);
    void OverwritePlayerCharacters(const std::shared_ptr<CharacterItem>& character);
    bool IsCharacterSelected(const CharacterItem& character) const;
    bool IsCharacterSetInStateData(const CharacterItem& character) const;
    std::shared_ptr<CharacterItem> GetPrevCharacter();
    std::shared_ptr<CharacterItem> GetNextCharacter();
    std::shared_ptr<CharacterItem> GetNthCharacter(const std::vector<std::string>& usedCharacterIds) const;
    std::shared_ptr<CharacterItem> GetHighestTalentSS() const;
    int GetTotalTalentOfAllWrestlers() const;
    int GetTotalTalentOfWrestlersOnTeam(bool isPlayer) const;
    // The owned characters of the two fixed test character ids, or none.
    static constexpr const char* kPrototype1CharacterID = "Prototype_1";
    static constexpr const char* kPrototype2CharacterID = "Prototype_2";
    std::shared_ptr<CharacterItem> GetPrototype1Player() const {
        return GetCharacter(kPrototype1CharacterID);
    }
    std::shared_ptr<CharacterItem> GetPrototype2Player() const {
        return GetCharacter(kPrototype2CharacterID);
    }
    // Sorts the owned characters in place by the player's saved sort entries.
    void SortWrestlerInventory();
    // A completion that recounts the roster badge.
    void AutoUnlockedCharacter(bool success, const Engine::Json::Object* dict);
    // The longest time until full health over the owned characters that are injured and neither
    // in a Fight Card nor in a feud; none when every one is full or one never heals.
    std::optional<int> FullHealthAllDelay() const;
    // Schedules the reminder that every character is healed, FullHealthAllDelay from now.
    void SetLocalPushNotification() const;
    // Schedules the all-healed reminder that many seconds ahead; filled by the notifications.
    static inline std::function<void(int secondsFromNow)> scheduleFullHealthNotification;

    // ---- move cards (none names the current character) ----------------------------------------
    bool IsCardEquiped(const AbilityItem* item, CharacterItem* character = nullptr);
    // Passive cards are refused (logged); a card already on the character changes nothing.
    void EquipCard(const std::shared_ptr<AbilityItem>& ability, int slot, CharacterItem* character = nullptr);
    void UnequipCard(const AbilityItem* ability, int slot, CharacterItem* character = nullptr);
    void UnequipCardOnSlot(int slot, CharacterItem* character = nullptr);
    int GetEquipedSlotForCard(const AbilityItem* item, CharacterItem* character = nullptr);
    int GetAvailableSlot(CharacterItem* character = nullptr);
    std::shared_ptr<AbilityItem> GetCharacterCard(std::string_view characterId,
                                                  std::string_view uniqueId) const;

    // The id of the current character, kept in the player section.
    static std::string SelectedCharacterID();
    static void SetSelectedCharacterID(const std::string& id);

private:
    // The skins the server holds for the owned characters are the player's too, whatever an older
    // saved state lists: adds the ones missing (no report, no save).
    void AdoptCharacterSkins();
    // Set by StartOwnedCharacterJourney.
    bool ownedJourney_ = false;
    std::shared_ptr<CharacterItem> Neighbour(int step);
    // Appends the character of a server record (an unlock, or a recruit when its transaction is
    // given); none when the record does not read.
    std::shared_ptr<CharacterItem> AddNewCharacter(const Engine::Json::Object& data, const QFTransaction* recruit);
    CharacterItem* CardHolder(CharacterItem* character);
    std::pair<PosterData*, int>* PosterEntry(const PosterData* poster);
    void SaveState() const;

    std::unordered_map<std::string, int> _currencyInventory;
    // The section as read; its other members are written back unchanged.
    Engine::Json::Object section_;
    // Skin ids of the saved section that the skin table does not know (yet): kept for write-back.
    std::vector<std::string> unknownSkinIds_;
};
