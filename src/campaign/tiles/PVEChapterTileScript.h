// A chapter of a league tile: one league of the tile's book (a league chapter) or one quest of the
// tile's league (a quest chapter), with its name and lock state. Tapping an unlocked chapter opens
// the pre-race screen.
#pragma once
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
class GameObject;
class TextLabel;
} // namespace Engine
class LeagueData;
class QuestData;
class StarProgress;

class PVEChapterTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> chapterNameText;
    Engine::Ref<Engine::GameObject> unlockedGroupObj;
    Engine::Ref<Engine::GameObject> lockedGroupObj;
    Engine::Ref<Engine::GameObject> activeGroup;

    LeagueData* league = nullptr;
    QuestData* quest = nullptr;

    void Populate(LeagueData* chapterLeague, const StarProgress* progress, const std::string& unlockingID);
    void PopulateQuest(QuestData* chapterQuest, const StarProgress* progress, const std::string& unlockingID);
    // Opens the pre-race screen unless the chapter is locked. A league chapter opens the furthest
    // open quest of its own league.
    bool EnterMapIfUnlocked();
    // The quest a tap opens: the chapter's quest, else the furthest open quest of its league.
    QuestData* QuestToEnter() const;
    void OnClickTile() { EnterMapIfUnlocked(); }

private:
    void ShowLocked(bool unlocked);
};
