#pragma once
#include "bridge/dispatcher.hpp"

namespace korval::files {

// enregistrer_fichier_local and ouvrir_url_externe.
void enregistrerCommandes(bridge::TableCommandes& table);

}  // namespace korval::files
