// The device's marks of boosts already seen: a boost in force is "new" for a superstar group until
// the player has seen it listed. Marks are kept in the settings store as one JSON object, keyed
// "<boost id>:<group id>" with the server time (unsigned seconds since 1970) of the sighting, and
// survive restarts. An automatic boost on a schedule that starts again after its mark is new again.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/Singleton.h"

class BoostData;
class CharacterItem;

class BoostsStackCountManager : public OrvCore::Singleton<BoostsStackCountManager> {
public:
    static constexpr const char* BOOSTS_STACK_KEY = "orv_boosts_stack";

    void Start() override;
    // The scene's manager, placed in the current scene (with its record read) when none is.
    static BoostsStackCountManager* Present();

    // Some boost in force now is new for one of its superstars.
    bool HasNew() const;
    bool HasNew(const std::vector<BoostData*>& boosts) const;
    bool IsNew(const BoostData& boost, const CharacterItem& wrestler) const;
    // Records every boost in force as seen, at the server's time, and stores the record. Marks of
    // boosts no longer in force are dropped.
    void Log();
    void Log(const std::vector<BoostData*>& boosts, std::uint32_t now);

    static std::string GenerateBoostKey(const BoostData& boost, const CharacterItem& wrestler);
    // The owned superstars a boost marks, in the order they are owned; none when it takes no part.
    // A single-group boost marks its first owned superstar, or with everyOwned each one of the group.
    static std::vector<const CharacterItem*> WrestlersOf(const BoostData& boost, bool everyOwned = false);

    // Reads the stored record (once); a value that is not a JSON object is no marks, and a mark
    // whose time is not an unsigned 32-bit whole number is left out.
    void Load();

    // In the order recorded.
    std::vector<std::pair<std::string, std::uint32_t>> seenBoosts;

private:
    const std::uint32_t* Find(const std::string& key) const;
    void Store() const;

    bool loaded_ = false;
};
