#include <cstdlib>

#include "platform/dossier_etat.hpp"

namespace korval::platform {

std::optional<std::filesystem::path> racineDonneesSelon(const LecteurVariable& lire) {
  // XDG says a relative value is to be ignored; it would otherwise land wherever the process was started.
  if (auto xdg = lire("XDG_DATA_HOME"); xdg && !xdg->empty() && std::filesystem::path(*xdg).is_absolute())
    return std::filesystem::path(*xdg);
  if (auto home = lire("HOME"); home && !home->empty()) return std::filesystem::path(*home) / ".local" / "share";
  return std::nullopt;
}

std::optional<std::filesystem::path> racineDonneesUtilisateur() {
  return racineDonneesSelon([](const char* nom) -> std::optional<std::string> {
    const char* v = std::getenv(nom);
    if (!v) return std::nullopt;
    return std::string(v);
  });
}

std::optional<std::filesystem::path> dossierEtatCollab(std::string_view paquetSur) {
  auto racine = racineDonneesUtilisateur();
  if (!racine) return std::nullopt;
  return *racine / "KORVAL" / std::string(paquetSur);
}

}  // namespace korval::platform
