// Key sequences against the simulated radio, with arbitrary bytes, half
// answers, echoes and power cuts on the line: every write is one
// well-formed command, and the memory file holds only well-formed records.
#include "fuzz_target.h"
#include "support/fuzz_script.h"

using namespace pelora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testing::Scenario s(21, testing::FileStore::memory);
    fuzz::Harness harness(s);
    testing::run_script(s, fuzz::as_text(data, size), {true});
    if (s.file_exists("savmem.dat")) fuzz::check_memory_file_records(s.read_file("savmem.dat"));
    return 0;
}
