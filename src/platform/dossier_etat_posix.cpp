#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/dossier_etat.hpp"
#include "platform/random.hpp"

namespace korval::platform {

namespace {
bool ecrireTout(int fd, std::string_view donnees) {
  while (!donnees.empty()) {
    const ssize_t n = ::write(fd, donnees.data(), donnees.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    donnees.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}
}  // namespace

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

namespace {
std::filesystem::path dossierDe(const std::filesystem::path& fichier) {
  auto d = fichier.parent_path();
  return d.empty() ? std::filesystem::path(".") : d;
}

// Opens with the given flags, creating the missing folders only when the first try says they are missing.
int ouvrirEnCreantDossiers(const std::filesystem::path& fichier, int drapeaux) {
  int fd = ::open(fichier.c_str(), drapeaux, 0600);
  if (fd < 0 && errno == ENOENT) {
    std::error_code ec;
    std::filesystem::create_directories(fichier.parent_path(), ec);
    fd = ::open(fichier.c_str(), drapeaux, 0600);
  }
  return fd;
}
}  // namespace

bool ecrireFichierAtomique(const std::filesystem::path& fichier, std::string_view contenu, bool vider) {
  // A unique temporary name: two writers never share one, and a leftover from a killed process is harmless.
  std::filesystem::path temporaire = fichier;
  temporaire += ".tmp-" + hexAleatoire(6);
  const int fd = ouvrirEnCreantDossiers(temporaire, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC);
  if (fd < 0) return false;
  // The bytes reach the disk before the new name does: a power cut must never leave the name on an empty file.
  const bool ecrit = ecrireTout(fd, contenu) && (!vider || ::fdatasync(fd) == 0);
  const bool ferme = ::close(fd) == 0;
  if (!ecrit || !ferme || ::rename(temporaire.c_str(), fichier.c_str()) != 0) {
    ::unlink(temporaire.c_str());
    return false;
  }
  return !vider || viderSurDisque(dossierDe(fichier));
}

bool ajouterAuFichier(const std::filesystem::path& fichier, std::string_view contenu) {
  const int fd = ouvrirEnCreantDossiers(fichier, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ecrit = ecrireTout(fd, contenu);
  return ::close(fd) == 0 && ecrit;
}

bool viderSurDisque(const std::filesystem::path& chemin) {
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat s {};
  const bool dossier = ::fstat(fd, &s) == 0 && S_ISDIR(s.st_mode);
  int r;
  // A file's data (and the size that reads it back) is enough; a folder's entries need the full flush.
  do r = dossier ? ::fsync(fd) : ::fdatasync(fd);
  while (r != 0 && errno == EINTR);
  ::close(fd);
  return r == 0;
}

std::optional<std::string> lireFichier(const std::filesystem::path& fichier) {
  std::ifstream f(fichier, std::ios::binary);
  if (!f) return std::nullopt;
  std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (f.bad()) return std::nullopt;
  return s;
}

}  // namespace korval::platform
