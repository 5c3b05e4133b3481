// The list of the running rules-based events, opened from the home's events button: one tile per
// event with its name, description, the player's rank and points, the time left and a badge. A
// tile's tap fetches the progress again and opens the event's details.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "core/features/MenuType.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Text.h"
#include "engine/util/Math.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
class Image;
}
namespace RGlyph {
class OrvRichGlyphLabel;
}
class RBEEventData;
class StackBubbleSpawner;

class RBEEventListTileScript : public Engine::Behaviour {
public:
    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_EventName, val_Rank, val_Points, val_Timer, val_Description;
    Engine::Ref<Engine::GameObject> factionIcon;
    Engine::Ref<Engine::GameObject> stackSpawnerRoot;
    Engine::Ref<StackBubbleSpawner> stackSpawner;
    // The event's hub banner; a tile may have none.
    Engine::Ref<Engine::Image> EventBannerImage;
    // Played on a tap, once the progress is asked for.
    OrvCore::OrvSoundPlayer::Clip clickSound;
    std::shared_ptr<RBEEventData> mEvent;

    void Start() override;
    // Shows the event (the one shown before when none is given).
    void Populate(std::shared_ptr<RBEEventData> data);
    std::string EventID() const;
    // Fetches the event's progress, then opens its details (OnClickRBECallback); plays the tap.
    void OnClickEventTile();
    void OnClickRBECallback(bool success);

private:
    Engine::Routine UpdateEventTimer();
    Engine::RoutineHandle timerCo;
};

class RBEEventListController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_rbe_event_list";
    static void RegisterTemplate();
    // One event tile of the list's look, under parent (the nested lists use it too).
    static Engine::GameObject* BuildEventTile(Engine::Transform* parent);
    // The column the tiles stack in, each keeping its own size.
    static Engine::GameObject* BuildTileColumn(Engine::Transform* parent, Engine::Vector2 center, Engine::Vector2 size);
    // Loads a loose texture into an event screen's image: no retry, no progress bar, faded in
    // over 0.25 s, left alone when the image shows that file already.
    static void LoadEventArt(const std::string& path, Engine::Image* image);
    // Fetches every event's progress, blocking the screen until it is filed, then calls done
    // whatever the answer.
    static void FetchEveryProgress(std::function<void()> done);
    // The same, telling done whether the reply came and was accepted.
    static void FetchEveryProgress(std::function<void(bool success)> done);
    // Rebuilds tiles under content from the prefab, one per running event.
    static void PopulateTiles(const Engine::Ref<Engine::GameObject>& content,
                              const Engine::Ref<RBEEventListTileScript>& prefab,
                              std::vector<Engine::Ref<RBEEventListTileScript>>& tiles);
    static RBEEventListTileScript* FindTile(const std::vector<Engine::Ref<RBEEventListTileScript>>& tiles,
                                            const std::string& eventID);

    // The events' branding logo, over the list.
    Engine::Ref<Engine::Image> brandingImage;
    Engine::Ref<Engine::GameObject> scrollListContent;
    Engine::Ref<RBEEventListTileScript> scrollListTilePrefab;
    std::vector<Engine::Ref<RBEEventListTileScript>> mTiles;
    // The line in the list's place while it has no tile: loading, no event running, or the
    // connection error when the fetch failed.
    Engine::Ref<Engine::TextLabel> listStatusText;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnFocus() override;
    void RefreshDataAndPopulate();
    void Populate();
    // Populate, then the status line for a list left empty.
    void OnGetRBEProgress(bool success);
    RBEEventListTileScript* GetEventTile(const std::string& eventID) const;
    // Fetches the event's progress, then opens its details; a menu type given goes into the
    // details' screen information.
    static void ShowRBEEventDetail(const std::shared_ptr<RBEEventData>& event,
                                   std::function<void()> onQueued = nullptr,
                                   std::optional<MenuType> menuType = std::nullopt);
};

// The same list inside another screen (the missions screen's events tab); not a screen itself.
class RBEEventListNestedController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> scrollListContent, noEventsText;
    Engine::Ref<RBEEventListTileScript> scrollListTilePrefab;
    std::vector<Engine::Ref<RBEEventListTileScript>> mTiles;

    // Fetches every event's progress, then rebuilds the tiles (OnGetRBEProgress).
    void RefreshDataAndPopulate();
    // The fetch's end, answered or not: the tiles from the records as they stand.
    void OnGetRBEProgress(bool success);
    void Populate();
    RBEEventListTileScript* GetEventTile(const std::string& eventID) const;
    // The same as the popup's.
    static void ShowRBEEventDetail(const std::shared_ptr<RBEEventData>& event) {
        RBEEventListController::ShowRBEEventDetail(event);
    }
};
