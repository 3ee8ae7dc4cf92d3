#pragma once
// The command line that asks Windows' command interpreter to open a target with its default program:
//   cmd /V:OFF /C start "" "%KORVAL_CIBLE%"      with KORVAL_CIBLE=<target> in the child's environment.
// cmd re-reads its whole command line: inside double quotes it still expands %NAME% and, with delayed expansion,
// !NAME!; outside them & | < > ^ ( ) chain or redirect commands. The target therefore never appears in the line:
// it travels in a variable, whose value cmd expands once and never re-reads for % or !, inside quotes where the
// separators are plain characters. What quotes cannot hold is refused: a double quote (it would end the quoting)
// and control characters (a line break ends the command). Pure, so it is checked on every platform.
#include <optional>
#include <string>
#include <string_view>

namespace korval::platform {

inline constexpr std::string_view kVariableCible = "KORVAL_CIBLE";

struct LigneStart {
  std::string ligne;  // UTF-8, for CreateProcess
  std::string cible;  // the value of kVariableCible
};

// nullopt when the target is empty or holds a character that quotes cannot carry.
std::optional<LigneStart> ligneStart(std::string_view programme, std::string_view cible);

}  // namespace korval::platform
