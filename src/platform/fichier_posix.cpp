#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/fichier.hpp"
#include "platform/random.hpp"

namespace korval::platform {

namespace {
bool ecrireTout(int fd, std::string_view donnees, const std::filesystem::path& chemin) {
  if (const auto panne = panneInjectee(AccesDisque::Ecriture, chemin); panne.code) {
    const auto avant = donnees.substr(0, panne.octetsAvant);
    if (!avant.empty() && ::write(fd, avant.data(), avant.size()) < 0) return false;
    errno = panne.code;
    return false;
  }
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

std::filesystem::path dossierDe(const std::filesystem::path& fichier) {
  auto d = fichier.parent_path();
  return d.empty() ? std::filesystem::path(".") : d;
}

bool viderDescripteur(int fd, bool dossier, const std::filesystem::path& chemin);

// Opens with the given flags, creating the missing folders only when the first try says they are missing. A folder
// made here is durable only once its parent's entries are flushed: without that, a power cut could take the whole
// folder away with the changes already answered from it. Each new folder's parent is flushed, top-down.
int ouvrirEnCreantDossiers(const std::filesystem::path& fichier, int drapeaux, mode_t droits = 0600) {
  int fd = ::open(fichier.c_str(), drapeaux, droits);
  if (fd < 0 && errno == ENOENT) {
    std::vector<std::filesystem::path> nouveaux;
    std::error_code ec;
    for (auto d = fichier.parent_path(); !d.empty() && !std::filesystem::exists(d, ec); d = d.parent_path()) {
      nouveaux.push_back(d);
      if (d == d.parent_path()) break;
    }
    std::filesystem::create_directories(fichier.parent_path(), ec);
    for (auto it = nouveaux.rbegin(); it != nouveaux.rend(); ++it) {
      const auto parent = it->parent_path().empty() ? std::filesystem::path(".") : it->parent_path();
      const int d = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (d >= 0) {
        viderDescripteur(d, true, parent);
        ::close(d);
      }
    }
    fd = ::open(fichier.c_str(), drapeaux, droits);
  }
  return fd;
}

bool viderDescripteur(int fd, bool dossier, const std::filesystem::path& chemin) {
  if (const auto panne = panneInjectee(AccesDisque::Vidage, chemin); panne.code) {
    errno = panne.code;
    return false;
  }
  int r;
  // A file's data (and the size that reads it back) is enough; a folder's entries need the full flush.
  do r = dossier ? ::fsync(fd) : ::fdatasync(fd);
  while (r != 0 && errno == EINTR);
  return r == 0;
}

}  // namespace

ResultatEcriture ecrireFichierAtomique(const std::filesystem::path& fichier, std::string_view contenu,
                                       OptionsEcriture options) {
  // A unique temporary name: two writers never share one, and a leftover from a killed process is harmless.
  const std::string suffixe = hexAleatoire(6);
  if (suffixe.empty()) return {false, "source aléatoire du système indisponible"};
  const auto temporaire = nomTemporaire(fichier, suffixe);
  // O_EXCL: never reuse an existing file, even one planted under our temporary name.
  const int fd =
      ouvrirEnCreantDossiers(temporaire, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, options.prive ? 0600 : 0666);
  if (fd < 0) return echecSysteme(errno);
  // The bytes reach the disk before the new name does: a power cut must never leave the name on an empty file.
  const bool ecrit = ecrireTout(fd, contenu, fichier) && (!options.vider || viderDescripteur(fd, false, fichier));
  int erreur = ecrit ? 0 : errno;
  if (::close(fd) != 0 && !erreur) erreur = errno;
  if (!erreur && ::rename(temporaire.c_str(), fichier.c_str()) != 0) erreur = errno;
  if (erreur) {
    ::unlink(temporaire.c_str());
    return echecSysteme(erreur);
  }
  if (options.vider) return viderSurDisque(dossierDe(fichier));
  return {};
}

ResultatEcriture remplacerFichier(const std::filesystem::path& source, const std::filesystem::path& cible) {
  auto r = viderSurDisque(source);
  if (r && ::rename(source.c_str(), cible.c_str()) != 0) r = echecSysteme(errno);
  if (!r) {
    ::unlink(source.c_str());
    return r;
  }
  return viderSurDisque(dossierDe(cible));
}

ResultatEcriture ajouterAuFichier(const std::filesystem::path& fichier, std::string_view contenu) {
  const int fd = ouvrirEnCreantDossiers(fichier, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC);
  if (fd < 0) return echecSysteme(errno);
  struct stat avant {};
  const bool mesure = ::fstat(fd, &avant) == 0;
  int erreur = ecrireTout(fd, contenu, fichier) ? 0 : errno;
  // Cutting a file shorter needs no room: what a full disk took of the bytes goes away again. Should even that
  // fail, the piece left is a line cut short, which a reload skips.
  if (erreur && mesure) {
    [[maybe_unused]] const int coupe = ::ftruncate(fd, avant.st_size);
  }
  if (::close(fd) != 0 && !erreur) erreur = errno;
  return erreur ? echecSysteme(erreur) : ResultatEcriture{};
}

ResultatEcriture viderSurDisque(const std::filesystem::path& chemin) {
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return echecSysteme(errno);
  struct stat s {};
  const bool ok = viderDescripteur(fd, ::fstat(fd, &s) == 0 && S_ISDIR(s.st_mode), chemin);
  const int e = errno;
  ::close(fd);
  return ok ? ResultatEcriture{} : echecSysteme(e);
}

std::optional<std::string> lireFichier(const std::filesystem::path& fichier) {
  std::ifstream f(fichier, std::ios::binary);
  if (!f) return std::nullopt;
  std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (f.bad()) return std::nullopt;
  return s;
}

std::optional<std::string> lireFichier(const std::filesystem::path& fichier, std::uint64_t debut,
                                       std::size_t longueur) {
  const int fd = ::open(fichier.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string r(longueur, '\0');
  std::size_t lus = 0;
  while (lus < longueur) {
    const ssize_t n = ::pread(fd, r.data() + lus, longueur - lus, static_cast<off_t>(debut + lus));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    lus += static_cast<std::size_t>(n);
  }
  ::close(fd);
  r.resize(lus);
  return r;
}

}  // namespace korval::platform
