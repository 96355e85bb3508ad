// The free-turn offer: while its object is shown, a completed rewarded video unlocks the
// free-turn button (the ad facade reads IsGetFreeTurn). Its button can also load a scene.
#pragma once

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class GetFreeTurn : public ws::Component {
public:
    /// True while the free-turn offer is enabled.
    static inline bool IsGetFreeTurn = false;

    void onEnable() override;
    void onDisable() override;
    /// Loads the scene at that build position.
    void LoadScene(int index);

    static void reflect(ws::TypeBuilder<GetFreeTurn>& t);
};

}  // namespace wildscope
