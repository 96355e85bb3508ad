// The short-lived sound of a hit: plays one of its clips once, pitched with the time scale so a
// sound that starts in slow motion is slowed with the game.
// Depends on AudioSource.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class AS_SoundOnHit : public ws::Component {
public:
    std::vector<ws::Ref<ws::AudioClip>> Sounds;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    static void reflect(ws::TypeBuilder<AS_SoundOnHit>& t);

private:
    ws::Ref<ws::AudioSource> audiosource;
};

}  // namespace wildscope
