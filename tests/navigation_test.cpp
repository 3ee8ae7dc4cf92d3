// The window's one origin holds every user's data: only addresses of that origin (and the blank pages of print
// frames) load in it; everything else goes to the link rules. Both web views keep to the same rule.
#include <gtest/gtest.h>

#include <string_view>

#include "shell/pages.hpp"

using korval::shell::decisionNavigation;
using korval::shell::Navigation;

TEST(NavigationFenetre, SeuleLOrigineDeLaFenetreSeCharge) {
  struct Cas {
    std::string_view uri, origine;
    Navigation attendue;
  };
  constexpr std::string_view gtk = "korval://localhost", webview2 = "https://korval.localhost";
  const Cas cas[] = {
      {"korval://localhost", gtk, Navigation::Autorisee},
      {"korval://localhost/index.html", gtk, Navigation::Autorisee},
      {"korval://localhost?x=1", gtk, Navigation::Autorisee},
      {"korval://localhost#module", gtk, Navigation::Autorisee},
      {"about:blank", gtk, Navigation::Autorisee},
      {"about:srcdoc", webview2, Navigation::Autorisee},
      {"korval://localhost.evil/", gtk, Navigation::Externe},
      {"korval://localhostx", gtk, Navigation::Externe},
      {"https://wa.me/242060000000", gtk, Navigation::Externe},
      {"https://korval.localhost/index.html", gtk, Navigation::Externe},
      {"https://korval.localhost/index.html", webview2, Navigation::Autorisee},
      {"https://korval.localhost.evil/", webview2, Navigation::Externe},
      {"korval://localhost/index.html", webview2, Navigation::Externe},
      {"", gtk, Navigation::Externe},
  };
  for (const auto& c : cas) EXPECT_EQ(decisionNavigation(c.uri, c.origine), c.attendue) << c.uri << " / " << c.origine;
}
