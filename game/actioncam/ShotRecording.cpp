/*
 * Finds the recorded frame for a playback time, and lists the meshes drawn under an object with
 * poses relative to it.
 */
#include "game/actioncam/ShotRecording.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace wildscope {

std::size_t ShotRecording::frameAt(float seconds) const {
    if (frames.empty()) return 0;
    // Requires frames sorted by rising time. With times 0, 0.1 and 0.2, asking for 0.15 finds the
    // third and returns index 1; times before the first give 0. An empty recording also gives 0,
    // so check for frames before indexing.
    auto after =
        std::upper_bound(frames.begin(), frames.end(), seconds, [](float s, const ShotFrame& f) { return s < f.time; });
    return after == frames.begin() ? 0 : std::size_t(after - frames.begin()) - 1;
}

std::vector<ShotPart> drawnParts(const ws::SceneObject& root) {
    const ws::Vec3 origin = root.transform().position();
    // For a unit rotation the conjugate is the inverse.
    const ws::Quat undo = root.transform().rotation().conjugate();
    std::vector<ShotPart> parts;
    for (ws::MeshRenderer* r : root.getComponentsInChildren<ws::MeshRenderer>()) {
        ws::Mesh* mesh = r->drawnMesh();
        if (!mesh || !r->enabled()) continue;
        const ws::Transform& t = r->object().transform();
        // Only the root's position and rotation are taken out; its scale stays in the offset and
        // in lossyScale.
        parts.push_back({mesh, r->materials, {undo * (t.position() - origin), undo * t.rotation()}, t.lossyScale()});
    }
    return parts;
}

}  // namespace wildscope
