#pragma once
// The only web addresses the host agrees to hand to the system browser: WhatsApp click-to-chat, which the
// interface builds itself when the user asks to share a message.
#include <string_view>

namespace korval::files {

// "https://" + the click-to-chat host + "/": 14 bytes, compared byte for byte (no case folding, no parsing).
inline constexpr std::string_view kPrefixeWhatsApp = "https://wa.me/";
static_assert(kPrefixeWhatsApp.size() == 14);

inline constexpr std::string_view kRefusLien = "Seule l'ouverture de WhatsApp à votre demande est autorisée.";

bool adresseAutorisee(std::string_view url);

}  // namespace korval::files
