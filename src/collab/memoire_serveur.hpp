#pragma once
// What the server keeps of itself across restarts, in wifi_server.json beside the state file: the port it last
// listened on (the phones saved pages and queued changes under that address, so the next start takes it again)
// and the secret its stand-in salts derive from (a stand-in salt must stay as stable as a real one).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korval::collab {

struct MemoireServeur {
  std::optional<std::uint16_t> port;
  std::string secretSel;  // 64 hex digits, or empty
};

// Members that are missing or malformed come back empty; so does a missing or unreadable file.
MemoireServeur analyserMemoire(std::string_view texte);
std::string serialiserMemoire(const MemoireServeur& m);

MemoireServeur lireMemoire(const std::filesystem::path& dossier);
// Failures are ignored: the server then simply cannot promise the same port next time.
void ecrireMemoire(const std::filesystem::path& dossier, const MemoireServeur& m);

}  // namespace korval::collab
