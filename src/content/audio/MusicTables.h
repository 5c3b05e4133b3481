// The music tables: "db_MusicPlaylists.json" (playlists by ID with their track names) and
// "db_MusicStems.json" (stemmed tracks: parallel layers of one piece). The game's music
// controller takes its playlists and stemmed tracks from them once the tables have loaded.
#pragma once
#include <string>
#include <vector>

#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"

// One playlist row. The short member names equal the JSON keys, and the accessors give their
// meaning, for example "ds" for DontShuffleFirstTrack.
class MusicPlaylistData : public OrvCore::LoadableDataV2 {
public:
    std::string id;
    bool lp = false;
    bool rp = false;
    bool ds = false;
    bool ad = false;
    std::vector<std::string> pt;

    // Returns a reference into the row, so it must not outlive the row, and SetID changes what it
    // shows.
    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
    bool Loop() const { return lp; }
    bool RandomPlaylist() const { return rp; }
    bool DontShuffleFirstTrack() const { return ds; }
    bool AllowDucking() const { return ad; }
    // Track names, played as the loose clips "BGM/<name>".
    const std::vector<std::string>& ODLPaths() const { return pt; }
};

// Keys and members must stay paired exactly as in ToJson below, or a row written out would not
// read back the same.
inline void FromJson(const Engine::Json::Object& in, MusicPlaylistData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
    OrvCore::JsonFields::Read(in, "lp", row.lp);
    OrvCore::JsonFields::Read(in, "rp", row.rp);
    OrvCore::JsonFields::Read(in, "ds", row.ds);
    OrvCore::JsonFields::Read(in, "ad", row.ad);
    OrvCore::JsonFields::Read(in, "pt", row.pt);
}
inline void ToJson(Engine::Json::Object& out, const MusicPlaylistData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
    OrvCore::JsonFields::Write(out, "lp", row.lp);
    OrvCore::JsonFields::Write(out, "rp", row.rp);
    OrvCore::JsonFields::Write(out, "ds", row.ds);
    OrvCore::JsonFields::Write(out, "ad", row.ad);
    OrvCore::JsonFields::Write(out, "pt", row.pt);
}

// One stemmed piece: its layers in file order, with a single ducking setting for the whole piece
// rather than one per layer.
class MusicStemsData : public OrvCore::LoadableDataV2 {
public:
    struct StemData {
        // The stem's track under "BGM/"; empty: a silent stem.
        std::string sp;
        // Starts at 1, so a stem built in code without a volume has a starting volume of 1, not
        // silence.
        float sv = 1;
        const std::string& ODLPath() const { return sp; }
        float StartingVolume() const { return sv; }
    };
    std::string id;
    bool ad = false;
    std::vector<StemData> s;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
    bool AllowDucking() const { return ad; }
    const std::vector<StemData>& Stems() const { return s; }
};

// The stem has its own pair of functions, separate from the row's, because the row's "s" is a list
// of these objects. They are declared ahead of the row's pair.
inline void FromJson(const Engine::Json::Object& in, MusicStemsData::StemData& stem) {
    OrvCore::JsonFields::Read(in, "sp", stem.sp);
    OrvCore::JsonFields::Read(in, "sv", stem.sv);
}
inline void ToJson(Engine::Json::Object& out, const MusicStemsData::StemData& stem) {
    OrvCore::JsonFields::Write(out, "sp", stem.sp);
    OrvCore::JsonFields::Write(out, "sv", stem.sv);
}
inline void FromJson(const Engine::Json::Object& in, MusicStemsData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
    OrvCore::JsonFields::Read(in, "ad", row.ad);
    // Reads the whole list of stems under one key; their "sp" and "sv" belong to the nested
    // objects, not to the row.
    OrvCore::JsonFields::Read(in, "s", row.s);
}
inline void ToJson(Engine::Json::Object& out, const MusicStemsData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
    OrvCore::JsonFields::Write(out, "ad", row.ad);
    OrvCore::JsonFields::Write(out, "s", row.s);
}

// The class passes itself to its base as a template argument, so the playlist and stem managers
// have distinct base classes. All it adds is the path of its file.
class MusicPlaylistDataManager : public OrvCore::DataManagerV2<MusicPlaylistDataManager, MusicPlaylistData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_MusicPlaylists.json");
    }
};

class MusicStemsDataManager : public OrvCore::DataManagerV2<MusicStemsDataManager, MusicStemsData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_MusicStems.json"); }
};

// Built in the tables' own source file.
extern template class OrvCore::DataManagerCore<MusicPlaylistDataManager, MusicPlaylistData>;
// The extern declarations keep each including source file from instantiating these templates
// itself. A further table in this style needs its lines here and the matching definitions in the
// source file; with only the extern lines, linking can fail.
extern template class OrvCore::DataManagerV2<MusicPlaylistDataManager, MusicPlaylistData>;
extern template class OrvCore::DataManagerCore<MusicStemsDataManager, MusicStemsData>;
extern template class OrvCore::DataManagerV2<MusicStemsDataManager, MusicStemsData>;
