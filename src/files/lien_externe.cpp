/*
 * Accepts a URL only when it begins with the exact WhatsApp prefix.
 */
#include "files/lien_externe.hpp"

namespace korval::files {

bool adresseAutorisee(std::string_view url) { return url.starts_with(kPrefixeWhatsApp); }

}  // namespace korval::files
