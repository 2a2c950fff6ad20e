/*
 * Sorts a telnet byte stream into device data, option commands and subnegotiations, and builds the
 * byte strings for the other direction. Decoder::feed takes one byte at a time and keeps its place
 * between calls, while the free functions keep no state. An entry of the options it collects is
 * what answer_to takes, and an entry of the subnegotiations is what com_port_answer takes.
 */
#include "platform/telnet.h"

namespace pelora::telnet {

void Decoder::feed(std::string_view bytes, Received& out) {
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        switch (state_) {
        case State::data:
            if (b == IAC)
                state_ = State::iac;
            else
                out.data += c;
            break;
        case State::iac:
            // A doubled IAC is one data byte: 41 FF FF 42 comes out as 41 FF 42.
            if (b == IAC) {
                out.data += c;
                state_ = State::data;
            } else if (b == WILL || b == WONT || b == DO || b == DONT) {
                verb_ = b;
                state_ = State::verb;
            } else if (b == SB) {
                // Cleared at the start because the end of a subnegotiation leaves its bytes in the
                // buffer.
                sub_.clear();
                sub_overflow_ = false;
                state_ = State::sub;
            } else {
                state_ = State::data;
            }
            break;
        case State::verb:
            out.options.push_back({verb_, b});
            state_ = State::data;
            break;
        case State::sub:
            if (b == IAC)
                state_ = State::sub_iac;
            else if (sub_.size() < kMaxSubnegotiation)
                sub_ += c;
            else
                sub_overflow_ = true;
            break;
        case State::sub_iac:
            if (b == SE) {
                if (!sub_overflow_) out.subnegotiations.push_back(sub_);
                state_ = State::data;
            } else {
                // IAC IAC is a 0xFF of the value; anything else ends nothing.
                if (b == IAC && sub_.size() < kMaxSubnegotiation) sub_ += c;
                state_ = State::sub;
            }
            break;
        }
    }
}

std::string escape(std::string_view data) {
    std::string out;
    out.reserve(data.size());
    for (char c : data) {
        out += c;
        if (static_cast<unsigned char>(c) == IAC) out += c;
    }
    return out;
}

std::string option(unsigned char verb, unsigned char opt) {
    return {static_cast<char>(IAC), static_cast<char>(verb), static_cast<char>(opt)};
}

std::string com_port_command(unsigned char command, std::string_view value) {
    std::string out = {static_cast<char>(IAC), static_cast<char>(SB), static_cast<char>(COM_PORT),
                       static_cast<char>(command)};
    // Only the value is escaped: the IACs of the frame itself must stay single to be read as
    // commands.
    out += escape(value);
    out += static_cast<char>(IAC);
    out += static_cast<char>(SE);
    return out;
}

// Each cast keeps the low eight bits, so 9600 (0x2580) gives 00 00 25 80. A 0xFF byte stays single
// here; com_port_command doubles it.
std::string baud_value(std::uint32_t baud) {
    return {static_cast<char>(baud >> 24), static_cast<char>(baud >> 16), static_cast<char>(baud >> 8),
            static_cast<char>(baud)};
}

ComPortAnswer com_port_answer(std::string_view sub) {
    // The shortest answer is the option, the command and one value byte.
    if (sub.size() < 3 || static_cast<unsigned char>(sub[0]) != COM_PORT) return {};
    auto command = static_cast<unsigned char>(sub[1]);
    if (command < SERVER_OFFSET + SET_BAUDRATE || command > SERVER_OFFSET + SET_STOPSIZE) return {};
    std::string_view value = sub.substr(2);
    // The speed is four bytes; the other settings one.
    std::size_t width = command == SERVER_OFFSET + SET_BAUDRATE ? 4 : 1;
    if (value.size() != width) return {};
    std::uint32_t v = 0;
    // Without the unsigned cast a byte such as 0x80 could be sign-extended and set all the bits
    // above it. 00 00 25 80 gives 9600.
    for (char c : value) v = (v << 8) | static_cast<unsigned char>(c);
    return {static_cast<unsigned char>(command - SERVER_OFFSET), v};
}

// No record is kept of what was agreed, so a repeated offer gets the same answer again.
std::string answer_to(const OptionCommand& offer) {
    const unsigned char o = offer.option;
    switch (offer.verb) {
    case DO:
        // The client will send binary, without go-ahead, and speaks COM-PORT.
        return option(o == BINARY || o == SGA || o == COM_PORT ? WILL : WONT, o);
    case WILL:
        // The server's binary and no go-ahead are welcome; its echo is not:
        // the radio's answers must come back as the radio sent them.
        return option(o == BINARY || o == SGA ? DO : DONT, o);
    default:
        // WONT and DONT need no answer.
        return "";
    }
}

}  // namespace pelora::telnet
