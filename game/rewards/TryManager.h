// The tries left in this visit. A spin takes its try a second later, so presses within that
// second share one try; the free turn refills them.
#pragma once

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class TryManager : public ws::Component {
public:
    int Tries = 0;
    /// Tries per visit and per free turn (scene data).
    int IntialTries = 3;
    /// False while a try is being consumed.
    bool once = true;

    void onStart() override;
    void OnSpin();
    /// Called by name 1 s after OnSpin.
    void BoolTrue();
    /// The free-turn button.
    void ResetTries();

    static void reflect(ws::TypeBuilder<TryManager>& t);
};

}  // namespace wildscope
