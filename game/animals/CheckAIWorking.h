// Removes its object once the object no longer carries a roaming animal AI.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class Tarvel_Animal_AI;

class CheckAIWorking : public ws::Component {
public:
    void onFrame() override;
    static void reflect(ws::TypeBuilder<CheckAIWorking>& t);

private:
    ws::Ref<Tarvel_Animal_AI> m_ai;
};

}  // namespace wildscope
