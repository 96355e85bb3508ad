// Removes its object once the object no longer carries a roaming animal AI.
#pragma once

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class CheckAIWorking : public ws::Component {
public:
    void onFrame() override;
    static void reflect(ws::TypeBuilder<CheckAIWorking>& t);
};

}  // namespace wildscope
