#pragma once
// Turns a name chosen by the interface (or by anyone who can reach the bridge) into one plain file or folder name
// that stays inside the application folder on every file system the product runs on.
#include <string>
#include <string_view>

namespace korval::files {

inline constexpr std::string_view kDossierParDefaut = "KORVAL";
inline constexpr std::string_view kFichierParDefaut = "document-korval.pdf";

// Longest name kept, in bytes: well under the 255 bytes of ext4/NTFS, leaving room for the temporary suffix.
inline constexpr std::size_t kLongueurMaxNom = 200;

std::string assainirNom(std::string_view nom, std::string_view parDefaut);

}  // namespace korval::files
