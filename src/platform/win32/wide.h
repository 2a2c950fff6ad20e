// Texts cross into Windows as UTF-16: every name the programs hand the
// system (files, ports, the window's texts) is UTF-8 inside them and is
// given to the wide-character ("W") calls, so a folder named outside the
// ANSI code page (Cyrillic, Greek, CJK) works as any other.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

namespace pelora {

std::wstring wide(std::string_view utf8_text);
std::string utf8(std::wstring_view wide_text);
// The system's words for an error code, in UTF-8, without the final full stop.
std::string system_message(DWORD error);

}  // namespace pelora
