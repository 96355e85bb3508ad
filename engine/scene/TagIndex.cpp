#include "engine/scene/TagIndex.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/scene/SceneObject.h"

namespace ws::tagindex {
namespace {

struct Entries {
    std::vector<Ref<SceneObject>> objects;  // may hold the dead, the re-tagged and repeats
    size_t pruneAt = 64;
};

struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

std::unordered_map<std::string, Entries, TagHash, std::equal_to<>>& byTag() {
    static std::unordered_map<std::string, Entries, TagHash, std::equal_to<>> map;
    return map;
}

// Drops the dead and the re-tagged.
void dropGone(std::string_view tag, Entries& e) {
    std::erase_if(e.objects, [&](const Ref<SceneObject>& r) {
        SceneObject* o = r.getOrNull();
        return !o || o->tag() != tag;
    });
}

// Also drops repeats (an object tagged away and back).
void prune(std::string_view tag, Entries& e) {
    dropGone(tag, e);
    std::sort(e.objects.begin(), e.objects.end(), [](const Ref<SceneObject>& a, const Ref<SceneObject>& b) { return a.raw() < b.raw(); });
    e.objects.erase(std::unique(e.objects.begin(), e.objects.end(), [](const Ref<SceneObject>& a, const Ref<SceneObject>& b) { return a.raw() == b.raw(); }),
                    e.objects.end());
    // Grows with what is live, so tagging many objects stays linear over a run.
    e.pruneAt = std::max<size_t>(64, e.objects.size() * 2);
}

}  // namespace

void tagged(SceneObject& o) {
    if (o.tag() == kUntagged) return;
    auto it = byTag().find(std::string_view(o.tag()));
    if (it == byTag().end()) it = byTag().emplace(o.tag(), Entries{}).first;
    Entries& e = it->second;
    e.objects.emplace_back(&o);
    if (e.objects.size() >= e.pruneAt) prune(it->first, e);
}

void collect(std::string_view tag, std::vector<SceneObject*>& out) {
    auto it = byTag().find(tag);
    if (it == byTag().end()) return;
    Entries& e = it->second;
    dropGone(it->first, e);
    for (const Ref<SceneObject>& r : e.objects) out.push_back(r.raw());
}

}  // namespace ws::tagindex
