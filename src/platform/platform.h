// The services the panel and the finder take from the operating system.
// Each back end (sdl/ + posix/ on Linux, win32/ on Windows) implements these
// interfaces; tests implement them with fakes that run on simulated time.
// The core never includes an operating-system header: this file is its only
// view of the platform.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelora {

// ---------------------------------------------------------------- window

// Key codes are Windows virtual-key codes on every platform. A network
// event says that a socket of the TCP service has something to do: a
// connection waiting, bytes or a hang-up arrived, room to write again.
enum class EventKind { close_request, key_down, key_up, timer, network, other };

// Why the program is asked to close: the window's close box (or the
// system's own close command), the end of the terminal or session it runs
// in, or the loss of the display (nothing may be drawn any more).
enum class CloseReason { close_box, hangup, display_lost };

struct WindowEvent {
    EventKind kind = EventKind::other;
    int key = 0;  // virtual-key code for key_down and key_up
    CloseReason reason = CloseReason::close_box;  // for close_request
};

struct FontSpec {
    std::string face;   // empty: the system's default window font
    int height_px = 0;  // character height in pixels; ignored for the default font
    int weight = 400;   // 0..1000: 400 normal, 700 bold

    bool operator==(const FontSpec& o) const {
        return face == o.face && height_px == o.height_px && weight == o.weight;
    }
};

struct WindowSpec {
    int x = 0, y = 0;           // outer frame position on the screen
    int width = 0, height = 0;  // outer size
    std::string caption;
};

class Window {
public:
    virtual ~Window() = default;
    // Creates and shows the window (fixed size, close and minimise boxes).
    virtual bool open(const WindowSpec& spec) = 0;
    // Blocks until at least one event is queued, then returns every queued
    // event in order. Key events of system keys (Alt combinations, F10) are
    // never returned. While TCP sockets are open, their activity ends the
    // wait too, as one network event.
    virtual std::vector<WindowEvent> wait_events() = 0;
    // A periodic timer. A tick that falls due while the thread is busy is
    // delivered once, late; missed ticks are not made up.
    virtual void start_timer(int interval_ms) = 0;
    virtual void stop_timer() = 0;
    // Draws text with its top-left corner at (x, y) of the client area,
    // black on an opaque white cell, and returns its width in pixels.
    virtual int draw_text(int x, int y, const FontSpec& font, std::string_view text) = 0;
    // Logical pixels per inch of the screen; 96 where nothing better is known.
    virtual int pixels_per_inch() = 0;
    virtual void close() = 0;
};

// ---------------------------------------------------------------- serial

// How long a read may wait. no_wait: a read returns at once with the bytes
// already received. Otherwise a read returns when max bytes have arrived,
// when interval_ms pass after a byte without another, or when
// per_byte_ms * max + constant_ms have passed in all.
struct ReadTimeouts {
    bool no_wait = true;
    int interval_ms = 0;
    int per_byte_ms = 0;
    int constant_ms = 0;

    static ReadTimeouts immediate() { return {}; }
    static ReadTimeouts waiting(int interval, int per_byte, int constant) {
        return {false, interval, per_byte, constant};
    }
};

enum class Parity { none = 0, odd = 1, even = 2 };

// Why a port could not be opened or set up, or why it closed by itself.
enum class PortFault {
    none,
    not_found,          // no device of that name
    busy,               // another program holds it
    no_permission,      // this user may not open it
    not_a_port,         // the name leads to something that is not a serial device
    unsupported_speed,  // the line speed cannot be set
    lost,               // the device failed or vanished while open
    // A port on another machine (make_network_port):
    host_not_found,     // the host name does not resolve
    refused,            // nothing listens on that TCP port
    unreachable,        // no answer from the host, or no route to it
    not_a_bridge,       // it does not speak RFC 2217 (no IAC DO COM-PORT-OPTION)
    bridge_closed,      // the bridge hung up before the radio said anything
    echoes,             // what comes back is what was sent: no radio there
};

class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Opens port n (COMn): read and write, exclusive, existing device only,
    // raw 8-bit bytes and reads that never wait, whatever speed is set
    // later. Closes a port that is already open first. False when the port
    // cannot be opened; fault() says why.
    virtual bool open(int port_number) = 0;
    virtual bool set_read_timeouts(const ReadTimeouts& timeouts) = 0;
    // Speed and framing; flow control and handshake lines stay as they are.
    // Any speed the device takes is set, not only the standard ones; false
    // (fault() unsupported_speed) when the device refuses it, and the port
    // stays open at the speed it had.
    virtual bool set_line(int baud, int data_bits, Parity parity, int stop_bits) = 0;
    // Received bytes not yet read; 0 when the port is closed or has vanished.
    // Clears a pending line error as a side effect.
    virtual int waiting() = 0;
    // Reads at most max_bytes under the read timeouts. Returns "" when the
    // port is closed; an empty result is normal and does not mean the line
    // has closed.
    virtual std::string read(int max_bytes) = 0;
    // Writes every byte; false when the port is closed or the write failed.
    virtual bool write(std::string_view bytes) = 0;
    // Closes the port and puts back the line settings it had when it was
    // opened, so that a probed port is left as it was found.
    virtual void close() = 0;
    virtual bool is_open() const = 0;
    // Why the last open or set_line failed; none after one that succeeded.
    // When the device fails or vanishes while open (an unplugged USB
    // adapter, a hang-up), the port closes itself: is_open() turns false
    // and fault() is lost.
    virtual PortFault fault() const = 0;
    // The device behind port n as its user knows it ("/dev/ttyUSB2", "COM3").
    virtual std::string device_name(int port_number) const = 0;
    // A port on another machine comes up some time after open(), which
    // returns at once: while it is connecting and having its line set
    // (set_line) at the far end, opening() is true, nothing is received,
    // and what is written waits to go out, in order, once it is up. When it
    // cannot come up it closes itself and fault() says why. A serial port
    // is never opening.
    virtual bool opening() { return false; }
    // The system's or the far end's own words for the last fault ("Port
    // already in use"); "" when there are none.
    virtual std::string fault_detail() const { return ""; }
};

// A serial port that another machine exports over TCP (ser2net): raw
// bytes, with the line set by the bridge's own configuration, or telnet
// with the RFC 2217 options, with which the line is set from here.
enum class Bridge { raw, rfc2217 };

struct NetworkAddress {
    Bridge bridge = Bridge::rfc2217;
    std::string host;  // a name, an IPv4 address or an IPv6 address
    int port = 0;      // TCP port

    bool operator==(const NetworkAddress& o) const {
        return bridge == o.bridge && host == o.host && port == o.port;
    }
};

// The form a user writes on line 1 of pelora.cfg: "rfc2217://host:port",
// "tcp://host:port" (an IPv6 address in brackets).
inline std::string network_address_text(const NetworkAddress& a) {
    std::string host = a.host.find(':') != std::string::npos ? "[" + a.host + "]" : a.host;
    return std::string(a.bridge == Bridge::rfc2217 ? "rfc2217://" : "tcp://") + host + ":" + std::to_string(a.port);
}

// ---------------------------------------------------------------- audio

struct Clip {
    std::string name;  // as the caller asked for it ("on", "lsb.wav")
    std::string path;  // clip directory + file name, "\" separated ("wave\on.wav")
};

// Why a clip was not heard.
enum class AudioFault {
    none,
    no_device,       // no audio device could be opened; the clip took its time in silence
    missing_file,    // no file of that name in the clip directory
    missing_folder,  // the clip directory itself is missing
    bad_file,        // a file that is not a WAV clip that can be played
};

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    // Plays the WAV file to its end after the clips before it. A back end
    // may return as soon as the clip is queued; its serial port, window
    // wait and console then wait for the speech before they act, so the
    // order and spacing of speech and radio traffic are as if the call had
    // returned at the clip's end (platform/speech_wait.h). A file that is
    // missing or cannot be played takes no time and is silent. Cuts off a
    // background clip.
    virtual void play(const Clip& clip) = 0;
    // Starts the clip in the background and returns at once; the next play
    // or play_async cuts it off.
    virtual void play_async(const Clip& clip) = 0;
    // Why the clip of the last play or play_async was not heard; none when
    // it was.
    virtual AudioFault fault() const = 0;
};

// ---------------------------------------------------------------- speech service

// The system's own speech (speech-dispatcher on Linux, SAPI on Windows): a
// phrase is said as one sentence in the voice, rate and language the
// operator chose there.
enum class SpeechState {
    starting,  // connecting; sentences said meanwhile wait for the connection
    ready,
    failed,    // missing, refused or gone: nothing more is said
};

class SpeechService {
public:
    virtual ~SpeechService() = default;
    // Starts connecting and returns at once.
    virtual void open() = 0;
    // Queues a sentence behind those before it and returns at once with its
    // number (1, 2, ...); with `cut`, what is being said or waits is dropped
    // first. No call ever waits on the service: a service that hangs turns
    // failed after a bound.
    virtual std::uint64_t say(std::string_view sentence, bool cut) = 0;
    // Cuts the sentence being said and drops those waiting.
    virtual void cut() = 0;
    virtual SpeechState state() = 0;
    // The number of the last sentence the service took: after a failure,
    // those after it were never said.
    virtual std::uint64_t taken() = 0;
    // Why the service failed, in the system's words.
    virtual std::string failure() = 0;
};

// ---------------------------------------------------------------- while speaking

// Returns once every clip played synchronously so far has ended, or at once
// when called from inside the hook below (platform/speech_wait.h tells how
// the back ends wait).
void wait_for_speech();

// What has come since a wait for speech began; nothing at all when it begins.
struct WhileSpeaking {
    bool network = false;      // a TCP socket has something to do
    bool key_pressed = false;  // a key press came (it stays queued for the window's wait)
};

// The hook's answer: go on waiting, or end the speech now (the clips still
// to play are dropped, the one playing is cut off).
enum class SpeechWaitAction { keep_waiting, end_speech };

// The program's hook: called on the waiting thread when a wait with speech
// to wait for begins, and each time something comes while it lasts. It may
// act (serve a client, write to the radio: its writes go out at once) and
// may end the speech. An empty function removes it.
using SpeechWaitHook = std::function<SpeechWaitAction(const WhileSpeaking& what)>;
void set_speech_wait_hook(SpeechWaitHook hook);

// ---------------------------------------------------------------- clock

struct LocalTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime local_time() = 0;
    // The same moment in Coordinated Universal Time.
    virtual LocalTime utc_time() = 0;
};

// ---------------------------------------------------------------- console

class Console {
public:
    virtual ~Console() = default;
    // Writes one line; the console adds the line end.
    virtual void write_line(std::string_view text) = 0;
    // Takes at most one pending key press without waiting and discards any
    // further pending input. Returns its character, or -1 when none waited.
    virtual int poll_key() = 0;
};

// ---------------------------------------------------------------- working directory

// One run of a program per working directory: the files there are the
// run's own.
class DirectoryLock {
public:
    virtual ~DirectoryLock() = default;
    // Claims the directory for as long as this object lives (at most until
    // the process ends, however it ends). False while another process holds
    // it.
    virtual bool claim(const std::string& dir) = 0;
};

// ---------------------------------------------------------------- files

enum class FileStatus {
    ok,
    missing,      // no entry of that name (or a link that leads nowhere)
    not_regular,  // a directory, FIFO, device or socket: never opened to read or write
    read_only,    // the file may not be written (replace only)
    too_large,    // holds more than the bytes asked for (read only)
    failed,       // any other error the system reported
};

struct FileResult {
    FileStatus status = FileStatus::ok;
    std::string reason;  // the system's words for a failure, for the log

    bool ok() const { return status == FileStatus::ok; }
};

// A file being written from its start, a few bytes at a time (the debug
// log). Each write reaches the system before it returns, so a program that
// is killed leaves the file whole up to its last write.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    // Appends every byte; false when the write failed.
    virtual bool write(std::string_view bytes) = 0;
};

// Whole-file access to the small files of the working directory. No call
// ever waits on another process: a FIFO or a device of that name is
// reported as not_regular without being read.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Reads a regular file into content. too_large when it holds more than
    // max_bytes; content then holds its first max_bytes.
    virtual FileResult read(const std::string& path, std::size_t max_bytes, std::string& content) = 0;
    // Gives the file the new content or creates it. The bytes go into a
    // temporary file beside the file (beside the target of a symbolic link,
    // which stays a link), which takes the old file's permissions, reaches
    // the disk, and is renamed over the file; the directory then reaches the
    // disk too. Whatever fails, the old file stays whole. A read-only file,
    // or a name that is not a regular file, is left as it is.
    virtual FileResult replace(const std::string& path, std::string_view content) = 0;
    // Creates the file, or empties the one there (through a symbolic link),
    // for writing from its start. A name that is not a regular file is left
    // as it is (not_regular), and so is a read-only file (read_only); `file`
    // is then empty.
    virtual FileResult create(const std::string& path, std::unique_ptr<OutputFile>& file) = 0;
    // Renames an entry (a link itself, not its target), replacing `to`.
    virtual FileResult rename(const std::string& from, const std::string& to) = 0;
    // Deletes a file or a link; false when there was none or it stays.
    virtual bool remove(const std::string& path) = 0;
};

// ---------------------------------------------------------------- TCP

// One accepted TCP connection. Nothing here waits: the window's wait
// returns a network event when the connection has something to do.
class TcpConnection {
public:
    virtual ~TcpConnection() = default;
    // At most max_bytes of what has arrived; "" when nothing has. After the
    // peer closed the connection or it failed, returns "" and is_open()
    // turns false.
    virtual std::string read(int max_bytes) = 0;
    // Hands the system as many bytes as it takes now and returns how many
    // (0 when its buffer is full: a network event comes when there is room
    // again); -1 when the connection has failed.
    virtual int write(std::string_view bytes) = 0;
    virtual bool is_open() const = 0;
    virtual void close() = 0;
    // The peer's address and port, for the log: "127.0.0.1:50312".
    virtual std::string peer() const = 0;
    // While paused, arriving bytes wait in the system and wake nobody;
    // read() still takes them.
    virtual void pause_reading(bool paused) = 0;
};

class TcpListener {
public:
    virtual ~TcpListener() = default;
    // Listens on a numeric IPv4 or IPv6 address ("127.0.0.1", "::1") and a
    // port, 0 for any free one, with a short queue of connections. False,
    // with the reason in error, when the address is not numeric or not the
    // machine's, or the port is taken. Closes an earlier listening first.
    virtual bool listen(const std::string& address, int port, std::string& error) = 0;
    // A waiting connection, or nullptr when none waits.
    virtual std::unique_ptr<TcpConnection> accept() = 0;
    // The port listened on; 0 while closed.
    virtual int port() const = 0;
    virtual void close() = 0;
};

// ---------------------------------------------------------------- another program

// A program of this package run beside this one: Koravin, started by the
// panel when the desktop's menu started it without a configuration. Nothing
// here waits.
class ChildProgram {
public:
    // A program still running is ended.
    virtual ~ChildProgram() = default;
    // Starts the program `name` ("koravin"; koravin.exe on Windows) from the
    // folder this program was started from, in the working directory, with
    // the arguments. Its output goes where this program's goes; its standard
    // input is what send_key gives it. False, with the reason in `error`,
    // when it cannot be started.
    virtual bool start(const std::string& name, const std::vector<std::string>& arguments,
                       std::string& error) = 0;
    // One key for it, as a character on its standard input; nothing once it
    // has ended.
    virtual void send_key(char key) = 0;
    // True once it has ended, with its exit code (-1 when it was killed);
    // true at once when none was started.
    virtual bool finished(int& exit_code) = 0;
};

// ---------------------------------------------------------------- back end

// Every back end provides these; the programs' entry points use them.
std::unique_ptr<Window> make_window();
std::unique_ptr<SerialPort> make_serial_port();
std::unique_ptr<AudioPlayer> make_audio_player();
// Connects nothing until open() is called.
std::unique_ptr<SpeechService> make_speech_service();
std::unique_ptr<Clock> make_clock();
std::unique_ptr<Console> make_console();
std::unique_ptr<DirectoryLock> make_directory_lock();
std::unique_ptr<FileSystem> make_file_system();
// Makes no socket until listen() is called.
std::unique_ptr<TcpListener> make_tcp_listener();
// A port on another machine: open() (whatever its number) connects to
// `address`, device_name() is its address text.
std::unique_ptr<SerialPort> make_network_port(const NetworkAddress& address);
std::unique_ptr<ChildProgram> make_child_program();

// Makes the folder in which a program started from the desktop's menu works
// the working directory, creating it when missing: "pelora" in the home
// folder on Linux, the programs' own folder on Windows (where the zip was
// unpacked). False, with the reason in `error`, when it cannot.
bool enter_menu_folder(std::string& error);

// Text for whoever started the program (--help, --version, a refused
// argument), written at once: standard output, or standard error when
// `error` is set. Opens no window and no console of its own. False when
// the text could not be written whole (a closed output, a full disk).
bool write_program_text(std::string_view text, bool error);

}  // namespace pelora
