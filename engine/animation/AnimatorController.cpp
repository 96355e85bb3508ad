/*
 * Reads an animator controller from JSON into lists of parameters, states and transitions that
 * refer to each other by index. load finds and parses the file; fromData fills the parameters and
 * states, then the transitions, whose names are looked up in the lists already built. The read
 * functions share one ReadContext, whose scopes give errors their place. Bad entries are reported
 * and the rest still loads, so a controller can come back incomplete. Once transitions are read,
 * the other two lists must keep their order.
 */
#include "engine/animation/AnimatorController.h"

#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneLoader.h"

namespace ws {

// The result also indexes the animator's own value list, which is filled in the same order; -1
// means no such name.
int AnimatorController::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

int AnimatorController::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

namespace {

// Stands for any state in a transition's from, and is refused as a state name so the two cannot be
// confused.
constexpr std::string_view kAny = "any";

bool finiteNumber(const Data& d) { return d.isNumber() && std::isfinite(d.number); }

// The JSON value decides both type and default: 0.5 is a number starting at 0.5, true a bool
// stored as 1, and "trigger" a trigger that keeps the struct's own default value.
void readParameters(AnimatorController& c, const Data& list, ReadContext& ctx) {
    if (!list.isObject()) {
        ctx.error("expected an object of parameters by name");
        return;
    }
    for (const auto& [name, value] : list.fields) {
        ReadContext::Scope s(ctx, name);
        AnimatorParameter p;
        p.name = name;
        if (finiteNumber(value)) {
            p.defaultValue = float(value.number);
        } else if (value.isBool()) {
            p.type = AnimatorParameterType::Bool;
            p.defaultValue = value.boolean ? 1.0f : 0.0f;
        } else if (value.isString() && value.text == "trigger") {
            p.type = AnimatorParameterType::Trigger;
        } else {
            ctx.error("expected a number, true, false or \"trigger\"");
            continue;
        }
        // A repeated name keeps its first definition; parameterIndex stops at the first match, so
        // a second entry would not be found.
        if (c.parameterIndex(name) >= 0) ctx.error("parameter named twice");
        else c.parameters.push_back(std::move(p));
    }
}

void readStates(AnimatorController& c, const Data& list, ReadContext& ctx, AssetDatabase* assets) {
    if (!list.isObject()) {
        ctx.error("expected an object of states by name");
        return;
    }
    for (const auto& [name, body] : list.fields) {
        ReadContext::Scope s(ctx, name);
        if (name == kAny || name.empty()) {
            ctx.error("a state cannot be called '" + name + "'");
            continue;
        }
        if (c.stateIndex(name) >= 0) {
            ctx.error("state named twice");
            continue;
        }
        if (!body.isObject()) {
            ctx.error("expected an object with a clip");
            continue;
        }
        AnimatorStateDef st;
        st.name = name;
        // A bad field is reported but the state stays, with that field at its default. Transitions
        // that name the state still resolve and are not lost along with the field.
        for (const auto& [key, value] : body.fields) {
            ReadContext::Scope sk(ctx, key);
            if (key == "clip") {
                if (!value.isString()) ctx.error("expected a clip name");
                else if (!assets) ctx.error("no asset database to load clip '" + value.text + "'");
                else if (AnimationClip* clip = assets->load<AnimationClip>(value.text)) st.clip = clip;
                else ctx.error("missing clip '" + value.text + "'");
            } else if (key == "speed") {
                if (finiteNumber(value)) st.speed = float(value.number);
                else ctx.error("expected a number");
            } else if (key == "wrapMode") {
                if (!value.isString() || !parseWrapMode(value.text, st.wrapMode))
                    ctx.error("expected once, loop, pingPong or clampForever");
            } else {
                ctx.error("unknown field");
            }
        }
        c.states.push_back(std::move(st));
    }
}

bool readCondition(const AnimatorController& c, const Data& d, AnimatorCondition& out, ReadContext& ctx) {
    // Anything but an array counts as empty, so the one length test below also guards the reads of
    // the first two items.
    size_t n = d.isArray() ? d.items.size() : 0;
    if (n < 2 || !d.items[0].isString() || !d.items[1].isString()) {
        ctx.error("expected [parameter, \">\" or \"<\", number], [parameter, \"true\" or \"false\"] or [parameter, \"trigger\"]");
        return false;
    }
    const std::string& param = d.items[0].text;
    const std::string& op = d.items[1].text;
    out.parameter = c.parameterIndex(param);
    if (out.parameter < 0) {
        ctx.error("no parameter '" + param + "'");
        return false;
    }
    AnimatorParameterType type = c.parameters[size_t(out.parameter)].type;
    // The type is not checked for > and < or for true and false, since values are floats at run
    // time. ["Speed", ">", 0.1] becomes mode Greater with threshold 0.1; a missing or extra item
    // is an error.
    if (op == ">" || op == "<") {
        if (n != 3 || !finiteNumber(d.items[2])) {
            ctx.error("expected a number after '" + op + "'");
            return false;
        }
        out.mode = op == ">" ? AnimatorConditionMode::Greater : AnimatorConditionMode::Less;
        out.threshold = float(d.items[2].number);
    } else if ((op == "true" || op == "false") && n == 2) {
        out.mode = op == "true" ? AnimatorConditionMode::True : AnimatorConditionMode::False;
    } else if (op == "trigger" && n == 2) {
        // Only a trigger test makes the animator clear the value when the transition fires.
        // ["Attack", "true"] on a trigger checks it and leaves it set.
        if (type != AnimatorParameterType::Trigger) {
            ctx.error("'" + param + "' is not a trigger");
            return false;
        }
        out.mode = AnimatorConditionMode::Trigger;
    } else {
        ctx.error("unknown test '" + op + "'");
        return false;
    }
    return true;
}

void readTransitions(AnimatorController& c, const Data& list, ReadContext& ctx) {
    if (!list.isArray()) {
        ctx.error("expected a list of transitions");
        return;
    }
    for (size_t i = 0; i < list.items.size(); ++i) {
        ReadContext::Scope s(ctx, std::to_string(i));
        const Data& d = list.items[i];
        if (!d.isObject()) {
            ctx.error("expected an object with from and to");
            continue;
        }
        AnimatorTransition t;
        // An error clears ok but reading goes on, so one load can report several problems in an
        // entry. A transition that is not ok is dropped whole; an unknown field is reported
        // without dropping it.
        bool ok = true, hasTo = false;
        for (const auto& [key, value] : d.fields) {
            ReadContext::Scope sk(ctx, key);
            if (key == "from" || key == "to") {
                int index = value.isString() ? c.stateIndex(value.text) : -1;
                // In from, "any" gives -1 without an error, and the animator takes a negative from
                // as a match for any state. As a target it ends in the error below, because no
                // state can have that name.
                if (key == "from" && value.isString() && value.text == kAny) index = -1;
                else if (index < 0) {
                    ctx.error(value.isString() ? "no state '" + value.text + "'" : "expected a state name");
                    ok = false;
                }
                if (key == "from") {
                    t.from = index;
                } else {
                    t.to = index;
                    hasTo = true;
                }
            } else if (key == "duration" || key == "exitTime") {
                // Negative numbers are refused here because a negative exitTime is how the
                // animator knows that there is none.
                if (!finiteNumber(value) || value.number < 0) {
                    ctx.error("expected a number, 0 or more");
                    ok = false;
                } else {
                    (key == "duration" ? t.duration : t.exitTime) = float(value.number);
                }
            } else if (key == "when") {
                if (!value.isArray()) {
                    ctx.error("expected a list of conditions");
                    ok = false;
                    continue;
                }
                for (size_t k = 0; k < value.items.size(); ++k) {
                    ReadContext::Scope sc(ctx, std::to_string(k));
                    AnimatorCondition cond;
                    // A condition that cannot be read rejects the whole transition; kept without
                    // it, the transition would fire on fewer demands than the file states.
                    if (readCondition(c, value.items[k], cond, ctx)) t.conditions.push_back(cond);
                    else ok = false;
                }
            } else {
                ctx.error("unknown field");
            }
        }
        // from is looked up in the document because its index cannot tell: -1 is a valid value
        // there.
        if (!d.find("from") || !hasTo) {
            ctx.error("a transition needs from and to");
            ok = false;
        }
        // With neither, the transition would hold whenever it was tried, and a state would be left
        // as soon as its entry fade ended. Testing ok first avoids this message on top of an
        // earlier error.
        if (ok && t.conditions.empty() && t.exitTime < 0) {
            ctx.error("a transition needs a condition or an exit time");
            ok = false;
        }
        if (ok) c.transitions.push_back(std::move(t));
    }
}

}  // namespace

// The result is not null even when the document is no object; the controller is then empty and the
// error is in the context's report.
std::unique_ptr<AnimatorController> AnimatorController::fromData(const Data& doc, const std::string& file, AssetDatabase* assets) {
    ReadContext ctx;
    ctx.file = file;
    auto c = std::make_unique<AnimatorController>();
    if (!doc.isObject()) {
        ctx.error("expected an object");
        return c;
    }
    for (const auto& [key, value] : doc.fields)
        if (key != "parameters" && key != "states" && key != "transitions" && key != "defaultState") {
            ReadContext::Scope s(ctx, key);
            ctx.error("unknown field");
        }
    // Transitions name states and parameters, so those are read first whatever the file order.
    if (const Data* d = doc.find("parameters")) {
        ReadContext::Scope s(ctx, "parameters");
        readParameters(*c, *d, ctx);
    }
    if (const Data* d = doc.find("states")) {
        ReadContext::Scope s(ctx, "states");
        readStates(*c, *d, ctx, assets);
    }
    if (c->states.empty()) ctx.error("no states");
    // Needs the states already read, since the name is stored as an index. An unknown name is
    // reported and leaves defaultState at its initial value.
    if (const Data* d = doc.find("defaultState")) {
        ReadContext::Scope s(ctx, "defaultState");
        int index = d->isString() ? c->stateIndex(d->text) : -1;
        if (index < 0) ctx.error(d->isString() ? "no state '" + d->text + "'" : "expected a state name");
        else c->defaultState = index;
    }
    if (const Data* d = doc.find("transitions")) {
        ReadContext::Scope s(ctx, "transitions");
        readTransitions(*c, *d, ctx);
    }
    return c;
}

std::unique_ptr<AnimatorController> AnimatorController::load(const std::string& name, const std::string& contentDir,
                                                             AssetDatabase* assets) {
    std::string path = contentDir + "/animators/" + name + ".json";
    // With an error code the check returns false instead of throwing, so a path that cannot be
    // examined ends in the same message as a missing file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::error("animator controller '" + name + "' not found (" + path + ")");
        return nullptr;
    }
    Data doc;
    // A document that cannot be read gives nullptr, unlike one with bad entries, which still gives
    // a controller.
    if (!SceneLoader::readDocument(path, doc)) return nullptr;
    return fromData(doc, path, assets);
}

}  // namespace ws
