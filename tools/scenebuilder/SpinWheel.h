// The rewards screen (content/scenes/SpinWheel.json): the mini-games (three single-pointer prize
// wheels, three controller-run wheels, the two-pointer wheel and the treasure hunt), the balance
// display and its twelve-sector bonus wheel, the tries, the free turn, the rewarded video and the
// coin exchange. Each prize wheel is two things: a rig in the 2D physics world (a hinged wheel
// body with tagged segment triggers round its rim and pointer triggers at the rim), and its face
// in the interface, which turns with the rig's body.
#pragma once

#include <string>

namespace scenegen {

/// Writes the scene under `contentDir`; false when the file failed.
bool writeSpinWheel(const std::string& contentDir);

}  // namespace scenegen
