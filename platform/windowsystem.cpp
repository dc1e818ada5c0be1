#include "platform/windowsystem.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

// Xlib's headers define macros (Bool, None, Status …) that clash with Qt's names: they come last.
#if QT_CONFIG(xcb)
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#define LINTAVO_HAS_X11 1
#endif

namespace {

std::function<std::optional<LockKeyStates>()> &installedReader()
{
    static std::function<std::optional<LockKeyStates>()> reader;
    return reader;
}

#ifdef LINTAVO_HAS_X11
Display *x11Display()
{
    if (!qGuiApp)
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}
#endif

std::optional<LockKeyStates> readFromWindowSystem()
{
#ifdef LINTAVO_HAS_X11
    Display *display = x11Display();
    if (!display)
        return std::nullopt;
    // The keyboard's indicators by name: the keymap says which indicator is which lock. An
    // indicator the keymap lacks stays off.
    auto indicator = [display](const char *name) {
        const Atom atom = XInternAtom(display, name, True);
        if (atom == 0)
            return false;
        Bool on = 0;
        if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
            return false;
        return on != 0;
    };
    LockKeyStates s;
    s.capsLock = indicator("Caps Lock");
    s.numLock = indicator("Num Lock");
    s.scrollLock = indicator("Scroll Lock");
    return s;
#else
    // No other window system tells the lock keys' state to a program: nothing is read and
    // the indicators stay off.
    return std::nullopt;
#endif
}

} // namespace

std::optional<LockKeyStates> readLockKeyStates()
{
    if (const auto &reader = installedReader())
        return reader();
    return readFromWindowSystem();
}

void setLockKeyReader(std::function<std::optional<LockKeyStates>()> reader)
{
    installedReader() = std::move(reader);
}

bool windowManagerRunning()
{
#ifdef LINTAVO_HAS_X11
    Display *display = x11Display();
    if (!display)
        return true;
    // A window manager of our day names its check window on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0)
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                          &items, &after, &data);
    const bool found = status == Success && type == XA_WINDOW && items == 1;
    if (data)
        XFree(data);
    return found;
#else
    return true;
#endif
}
