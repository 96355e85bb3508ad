/*
 * Checks the mesh a terrain renderer builds from the terrain on its own object: the sampling step,
 * the world bounds, reuse of the mesh, and the case with no terrain to draw.
 */
#include "engine/render/TerrainRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EngineTypes.h"
#include "engine/terrain/Terrain.h"

namespace {

class TerrainRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ws::registerEngineTypes(types);
        engine = std::make_unique<ws::Engine>(types);
        engine->newScene("T");
    }
    // Declared before the engine, so it is destroyed after the engine that was built with it.
    ws::TypeRegistry types;
    std::unique_ptr<ws::Engine> engine;
};

TEST_F(TerrainRendererTest, DrawsTheTerrainOnItsObjectEveryStepthSample) {
    ws::SceneObject* o = engine->createObject("Terrain");
    // The object stays inactive until resolution, size and step are set, so that it goes live with
    // the final values.
    o->setActive(false);
    auto* t = o->addComponent<ws::Terrain>();
    t->resolution = 33;
    t->size = {64, 10, 64};
    auto* r = o->addComponent<ws::TerrainRenderer>();
    r->step = 2;
    o->transform().setPosition({-32, 0, -32});
    o->setActive(true);
    ws::Mesh* m = r->drawnMesh();
    ASSERT_TRUE(m);
    // Taking every second of 33 samples leaves 32 / 2 + 1 = 17 a side.
    EXPECT_EQ(m->data().vertexCount(), 17u * 17u);
    EXPECT_EQ(m->data().colors.size(), m->data().vertexCount());
    // In the object's space; the world box follows the object.
    ws::Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x - b.extents.x, -32, 1e-3);
    EXPECT_NEAR(b.center.z + b.extents.z, 32, 1e-3);
    EXPECT_EQ(r->drawnMesh(), m);
    // A step of 0 counts as 1, giving all 33.
    r->step = 0;
    r->rebuild();
    EXPECT_EQ(r->drawnMesh()->data().vertexCount(), 33u * 33u);
}

TEST_F(TerrainRendererTest, NothingToDrawWithoutATerrain) {
    auto* r = engine->createObject("Bare")->addComponent<ws::TerrainRenderer>();
    EXPECT_EQ(r->drawnMesh(), nullptr);
    EXPECT_EQ(types.find("TerrainRenderer")->base(), types.find("Renderer"));
}

}  // namespace
