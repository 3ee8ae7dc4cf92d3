#pragma once
#include <functional>
#include <optional>
#include <string>

#include "app/identity.hpp"

namespace korval::app {

struct Configuration {
  std::string nomProduit;
  std::string identifiant;
  std::string version;
  ConfigFenetre fenetre;
  std::string politiqueSecurite;
  std::size_t nombreFichiers = 0;  // embedded interface files
};

// Builds the configuration on a dedicated thread with an 8 MiB stack and joins it.
// Errors: "unable to create thread with 8MiB stack" when the thread cannot be made, or the builder's own text.
struct ResultatConfig {
  std::optional<Configuration> config;
  std::string erreur;
  bool threadImpossible = false;
};
ResultatConfig construireSurThread8Mio(const std::function<Configuration()>& construire);

Configuration configurationParDefaut();

}  // namespace korval::app
