// Windows variant of ouvrir_posix.cpp: cmd /C start "" <target>, no console window, no waiting. How the target is
// kept out of cmd's parsing is explained in ligne_cmd.hpp.
#include <windows.h>

#include <vector>

#include "platform/ligne_cmd.hpp"
#include "platform/ouvrir.hpp"
#include "platform/texte_win.hpp"

namespace korval::platform {

namespace {
// This process's environment without any previous value of the variable, plus NAME=value; double-NUL ended.
std::vector<wchar_t> environnementAvec(std::wstring_view nom, std::wstring_view valeur) {
  std::vector<wchar_t> bloc;
  if (wchar_t* env = GetEnvironmentStringsW()) {
    for (const wchar_t* p = env; *p; p += wcslen(p) + 1) {
      const std::wstring_view entree(p);
      const bool meme = entree.size() > nom.size() && entree[nom.size()] == L'=' &&
                        CompareStringOrdinal(entree.data(), static_cast<int>(nom.size()), nom.data(),
                                             static_cast<int>(nom.size()), TRUE) == CSTR_EQUAL;
      if (!meme) bloc.insert(bloc.end(), entree.begin(), entree.end() + 1);
    }
    FreeEnvironmentStringsW(env);
  }
  bloc.insert(bloc.end(), nom.begin(), nom.end());
  bloc.push_back(L'=');
  bloc.insert(bloc.end(), valeur.begin(), valeur.end());
  bloc.push_back(L'\0');
  bloc.push_back(L'\0');
  return bloc;
}
}  // namespace

std::optional<std::string> ouvrirAvecProgramme(const std::string& programme, const std::string& cible) {
  const auto l = ligneStart(programme, cible);
  if (!l) return std::string("nom ou adresse contenant un caractère interdit (guillemet ou caractère de contrôle)");
  std::wstring ligne = versUtf16(l->ligne);
  auto environnement = environnementAvec(versUtf16(kVariableCible), versUtf16(l->cible));
  STARTUPINFOW demarrage{};
  demarrage.cb = sizeof demarrage;
  PROCESS_INFORMATION processus{};
  if (!CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT,
                      environnement.data(), nullptr, &demarrage, &processus))
    return messageSysteme(GetLastError());
  // No zombie on Windows; closing both handles is all the bookkeeping there is.
  CloseHandle(processus.hThread);
  CloseHandle(processus.hProcess);
  return std::nullopt;
}

std::optional<std::string> ouvrirAvecProgrammeParDefaut(const std::string& cible) {
  // The system's own interpreter by its full path: a cmd.exe planted in the current folder is never the one run.
  wchar_t systeme[MAX_PATH];
  const UINT n = GetSystemDirectoryW(systeme, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return messageSysteme(GetLastError());
  return ouvrirAvecProgramme(versUtf8(std::wstring_view(systeme, n)) + "\\cmd.exe", cible);
}

}  // namespace korval::platform
