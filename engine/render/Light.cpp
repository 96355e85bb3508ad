#include "engine/render/Light.h"

#include "engine/core/Reflection.h"

namespace ws {

void Light::reflect(TypeBuilder<Light>& t) {
    t.field("type", &Light::type).field("color", &Light::color).field("intensity", &Light::intensity)
        .field("range", &Light::range).field("spotAngle", &Light::spotAngle);
}

}  // namespace ws
