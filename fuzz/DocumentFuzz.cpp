// Any bytes as a scene document and as a prefab file: built (with errors logged) or refused.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/AudioModule.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Data.h"
#include "engine/core/Log.h"
#include "engine/core/MemorySettingsStore.h"
#include "engine/scene/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EngineTypes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneObject.h"
#include "game/GameTypes.h"

namespace {

// Member order matters at teardown: engine is declared last and so destroyed first, while the
// registry it was built on and the settings store still exist.
struct World {
    ws::MemorySettingsStore store;
    ws::TypeRegistry types;
    std::string contentDir;
    std::unique_ptr<ws::Engine> engine;

    World() {
        namespace fs = std::filesystem;
        ws::Log::setEcho(false);
        ws::Settings::setStore(&store);
        ws::registerEngineTypes(types);
        wildscope::registerGameTypes(types);
        // The process id keeps fuzzing processes that run side by side from overwriting each
        // other's prefab file.
        contentDir = (fs::temp_directory_path() / ("ws_fuzz_document_" + std::to_string(::getpid()))).string();
        fs::create_directories(contentDir + "/prefabs");
        fs::create_directories(contentDir + "/scenes");
    }
    // A fresh engine a run, so one input's cached prefabs cannot hide the next one's faults.
    ws::Engine& fresh() {
        // Dropping the old engine first means two engines never exist at once; assigning straight
        // away would build the new one while the old still lived.
        engine.reset();
        engine = std::make_unique<ws::Engine>(types);
        engine->setContentDir(contentDir);
        engine->addModule(std::make_unique<ws::AudioModule>(std::make_unique<ws::NullAudio>()));
        return *engine;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so types are registered and folders made once per process, not once per input.
    static World world;
    std::string text(reinterpret_cast<const char*>(data), size);
    ws::Engine& engine = world.fresh();
    ws::DataParseResult doc = ws::parseJson(text);
    // Only input that parses reaches the scene builder, while the prefab path below gets the raw
    // bytes either way.
    if (doc.ok) (void)ws::SceneLoader::buildScene(engine, "fuzz", doc.data, "fuzz.json");
    // The stream is a temporary, so it is flushed and closed at the end of this statement and
    // loadPrefab reads the whole input.
    std::ofstream(world.contentDir + "/prefabs/fuzz.json", std::ios::binary | std::ios::trunc) << text;
    (void)ws::SceneLoader::loadPrefab(engine, "fuzz");
    ws::Log::clear();
    return 0;
}
