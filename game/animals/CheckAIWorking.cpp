#include "game/animals/CheckAIWorking.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/World.h"
#include "game/animals/Tarvel_Animal_AI.h"

namespace wildscope {

void CheckAIWorking::onFrame() {
    if (object().getComponent<Tarvel_Animal_AI>()) return;
    ws::destroy(&object());
    ws::Log::info("Destroy ForceFully");
}

void CheckAIWorking::reflect(ws::TypeBuilder<CheckAIWorking>&) {}

}  // namespace wildscope
