#include "files/commandes.hpp"

namespace korval::files {

void enregistrerCommandes(bridge::TableCommandes& table) {
  using bridge::TypeArgument;
  table.ajouter("enregistrer_fichier_local",
                {{"dossierApp", TypeArgument::Texte},
                 {"nomFichier", TypeArgument::Texte},
                 {"contenuBase64", TypeArgument::Texte},
                 {"ouvrirApres", TypeArgument::Booleen}},
                [](const nlohmann::json&) { return bridge::Resultat::echec("Enregistrement indisponible."); });
  table.ajouter("ouvrir_url_externe", {{"url", TypeArgument::Texte}},
                [](const nlohmann::json&) { return bridge::Resultat::echec("Ouverture externe indisponible."); });
}

}  // namespace korval::files
