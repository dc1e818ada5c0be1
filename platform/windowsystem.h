#pragma once
// What the window system tells about the keyboard and the desktop, where it tells it.
// On X11 it is asked through the display connection Qt already holds; elsewhere (the
// offscreen platform of the tests, Wayland, a framebuffer) it tells nothing.
#include <functional>
#include <optional>

struct LockKeyStates {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
    bool operator==(const LockKeyStates &) const = default;
};

// The keyboard's Caps Lock, Num Lock and Scroll Lock as the window system has them now;
// nothing where they cannot be read.
std::optional<LockKeyStates> readLockKeyStates();
// Replaces the reader (tests); an empty function restores the window system's.
void setLockKeyReader(std::function<std::optional<LockKeyStates>()> reader);

// Whether a window manager looks after the windows (and so can maximise one and give it back
// its normal size). True wherever the window system cannot say.
bool windowManagerRunning();
