// The network control port: whatever a client sends, cut into pieces of
// any size, reaches the request parser and the panel against the simulated
// radio. Every write to the radio is one well-formed command, every answer
// to a request ends its last line, and the panel stays connected.
// Input: a byte giving the piece length (1 + byte % 64), then the bytes the
// client sends.
#include "control/control_port.h"
#include "control/rigctl_protocol.h"
#include "fuzz_target.h"

using namespace pelora;

namespace {

void check_parser(std::string_view stream) {
    RigctlSession session;
    while (!stream.empty()) {
        rigctl::Parsed next = rigctl::parse_next(stream, session);
        if (!next.complete) break;
        if (next.length == 0 || next.length > stream.size()) fuzz::failure("a command took no byte or too many");
        session = next.session;
        std::string answer = rigctl::format_answer(next.request, rigctl::Answer{rigctl::kInvalid, {}, {}}, session);
        if (next.request.command != rigctl::Command::none && (answer.empty() || answer.back() != '\n'))
            fuzz::failure("the error answer to \"" + std::string(stream.substr(0, next.length)) +
                          "\" does not end its line");
        stream.remove_prefix(next.length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in = fuzz::as_text(data, size);
    if (in.empty()) return 0;
    std::size_t piece = 1 + static_cast<unsigned char>(in[0]) % 64;
    std::string_view stream = in.substr(1);
    check_parser(stream);

    testing::Scenario s(21, testing::FileStore::memory);
    fuzz::Harness harness(s);
    std::vector<std::string> config = testing::default_config();
    config.push_back("rigctl=4532");
    s.write_config(config);
    s.start();
    s.connect();
    testing::FakeClient client = s.network.connect();
    s.network_event();
    std::string answers;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        client.send(stream.substr(at, piece));
        s.network_event();
        s.run_for(25);
        answers += client.take();
    }
    s.run_for(500);
    answers += client.take();
    if (s.panel.link.connected != 1) fuzz::failure("the panel lost the radio");
    if (!answers.empty() && answers.back() != '\n' && !client.closed_by_panel())
        fuzz::failure("the last answer does not end its line");
    client.close();
    s.network_event();
    s.close_request();
    s.shutdown();
    return 0;
}
