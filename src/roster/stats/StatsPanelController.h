// The stats panel: the player's selected superstar with its name, title (in its class colour),
// level against its maximum, rarity stars, category tiles, portrait card, power, era and class
// names, class icons, biography, health (bar, label, healing group and health
// packs held), the faction help button of an injured superstar and the number of recruit posters
// held. While live it keeps the health display and the help button current every frame. Asking for a superstar shows it one frame later, so of several asked for in
// one frame only the last is shown.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class CharacterItem;
class UITweenController;
class WrestlerTileScript;

class StatsPanelController : public Engine::Behaviour {
public:
    // ---- template parts (each optional) ----
    Engine::Ref<Engine::Text> WrestlerName;
    Engine::Ref<Engine::Text> WrestlerLevel;
    Engine::Ref<Engine::Text> TalentValue;
    Engine::Ref<Engine::Text> HealthValue;
    std::vector<Engine::Ref<Engine::GameObject>> RarityStars;
    // One tile per category of the superstar but its rarity, made from the template.
    Engine::Ref<Engine::GameObject> EraAndStableTileGrid;
    Engine::Ref<Engine::GameObject> EraAndStableTilePrefab;
    Engine::Ref<WrestlerTileScript> mWrestlerTile;
    Engine::Ref<Engine::Image> mHealthBar;
    Engine::Ref<Engine::GameObject> HealthButtonGroup;
    Engine::Ref<Engine::Button> mHealButton;
    Engine::Ref<Engine::Text> HealthPackCountText;
    Engine::Ref<Engine::Text> mTextName;
    Engine::Ref<Engine::Text> mTextSubTitle;
    Engine::Ref<Engine::Text> mTextDetailName;
    Engine::Ref<Engine::Text> mTextDetailSubTitle;
    Engine::Ref<Engine::Text> mTextEraSubTitle;
    Engine::Ref<Engine::Text> mTextBio;
    Engine::Ref<Engine::Text> mTextClass;
    Engine::Ref<Engine::Text> mTextEra;
    // Each shows the class icon of the superstar's main gem.
    std::vector<Engine::Ref<Engine::Image>> mFocusGems;
    Engine::Ref<Engine::Button> mButtonSell;
    Engine::Ref<Engine::Button> AllianceHelpButton;
    Engine::Ref<Engine::GameObject> AllianceParentObject;
    Engine::Ref<Engine::GameObject> mPosterStackForMoves;
    Engine::Ref<Engine::Text> mTextPosterStackForMoves;
    Engine::Ref<UITweenController> ShowTween;
    // The era and class logos and the large portrait.
    Engine::Ref<Engine::Image> mImageEra;
    Engine::Ref<Engine::Image> mImageClass;
    Engine::Ref<Engine::Image> mImageBio;
    // The level-up effect, made at the level label and moved onto the particle canvas.
    Engine::Ref<Engine::GameObject> LevelUpVFXPrefab;
    // Played on the level label when the superstar shown again has gained levels since it was
    // shown last; its end calls PlayLevelUpVFX (a record of the template).
    Engine::Ref<UITweenController> LevelUpTween;

    std::shared_ptr<CharacterItem> mCurrentWrestler;

    // Shows the player's selected superstar one frame later and refreshes the poster badge.
    void PopulateWrestlerStats();
    void UpdateWrestlerAfterEvo() { PopulateWrestlerStats(); }
    void PopulateWrestlerStatsImplementation(const std::shared_ptr<CharacterItem>& character);
    void UpdateMovesStack();
    void PlayShowTween();
    void PlayLevelUpVFX();
    // The effect PlayLevelUpVFX made last.
    Engine::Ref<Engine::GameObject> mLevelUpVFX;
    void Update() override;

    // The template's other controls have no behaviour in this panel.
    void MenuInitializeFunc() {}
    void MenuShowFunc() {}
    void MenuHideFunc() {}
    void OnClickAllianceHelp() {}
    void OnClickDetailInfoOpen() {}
    void OnClickDetailInfoClose() {}
    void OnClickManage() {}
    void OnClickHealWrestler() {}
    void OnClickMaxWrestler() {}

    // The health label: the current HP alone at full health, else "current / maximum".
    static std::string HealthText(int current, int maximum);

private:
    void RefreshHealth();
    void RefreshAllianceHelp();
    Engine::Routine ShowNextFrame(std::shared_ptr<CharacterItem> character);

    // The help button's own colours, kept from its first use to be put back.
    std::optional<Engine::ColorBlock> helpColors_;
    // The superstar group and level shown last, to tell a level-up from a change of superstar.
    std::string shownGroup_;
    int shownLevel_ = 0;
    std::shared_ptr<CharacterItem> waiting_;
    Engine::RoutineHandle waitingRoutine_;
};
