// The two parts of the member profile, made anew for each showing: the info slot (name with role,
// level, power, notoriety, the member's faction, favourite racers and league) and the stat slot
// with its tiles (campaign progress, roster size, highest notoriety). Each has a member form and
// an own form for a player in no faction.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "factions/AllianceUserData.h"
#include "ui/popups/UIToolTipController.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
} // namespace Engine

class AllianceData;
class CharacterItem;
class FactionTileController;
class UIButtonScale;

class FactionPlayerProfileInfoSlotController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> nameLabel, levelLabel, powerLabel, notorietyLabel, leagueLabel,
        favouritesLabel;
    Engine::Ref<Engine::GameObject> noFactionObject, noLeagueObject, favouriteLayout, characterTileTemplate;
    Engine::Ref<FactionTileController> factionTile;
    // The league tile (a PVP league tile) when the template holds one; the player's own is made
    // from leagueTileTemplate under leagueTileParent when missing.
    Engine::Ref<Engine::GameObject> leagueTileParent, leagueTileTemplate;
    Engine::Ref<Engine::Behaviour> leagueTile;
    // Where the power tip points, and how it looks.
    Engine::Ref<Engine::GameObject> tooltipAnchor;
    UIToolTipController::ConfigPtr tooltipConfig;
    // What a tapped favourite sounds.
    OrvCore::OrvSoundPlayer::Clip clickSound;

    std::string Name;
    int Level = 0;
    std::optional<std::string> PVPLeagueID;
    bool myself = false;
    std::shared_ptr<AllianceData> faction;
    std::shared_ptr<AllianceUserData> member;
    int power = 0;
    using Favourites = std::array<std::optional<AllianceUserData::FavoriteSS>, 3>;
    std::optional<Favourites> favourites;

    void Populate(std::shared_ptr<AllianceUserData> shown, std::shared_ptr<AllianceData> in);
    void PopulateSelfNotInAllaince();
    void UpdatePlayerName();
    // Where a tapped favourite goes (the profile popup's racer view); none: nowhere.
    std::function<void(std::shared_ptr<CharacterItem>)> onFavourite;
    // A tap on favourite n: the viewer's own racer of that id (none when not owned) to onFavourite.
    void OnClickFavourite(int n);
    // A tap on the power: the total power, written in full, in a tip.
    void OnClickPower();
    // "!!ROSTER_TOTAL_TALENT" with "<val>" the power with group separators.
    static std::string PowerTip(long long power);

    // The name line: the plain name without a faction or for an applicant, else "name [role]".
    static std::string NameLine(const AllianceUserData& shown, const AllianceData* in);
    // The viewer's own racers in the roster's talent order, as favourites (slots left empty past
    // the last).
    static Favourites OwnFavourites();
    // Without a faction: the player's racers by overall rating, strongest first, with that rating.
    static Favourites OwnRacerFavourites();
    // The overall ratings of all the player's racers added up.
    static int OwnRacersRating();
    // The names of the favourites the viewer owns, in slot order; the others are not shown.
    static std::string OwnedFavouriteNames(const Favourites& list);

private:
    void Fill(bool own);
    void FillMemberLeague();
    void FillOwnLeague();
};

class FactionPlayerProfileStatTileController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> titleLabel, valueLabel;
    Engine::Ref<Engine::Image> icon;
    // Pressing scales the tile only when a tap has a tip to show.
    Engine::Ref<UIButtonScale> pressScale;
    std::string tooltipText;
    // Where the description's tip points, and how it is drawn.
    Engine::Ref<Engine::GameObject> tooltipAnchor;
    UIToolTipController::ConfigPtr tooltipConfig;

    void Populate(const std::string& title, const std::string& value, const std::string& description);
    // A tap on the tile: its description in a tip, when it has one.
    void OnClickInfo();
};

class FactionPlayerProfileStatSlotController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> groupTitle;
    Engine::Ref<Engine::GameObject> largeRoot, largeTileTemplate;

    void Populate(const std::string& title, const AllianceUserData& shown, bool smallTiles);
    void PopulateUserNoAlliance(const std::string& title, bool smallTiles);
    // The tiles' (title key, value) pairs, in order.
    static std::vector<std::pair<std::string, std::string>> MemberStats(const AllianceUserData& shown);
    // A member's campaign progress: the level number of the member's furthest normal quest ("-"
    // without one), " / ", the last main-line quest's level number.
    static std::string MemberProgress(const std::string& furthestLevelNo, const std::string& lastLevelNo);
    // The player's own: "-" without a furthest quest; a whole level number a as a - 1 (a itself at
    // the total), any other as it stands, then " / " and the number of main-line quests.
    static std::string OwnProgress(const std::optional<std::string>& furthestLevelNo, int total);

private:
    void AddTile(const std::string& titleKey, const std::string& value, const std::string& descriptionKey);
};
