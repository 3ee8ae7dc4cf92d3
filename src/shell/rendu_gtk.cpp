#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "shell/rendu.hpp"

namespace korval::shell {

namespace {

// Mesa's boolean options: "0", "n", "no", "f", "false" (any case) are off; any other value is on.
bool optionMesaActive(const char* valeur) {
  if (!valeur) return false;
  std::string v(valeur);
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return !(v == "0" || v == "n" || v == "no" || v == "f" || v == "false");
}

}  // namespace

bool compositionMaterielle(const char* libglLogiciel, bool noeudRendu) {
  return noeudRendu && !optionMesaActive(libglLogiciel);
}

bool noeudRenduPresent() {
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/dev/dri", ec), fin; !ec && it != fin; it.increment(ec)) {
    if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  return false;
}

}  // namespace korval::shell
