/*
 * Finds the ads backend through one factory pointer shared by all engines. The factory runs on
 * every lookup, so it must return an engine's existing backend.
 */
#include "platform/sdk/ads/MobileAds.h"

#include "platform/sdk/ads/TestAdNetwork.h"

namespace kiko::ads {

namespace {
AdsBackend& MakeTestAdNetwork(Engine& engine) { return engine.Service<TestAdNetwork>(); }

MobileAds::BackendFactory g_backend = &MakeTestAdNetwork;
}  // namespace

// Null restores the default.
void MobileAds::UseBackend(BackendFactory factory) { g_backend = factory ? factory : &MakeTestAdNetwork; }

AdsBackend& MobileAds::Backend() { return g_backend(Engine::Current()); }

AdsBackend& MobileAds::Backend(Engine& engine) { return g_backend(engine); }

}  // namespace kiko::ads
