// Objects by tag, so that a find by tag looks at the objects that took the tag rather than walking
// every object of the scenes each time a script asks. Entries are weak: an object destroyed or
// re-tagged since drops out when next met. Objects never tagged keep the default tag and are not
// listed; a find for the default tag walks the scenes. Not thread safe, as the scenes are not.
#pragma once

#include <string_view>
#include <vector>

namespace ws {

class SceneObject;

/// Tag every object has until set otherwise.
inline constexpr std::string_view kUntagged = "Untagged";

namespace tagindex {

/// `o` has just taken its current tag.
void tagged(SceneObject& o);
/// Appends the live objects whose tag is `tag` now (any scene, active or not), in no particular
/// order; an object tagged away and back may come twice.
void collect(std::string_view tag, std::vector<SceneObject*>& out);

}  // namespace tagindex
}  // namespace ws
