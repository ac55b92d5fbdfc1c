#!/usr/bin/python3
"""Asks an X window to close, as a window manager does when the user clicks the
close box: a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.

usage: close_window.py [--time] WINDOW_ID     (uses $DISPLAY)

With --time it then watches the window and prints, in milliseconds, how long
after the message it stopped being shown (unmapped or destroyed):
"hidden_ms N"; it gives up after 10 s ("hidden_ms none", exit 1). It also
prints when the message went, "sent_ns N" (nanoseconds since the epoch), so
that the caller can time the program's end from the same moment.
"""
import ctypes
import ctypes.util
import sys
import time


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
        ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p),
    ]


IS_VIEWABLE = 2
# Errors (the window destroyed while we look) only mean "not shown any more".
ERROR_HANDLER_TYPE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
ERROR_HANDLER = ERROR_HANDLER_TYPE(lambda d, e: 0)


def load_xlib():
    try:
        return ctypes.cdll.LoadLibrary("libX11.so.6")
    except OSError:
        return ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))


def main():
    args = sys.argv[1:]
    timed = args[:1] == ["--time"]
    if timed:
        args = args[1:]
    if len(args) != 1:
        sys.exit(__doc__)
    window = int(args[0], 0)
    x11 = load_xlib()
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("close_window.py: cannot open the display")
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    x11.XSetErrorHandler.argtypes = [ERROR_HANDLER_TYPE]
    x11.XSetErrorHandler.restype = ctypes.c_void_p
    x11.XSetErrorHandler(ERROR_HANDLER)
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    status = x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    sent = time.monotonic()
    sent_ns = time.time_ns()
    hidden = None
    while timed and time.monotonic() - sent < 10:
        attrs = XWindowAttributes()
        if not x11.XGetWindowAttributes(display, window, ctypes.byref(attrs)) or attrs.map_state != IS_VIEWABLE:
            hidden = time.monotonic() - sent
            break
        time.sleep(0.002)
    x11.XCloseDisplay(display)
    if not status:
        sys.exit("close_window.py: the message could not be sent")
    if timed:
        print("sent_ns %d" % sent_ns)
        print("hidden_ms %s" % ("none" if hidden is None else round(hidden * 1000)))
        sys.exit(0 if hidden is not None else 1)


if __name__ == "__main__":
    main()
