/*
 * Runs delayed method calls and sequences, which are coroutines that wait between steps. invoke
 * and startSequence add entries to lists, and runInvokes and runSequences go through these on each
 * pass and run what is due. Cancelling or stopping only sets a flag, so entries stay in place
 * while a callback runs. Finished sequences are erased at the end of runSequences.
 */
#include "engine/scene/EngineInternal.h"

#include "engine/core/Log.h"

namespace ws {


void Engine::invoke(Component& c, std::string_view method, float delay, float repeat) {
    auto inv = std::make_unique<Invocation>();
    inv->target = Ref<Component>(&c);
    inv->method = std::string(method);
    inv->due = m_time.time + std::max(0.0f, delay);
    inv->repeat = repeat;
    m_invokes.push_back(std::move(inv));
}

void Engine::cancelInvoke(Component& c, std::string_view method) {
    for (auto& i : m_invokes)
        if (i->target.raw() == &c && (method.empty() || i->method == method)) i->done = true;
}

bool Engine::isInvoking(const Component& c, std::string_view method) const {
    for (const auto& i : m_invokes)
        if (!i->done && i->target.raw() == &c && i->target && (method.empty() || i->method == method)) return true;
    return false;
}

void Engine::runInvokes() {
    // The count is fixed first, so calls added by a callback wait for the next pass, and indexing
    // still works if the list reallocates.
    size_t n = m_invokes.size();
    for (size_t k = 0; k < n; ++k) {
        Invocation* i = m_invokes[k].get();
        if (i->done) continue;
        Component* c = i->target.getOrNull();
        if (!c) { i->done = true; continue; }
        if (m_time.time + 1e-9 < i->due) continue;
        // Steps from the due time and not from now, so the rhythm does not drift: due 1.0 with
        // repeat 0.5, run at 1.2, is next due at 1.5. One pass makes at most one call per entry.
        if (i->repeat > 0) i->due += i->repeat;
        else i->done = true;
        std::string method = i->method;
        guard(*c, Phase::Invoke, [&] {
            if (!invokeByName(*c, method, {}))
                Log::error("delayed call: no method '" + method + "' on " + c->type().name());
        });
    }
}

void Engine::startSequence(Component& owner, Sequence seq, std::string_view name) {
    if (!seq.valid()) return;
    if (!owner.alive() || !owner.object().activeInHierarchy()) {
        Log::warning("sequence '" + std::string(name) + "' not started: its object is inactive");
        return;
    }
    auto r = std::make_unique<Running>();
    r->owner = Ref<Component>(&owner);
    r->name = std::string(name);
    r->root = seq.release();
    r->stack.push_back(r->root);
    // Points at the heap object, which stays put if the sequence starts others and m_sequences
    // grows.
    Running* p = r.get();
    m_sequences.push_back(std::move(r));
    // The sequence runs up to its first wait before startSequence returns.
    resume(*p);
}

void Engine::stopSequences(Component& owner, std::string_view name) {
    for (auto& r : m_sequences)
        if (r->owner.raw() == &owner && (name.empty() || r->name == name)) r->finished = true;
}

// Tests the object's activity, not the component's enabled state. An owner found inactive during a
// pass ends the sequence for good; it is not paused.
bool Engine::sequenceOwnerGone(const Running& r) const {
    Component* c = r.owner.getOrNull();
    return !c || !c->object().activeInHierarchy();
}

// The stack holds the root and the nested sequences being waited on, innermost last, and only the
// last is resumed. An error in one of them ends the whole run and is not passed to the outer ones.
void Engine::resume(Running& r) {
    Component* owner = r.owner.getOrNull();
    while (!r.finished && !r.stack.empty()) {
        Sequence::Handle top = r.stack.back();
        top.resume();
        if (auto err = top.promise().error) {
            top.promise().error = nullptr;
            r.finished = true;
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                if (owner) reportCallbackError(*owner, "sequence " + r.name, e.what(), dynamic_cast<const MissingReferenceError*>(&e) != nullptr);
            } catch (...) {
                if (owner) reportCallbackError(*owner, "sequence " + r.name, "unknown exception", false);
            }
            return;
        }
        if (top.done()) {
            r.stack.pop_back();
            continue;  // the caller of a nested sequence goes on at once
        }
        WaitState& w = top.promise().wait;
        switch (w.kind) {
            case WaitKind::Sequence: {
                auto nested = Sequence::Handle::from_address(w.nested);
                w.kind = WaitKind::None;
                if (!nested.done()) r.stack.push_back(nested);
                continue;
            }
            case WaitKind::ScaledSeconds: w.until = m_time.time + w.seconds; break;
            case WaitKind::RealSeconds: w.until = m_time.realtime + w.seconds; break;
            default: break;
        }
        // Suspended in frame 10, a frame or time wait is not due before frame 11, even for zero
        // seconds.
        w.frame = m_time.frameCount;
        return;
    }
    r.finished = true;
}

void Engine::runSequences(WaitKind kind) {
    size_t n = m_sequences.size();
    for (size_t k = 0; k < n; ++k) {
        Running* r = m_sequences[k].get();
        if (r->finished) continue;
        if (sequenceOwnerGone(*r)) { r->finished = true; continue; }
        // An unfinished run has a non-empty stack, since resume sets finished once it empties.
        const WaitState& w = r->stack.back().promise().wait;
        bool due = false;
        if (kind == WaitKind::NextFrame) {
            switch (w.kind) {
                case WaitKind::NextFrame: due = w.frame < m_time.frameCount; break;
                case WaitKind::ScaledSeconds: due = m_time.time + 1e-9 >= w.until && w.frame < m_time.frameCount; break;
                case WaitKind::RealSeconds: due = m_time.realtime + 1e-9 >= w.until && w.frame < m_time.frameCount; break;
                case WaitKind::Operation: due = !w.op || w.op->isDone(); break;
                default: break;
            }
        } else {
            // Other kinds are resumed by the pass for that kind, with no look at time or frame.
            due = w.kind == kind;
        }
        if (due) resume(*r);
    }
    std::erase_if(m_sequences, [](const auto& r) { return r->finished; });
}

WaitAwaiter waitFor(std::shared_ptr<AsyncOperation> op) {
    WaitState w{WaitKind::Operation};
    w.op = std::move(op);
    return {w};
}

}  // namespace ws
