#include "files/ecriture.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/random.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace korval::files {

namespace {
struct FermerFichier {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using Fichier = std::unique_ptr<std::FILE, FermerFichier>;

std::string texteErrno(int e) { return std::string(std::strerror(e)); }

// Without this, a power cut right after the rename can leave an empty file where the old one was.
bool versDisque(std::FILE* f) {
#ifdef _WIN32
  return _commit(_fileno(f)) == 0;
#else
  return ::fsync(fileno(f)) == 0;
#endif
}

std::optional<std::string> ecrireTemporaire(const std::filesystem::path& chemin, std::string_view octets) {
  // "x": never reuse an existing file, even one planted under our temporary name.
#ifdef _WIN32
  // The system's msvcrt.dll predates fopen's "x"; _O_EXCL says the same to every version.
  const int fd = _wopen(chemin.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return texteErrno(errno);
  Fichier f(_fdopen(fd, "wb"));
  if (!f) {
    const int e = errno;
    _close(fd);
    return texteErrno(e);
  }
#else
  Fichier f(std::fopen(chemin.c_str(), "wbx"));
#endif
  if (!f) return texteErrno(errno);
  if (!octets.empty() && std::fwrite(octets.data(), 1, octets.size(), f.get()) != octets.size())
    return texteErrno(errno);
  if (std::fflush(f.get()) != 0 || !versDisque(f.get())) return texteErrno(errno);
  if (std::fclose(f.release()) != 0) return texteErrno(errno);
  return std::nullopt;
}
}  // namespace

std::string texteChemin(const std::filesystem::path& chemin) {
  const auto u8 = chemin.u8string();
  return std::string(u8.begin(), u8.end());
}

std::optional<std::string> remplacerFichier(const std::filesystem::path& cible, std::string_view octets) {
  std::string suffixe = platform::hexAleatoire(8);
  if (suffixe.empty()) return std::string("source aléatoire du système indisponible");
  const std::filesystem::path temporaire =
      cible.parent_path() / ("." + cible.filename().string() + "." + suffixe + ".tmp");
  auto erreur = ecrireTemporaire(temporaire, octets);
  std::error_code ec;
  if (!erreur) {
    std::filesystem::rename(temporaire, cible, ec);
    if (ec) erreur = ec.message();
  }
  if (erreur) std::filesystem::remove(temporaire, ec);
  return erreur;
}

bridge::Resultat enregistrerDans(const std::filesystem::path& racine, const std::string& dossier,
                                 const std::string& fichier, std::string_view octets) {
  std::error_code ec;
  std::filesystem::path dossierApp = std::filesystem::absolute(racine / dossier, ec);
  if (ec) dossierApp = racine / dossier;
  std::filesystem::create_directories(dossierApp, ec);
  if (ec) return bridge::Resultat::echec("Création dossier impossible : " + ec.message());
  const std::filesystem::path chemin = dossierApp / fichier;
  if (auto erreur = remplacerFichier(chemin, octets))
    return bridge::Resultat::echec("Écriture fichier impossible : " + *erreur);
  return bridge::Resultat::succes(texteChemin(chemin));
}

}  // namespace korval::files
