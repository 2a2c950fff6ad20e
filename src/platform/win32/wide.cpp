/*
 * Converts text between UTF-8 and UTF-16 and turns system error codes into readable words. Both
 * conversions call the system twice, first for the length and then to fill a string of that size;
 * system_message passes its text through utf8.
 */
#include "platform/win32/wide.h"

namespace pelora {

std::wstring wide(std::string_view utf8_text) {
    // The system calls reject a length of 0, so empty text is answered here.
    if (utf8_text.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8_text.data(), static_cast<int>(utf8_text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8_text.data(), static_cast<int>(utf8_text.size()), out.data(), n);
    return out;
}

std::string utf8(std::wstring_view wide_text) {
    if (wide_text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, wide_text.data(), static_cast<int>(wide_text.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide_text.data(), static_cast<int>(wide_text.size()), out.data(), n, nullptr,
                            nullptr);
    return out;
}

std::string system_message(DWORD error) {
    wchar_t* text = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // A code without a system text still gives a message, such as "error 12345".
    std::string out = n > 0 && text ? utf8(std::wstring_view(text, n)) : "error " + std::to_string(error);
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text, which must be released
    // with LocalFree.
    if (text) LocalFree(text);
    while (!out.empty() && (out.back() == '\r' || out.back() == '\n' || out.back() == '.' || out.back() == ' '))
        out.pop_back();
    return out;
}

}  // namespace pelora
