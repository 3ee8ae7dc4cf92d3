#pragma once
#include "bridge/dispatcher.hpp"
#include "collab/wifi_runtime.hpp"

namespace korval::app {

// The whole command table, the same for the window and the headless bridge.
bridge::TableCommandes tableCommandes(const collab::WifiRuntime& runtime);

}  // namespace korval::app
