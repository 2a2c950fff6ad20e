#include "platform/sdl/x11_link.h"

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace pelora {
namespace {

bool attach_failed = false;
int note_attach_failure(Display*, XErrorEvent*) {
    attach_failed = true;
    return 0;
}

}  // namespace

X11Link x11_link(SDL_Window* window) {
    X11Link link;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return link;
    link.display = info.info.x11.display;
    link.window = info.info.x11.window;
    link.fd = ConnectionNumber(info.info.x11.display);
    return link;
}

bool x11_events_buffered(const X11Link& link) {
    return link.display && XEventsQueued(static_cast<Display*>(link.display), QueuedAlready) > 0;
}

void x11_flush(const X11Link& link) {
    if (link.display) XFlush(static_cast<Display*>(link.display));
}

bool X11Image::create(const X11Link& link, int width, int height) {
    destroy();
    auto* display = static_cast<Display*>(link.display);
    if (!display || width <= 0 || height <= 0 || !XShmQueryExtension(display)) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, link.window, &attributes)) return false;
    // A 24-bit true-colour visual with 32-bit pixels is what SDL_ttf's
    // cells are blitted to; anything else is left to SDL.
    const Visual* visual = attributes.visual;
    if (attributes.depth != 24 || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
        visual->blue_mask != 0xFF)
        return false;

    auto* shm = new XShmSegmentInfo{};
    XImage* image = XShmCreateImage(display, attributes.visual, 24, ZPixmap, nullptr, shm,
                                    static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image || image->bits_per_pixel != 32) {
        if (image) XDestroyImage(image);
        delete shm;
        return false;
    }
    shm->shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
    void* pixels = shm->shmid >= 0 ? shmat(shm->shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (pixels == reinterpret_cast<void*>(-1)) {
        if (shm->shmid >= 0) shmctl(shm->shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        delete shm;
        return false;
    }
#ifdef MADV_POPULATE_WRITE
    // All of it is painted at once; one call maps the pages instead of a
    // page fault for each of its 470 (slow under virtualisation).
    madvise(pixels, static_cast<size_t>(image->bytes_per_line) * image->height, MADV_POPULATE_WRITE);
#endif
    shm->shmaddr = image->data = static_cast<char*>(pixels);
    shm->readOnly = False;
    // The server reports a failed attach (a server on another machine)
    // only as an error event; it is caught here, once.
    XSync(display, False);
    attach_failed = false;
    auto previous = XSetErrorHandler(note_attach_failure);
    XShmAttach(display, shm);
    XSync(display, False);
    XSetErrorHandler(previous);
    // Removed now, the segment goes away with the last process using it.
    shmctl(shm->shmid, IPC_RMID, nullptr);
    if (attach_failed) {
        shmdt(shm->shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        delete shm;
        return false;
    }
    link_ = link;
    image_ = image;
    shm_ = shm;
    gc_ = XCreateGC(display, link.window, 0, nullptr);
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(image->data, width, height, 32, image->bytes_per_line,
                                                  SDL_PIXELFORMAT_RGB888);
    if (!surface_) {
        destroy();
        return false;
    }
    return true;
}

void X11Image::destroy() {
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    auto* display = static_cast<Display*>(link_.display);
    auto* shm = static_cast<XShmSegmentInfo*>(shm_);
    if (display && shm) {
        XShmDetach(display, shm);
        XSync(display, False);  // the server lets go before the memory does
    }
    if (display && gc_) XFreeGC(display, static_cast<GC>(gc_));
    if (shm) shmdt(shm->shmaddr);
    if (image_) {
        static_cast<XImage*>(image_)->data = nullptr;
        XDestroyImage(static_cast<XImage*>(image_));
    }
    delete shm;
    image_ = gc_ = shm_ = nullptr;
    link_ = X11Link{};
}

void X11Image::show(const SDL_Rect& rect) {
    auto* display = static_cast<Display*>(link_.display);
    if (!display || !image_) return;
    XShmPutImage(display, link_.window, static_cast<GC>(gc_), static_cast<XImage*>(image_), rect.x, rect.y,
                 rect.x, rect.y, static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h), False);
    XFlush(display);
}

}  // namespace pelora
