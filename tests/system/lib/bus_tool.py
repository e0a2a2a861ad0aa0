#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Stand-ins on a session bus for the idle watcher's tests, driven line by line on stdin.

  bus_tool.py hold APP REASON   takes an org.freedesktop.ScreenSaver inhibitor and prints its
                                cookie; "release" gives it back (prints "released"), "quit" or the
                                end of stdin ends the program without giving it back.
  bus_tool.py flood N            asks for N inhibitors on one connection, prints how many it got,
                                and ends (which gives them all back).
  bus_tool.py own NAME [replace] owns NAME on the bus (and serves nothing there; with "replace"
                                it takes the name from an owner that allows it) and prints
                                "owned"; "quit" or the end of stdin ends it.
  bus_tool.py gnome             serves org.gnome.Mutter.IdleMonitor and org.gnome.SessionManager
                                as GNOME's session does, and prints "ready"; "idle" and "active"
                                fire the idle and user-active watches, "inhibit" and "uninhibit"
                                set the idle flag of the inhibitors; each answers "ok".
Only Debian's python3-gi (Gio) is used.
"""
import sys

from gi.repository import Gio, GLib

MUTTER_XML = """
<node>
  <interface name="org.gnome.Mutter.IdleMonitor">
    <method name="GetIdletime"><arg type="t" direction="out"/></method>
    <method name="AddIdleWatch">
      <arg type="t" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="AddUserActiveWatch"><arg type="u" direction="out"/></method>
    <method name="RemoveWatch"><arg type="u" direction="in"/></method>
    <method name="ResetIdletime"/>
    <signal name="WatchFired"><arg type="u"/></signal>
  </interface>
</node>"""

SESSION_XML = """
<node>
  <interface name="org.gnome.SessionManager">
    <method name="IsInhibited">
      <arg type="u" direction="in"/><arg type="b" direction="out"/>
    </method>
    <signal name="InhibitorAdded"><arg type="o"/></signal>
    <signal name="InhibitorRemoved"><arg type="o"/></signal>
  </interface>
</node>"""

IDLE_FLAG = 8


def say(text):
    print(text, flush=True)


def on_stdin(handler):
    def read(channel, condition):
        line = sys.stdin.readline()
        if not line:
            handler("quit")
            return False
        handler(line.strip())
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_IN | GLib.IO_HUP, read)


def hold(app, reason):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    proxy = Gio.DBusProxy.new_sync(bus, Gio.DBusProxyFlags.DO_NOT_LOAD_PROPERTIES, None,
                                   "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                   "org.freedesktop.ScreenSaver", None)
    (cookie,) = proxy.call_sync("Inhibit", GLib.Variant("(ss)", (app, reason)), 0, 5000, None)
    say(str(cookie))
    loop = GLib.MainLoop()

    def command(line):
        if line == "release":
            proxy.call_sync("UnInhibit", GLib.Variant("(u)", (cookie,)), 0, 5000, None)
            say("released")
        elif line == "quit":
            loop.quit()

    on_stdin(command)
    loop.run()


def flood(count):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    proxy = Gio.DBusProxy.new_sync(bus, Gio.DBusProxyFlags.DO_NOT_LOAD_PROPERTIES, None,
                                   "org.freedesktop.ScreenSaver", "/ScreenSaver",
                                   "org.freedesktop.ScreenSaver", None)
    granted = 0
    for _ in range(count):
        try:
            proxy.call_sync("Inhibit", GLib.Variant("(ss)", ("Flood", "x" * 1000)), 0, 5000, None)
            granted += 1
        except GLib.Error:
            pass
    say(str(granted))


def own(name, replace):
    loop = GLib.MainLoop()
    connection = Gio.bus_get_sync(Gio.BusType.SESSION)
    flags = Gio.BusNameOwnerFlags.REPLACE if replace else Gio.BusNameOwnerFlags.NONE
    Gio.bus_own_name_on_connection(connection, name, flags,
                                   lambda conn, owned: say("owned"), None)
    on_stdin(lambda line: loop.quit() if line == "quit" else None)
    loop.run()


def gnome():
    loop = GLib.MainLoop()
    state = {"next": 1, "idle": {}, "active": set(), "inhibited": False, "idletime": 0}
    connection = Gio.bus_get_sync(Gio.BusType.SESSION)

    def fire(watch):
        connection.emit_signal(None, "/org/gnome/Mutter/IdleMonitor/Core",
                               "org.gnome.Mutter.IdleMonitor", "WatchFired",
                               GLib.Variant("(u)", (watch,)))

    def mutter_call(conn, sender, path, interface, method, params, invocation):
        if method == "GetIdletime":
            invocation.return_value(GLib.Variant("(t)", (state["idletime"],)))
        elif method == "AddIdleWatch":
            watch = state["next"]
            state["next"] += 1
            state["idle"][watch] = params.unpack()[0]
            invocation.return_value(GLib.Variant("(u)", (watch,)))
        elif method == "AddUserActiveWatch":
            watch = state["next"]
            state["next"] += 1
            state["active"].add(watch)
            invocation.return_value(GLib.Variant("(u)", (watch,)))
        elif method == "RemoveWatch":
            watch = params.unpack()[0]
            state["idle"].pop(watch, None)
            state["active"].discard(watch)
            invocation.return_value(None)
        else:
            invocation.return_value(None)

    def session_call(conn, sender, path, interface, method, params, invocation):
        flags = params.unpack()[0]
        invocation.return_value(
            GLib.Variant("(b)", (bool(flags & IDLE_FLAG) and state["inhibited"],)))

    mutter = Gio.DBusNodeInfo.new_for_xml(MUTTER_XML).interfaces[0]
    session = Gio.DBusNodeInfo.new_for_xml(SESSION_XML).interfaces[0]
    connection.register_object("/org/gnome/Mutter/IdleMonitor/Core", mutter, mutter_call)
    connection.register_object("/org/gnome/SessionManager", session, session_call)

    def command(line):
        if line == "idle":
            state["idletime"] = 10 ** 9
            for watch in list(state["idle"]):
                fire(watch)
        elif line == "active":
            state["idletime"] = 0
            # A user-active watch fires once and is gone, as GNOME's are.
            for watch in list(state["active"]):
                state["active"].discard(watch)
                fire(watch)
        elif line in ("inhibit", "uninhibit"):
            state["inhibited"] = line == "inhibit"
            connection.emit_signal(None, "/org/gnome/SessionManager", "org.gnome.SessionManager",
                                   "InhibitorAdded" if state["inhibited"] else "InhibitorRemoved",
                                   GLib.Variant("(o)", ("/org/gnome/SessionManager/Inhibitor1",)))
        elif line == "quit":
            loop.quit()
            return
        connection.flush_sync(None)
        say("ok")

    names = {"left": 2}

    def acquired(conn, name):
        names["left"] -= 1
        if names["left"] == 0:
            say("ready")

    for name in ("org.gnome.Mutter.IdleMonitor", "org.gnome.SessionManager"):
        Gio.bus_own_name_on_connection(connection, name, Gio.BusNameOwnerFlags.NONE, acquired,
                                       None)
    on_stdin(command)
    loop.run()


if __name__ == "__main__":
    if sys.argv[1:2] == ["hold"] and len(sys.argv) == 4:
        hold(sys.argv[2], sys.argv[3])
    elif sys.argv[1:2] == ["flood"] and len(sys.argv) == 3:
        flood(int(sys.argv[2]))
    elif sys.argv[1:2] == ["own"] and len(sys.argv) in (3, 4):
        own(sys.argv[2], sys.argv[3:] == ["replace"])
    elif sys.argv[1:] == ["gnome"]:
        gnome()
    else:
        sys.exit(__doc__)
