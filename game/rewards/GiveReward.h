// Pays one coin prize every time its object is shown.
#pragma once

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class GiveReward : public ws::Component {
public:
    void onEnable() override;
    static void reflect(ws::TypeBuilder<GiveReward>& t);
};

}  // namespace wildscope
