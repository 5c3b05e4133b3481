// The frame rate the client aims for: the level-of-detail rules and the routine slicer share it.
#pragma once

namespace OrvCore {

inline constexpr int kTargetFrameRate = 60;

} // namespace OrvCore
