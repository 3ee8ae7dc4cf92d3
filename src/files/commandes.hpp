#pragma once
#include <functional>
#include <optional>
#include <string>

#include "bridge/dispatcher.hpp"

namespace korval::files {

// Starts the default program for a path or an address; answers the error text when it cannot be started.
using Ouvreur = std::function<std::optional<std::string>(const std::string& cible)>;

// enregistrer_fichier_local and ouvrir_url_externe, opening through the platform's default program.
void enregistrerCommandes(bridge::TableCommandes& table);

// Same with another opener, so that tests can see what would have been opened without starting anything.
void enregistrerCommandes(bridge::TableCommandes& table, Ouvreur ouvreur);

}  // namespace korval::files
