// Windows variant of dossier_etat_posix.cpp.
#include "platform/dossier_etat.hpp"
#include "platform/texte_win.hpp"

namespace korval::platform {

std::optional<std::filesystem::path> racineDonneesSelon(const LecteurVariable& lire) {
  if (auto v = lire("LOCALAPPDATA"); v && !v->empty()) return cheminUtf8(*v);
  return std::nullopt;
}

std::optional<std::filesystem::path> racineDonneesUtilisateur() { return racineDonneesSelon(variableEnvironnement); }

std::optional<std::filesystem::path> dossierEtatCollab(std::string_view paquetSur) {
  auto racine = racineDonneesUtilisateur();
  if (!racine) return std::nullopt;
  return *racine / L"KORVAL" / cheminUtf8(paquetSur);
}

}  // namespace korval::platform
