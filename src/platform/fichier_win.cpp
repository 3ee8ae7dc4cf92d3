// Windows variant of fichier_posix.cpp. The guarantees are the same: a replaced file is either the old one or the
// new one, never a mix, and appends land whole at the end. Files are opened with every sharing mode so that a
// reader never blocks a replacement (Windows refuses to rename over a file that is open without FILE_SHARE_DELETE).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/fichier.hpp"
#include "platform/random.hpp"
#include "platform/texte_win.hpp"

namespace korval::platform {

namespace {
constexpr DWORD kPartageTotal = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

struct Poignee {
  HANDLE h;
  explicit Poignee(HANDLE v) : h(v) {}
  Poignee(const Poignee&) = delete;
  Poignee& operator=(const Poignee&) = delete;
  ~Poignee() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  bool valide() const { return h != INVALID_HANDLE_VALUE; }
};

// Opens, creating the missing folders only when the first try says they are missing.
HANDLE ouvrirEnCreantDossiers(const std::filesystem::path& fichier, DWORD acces, DWORD creation) {
  HANDLE h = CreateFileW(fichier.c_str(), acces, kPartageTotal, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_PATH_NOT_FOUND) {
    std::error_code ec;
    std::filesystem::create_directories(fichier.parent_path(), ec);
    h = CreateFileW(fichier.c_str(), acces, kPartageTotal, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  return h;
}

// The injected failures of the tests speak errno; the system's own failures are read from GetLastError.
struct ErreurEcriture {
  DWORD systeme = 0;
  int injectee = 0;
};

bool ecrireTout(HANDLE h, std::string_view donnees, const std::filesystem::path& chemin, ErreurEcriture& erreur) {
  if (const auto panne = panneInjectee(AccesDisque::Ecriture, chemin); panne.code) {
    const auto avant = donnees.substr(0, panne.octetsAvant);
    DWORD ecrit = 0;
    if (!avant.empty()) WriteFile(h, avant.data(), static_cast<DWORD>(avant.size()), &ecrit, nullptr);
    erreur.injectee = panne.code;
    return false;
  }
  while (!donnees.empty()) {
    DWORD ecrit = 0;
    const DWORD n = static_cast<DWORD>(std::min<std::size_t>(donnees.size(), 1u << 30));
    if (!WriteFile(h, donnees.data(), n, &ecrit, nullptr)) {
      erreur.systeme = GetLastError();
      return false;
    }
    donnees.remove_prefix(ecrit);
  }
  return true;
}

// A virus scanner or the search indexer may hold the target for a moment without sharing it: try again briefly
// rather than lose the replacement.
bool remplacer(const std::filesystem::path& source, const std::filesystem::path& cible) {
  for (int essai = 0;; ++essai) {
    if (MoveFileExW(source.c_str(), cible.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD e = GetLastError();
    if (essai == 20 || (e != ERROR_ACCESS_DENIED && e != ERROR_SHARING_VIOLATION)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

ResultatEcriture echec(DWORD code) {
  std::string texte = messageSysteme(code);
  if (texte.empty()) texte = "erreur système " + std::to_string(code);
  return {false, std::move(texte), code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL};
}

ResultatEcriture echec(const ErreurEcriture& e) { return e.injectee ? echecSysteme(e.injectee) : echec(e.systeme); }

bool vider(HANDLE h, const std::filesystem::path& chemin, ErreurEcriture& erreur) {
  if (const auto panne = panneInjectee(AccesDisque::Vidage, chemin); panne.code) {
    erreur.injectee = panne.code;
    return false;
  }
  if (FlushFileBuffers(h)) return true;
  erreur.systeme = GetLastError();
  return false;
}
}  // namespace

// Access rights come from the folder on Windows (the profile's data folders are the user's own): `prive` changes
// nothing here. The folder needs no flush of its own: NTFS journals its entries, and the replacement is made with
// MOVEFILE_WRITE_THROUGH.
ResultatEcriture ecrireFichierAtomique(const std::filesystem::path& fichier, std::string_view contenu,
                                       OptionsEcriture options) {
  // A unique temporary name: two writers never share one, and a leftover from a killed process is harmless.
  const std::string suffixe = hexAleatoire(6);
  if (suffixe.empty()) return {false, "source aléatoire du système indisponible"};
  const auto temporaire = nomTemporaire(fichier, suffixe);
  bool ok;
  ErreurEcriture erreur;
  {
    // CREATE_NEW: never reuse an existing file, even one planted under our temporary name.
    Poignee h(ouvrirEnCreantDossiers(temporaire, GENERIC_WRITE, CREATE_NEW));
    if (!h.valide()) return echec(GetLastError());
    // Flushed before the rename when asked, so a power cut leaves the old file or the whole new one.
    ok = ecrireTout(h.h, contenu, fichier, erreur) && (!options.vider || vider(h.h, fichier, erreur));
  }
  if (ok && !remplacer(temporaire, fichier)) {
    ok = false;
    erreur.systeme = GetLastError();
  }
  if (!ok) {
    DeleteFileW(temporaire.c_str());
    return echec(erreur);
  }
  return {};
}

ResultatEcriture remplacerFichier(const std::filesystem::path& source, const std::filesystem::path& cible) {
  auto r = viderSurDisque(source);
  if (r && !remplacer(source, cible)) r = echec(GetLastError());
  if (!r) DeleteFileW(source.c_str());
  return r;
}

ResultatEcriture ajouterAuFichier(const std::filesystem::path& fichier, std::string_view contenu) {
  // FILE_APPEND_DATA alone: each write goes to the end of the file, whoever else appends. Appends of this process
  // also take turns: wine emulates that mode with a seek then a write, and two threads could land on one offset.
  static std::mutex tour;
  const std::lock_guard<std::mutex> garde(tour);
  Poignee h(ouvrirEnCreantDossiers(fichier, FILE_APPEND_DATA, OPEN_ALWAYS));
  if (!h.valide()) return echec(GetLastError());
  LARGE_INTEGER avant{};
  const bool mesure = GetFileSizeEx(h.h, &avant);
  ErreurEcriture erreur;
  if (ecrireTout(h.h, contenu, fichier, erreur)) return {};
  // Cutting the file back needs no room, but a handle allowed to write anywhere: what a full disk took of the
  // bytes goes away again. Should that fail too, the piece left is a line cut short, which a reload skips.
  if (mesure) {
    Poignee retour(CreateFileW(fichier.c_str(), GENERIC_WRITE, kPartageTotal, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    FILE_END_OF_FILE_INFO fin{};
    fin.EndOfFile = avant;
    if (retour.valide()) SetFileInformationByHandle(retour.h, FileEndOfFileInfo, &fin, sizeof fin);
  }
  return echec(erreur);
}

ResultatEcriture viderSurDisque(const std::filesystem::path& chemin) {
  std::error_code ec;
  // NTFS journals its folder entries itself, and the replacement above is made with MOVEFILE_WRITE_THROUGH.
  if (std::filesystem::is_directory(chemin, ec)) return {};
  Poignee h(CreateFileW(chemin.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.valide()) return echec(GetLastError());
  ErreurEcriture erreur;
  return vider(h.h, chemin, erreur) ? ResultatEcriture{} : echec(erreur);
}

std::optional<std::string> lireFichier(const std::filesystem::path& fichier) {
  Poignee h(CreateFileW(fichier.c_str(), GENERIC_READ, kPartageTotal, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                        nullptr));
  if (!h.valide()) return std::nullopt;
  std::string r;
  char tampon[65536];
  for (;;) {
    DWORD lu = 0;
    if (!ReadFile(h.h, tampon, sizeof tampon, &lu, nullptr)) return std::nullopt;
    if (lu == 0) return r;
    r.append(tampon, lu);
  }
}

std::optional<std::string> lireFichier(const std::filesystem::path& fichier, std::uint64_t debut,
                                       std::size_t longueur) {
  Poignee h(CreateFileW(fichier.c_str(), GENERIC_READ, kPartageTotal, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                        nullptr));
  if (!h.valide()) return std::nullopt;
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(debut);
  if (!SetFilePointerEx(h.h, position, nullptr, FILE_BEGIN)) return std::nullopt;
  std::string r(longueur, '\0');
  std::size_t lus = 0;
  while (lus < longueur) {
    const DWORD demande = static_cast<DWORD>((std::min)(longueur - lus, std::size_t{1} << 20));
    DWORD lu = 0;
    if (!ReadFile(h.h, r.data() + lus, demande, &lu, nullptr)) return std::nullopt;
    if (lu == 0) break;
    lus += lu;
  }
  r.resize(lus);
  return r;
}

}  // namespace korval::platform
