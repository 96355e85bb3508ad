// Cross-scene choice made on the level-selection panel; the panel's component joins this class
// with the menu work.
#pragma once

#include <string>

namespace wildscope {

class LevelSelection {
public:
    /// Name of the animal that goes with the chosen level (empty until one is picked).
    static inline std::string AnimalName;
};

}  // namespace wildscope
