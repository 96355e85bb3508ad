#include "game/animals/CheckAIWorking.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/World.h"
#include "game/animals/Tarvel_Animal_AI.h"

namespace wildscope {

void CheckAIWorking::onFrame() {
    // The reference empties when the AI is removed, so the lookup runs only then.
    if (m_ai) return;
    m_ai = object().getComponent<Tarvel_Animal_AI>();
    if (m_ai) return;
    ws::destroy(&object());
    ws::Log::info("Destroy ForceFully");
}

void CheckAIWorking::reflect(ws::TypeBuilder<CheckAIWorking>&) {}

}  // namespace wildscope
