// Mirrors a roaming animal's hit points (kept by its Tarvel_Animal_AI) onto a bar.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class Change_Health_Bar : public ws::Component {
public:
    /// Its parent object is the bar panel.
    ws::Ref<ws::Image> Healthbar;
    float currentHelth = 0;
    float TotalHealth = 0;

    void onStart() override;
    void ChangeHealthBar();

    static void reflect(ws::TypeBuilder<Change_Health_Bar>& t);
};

}  // namespace wildscope
