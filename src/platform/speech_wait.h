// Clips play while the program goes on: a clip played synchronously is
// queued behind the words before it and the call returns, so the words of
// a sentence follow each other without gaps. Whatever the program does next
// that the outside world notices (a byte to the radio or a read of its
// answer, the next window event, console input) first waits here until the
// speech has ended. Speech and radio traffic therefore keep the order and
// the spacing they would have if every clip held the thread to its end.
#pragma once

#include <functional>

namespace pelora {

// Installs how to wait for the process's audio player; an empty function
// removes it.
void set_speech_wait(std::function<void()> wait);
// Returns once every clip played synchronously so far has ended.
void wait_for_speech();

}  // namespace pelora
