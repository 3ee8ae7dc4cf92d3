#include "shell/rendu.hpp"

#include <gtest/gtest.h>

using korval::shell::compositionMaterielle;

TEST(Rendu, CompositionSurLeGpuSeulementQuandIlEnExisteUnQueMesaUtilisera) {
  struct Cas {
    const char* libgl;
    bool noeud;
    bool attendu;
  };
  const Cas cas[] = {
      {nullptr, true, true}, {nullptr, false, false},  // no GPU node: software GL would do the compositing
      {"1", true, false},    {"true", true, false},   {"yes", true, false}, {"0", true, true},
      {"FALSE", true, true}, {"no", true, true},      {"f", true, true},    {"0", false, false},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(compositionMaterielle(c.libgl, c.noeud), c.attendu)
        << "LIBGL_ALWAYS_SOFTWARE=" << (c.libgl ? c.libgl : "(absent)") << " noeud=" << c.noeud;
  }
}
