// The quest row of the switched-off racing feature: the shared quest row, nothing added, and the
// quest table seen with such rows. The running game's quest tables build sports rows instead
// (SportsQuestData), so this view answers null for them.
#pragma once
#include "campaign/tables/QuestDataManager.h"
#include "core/data/DataManagerWrapper.h"

class RacingQuestData : public QuestData {};

class RacingQuestDataManager : public OrvCore::DataManagerWrapper<RacingQuestDataManager, RacingQuestData,
                                                                  QuestDataManager, QuestData> {};
