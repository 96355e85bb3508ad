// One of the two pointers of the two-pointer wheel: reports the tag of the segment it touches to
// Coins_manager; the first pointer also asks for the decision a second later.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class PrioritiesWheel : public ws::Component {
public:
    /// True on the first pointer, false on the second.
    bool string1 = false;

    void onTriggerEnter2D(ws::Collider2D& other) override;
    void onCollisionEnter2D(const ws::Collision2D& c) override;
    void OnSegment(const std::string& tag);

    static void reflect(ws::TypeBuilder<PrioritiesWheel>& t);
};

}  // namespace wildscope
