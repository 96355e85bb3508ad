// A loading overlay that removes itself: LoadIT destroys the component's own scene object.
#pragma once

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class loadingcustom : public ws::Component {
public:
    /// Removes this overlay's object (at the end of the frame).
    void LoadIT();

    static void reflect(ws::TypeBuilder<loadingcustom>& t);
};

}  // namespace wildscope
