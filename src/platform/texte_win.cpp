#include "platform/texte_win.hpp"

#include <windows.h>
#include <winsock2.h>

#include <mutex>

namespace korval::platform {

std::wstring versUtf16(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring r(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), r.data(), n);
  return r;
}

std::string versUtf8(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  // Lone surrogates become U+FFFD: "characters that cannot be represented are replaced".
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
  std::string r(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), r.data(), n, nullptr, nullptr);
  return r;
}

std::filesystem::path cheminUtf8(std::string_view utf8) { return std::filesystem::path(versUtf16(utf8)); }

std::optional<std::string> variableEnvironnement(const char* nom) {
  const std::wstring nomLarge = versUtf16(nom);
  SetLastError(ERROR_SUCCESS);
  const DWORD taille = GetEnvironmentVariableW(nomLarge.c_str(), nullptr, 0);
  if (taille == 0) {
    // 0 is both "unset" and "set to the empty text"; only the error code tells them apart.
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
  }
  std::wstring v(taille, L'\0');
  v.resize(GetEnvironmentVariableW(nomLarge.c_str(), v.data(), taille));
  return versUtf8(v);
}

std::string messageSysteme(unsigned long code) {
  wchar_t* tampon = nullptr;
  const DWORD n =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&tampon), 0, nullptr);
  std::wstring w = tampon && n ? std::wstring(tampon, n) : L"erreur système " + std::to_wstring(code);
  if (tampon) LocalFree(tampon);
  while (!w.empty() && (w.back() == L'\r' || w.back() == L'\n' || w.back() == L' ' || w.back() == L'.')) w.pop_back();
  return versUtf8(w);
}

void demarrerWinsock() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    WSADATA donnees;
    WSAStartup(MAKEWORD(2, 2), &donnees);  // never cleaned up: sockets live as long as the process
  });
}

}  // namespace korval::platform
