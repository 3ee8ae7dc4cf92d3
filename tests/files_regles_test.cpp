// The pure rules behind the two file commands: names, Base64 and the one accepted kind of address.
#include <gtest/gtest.h>

#include <string>

#include "files/base64.hpp"
#include "files/lien_externe.hpp"
#include "files/nom_sur.hpp"

using namespace korval::files;
using namespace std::string_literals;

TEST(NomSur, ExemplesEtNomsHostiles) {
  struct Cas {
    std::string nom, attendu;
  };
  const Cas cas[] = {
      {"Devis N°12 — Mariage.pdf", "Devis N_12 _ Mariage.pdf"},  // one underscore per character, not per byte
      {"Élan/Équipe", "_lan__quipe"},
      {"releve-2024_03.csv", "releve-2024_03.csv"},
      {"", "document-korval.pdf"},
      {"....", "document-korval.pdf"},
      {"..\\..\\x", "document-korval.pdf"},  // "_.._x" once the outer dots are gone
      {"../../x", "document-korval.pdf"},
      {"a..b.pdf", "document-korval.pdf"},
      {"  .rapport.pdf.  ", "rapport.pdf"},
      {"x .", "x"},  // Windows would drop the trailing space: trimmed until stable
      {"/etc/passwd", "_etc_passwd"},
      {"C:\\Users\\x.pdf", "C__Users_x.pdf"},
      {"a\tb\nc\x01.pdf", "a_b_c_.pdf"},
      {"nul\0x.pdf"s, "nul_x.pdf"},
      {"\xff\xfe.pdf", "__.pdf"},         // stray bytes: one underscore each
      {"\xf0\x9f\x98\x80.pdf", "_.pdf"},  // a four-byte character
      {"CON", "_CON"},
      {"con.pdf", "_con.pdf"},
      {"Lpt9.txt", "_Lpt9.txt"},
      {"AUX .pdf", "_AUX .pdf"},
      {"CONSOLE.pdf", "CONSOLE.pdf"},
      {"COM.pdf", "COM.pdf"},
  };
  for (const auto& c : cas) EXPECT_EQ(assainirNom(c.nom, kFichierParDefaut), c.attendu) << c.nom;
  EXPECT_EQ(assainirNom("", kDossierParDefaut), "KORVAL");
  EXPECT_EQ(assainirNom("KORVAL Festivo Pro", kDossierParDefaut), "KORVAL Festivo Pro");
}

TEST(NomSur, NomsLongsLimitesEnGardantLExtension) {
  const std::string longAvecExtension = assainirNom(std::string(300, 'a') + ".pdf", kFichierParDefaut);
  EXPECT_EQ(longAvecExtension, std::string(196, 'a') + ".pdf");

  EXPECT_EQ(assainirNom(std::string(300, 'b'), kFichierParDefaut), std::string(200, 'b'));

  // The cut lands in a run of blanks: they go, the extension stays.
  const std::string coupe = assainirNom(std::string(190, 'c') + std::string(20, ' ') + "d.pdf", kFichierParDefaut);
  EXPECT_EQ(coupe, std::string(190, 'c') + ".pdf");

  // Non-ASCII letters are counted after they became underscores: the result never passes the limit.
  std::string accents;
  for (int i = 0; i < 150; ++i) accents += "é";
  EXPECT_EQ(assainirNom(accents + ".pdf", kFichierParDefaut), std::string(150, '_') + ".pdf");
  EXPECT_EQ(assainirNom(accents + accents + ".pdf", kFichierParDefaut).size(), kLongueurMaxNom);
}

TEST(Base64Souple, DecodeCommeLInterfaceLEnvoie) {
  struct Cas {
    std::string texte, octets;
  };
  const Cas cas[] = {
      {"SGVs bG8=", "Hello"},
      {"SGVsbG8", "Hello"},
      {"SGVs\r\n\tbG8=\f", "Hello"},
      {"SGVsbG8=*ignoré après le premier égal", "Hello"},
      {"SGVsbG8=====", "Hello"},
      {"", ""},
      {"=", ""},
      {"AP8=", "\x00\xff"s},
      {"+/+/", "\xfb\xff\xbf"},
  };
  for (const auto& c : cas) {
    const auto r = decoderBase64Souple(c.texte);
    ASSERT_TRUE(r.has_value()) << c.texte;
    EXPECT_EQ(*r, c.octets) << c.texte;
  }
  for (const std::string mauvais : {"*"s, "SGV*bG8="s, "SGVs\vbG8"s, "SGVs-bG8_"s, "SGVsbG8\xc3\xa9"s, "SG\0Vs"s})
    EXPECT_FALSE(decoderBase64Souple(mauvais).has_value()) << mauvais;
  EXPECT_EQ(kErreurBase64, "Caractère base64 invalide");
}

TEST(LienExterne, SeulLePrefixeExactEstAccepte) {
  for (const char* ok :
       {"https://wa.me/", "https://wa.me/2250700000000?text=Bonjour%20%C3%A0%20vous", "https://wa.me/1?text=a b;c"})
    EXPECT_TRUE(adresseAutorisee(ok)) << ok;
  for (const std::string refus :
       {""s, "https://wa.me"s, "https://wa.me.evil/"s, "https://wa.me@evil.example/"s, "HTTPS://wa.me/1"s,
        "https://WA.ME/1"s, "Https://wa.me/1"s, "http://wa.me/1"s, " https://wa.me/1"s,
        "javascript:alert(1)//https://wa.me/"s, "https://api.whatsapp.com/send?phone=1"s, "file:///etc/passwd"s,
        "https://wa.me\\1"s, "https:\\\\wa.me/1"s, "https://wa.m\0e/"s})
    EXPECT_FALSE(adresseAutorisee(refus)) << refus;
}
