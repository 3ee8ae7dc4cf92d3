#include "files/ecriture.hpp"

#include <system_error>

#include "platform/fichier.hpp"

namespace korval::files {

std::string texteChemin(const std::filesystem::path& chemin) {
  const auto u8 = chemin.u8string();
  return std::string(u8.begin(), u8.end());
}

bridge::Resultat enregistrerDans(const std::filesystem::path& racine, const std::string& dossier,
                                 const std::string& fichier, std::string_view octets) {
  std::error_code ec;
  std::filesystem::path dossierApp = std::filesystem::absolute(racine / dossier, ec);
  if (ec) dossierApp = racine / dossier;
  std::filesystem::create_directories(dossierApp, ec);
  if (ec) return bridge::Resultat::echec("Création dossier impossible : " + ec.message());
  const std::filesystem::path chemin = dossierApp / fichier;
  // The user's own document: readable as the user's other files are, unlike the server's private state files.
  if (auto r = platform::ecrireFichierAtomique(chemin, octets, {.prive = false}); !r)
    return bridge::Resultat::echec("Écriture fichier impossible : " + r.erreur);
  return bridge::Resultat::succes(texteChemin(chemin));
}

}  // namespace korval::files
