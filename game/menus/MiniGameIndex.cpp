/*
 * A button handler that loads by build position, so reordering the build's scenes changes where it
 * leads.
 */
#include "game/menus/MiniGameIndex.h"

#include "engine/core/Reflection.h"
#include "engine/scene/World.h"

namespace wildscope {

void MiniGameIndex::LoadScene() { ws::SceneManager::loadScene(0); }

void MiniGameIndex::reflect(ws::TypeBuilder<MiniGameIndex>& t) { t.method("LoadScene", &MiniGameIndex::LoadScene); }

}  // namespace wildscope
