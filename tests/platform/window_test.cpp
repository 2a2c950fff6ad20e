// The SDL window on the X display (DISPLAY's, or a private Xvfb), else on
// SDL's offscreen video driver; skipped when neither can open a window.
#include "platform/sdl/sdl_window.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sdl/x11_link.h"
#include "platform/speech_wait.h"
#include "private_display.h"
#include "pty_pair.h"
#include "x11_peer.h"

namespace pelora {
namespace {

const FontSpec default_font{"", 0, 400};
// 50 * 96 / 72 = 66.7, rounded to 67. In the same way the 20 points of the status font give 26.7,
// so 27.
const FontSpec display_font{"Ariel", 67, 700};  // 50 points at 96 pixels per inch
const FontSpec status_font{"Ariel", 27, 20};    // 20 points

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before the window opens, because SDL chooses its video driver when video
        // starts.
        if (!test::ensure_display()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!window.open({250, 100, 950, 500, "*** Kenwood TS Front Panel v2.9f ***"}))
            GTEST_SKIP() << "no window: " << SDL_GetError();
    }

    // Mean of the three colours, 0 for black, and 255 only for pure white. Rows are stepped by
    // pitch, which may exceed the visible width, and pixels are read as four bytes each. The point
    // is not checked, so it must lie inside the image.
    Uint8 grey(int x, int y) const {
        const SDL_Surface* s = window.image();
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        Uint32 pixel = *reinterpret_cast<const Uint32*>(row + x * 4);
        Uint8 r, g, b;
        SDL_GetRGB(pixel, s->format, &r, &g, &b);
        return static_cast<Uint8>((r + g + b) / 3);
    }

    // Counts of dark and white pixels in a rectangle of the image.
    struct Ink {
        // Greys from 128 to 254, as on smoothed glyph edges, count as neither, so the two need not
        // add up to the area.
        int dark = 0, white = 0;
    };
    Ink ink(int x, int y, int w, int h) const {
        Ink result;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) {
                Uint8 g = grey(i, j);
                if (g < 128) ++result.dark;
                if (g == 255) ++result.white;
            }
        return result;
    }

    // Row by row from the top, so two copies of the same rectangle can be compared with ==.
    std::vector<Uint8> pixels(int x, int y, int w, int h) const {
        std::vector<Uint8> out;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) out.push_back(grey(i, j));
        return out;
    }

    // SDL copies the event into its queue, so a local one will do. The cast is there only because
    // SDL's parameter is not const.
    void push(const SDL_Event& ev) { ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event*>(&ev)), 1); }

    // Only the scancode and the modifiers are filled in. The key symbol stays 0, so the window has
    // to derive its codes from the scancode.
    void push_key(Uint32 type, SDL_Scancode scancode, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event ev{};
        ev.type = type;
        ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.key.repeat = repeat ? 1 : 0;
        ev.key.keysym.scancode = scancode;
        ev.key.keysym.mod = mod;
        push(ev);
    }

    void push_quit() {
        SDL_Event ev{};
        ev.type = SDL_QUIT;
        push(ev);
    }

    // Events up to and including the close request pushed as an end mark.
    std::vector<WindowEvent> events_until_close() {
        // A test must call push_quit() first, or this loop has nothing to end it.
        std::vector<WindowEvent> all;
        while (all.empty() || all.back().kind != EventKind::close_request) {
            auto batch = window.wait_events();
            all.insert(all.end(), batch.begin(), batch.end());
        }
        return all;
    }

    // Declared before the window that is given it, so it is destroyed after the window.
    WaitSet waits;
    SdlWindow window{waits};
};

TEST_F(WindowTest, OpensWhiteWithTheClientAreaOfTheFrame) {
    ASSERT_NE(window.image(), nullptr);
    EXPECT_LE(window.image()->w, 950);
    EXPECT_LE(window.image()->h, 500);
    EXPECT_GT(window.image()->w, 900);
    // 900 by 400 lies within the image whatever the frame takes from 950 by 500, as long as the
    // size checks above hold.
    Ink all = ink(0, 0, 900, 400);
    EXPECT_EQ(all.dark, 0);
    EXPECT_EQ(all.white, 900 * 400);
}

TEST_F(WindowTest, DrawsBlackTextOnAWhiteCellAtItsTopLeftCorner) {
    // The result is the width in pixels of the cell drawn, blanks included, and it sets the
    // rectangles checked below.
    int width = window.draw_text(50, 45, display_font, "LSB ");
    ASSERT_GT(width, 60);
    Ink cell = ink(50, 45, width, 60);
    EXPECT_GT(cell.dark, 100);
    EXPECT_GT(cell.white, 100);
    EXPECT_EQ(ink(0, 0, 950, 45).dark, 0);   // nothing above
    EXPECT_EQ(ink(0, 45, 50, 60).dark, 0);   // nothing to the left
    EXPECT_EQ(ink(50 + width, 45, 300, 60).dark, 0);
}

TEST_F(WindowTest, BlanksEraseWhatWasDrawnThere) {
    int marker = window.draw_text(80, 150, display_font, "B   ");
    ASSERT_GT(ink(80, 150, marker, 60).dark, 0);
    int blanks = window.draw_text(80, 150, display_font, "    ");
    EXPECT_GE(blanks, marker - 30);  // four blanks cover the B
    EXPECT_EQ(ink(80, 150, marker, 70).dark, 0);
}

// The substitute face's blanks are narrower than "9+" or "nr": the cell the
// earlier text covered is erased all the same.
TEST_F(WindowTest, BlanksOverAWiderTextLeaveNoSliver) {
    struct Case {
        int x, y;
        FontSpec font;
        const char* before;
        const char* after;
    } cases[] = {
        {790, 45, display_font, "9+", "4  "},  // the S-meter's digit after "S"
        {320, 250, status_font, "nr", "   "},
        {580, 250, status_font, "vox", "     "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        int wide = window.draw_text(c.x, c.y, c.font, c.before);
        int narrow = window.draw_text(c.x, c.y, c.font, c.after);
        std::string drawn = c.after;
        // Blanks must leave the whole earlier cell free of ink. Any other text has ink of its own,
        // so only the strip from its right end to the old one is checked. The 2 extra pixels catch
        // an edge reaching just past the measured width.
        if (drawn.find_first_not_of(' ') == std::string::npos)
            EXPECT_EQ(ink(c.x, c.y, wide + 2, c.font.height_px + 10).dark, 0);
        else
            EXPECT_EQ(ink(c.x + narrow, c.y, wide - narrow + 2, c.font.height_px + 10).dark, 0);
    }
}

TEST_F(WindowTest, AShorterFrequencyLeavesNoTraceOfALongerOne) {
    const std::string blanks(13, ' ');
    window.draw_text(285, 150, display_font, "  7.074.000 " + blanks);
    // The reference image, taken before the longer text has ever been drawn there.
    std::vector<Uint8> alone = pixels(285, 150, 660, 80);
    window.draw_text(285, 150, display_font, "14.074.000.0" + blanks);
    window.draw_text(285, 150, display_font, "  7.074.000 " + blanks);
    // EXPECT_TRUE with ==, since EXPECT_EQ would try to print the two vectors of 660 * 80 = 52800
    // values on a mismatch.
    EXPECT_TRUE(pixels(285, 150, 660, 80) == alone);
}

TEST_F(WindowTest, WidthsCountEveryBlankAndNoLineEnd) {
    int lsb = window.draw_text(10, 10, status_font, "LSB");
    int lsb_blank = window.draw_text(10, 60, status_font, "LSB ");
    int one_blank = window.draw_text(10, 110, status_font, " ");
    int four_blanks = window.draw_text(10, 160, status_font, "    ");
    EXPECT_GT(one_blank, 0);
    EXPECT_EQ(lsb_blank, lsb + one_blank);
    EXPECT_NEAR(four_blanks, 4 * one_blank, 2);
    // Carriage return and line feed add no width, so a text ending in them is as wide as the text
    // alone.
    EXPECT_EQ(window.draw_text(10, 210, status_font, "LSB\r\n"), lsb);
    EXPECT_EQ(window.draw_text(10, 260, status_font, ""), 0);
    EXPECT_EQ(window.draw_text(10, 310, status_font, "\r\n"), 0);
}

TEST_F(WindowTest, TheHelpLinesFitInTheWindow) {
    struct Line {
        int x, y;
        const char* text;
    } help[] = {
        {190, 355, "b=Band  f=Freq  e=Entry m=Mode  s=Meter/SWR  Z=Zero frequency  w=Filter width p=Power"},
        {155, 380, "         v=VFO B/Split/Repeater  c=channel save  g=goto channel  a=af gain  r=rfgain  n=Menu Nr."},
        {155, 405, "        F1=Preamp F2=Attenuator F3=Noise Blanker F4=Noise Reduction F5=Notch  h=help  q=quit"},
    };
    for (const Line& line : help) {
        SCOPED_TRACE(line.text);
        int width = window.draw_text(line.x, line.y, default_font, line.text);
        // The lower bound shows that a line was really drawn, for a width of 0 would pass the
        // upper one.
        EXPECT_GT(width, 400);
        EXPECT_LE(line.x + width, 950);
    }
    // The default font is small enough for three lines 25 pixels apart.
    EXPECT_EQ(ink(0, 355 + 25, 950, 1).dark, 0);
}

TEST_F(WindowTest, FontsFollowTheirHeightAndWeight) {
    const char* digits = "14.074.000";
    int display = window.draw_text(0, 0, display_font, digits);
    int thin = window.draw_text(0, 100, FontSpec{"Ariel", 67, 20}, digits);
    int status = window.draw_text(0, 200, status_font, digits);
    EXPECT_GT(display, thin);  // bold is wider
    // Both fonts here have weight 20, so only the height differs: 67 / 27 is about 2.5, hence more
    // than twice as wide.
    EXPECT_GT(thin, 2 * status);
    // A display-font digit is about as tall as the requested height.
    Ink row_50 = ink(0, 50, display, 1);
    EXPECT_GT(row_50.dark, 0);
}

TEST_F(WindowTest, RedrawingTheSameTextSendsNothingToTheScreen) {
    window.draw_text(285, 150, display_font, " 14.074.000 ");
    // The count so far is the baseline, and the expectations below look only at what is added to
    // it.
    int updates = window.screen_updates();
    for (int i = 0; i < 5; ++i) window.draw_text(285, 150, display_font, " 14.074.000 ");
    EXPECT_EQ(window.screen_updates(), updates);
    window.draw_text(285, 150, display_font, " 14.074.010 ");
    EXPECT_EQ(window.screen_updates(), updates + 1);
    // Same pixels by another route: text drawn over and then restored.
    window.draw_text(750, 45, display_font, "S5  ");
    window.draw_text(750, 45, display_font, "S9+");
    window.draw_text(750, 45, display_font, "S5  ");
    // One update for the changed digit and three for the meter texts. The last text counts too,
    // although it brings back pixels shown before, because the screen showed "S9+" in between.
    EXPECT_EQ(window.screen_updates(), updates + 4);
}

TEST_F(WindowTest, KeysArriveAsVirtualKeysWithoutSystemKeys) {
    push_key(SDL_KEYDOWN, SDL_SCANCODE_Q);
    push_key(SDL_KEYUP, SDL_SCANCODE_Q);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_KP_5, KMOD_NUM);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_KP_5);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_F10);
    push_key(SDL_KEYUP, SDL_SCANCODE_F10);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_F, KMOD_LALT);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_UP, KMOD_NONE, true);  // auto-repeat
    push_key(SDL_KEYDOWN, SDL_SCANCODE_AUDIOMUTE);           // no code
    push_quit();
    // Ten events go in and seven come out. F10's press, the key held with Alt and the key without
    // a code are dropped, while F10's release stays. Keypad 5 gives 101 with Num Lock and 12
    // without, and an auto-repeat counts as an ordinary press.
    std::vector<WindowEvent> expected = {
        {EventKind::key_down, 81}, {EventKind::key_up, 81},   {EventKind::key_down, 101},
        {EventKind::key_down, 12}, {EventKind::key_up, 121},  {EventKind::key_down, 38},
        {EventKind::close_request, 0},
    };
    auto got = events_until_close();
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].kind, expected[i].kind);
        EXPECT_EQ(got[i].key, expected[i].key);
    }
}

TEST_F(WindowTest, TheCloseBoxIsOneCloseRequest) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    push(close);
    push_quit();
    auto got = window.wait_events();
    // The window's close event and SDL's quit were both queued, yet the batch holds a single
    // request.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, EventKind::close_request);
}

TEST_F(WindowTest, ATickThatFellDueWhileBusyComesOnceAfterTheKeysQueuedMeanwhile) {
    window.start_timer(5);
    // Busy, as while a clip plays: keys arrive and ten periods pass.
    push_key(SDL_KEYDOWN, SDL_SCANCODE_F);
    push_key(SDL_KEYUP, SDL_SCANCODE_F);
    // Asks for the ticks due without calling wait_events, so the queued keys stay where they are
    // while the periods pass.
    ASSERT_TRUE(test::eventually([&] { return window.ticks_due() >= 10; }));
    push_quit();
    auto got = window.wait_events();
    // Ten or more periods give one timer event, and it comes last, even after the close request
    // that was queued when the tick was already due.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].kind, EventKind::key_down);
    EXPECT_EQ(got[1].kind, EventKind::key_up);
    EXPECT_EQ(got[2].kind, EventKind::close_request);
    EXPECT_EQ(got[3].kind, EventKind::timer);
    // The timer goes on after the late tick.
    auto next = window.wait_events();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].kind, EventKind::timer);
    window.stop_timer();
}

TEST_F(WindowTest, AnIdleWaitSleepsUntilEachTick) {
    using clock = std::chrono::steady_clock;
    window.start_timer(20);
    auto start = clock::now();
    for (int i = 0; i < 5; ++i) {
        auto got = window.wait_events();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].kind, EventKind::timer);
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - start).count();
    // Five ticks of 20 ms cannot take less than 100 ms. The upper bound leaves room for a slow
    // machine.
    EXPECT_GE(ms, 100);
    EXPECT_LT(ms, 1000);
    window.stop_timer();
}

TEST_F(WindowTest, AReadyDescriptorOfTheWaitSetEndsTheWait) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    int calls = 0;
    waits.add(pipe_fds[0], POLLIN, [&](short) {
        char c;
        EXPECT_EQ(read(pipe_fds[0], &c, 1), 1);
        // True only on the second call, so the first byte must not end the wait. Reading one byte
        // a call leaves the other in the pipe, which keeps the descriptor ready for the second.
        return ++calls == 2;
    });
    ASSERT_EQ(write(pipe_fds[1], "ab", 2), 2);
    // The first wake runs the handler and goes on sleeping; the second
    // ends the wait with no window event.
    EXPECT_TRUE(window.wait_events().empty());
    EXPECT_EQ(calls, 2);
    // Removed before the pipe is closed, since the number may be given out again, and the handler
    // refers to locals of this test.
    waits.remove(pipe_fds[0]);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
}

TEST_F(WindowTest, SigtermIsOneCloseRequestThatWakesTheWait) {
    // A period of 10 s keeps the timer from ending the wait before the signal does.
    window.start_timer(10000);
    // Left to its default action SIGTERM would end the test program, so this relies on the open
    // window catching it. Both signals are raised before the wait and must merge into one request.
    std::raise(SIGTERM);
    std::raise(SIGTERM);
    auto got = window.wait_events();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, EventKind::close_request);
}

TEST_F(WindowTest, OnX11TheWaitSleepsOnTheDisplayConnectionAndTheImageIsShared) {
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11") GTEST_SKIP() << "not on X11";
    EXPECT_TRUE(window.waits_on_display());
    EXPECT_TRUE(window.shares_image());
}

TEST_F(WindowTest, EachTextIsRenderedOnceWhileItIsCached) {
    const char* meter[] = {"S1  ", "S5  ", "S9  ", "S9+"};
    for (const char* text : meter) window.draw_text(750, 45, display_font, text);
    int rendered = window.texts_rendered();
    // Four different texts, each rendered once. The twelve draws that follow must find them all in
    // the cache and still give the same pixels.
    EXPECT_EQ(rendered, 4);
    std::vector<Uint8> shown = pixels(750, 45, 150, 70);
    for (int round = 0; round < 3; ++round)
        for (const char* text : meter) window.draw_text(750, 45, display_font, text);
    EXPECT_EQ(window.texts_rendered(), rendered);
    EXPECT_TRUE(pixels(750, 45, 150, 70) == shown);
}

TEST_F(WindowTest, AWindowWhoseImageTheSystemReplacedPaintsItsTextsAgain) {
    window.draw_text(285, 150, display_font, " 14.074.000 ");
    window.draw_text(50, 45, display_font, "USB ");
    // Drawn over "USB " at the same place, so the repaint must show the later text and no trace of
    // the earlier one.
    window.draw_text(50, 45, display_font, "LSB ");
    std::vector<Uint8> before = pixels(0, 0, 900, 250);
    int w = window.image()->w, h = window.image()->h;
    // A window manager that sizes windows itself (a tiling one) does this.
    SDL_SetWindowSize(window.native(), w - 10, h - 10);
    // The resize need not give a window event, so the ticks make wait_events return and let the
    // condition look at the image again.
    window.start_timer(5);
    ASSERT_TRUE(test::eventually([&] {
        // The new size is noticed only while the window handles its events, hence a wait before
        // each look at the image.
        window.wait_events();
        return window.image() && window.image()->w == w - 10;
    }));
    window.stop_timer();
    EXPECT_TRUE(pixels(0, 0, 900, 250) == before);
}

TEST_F(WindowTest, StoppingTheTimerDropsAWaitingTick) {
    window.start_timer(5);
    ASSERT_TRUE(test::eventually([&] { return window.ticks_due() >= 2; }));
    window.stop_timer();
    push_quit();
    auto got = events_until_close();
    // The close request is the only event: the ticks that were already due went with the timer.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, EventKind::close_request);
}

// Xlib reads the display's socket when a drawing is sent: a key that came
// just before it is then in Xlib's queue and the socket is drained. The
// watch while speaking must still see it, not sleep through the phrase.
TEST_F(WindowTest, AKeyReadInWithADrawingEndsTheWatchWhileSpeaking) {
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11") GTEST_SKIP() << "not on X11";
    X11Link link = x11_link(window.native());
    ASSERT_GE(link.fd, 0);
    ASSERT_TRUE(test::send_f1_press(std::getenv("DISPLAY"), link.window));
    // poll only tells that the key has arrived and does not read it. The drawing that follows is
    // what moves it from the socket into Xlib's queue.
    pollfd socket{link.fd, POLLIN, 0};
    ASSERT_EQ(poll(&socket, 1, 5000), 1) << "the key never reached the panel's connection";
    window.draw_text(285, 150, display_font, " 14.074.000 ");

    bool told = false;
    // Ends the speech at the first report of a pressed key, and told records that the report was
    // made.
    set_speech_wait_hook([&](const WhileSpeaking& what) {
        told = told || what.key_pressed;
        return what.key_pressed ? SpeechWaitAction::end_speech : SpeechWaitAction::keep_waiting;
    });
    // A phrase far longer than any wait here: only the key ends it.
    bool ended = watch_through_speech(SpeechClock::now() + std::chrono::seconds(10));
    // Taken off before the test ends, because the hook refers to the local told.
    set_speech_wait_hook({});
    // True means that the watch was cut short by the hook and did not run its 10 s.
    EXPECT_TRUE(ended);
    EXPECT_TRUE(told);
    // The key stays queued for the window's wait.
    std::vector<WindowEvent> got = window.wait_events();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].kind, EventKind::key_down);
    // 112 is the virtual-key code of F1.
    EXPECT_EQ(got[0].key, 112);
}

TEST_F(WindowTest, AClosedWindowDrawsNothingAndDoesNotWait) {
    window.close();
    EXPECT_EQ(window.image(), nullptr);
    EXPECT_EQ(window.draw_text(10, 10, display_font, "LSB "), 0);
    // With the window closed there is nothing to wait for, so the call returns at once with no
    // events.
    EXPECT_TRUE(window.wait_events().empty());
    window.close();  // twice is harmless
}

}  // namespace
}  // namespace pelora

namespace pelora {
namespace {

// Without a display SDL would fall back to a driver that draws nowhere and
// gets no keys; the panel's window must fail to open instead.
TEST(WindowWithoutDisplay, DoesNotOpenOnADriverThatDrawsNowhere) {
    // The display number is one where no server is expected. The other two variables are removed
    // so that SDL can neither turn to Wayland nor be told to use the offscreen driver, as the
    // other window tests may have done.
    setenv("DISPLAY", ":9999", 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    SdlWindow window;
    EXPECT_FALSE(window.open({250, 100, 950, 500, "*** Kenwood TS Front Panel v2.9f ***"}));
}

}  // namespace
}  // namespace pelora
