// Frame-rate statistics (running mean and variance after Welford), reported to analytics once per
// 60 s period of real time and whenever a scene load starts.
#pragma once
#include <limits>

#include "core/Singleton.h"

namespace OrvCore {

class FPSRecorder : public Singleton<FPSRecorder> {
public:
    static constexpr float kPeriodLength = 60.0f;

    void Reset();
    void RecordAndReset() { RecordAndResetGame(); }
    void RecordAndResetGame();
    void Update() override;

    int m_n = 0;
    float m_high = 0;
    float m_low = std::numeric_limits<float>::max();
    float m_oldM = 0, m_newM = 0;
    float m_oldS = 0, m_newS = 0;
    float m_periodEnd = std::numeric_limits<float>::max();
};

} // namespace OrvCore
