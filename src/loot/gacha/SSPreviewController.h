// The superstar preview: one superstar at a time as a model on a small stand beside a panel of
// its name, title and sales lines, with previous and next buttons and a move on to the next row
// after a delay. Its rows come from db_SSPreview (the first dated set that is running, else the
// "DefaultSet" rows), from the three first-run racers while the first-run tutorial is not done,
// or from a single featured poster given by the loot detail screen.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "loot/gacha/SSPreviewDataManager.h"

namespace Engine {
class CanvasGroup;
class Sprite;
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterData;
class CharacterItem;
class SkinData;
class UITweenController;

// The render group's parts, on the group template.
class SSPreviewActorGroupScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> spawn_point;
    Engine::Ref<Engine::Transform> spawn_point_small;
    Engine::Ref<Engine::GameObject> panel_camera, texture_object, light_object;
    Engine::Ref<Engine::CanvasGroup> canvas;
    Engine::Ref<UITweenController> introTween, outroTween;
    bool inMainMenu = false;

    void Start() override;
    void SetIgnoreParentFlag(bool ignore);
};

struct SSPreviewPanel {
    Engine::Ref<Engine::GameObject> spawn_point;
    Engine::Ref<Engine::Transform> spawn_point_small;
    Engine::Ref<Engine::GameObject> panel_camera, texture_object;
    Engine::Ref<Engine::Image> character_texture;
    Engine::Ref<Engine::GameObject> actor_group;
    Engine::Ref<Engine::TextLabel> sales_text_1, sales_text_2, sales_text_3, ss_name, ss_nickname, ss_talent;
    std::vector<Engine::Ref<Engine::GameObject>> ss_stars;
    Engine::Ref<Engine::GameObject> RarityStarsGrid, RarityStar, salesRoot;
    std::vector<Engine::Ref<Engine::Image>> ss_class_colored_sprites;
};

// A small card of a favourite superstar: portrait, class, talent and stars.
class SSFavoritePreview : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> character_texture, class_icon_texture;
    Engine::Ref<Engine::TextLabel> ss_talent;
    std::vector<Engine::Ref<Engine::GameObject>> ss_stars;
    Engine::Ref<Engine::GameObject> scaleButton, TapButton;

    void ClearAllStars();
    // Shows the stars from start up to (not including) end, each with the sprite when one is given.
    void DisplayStars(int start, int end, const std::shared_ptr<Engine::Sprite>& sprite);
};

// Rows with the skin each shows (none where it has no skin).
class SSPreviewList {
public:
    void AddSSPreview(const SSPreviewData* row, const SkinData* skin);
    void AddSSPreviewWithSkinInLoot(const SSPreviewData* row);
    // A row made at run time: only its id, group and stars.
    void AddCustom(const std::string& id, const std::string& groupId, int stars, const SkinData* skin);
    const SkinData* GetSkin(int i) const;
    const SSPreviewData* Get(int i) const;
    int Count() const { return int(rows_.size()); }
    void Clear();

private:
    std::vector<const SSPreviewData*> rows_;
    std::vector<const SkinData*> skins_;
    std::vector<std::shared_ptr<SSPreviewData>> custom_;
};

class SSPreviewController : public Engine::Behaviour {
public:
    static constexpr const char* kActorGroupPath = "UI/All/RT_Preview_Actor_Group";
    static constexpr const char* kDefaultSet = "DefaultSet";
    // What a tracked model load hands back.
    struct LoadResourceCallbackParam {
        Engine::Ref<Engine::GameObject> loadedResource;
    };

    SSPreviewList preview_list;
    std::vector<std::shared_ptr<SSPreviewData>> tut_preview_list;
    std::vector<std::string> registered_sets;
    int current_index = 0;
    float preview_delay_timer = 10.0f;
    float mStartTimer = 0.0f;
    bool mTimerFlag = false;
    bool mNoTimer = false;
    bool pause_preview = false;
    bool mDataLoaded = false;
    bool mDoNotUpdatePreviewList = false;
    bool mPreviewModelInProcess = false;
    bool TutorialMode = false;
    bool isSSPortraitReady = false;
    Engine::Ref<Engine::GameObject> current_ss_object, next_ss_object;
    std::string current_body_scale, next_body_scale;
    std::shared_ptr<CharacterItem> currentPosterWrestler;
    Engine::Ref<Engine::GameObject> actor_group_obj;
    Engine::Ref<SSPreviewActorGroupScript> preview_script;

    SSPreviewPanel current_panel;
    Engine::Ref<Engine::GameObject> Group_Spawn_Node;
    Engine::Ref<UITweenController> exit_controller, enter_controller;
    Engine::Ref<Engine::TextLabel> ButtonLabel;
    Engine::Ref<Engine::GameObject> JumpButton;
    Engine::Ref<Engine::Image> SkinIcon, ClassIcon, img_CountryFlag, img_TierIcon, SignatureMoveIcon;
    Engine::Ref<UITweenController> ShowSkinIncludedTween, HideSkinIncludedTween;
    Engine::Ref<Engine::TextLabel> val_CountryName, val_TierName, val_Health, val_MoveName, val_SignatureMoveDesc;

    // The row list the preview would show now (dated set, else the default set).
    void UpdatePreviewList();
    void Init();
    void InitWithSSID(const std::string& posterId, const SkinData* skin);
    void RefreshSS(bool runAsCoroutine, bool multipleChar);
    void UpdatePanelInfo(bool empty);
    void InitPanelInfo();
    void OnClickPreviousButton();
    void OnClickNextButton();
    void OnClickJump();
    void OnClickPoster();
    void ResetPreview();
    // The first-run racers, from the tutorial's list of three.
    void BuildTutorialList();
    // The portrait in place of the model: the render group goes and the big portrait loads.
    void ProcessPreview2dPortrait();
    static void ActivateClothObject(Engine::Transform* root, bool on);
    void ActivateDelayedClothCoroutine(Engine::Transform* root, bool on, float delay);
    static void SetLayerRecursively(Engine::GameObject* object, int layer);

    // The first skin of the row's group in the loot of the event its deep link names.
    static const SkinData* FindSkinInLoot(const SSPreviewData& row);
    // The group's row of that rarity; 0 stars, the group's first row.
    static const CharacterData* GetDataFromWreslterID(const std::string& groupId, int stars);

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void LoadPreviewActorGroup();
    void ProcessPreview3dModel(bool multipleChars);
    Engine::Routine PreviewModelRoutine(bool multipleChars);
    Engine::Routine StartRoutineBody();
    void ExitControllerCallback();
    // Takes the model that gave way off the stand one frame after the swap.
    Engine::Routine Preview3DModelExit(Engine::Ref<Engine::GameObject> model);
    void EnterControllerCallback();
    // A row whose model cannot be had: its lines when no model shows, and the advance armed again.
    void ShowRowWithoutModel();
    void PlayEnter();
    void UpdatePreviewTimer();
    void SalesDisplayCheck();
    void FillCharacterPanel(const CharacterData& character, bool empty);
    void ShowSkinBadge();
    void PlaceModel(Engine::GameObject* model, const CharacterData& character, bool multipleChars);
    Engine::Routine DelayedClothRoutine(Engine::Ref<Engine::Transform> root, bool on, float delay);
    bool started_ = false;
    // The row the journey was last told of.
    std::string loggedRow_;
};
