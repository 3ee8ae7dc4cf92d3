#pragma once
// Windows speaks UTF-16; the host speaks UTF-8. Every call into the system goes through these conversions, so a
// profile folder or a user name with accents (C:\Users\Aïcha) reaches the disk intact. Windows only.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korval::platform {

std::wstring versUtf16(std::string_view utf8);
std::string versUtf8(std::wstring_view utf16);

// A UTF-8 path: std::filesystem::path(std::string) would read it in the ANSI code page.
std::filesystem::path cheminUtf8(std::string_view utf8);

// An environment variable in its wide form, as UTF-8; nullopt when it is not set.
std::optional<std::string> variableEnvironnement(const char* nom);

// The system's message for a Win32 or Winsock error code, as UTF-8 on one line.
std::string messageSysteme(unsigned long code);

// Winsock is started once per process, before the first socket.
void demarrerWinsock();

}  // namespace korval::platform
