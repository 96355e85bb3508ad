#include "game/animals/CheckAIWorking.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/World.h"
#include "game/animals/Tarvel_Animal_AI.h"

namespace wildscope {

void CheckAIWorking::onFrame() {
    // The lookup runs only until an AI is found and again once it has gone.
    if (m_aiKnown) return;
    m_ai = object().getComponent<Tarvel_Animal_AI>();
    if (m_ai) {
        m_aiKnown = true;
        return;
    }
    ws::destroy(&object());
    ws::Log::info("Destroy ForceFully");
}

void CheckAIWorking::aiGoing(const Tarvel_Animal_AI& ai) {
    if (m_ai.raw() == &ai) m_aiKnown = false;
}

void CheckAIWorking::reflect(ws::TypeBuilder<CheckAIWorking>&) {}

}  // namespace wildscope
