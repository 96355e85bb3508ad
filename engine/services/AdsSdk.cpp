/*
 * Keeps one process-wide, non-owning SDK pointer that both the throwing getter and the nullable
 * one read.
 */
#include "engine/services/AdsSdk.h"

namespace ws {
namespace {
AdsSdk* g_sdk = nullptr;
}  // namespace

AdsSdk& Ads::sdk() {
    if (!g_sdk) throw AdsError("no advertising SDK");
    return *g_sdk;
}

AdsSdk* Ads::current() { return g_sdk; }
void Ads::setSdk(AdsSdk* sdk) { g_sdk = sdk; }

}  // namespace ws
