// The menu's folder on Windows: the programs' own.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/program_folder.h"
#include "platform/win32/wide.h"

namespace pelora {

// On Windows the programs work in their own folder, where the zip was
// unpacked (the README asks for a folder the user may write to).
bool enter_menu_folder(std::string& error) {
    std::string folder = program_folder();
    if (folder.empty()) {
        error = "the program's own folder is not known";
        return false;
    }
    if (!SetCurrentDirectoryW(wide(folder).c_str())) {
        error = folder + " cannot be entered: " + system_message(GetLastError());
        return false;
    }
    return true;
}

}  // namespace pelora
