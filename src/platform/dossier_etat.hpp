#pragma once
// Where the collaboration server keeps its small state files (written through platform/fichier.hpp).
// Linux: $XDG_DATA_HOME (else $HOME/.local/share) /KORVAL/<package>; Windows: %LOCALAPPDATA%\KORVAL\<package>.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korval::platform {

// Reads one environment variable; nullopt when it is not set.
using LecteurVariable = std::function<std::optional<std::string>(const char* nom)>;

// The per-user data root; nullopt when the environment names none (then nothing is kept on disk).
std::optional<std::filesystem::path> racineDonneesSelon(const LecteurVariable& lire);
std::optional<std::filesystem::path> racineDonneesUtilisateur();

// racine/KORVAL/<paquetSur>; paquetSur must already be a safe folder name.
std::optional<std::filesystem::path> dossierEtatCollab(std::string_view paquetSur);

}  // namespace korval::platform
