// The environment chosen in the menu, carried into the gameplay scene. The component that dresses
// the scene from these flags joins this class with the level-play work.
#pragma once

namespace wildscope {

class Game_Controller {
public:
    static inline bool Snow = false;
    static inline bool Forest = false;
};

}  // namespace wildscope
