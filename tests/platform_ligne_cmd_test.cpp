// The command line that hands a target to cmd /C start: hostile names never reach cmd's parser.
#include <gtest/gtest.h>

#include "platform/ligne_cmd.hpp"

using korval::platform::ligneStart;

TEST(LigneCmd, LaCibleVoyageDansUneVariableJamaisDansLaLigne) {
  const auto l = ligneStart("C:\\Windows\\system32\\cmd.exe", "C:\\Users\\Aïcha\\Documents\\x.pdf");
  ASSERT_TRUE(l);
  EXPECT_EQ(l->ligne, "\"C:\\Windows\\system32\\cmd.exe\" /V:OFF /C start \"\" \"%KORVAL_CIBLE%\"");
  EXPECT_EQ(l->cible, "C:\\Users\\Aïcha\\Documents\\x.pdf");
}

TEST(LigneCmd, LesNomsHostilesSontPortesTelsQuelsOuRefuses) {
  // Carried verbatim in the variable: inside quotes cmd reads them as plain characters, and it never
  // expands % or ! found in a variable's value.
  for (const char* porte : {"a & calc.exe", "x | del *", "%PATH%.pdf", "!COMSPEC!", "a^b(c)<d>e.pdf",
                            "https://wa.me/221?text=Bonjour%20%26%20merci!", "\\\\serveur\\partage\\f.pdf"}) {
    const auto l = ligneStart("cmd", porte);
    ASSERT_TRUE(l) << porte;
    EXPECT_EQ(l->cible, porte);
    EXPECT_EQ(l->ligne.find(porte), std::string::npos) << porte;
  }
  // A quote would end the quoting; a line break would end the command.
  for (const char* refuse : {"", "a\" & calc & \"b", "a\r\nb", "a\nb", "tab\there", "\x7f"})
    EXPECT_FALSE(ligneStart("cmd", refuse)) << refuse;
  EXPECT_FALSE(ligneStart("c\"md", "x"));
}
