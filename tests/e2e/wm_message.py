#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Sends a window what a desktop sends it, without the program's asking:
  wm_message.py close WINDOW            the window manager's close request (WM_DELETE_WINDOW), as a
                                        desktop's close button does;
  wm_message.py maximize WINDOW add     asks the manager to maximise the window (_NET_WM_STATE), or
  wm_message.py maximize WINDOW remove  to restore it, as a pager or one of the manager's keys does."""
import ctypes
import sys

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


CLIENT_MESSAGE = 33
SUBSTRUCTURE_NOTIFY, SUBSTRUCTURE_REDIRECT = 1 << 19, 1 << 20

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open display")
atom = lambda name: x11.XInternAtom(display, name, 0)
command, window = sys.argv[1], int(sys.argv[2])
event = XEvent()
event.xclient.type = CLIENT_MESSAGE
event.xclient.window = window
event.xclient.format = 32
if command == "close":
    event.xclient.message_type = atom(b"WM_PROTOCOLS")
    event.xclient.data[0] = atom(b"WM_DELETE_WINDOW")
    event.xclient.data[1] = 0  # CurrentTime
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
elif command == "maximize":
    event.xclient.message_type = atom(b"_NET_WM_STATE")
    event.xclient.data[0] = 1 if sys.argv[3] == "add" else 0
    event.xclient.data[1] = atom(b"_NET_WM_STATE_MAXIMIZED_VERT")
    event.xclient.data[2] = atom(b"_NET_WM_STATE_MAXIMIZED_HORZ")
    event.xclient.data[3] = 2  # a pager's or the user's own request
    x11.XSendEvent(display, x11.XDefaultRootWindow(display), 0, SUBSTRUCTURE_NOTIFY | SUBSTRUCTURE_REDIRECT,
                   ctypes.byref(event))
else:
    sys.exit("unknown command " + command)
x11.XFlush(display)
x11.XCloseDisplay(display)
