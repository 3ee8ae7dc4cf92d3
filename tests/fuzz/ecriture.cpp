// libFuzzer target for the atomic replacement of a file: after any sequence of replacements and appends, the file
// holds exactly the last replacement followed by the appends made since, and no temporary file is left beside it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/fichier.hpp"

using namespace korval::platform;

namespace {
void exiger(bool condition) {
  if (!condition) std::abort();
}

const std::filesystem::path& dossier() {
  static const std::filesystem::path d = [] {
    std::string modele = (std::filesystem::temp_directory_path() / "korval-fuzz-ecriture-XXXXXX").string();
    exiger(::mkdtemp(modele.data()) != nullptr);
    return std::filesystem::path(modele);
  }();
  return d;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const auto fichier = dossier() / "etat.json";
  std::string attendu;
  std::error_code ec;
  std::filesystem::remove(fichier, ec);
  std::string_view reste(reinterpret_cast<const char*>(donnees), taille);
  // Each step: one byte saying what to do and how much, then that many bytes.
  while (!reste.empty()) {
    const auto ordre = static_cast<unsigned char>(reste.front());
    reste.remove_prefix(1);
    const std::size_t n = std::min<std::size_t>(ordre >> 2, reste.size());
    const std::string_view contenu = reste.substr(0, n);
    reste.remove_prefix(n);
    if (ordre & 1) {
      exiger(static_cast<bool>(ajouterAuFichier(fichier, contenu)));
      attendu += contenu;
    } else {
      // Flushing costs milliseconds; one replacement in four is flushed, enough to go through that path too.
      exiger(static_cast<bool>(ecrireFichierAtomique(fichier, contenu, {.vider = (ordre & 6) == 0})));
      attendu = contenu;
    }
  }
  if (taille > 0) exiger(lireFichier(fichier) == attendu);
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dossier())) ++n;
  exiger(n == (taille > 0 ? 1u : 0u));
  return 0;
}
