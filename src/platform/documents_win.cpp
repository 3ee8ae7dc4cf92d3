// Windows variant (built where a Windows toolchain exists). Variables are read in their wide form and carried as
// UTF-8, so that a profile folder with non-ASCII letters stays intact.
#include <windows.h>

#include <system_error>

#include "platform/documents.hpp"

namespace korval::platform {

namespace {
std::optional<std::string> lireUtf8(const char* nom) {
  const std::wstring nomLarge(nom, nom + std::char_traits<char>::length(nom));  // variable names are ASCII
  const DWORD taille = GetEnvironmentVariableW(nomLarge.c_str(), nullptr, 0);
  if (taille == 0) return std::nullopt;
  std::wstring v(taille, L'\0');
  v.resize(GetEnvironmentVariableW(nomLarge.c_str(), v.data(), taille));
  const int n = WideCharToMultiByte(CP_UTF8, 0, v.data(), static_cast<int>(v.size()), nullptr, 0, nullptr, nullptr);
  std::string r(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, v.data(), static_cast<int>(v.size()), r.data(), n, nullptr, nullptr);
  return r;
}
}  // namespace

std::filesystem::path racineDocumentsSelon(const LecteurEnvironnement& lire, const std::filesystem::path& temporaire) {
  if (auto profil = lire("USERPROFILE"); profil && !profil->empty())
    return std::filesystem::u8path(*profil) / "Documents";
  if (auto local = lire("LOCALAPPDATA"); local && !local->empty()) return std::filesystem::u8path(*local);
  return temporaire;
}

std::filesystem::path racineDocuments() {
  std::error_code ec;
  std::filesystem::path temporaire = std::filesystem::temp_directory_path(ec);  // GetTempPathW
  if (ec || temporaire.empty()) temporaire = L"C:\\Windows\\Temp";
  return racineDocumentsSelon(lireUtf8, temporaire);
}

}  // namespace korval::platform
