// Windows variant (built where a Windows toolchain exists): cmd /C start "" <target>, no console window, no
// waiting. The command interpreter re-reads its command line, so the target is always quoted and a target that
// holds a double quote (never a sanitised path, never an address built by the interface) is refused rather than
// handed to cmd, where it could end the quoting and add commands.
#include <windows.h>

#include "platform/ouvrir.hpp"

namespace korval::platform {

namespace {
std::wstring large(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring r(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), r.data(), n);
  return r;
}

std::string texteErreurSysteme(DWORD code) {
  wchar_t* tampon = nullptr;
  const DWORD n =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&tampon), 0, nullptr);
  std::wstring w(tampon ? std::wstring(tampon, n) : L"erreur " + std::to_wstring(code));
  if (tampon) LocalFree(tampon);
  while (!w.empty() && (w.back() == L'\r' || w.back() == L'\n' || w.back() == L' ')) w.pop_back();
  const int m = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string r(static_cast<std::size_t>(m), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), r.data(), m, nullptr, nullptr);
  return r;
}

// The usual argument rules: backslashes are literal except before a quote, where they are doubled (a trailing
// run is doubled because the closing quote follows).
std::wstring citer(const std::wstring& arg) {
  std::wstring r = L"\"";
  std::size_t barres = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++barres;
      continue;
    }
    r.append(barres, L'\\');
    barres = 0;
    r += c;
  }
  r.append(barres * 2, L'\\');
  r += L'"';
  return r;
}
}  // namespace

std::optional<std::string> ouvrirAvecProgramme(const std::string& programme, const std::string& cible) {
  if (cible.find('"') != std::string::npos) return std::string("nom ou adresse contenant un guillemet");
  std::wstring ligne = citer(large(programme)) + L" /C start \"\" " + citer(large(cible));
  STARTUPINFOW demarrage{};
  demarrage.cb = sizeof demarrage;
  PROCESS_INFORMATION processus{};
  if (!CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &demarrage,
                      &processus))
    return texteErreurSysteme(GetLastError());
  // No zombie on Windows; closing both handles is all the bookkeeping there is.
  CloseHandle(processus.hThread);
  CloseHandle(processus.hProcess);
  return std::nullopt;
}

std::optional<std::string> ouvrirAvecProgrammeParDefaut(const std::string& cible) {
  return ouvrirAvecProgramme("cmd", cible);
}

}  // namespace korval::platform
