#!/usr/bin/env python3
"""Checks the layering of the library's sources and prints each offence on a line:
  (a) files that include each other, directly or through others, a header and the .cpp of
      the same name counted as one;
  (b) folders that include each other, directly or through others;
  (c) calls of an exported function of include/vemo32r.h from outside api/ (only api/ is the
      exported skin; the subsystems call each other's internal functions);
and over the rest of the tree (tools/, writer/, testing/, tests/, fuzz/, bench/, python/):
  (d) an include of a top folder that the including folder's row of TREE_INCLUDES does not
      allow;
  (e) files, and (f) folders (each directory a folder), that include each other, as in (a)
      and (b).
Exits 1 when it found any, else 0. Run from anywhere; paths are given from the repository root."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ["api", "core", "fileio", "container", "catalog", "types", "profiles", "strings",
           "platform"]
EXPORT_FOLDER = "api"
PUBLIC_HEADER = os.path.join("include", "vemo32r.h")
SOURCE_ENDINGS = (".h", ".cpp")

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.MULTILINE)
EXPORTED = re.compile(r"^[ \t]*VEMO_API\s+[^;(]*?\b([A-Za-z_]\w*)\s*\(", re.MULTILINE)
RAW_OPENING = re.compile(r'R"([^ ()\\\t\n]{0,16})\(')


def blank(text):
    """The text with everything but its line breaks replaced by spaces."""
    return re.sub(r"[^\n]", " ", text)


def strip_comments(text, keep_strings):
    """The source with its comments blanked, and its string and character literals too unless
    keep_strings; line numbers stay as they were."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        nxt = text[i + 1] if i + 1 < n else ""
        if c == "/" and nxt == "/":
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(blank(text[i:end]))
            i = end
        elif c == "/" and nxt == "*":
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(blank(text[i:end]))
            i = end
        elif c == "R" and nxt == '"' and (i == 0 or not (text[i - 1].isalnum() or
                                                          text[i - 1] == "_")):
            raw = RAW_OPENING.match(text, i)
            if raw is None:
                out.append(c)
                i += 1
                continue
            closing = ")" + raw.group(1) + '"'
            end = text.find(closing, raw.end())
            end = n if end < 0 else end + len(closing)
            out.append(text[i:end] if keep_strings else blank(text[i:end]))
            i = end
        elif c in "\"'" and not (c == "'" and i > 0 and text[i - 1].isalnum()):
            end = i + 1
            while end < n and text[end] != c and text[end] != "\n":
                end += 2 if text[end] == "\\" else 1
            end = min(end + 1, n)
            out.append(text[i:end] if keep_strings else blank(text[i:end]))
            i = end
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as file:
        return file.read()


def library_files():
    found = []
    for folder in FOLDERS:
        for directory, _, names in os.walk(os.path.join(ROOT, folder)):
            for name in names:
                if name.endswith(SOURCE_ENDINGS):
                    found.append(os.path.relpath(os.path.join(directory, name), ROOT))
    return sorted(path.replace(os.sep, "/") for path in found)


def folder_of(path):
    return path.split("/", 1)[0]


def resolve(including, included, files):
    """The library file an include names (from the root, else beside the including file), or
    None for a header outside the library."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), included))
    for candidate in (os.path.normpath(included), beside):
        candidate = candidate.replace(os.sep, "/")
        if candidate in files:
            return candidate
    return None


def include_graph(files):
    graph = {}
    known = set(files)
    for path in files:
        text = strip_comments(read(path), keep_strings=True)
        targets = (resolve(path, name, known) for name in INCLUDE.findall(text))
        graph[path] = sorted({target for target in targets if target is not None})
    return graph


def strongly_connected(graph):
    """The strongly connected components of the graph (Tarjan), each sorted, in sorted order."""
    index, low, on_stack, stack, components = {}, {}, set(), [], []
    counter = [0]

    def visit(start):
        work = [(start, iter(graph.get(start, ())))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is None:
                work.pop()
                if work:
                    parent = work[-1][0]
                    low[parent] = min(low[parent], low[node])
                if low[node] == index[node]:
                    component = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        component.append(member)
                        if member == node:
                            break
                    components.append(sorted(component))
            elif child not in index:
                index[child] = low[child] = counter[0]
                counter[0] += 1
                stack.append(child)
                on_stack.add(child)
                work.append((child, iter(graph.get(child, ()))))
            elif child in on_stack:
                low[node] = min(low[node], index[child])

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return sorted(components)


def cycle_through(graph, component):
    """One cycle inside a component, from its first member back to it (breadth-first, so the
    shortest)."""
    members = set(component)
    start = component[0]
    came_from = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for child in graph.get(node, ()):
            if child == start:
                path = [node]
                while came_from[path[-1]] is not None:
                    path.append(came_from[path[-1]])
                return list(reversed(path)) + [start]
            if child in members and child not in came_from:
                came_from[child] = node
                queue.append(child)
    return [start, start]


def cycles(graph):
    """For each set of nodes that reach each other: its members and one cycle through them."""
    found = []
    for component in strongly_connected(graph):
        if len(component) > 1 or component[0] in graph.get(component[0], ()):
            found.append((component, cycle_through(graph, component)))
    return found


def knot_text(members, cycle):
    text = " -> ".join(cycle)
    if len(members) > len(cycle) - 1:
        text += " (one of the cycles among " + ", ".join(members) + ")"
    return text


def unit_of(path):
    """A header and the .cpp of the same name are one unit: what either includes, both do."""
    return os.path.splitext(path)[0]


def unit_graph(graph):
    units = {}
    for path, targets in graph.items():
        edges = units.setdefault(unit_of(path), set())
        edges.update(unit_of(target) for target in targets if unit_of(target) != unit_of(path))
    return {unit: sorted(targets) for unit, targets in units.items()}


def file_cycle_offences(graph):
    return ["include cycle: " + knot_text(members, cycle)
            for members, cycle in cycles(unit_graph(graph))]


def folder_cycle_offences(graph, folder=folder_of):
    folders, witness = {}, {}
    for path, targets in graph.items():
        for target in targets:
            edge = (folder(path), folder(target))
            if edge[0] != edge[1]:
                folders.setdefault(edge[0], set()).add(edge[1])
                witness.setdefault(edge, (path, target))
    folders = {folder: sorted(targets) for folder, targets in folders.items()}
    offences = []
    for members, cycle in cycles(folders):
        steps = ["%s includes %s" % witness[edge] for edge in zip(cycle, cycle[1:])]
        offences.append("folder cycle: " + knot_text(members, cycle) + ": " + "; ".join(steps))
    return offences


def exported_functions():
    text = strip_comments(read(PUBLIC_HEADER), keep_strings=False)
    return sorted(set(EXPORTED.findall(text)))


def exported_call_offences(files):
    names = exported_functions()
    if not names:
        return ["no exported function found in " + PUBLIC_HEADER]
    call = re.compile(r"\b(" + "|".join(names) + r")\s*\(")
    offences = []
    for path in files:
        if folder_of(path) == EXPORT_FOLDER:
            continue
        text = strip_comments(read(path), keep_strings=False)
        for match in call.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            offences.append("exported call outside %s/: %s:%d calls %s" %
                            (EXPORT_FOLDER, path, line, match.group(1)))
    return offences


# The top folders of the tree and which others each may include ("library" stands for the
# library's folders, FOLDERS). The tool reaches the library only through its C interface; the
# writer writes every file kind on its own, so that the tests check the library against a
# second reading of the formats; benchmarks link the shared library, which exports the C
# interface alone; nothing outside tests/ includes tests/. The C++ of python/ is the fixture
# maker of its tests; its modules' imports are python_offences().
TREE_INCLUDES = {
    "include": (),
    "library": ("include",),
    "writer": ("include",),
    "tools": ("include", "writer"),
    "testing": ("include", "library", "writer"),
    "bench": ("include", "testing", "writer"),
    "fuzz": ("include", "library", "testing", "tools", "writer"),
    "tests": ("include", "library", "testing", "tools", "writer", "fuzz"),
    "python": ("include", "writer"),
}
# Includes the table does not allow yet, as (top folder, included folder): each line goes
# when the code it names has moved.
INCLUDES_TO_MOVE = [
    ("fuzz", "tests/sweep"),
]
TREE_SOURCE_ENDINGS = (".h", ".cpp", ".c")
# Quoted and angled: the root and include/ are on every include path.
ANY_INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^">]+)[">]', re.MULTILINE)


def area_of(path):
    """The row of TREE_INCLUDES a file belongs to."""
    top = folder_of(path)
    return "library" if top in FOLDERS else top


def tree_files():
    found = []
    for area in TREE_INCLUDES:
        for top in FOLDERS if area == "library" else [area]:
            for directory, subfolders, names in os.walk(os.path.join(ROOT, top)):
                subfolders[:] = [name for name in subfolders
                                 if name != "node_modules" and not name.startswith(".")]
                found.extend(os.path.relpath(os.path.join(directory, name), ROOT)
                             for name in names if name.endswith(TREE_SOURCE_ENDINGS))
    return sorted(path.replace(os.sep, "/") for path in found)


def tree_include_graph(files):
    """Each file's includes that name a file of the tree: a quoted one beside it, else from the
    root or include/; an angled one from the root or include/."""
    graph = {}
    known = set(files)
    for path in files:
        text = strip_comments(read(path), keep_strings=True)
        targets = set()
        for bracket, name in ANY_INCLUDE.findall(text):
            places = [os.path.join(os.path.dirname(path), name)] if bracket == '"' else []
            places += [name, os.path.join("include", name)]
            for place in places:
                place = os.path.normpath(place).replace(os.sep, "/")
                if place in known:
                    targets.add(place)
                    break
        graph[path] = sorted(targets)
    return graph


def tree_include_offences(graph):
    offences = []
    for path, targets in sorted(graph.items()):
        area = area_of(path)
        allowed = TREE_INCLUDES[area]
        for target in targets:
            included = area_of(target)
            waived = any(area == top and target.startswith(folder + "/")
                         for top, folder in INCLUDES_TO_MOVE)
            if included != area and included not in allowed and not waived:
                offences.append("include outside the table: %s includes %s (%s/ may include %s)"
                                % (path, target, area, ", ".join(allowed) or "nothing"))
    return offences


def tree_offences():
    """(d), (e) and (f): the library's own circles are (a) and (b)."""
    graph = tree_include_graph(tree_files())
    rest = {path: [target for target in targets if area_of(target) != "library"]
            for path, targets in graph.items() if area_of(path) != "library"}
    return (tree_include_offences(graph) + file_cycle_offences(rest) +
            folder_cycle_offences(rest, folder=os.path.dirname))


def python_offences():
    """The python/ row's imports: modules that import each other."""
    # TODO: return the offences of python_import_circles(ROOT) once it is in this script.
    return []


def main():
    files = library_files()
    graph = include_graph(files)
    offences = (file_cycle_offences(graph) + folder_cycle_offences(graph) +
                exported_call_offences(files))
    offences += tree_offences() + python_offences()
    for offence in offences:
        print(offence)
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main())
