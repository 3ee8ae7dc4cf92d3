#include "app/config.hpp"

#include <exception>
#include <stdexcept>

#include "assets/asset_table.hpp"
#include "platform/fil.hpp"

namespace korval::app {

ResultatConfig construireSurThread8Mio(const std::function<Configuration()>& construire) {
  ResultatConfig resultat;
  const bool lance = platform::executerAvecPile(8u * 1024u * 1024u, [&] {
    try {
      resultat.config = construire();
    } catch (const std::exception& e) {
      resultat.erreur = e.what();
    } catch (...) {
      resultat.erreur = "erreur inconnue";
    }
  });
  if (!lance) return {std::nullopt, "unable to create thread with 8MiB stack", true};
  return resultat;
}

Configuration configurationParDefaut() {
  Configuration c;
  c.nomProduit = std::string(kNomProduit);
  c.identifiant = std::string(kIdentifiant);
  c.version = std::string(kVersion);
  c.politiqueSecurite = std::string(kPolitiqueSecurite);
  c.nombreFichiers = assets::table().size();
  if (!assets::trouver("/index.html")) throw std::runtime_error("la table des fichiers ne contient pas /index.html");
  return c;
}

}  // namespace korval::app
