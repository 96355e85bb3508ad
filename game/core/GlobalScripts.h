// Cross-scene state: the chosen level and the level clock's flags. Plain statics, alive for the
// whole process and untouched by scene loads.
#pragma once

namespace wildscope {

class GlobalScripts {
public:
    /// Index of the level being played, 0..14.
    static inline int CurrLevelIndex = 0;
    /// The level clock may run.
    static inline bool GameStarted = false;
    /// The level has been decided (goal reached or time out); stops the clock.
    static inline bool timeOver = false;
};

}  // namespace wildscope
