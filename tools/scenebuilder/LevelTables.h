// The fifteen levels of the gameplay scene: the animal the mission headline names, the kill goal
// (in agreement with the headline's number word), the number of targets placed and the time limit.
#pragma once

#include <array>

namespace scenegen {

enum class Kind { Sauropod, Theropod, Raptor, Deer, Fox, Bear };

struct LevelRow {
    const char* animal;  ///< as the headline names it
    Kind kind;           ///< which placeholder body the template gets
    float size;          ///< scale of the placeholder body
    int kills;           ///< kill goal
    int targets;         ///< targets placed
    float seconds;       ///< time limit
};

inline constexpr std::array<LevelRow, 15> kLevels{{
    {"Brachiosaurus", Kind::Sauropod, 1.4f, 2, 2, 120},
    {"Dear", Kind::Deer, 1.0f, 3, 3, 150},
    {"Amargasaurus", Kind::Sauropod, 1.0f, 5, 5, 200},
    {"Fox", Kind::Fox, 1.0f, 7, 7, 240},
    {"Velociraptor", Kind::Raptor, 1.0f, 7, 7, 240},
    {"Bears", Kind::Bear, 1.0f, 10, 10, 300},
    {"Theropods", Kind::Theropod, 1.0f, 12, 12, 330},
    {"Dear", Kind::Deer, 1.0f, 10, 10, 300},
    {"Spinosaurus", Kind::Theropod, 1.5f, 5, 5, 240},
    {"Diplodocus", Kind::Sauropod, 1.2f, 12, 12, 330},
    {"Bear", Kind::Bear, 1.0f, 10, 10, 300},
    {"Theropods", Kind::Theropod, 1.0f, 10, 10, 300},
    {"Dear", Kind::Deer, 1.0f, 10, 10, 300},
    {"Velociraptor", Kind::Raptor, 1.0f, 8, 8, 270},
    {"Dear", Kind::Deer, 1.0f, 13, 13, 360},
}};

/// Target spawn points: at least twice what the largest level needs.
inline constexpr int kTargetPoints = 32;
/// Player spawn points.
inline constexpr int kPlayerPoints = 4;
/// Guns of the shop.
inline constexpr int kGuns = 6;

}  // namespace scenegen
