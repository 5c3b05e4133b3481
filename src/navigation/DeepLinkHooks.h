// What the features ask of the deep-link walker, which stands with the home above them because it
// reaches every feature's screens: the jumps they prepare and start, the walk under way and a link
// of their own. The walker is one of these; without it (or before the composition root has filled
// the hook) there is none and nothing is walked.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

class AllianceData;
class CharacterItem;
class LeagueData;
class QuestData;
enum class MenuType : int;

class DeepLinkHooks {
public:
    // The jumps the features start. A JumpTo... call only prepares the jump; StartDeepLinkJump
    // walks it.
    class Links {
    public:
        virtual ~Links() = default;

        // True while a jump is in progress; other screens hold their own automatic behaviour back.
        bool JumpActive = false;
        // A link that arrived outside the front end, started after the next front-end load; a later
        // one replaces it.
        static inline std::optional<std::string> CachedTargetURI;

        virtual void JumpToFightCardReward(LeagueData* league, int tier, int matchIndex) = 0;
        virtual void JumpToFactionDetails(std::shared_ptr<AllianceData> faction) = 0;
        virtual void JumpToGacha(const std::string& gachaEventId) = 0;
        virtual void JumpToSpecialOfferProduct(const std::string& offerId) = 0;
        virtual void JumpToRosterCharacterViaPVE(std::shared_ptr<CharacterItem> racer) = 0;
        virtual void JumpToRosterCharacterViaPVP(std::shared_ptr<CharacterItem> racer) = 0;
        virtual void JumpToMissions() = 0;
        virtual void JumpToPvPTournament(const std::optional<std::string>& _tournament_id,
                                         const std::string& _leaderboard_reward, int _fame_reward) = 0;
        virtual void JumpToPvELeague(const std::string& leagueId, const std::string& questId, int difficulty,
                                     bool openPrepScreen, const QuestData* quest) = 0;
        virtual void StartDeepLinkJump(bool shade) = 0;
        virtual void StartMenuTransition(MenuType menu, bool shade) = 0;
    };

    // The walker, or none.
    static Links* Current();
    // Whether a walk is under way.
    static bool JumpActive() {
        const Links* links = Current();
        return links && links->JumpActive;
    }
    // A link the game built takes the road of an outside link; nothing happens without a walker.
    static void HandleOnDeepLinkRequested(const std::string& link, bool shade);

    // Lets the composition root register the walker, once per run; later calls do nothing.
    static void EnsureInstalled();
    static inline std::function<Links*()> current;
    static inline std::function<void(const std::string&, bool)> handleOnDeepLinkRequested;

private:
    // The game's registration (src/game/), which names the walker.
    static void Install();
};
