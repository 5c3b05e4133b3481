/*
 * Turns each frame's duration into a rate and folds it into running figures, so no samples are
 * stored. The first sample after a reset starts the period.
 */
#include "core/FPSRecorder.h"

#include <cmath>

#include "core/GameHost.h"
#include "core/OrvSceneManager.h"
#include "engine/objects/Time.h"

namespace OrvCore {

void FPSRecorder::Reset() {
    m_n = 0;
    m_oldM = m_newM = m_oldS = m_newS = 0;
    m_high = 0;
    m_low = std::numeric_limits<float>::max();
    m_periodEnd = std::numeric_limits<float>::max();
}

void FPSRecorder::Update() {
    float dt = Engine::Time::deltaTime();
    if (dt <= 0) {
        return;
    }
    float fps = 1.0f / dt;
    float now = Engine::Time::realtimeSinceStartup();
    int k = m_n;
    m_n = k + 1;
    if (fps > m_high) {
        m_high = fps;
    }
    if (fps < m_low) {
        m_low = fps;
    }
    if (k == 0) {
        m_oldM = m_newM = fps;
        m_oldS = 0;
        m_periodEnd = now + kPeriodLength;
    } else {
        // Rates 60 then 30 give mean 60 - 30 / 2 = 45 and squared-deviation sum -30 * -15 = 450; m
        // must be computed before m_oldM changes.
        float m = m_oldM + (fps - m_oldM) / float(k + 1);
        float s = m_oldS + (fps - m_oldM) * (fps - m);
        m_oldM = m_newM = m;
        m_oldS = m_newS = s;
    }
    if (now > m_periodEnd) {
        RecordAndResetGame();
    }
}

void FPSRecorder::RecordAndResetGame() {
    // The deviation divides by m_n - 1, so a lone sample is not reported and stays in the running
    // figures.
    if (m_n < 2) {
        return;
    }
    GetGameHost().TrackFramerate(OrvSceneManager::CurrentLevelName(), m_newM, m_low, m_high, m_n,
                                 std::sqrt(m_newS / float(m_n - 1)));
    Reset();
}

} // namespace OrvCore
