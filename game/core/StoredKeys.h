// Every stored-settings key the game reads or writes. All integers are 32-bit; an absent key
// reads as the default the caller passes (0 or empty unless noted).
#pragma once

namespace wildscope::keys {

inline constexpr const char* Unlocked = "Unlocked";          ///< index of the highest unlocked level
inline constexpr const char* CurrentMission = "CurrentMission";  ///< level index restored by the menu; only written as 0
inline constexpr const char* Selection = "Selection";        ///< player-rig choice
inline constexpr const char* Coins = "Coins";
inline constexpr const char* Diamonds = "Diamonds";
inline constexpr const char* Gems = "Gems";
inline constexpr const char* FirstTime = "first_time";       ///< wheel screen's one-time grant made
inline constexpr const char* ConsentAd = "ConsentAd";        ///< advertising consent given
inline constexpr const char* ConsentValue = "ConsentValue";  ///< analytics consent value
inline constexpr const char* GameId = "GameId";              ///< string: prefixes the packaged file names
inline constexpr const char* ShowFrameTime = "ShowFrameTime";  ///< 1: the frame-time display is on (F3 toggles and stores it)

// The player's options (see PlayerOptions): percentages 0..100 unless noted, flags 0 or 1.
inline constexpr const char* LookSensitivity = "LookSensitivity";  ///< percent of the rig's own, 25..300
inline constexpr const char* InvertLook = "InvertLook";
inline constexpr const char* MasterVolume = "MasterVolume";
inline constexpr const char* MusicVolume = "MusicVolume";
inline constexpr const char* EffectsVolume = "EffectsVolume";
inline constexpr const char* BatteryMode = "BatteryMode";
inline constexpr const char* ColorBlindLock = "ColorBlindLock";  ///< the lock indicator that does not lean on colour

/// "Gun1" .. "Gun5": 1 once gun N has been bought; gun 0 is always owned and has no key.
inline constexpr const char* GunKeys[] = {"", "Gun1", "Gun2", "Gun3", "Gun4", "Gun5"};

}  // namespace wildscope::keys
