// The kinds of loading tips: shown by the front end's slide show, asked for by the start-up loader.
#pragma once

enum class TipsType { Common = 0, BeforeFTUE = 1, AfterFTUE = 2 };
