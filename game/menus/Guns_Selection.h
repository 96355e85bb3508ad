// The gun chosen in the gun shop, 0..5, carried into the gameplay scene.
#pragma once

namespace wildscope {

class Guns_Selection {
public:
    static inline int g_no = 0;
};

}  // namespace wildscope
