/*
 * One named handler destroys the object carrying this component, and so the component along with
 * it.
 */
#include "game/menus/loadingcustom.h"

#include "engine/core/Reflection.h"
#include "engine/scene/World.h"

namespace wildscope {

void loadingcustom::LoadIT() { ws::destroy(&object()); }

void loadingcustom::reflect(ws::TypeBuilder<loadingcustom>& t) { t.method("LoadIT", &loadingcustom::LoadIT); }

}  // namespace wildscope
