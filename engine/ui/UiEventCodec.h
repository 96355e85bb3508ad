// How scene data reads, writes and clones a UiEvent field: a list of bindings {target,
// component, method, arg}. Included wherever a component reflects a UiEvent field.
#pragma once

#include <string>

#include "engine/core/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiEvent.h"

namespace ws {

// Carries the bindings of a UiEvent between scene data, memory and clones. Only bindings take
// part: listeners added in code are not written, and reading or copying leaves those of the
// destination as they were.
template <>
struct Codec<UiEvent> {
    static void read(UiEvent& m, const Data& d, ReadContext& ctx) {
        // Null data keeps the bindings already there, while an empty list clears them.
        if (d.isNull()) return;
        if (!d.isArray()) { ctx.error("expected a list of bindings"); return; }
        m.bindings.clear();
        for (size_t i = 0; i < d.items.size(); ++i) {
            ReadContext::Scope s(ctx, std::to_string(i));
            const Data& b = d.items[i];
            EventBinding e;
            if (const Data* t = b.find("target")) Codec<Ref<SceneObject>>::read(e.target, *t, ctx);
            e.component = b.getString("component");
            e.method = b.getString("method");
            if (const Data* a = b.find("arg")) e.arg = *a;
            // The entry is dropped but the rest of the list is still read, so bindings may end up
            // shorter than the data.
            if (e.method.empty()) { ctx.error("a binding needs a method"); continue; }
            m.bindings.push_back(std::move(e));
        }
    }
    static Data write(const UiEvent& m) {
        Data a = Data::makeArray();
        for (const auto& b : m.bindings) {
            Data o = Data::makeObject();
            o.set("target", detail::objectPath(b.target.getOrNull()));
            o.set("component", Data::makeString(b.component));
            o.set("method", Data::makeString(b.method));
            // Left out when null, so reading it back gives a null arg again and the event's own
            // value is passed.
            if (!b.arg.isNull()) o.set("arg", b.arg);
            a.items.push_back(std::move(o));
        }
        return a;
    }
    static void copy(const UiEvent& s, UiEvent& d, const CloneMap& map) {
        d.bindings = s.bindings;
        // The assignment made both lists equally long, so one index serves both while each target
        // is copied again through the clone map.
        for (size_t i = 0; i < s.bindings.size(); ++i)
            Codec<Ref<SceneObject>>::copy(s.bindings[i].target, d.bindings[i].target, map);
    }
};

}  // namespace ws
