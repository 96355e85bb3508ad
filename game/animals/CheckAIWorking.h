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
    /// The AI on this object is going (from its onDestroy, just before its references empty).
    void aiGoing(const Tarvel_Animal_AI& ai);
    static void reflect(ws::TypeBuilder<CheckAIWorking>& t);

private:
    ws::Ref<Tarvel_Animal_AI> m_ai;
    // The AI found is still there: it says when it goes, so no frame has to reach for it.
    bool m_aiKnown = false;
};

}  // namespace wildscope
