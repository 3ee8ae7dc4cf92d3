#pragma once
// Where saved documents go. POSIX: $HOME/Documents, else $XDG_DATA_HOME, else the temporary folder. Windows:
// %USERPROFILE%\Documents, else %LOCALAPPDATA%, else the temporary folder. A documents folder that the user moved
// elsewhere is deliberately not followed: the place must be predictable for support over the phone.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace korval::platform {

// Reads one environment variable; nullopt when it is not set.
using LecteurEnvironnement = std::function<std::optional<std::string>(const char* nom)>;

// The rule itself, fed by any environment and temporary folder (tests hand in their own).
std::filesystem::path racineDocumentsSelon(const LecteurEnvironnement& lire, const std::filesystem::path& temporaire);

// The rule applied to this process's environment.
std::filesystem::path racineDocuments();

}  // namespace korval::platform
