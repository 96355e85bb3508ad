/*
 * Counts tries down and refills them. OnSpin opens a one-second window and BoolTrue closes it by
 * taking one try, with `once` blocking further spins in between.
 */
#include "game/rewards/TryManager.h"

#include "engine/core/Reflection.h"
#include "game/services/CustomAnalytics.h"

namespace wildscope {

void TryManager::onStart() {
    once = true;
    Tries = IntialTries;
}

void TryManager::OnSpin() {
    // With 3 tries, three calls within the second leave 2.
    if (!once) return;
    once = false;
    // BoolTrue is found by this text, so renaming it means changing the string and the reflect
    // entry too.
    invokeLater("BoolTrue", 1.0f);
}

void TryManager::BoolTrue() {
    once = true;
    Tries -= 1;
}

void TryManager::ResetTries() {
    Tries = IntialTries;
    CustomAnalytics::logLevelStarted("Spin", "GetFreeTurn");
}

void TryManager::reflect(ws::TypeBuilder<TryManager>& t) {
    t.field("Tries", &TryManager::Tries)
        .field("IntialTries", &TryManager::IntialTries)
        .field("once", &TryManager::once)
        .method("OnSpin", &TryManager::OnSpin)
        .method("BoolTrue", &TryManager::BoolTrue)
        .method("ResetTries", &TryManager::ResetTries);
}

}  // namespace wildscope
