#include <cstdlib>
#include <system_error>

#include "platform/documents.hpp"

namespace korval::platform {

std::filesystem::path racineDocumentsSelon(const LecteurEnvironnement& lire, const std::filesystem::path& temporaire) {
  // An empty variable counts as unset: "" + "/Documents" would silently land in the current folder.
  if (auto home = lire("HOME"); home && !home->empty()) return std::filesystem::path(*home) / "Documents";
  if (auto donnees = lire("XDG_DATA_HOME"); donnees && !donnees->empty()) return std::filesystem::path(*donnees);
  return temporaire;
}

std::filesystem::path racineDocuments() {
  std::error_code ec;
  std::filesystem::path temporaire = std::filesystem::temp_directory_path(ec);  // honours TMPDIR
  if (ec || temporaire.empty()) temporaire = "/tmp";
  return racineDocumentsSelon(
      [](const char* nom) -> std::optional<std::string> {
        const char* v = std::getenv(nom);
        return v ? std::optional<std::string>(v) : std::nullopt;
      },
      temporaire);
}

}  // namespace korval::platform
