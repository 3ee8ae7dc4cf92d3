#include "platform/fichier.hpp"

namespace korval::platform {

std::filesystem::path nomTemporaire(const std::filesystem::path& fichier, std::string_view suffixeAleatoire) {
  std::filesystem::path nom = ".";
  nom += fichier.filename();
  nom += "." + std::string(suffixeAleatoire) + ".tmp";
  return fichier.parent_path() / nom;
}

}  // namespace korval::platform
