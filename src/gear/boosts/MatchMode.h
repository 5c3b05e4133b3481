// The match modes; the numbers are the wire values.
#pragma once

enum class MatchMode { PVE = 0, PVP = 1, FC = 2, FF = 3, ALL = 4 };
