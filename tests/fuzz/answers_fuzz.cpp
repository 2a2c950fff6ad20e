// The timer tick fed arbitrary bytes as the radio's answers: before, at and
// after first contact, nothing but the script's bytes on the line. Whatever
// arrives, every write is one well-formed command, and no garbled answer
// reaches the band records that the memory file keeps.
#include "fuzz_target.h"
#include "support/fuzz_script.h"

using namespace pelora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testing::Scenario s(21, testing::FileStore::memory);
    fuzz::Harness harness(s);
    testing::run_script(s, fuzz::as_text(data, size), {false});
    if (s.file_exists("savmem.dat")) fuzz::check_memory_file_records(s.read_file("savmem.dat"));
    return 0;
}
