// The round radar on the HUD: centred on the player and, with rotateMap, turning with the view.
// Marked objects (MapMarker) ask it once a frame where their icon goes; it keeps no state of its
// own beyond what it finds on its panel when created. One per scene, found through Instance().
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/radar/RadarParts.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class MapMarker;

class MapCanvasController : public ws::Component {
public:
    /// Cached single controller of the scene.
    static inline ws::Ref<MapCanvasController> cachedInstance;

    ws::Ref<ws::SceneObject> playerTransform;
    float radarDistance = 10;
    bool hideOutOfRadius = true;
    bool useOpacity = true;
    float maxRadarDistance = 10;
    bool rotateMap = false;
    float scale = 1;
    float minimalOpacity = 0.3f;

    /// The single controller, or nullptr (with an error when there are several).
    static MapCanvasController* Instance();

    InnerMap* InnerMapComponent() const { return m_innerMap.getOrNull(); }
    MarkerGroup* markerGroup() const { return m_markerGroup.getOrNull(); }
    float innerMapRadius() const { return m_innerMapRadius; }

    /// Places, fades, shows or hides one marker's icon.
    void checkIn(MapMarker& marker);
    /// Distance on the ground plane (x, z) between the player and `position`.
    float distanceToPlayer(ws::Vec3 position) const;

    void onCreate() override;
    void onFrame() override;
    static void reflect(ws::TypeBuilder<MapCanvasController>& t);

private:
    void place(MapMarker& marker, float distance, float opacity) const;

    ws::Ref<ws::RectTransform> m_mapRect;
    ws::Ref<InnerMap> m_innerMap;
    ws::Ref<MapArrow> m_mapArrow;
    ws::Ref<MarkerGroup> m_markerGroup;
    float m_innerMapRadius = 0;
};

}  // namespace wildscope
