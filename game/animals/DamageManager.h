// Kills of target animals in the current level; read and reset by the gameplay HUD.
#pragma once

namespace wildscope {

class DamageManager {
public:
    static inline int KilledAnimal = 0;
};

}  // namespace wildscope
