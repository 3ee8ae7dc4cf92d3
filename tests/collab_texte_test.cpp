// Identifiers are found without regard to case on both sides: the principal lower-cases with the browser's
// toLowerCase, the server with its own table. Both must agree for every script, so the table is checked against
// node (the same Unicode data as the browser's engine) code point by code point.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "collab/texte.hpp"

using namespace korval::collab;

namespace {
const std::filesystem::path kRacine = std::filesystem::path(__FILE__).parent_path().parent_path();

// stdout of a command, or nullopt when it cannot run (no node on this machine).
std::optional<std::string> sortieDe(const std::string& commande) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(::popen(commande.c_str(), "r"), ::pclose);
  if (!f) return std::nullopt;
  std::string s;
  char tampon[65536];
  std::size_t n;
  while ((n = std::fread(tampon, 1, sizeof tampon, f.get())) > 0) s.append(tampon, n);
  if (::pclose(f.release()) != 0) return std::nullopt;
  return s;
}

std::string node(const std::string& arguments) {
  const auto s = sortieDe("node " + (kRacine / "tests/support/gen_minuscules.mjs").string() + " " + arguments);
  return s.value_or("");
}

std::string utf8(const std::string& hexa) {
  std::string r;
  std::istringstream in(hexa);
  std::string mot;
  while (in >> mot) {
    encoder(static_cast<char32_t>(std::stoul(mot, nullptr, 16)), r);
  }
  return r;
}
}  // namespace

TEST(CollabTexte, MinusculesDeQuelquesEcritures) {
  const std::pair<std::string, std::string> cas[] = {
      {"ÉLODIE", "élodie"},
      {"ƁELLO", "ɓello"},
      {"ΟΔΥΣΣΕΑΣ", "οδυσσεας"},
      {"ΣΑ", "σα"},
      {"İZMIR", "i̇zmir"},
      {"ДМИТРИЙ", "дмитрий"},
      {"ՀԱՅ", "հայ"},
      {"ႠႡ", "ⴀⴁ"},
      {"𐐀𐐁", "𐐨𐐩"},
      {"ǅ", "ǆ"},
      {"ẞ", "ß"},
      {"Ω", "ω"},
      {"K", "k"},
      {"ß", "ß"},
      {"\xC3", "\xC3"},
      {"", ""},
  };
  for (const auto& [entree, attendu] : cas) EXPECT_EQ(minusculesUnicode(entree), attendu) << entree;
}

TEST(CollabTexte, TableAJourEtConformeANode) {
  const std::string table = node("");
  if (table.empty()) GTEST_SKIP() << "node introuvable";
  std::ifstream f(kRacine / "src/collab/minuscules_table.inc", std::ios::binary);
  const std::string engagee((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(engagee, table)
      << "table à régénérer : node tests/support/gen_minuscules.mjs > src/collab/minuscules_table.inc";

  const std::string echantillons = node("--echantillons");
  std::istringstream lignes(echantillons);
  std::string ligne;
  std::size_t n = 0, ecarts = 0;
  while (std::getline(lignes, ligne)) {
    const auto pv = ligne.find(';');
    ASSERT_NE(pv, std::string::npos) << ligne;
    const std::string entree = utf8(ligne.substr(0, pv)), attendu = utf8(ligne.substr(pv + 1));
    ++n;
    if (minusculesUnicode(entree) != attendu && ++ecarts <= 10) ADD_FAILURE() << "écart pour " << ligne.substr(0, pv);
  }
  EXPECT_GT(n, 300'000u);
  EXPECT_EQ(ecarts, 0u);
}
