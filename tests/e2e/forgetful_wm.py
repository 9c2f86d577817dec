#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A window manager that lets the first request to map each window drop, as one still starting up
can: it maps a window on its second request and does what every request to move or size asks. It
runs until it is killed."""
import ctypes
import sys

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XConfigureWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XFlush.argtypes = [ctypes.c_void_p]


class MapRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong)]


class ConfigureRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("above", ctypes.c_ulong), ("detail", ctypes.c_int),
                ("value_mask", ctypes.c_ulong)]


class WindowChanges(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("sibling", ctypes.c_ulong), ("stack_mode", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmaprequest", MapRequest), ("xconfigurerequest", ConfigureRequest),
                ("pad", ctypes.c_long * 24)]


MAP_REQUEST, CONFIGURE_REQUEST = 20, 23
SUBSTRUCTURE_REDIRECT = 1 << 20
CW_X, CW_Y, CW_WIDTH, CW_HEIGHT = 1, 2, 4, 8

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open display")
x11.XSelectInput(display, x11.XDefaultRootWindow(display), SUBSTRUCTURE_REDIRECT)
x11.XSync(display, 0)
print("managing", flush=True)
asked = set()
event = XEvent()
while True:
    x11.XNextEvent(display, ctypes.byref(event))
    if event.type == MAP_REQUEST:
        window = event.xmaprequest.window
        if window in asked:
            x11.XMapWindow(display, window)
        asked.add(window)
    elif event.type == CONFIGURE_REQUEST:
        r = event.xconfigurerequest
        changes = WindowChanges(r.x, r.y, r.width, r.height, 0, 0, 0)
        x11.XConfigureWindow(display, r.window, r.value_mask & (CW_X | CW_Y | CW_WIDTH | CW_HEIGHT),
                             ctypes.byref(changes))
    x11.XFlush(display)
