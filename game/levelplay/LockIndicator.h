// A lock indicator that does not lean on colour alone: while the shot is locked (the crosshair in
// its lock colour, as the gun reads it), brackets close round the crosshair and pulse, with a word
// beside them. Off unless the stored setting turns it on.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/core/StoredKeys.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class LockIndicator : public ws::Component {
public:
    /// Stored-settings key (0 off, 1 on).
    static constexpr const char* kSettingKey = keys::ColorBlindLock;

    ws::Ref<ws::Image> crosshair;
    ws::Ref<ws::SceneObject> brackets;
    ws::Ref<ws::SceneObject> lockLabel;
    /// Pulses a second, and how far the brackets open (share of their size).
    float pulseRate = 2.5f;
    float pulseDepth = 0.14f;

    /// The brackets' scale `t` seconds into a lock.
    float pulseAt(float t) const;

    void onStart() override;
    void onFrame() override;
    static void reflect(ws::TypeBuilder<LockIndicator>& t);

private:
    void showLock(bool on);
    bool m_enabled = false;
    bool m_locked = false;
    float m_lockedSince = 0;
};

}  // namespace wildscope
