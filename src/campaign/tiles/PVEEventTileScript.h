// The tile of one limited-time event league (the first league of its book) in the mode select
// screen's list: its name, the count of completed quests, a "new" badge and an expandable list of
// chapters, one per active league of the book. So far expanding and collapsing switch the chapters
// at once, without the height animation.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "campaign/tiles/CircuitTileCell.h"
#include "campaign/tiles/ModeSelectPVETile.h"
#include "engine/objects/Object.h"

namespace Engine {
class GameObject;
class TextLabel;
class Transform;
} // namespace Engine
class PVEChapterTileScript;

class PVEEventTileScript : public ModeSelectPVETile {
public:
    Engine::Ref<Engine::TextLabel> eventNameText;
    Engine::Ref<Engine::TextLabel> progressText;
    Engine::Ref<Engine::GameObject> lockedGroup;
    Engine::Ref<Engine::GameObject> progressGroup;
    Engine::Ref<Engine::GameObject> newBadgeObj;
    Engine::Ref<Engine::Transform> chapterGroup;
    // Copied once a chapter.
    Engine::Ref<PVEChapterTileScript> chapterTemplate;

    std::shared_ptr<CircuitTileCell> tileData;
    std::vector<Engine::Ref<PVEChapterTileScript>> chapters;
    bool IsExpanded = false;
    // The chapter of the player's current campaign quest, when shown.
    Engine::Ref<Engine::GameObject> activeRaceTile;

    LeagueData* TileLeague() const override { return tileData ? tileData->League : nullptr; }

    // Fills the tile for the cell's league with one chapter per active league of its book, and
    // opens it expanded.
    void Populate(std::shared_ptr<CircuitTileCell> cell);
    void SetExpandCollapse(bool expand);
    void OnClickTile();
    // The first chapter whose league has that id.
    PVEChapterTileScript* GetChapter(const std::string& leagueID) const;
    // Enters that league's chapter when it is unlocked.
    bool OpenChapter(const LeagueData* league);
    void UpdateChapters(const std::string& unlockingID);

private:
    void ClearChapters();
    void SetProgressText();
};
