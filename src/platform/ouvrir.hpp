#pragma once
// "Open with the default program" for a saved file or an accepted address. The target always travels as one
// argument of an argument vector: no shell ever sees it, so spaces, quotes or ';' in a name cannot become commands.
// The call does not wait for the program; the child is reaped in the background so no zombie is left behind.
#include <optional>
#include <string>

namespace korval::platform {

// POSIX: xdg-open <cible>. Windows: cmd /C start "" <cible>, without a console window.
// Answers the system's error text when the program cannot be started, nullopt otherwise.
std::optional<std::string> ouvrirAvecProgrammeParDefaut(const std::string& cible);

// Same with another opener program (looked up in PATH on POSIX); the tests use a recording script.
std::optional<std::string> ouvrirAvecProgramme(const std::string& programme, const std::string& cible);

}  // namespace korval::platform
