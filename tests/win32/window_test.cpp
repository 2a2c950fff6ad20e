// The Win32 window under Wine on an X display (the script starts Xvfb):
// the frame, the off-screen image, text, the translation of messages into
// events, and the window timer.
#include "platform/win32/win32_window.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pelora {
namespace {

// Opens a real window for each test and checks it from outside, through Win32 queries, pixel reads
// and posted messages. Drawing is judged on the off-screen image, by counting dark and white
// pixels or comparing exact colours, and once on the window itself. Input tests queue messages
// first and then call wait_events(), which turns them into events. Because that call blocks while
// nothing is pending, tests make sure that a message, a timer tick or a close is on its way.
const FontSpec default_font{"", 0, 400};
const FontSpec display_font{"Ariel", 67, 700};  // 50 points at 96 pixels per inch
// 20 x 96 / 72 is 26.67, rounded to 27 pixels.
const FontSpec status_font{"Ariel", 27, 20};    // 20 points
const char caption[] = "*** Kenwood TS Front Panel v2.9f ***";

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.open({250, 100, 950, 500, caption})); }

    // Dark and white pixels of a rectangle of the image.
    struct Ink {
        int dark = 0, white = 0;
    };
    // Grey pixels from smoothed glyph edges may fall in neither count: a mean of 200 is not dark,
    // and white has to be exact.
    static Ink ink(HDC dc, int x, int y, int w, int h) {
        Ink result;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) {
                // Outside the image GetPixel returns CLR_INVALID, which counts as neither dark nor
                // white, so a rectangle may reach past the edge.
                COLORREF c = GetPixel(dc, i, j);
                int grey = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
                if (grey < 128) ++result.dark;
                if (c == RGB(255, 255, 255)) ++result.white;
            }
        return result;
    }
    Ink ink(int x, int y, int w, int h) const { return ink(window.image(), x, y, w, h); }

    // Row by row, so two results for the same rectangle can be compared pixel for pixel.
    std::vector<COLORREF> pixels(int x, int y, int w, int h) const {
        std::vector<COLORREF> out;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) out.push_back(GetPixel(window.image(), i, j));
        return out;
    }

    void post(UINT msg, WPARAM wp, LPARAM lp = 0) {
        // Posting only queues the message; the window handles it during a later wait_events().
        ASSERT_TRUE(PostMessageA(window.handle(), msg, wp, lp));
    }

    // Events up to and including the first close request.
    std::vector<WindowEvent> events_until_close() {
        std::vector<WindowEvent> all;
        while (all.empty() || all.back().kind != EventKind::close_request) {
            auto batch = window.wait_events();
            // A closed window yields no events, and without this exit the loop would not end.
            if (batch.empty()) break;
            all.insert(all.end(), batch.begin(), batch.end());
        }
        return all;
    }

    Win32Window window;
};

TEST_F(WindowTest, HasTheFixedFrameAskedFor) {
    HWND hwnd = window.handle();
    RECT r{};
    ASSERT_TRUE(GetWindowRect(hwnd, &r));
    EXPECT_EQ(r.left, 250);
    EXPECT_EQ(r.top, 100);
    // The size asked for is that of the whole window, frame and title bar included; the client
    // area is smaller.
    EXPECT_EQ(r.right - r.left, 950);
    EXPECT_EQ(r.bottom - r.top, 500);
    char text[100] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    EXPECT_STREQ(text, caption);
    LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);  // not resizable
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_FALSE(IsIconic(hwnd));
    EXPECT_FALSE(IsZoomed(hwnd));
}

TEST_F(WindowTest, TheImageIsAsLargeAsTheClientAreaAndStartsInTheWindowColour) {
    BITMAP bitmap{};
    // The image is a device context, so its dimensions come from the bitmap selected into it.
    ASSERT_TRUE(GetObjectA(GetCurrentObject(window.image(), OBJ_BITMAP), sizeof bitmap, &bitmap));
    RECT client{};
    ASSERT_TRUE(GetClientRect(window.handle(), &client));
    EXPECT_EQ(bitmap.bmWidth, client.right);
    EXPECT_EQ(bitmap.bmHeight, client.bottom);
    COLORREF background = GetSysColor(COLOR_WINDOW);
    // The two far corners and a point inside show that the whole bitmap was filled, not just a
    // part.
    for (POINT p : {POINT{0, 0}, POINT{500, 250}, POINT{bitmap.bmWidth - 1, bitmap.bmHeight - 1}})
        EXPECT_EQ(GetPixel(window.image(), p.x, p.y), background) << p.x << "," << p.y;
}

TEST_F(WindowTest, DrawsBlackTextOnAWhiteCellAtItsTopLeftCorner) {
    int width = window.draw_text(50, 45, display_font, "LSB ");
    // The returned width is used as the cell's right edge below, so it has to be plausible first.
    ASSERT_GT(width, 60);
    Ink cell = ink(50, 45, width, 60);
    EXPECT_GT(cell.dark, 100);
    EXPECT_GT(cell.white, 100);
    EXPECT_EQ(ink(0, 0, 950, 45).dark, 0);  // nothing above
    EXPECT_EQ(ink(0, 45, 50, 60).dark, 0);  // nothing to the left
    EXPECT_EQ(ink(50 + width, 45, 300, 60).dark, 0);
}

TEST_F(WindowTest, TheWindowShowsWhatWasDrawnAtOnce) {
    int width = window.draw_text(285, 150, display_font, "14.074.000.0");
    ASSERT_GT(width, 200);
    // No event loop ran: the window repainted its changed part by itself.
    HDC dc = GetDC(window.handle());
    ASSERT_NE(dc, nullptr);
    Ink shown = ink(dc, 285, 150, width, 70);
    ReleaseDC(window.handle(), dc);
    Ink drawn = ink(285, 150, width, 70);
    EXPECT_GT(drawn.dark, 100);
    // Equal counts show that the text reached the screen in full.
    EXPECT_EQ(shown.dark, drawn.dark);
}

TEST_F(WindowTest, BlanksEraseWhatWasDrawnThere) {
    int marker = window.draw_text(80, 150, display_font, "B   ");
    ASSERT_GT(ink(80, 150, marker, 60).dark, 0);
    window.draw_text(80, 150, display_font, "    ");
    EXPECT_EQ(ink(80, 150, marker, 70).dark, 0);
}

// Blanks are narrower than "9+" or "nr" in most faces: the cell the
// earlier text covered is erased all the same.
TEST_F(WindowTest, BlanksOverAWiderTextLeaveNoSliver) {
    int wide = window.draw_text(790, 45, display_font, "9+");
    int narrow = window.draw_text(790, 45, display_font, "4  ");
    // Looks from the end of the narrower text to two pixels past the wider one, the strip that the
    // second drawing's own cell does not cover.
    EXPECT_EQ(ink(790 + narrow, 45, wide - narrow + 2, 80).dark, 0);
    wide = window.draw_text(320, 250, status_font, "nr");
    window.draw_text(320, 250, status_font, "   ");
    EXPECT_EQ(ink(320, 250, wide + 2, 40).dark, 0);
}

TEST_F(WindowTest, AShorterFrequencyLeavesNoTraceOfALongerOne) {
    const std::string blanks(13, ' ');
    window.draw_text(285, 150, display_font, "  7.074.000 " + blanks);
    // The reference is taken on a fresh window. Comparing exact colours later also catches pale
    // leftovers that a count of dark pixels would miss.
    std::vector<COLORREF> alone = pixels(285, 150, 660, 80);
    window.draw_text(285, 150, display_font, "14.074.000.0" + blanks);
    window.draw_text(285, 150, display_font, "  7.074.000 " + blanks);
    EXPECT_TRUE(pixels(285, 150, 660, 80) == alone);
}

TEST_F(WindowTest, WidthsCountEveryBlankAndNoLineEnd) {
    int lsb = window.draw_text(10, 10, status_font, "LSB");
    int lsb_blank = window.draw_text(10, 60, status_font, "LSB ");
    int one_blank = window.draw_text(10, 110, status_font, " ");
    EXPECT_GT(one_blank, 0);
    // A trailing blank adds its full width, so text drawn next to it can be placed by adding
    // widths.
    EXPECT_EQ(lsb_blank, lsb + one_blank);
    // Line ends neither widen the text nor show up as glyphs.
    EXPECT_EQ(window.draw_text(10, 210, status_font, "LSB\r\n"), lsb);
    EXPECT_EQ(window.draw_text(10, 260, status_font, "LSB\n"), lsb);
    EXPECT_EQ(window.draw_text(10, 310, status_font, ""), 0);
    EXPECT_EQ(window.draw_text(10, 360, status_font, "\r\n"), 0);
}

TEST_F(WindowTest, FontsFollowFaceHeightAndWeight) {
    struct Case {
        FontSpec spec;
        // Ranges, because the face that stands in for the requested one differs between systems.
        int min_ascent, max_ascent;
        bool bold;
    } cases[] = {
        {display_font, 45, 75, true},
        {status_font, 15, 30, false},
        {default_font, 6, 20, false},
    };
    HDC dc = window.image();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec.height_px);
        HFONT font = window.font_for(c.spec);
        ASSERT_NE(font, nullptr);
        // The same handle must come back; a new font on each draw would use up GDI handles.
        EXPECT_EQ(window.font_for(c.spec), font) << "fonts are made once";
        // Text metrics describe the font selected into the context, so it has to be selected
        // first.
        SelectObject(dc, font);
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(dc, &tm));
        EXPECT_GE(tm.tmAscent, c.min_ascent);
        EXPECT_LE(tm.tmAscent, c.max_ascent);
        EXPECT_EQ(tm.tmWeight >= 600, c.bold);
        // "Ariel" is substituted, but by a face that draws text.
        EXPECT_GT(window.draw_text(10, 400, c.spec, "S9+"), 0);
    }
    // The default font has one size whatever height is asked.
    EXPECT_EQ(window.font_for({"", 99, 700}), window.font_for(default_font));
}

TEST_F(WindowTest, PixelsPerInchAreThoseOfTheScreen) {
    int ppi = window.pixels_per_inch();
    EXPECT_GE(ppi, 72);
    EXPECT_LE(ppi, 480);
}

TEST_F(WindowTest, KeyMessagesBecomeEventsInOrderAndSystemKeyDownsAreDropped) {
    // Bit 30 says that the key was already down, which marks an automatic repeat.
    constexpr LPARAM repeat = 1 << 30;
    struct Message {
        UINT msg;
        WPARAM wp;
        LPARAM lp;
    } messages[] = {
        {WM_KEYDOWN, VK_F1, 0},        {WM_KEYDOWN, VK_F1, repeat}, {WM_KEYUP, VK_F1, 0},
        {WM_SYSKEYDOWN, VK_F10, 0},    {WM_SYSKEYUP, VK_F10, 0},    {WM_SYSKEYDOWN, VK_MENU, 0},
        {WM_SYSKEYUP, VK_MENU, 0},     {WM_KEYDOWN, 0x65, 0},       {WM_KEYDOWN, 'Q', 0},
        {WM_MOUSEMOVE, 0, 0},          {WM_CLOSE, 0, 0},
    };
    // All messages are queued before the first wait, so the events have to follow the posting
    // order.
    for (const Message& m : messages) post(m.msg, m.wp, m.lp);
    std::vector<WindowEvent> events = events_until_close();
    // Eight events from eleven messages: the two system key-downs and the mouse move leave none,
    // while the repeated F1 still counts as a key-down.
    struct Expected {
        EventKind kind;
        int key;
    } expected[] = {
        {EventKind::key_down, VK_F1}, {EventKind::key_down, VK_F1}, {EventKind::key_up, VK_F1},
        {EventKind::key_up, VK_F10},  {EventKind::key_up, VK_MENU}, {EventKind::key_down, 0x65},
        {EventKind::key_down, 'Q'},   {EventKind::close_request, 0},
    };
    // Fatal on purpose: with differing lengths the loop below could index past the end of
    // expected.
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, expected[i].kind) << i;
        EXPECT_EQ(events[i].key, expected[i].key) << i;
    }
}

TEST_F(WindowTest, EveryWayOfClosingIsARequestAndTheWindowStays) {
    struct Way {
        const char* what;
        UINT msg;
        WPARAM wp;
        LPARAM lp;
    } ways[] = {
        {"close message", WM_CLOSE, 0, 0},
        {"close box or system menu", WM_SYSCOMMAND, SC_CLOSE, 0},
        {"Alt+F4", WM_SYSKEYDOWN, VK_F4, 1 << 29},  // bit 29: Alt is down
    };
    // All three ways run on the same window, which works because a request leaves it standing.
    // Alt+F4 arrives as a system key-down: it gives no key event, but Windows' default handling
    // turns it into a close.
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        post(w.msg, w.wp, w.lp);
        std::vector<WindowEvent> events = events_until_close();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, EventKind::close_request);
        EXPECT_TRUE(IsWindow(window.handle()));
    }
    // The handle is copied first, so that the destroyed window can still be asked about.
    HWND hwnd = window.handle();
    window.close();
    EXPECT_FALSE(IsWindow(hwnd));
    // With the window gone the wait returns at once, empty; events_until_close() depends on this.
    EXPECT_TRUE(window.wait_events().empty());
}

// Wall-clock timing is the behaviour under test here: Windows' window
// timer and its coalescing of ticks while the thread is busy.
TEST_F(WindowTest, TheTimerTicksAndABusyThreadGetsOneLateTick) {
    window.start_timer(50);
    Sleep(400);  // busy for eight periods
    std::vector<WindowEvent> late = window.wait_events();
    // Windows keeps at most one timer message due, so the missed periods are merged and not made
    // up.
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0].kind, EventKind::timer);

    ULONGLONG start = GetTickCount64();
    int ticks = 0;
    // Twenty ticks of 50 ms take about a second. The five-second limit is tested between waits and
    // stops the loop if ticks come too slowly.
    while (ticks < 20 && GetTickCount64() - start < 5000)
        for (const WindowEvent& e : window.wait_events()) ticks += e.kind == EventKind::timer;
    auto ms = GetTickCount64() - start;
    EXPECT_EQ(ticks, 20);
    EXPECT_GE(ms, 900u);
    EXPECT_LT(ms, 1600u);

    window.stop_timer();
    Sleep(150);
    // Without this key the wait would block, as the timer no longer ends it. Three periods have
    // passed, so a timer still running would add an event.
    post(WM_KEYDOWN, VK_F2);
    std::vector<WindowEvent> after = window.wait_events();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].kind, EventKind::key_down);
}

TEST_F(WindowTest, ATickQueuedBeforeTheStopIsDropped) {
    window.start_timer(20);
    Sleep(100);  // a tick is due
    window.stop_timer();
    // The key-up ends the wait, and being the sole event it shows that the tick already due was
    // discarded.
    post(WM_KEYUP, VK_F2);
    std::vector<WindowEvent> events = window.wait_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::key_up);
}

}  // namespace
}  // namespace pelora
