// Windows variant of documents_posix.cpp. Variables are read in their wide form and carried as UTF-8, so that a
// profile folder with non-ASCII letters stays intact.
#include <windows.h>

#include <system_error>

#include "platform/documents.hpp"
#include "platform/texte_win.hpp"

namespace korval::platform {

std::filesystem::path racineDocumentsSelon(const LecteurEnvironnement& lire, const std::filesystem::path& temporaire) {
  // An empty variable counts as unset, as on Linux: "" + "\Documents" would land in the current folder.
  if (auto profil = lire("USERPROFILE"); profil && !profil->empty()) return cheminUtf8(*profil) / L"Documents";
  if (auto local = lire("LOCALAPPDATA"); local && !local->empty()) return cheminUtf8(*local);
  return temporaire;
}

std::filesystem::path racineDocuments() {
  std::error_code ec;
  std::filesystem::path temporaire = std::filesystem::temp_directory_path(ec);  // GetTempPathW
  if (ec || temporaire.empty()) temporaire = L"C:\\Windows\\Temp";
  return racineDocumentsSelon(variableEnvironnement, temporaire);
}

}  // namespace korval::platform
