#!/usr/bin/python3
"""Counts the controls of each window of a running application over AT-SPI (a session bus with the
accessibility bus, the program started with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1), and those without a name.
A control is a shown node of an interactive role. Usage: atspi-counts.py [application name part] [-v]"""
import sys
import pyatspi

CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_LINK, pyatspi.ROLE_MENU,
    pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM, pyatspi.ROLE_TEXT,
}

def walk(node, depth, out, verbose):
    if node is None or depth > 60:
        return
    try:
        role = node.getRole()
        name = node.name or ""
        states = node.getState()
    except Exception:
        return
    if not states.contains(pyatspi.STATE_SHOWING) and depth > 0:
        return
    if role in CONTROL_ROLES:
        out.append((node.getRoleName(), name))
    if verbose:
        print("  " * depth + f"{node.getRoleName()} \"{name}\"")
    for i in range(node.childCount):
        try:
            walk(node.getChildAtIndex(i), depth + 1, out, verbose)
        except Exception:
            pass

def main():
    wanted = next((a for a in sys.argv[1:] if a != "-v"), "Hourvane")
    verbose = "-v" in sys.argv
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or wanted.lower() not in (app.name or "").lower():
            continue
        print(f"application \"{app.name}\": {app.childCount} windows")
        for window in app:
            out = []
            walk(window, 0, out, verbose)
            unnamed = [c for c in out if not c[1].strip()]
            print(f"window {window.getRoleName()} \"{window.name}\": "
                  f"{len(out)} controls, {len(unnamed)} without a name")
            for role, name in unnamed:
                print(f"    unnamed {role}")

main()
