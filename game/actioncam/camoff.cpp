/*
 * Sets up a delayed call in onStart to Off, which deactivates the whole object, not just this
 * component.
 */
#include "game/actioncam/camoff.h"

#include "engine/core/Reflection.h"
#include "engine/scene/SceneObject.h"

namespace wildscope {

void camoff::onStart() { invokeLater("Off", kDelay); }

void camoff::Off() { object().setActive(false); }

void camoff::reflect(ws::TypeBuilder<camoff>& t) { t.method("Off", &camoff::Off); }

}  // namespace wildscope
