// The table "db_ChatChannels.json": per language, the global chat's row id and its number of
// sub-channels; the row with an empty language code serves every other language.
#pragma once
#include "core/data/DataManager.h"

class ChatChannelData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
        LanguageCode = OrvCore::DataTables::RowText(row, "LanguageCode");
        SubChannelCount = OrvCore::DataTables::RowInt(row, "SubChannelCount", 9);
        NativeNameOverride = OrvCore::DataTables::RowText(row, "NativeNameOverride");
    }
    std::string LanguageCode;
    int SubChannelCount = 9;
    std::string NativeNameOverride;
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
