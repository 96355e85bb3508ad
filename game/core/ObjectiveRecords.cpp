/*
 * Describes the fields of three record types to the engine's reflection, each under the exact name
 * of its C++ member. The functions pass member pointers to the builder, so they need no record
 * instance and read no values.
 */
#include "game/core/ObjectiveRecords.h"

#include "engine/core/Reflection.h"

namespace wildscope {

void AssociatedObject::reflect(ws::StructBuilder<AssociatedObject>& b) {
    b.field("DisableOnNext", &AssociatedObject::DisableOnNext)
        .field("Prefab", &AssociatedObject::Prefab)
        .field("AObject", &AssociatedObject::AObject)
        .field("Instanced", &AssociatedObject::Instanced);
}

// A member without a line here is not made known to the builder, so a new field must be added in
// both places.
void Objective::reflect(ws::StructBuilder<Objective>& b) {
    b.field("type", &Objective::type)
        .field("SwitchPlayer", &Objective::SwitchPlayer)
        .field("PositionRef", &Objective::PositionRef)
        .field("Use", &Objective::Use)
        .field("AsociatedObjectsToEnable", &Objective::AsociatedObjectsToEnable)
        .field("AsociatedObjectsToDisable", &Objective::AsociatedObjectsToDisable)
        .field("AsociatedObjects", &Objective::AsociatedObjects);
}

void Level::reflect(ws::StructBuilder<Level>& b) {
    b.field("SwitchPlayer", &Level::SwitchPlayer)
        .field("PositionRef", &Level::PositionRef)
        .field("Name", &Level::Name)
        .field("All", &Level::All);
}

}  // namespace wildscope
