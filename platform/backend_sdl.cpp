// The SDL backend: one window scaled to fit, the frames drawn by a renderer or, where the display
// is drawn in software anyway, straight into the window's pixels; the audio device.
#include "platform/backends.h"
#include "platform/bitmap.h"
#include "platform/display.h"
#include "platform/journal.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/mixer.h"
#include "platform/presentation.h"
#include <SDL.h>
#include <SDL_opengl.h>
#include <algorithm>
#include <cstring>
#include <string>

static SDL_Window* window;
static SDL_Renderer* renderer;
static SDL_Texture* texture;   // the frame at its own size
static SDL_Texture* stage;     // the frame enlarged by a whole factor, for the linear last step
static int stageFactor;
static SDL_Cursor* cursor;
static SDL_AudioDeviceID audioDevice;
static bool windowed;
static int modeWidth, modeHeight;
static ScaleMode scaleMode;
static FlipPacer pacer;
// Without a graphics card (a virtual display, no driver) the renderer enlarges, filters and sends
// the whole picture at every flip, several times the work of making it here: the picture is then
// made on the processor into the window's own pixels, and only what changed is made again.
static bool composing;
static FrameScaler scaler;
static std::vector<uint32_t> frameColours;   // the frame last shown, as colours
// The same frame again is not shown again, unless the window asks for it (uncovered, resized)
// or what is on it is no longer known to be that frame (a new mode, a lost display).
static ShownFrame shownFrame;
static bool redrawWanted;
static uint32_t framesShown;
static intptr_t lastPointPosted = -1;   // the pointer's place in the last move posted; -1 before any
static bool pointerUnposted;             // a new mode's pointer place is posted at the next pump
// SDL gives a button the pointer's place of its last motion, which a window moved since (placed
// at start, full screen toggled) leaves behind: how far the still pointer has shifted over it.
static SDL_Point windowPlace, pointerShift;
static int framesUnshown;   // while a replay runs fast, only every fourth frame is drawn
static bool replayPaused, replayFast, replayLeft;

static bool start(const BackendOptions& options) {
    replayPaused = replayFast = replayLeft = false;
    framesUnshown = 0;
    windowed = options.windowed;
    scaleMode = options.scale;
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        SDL_Log("tomuvaki: no display: %s", SDL_GetError());
        return false;
    }
    // Without a display SDL falls back on drivers that show nothing; only asked for are they used.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_Log("tomuvaki: no display to show the game on");
        SDL_Quit();
        return false;
    }
    startSdlPads();
    return true;
}

static void dropFrameTextures() {
    if (texture) SDL_DestroyTexture(texture);
    if (stage) SDL_DestroyTexture(stage);
    texture = stage = nullptr;
}

static void stop() {
    if (audioDevice) SDL_CloseAudioDevice(audioDevice);
    audioDevice = 0;
    dropFrameTextures();
    composing = false;
    shownFrame = ShownFrame{};
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (cursor) SDL_FreeCursor(cursor);
    renderer = nullptr;
    window = nullptr;
    cursor = nullptr;
    stopSdlPads();
    SDL_Quit();
}

static void fitWindow() {
    SDL_Rect usable{0, 0, modeWidth, modeHeight};
    SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &usable);
    const WindowSize size = windowSizeFor(modeWidth, modeHeight, usable.w, usable.h);
    SDL_SetWindowSize(window, size.width, size.height);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// Full screen covers the whole display: the window is first moved and sized to it by hand,
// since where no window manager takes the full-screen request the window would otherwise keep
// its old place while the picture is laid out for the display's size.
static void coverDisplay() {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) != 0) return;
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
}

// What is on the window is to be drawn again at the next flip, the frame unchanged or not.
static void wantRedraw(bool contentLost) {
    redrawWanted = true;
    if (contentLost) shownFrame.valid = false;
}

static void setFullscreen(bool fullscreen) {
    windowed = !fullscreen;
    wantRedraw(false);
    if (fullscreen) coverDisplay();
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (windowed) fitWindow();
}

// SDL's own software renderer, or OpenGL drawn by the processor (Mesa's software rasterisers).
// Asking for framebuffer acceleration keeps the renderer all the same.
static bool drawnInSoftware() {
    SDL_RendererInfo info;
    if (SDL_GetHintBoolean(SDL_HINT_FRAMEBUFFER_ACCELERATION, SDL_FALSE) || SDL_GetRendererInfo(renderer, &info) != 0)
        return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* name = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
    if (!name) return false;
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(name, software)) return true;
    return false;
}

// The window's pixels in place of the renderer, where they are 32-bit 0xRRGGBB.
static bool takeWindowPixels() {
    const Uint32 format = SDL_GetWindowPixelFormat(window);
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return false;
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_Surface* pixels = SDL_GetWindowSurface(window);
    if (pixels && pixels->format->BytesPerPixel == 4 && pixels->format->Rmask == 0xFF0000u &&
        pixels->format->Gmask == 0xFF00u && pixels->format->Bmask == 0xFFu)
        return true;
    renderer = SDL_CreateRenderer(window, -1, 0);   // unusable after all: back to a renderer
    return false;
}

static bool createWindow(std::string& error) {
    // Full screen starts as large as the desktop at its corner, so it covers the screen even
    // where no window manager places it.
    SDL_Rect desktop{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, modeWidth, modeHeight};
    if (!windowed) SDL_GetDisplayBounds(0, &desktop);
    Uint32 flags = windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow("Yläpalkki", desktop.x, desktop.y, desktop.w, desktop.h, flags);
    if (!window) {
        error = std::string("no window: ") + SDL_GetError();
        return false;
    }
    SDL_GetWindowPosition(window, &windowPlace.x, &windowPlace.y);
    pointerShift = SDL_Point{0, 0};
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("no renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    pacer = FlipPacer{};
    composing = drawnInSoftware() && takeWindowPixels();
    if (!composing && !renderer) {
        error = std::string("no renderer: ") + SDL_GetError();
        return false;
    }
    pacer.pacing = composing || SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_PRESENTVSYNC);
    return true;
}

static bool makeFrameTexture() {
    dropFrameTextures();
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, modeWidth, modeHeight);
    return texture != nullptr;
}

// The size in pixels of what is drawn on: the renderer's output or the window's pixels.
static void outputSize(int& width, int& height) {
    if (composing)
        SDL_GetWindowSizeInPixels(window, &width, &height);
    else
        SDL_GetRendererOutputSize(renderer, &width, &height);
}

// The frame's place on the output, worked out afresh: the window may have changed size.
static FrameLayout currentLayout() {
    int width = modeWidth, height = modeHeight;
    outputSize(width, height);
    return layOutFrame(scaleMode, modeWidth, modeHeight, width, height);
}

static intptr_t pointParameter(int windowX, int windowY) {
    int windowWidth = 1, windowHeight = 1, outputWidth = 1, outputHeight = 1;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    outputSize(outputWidth, outputHeight);
    const FramePoint p = framePointAt(currentLayout(), modeWidth, modeHeight, windowX * outputWidth / std::max(1, windowWidth),
                                      windowY * outputHeight / std::max(1, windowHeight));
    return intptr_t(uint32_t(p.x) | (uint32_t(p.y) << 16));
}

// As a window system does, the pointer's place is posted as a move whenever it differs from the
// last one posted, before a button message too: the game learns where the pointer is only from moves.
static void postPointer(int windowX, int windowY) {
    const intptr_t point = pointParameter(windowX, windowY);
    if (point == lastPointPosted) return;
    postInputMessage(WM_MOUSEMOVE, 0, point);
    lastPointPosted = point;
}

// A new mode maps the pointer anew, so its place over the window is posted even where it has
// not moved; at a pump, like every input, so the journal records it where it arrives. The
// pointer is asked of the display itself: until it moves, SDL's own idea of it may be stale.
static void postPointerWhereItIs() {
    pointerUnposted = false;
    int x = 0, y = 0, windowX = 0, windowY = 0, width = 0, height = 0;
    SDL_GetGlobalMouseState(&x, &y);
    SDL_GetWindowPosition(window, &windowX, &windowY);
    SDL_GetWindowSize(window, &width, &height);
    lastPointPosted = -1;
    x -= windowX;
    y -= windowY;
    if (0 <= x && x < width && 0 <= y && y < height) postPointer(x, y);
}

static bool setMode(int width, int height, std::string& error) {
    modeWidth = width;
    modeHeight = height;
    if (!window && !createWindow(error)) return false;
    if (!composing && !makeFrameTexture()) {
        error = std::string("no frame texture: ") + SDL_GetError();
        return false;
    }
    frameColours.assign(size_t(width) * size_t(height), 0xFF000000u);
    wantRedraw(true);
    if (windowed) fitWindow();
    pointerUnposted = true;
    return true;
}

// The frame enlarged by a whole factor with nearest neighbour; the frame itself where the
// renderer cannot draw into a texture.
static SDL_Texture* enlargedFrame(int factor) {
    if (stage && stageFactor != factor) SDL_DestroyTexture(stage);
    if (!stage || stageFactor != factor)
        stage = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, modeWidth * factor,
                                  modeHeight * factor);
    stageFactor = factor;
    if (!stage || SDL_SetRenderTarget(renderer, stage) != 0) return texture;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    return stage;
}

static uint64_t microseconds() {
    const uint64_t count = SDL_GetPerformanceCounter(), rate = SDL_GetPerformanceFrequency();
    return count / rate * 1000000 + count % rate * 1000000 / rate;
}

// Where the renderer does not wait for the display, or nothing was shown, the flip sleeps to the
// display's rate.
static void paceTheFlip(bool shown) {
    SDL_DisplayMode mode;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    const bool known = SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
    pacer.interval = 1000000 / uint64_t(known ? mode.refresh_rate : 60);
    const uint64_t pause = pauseAfterFlip(pacer, microseconds(), shown);
    if (pause >= 1000) SDL_Delay(uint32_t(pause / 1000));
}

// The frame texture on the window, laid out by the scale mode.
static void showFrame() {
    const FrameLayout layout = currentLayout();
    SDL_Texture* shown = layout.factor > 1 && layout.linear ? enlargedFrame(layout.factor) : texture;
    SDL_SetTextureScaleMode(shown, layout.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    const Rect& d = layout.destination;
    const SDL_Rect destination{d.left, d.top, d.right - d.left, d.bottom - d.top};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, shown, nullptr, &destination);
    SDL_RenderPresent(renderer);   // waits for the display with vsync
}

// The frame through the renderer: converted whole into the frame texture where it changed.
static void renderFrame(const Surface* frame, const Palette* pal, const FrameChanges& changes) {
    void* pixels;
    int pitch;
    if (changes.any() && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        convertFrame(*frame, *pal, static_cast<uint32_t*>(pixels), pitch / 4);
        SDL_UnlockTexture(texture);
    }
    showFrame();
}

// The changed spans of the frame into frameColours, through the palette's colours.
static void convertSpans(const Surface& frame, const Palette& pal, const std::vector<Span>& spans) {
    uint32_t colours[256];
    paletteColours(pal, colours);
    for (const Span& span : spans) {
        const uint8_t* from = frame.pixels + size_t(span.row) * size_t(frame.pitch);
        uint32_t* to = frameColours.data() + size_t(span.row) * size_t(modeWidth);
        for (int x = span.first; x < span.end; ++x) to[x] = colours[from[x]];
    }
}

// The frame into the window's pixels: the parts that changed, or all of it where the window
// asks for it, the colours changed or the window's size is no longer the one laid out for.
static void composeFrame(const Surface* frame, const Palette* pal, const FrameChanges& changes) {
    SDL_Surface* pixels = SDL_GetWindowSurface(window);
    if (!pixels || SDL_LockSurface(pixels) != 0) return;
    if (changes.whole) convertFrame(*frame, *pal, frameColours.data(), modeWidth);
    if (!changes.whole && !changes.spans.empty()) convertSpans(*frame, *pal, changes.spans);
    uint32_t* out = static_cast<uint32_t*>(pixels->pixels);
    const int pitch = pixels->pitch / 4;
    if (redrawWanted || changes.whole || pixels->w != scaler.outputWidth || pixels->h != scaler.outputHeight ||
        scaler.frameWidth != modeWidth || scaler.frameHeight != modeHeight) {
        scaler = makeFrameScaler(scaleMode, modeWidth, modeHeight, pixels->w, pixels->h);
        composeWhole(scaler, frameColours.data(), out, pitch);
        SDL_UnlockSurface(pixels);
        SDL_UpdateWindowSurface(window);
        return;
    }
    std::vector<SDL_Rect> rects;
    for (const Rect& r : composeChanges(scaler, changes.spans, frameColours.data(), out, pitch))
        rects.push_back(SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top});
    SDL_UnlockSurface(pixels);
    SDL_UpdateWindowSurfaceRects(window, rects.data(), int(rects.size()));
}

// A frame is shown where it differs from the last one shown or the window wants a redraw; the
// flip is paced all the same. frame is null while the display is lost: the last one is shown.
static void present(const Surface* frame, const Palette* pal) {
    if (!(composing || (renderer && texture)) || framesUnshown) return;
    FrameChanges changes;
    if (frame && pal && frame->width == modeWidth && frame->height == modeHeight)
        changes = takeFrameChanges(shownFrame, *frame, *pal);
    const bool showing = changes.any() || redrawWanted;
    if (showing) {
        if (composing)
            composeFrame(frame, pal, changes);
        else
            renderFrame(frame, pal, changes);
        redrawWanted = false;
        ++framesShown;
    }
    paceTheFlip(showing);
}

uint32_t sdlFramesShown() { return framesShown; }
SDL_Window* sdlWindow() { return window; }

static void handleKey(const SDL_KeyboardEvent& key, bool down) {
    if (down && key.keysym.scancode == SDL_SCANCODE_RETURN && (key.keysym.mod & KMOD_ALT)) {
        if (!key.repeat) setFullscreen(windowed);
        return;
    }
    setKeyMatrix(directInputCodeFromScancode(key.keysym.scancode), down);
}

static void windowMoved(int x, int y) {
    pointerShift.x += windowPlace.x - x;
    pointerShift.y += windowPlace.y - y;
    windowPlace = SDL_Point{x, y};
}

// A window uncovered, shown again or resized shows whatever it holds: the frame is drawn again.
static void noteRedrawEvent(const SDL_Event& e) {
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) wantRedraw(true);
    if (e.type != SDL_WINDOWEVENT) return;
    switch (e.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: wantRedraw(false); break;
    default: break;
    }
}

static void handleEvent(const SDL_Event& e) {
    noteRedrawEvent(e);
    switch (e.type) {
    case SDL_QUIT: postInputMessage(WM_DESTROY, 0, 0); break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MOVED) windowMoved(e.window.data1, e.window.data2);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            bool gained = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            // A full-screen display given up to another program is lost, as an exclusive display is.
            if (!gained && !windowed) {
                loseDisplay();
                wantRedraw(true);
            }
            keyboardFocusChanged(gained);
            postInputMessage(WM_ACTIVATEAPP, gained ? 1 : 0, 0);
        }
        break;
    case SDL_RENDER_DEVICE_RESET:   // the frame texture is gone with the device
        if (!composing) makeFrameTexture();
        loseDisplay();
        break;
    case SDL_MOUSEMOTION:
        pointerShift = SDL_Point{0, 0};
        postPointer(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
        postPointer(e.button.x + pointerShift.x, e.button.y + pointerShift.y);
        if (e.button.button == SDL_BUTTON_LEFT) postInputMessage(WM_LBUTTONDOWN, 1, lastPointPosted);
        if (e.button.button == SDL_BUTTON_RIGHT) postInputMessage(WM_RBUTTONDOWN, 2, lastPointPosted);
        break;
    case SDL_KEYDOWN: handleKey(e.key, true); break;
    case SDL_KEYUP: handleKey(e.key, false); break;
    default: handleSdlPadEvent(e); break;
    }
}

static void pumpEvents() {
    if (pointerUnposted) postPointerWhereItIs();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
}

static void waitEvent() {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 10)) handleEvent(e);
    pumpEvents();
}

static uint32_t ticks() { return SDL_GetTicks(); }

bool pushSdlTestEvent(SdlTestEvent kind, int a, int b) {
    SDL_Event e{};
    const Uint32 windowId = window ? SDL_GetWindowID(window) : 0;
    switch (kind) {
    case SdlTestEvent::MouseMove:
        e.type = SDL_MOUSEMOTION;
        e.motion = SDL_MouseMotionEvent{SDL_MOUSEMOTION, SDL_GetTicks(), windowId, 0, 0, a, b, 0, 0};
        break;
    case SdlTestEvent::LeftButton:
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button = SDL_MouseButtonEvent{SDL_MOUSEBUTTONDOWN, SDL_GetTicks(), windowId, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, a, b};
        break;
    case SdlTestEvent::KeyDown:
    case SdlTestEvent::KeyUp:
        e.type = kind == SdlTestEvent::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = windowId;
        e.key.state = kind == SdlTestEvent::KeyDown ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_Scancode(a);
        break;
    case SdlTestEvent::Quit: e.type = SDL_QUIT; break;
    }
    return SDL_PushEvent(&e) == 1;
}

// ---- watching a replay: Space pauses, the Right arrow held plays four times as fast, Escape
// (or closing the window) leaves. These keys are the viewer's; the game gets only the journal's.
constexpr int FAST_REPLAY_FACTOR = 4;

static void takeViewerEvents(bool wait) {
    SDL_Event e;
    for (bool got = wait ? SDL_WaitEventTimeout(&e, 50) : SDL_PollEvent(&e); got; got = SDL_PollEvent(&e)) {
        noteRedrawEvent(e);
        if (e.type == SDL_QUIT) replayLeft = true;
        if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) continue;
        const bool down = e.type == SDL_KEYDOWN;
        if (e.key.keysym.scancode == SDL_SCANCODE_RIGHT) replayFast = down;
        if (!down || e.key.repeat) continue;
        if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) replayLeft = true;
        if (e.key.keysym.scancode == SDL_SCANCODE_SPACE) replayPaused = !replayPaused;
    }
}

static bool paceReplay(uint32_t recordedMilliseconds) {
    static uint32_t lastFlip = SDL_GetTicks();
    takeViewerEvents(false);
    while (replayPaused && !replayLeft) {   // the paused frame stays on the window
        if (redrawWanted) present(nullptr, nullptr);
        takeViewerEvents(true);
    }
    framesUnshown = replayFast ? (framesUnshown + 1) % FAST_REPLAY_FACTOR : 0;
    const uint32_t due = recordedMilliseconds / (replayFast ? FAST_REPLAY_FACTOR : 1), elapsed = SDL_GetTicks() - lastFlip;
    if (elapsed < due) SDL_Delay(due - elapsed);
    lastFlip = SDL_GetTicks();
    return !replayLeft;
}

// A picture as 32-bit colours; its black is see-through.
static SDL_Surface* pictureWithKey(const Bitmap& bitmap) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, bitmap.width, bitmap.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < bitmap.height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < bitmap.width; ++x) {
            const uint8_t* c = bitmap.colours[bitmap.pixels[size_t(y) * size_t(bitmap.width) + size_t(x)]];
            uint32_t alpha = (c[0] | c[1] | c[2]) ? 0xFF000000u : 0;
            row[x] = alpha | (uint32_t(c[0]) << 16) | (uint32_t(c[1]) << 8) | c[2];
        }
    }
    return s;
}

static void setIcon(const Bitmap* icon, const Bitmap* pointer) {
    if (!window) return;
    if (icon)
        if (SDL_Surface* s = pictureWithKey(*icon)) {
            SDL_SetWindowIcon(window, s);
            SDL_FreeSurface(s);
        }
    if (pointer)
        if (SDL_Surface* s = pictureWithKey(*pointer)) {
            if (SDL_Cursor* made = SDL_CreateColorCursor(s, 0, 0)) {
                SDL_SetCursor(made);
                if (cursor) SDL_FreeCursor(cursor);
                cursor = made;
            }
            SDL_FreeSurface(s);
        }
}

static void showMessage(const char* text, const char* caption) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}

static void setScale(ScaleMode mode) {
    scaleMode = mode;
    wantRedraw(false);
}

// To the middle of the frame pixel, so the move the warp gives maps back to the same pixel.
static void showPointerAt(int x, int y) {
    if (!window || !(renderer || composing)) return;
    int windowWidth = 1, windowHeight = 1, outputWidth = 1, outputHeight = 1;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    outputSize(outputWidth, outputHeight);
    const OutputPoint at = outputPointOf(currentLayout(), modeWidth, modeHeight, FramePoint{x, y});
    SDL_WarpMouseInWindow(window, at.x * windowWidth / std::max(1, outputWidth), at.y * windowHeight / std::max(1, outputHeight));
}

static void audioCallback(void*, Uint8* stream, int bytes) {
    mixAudio(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

static bool openAudio(int& rate, int channels, int frames) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_Log("tomuvaki: no sound: %s", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = Uint8(channels);
    want.samples = Uint16(frames);
    want.callback = audioCallback;
    audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!audioDevice) {
        SDL_Log("tomuvaki: no sound: %s", SDL_GetError());
        return false;
    }
    rate = have.freq;
    SDL_PauseAudioDevice(audioDevice, 0);
    return true;
}

static void closeAudio() {
    if (audioDevice) SDL_CloseAudioDevice(audioDevice);
    audioDevice = 0;
}

static void lockAudio() {
    if (audioDevice) SDL_LockAudioDevice(audioDevice);
}

static void unlockAudio() {
    if (audioDevice) SDL_UnlockAudioDevice(audioDevice);
}

const BackendOps sdlBackend = {start,       stop,    setMode,     present,  pumpEvents, waitEvent,
                               ticks,       setIcon, showMessage, setScale, showPointerAt, openAudio,
                               closeAudio,  lockAudio, unlockAudio, ticks,  paceReplay};
