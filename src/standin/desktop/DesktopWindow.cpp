/*
 * Joins a player's stage to the machine's screen and input. Binding registers the window with the
 * player twice: poll() drains SDL's events and turns them into pointer, key and paste calls, and
 * renderFrame() puts the open dialog and the stage's surface on the window. Input meets the
 * overlay first and reaches the stage only if the overlay leaves it. The stage is held weakly,
 * while the player and the environment are raw pointers with life tokens beside them, which the
 * teardown checks before it touches either.
 */
#include "standin/desktop/DesktopWindow.h"

#include <cstdio>
#include <cstdlib>

#include "flash/core/Error.h"
#include "flash/core/Utf8.h"
#include "flash/desktop/NativeApplication.h"
#include "flash/display/StageInput.h"
#include "flash/render/PngCodec.h"
#include "flash/render/Renderer.h"
#include "flash/system/Capabilities.h"
#include "standin/login/LoginEnvironment.h"

#ifdef VANDREL_HAVE_SDL2
#include <SDL.h>

#include "standin/desktop/SdlKeys.h"
#endif

namespace standin {

using flash::display::BitmapData;
using flash::display::Stage;

#ifdef VANDREL_HAVE_SDL2
// Owns the SDL handles and releases them in reverse order of creation, since a texture belongs to
// its renderer and the renderer to its window. Null handles are skipped, so a half-opened one is
// cleaned up by the same destructor.
struct DesktopWindow::Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureW = 0, textureH = 0;

    ~Sdl() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static std::unique_ptr<Sdl> open(int width, int height) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "vandrel: no window (%s), running headless\n", SDL_GetError());
            return nullptr;
        }
        // Made only after the subsystem has started, so that the quit in the destructor matches
        // one successful init. If the window or the renderer fails below, returning null destroys
        // this object and undoes what was opened.
        auto sdl = std::make_unique<Sdl>();
        sdl->window = SDL_CreateWindow("Vandrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
        if (sdl->window) sdl->renderer = SDL_CreateRenderer(sdl->window, -1, 0);
        if (!sdl->renderer) {
            std::fprintf(stderr, "vandrel: no window (%s), running headless\n", SDL_GetError());
            return nullptr;
        }
        // SDL reads this hint when a texture is created, so it has to be set before show() makes
        // the first one.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        return sdl;
    }

    void show(const BitmapData& image) {
        const auto pixels = image.pixels();
        if (!pixels.data) return;
        // The texture is kept from frame to frame and made again only when the image changes size,
        // as it does after resizeSurface().
        if (!texture || textureW != pixels.width || textureH != pixels.height) {
            if (texture) SDL_DestroyTexture(texture);
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pixels.width,
                                        pixels.height);
            textureW = pixels.width, textureH = pixels.height;
            if (!texture) return;
        }
        // SDL takes the pitch in bytes while the stride counts pixels of four bytes: a stride of
        // 800 is a pitch of 3200.
        SDL_UpdateTexture(texture, nullptr, pixels.data, pixels.stride * 4);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);  // the surface fills the screen
        SDL_RenderPresent(renderer);
    }
};
#else
struct DesktopWindow::Sdl {
    static std::unique_ptr<Sdl> open(int, int) { return nullptr; }
    void show(const BitmapData&) {}
};
#endif

bool DesktopWindow::displayPresent() {
#ifdef VANDREL_HAVE_SDL2
    // A variable that is set but empty counts as no display.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
#else
    return false;
#endif
}

// One slot shared by all windows, handed out by reference so that connect() and the destructor can
// assign it.
const DesktopWindow*& DesktopWindow::connectedWindow() {
    static const DesktopWindow* window = nullptr;
    return window;
}

DesktopWindow::DesktopWindow(int32_t screenWidth, int32_t screenHeight, Mode mode)
    : screenW_(screenWidth), screenH_(screenHeight) {
    // Set in headless mode too, so that the runtime reports the same resolution with or without a
    // window. If opening fails, sdl_ stays null and the object goes on as a headless one.
    flash::system::Capabilities::setScreenResolution(screenW_, screenH_);
    if (mode == Mode::Auto && displayPresent()) sdl_ = Sdl::open(screenW_, screenH_);
}

DesktopWindow::~DesktopWindow() {
    unbind();
    // The environment outlives the window: its requests go back to what it does without one.
    if (connected_ && !connectedAlive_.expired() && connectedWindow() == this) {
        // The three callbacks captured this window, and would call into a destroyed object if they
        // stayed set.
        connected_->listOverlay = nullptr;
        connected_->textOverlay = nullptr;
        connected_->resizeSurface = nullptr;
        connectedWindow() = nullptr;
    }
}

void DesktopWindow::bind(flash::Player& player, std::shared_ptr<Stage> stage) {
    // Leaves the former player first, so that the window is not polled and drawn by two players at
    // once. With a real window the stage gets a surface, which renderFrame() shows; headless it
    // gets only a size, and screenImage() renders when asked.
    unbind();
    player_ = &player;
    playerAlive_ = player.lifeToken();
    stage_ = stage;
    if (sdl_) {
        stage->attachSurface(screenW_, screenH_);
    } else {
        stage->setSurfaceSize(screenW_, screenH_);
    }
    player.addIoSource(this);
    player.addFrameHandler(this);
}

void DesktopWindow::unbind() {
    // The token tells whether the player still lives; a destroyed one must not be called. A second
    // call finds player_ null and does nothing.
    if (player_ && !playerAlive_.expired()) {
        player_->removeIoSource(this);
        player_->removeFrameHandler(this);
    }
    player_ = nullptr;
    stage_.reset();
}

void DesktopWindow::connect(LoginEnvironment& environment) {
    environment.listOverlay = [this](const LoginEnvironment::Dialog& dialog, std::function<void(int)> answer) {
        overlay_.showList(dialog.title, dialog.items, std::move(answer));
    };
    environment.textOverlay = [this](const LoginEnvironment::Dialog& dialog) {
        overlay_.showText(dialog.title, dialog.text);
    };
    // The third argument is ignored: the surface gets the requested size whatever it says.
    environment.resizeSurface = [this](int width, int height, bool) { return resizeSurface(width, height); };
    connected_ = &environment;
    connectedAlive_ = environment.lifeToken();
    connectedWindow() = this;
}

std::pair<int, int> DesktopWindow::resizeSurface(int width, int height) {
    // One bad dimension replaces both: 800 by 0 gives the full screen size, not 800 by the
    // screen's height. The size is returned even when no stage is bound.
    if (width <= 0 || height <= 0) width = screenW_, height = screenH_;
    if (auto stage = stage_.lock()) stage->setSurfaceSize(width, height);
    return {width, height};
}

std::shared_ptr<BitmapData> DesktopWindow::screenImage() {
    auto stage = stage_.lock();
    if (!stage) throw flash::IllegalOperationError(u"no stage is shown");
    std::shared_ptr<BitmapData> image;
    if (stage->surface()) {
        image = stage->snapshot();
    } else {
        const int32_t w = stage->surfaceWidth() > 0 ? stage->surfaceWidth() : screenW_;
        const int32_t h = stage->surfaceHeight() > 0 ? stage->surfaceHeight() : screenH_;
        // Without an attached surface the stage is rendered here into a new bitmap, filled first
        // with the stage's colour. The OR sets the alpha byte to make that colour opaque.
        image = flash::create<BitmapData>(w, h, false, 0xFF000000u | stage->color());
        flash::render::Renderer::renderStage(*stage, *image, stage->stageToSurface());
    }
    overlay_.drawOnto(*image);
    return image;
}

void DesktopWindow::screenshot(const std::string& path) { flash::render::PngCodec::writeFile(*screenImage(), path); }

void DesktopWindow::screenshotAt(double delayMs, std::string path) {
    if (!player_) return;
    // The window may be gone when the delay ends, so the callback holds a weak token and tests it
    // before it touches a member. Runtime errors are caught here, so a failed shot does not throw
    // into the player's loop.
    player_->schedule(delayMs, [this, alive = std::weak_ptr<const bool>(alive_), path = std::move(path)] {
        if (alive.expired()) return;
        try {
            screenshot(path);
            std::fprintf(stderr, "vandrel: screenshot %s\n", path.c_str());
        } catch (const flash::Error& e) {
            std::fprintf(stderr, "vandrel: screenshot %s failed: %s\n", path.c_str(),
                         flash::toUtf8(e.message()).c_str());
        }
    });
}

// On false sx and sy are left unset, so callers must test the result before using them.
bool DesktopWindow::toStage(double x, double y, double& sx, double& sy) const {
    auto stage = stage_.lock();
    if (!stage) return false;
    stage->surfaceToStage(x, y, sx, sy);
    return true;
}

namespace {

// Screen pixels to the surface's, which the phone stretches over the whole screen.
void toSurface(const Stage& stage, int32_t screenW, int32_t screenH, double& x, double& y) {
    // For a 1920 wide screen and a 960 wide surface, x 1000 becomes 500. An axis with no size yet
    // keeps its coordinate, which also avoids a division by zero.
    if (screenW > 0 && stage.surfaceWidth() > 0) x = x * stage.surfaceWidth() / screenW;
    if (screenH > 0 && stage.surfaceHeight() > 0) y = y * stage.surfaceHeight() / screenH;
}

}  // namespace

void DesktopWindow::pointerDown(double x, double y) {
    auto stage = stage_.lock();
    if (!stage) return;
    toSurface(*stage, screenW_, screenH_, x, y);
    // The overlay is drawn into the surface, so it is tested in surface pixels, before the
    // conversion to stage coordinates. A tap it takes does not set pressed_, so no press is sent
    // to the stage for it.
    if (overlay_.tap(x, y, stage->surfaceWidth(), stage->surfaceHeight())) return;
    double sx, sy;
    if (!toStage(x, y, sx, sy)) return;
    pressed_ = true;
    // Moves without a touch are dropped, so the stage may still hold the place of the last touch;
    // it has to learn the new one before the press.
    stage->input().mouseMove(sx, sy);
    stage->input().mouseDown(sx, sy);
}

void DesktopWindow::pointerMove(double x, double y) {
    auto stage = stage_.lock();
    if (!stage || !pressed_) return;  // a finger that does not touch does not move the pointer
    toSurface(*stage, screenW_, screenH_, x, y);
    double sx, sy;
    if (toStage(x, y, sx, sy)) stage->input().mouseMove(sx, sy);
}

void DesktopWindow::pointerUp(double x, double y) {
    auto stage = stage_.lock();
    // A release counts only after a press that reached the stage, so the one that ends a tap on a
    // dialog goes no further.
    if (!stage || !pressed_) return;
    pressed_ = false;
    toSurface(*stage, screenW_, screenH_, x, y);
    double sx, sy;
    if (toStage(x, y, sx, sy)) stage->input().mouseUp(sx, sy);
}

void DesktopWindow::key(uint32_t keyCode, uint32_t charCode, bool down, bool shift, bool ctrl) {
    constexpr uint32_t ESCAPE = 27;
    if (keyCode == ESCAPE) {
        // Escape acts on the press alone; its release is swallowed, or one stroke could close the
        // dialog and then go back as well.
        if (!down) return;
        if (overlay_.open()) {
            overlay_.dismiss();
            return;
        }
        flash::desktop::NativeApplication::nativeApplication()->pressBackKey();
        return;
    }
    if (overlay_.open()) return;
    auto stage = stage_.lock();
    if (!stage) return;
    if (down) {
        stage->input().keyDown(keyCode, charCode, shift, ctrl);
    } else {
        stage->input().keyUp(keyCode, charCode, shift, ctrl);
    }
}

void DesktopWindow::paste(const std::u16string& text) {
    auto stage = stage_.lock();
    if (overlay_.open() || !stage) return;
    stage->input().paste(text);
}

void DesktopWindow::poll(int) {
#ifdef VANDREL_HAVE_SDL2
    // SDL_PollEvent does not wait, so the wait time is unused and the loop ends when the queue is
    // empty.
    if (!sdl_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                flash::desktop::NativeApplication::nativeApplication()->exit();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) pointerDown(event.button.x, event.button.y);
                break;
            case SDL_MOUSEMOTION:
                pointerMove(event.motion.x, event.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) pointerUp(event.button.x, event.button.y);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool shift = event.key.keysym.mod & KMOD_SHIFT;
                const bool ctrl = event.key.keysym.mod & KMOD_CTRL;
                // Taken before the key mapping, so that the press arrives as a paste and not as a
                // typed V. SDL hands over its own copy of the text, which must be released with
                // SDL_free.
                if (event.type == SDL_KEYDOWN && ctrl && event.key.keysym.sym == SDLK_v) {
                    if (char* clip = SDL_GetClipboardText()) {
                        paste(flash::fromUtf8(clip));
                        SDL_free(clip);
                    }
                    break;
                }
                const RuntimeKey k = runtimeKey(event.key.keysym.sym, shift);
                // A zero key code marks a key without a mapping, and it is dropped here.
                if (k.keyCode != 0) key(k.keyCode, k.charCode, event.type == SDL_KEYDOWN, shift, ctrl);
                break;
            }
            default:
                break;
        }
    }
#endif
}

void DesktopWindow::renderFrame() {
    if (!sdl_) return;
    auto stage = stage_.lock();
    if (!stage || !stage->surface()) return;
    // The dialog is drawn into the surface itself, so this must come before show() copies the
    // pixels to the texture.
    overlay_.drawOnto(*stage->surface());
    sdl_->show(*stage->surface());
}

}  // namespace standin
