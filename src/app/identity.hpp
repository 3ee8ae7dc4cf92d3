#pragma once
// Identity fixed at build time; the interface keeps its own copy for screens and exports.
#include <string_view>

namespace korval::app {

inline constexpr std::string_view kNomProduit = "KORVAL Festivo Pro";
inline constexpr std::string_view kTitreFenetre = "KORVAL Festivo Pro";
inline constexpr std::string_view kIdentifiant = "com.korval.festivo";
inline constexpr std::string_view kVersion = "1.0.1";
inline constexpr std::string_view kSociete = "korval";
inline constexpr std::string_view kDescription = "KORVAL Festivo Pro — Application hors ligne Windows";

struct ConfigFenetre {
  std::string_view label = "main";
  std::string_view page = "index.html";
  std::string_view titre = kTitreFenetre;
  int largeur = 1200;
  int hauteur = 800;
  int largeurMin = 360;
  int hauteurMin = 560;
  bool redimensionnable = true;
  bool decoree = true;
};

// Served as a header with every page in the window and headless modes; the page repeats it in a meta element.
inline constexpr std::string_view kPolitiqueSecurite =
    "default-src 'self' 'unsafe-inline' 'unsafe-eval' data: blob:; img-src 'self' data: blob:; "
    "font-src 'self' data:; connect-src 'self' ipc: http://ipc.localhost http://127.0.0.1:* http://localhost:*";

}  // namespace korval::app
