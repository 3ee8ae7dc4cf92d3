#include "files/commandes.hpp"

#include <filesystem>
#include <system_error>

#include "files/contenu.hpp"
#include "files/ecriture.hpp"
#include "files/lien_externe.hpp"
#include "files/morceaux.hpp"
#include "files/nom_sur.hpp"
#include "platform/documents.hpp"
#include "platform/ouvrir.hpp"

namespace korval::files {

void enregistrerCommandes(bridge::TableCommandes& table) {
  enregistrerCommandes(table, [](const std::string& cible) { return platform::ouvrirAvecProgrammeParDefaut(cible); });
}

void enregistrerCommandes(bridge::TableCommandes& table, Ouvreur ouvreur) {
  using bridge::TypeArgument;
  table.ajouter("enregistrer_fichier_local",
                {{"dossierApp", TypeArgument::Texte},
                 {"nomFichier", TypeArgument::Texte},
                 {"contenuBase64", TypeArgument::Texte},
                 {"ouvrirApres", TypeArgument::Booleen}},
                [ouvreur](const nlohmann::json& a) {
                  const std::string dossier = assainirNom(a["dossierApp"].get<std::string>(), kDossierParDefaut);
                  const std::string fichier = assainirNom(a["nomFichier"].get<std::string>(), kFichierParDefaut);
                  // Decoded before the disk is touched: a bad content leaves no folder behind.
                  std::string erreur;
                  const auto octets = contenuRecu(a, erreur);
                  if (!octets) return bridge::Resultat::echec(erreur);
                  auto r = enregistrerDans(platform::racineDocuments(), dossier, fichier, *octets);
                  // The file is saved whatever happens next: a viewer that fails to start is not a failed save.
                  if (r.ok && a["ouvrirApres"].get<bool>()) (void)ouvreur(r.valeur.get<std::string>());
                  return r;
                });
  // The same file in pieces (a backup too large for one call), with the same names and folder.
  table.ajouter("enregistrer_fichier_local_morceau",
                {{"dossierApp", TypeArgument::Texte},
                 {"nomFichier", TypeArgument::Texte},
                 {"contenuBase64", TypeArgument::Texte}},
                [](const nlohmann::json& a) {
                  const std::string dossier = assainirNom(a["dossierApp"].get<std::string>(), kDossierParDefaut);
                  const std::string fichier = assainirNom(a["nomFichier"].get<std::string>(), kFichierParDefaut);
                  std::error_code ec;
                  std::filesystem::path dossierApp =
                      std::filesystem::absolute(platform::racineDocuments() / dossier, ec);
                  if (ec) dossierApp = platform::racineDocuments() / dossier;
                  std::filesystem::create_directories(dossierApp, ec);
                  if (ec) return bridge::Resultat::echec("Création dossier impossible : " + ec.message());
                  return ecrireMorceau(dossierApp / fichier, false, a);
                });
  table.ajouter("ouvrir_url_externe", {{"url", TypeArgument::Texte}}, [ouvreur](const nlohmann::json& a) {
    const std::string url = a["url"].get<std::string>();
    if (!adresseAutorisee(url)) return bridge::Resultat::echec(std::string(kRefusLien));
    if (auto erreur = ouvreur(url)) return bridge::Resultat::echec("Ouverture externe impossible : " + *erreur);
    return bridge::Resultat::succes();
  });
}

}  // namespace korval::files
