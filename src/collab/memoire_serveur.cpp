/*
 * Keeps the server's memory as a small JSON object in a fixed-name file inside the given folder.
 * lireMemoire reads the file and passes its text to analyserMemoire, which keeps each member only
 * if it passes its check. ecrireMemoire writes serialiserMemoire's output atomically.
 */
#include "collab/memoire_serveur.hpp"

#include <nlohmann/json.hpp>

#include "collab/sel_fictif.hpp"
#include "platform/fichier.hpp"

namespace korval::collab {

namespace {
constexpr std::string_view kNomMemoire = "wifi_server.json";

bool secretValide(const std::string& s) {
  // The secret must be exactly twice kOctetsSecretSel characters, all lowercase hex; a single
  // uppercase digit rejects it.
  if (s.size() != 2 * kOctetsSecretSel) return false;
  for (const char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}
}  // namespace

MemoireServeur analyserMemoire(std::string_view texte) {
  MemoireServeur m;
  // With exceptions off, bad text parses to a discarded value that is not an object, so garbage
  // yields an empty memory.
  const auto v = nlohmann::json::parse(texte, nullptr, false);
  if (!v.is_object()) return m;
  // Only an unsigned integer from 1 to 65535 is kept; 0, 70000, -1 or 8080.5 leave the port empty.
  if (const auto p = v.find("port");
      p != v.end() && p->is_number_unsigned() && p->get<std::uint64_t>() >= 1 && p->get<std::uint64_t>() <= 65535)
    m.port = static_cast<std::uint16_t>(p->get<std::uint64_t>());
  if (const auto s = v.find("sel_secret"); s != v.end() && s->is_string() && secretValide(s->get<std::string>()))
    m.secretSel = s->get<std::string>();
  return m;
}

std::string serialiserMemoire(const MemoireServeur& m) {
  nlohmann::json v = nlohmann::json::object();
  if (m.port) v["port"] = *m.port;
  if (!m.secretSel.empty()) v["sel_secret"] = m.secretSel;
  return v.dump();
}

MemoireServeur lireMemoire(const std::filesystem::path& dossier) {
  const auto texte = platform::lireFichier(dossier / kNomMemoire);
  return texte ? analyserMemoire(*texte) : MemoireServeur{};
}

void ecrireMemoire(const std::filesystem::path& dossier, const MemoireServeur& m) {
  platform::ecrireFichierAtomique(dossier / kNomMemoire, serialiserMemoire(m));
}

}  // namespace korval::collab
