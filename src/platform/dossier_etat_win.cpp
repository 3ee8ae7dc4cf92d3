// Windows variant of dossier_etat_posix.cpp (built only where a Windows toolchain exists).
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/dossier_etat.hpp"
#include "platform/random.hpp"

namespace korval::platform {

std::optional<std::filesystem::path> racineDonneesSelon(const LecteurVariable& lire) {
  if (auto v = lire("LOCALAPPDATA"); v && !v->empty()) return std::filesystem::path(*v);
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

bool ecrireFichierAtomique(const std::filesystem::path& fichier, std::string_view contenu, bool vider) {
  std::error_code ec;
  std::filesystem::create_directories(fichier.parent_path(), ec);
  std::filesystem::path temporaire = fichier;
  temporaire += L".tmp-" + std::filesystem::path(hexAleatoire(6)).wstring();
  HANDLE h = CreateFileW(temporaire.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD ecrit = 0;
  const BOOL ok = WriteFile(h, contenu.data(), static_cast<DWORD>(contenu.size()), &ecrit, nullptr) &&
                  (!vider || FlushFileBuffers(h));
  CloseHandle(h);
  if (!ok || ecrit != contenu.size() ||
      !MoveFileExW(temporaire.c_str(), fichier.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporaire.c_str());
    return false;
  }
  return true;
}

bool ajouterAuFichier(const std::filesystem::path& fichier, std::string_view contenu) {
  std::error_code ec;
  std::filesystem::create_directories(fichier.parent_path(), ec);
  HANDLE h = CreateFileW(fichier.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD ecrit = 0;
  const BOOL ok = WriteFile(h, contenu.data(), static_cast<DWORD>(contenu.size()), &ecrit, nullptr);
  CloseHandle(h);
  return ok && ecrit == contenu.size();
}

bool viderSurDisque(const std::filesystem::path& chemin) {
  std::error_code ec;
  // NTFS journals its folder entries itself, and the replacement above is made with MOVEFILE_WRITE_THROUGH.
  if (std::filesystem::is_directory(chemin, ec)) return true;
  HANDLE h = CreateFileW(chemin.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const BOOL ok = FlushFileBuffers(h);
  CloseHandle(h);
  return ok != 0;
}

std::optional<std::string> lireFichier(const std::filesystem::path& fichier) {
  std::ifstream f(fichier, std::ios::binary);
  if (!f) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

}  // namespace korval::platform
