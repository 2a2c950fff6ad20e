// The radio's end of a pseudo-terminal (POSIX only): the master side in raw
// mode, and a symlink to the slave side where clients open the "serial port".
#pragma once

#include <string>

namespace radiosim {

class PtyLine {
 public:
  PtyLine() = default;
  PtyLine(const PtyLine&) = delete;
  PtyLine& operator=(const PtyLine&) = delete;
  ~PtyLine();

  // Opens the master side, non-blocking, with the line in raw mode.
  bool open(std::string& error);
  // Makes `path` a symlink to the slave; an older symlink there is replaced,
  // any other file is left alone and refused.
  bool make_link(const std::string& path, std::string& error);
  // Removes the link if it still points at this pty.
  void remove_link();

  int fd() const { return master_; }
  const std::string& slave_path() const { return slave_path_; }

  // The line speed the client set, in baud (0 if unknown).
  int client_baud() const;
  // Bits a character takes on the line with the client's framing: start,
  // data, parity and stop bits.
  int client_bits_per_character() const;
  // True while no client holds the slave open (the master sees a hangup).
  bool client_gone() const;
  // Throws away answers that reached the slave but were never read: a real
  // serial line loses what arrives while the port is closed, while a pty would
  // hand it to the next client.
  void drop_unread_answers();

 private:
  int master_ = -1;
  std::string slave_path_;
  std::string link_path_;
};

}  // namespace radiosim
