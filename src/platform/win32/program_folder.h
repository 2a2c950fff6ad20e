// The folder of the running .exe, where the zip puts the programs and
// their clips.
#pragma once

#include <string>

namespace pelora {

// The folder with a trailing "\", in UTF-8; empty when it is not known.
std::string program_folder();

}  // namespace pelora
