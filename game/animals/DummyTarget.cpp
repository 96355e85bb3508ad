#include "game/animals/DummyTarget.h"

#include "engine/core/Reflection.h"
#include "engine/scene/Time.h"

namespace wildscope {

void DummyTarget::onStart() {
    if (Target) {
        positionTemp = Target->transform().position();
        rotationTemp = Target->transform().rotation();
    }
    timeTemp = ws::Time::time();
}

void DummyTarget::onFrame() {
    if (!Target) return;
    ws::Transform& t = Target->transform();
    if (!hited && !(t.rotation() == rotationTemp)) {
        hited = true;
        timeTemp = ws::Time::time();
    }
    if (hited && ws::Time::time() > timeTemp + 5 * ws::Time::timeScale()) {
        t.setPositionAndRotation(positionTemp, rotationTemp);
        hited = false;
    }
}

void DummyTarget::reflect(ws::TypeBuilder<DummyTarget>& t) {
    t.field("Target", &DummyTarget::Target)
        .field("positionTemp", &DummyTarget::positionTemp)
        .field("rotationTemp", &DummyTarget::rotationTemp)
        .field("timeTemp", &DummyTarget::timeTemp)
        .field("hited", &DummyTarget::hited);
}

}  // namespace wildscope
