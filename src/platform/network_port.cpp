/*
 * Carries a serial port's reads and writes over a TCP connection, as plain bytes or through telnet
 * with RFC 2217 line settings. No thread runs here: opening, waiting, read and write call advance,
 * which moves the connection on, takes what arrived, sends what is queued and checks the
 * deadlines. A raw bridge goes from connecting straight to up; the other kind passes
 * awaiting_offer and, once a line is asked for, setting_line. Bytes written before up wait in
 * held_, and arriving data must pass the echo test before it reaches received_, where reads find
 * it.
 */
#include "platform/network_port.h"

#include <algorithm>

#include "platform/speech_wait.h"

namespace pelora {

namespace {

// One bit per RFC 2217 setting the bridge has still to confirm.
constexpr unsigned bit(unsigned char command) { return 1u << command; }
// A bit is cleared by each matching answer; zero in answers_due_ means the whole line is
// confirmed.
constexpr unsigned kAllSettings = bit(telnet::SET_BAUDRATE) | bit(telnet::SET_DATASIZE) |
                                  bit(telnet::SET_PARITY) | bit(telnet::SET_STOPSIZE);
// A wait for bytes is cut into slices this long, so that the connection
// and its deadlines move on meanwhile.
constexpr int kWaitSliceMs = 20;

unsigned char parity_code(Parity parity) {
    switch (parity) {
    case Parity::odd: return telnet::PARITY_ODD;
    case Parity::even: return telnet::PARITY_EVEN;
    case Parity::none: break;
    }
    return telnet::PARITY_NONE;
}

// 4800, 8, none and 2 give "4800 baud 8N2".
std::string line_text(int baud, int data_bits, Parity parity, int stop_bits) {
    const char* p = parity == Parity::odd ? "O" : parity == Parity::even ? "E" : "N";
    return std::to_string(baud) + " baud " + std::to_string(data_bits) + p + std::to_string(stop_bits);
}

// The far end's words as one line: control bytes turned into blanks,
// blanks run together, the ends trimmed.
std::string one_line(std::string_view words) {
    // A blank is added only after a character that is not one, so leading blanks never get in:
    // "\r\nBusy\t now\r\n" becomes "Busy now".
    std::string out;
    for (char c : words) {
        auto b = static_cast<unsigned char>(c);
        bool blank = b < 0x20 || b >= 0x7F || c == ' ';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

// Nothing connects until open. The deadlines in this class are measured with the clock passed in.
NetworkPort::NetworkPort(NetworkAddress address, std::unique_ptr<ClientSocket> socket, Now now)
    : address_(std::move(address)), socket_(std::move(socket)), now_(std::move(now)) {}

std::string NetworkPort::device_name(int) const { return network_address_text(address_); }

// True says only that the attempt has begun. Even a failure in the advance below shows through the
// state and fault_, and opening() tells when the attempt has ended.
bool NetworkPort::open(int) {
    close();
    fault_ = PortFault::none;
    detail_.clear();
    if (!socket_ || address_.host.empty() || address_.port < 1 || address_.port > 65535) {
        fault_ = PortFault::host_not_found;
        detail_ = "no host and TCP port";
        return false;
    }
    timeouts_ = ReadTimeouts::immediate();
    // The line and all that was learned of the last far end are forgotten, so set_line is needed
    // again after each open and the echo test starts afresh.
    line_.reset();
    decoder_.reset();
    answered_.clear();
    option_answers_.clear();
    com_port_asked_ = false;
    answers_due_ = 0;
    held_.clear();
    outgoing_.clear();
    received_.clear();
    bridge_words_.clear();
    radio_spoke_ = false;
    sent_first_.clear();
    first_answer_.clear();
    echo_ruled_out_ = false;
    socket_->connect(address_.host, address_.port);
    state_ = State::connecting;
    step_started_ = now_();
    advance();
    return true;
}

// Refused while closed, since open would put the immediate timeouts back anyway.
bool NetworkPort::set_read_timeouts(const ReadTimeouts& timeouts) {
    if (state_ == State::closed) return false;
    timeouts_ = timeouts;
    return true;
}

bool NetworkPort::set_line(int baud, int data_bits, Parity parity, int stop_bits) {
    if (state_ == State::closed) return false;
    if (data_bits < 5 || data_bits > 8 || (stop_bits != 1 && stop_bits != 2)) return false;
    // This fault is recorded without ending the connection, unlike a setting the bridge refuses,
    // which goes through fail.
    if (baud <= 0) {
        fault_ = PortFault::unsupported_speed;
        detail_ = std::to_string(baud) + " baud";
        return false;
    }
    // On a raw port the line is the bridge's own: there is nothing to set.
    if (address_.bridge == Bridge::raw) return true;
    line_ = Line{baud, data_bits, parity, stop_bits};
    // Set now when the bridge is ready for it, else once it asks.
    if (state_ == State::up || state_ == State::setting_line) send_line_settings();
    // True means the request was taken. A bridge that refuses it or stays silent shows later, as
    // unsupported_speed.
    return true;
}

// Needs line_ to be set. Called on a port that is up, it takes the state back to setting_line, so
// writes collect in held_ until the four settings are confirmed.
void NetworkPort::send_line_settings() {
    const Line& l = *line_;
    std::string settings = telnet::com_port_command(telnet::SET_BAUDRATE, telnet::baud_value(static_cast<std::uint32_t>(l.baud)));
    settings += telnet::com_port_command(telnet::SET_DATASIZE, std::string(1, static_cast<char>(l.data_bits)));
    settings += telnet::com_port_command(telnet::SET_PARITY, std::string(1, static_cast<char>(parity_code(l.parity))));
    settings += telnet::com_port_command(
        telnet::SET_STOPSIZE, std::string(1, static_cast<char>(l.stop_bits == 2 ? telnet::STOPSIZE_2 : telnet::STOPSIZE_1)));
    send(settings);
    answers_due_ = kAllSettings;
    state_ = State::setting_line;
    step_started_ = now_();
}

void NetworkPort::advance() {
    if (state_ == State::connecting) {
        switch (socket_->progress(0)) {
        case ClientSocket::Step::working:
            return;
        case ClientSocket::Step::failed:
            fail(socket_->fault(), socket_->fault_text());
            return;
        case ClientSocket::Step::connected:
            // The offer gets its full time from here, however long the connect took. An RFC 2217
            // bridge has to speak first: nothing is sent to it until its DO COM-PORT-OPTION
            // arrives.
            step_started_ = now_();
            if (address_.bridge == Bridge::raw)
                go_up();
            else
                state_ = State::awaiting_offer;
            break;
        }
    }
    if (state_ == State::closed) return;
    // Arrived bytes are taken before the deadlines are tested, so an answer already received still
    // counts when advance is called late. The tests below look at the state again because taking
    // or sending may have changed it.
    take_incoming();
    flush();
    if (state_ == State::awaiting_offer && ms_since(step_started_) >= kOfferLimitMs)
        fail(PortFault::not_a_bridge, "no IAC DO COM-PORT-OPTION within " + std::to_string(kOfferLimitMs / 1000) + " s");
    // The four settings share one deadline; a single confirmation does not extend it.
    if (state_ == State::setting_line && ms_since(step_started_) >= kSettingsLimitMs) {
        const Line& l = *line_;
        fail(PortFault::unsupported_speed,
             "the bridge did not confirm " + line_text(l.baud, l.data_bits, l.parity, l.stop_bits));
    }
}

void NetworkPort::take_incoming() {
    // The state is tested on each round because a handler below may fail the port.
    while (state_ != State::closed) {
        std::string bytes = socket_->receive(4096);
        if (bytes.empty()) {
            // An empty receive usually means nothing has come yet; only closed() tells a hang-up.
            if (socket_->closed()) hang_up_seen();
            return;
        }
        telnet::Received got;
        if (address_.bridge == Bridge::rfc2217)
            decoder_.feed(bytes, got);
        else
            got.data = std::move(bytes);
        // Options and answers go before data, so data that shares a chunk with the last
        // confirmation finds the port already up and reaches the reader.
        for (const telnet::OptionCommand& command : got.options) on_option(command);
        for (const std::string& sub : got.subnegotiations) on_answer(telnet::com_port_answer(sub));
        if (!got.data.empty()) take_data(got.data);
    }
}

void NetworkPort::take_data(const std::string& data) {
    // Until the radio has said something whole, these may be the bridge's
    // words; before the line is up they can be nothing else.
    if (!radio_spoke_ && bridge_words_.size() < kMaxBridgeWords)
        bridge_words_ += data.substr(0, kMaxBridgeWords - bridge_words_.size());
    // Data that comes while the line is not up serves only as bridge words and is not given to a
    // reader.
    if (state_ != State::up) return;
    std::string bytes = data;
    if (!echo_ruled_out_) {
        first_answer_ += data;
        if (!echo_or_not()) return;
        if (state_ == State::closed) return;
        // Everything held during the echo test is released at once, this chunk included, so the
        // reader gets the bytes complete and in order.
        bytes = std::move(first_answer_);
        first_answer_.clear();
    }
    // A complete command from the radio makes a later hang-up count as a lost line instead of a
    // bridge that turned the connection away.
    if (bytes.find(';') != std::string::npos) radio_spoke_ = true;
    // The min keeps the unsigned subtraction from wrapping. When room runs out the older bytes
    // stay and the rest of the new ones are dropped.
    std::size_t room = kMaxWaiting - std::min(kMaxWaiting, received_.size());
    received_ += bytes.substr(0, room);
}

// The first bytes back are held until they tell an echo from a radio:
// false while they cannot tell yet. A byte that differs from what was sent
// rules the echo out. The echo must return the first command when that is
// a bare query ("FA;": no radio answers with that), else the first two (a
// radio may answer a query with the text of the command that set it).
bool NetworkPort::echo_or_not() {
    std::size_t n = first_answer_.size();
    // More bytes back than were sent cannot be an echo, so data that comes before anything was
    // sent rules it out at once.
    bool same = n <= sent_first_.size() && sent_first_.compare(0, n, first_answer_) == 0;
    // sent_first_ holds no more than kMaxBridgeWords bytes, so past that length there is nothing
    // left to compare.
    if (!same || n >= kMaxBridgeWords) {
        echo_ruled_out_ = true;
        return true;
    }
    std::size_t first_end = sent_first_.find(';');
    if (first_end == std::string::npos) return false;
    bool bare_query = sent_first_.find_first_of("0123456789") > first_end;
    // After "FA;" the span is 3. After "FA014074000;FA;" a digit comes before the first ";", so
    // the span runs to the second one and is 15. With no second ";" yet, npos + 1 wraps to 0,
    // which means it cannot tell.
    std::size_t span = bare_query ? first_end + 1 : sent_first_.find(';', first_end + 1) + 1;
    if (span == 0 || n < span) return false;
    // This also returns true, as the question is settled; take_data tells the two outcomes apart
    // by the closed state.
    fail(PortFault::echoes, "\"" + one_line(first_answer_.substr(0, span)) + "\" came back");
    return true;
}

void NetworkPort::note_sent(std::string_view data) {
    if (sent_first_.size() < kMaxBridgeWords) sent_first_ += data.substr(0, kMaxBridgeWords - sent_first_.size());
}

void NetworkPort::on_option(const telnet::OptionCommand& command) {
    std::string answer = telnet::answer_to(command);
    // Each pair of verb and option is answered once per connection, so two ends that confirm each
    // other's confirmations cannot go on for ever.
    if (answer.empty() || !answered_.insert({command.verb, command.option}).second) return;
    if (com_port_asked_) {
        send(answer);
    } else {
        option_answers_ += answer;
    }
    // The answer to this DO was itself added to option_answers_ just above, because
    // com_port_asked_ was still false; it therefore leaves before any line setting.
    if (command.verb == telnet::DO && command.option == telnet::COM_PORT && !com_port_asked_) {
        com_port_asked_ = true;
        send(std::move(option_answers_));
        option_answers_.clear();
        // The send may have failed and closed the port, which must not be brought up again.
        if (state_ != State::awaiting_offer) return;
        // With no line asked for, the port goes up on the bridge's own settings; a later set_line
        // can still change them.
        if (line_)
            send_line_settings();
        else
            go_up();
    }
}

void NetworkPort::on_answer(const telnet::ComPortAnswer& answer) {
    // Repeated answers and ones nobody is waiting for are ignored, so they can neither fail the
    // port nor bring it up.
    if (answer.command == 0 || !line_ || (answers_due_ & bit(answer.command)) == 0) return;
    const Line& l = *line_;
    std::uint32_t wanted = 0;
    switch (answer.command) {
    case telnet::SET_BAUDRATE: wanted = static_cast<std::uint32_t>(l.baud); break;
    case telnet::SET_DATASIZE: wanted = static_cast<std::uint32_t>(l.data_bits); break;
    case telnet::SET_PARITY: wanted = parity_code(l.parity); break;
    case telnet::SET_STOPSIZE: wanted = l.stop_bits == 2 ? telnet::STOPSIZE_2 : telnet::STOPSIZE_1; break;
    default: return;
    }
    // Asked for 4800 and answered 9600, the port fails here instead of running at a speed the
    // radio does not share.
    if (answer.value != wanted) {
        fail(PortFault::unsupported_speed, "the bridge set " + std::to_string(answer.value) + " where " +
                                               line_text(l.baud, l.data_bits, l.parity, l.stop_bits) + " was asked");
        return;
    }
    // The answers may come in any order; the last one outstanding brings the port up.
    answers_due_ &= ~bit(answer.command);
    if (answers_due_ == 0 && state_ == State::setting_line) go_up();
}

void NetworkPort::go_up() {
    // Set before the send, since a failing send closes the port and that state has to stand.
    state_ = State::up;
    std::string held = std::move(held_);
    held_.clear();
    // Held bytes were not noted when written; they count as sent only now, ahead of later writes.
    note_sent(held);
    if (!held.empty()) send(address_.bridge == Bridge::rfc2217 ? telnet::escape(held) : held);
}

void NetworkPort::hang_up_seen() {
    // A hang-up after the radio has answered is a line lost; before, the
    // bridge turned the connection away (its device busy or missing), or
    // it is not what line 1 says it is.
    if (state_ == State::up && radio_spoke_) {
        fail(PortFault::lost, "the far end closed the connection");
        return;
    }
    std::string words = one_line(bridge_words_);
    // This bridge has proved itself by its negotiation, so a silent end is a lost line. A raw one
    // has proved nothing and falls through to bridge_closed, with whatever words it sent.
    if (state_ == State::up && address_.bridge == Bridge::rfc2217 && words.empty()) {
        fail(PortFault::lost, "the far end closed the connection");
        return;
    }
    fail(PortFault::bridge_closed, words);
}

// The one way a running port ends with a fault. Queued and unread bytes are dropped, while fault_
// and detail_ stay for the caller until the next open.
void NetworkPort::fail(PortFault reason, std::string detail) {
    socket_->close();
    state_ = State::closed;
    fault_ = reason;
    detail_ = std::move(detail);
    held_.clear();
    outgoing_.clear();
    received_.clear();
}

void NetworkPort::send(std::string bytes) {
    // New bytes join the end of the queue, so they cannot overtake what the socket has not yet
    // taken.
    outgoing_ += bytes;
    flush();
}

void NetworkPort::flush() {
    if (outgoing_.empty() || state_ == State::closed || state_ == State::connecting) return;
    int sent = socket_->send(outgoing_);
    if (sent < 0) {
        hang_up_seen();
        return;
    }
    // The socket may take only part; the rest stays queued for the next advance.
    outgoing_.erase(0, static_cast<std::size_t>(sent));
}

// Must be called repeatedly, as each call moves the attempt on. False means up or failed. It can
// turn true again when set_line renegotiates a port that was up.
bool NetworkPort::opening() {
    if (state_ == State::closed) return false;
    wait_for_speech();
    advance();
    return state_ != State::closed && state_ != State::up;
}

int NetworkPort::waiting() {
    if (state_ == State::closed) return 0;
    wait_for_speech();
    advance();
    // The cap of 1048576 keeps the count within an int.
    return static_cast<int>(std::min<std::size_t>(received_.size(), 1 << 20));
}

// max_bytes must not be negative, as the cast would make it huge; both callers pass at least 1.
std::string NetworkPort::take(int max_bytes) {
    std::size_t n = std::min(received_.size(), static_cast<std::size_t>(max_bytes));
    std::string bytes = received_.substr(0, n);
    received_.erase(0, n);
    return bytes;
}

std::string NetworkPort::read(int max_bytes) {
    if (state_ == State::closed || max_bytes <= 0) return "";
    wait_for_speech();
    if (!timeouts_.no_wait) return read_waiting(max_bytes);
    advance();
    return take(max_bytes);
}

// The serial port's rules: the read ends when max_bytes have arrived, when
// the interval passes after a byte without another, or when per_byte * max
// + constant ms have passed in all.
std::string NetworkPort::read_waiting(int max_bytes) {
    const ReadTimeouts& t = timeouts_;
    const Clock::time_point start = now_();
    // With 10 ms a byte, 100 ms constant and 5 bytes asked for, the limit is 150 ms. A total of 0
    // sets no overall limit.
    const long long total_ms = static_cast<long long>(t.per_byte_ms) * max_bytes + t.constant_ms;
    Clock::time_point last_byte{};
    std::string bytes;
    while (static_cast<int>(bytes.size()) < max_bytes) {
        advance();
        std::string got = take(max_bytes - static_cast<int>(bytes.size()));
        if (!got.empty()) {
            bytes += got;
            last_byte = now_();
            // Goes round without testing the time, so bytes already here are returned even when a
            // limit has passed.
            continue;
        }
        // Bytes gathered before the connection ended are still returned.
        if (state_ == State::closed) break;
        long long wait_ms = kWaitSliceMs;
        if (total_ms > 0) wait_ms = std::min<long long>(wait_ms, total_ms - ms_since(start));
        // The interval runs only after a first byte: with 50 ms allowed and 45 gone, the wait is 5
        // ms; at 50 it is 0 and the read ends.
        if (t.interval_ms > 0 && !bytes.empty()) wait_ms = std::min<long long>(wait_ms, t.interval_ms - ms_since(last_byte));
        if (wait_ms <= 0) break;
        socket_->wait_readable(static_cast<int>(wait_ms));
    }
    return bytes;
}

// True means the bytes were accepted, held or queued, not that they have arrived.
bool NetworkPort::write(std::string_view bytes) {
    if (state_ == State::closed) return false;
    wait_for_speech();
    advance();
    if (state_ == State::closed) return false;
    if (state_ != State::up) {
        // A write that does not fit is refused whole, so no command is held in part.
        if (held_.size() + bytes.size() > kMaxHeld) return false;
        held_ += bytes;
        return true;
    }
    // Noted before escaping, because what comes back is compared after the decoder has removed the
    // telnet coding.
    note_sent(bytes);
    send(address_.bridge == Bridge::rfc2217 ? telnet::escape(bytes) : std::string(bytes));
    return state_ != State::closed;
}

// Leaves fault_ alone when already closed, so the reason for a failure outlives a close. The flush
// is a single attempt; bytes the socket does not take then are not sent.
void NetworkPort::close() {
    if (state_ == State::closed) return;
    wait_for_speech();
    // The last command goes out before the connection ends.
    if (state_ == State::up) flush();
    socket_->close();
    state_ = State::closed;
}

int NetworkPort::ms_since(Clock::time_point t) const {
    // Rounds down, so a limit is never reached early: 999.9 ms counts as 999.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now_() - t).count());
}

std::unique_ptr<SerialPort> make_network_port(const NetworkAddress& address) {
    return std::make_unique<NetworkPort>(address, make_client_socket());
}

}  // namespace pelora
