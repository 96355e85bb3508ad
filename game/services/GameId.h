// Publishes the game identifier (scene data) under the stored-settings key "GameId", where the
// consent and privacy screens read the prefix of the packaged file names.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class GameId : public ws::Component {
public:
    /// The game identifier (empty by default; the scene sets it).
    std::string gameid;

    void onCreate() override;
    static void reflect(ws::TypeBuilder<GameId>& t);
};

}  // namespace wildscope
