// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One borderless window holding a tree of controls: images, labels, panels and the layered table.
// Pointer events go to the deepest visible control under the pointer (a later sibling lies on top).
// A press that reaches a control captures the pointer until every button is up: moves and the
// release go to it wherever the pointer is (as desktop toolkits do); enter and leave still follow
// the pointer. A press hook sees every press first and may swallow it (then nothing is captured and
// the release reaches the control under the pointer).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/layered_image.h"

namespace plat {

enum class MouseButton { None, Left, Right, Middle };

struct MouseEvent {
    MouseButton button = MouseButton::None;  // press/release only
    // Press/release only: 1 for a single click, 2 for the second of a double-click (within the
    // desktop's double-click time and distance of the press before it), and so on.
    int clicks = 1;
    bool shift = false, ctrl = false, alt = false;
    bool leftDown = false, rightDown = false, middleDown = false;  // buttons held
    int x = 0, y = 0;  // in the control's own coordinates
};

class Window;

class Control {
public:
    explicit Control(Control* parent);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void setBounds(int left, int top, int width, int height);
    void setPosition(int left, int top) { setBounds(left, top, width_, height_); }
    void setSize(int width, int height) { setBounds(left_, top_, width, height); }
    bool visible() const { return visible_; }
    void setVisible(bool v);
    void bringToFront();  // among its siblings
    Control* parent() const { return parent_; }
    const std::vector<Control*>& children() const { return children_; }
    Window* window() const;
    // Position of the control's origin in window client coordinates.
    int windowX() const;
    int windowY() const;
    // Visible here and in every parent.
    bool shown() const;

    std::function<void(const MouseEvent&)> onMouseDown, onMouseMove, onMouseUp;
    std::function<void()> onMouseEnter, onMouseLeave;

    // Marks the control's area for redrawing.
    void invalidate();
    // Draws itself (not the children) into target with its origin at (ox, oy), within clip.
    virtual void paint(Bitmap& target, int ox, int oy, const Rect& clip);
    // Whether paint covers every pixel of the control's area (nothing behind it shows).
    virtual bool opaque() const { return false; }
    // False while the control is in the middle of a change: what it would paint now is half done,
    // so the window leaves its area as last shown until it is ready.
    virtual bool readyToPaint() const { return true; }

private:
    friend class Window;
    Window* owner_ = nullptr;  // set on the window's root only
    Control* parent_ = nullptr;
    std::vector<Control*> children_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
};

class Panel : public Control {
public:
    using Control::Control;
    uint32_t colour = 0;  // fill; alpha 0 = transparent
    void paint(Bitmap& target, int ox, int oy, const Rect& clip) override;
    bool opaque() const override { return alphaOf(colour) == 255; }
};

// How a picture fills a control of another size.
enum class Fit {
    Stretch,  // scaled to the control's size
    // Wider than the picture and as high: the picture's left and right halves at the two ends and
    // its middle column repeated between them, nothing scaled (a strip whose middle is plain).
    SpreadMiddle,
};

class ImageControl : public Control {
public:
    using Control::Control;
    void setPicture(Bitmap picture);
    const Bitmap& picture() const { return picture_; }
    void setFit(Fit f);
    void paint(Bitmap& target, int ox, int oy, const Rect& clip) override;
    bool opaque() const override { return opaque_; }

private:
    Bitmap picture_;
    Bitmap middle_;  // SpreadMiddle: the picture's middle column
    Fit fit_ = Fit::Stretch;
    bool opaque_ = false;
};

enum class Align { Left, Centre, Right };

struct FontSpec {
    std::string family = "Arial";
    int pixelHeight = 13;  // the font's character height in pixels
    bool bold = false;
};

// Smoothed text on a transparent background, aligned in a fixed box.
class Label : public Control {
public:
    using Control::Control;
    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void setFont(const FontSpec& f);
    const FontSpec& font() const { return font_; }
    void setColour(uint32_t rgb);  // 0xRRGGBB
    uint32_t colour() const { return colour_; }
    void setAlign(Align a);
    Align align() const { return align_; }
    void paint(Bitmap& target, int ox, int oy, const Rect& clip) override;

private:
    std::string text_;
    FontSpec font_;
    uint32_t colour_ = 0;
    Align align_ = Align::Left;
    Bitmap rendered_;
    bool stale_ = true;
};

// The layered image as a control (the table).
class LayeredControl : public Control {
public:
    explicit LayeredControl(Control* parent);
    LayeredImage& image() { return image_; }
    // Composes the image straight into the window's frame: no frame of its own is kept.
    void paint(Bitmap& target, int ox, int oy, const Rect& clip) override;
    bool opaque() const override;  // its base, copied as it is, covers it
    bool readyToPaint() const override { return !image_.held(); }

private:
    LayeredImage image_;
};

enum class Cursor { Default, SizeNWSE };

// Everything a window takes and gives is in points (see platform/scale.h): sizes, positions,
// pointer coordinates. The window alone turns them into the screen's pixels.
class Window {
public:
    // Creates the (hidden) borderless window, 640 x 480 in the middle of the screen or at the place
    // and client size given. Throws plat::Error when no video is available.
    explicit Window(const std::string& title);
    Window(const std::string& title, int left, int top, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Control& root() { return *root_; }  // covers the client area
    // The picture the taskbar and the window switcher show for the window.
    void setIcon(const Bitmap& icon);

    void show();
    void hide();
    bool isShown() const;
    int left() const;
    int top() const;
    int clientWidth() const;
    int clientHeight() const;
    void setPosition(int left, int top);
    void setClientSize(int w, int h);
    void minimize();
    // Where a window manager runs, asks it to maximise the window and waits (a second at most) for
    // the size it gives; with none (a plain X server, or the manager never answers) the window
    // fills the screen's work area itself. Either way the desktop's panels stay visible and the
    // client size is the new one when it returns.
    void maximize();
    // Back from minimised, or from maximised to the size and place it had (through the manager
    // when the manager maximised it).
    void restore();
    void raiseAndFocus();
    bool isMinimized() const;
    // How many times minimize() was asked (tests: drivers without a desktop never minimise).
    int minimizeRequests() const;

    void setCursor(Cursor c);
    Cursor cursor() const;
    // The pointer's last known position in client coordinates (tracked from events).
    int pointerX() const;
    int pointerY() const;
    // Moves the system pointer (client coordinates).
    void warpPointer(int x, int y);
    // While a pointer button is held, moves and the release go to c (the press hook uses it when it
    // handles a press itself on behalf of a control).
    void capturePointer(Control* c);
    // The pointer's position in client coordinates as the system knows it now, which events queued
    // before the window last moved do not tell; false where the system cannot say (no display).
    bool pointerFromSystem(int& x, int& y) const;
    // Whether setPosition places the window (not so on Wayland, where only the compositor moves
    // windows). Where it does not, presses inside moveArea start the compositor's own interactive
    // move and reach no control; elsewhere moveArea is never asked.
    bool canPlaceItself() const;
    void setMoveArea(std::function<bool(int x, int y)> moveArea);

    // Sees every press first: return true to pass it on to the control under the pointer, false to
    // swallow it. x, y in client coordinates.
    std::function<bool(MouseButton button, int x, int y)> pressHook;
    // The last press the window took in (the press hook sees it already, and it stays here when the
    // hook swallows it); serial grows by one with every press.
    struct Press {
        MouseButton button = MouseButton::None;
        int x = 0, y = 0;  // client coordinates
        int clicks = 0;    // as MouseEvent::clicks
        unsigned serial = 0;
    };
    const Press& lastPress() const;
    // Typed characters; Esc, Enter, Space and Backspace arrive as 27, 13, 32 and 8.
    std::function<void(int ch)> onChar;
    // The system's close request.
    std::function<void()> onCloseRequest;
    // The window lost the keyboard focus or the pointer's grab, or went off the screen: the release
    // of a button held now may never reach it. Whatever waits for one should end; the window itself
    // holds no button and no capture afterwards.
    std::function<void()> onPointerLost;
    // The client area changed size by the system's doing (a window manager maximising, restoring
    // or resizing the window), not by setClientSize; clientWidth/Height give the new size.
    std::function<void()> onResized;
    // The screen's scale changed under the window (it went to an output of another scale, or the
    // desktop's scale changed): the window keeps its size in points and composes at the new scale;
    // pictures drawn for the old one are resampled until the game hands in new ones.
    std::function<void()> onScaleChanged;

    // The composed client area (what is on screen after the last present), in points at the draw
    // scale.
    const Bitmap& frame() const;
    // Redraws invalidated areas now and puts them on screen.
    void present();
    void invalidate(Rect r);  // client coordinates

    // Test seams: deliver input through the same path as real events, at the window's screen pixels
    // (points times the screen scale), as the system gives them. Injected presses are counted into
    // double-clicks as the system counts real ones, on the platform's clock.
    void injectMouseMove(int x, int y);
    void injectMouseDown(MouseButton b, int x, int y);
    void injectMouseUp(MouseButton b, int x, int y);
    void injectPointerLeave();  // the pointer left the window
    void injectChar(int ch);
    void injectFocusLost();  // as when another window takes the keyboard focus
    void injectCloseRequest();
    // As a window manager resizing the window to w x h screen pixels: the size changes now, the
    // window hears of it as an event (where the driver lets a program resize its window).
    void injectSystemResize(int w, int h);
    // As the desktop changing its scale to s while the game runs (on Wayland the compositor alone
    // tells an output's scale, and the window hears of it from its buffer's size).
    void injectScaleChange(double s);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<Control> root_;
};

// The one window of the program, or nullptr (model-only tests).
Window* mainWindow();

}  // namespace plat
