#pragma once
#include "bridge/dispatcher.hpp"
#include "collab/wifi_runtime.hpp"

namespace korval::collab {

// The six collaboration commands, all sharing the one runtime.
void enregistrerCommandes(bridge::TableCommandes& table, const WifiRuntime& runtime);

}  // namespace korval::collab
