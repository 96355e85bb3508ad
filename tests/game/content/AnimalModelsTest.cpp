// The animals' models as the content builder writes them into build/content: far away each
// species is one mesh on its body bone, holding its bones' larger parts in fewer triangles, inside the
// sphere it is measured by; the other bones draw nothing then and leave only after the body has
// taken over. Bones sharing a model are alike.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/Data.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "tools/contentgen/AnimalRigs.h"

namespace {

struct Model {
    ws::MeshData mesh;
    std::optional<ws::Mesh::Far> far;
};

Model load(const std::string& name) {
    const std::string path = std::string(WS_BINARY_DIR) + "/content/models/" + name + ".json";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    ws::DataParseResult doc = ws::parseJson(text.str());
    EXPECT_TRUE(doc.ok) << path;
    return {ws::Mesh::fromModel(doc.data, path), ws::Mesh::farFromModel(doc.data, path)};
}

bool alike(const animalrig::Part& a, const animalrig::Part& b) {
    return std::string(a.shape) == b.shape && a.position == b.position && a.radius == b.radius && a.height == b.height &&
           a.size == b.size && a.rotation == b.rotation && a.scale == b.scale && a.segments == b.segments &&
           std::string(a.color) == b.color;
}

TEST(AnimalModels, FarAwayEachSpeciesIsOneSmallerMeshInsideItsSphere) {
    ws::Log::clear();
    for (const animalrig::Species& s : animalrig::kSpecies) {
        SCOPED_TRACE(s.key);
        const auto bones = animalrig::bones(s);
        std::map<std::string, const animalrig::Bone*> byModel;
        size_t nearTriangles = 0;
        Model body;
        float boneBelow = 1;
        for (const animalrig::Bone& b : bones) {
            const std::string name = animalrig::boneModel(s, b);
            if (auto [it, fresh] = byModel.emplace(name, &b); !fresh) {
                ASSERT_EQ(it->second->parts.size(), b.parts.size()) << name;
                for (size_t i = 0; i < b.parts.size(); ++i) EXPECT_TRUE(alike(it->second->parts[i], b.parts[i])) << name << " part " << i;
            }
            Model m = load(name);
            ASSERT_TRUE(m.far) << name;
            nearTriangles += m.mesh.triangleCount();
            if (b.parent.empty()) {
                body = m;
            } else {
                EXPECT_EQ(m.far->data.triangleCount(), 0u) << name;
                boneBelow = std::min(boneBelow, m.far->below);
            }
        }
        ASSERT_TRUE(body.far);
        EXPECT_LT(boneBelow, body.far->below) << "a bone must not leave before the body takes over";
        EXPECT_GT(body.far->data.triangleCount(), 0u);
        EXPECT_LT(body.far->data.triangleCount() * 5, nearTriangles * 3) << "far away at most 60% of the triangles";
        float reach = 0;
        for (const ws::Vec3& p : body.far->data.positions) reach = std::max(reach, ws::distance(p, body.far->centre));
        EXPECT_LE(reach, body.far->radius);
        EXPECT_GT(reach, body.far->radius * 0.6f) << "a sphere much larger than the animal switches too late";
    }
    EXPECT_TRUE(ws::Log::lines().empty());
}

}  // namespace
