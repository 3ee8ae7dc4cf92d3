#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/fichier.hpp"

namespace korval::platform {

namespace {
std::mutex gInjection;
std::shared_ptr<const InjecteurPannes> gInjecteur;
}  // namespace

std::filesystem::path nomTemporaire(const std::filesystem::path& fichier, std::string_view suffixeAleatoire) {
  std::filesystem::path nom = ".";
  nom += fichier.filename();
  nom += "." + std::string(suffixeAleatoire) + ".tmp";
  return fichier.parent_path() / nom;
}

void injecterPannes(InjecteurPannes injecteur) {
  auto nouveau = injecteur ? std::make_shared<const InjecteurPannes>(std::move(injecteur)) : nullptr;
  const std::lock_guard<std::mutex> garde(gInjection);
  gInjecteur = std::move(nouveau);
}

PanneInjectee panneInjectee(AccesDisque acces, const std::filesystem::path& chemin) {
  std::shared_ptr<const InjecteurPannes> injecteur;
  {
    const std::lock_guard<std::mutex> garde(gInjection);
    injecteur = gInjecteur;
  }
  return injecteur ? (*injecteur)(acces, chemin) : PanneInjectee{};
}

ResultatEcriture echecSysteme(int code) {
#ifdef EDQUOT
  const bool plein = code == ENOSPC || code == EDQUOT;
#else
  const bool plein = code == ENOSPC;
#endif
  return {false, std::strerror(code), plein};
}

}  // namespace korval::platform
