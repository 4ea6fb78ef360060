"""Walks the menu as a screen reader does, over AT-SPI on the session bus it runs on.

Starts the program as the demo's administrator, finds every control of the frame and of the tree
window by the name a person sees on screen, presses "Expandir Todo" and reads the tree's rows with
their levels, then chooses "Archivo, Salir" and checks that the program ends with 0.

    walk_menu.py <tobri> <working directory>
"""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

DEADLINE_SECONDS = 60

# Names a person never sees: the program's own names of the tree window's controls.
INTERNAL_NAMES = {"Button1", "Button4", "Button7", "Button8", "LIST1", "LIST2", "LOC:EXACT",
                  "loc:find", "SHEET1", "TAB1"}

FRAME_MENUS = {
    "Archivo": ["Restaurar Arbol", "Configurar Impresora", "Salir"],
    "Edición": ["Cortar", "Copiar", "Pegar"],
    "Ventana": ["Mosaico", "Cascada"],
    "Ayuda": ["Registro", "Buscar Ayuda Acerca...", "Como Usar la Ayuda"],
}

TREE_CONTROLS = [
    ("push button", "Definidos por Usuario"),
    ("push button", "Expandir Todo"),
    ("push button", "Contraer Todo"),
    ("push button", "Ocultar Arbol"),
    ("check box", "Exactamente"),
    ("text", "Buscar"),
    ("page tab", "Buscar Opciones"),
    ("tree", "Opciones"),
]

# Qt gives a tree's rows the role of a tree view's cells.
TREE_ITEM_ROLES = {"tree item", "table cell"}

SECTIONS = ["Administracion", "Vestana", "Ayuda"]
# The demo administrator's tree once every section is expanded: (text, level).
EXPANDED_TREE = [
    ("Administracion", 1), ("Variables Generales de Usuario", 2), ("Instalación de Archivos", 2),
    ("_" * 35, 2), ("Companias de Acceso", 2), ("Administracion de Seguridad", 2),
    ("Vestana", 1), ("Prestamos", 2), ("Auxilios", 2), ("Capacitacion", 2),
    ("Campañas de Salud", 2), ("Consulta de Empleados", 2),
    ("Ayuda", 1), ("Registro", 2), ("Buscar Ayuda sobre...", 2),
]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def wait_for(find, what):
    deadline = time.monotonic() + DEADLINE_SECONDS
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    raise SystemExit(f"atspi: gave up waiting for {what}")


def settled(checks):
    """Runs the checks until they pass or the deadline comes: the program exposes a window's
    controls a moment after the window itself, later still on a loaded machine."""
    global failures
    kept = failures
    deadline = time.monotonic() + DEADLINE_SECONDS
    while True:
        failures = []
        checks()
        if not failures or time.monotonic() >= deadline:
            break
        time.sleep(0.2)
    failures = kept + failures


def children(node):
    # The program's rows come and go as nodes expand: read them from the program, not a cache.
    node.clear_cache()
    result = []
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            result.append(child)
    return result


def descendants(node):
    for child in children(node):
        yield child
        yield from descendants(child)


def role(node):
    return node.get_role_name()


def find(root, role_name, name):
    for node in descendants(root):
        if role(node) == role_name and node.get_name() == name:
            return node
    return None


def application(process):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and app.get_process_id() == process.pid:
            return app
    return None


def tree_rows(tree, level=1):
    rows = []
    for row in children(tree):
        states = row.get_state_set()
        rows.append((row.get_name(), level, role(row), states.contains(Atspi.StateType.EXPANDABLE),
                     states.contains(Atspi.StateType.EXPANDED)))
        rows.extend(tree_rows(row, level + 1))
    return rows


def press(node):
    check(Atspi.Action.get_n_actions(node) > 0, f"{node.get_name()} cannot be pressed")
    Atspi.Action.do_action(node, 0)


def check_frame(frame):
    bar = next((node for node in children(frame) if role(node) == "menu bar"), None)
    check(bar is not None, "frame has no menu bar")
    if bar is None:
        return
    for menu, entries in FRAME_MENUS.items():
        item = next((node for node in children(bar) if node.get_name() == menu), None)
        check(item is not None, f"frame menu {menu!r} not found")
        if item is None:
            continue
        names = [node.get_name() for node in descendants(item) if role(node) == "menu item"]
        for entry in entries:
            check(entry in names, f"menu entry {entry!r} not found under {menu!r}: {names}")
    status = find(frame, "status bar", "Barra de estado")
    check(status is not None, "status bar not named")
    if status is not None:
        zones = [node.get_name() for node in children(status) if role(node) == "label"]
        check(len(zones) == 4 and all(zones), f"status zones not all named: {zones}")


def check_tree_window(window):
    for role_name, name in TREE_CONTROLS:
        check(find(window, role_name, name) is not None, f"{role_name} {name!r} not found")
    combo = next((node for node in descendants(window) if role(node) == "combo box"), None)
    check(combo is not None and combo.get_name() != "", "option list not found or unnamed")
    heard = {node.get_name() for node in descendants(window)}
    check(not (heard & INTERNAL_NAMES), f"internal names heard: {sorted(heard & INTERNAL_NAMES)}")


def main():
    program, workdir = sys.argv[1], sys.argv[2]
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = subprocess.Popen([program, "admin", "admin", "1", "ADM", "01", "NOMINA"], cwd=workdir,
                               env=env)
    try:
        app = wait_for(lambda: application(process), "the program on the accessibility bus")
        # Qt shows a window inside the frame's area as a frame of its own.
        window = wait_for(lambda: find(app, "frame", "Arbol"), "the tree window named Arbol")
        tree = wait_for(lambda: find(window, "tree", "Opciones"), "the tree named Opciones")
        frame = None

        def check_both_windows():
            nonlocal frame
            frame = next((node for node in children(app) if role(node) == "frame"), None)
            check(frame is not None and frame.get_name().startswith("Vestana admin"),
                  f"frame not named by its title: {frame.get_name() if frame else None}")
            if frame is not None:
                check_frame(frame)
            check_tree_window(window)

        settled(check_both_windows)

        def check_contracted():
            contracted = tree_rows(tree)
            check([(name, level) for name, level, *_ in contracted] == [(s, 1) for s in SECTIONS],
                  f"contracted tree: {contracted}")
            check(all(r in TREE_ITEM_ROLES and expandable and not expanded
                      for _, _, r, expandable, expanded in contracted),
                  f"sections not contracted tree items: {contracted}")

        settled(check_contracted)

        press(find(window, "push button", "Expandir Todo"))
        def every_row():
            rows = tree_rows(tree)
            return rows if len(rows) == len(EXPANDED_TREE) else None

        expanded = wait_for(every_row, "the expanded tree")

        def check_expanded():
            nonlocal expanded
            expanded = tree_rows(tree)
            check([(name, level) for name, level, *_ in expanded] == EXPANDED_TREE,
                  f"expanded tree: {expanded}")
            check(all(state for name, level, _, _, state in expanded if level == 1),
                  f"sections not expanded: {expanded}")

        settled(check_expanded)
        for name, level, *_ in expanded:
            print(f"row {level} {name}")

        exit_entry = find(frame, "menu item", "Salir") if frame is not None else None
        check(exit_entry is not None, "Archivo, Salir not found")
        if exit_entry is not None:
            press(exit_entry)
        code = process.wait(timeout=DEADLINE_SECONDS)
        check(code == 0, f"the program ended with {code}")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    if failures:
        for failure in failures:
            print("FAIL:", failure)
        print(f"atspi: {len(failures)} failures")
        return 1
    print("atspi: every control found by its visible name, the rows at their levels")
    return 0


if __name__ == "__main__":
    sys.exit(main())
