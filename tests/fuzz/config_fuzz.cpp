// The configuration reader: any pelora.cfg. The panel starts, meets the
// radio when the file names its port, goes through the keys whose work
// depends on the configuration, and shuts down; every write is one
// well-formed command.
#include "fuzz_target.h"
#include "keys/vk.h"

using namespace pelora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testing::Scenario s(21, testing::FileStore::memory);
    fuzz::Harness harness(s);
    s.write_file("pelora.cfg", std::string(fuzz::as_text(data, size)));
    if (!s.start(false)) fuzz::failure("a pelora.cfg in memory could not be read");
    s.connect();
    // Power to its top, the tune key twice (tuner mode, SWR speech), band
    // steps past both ends (top band), mic gain.
    for (int key : std::initializer_list<int>{'P', vk::up, vk::up, 'T', 'S', 'T', 'B', vk::up, vk::up, vk::down, vk::down, vk::down, vk::f11,
                    vk::up, 'F'})
        s.key(key);
    s.run_for(500);
    s.close_request();
    s.shutdown();
    return 0;
}
