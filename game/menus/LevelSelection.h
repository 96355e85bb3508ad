// The level-selection panel of the main menu: the mission list, the level buttons of the chosen
// mission (only unlocked ones pressable), the snow / forest choice, then the gun showroom; its
// start asks the main menu to load the gameplay scene. The choices go into cross-scene statics.
// Depends on MainMenuScript (start), GlobalScripts and Game_Controller (statics), the stored
// "Unlocked" key and CustomAnalytics. Limits: needs at least four level buttons (the disable step
// addresses 0..3), each with children 1 (selection effect) and 4 (selected marker); a mission index
// or level button outside the arrays stops that operation with an error in the log.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class LevelSelection : public ws::Component {
public:
    /// Name of the animal that goes with the chosen level (empty until one is picked).
    static inline std::string AnimalName;

    ws::Ref<ws::SceneObject> GunSelectionPanel;     ///< the gun panel
    ws::Ref<ws::SceneObject> GunsModels;            ///< the 3D gun showroom
    ws::Ref<ws::SceneObject> LevelsSelectionPanel;  ///< the mission and level buttons
    ws::Ref<ws::SceneObject> EnvirponmentPanel;     ///< the snow / forest choice
    ws::Ref<ws::SceneObject> cam1;
    ws::Ref<ws::SceneObject> cam2;                  ///< the showroom is seen through this one
    /// Entry 0: title while missions are listed; entry 1: title while a mission's levels are.
    std::vector<ws::Ref<ws::SceneObject>> titleTxt;
    /// One button per level, in level-index order across all missions.
    std::vector<ws::Ref<ws::SceneObject>> Levels;
    /// One container per mission, holding that mission's level buttons.
    std::vector<ws::Ref<ws::SceneObject>> LevelsContainer;
    /// The stored "Unlocked" value read when the list was last shown.
    int UnlockedLevels = 0;
    ws::Ref<ws::SceneObject> BackMain;              ///< back to the main menu
    ws::Ref<ws::Button> Start_button;               ///< start button of the gun panel

    void onEnable() override;
    void onDisable() override;

    /// Rebuilds the list: snow forced on, "Unlocked" read (and lowered into range), containers
    /// hidden, level buttons shown, buttons 0..Unlocked pressable.
    void Start_();
    void SelectMission(int index);
    void SelectLevel(int index);
    void SelectLevelAnimal(std::string animalname);
    /// true: snow; false: forest.
    void Environmen_Sel(bool Snow);
    void Select_Env();
    /// Hands over to the main menu, which loads "Game_Play".
    void Start_Game();
    void Backtomain();
    void OnBackToMissions();
    void Select_Effect_off();

    static void reflect(ws::TypeBuilder<LevelSelection>& t);

private:
    void hideLevelChild(int childIndex, size_t count);
};

}  // namespace wildscope
