#pragma once
#include "bridge/dispatcher.hpp"
#include "collab/contexte.hpp"

namespace korval::app {

// The whole command table, the same for the window and the headless bridge.
bridge::TableCommandes tableCommandes(const collab::ContexteCollaboration& runtime);

}  // namespace korval::app
