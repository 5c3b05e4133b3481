// The columns of a quest row that set up its race track, as the track reads them: the track's
// templates and difficulty (from the quest's track row) and the quest's own track columns.
#pragma once
#include <optional>
#include <string>

struct QuestTrackColumns {
    // The main and prop templates of the quest's track row: the track's bundle names.
    std::string TrackPrefab;
    std::string TrackPropPrefab;
    // The track row's difficulty; 1 when the quest names no row.
    int TrackDifficulty = 1;
    // "asp": the alternative spline id; may be absent.
    std::optional<std::string> asp;
    // "sid": the start/finish variant id; may be absent.
    std::optional<std::string> sid;
    // "al": laps added to the variant's passes.
    int al = 0;
    // "trb": the total turbo charge the track's turbo-recharge gates give together.
    float trb = 0;
    // "stt": the quest's stat threshold.
    int stt = 0;
};
