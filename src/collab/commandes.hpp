#pragma once
#include "bridge/dispatcher.hpp"
#include "collab/contexte.hpp"

namespace korval::collab {

// The six collaboration commands, all sharing the one runtime.
void enregistrerCommandes(bridge::TableCommandes& table, const ContexteCollaboration& runtime);

}  // namespace korval::collab
