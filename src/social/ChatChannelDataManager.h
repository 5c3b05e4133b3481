// The table "db_ChatChannels.json". So far its rows read only their ID; the rest belongs to the chat.
#pragma once
#include "core/data/DataManager.h"

class ChatChannelData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class ChatChannelDataManager : public OrvCore::DataManager<ChatChannelDataManager, ChatChannelData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_ChatChannels.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<ChatChannelDataManager, ChatChannelData>;
extern template class OrvCore::DataManager<ChatChannelDataManager, ChatChannelData>;
