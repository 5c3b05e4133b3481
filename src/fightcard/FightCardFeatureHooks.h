// fightcard/ reaches the features above it only through these slots: the heals of the card's
// racers, the race of a card match, the team screens and the simulation popup of the hub, the
// resurrection popup of a racer's tile, the faction XP a simulated match earns, and the mode's
// play hub. Each starts empty, which does what the fight card does without those features: no
// heal price and no heal, no screen, nothing kept. The composition root fills them on first use;
// every reader calls EnsureInstalled first.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gear/boosts/MatchMode.h"
#include "engine/util/JsonFwd.h"
#include "server/ServerCallbacks.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
class CharacterCategoryData;
class CharacterItem;
class CostumeData;
class FightCard;
class FormationData;
class FormationLoadoutItemSet;
class QuestData;
namespace Orv::GameFeatures {
class LoadoutServerController;
}

class FightCardFeatureHooks {
public:
    using CharacterPtr = std::shared_ptr<CharacterItem>;

    // Lets the composition root register its pieces, once per run; later calls do nothing.
    static void EnsureInstalled() {
        static bool installed = false;
        if (!installed) {
            // Set first: a registration that reads a hook finds the install under way, not a loop.
            installed = true;
            Install();
        }
    }

    // Health packs a full heal of the character takes, those that must be bought when `owned`
    // are there, and the hard currency for those.
    static inline std::function<int(CharacterItem& character)> packsForFullHeal;
    static inline std::function<int(CharacterItem& character, int owned)> packsToBuyForFullHeal;
    static inline std::function<int(CharacterItem& character, int owned)> hardCurrencyForFullHeal;
    // Heals one character or a list to full with packs, buying the missing ones with hard
    // currency when buyMissingPacks is set.
    static inline std::function<void(const CharacterPtr& character, bool buyMissingPacks,
                                     OrvCore::MessageCallback)>
        healCharacter;
    static inline std::function<void(const std::vector<CharacterPtr>& characters, bool buyMissingPacks,
                                     OrvCore::MessageCallback)>
        healCharacters;

    // Queues the pre-race screen of a card match against the quest.
    static inline std::function<void(QuestData* quest)> pushCardRace;
    // The team screens on the card's lineups, with those formations offered.
    static inline std::function<void(FormationLoadoutItemSet* loadouts,
                                     Orv::GameFeatures::LoadoutServerController* server,
                                     std::vector<std::string> formationSelection, int startingIndex)>
        pushTeams;
    // The simulation popup of a card.
    static inline std::function<void(const std::string& fightCardId)> raiseSimulation;
    // Pushes the class-advantage popup ("all_rps_popup") over the lineup.
    static inline std::function<void()> showClassAdvantagePopup;
    // Keeps a match's earned faction XP, as the match messages do.
    static inline std::function<void(const Engine::Json::Value* factionXP)> keepEarnedFactionXP;

    // The play hub of the card's mode, and its screen template.
    static inline std::function<void(MatchMode mode, const std::shared_ptr<FightCard>& card)> pushPlayHub;
    // What a quest's sports row names of the opponent team; all none for another kind of quest.
    struct OpponentTeam {
        const CharacterCategoryData* team = nullptr;
        const FormationData* formation = nullptr;
        const CostumeData* costume = nullptr;
    };
    static inline std::function<OpponentTeam(const QuestData* quest)> opponentTeam;
    static inline std::function<void()> registerPlayHub;

    // The health widget of a lineup slot tile, which belongs to the team screens.
    class SlotHealthGroup {
    public:
        virtual ~SlotHealthGroup() = default;
        // Shows the character as the widget does in its full-heal mode.
        virtual void ShowFullHeal(const CharacterPtr& character) = 0;
        // Shows or hides the bar and its followers.
        virtual void SetHealActive(bool active) = 0;
        // Whether the widget's root is shown now; false once the widget is gone.
        virtual bool RootShown() const = 0;
    };
    // Makes the widget: its component under owner (which stays shown, so the widget keeps its
    // own refresh), its bar under holder. Empty: the tile shows no health.
    static inline std::function<std::unique_ptr<SlotHealthGroup>(Engine::Transform* owner,
                                                                 Engine::GameObject* holder)>
        makeSlotHealthGroup;

private:
    // The game's registrations (src/game/), which name the features that fill the slots.
    static void Install();
};
