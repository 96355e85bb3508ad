// The analytics start-up check of the first scene: once before its first frame it asks the
// analytics service to check its platform dependencies and logs whether the service can be used.
// The answer may come on a service thread; it is then logged on the next frame of the main loop.
#pragma once

#include <memory>
#include <thread>

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class OvantaInitial : public ws::Component {
public:
    void onStart() override;
    void onFrame() override;

    static void reflect(ws::TypeBuilder<OvantaInitial>& t);

    struct Answer;

private:
    std::shared_ptr<Answer> m_answer;
};

}  // namespace wildscope
