/*
 * Turns JSON documents into object trees in two passes. The first pass creates objects, headers
 * and components recursively, and queues field values and prefab overrides as jobs. The second
 * pass, applyFields, runs those jobs once the whole tree exists, so a field can refer to an object
 * that appears later in the file. Trees are built outside any scene; buildScene hands the finished
 * roots to a Scene at the end, while loadPrefab returns its root unattached. Errors in single
 * entries are reported through the shared ReadContext, and loading goes on with the rest.
 */
#include "engine/scene/SceneLoader.h"

#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Engine.h"
#include "engine/scene/ObjectIndex.h"

namespace ws {
namespace {

// Field values waiting for the second pass. The Data pointer refers into the parsed document,
// which must therefore outlive applyFields; place is a copy of the error location, since the
// context has moved on by then.
struct FieldJob {
    Component* component;
    const Data* fields;
    std::vector<std::string> place;
};

// Overrides of one prefab instance, kept like FieldJob. Their paths are looked up from the
// instance, not from the scene.
struct OverrideJob {
    SceneObject* instance;
    const Data* overrides;
    std::vector<std::string> place;
};

// Serves one file: call object for each top-level entry first, then applyFields once. Both share
// m_ctx, whose place grows and shrinks with the nested Scope objects.
class Builder {
public:
    Builder(Engine& e, std::string file) : m_engine(e) { m_ctx.file = std::move(file); m_ctx.assets = &e.assets(); }

    // Builds one object with its subtree, or returns null when the entry is not a record or its
    // prefab is missing. Callers skip a null, so the entry's own children are lost with it but its
    // siblings still load.
    std::unique_ptr<SceneObject> object(const Data& d) {
        if (!d.isObject()) {
            m_ctx.error("expected an object");
            return nullptr;
        }
        std::unique_ptr<SceneObject> o;
        std::string prefabName = d.getString("prefab");
        if (!prefabName.empty()) {
            SceneObject* tmpl = m_engine.prefab(prefabName);
            if (!tmpl) {
                m_ctx.error("missing prefab '" + prefabName + "'");
                return nullptr;
            }
            CloneMap map;
            o = cloneDetached(*tmpl, map);
            // Place is stored without "overrides", because applyFields adds that part itself.
            if (const Data* ov = d.find("overrides")) m_overrides.push_back({o.get(), ov, m_ctx.place});
        } else {
            o = std::make_unique<SceneObject>("Object");
        }
        // Runs after cloning so that the instance's own keys win over the template's values.
        // Components and children listed below are likewise added to what the clone already has.
        applyHeader(*o, d);
        if (const Data* comps = d.find("components")) {
            ReadContext::Scope s(m_ctx, "components");
            if (!comps->isArray()) m_ctx.error("expected a list");
            else
                for (size_t i = 0; i < comps->items.size(); ++i) component(*o, comps->items[i], i);
        }
        if (const Data* kids = d.find("children")) {
            ReadContext::Scope s(m_ctx, "children");
            if (!kids->isArray()) m_ctx.error("expected a list");
            else
                for (size_t i = 0; i < kids->items.size(); ++i) {
                    ReadContext::Scope k(m_ctx, std::to_string(i) + label(kids->items[i]));
                    if (auto ch = object(kids->items[i])) {
                        SceneObject* raw = ch.get();
                        attachChild(*o, std::move(ch));
                        (void)raw;
                    }
                }
        }
        return o;
    }

    // Second pass. Plain fields go first and overrides after them, so an override has the last
    // word on a component. Outer instances were queued before the instances nested in their
    // children, and their overrides run in that same order.
    void applyFields(const std::function<SceneObject*(std::string_view)>& resolve) {
        m_ctx.resolveObject = resolve;
        m_ctx.resolvePrefab = [this](std::string_view n) { return m_engine.prefab(n); };
        // The loop replaces place with each job's copy. The caller may still hold an open Scope,
        // as loadPrefab does, so the original is put back at the end.
        auto saved = m_ctx.place;
        for (auto& job : m_fields) {
            m_ctx.place = job.place;
            setFields(*job.component, *job.fields);
        }
        for (auto& job : m_overrides) {
            m_ctx.place = job.place;
            ReadContext::Scope s(m_ctx, "overrides");
            if (!job.overrides->isArray()) { m_ctx.error("expected a list"); continue; }
            for (size_t i = 0; i < job.overrides->items.size(); ++i) {
                ReadContext::Scope k(m_ctx, std::to_string(i));
                const Data& ov = job.overrides->items[i];
                std::string path = ov.getString("path");
                // An empty path means the instance itself, which find could not return as it
                // searches only below the object. Children added by the file are attached by now
                // and can be targeted too.
                SceneObject* target = path.empty() ? job.instance : job.instance->find(path);
                if (!target) { m_ctx.error("no child '" + path + "' in the prefab instance"); continue; }
                std::string type = ov.getString("component");
                const TypeInfo* t = m_engine.types().find(type);
                // An unknown type name and a known type that the target lacks both end in the same
                // error, and only this override is skipped.
                Component* c = t ? target->getComponent(*t) : nullptr;
                if (!c) { m_ctx.error("no component '" + type + "' on '" + target->name() + "'"); continue; }
                if (const Data* f = ov.find("fields")) {
                    ReadContext::Scope fs(m_ctx, "fields");
                    setFields(*c, *f);
                }
            }
        }
        m_ctx.place = saved;
    }

    ReadContext& ctx() { return m_ctx; }

    // Suffix for error places: entry 2 named Button reads as 2 "Button". The prefab name stands in
    // when there is no name, and with neither only the index is shown.
    static std::string label(const Data& d) {
        std::string n = d.getString("name", d.getString("prefab"));
        return n.empty() ? "" : " \"" + n + "\"";
    }

private:
    static void attachChild(SceneObject& parent, std::unique_ptr<SceneObject> child);

    // Keys that are absent leave the object as it is. That matters for prefab instances, which
    // keep the template's values, and it is why the transform reads start from the current local
    // values.
    void applyHeader(SceneObject& o, const Data& d) {
        if (const Data* v = d.find("name")) {
            ReadContext::Scope s(m_ctx, "name");
            std::string n;
            Codec<std::string>::read(n, *v, m_ctx);
            o.setName(n);
        }
        if (const Data* v = d.find("tag")) {
            ReadContext::Scope s(m_ctx, "tag");
            std::string t;
            Codec<std::string>::read(t, *v, m_ctx);
            o.setTag(t);
        }
        if (const Data* v = d.find("layer")) {
            ReadContext::Scope s(m_ctx, "layer");
            int l = 0;
            Codec<int>::read(l, *v, m_ctx);
            o.setLayer(l);
        }
        if (const Data* v = d.find("active")) {
            ReadContext::Scope s(m_ctx, "active");
            bool a = true;
            Codec<bool>::read(a, *v, m_ctx);
            setActiveFlag(o, a);
        }
        Transform& t = o.transform();
        if (const Data* v = d.find("position")) {
            ReadContext::Scope s(m_ctx, "position");
            Vec3 p = t.localPosition();
            Codec<Vec3>::read(p, *v, m_ctx);
            t.setLocalPosition(p);
        }
        if (const Data* v = d.find("rotation")) {
            ReadContext::Scope s(m_ctx, "rotation");
            Quat q = t.localRotation();
            Codec<Quat>::read(q, *v, m_ctx);
            t.setLocalRotation(q);
        }
        if (const Data* v = d.find("scale")) {
            ReadContext::Scope s(m_ctx, "scale");
            Vec3 sc = t.localScale();
            // A single number scales evenly: 2 gives 2 on all three axes.
            if (v->isNumber()) sc = Vec3::one() * float(v->number);
            else Codec<Vec3>::read(sc, *v, m_ctx);
            t.setLocalScale(sc);
        }
    }

    static void setActiveFlag(SceneObject& o, bool on);

    void component(SceneObject& o, const Data& d, size_t index) {
        std::string type = d.getString("type");
        ReadContext::Scope s(m_ctx, std::to_string(index) + (type.empty() ? "" : " \"" + type + "\""));
        const TypeInfo* t = m_engine.types().find(type);
        if (!t) { m_ctx.error("unknown component type '" + type + "'"); return; }
        // Checked here so that such a type becomes a reported error; addComponent throws when
        // creation yields nothing.
        if (!t->creatable()) { m_ctx.error("component type '" + type + "' cannot be created"); return; }
        Component* c = o.addComponent(*t);  // the object is outside any scene: no lifecycle yet
        if (const Data* en = d.find("enabled"); en && en->isBool()) c->setEnabled(en->boolean);
        if (const Data* f = d.find("fields")) {
            // The fields are read after this Scope has closed, so the job needs its own full
            // place, including "fields".
            auto place = m_ctx.place;
            place.push_back("fields");
            m_fields.push_back({c, f, place});
        }
    }

    void setFields(Component& c, const Data& fields) {
        if (!fields.isObject()) { m_ctx.error("expected a record of fields"); return; }
        for (const auto& [name, value] : fields.fields) {
            ReadContext::Scope s(m_ctx, name);
            const TypeInfo* owner = nullptr;
            // The field may be found on a type other than the component's own, such as a base. The
            // owner is needed because read takes the component's address as seen by that type, not
            // a plain Component pointer.
            const FieldInfo* f = c.type().findField(name, &owner);
            if (!f) { m_ctx.error("no field '" + name + "' on " + c.type().name()); continue; }
            f->read(owner->self(&c), value, m_ctx);
        }
    }

    Engine& m_engine;
    ReadContext m_ctx;
    std::vector<FieldJob> m_fields;
    std::vector<OverrideJob> m_overrides;
};

}  // namespace

// Friends of SceneObject reach its innards through these two.
class SceneLoaderAccess {
public:
    // Links directly instead of using setParent, which takes the object from its present parent or
    // scene and gives up when there is none, as with a new object. The scene pointer is left for
    // attachToScene to fill in across the subtree.
    static void attach(SceneObject& parent, std::unique_ptr<SceneObject> child) {
        child->m_parent = &parent;
        parent.m_children.push_back(std::move(child));
    }
    // Sets only the object's own flag. The effective state is worked out when the root joins a
    // scene.
    static void setActive(SceneObject& o, bool on) { o.m_activeSelf = on; }
};

void Builder::attachChild(SceneObject& parent, std::unique_ptr<SceneObject> child) {
    SceneLoaderAccess::attach(parent, std::move(child));
}
void Builder::setActiveFlag(SceneObject& o, bool on) { SceneLoaderAccess::setActive(o, on); }

// A file that cannot be opened returns false without a log line; only parse errors are logged. The
// loaders below therefore probe the file first and report a missing one themselves. On failure,
// out is left untouched.
bool SceneLoader::readDocument(const std::string& path, Data& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    auto r = parseJson(ss.str());
    if (!r.ok) {
        Log::error(path + ":" + std::to_string(r.line) + ":" + std::to_string(r.column) + ": " + r.error);
        return false;
    }
    out = std::move(r.data);
    return true;
}

std::unique_ptr<Scene> SceneLoader::loadScene(Engine& engine, const std::string& name) {
    std::string path = engine.contentDir() + "/scenes/" + name + ".json";
    Data doc;
    std::ifstream probe(path);
    if (!probe) {
        Log::error("scene '" + name + "' not found (" + path + ")");
        return nullptr;
    }
    if (!readDocument(path, doc)) return nullptr;
    return buildScene(engine, name, doc, path);
}

std::unique_ptr<Scene> SceneLoader::buildScene(Engine& engine, const std::string& name, const Data& doc,
                                               const std::string& file) {
    Builder b(engine, file);
    const Data* objects = doc.find("objects");
    // An empty list is accepted and gives a scene without roots; a missing or mistyped one fails
    // the load.
    if (!objects || !objects->isArray()) {
        b.ctx().error("a scene needs an \"objects\" list");
        return nullptr;
    }
    std::vector<std::unique_ptr<SceneObject>> roots;
    {
        ReadContext::Scope s(b.ctx(), "objects");
        for (size_t i = 0; i < objects->items.size(); ++i) {
            ReadContext::Scope k(b.ctx(), std::to_string(i) + Builder::label(objects->items[i]));
            if (auto o = b.object(objects->items[i])) roots.push_back(std::move(o));
        }
    }
    // Built at the first reference, once for the whole file.
    std::unique_ptr<ObjectIndex> index;
    // Holds roots by reference and indexes raw pointers, so it may only run while roots still owns
    // the objects. After the move into the scene below, those entries are null.
    auto resolve = [&](std::string_view path) -> SceneObject* {
        if (!index) {
            std::vector<SceneObject*> raw;
            for (auto& r : roots) raw.push_back(r.get());
            index = std::make_unique<ObjectIndex>(raw);
        }
        if (SceneObject* o = index->byPath(path)) return o;
        // A bare name is accepted when it is unique in the scene.
        return path.find('/') == std::string_view::npos ? index->uniqueByName(path) : nullptr;
    };
    b.applyFields(resolve);
    auto scene = std::make_unique<Scene>(name, engine.buildIndexOf(name));
    // Done last, so objects become active with their fields already set. Each addRoot passes the
    // scene pointer down the subtree and refreshes the active state, without calling the engine's
    // activeChanged.
    for (auto& r : roots) scene->addRoot(std::move(r));
    return scene;
}

std::unique_ptr<SceneObject> SceneLoader::loadPrefab(Engine& engine, const std::string& name) {
    std::string path = engine.contentDir() + "/prefabs/" + name + ".json";
    std::ifstream probe(path);
    if (!probe) {
        Log::error("prefab '" + name + "' not found (" + path + ")");
        return nullptr;
    }
    Data doc;
    if (!readDocument(path, doc)) return nullptr;
    Builder b(engine, path);
    const Data* rootData = doc.find("root");
    ReadContext::Scope s(b.ctx(), rootData ? "root" : "");
    // Without a "root" key the document itself is taken as the object.
    auto root = b.object(rootData ? *rootData : doc);
    if (!root) return nullptr;
    SceneObject* r = root.get();
    std::unique_ptr<ObjectIndex> index;  // paths below the root, built at the first reference
    b.applyFields([r, &index](std::string_view p) -> SceneObject* {
        if (p.empty() || p == ".") return r;
        if (!index) {
            std::vector<SceneObject*> children;
            for (const auto& ch : r->children()) children.push_back(ch.get());
            index = std::make_unique<ObjectIndex>(children);
        }
        if (SceneObject* f = index->byPath(p)) return f;
        auto slash = p.find('/');
        // Paths below the root are tried first; only then may the first part be the root's own
        // name. With a root Panel, "Panel/Button" is retried as "Button", and "Panel" alone gives
        // the root unless a child path matched it.
        if (p.substr(0, slash) == r->name()) return slash == std::string_view::npos ? r : index->byPath(p.substr(slash + 1));
        return nullptr;
    });
    return root;
}

}  // namespace ws
