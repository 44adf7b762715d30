#!/usr/bin/env python3
"""Checks the layering of the library's sources and prints each offence on a line:
  (a) files that include each other, directly or through others, a header and the .cpp of
      the same name counted as one;
  (b) folders that include each other, directly or through others;
  (c) calls of an exported function of include/vemo32r.h from outside api/ (only api/ is the
      exported skin; the subsystems call each other's internal functions);
  (d) functions declared in a header of one folder and defined in a .cpp of a folder above it
      (one that includes it, directly or through others), so that the lower folder calls up
      without including anything above it; the only ones allowed are listed in
      UPWARD_DEFINITIONS: the kind table's body readers (core/file_kinds.h), and the
      open-file record's constructor and destructor.
  (e) Python modules under python/ that import each other, directly or through others, by
      every import they run: at the top level, in classes, blocks and inside functions (an
      import deferred into a function still ties the two modules together), not those under
      "if TYPE_CHECKING:" (which only annotations need).
and over the rest of the tree (tools/, writer/, testing/, tests/, fuzz/, bench/, python/):
  (f) an include of a top folder that the including folder's row of TREE_INCLUDES does not
      allow;
  (g) files, and (h) folders (each directory a folder), that include each other, as in (a)
      and (b).
Exits 1 when it found any, else 0. Run from anywhere; paths are given from the repository root."""
import ast
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ["api", "core", "fileio", "container", "catalog", "types", "profiles", "strings",
           "platform"]
EXPORT_FOLDER = "api"
PUBLIC_HEADER = os.path.join("include", "vemo32r.h")
SOURCE_ENDINGS = (".h", ".cpp")

# The functions a lower folder's header may declare for a higher folder to define: the header
# and the function (a member as Class::name).
UPWARD_DEFINITIONS = {
    # The body readers the kind table (core/file_kinds.h) registers, one per resource kind.
    ("core/file_kinds.h", "ReadLanguageBody"),
    ("core/file_kinds.h", "ReadTypeFileBody"),
    ("core/file_kinds.h", "ReadFptBody"),
    # The open-file record's constructor and destructor, defined in fileio/codec.cpp where the
    # type of the window the record owns is complete: the record and its registry are core's,
    # and a record owns its open window, which its destructor closes.
    ("core/file_info.h", "FileInfo::FileInfo"),
    ("core/file_info.h", "FileInfo::~FileInfo"),
}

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


NAMESPACE_HEAD = re.compile(r"^\s*(?:inline\s+)?namespace\b\s*([\w:]*)\s*$")
CLASS_HEAD = re.compile(r"^\s*(?:template\s*<[^{]*>\s*)?(?:struct|class|union)\s+(\w+)[^(]*$")
NOT_FUNCTION = re.compile(r"^\s*(?:using|typedef|return|friend|static_assert|enum)\b")
NAME_BEFORE_PARENTHESIS = re.compile(r"((?:\w+\s*::\s*)*~?\w+)\s*\($")
PREPROCESSOR_LINE = re.compile(r"^[ \t]*#.*$", re.MULTILINE)


def function_name(head):
    """The name, with its qualifiers, of the function a declaration or definition names, or
    None when the text declares something else."""
    if NOT_FUNCTION.match(head):
        return None
    depth = 0
    for i, c in enumerate(head):
        if c == "(" and depth == 0:
            found = NAME_BEFORE_PARENTHESIS.search(head[:i + 1])
            if "=" in head[:i] or found is None:
                return None
            return re.sub(r"\s+", "", found.group(1))
        depth += (c in "<[") - (c in ">]")
    return None


def scoped_functions(text):
    """The functions a source (comments and literals blanked) declares or defines outside
    function bodies, as (defines, name, line, local): a member named Class::name, local for a
    static one or one in an unnamed namespace. A definition ends in its body or in = default."""
    text = PREPROCESSOR_LINE.sub(lambda line: blank(line.group(0)), text)
    found, scopes, start = [], [], 0  # scopes: ("namespace", unnamed), ("class", name), ("body",)
    for i, c in enumerate(text):
        if c not in "{};":
            continue
        head, start = text[start:i], i + 1
        if c == "}":
            scopes = scopes[:-1]
            continue
        if any(scope[0] == "body" for scope in scopes):
            scopes += [("body",)] if c == "{" else []
            continue
        if c == "{" and NAMESPACE_HEAD.match(head):
            scopes.append(("namespace", NAMESPACE_HEAD.match(head).group(1) == ""))
            continue
        if c == "{" and CLASS_HEAD.match(head):
            scopes.append(("class", CLASS_HEAD.match(head).group(1)))
            continue
        name = function_name(head)
        classes = [scope[1] for scope in scopes if scope[0] == "class"]
        if name is not None:
            name = classes[-1] + "::" + name if classes and "::" not in name else name
            local = (("namespace", True) in scopes or
                     (not classes and re.match(r"\s*static\b", head) is not None))
            defines = c == "{" or re.search(r"=\s*default\s*$", head) is not None
            line = text.count("\n", 0, i - len(head.lstrip())) + 1
            found.append((defines, name, line, local))
        if c == "{":
            scopes.append(("body",))
    return found


def folders_below(graph):
    """Each folder's folders below it: those it includes, directly or through others."""
    below = {}
    for path, targets in graph.items():
        below.setdefault(folder_of(path), set()).update(folder_of(target) for target in targets)
    changed = True
    while changed:
        changed = False
        for folder, lower in below.items():
            reached = set().union(lower, *(below.get(other, set()) for other in lower))
            changed, below[folder] = changed or reached != lower, reached
    for folder, lower in below.items():
        lower.discard(folder)
    return below


def upward_definition_offences(files, graph):
    declared = {}  # function name: the headers declaring it
    definitions = []
    for path in files:
        for defines, name, line, local in scoped_functions(strip_comments(read(path), False)):
            if not defines and path.endswith(".h"):
                declared.setdefault(name, set()).add(path)
            elif defines and not local and path.endswith(".cpp"):
                definitions.append((path, line, name))
    classes = {name.split("::")[0] for name in declared if "::" in name}
    below = folders_below(graph)
    offences = []
    for path, line, name in definitions:
        qualifier = name.split("::")[0]
        key = name if qualifier in classes else name.split("::")[-1]
        headers = declared.get(key, set())
        if any(folder_of(header) == folder_of(path) for header in headers):
            continue
        for header in sorted(headers):
            if folder_of(header) in below.get(folder_of(path), ()) and \
                    (header, key) not in UPWARD_DEFINITIONS:
                offences.append("declared below, defined above: %s declares %s, %s:%d defines it"
                                % (header, key, path, line))
    return offences


def python_module_name(path):
    """The dotted name a Python file is imported by: from the folder above its outermost
    package (a folder holding __init__.py), a package by its folder's name."""
    parts = [os.path.splitext(os.path.basename(path))[0]]
    directory = os.path.dirname(path)
    while os.path.isfile(os.path.join(directory, "__init__.py")):
        parts.insert(0, os.path.basename(directory))
        directory = os.path.dirname(directory)
    return ".".join(parts[:-1] if parts[-1] == "__init__" else parts)


def is_type_checking(test):
    return (isinstance(test, ast.Name) and test.id == "TYPE_CHECKING" or
            isinstance(test, ast.Attribute) and test.attr == "TYPE_CHECKING")


def run_imports(statements):
    """The import statements these statements run, when the module is imported or when one of
    its functions is called; those under "if TYPE_CHECKING:" never run."""
    for statement in statements:
        if isinstance(statement, (ast.Import, ast.ImportFrom)):
            yield statement
        elif isinstance(statement, ast.If) and is_type_checking(statement.test):
            yield from run_imports(statement.orelse)
        else:
            for child in ast.iter_child_nodes(statement):
                if isinstance(child, ast.ExceptHandler):
                    yield from run_imports(child.body)
                elif isinstance(child, ast.stmt):
                    yield from run_imports([child])


def imported_names(module, path, statement):
    """The dotted names an import statement of a module runs: each named module with the
    packages it lies in; for "from X import a" X, and X.a where that is a module."""
    if isinstance(statement, ast.Import):
        return [".".join(alias.name.split(".")[:n]) for alias in statement.names
                for n in range(1, alias.name.count(".") + 2)]
    base = statement.module or ""
    if statement.level:
        package = module.split(".")
        if not path.endswith("__init__.py"):
            package = package[:-1]
        package = package[:len(package) - statement.level + 1]
        base = ".".join(package + ([base] if base else []))
    return [base + "." + alias.name for alias in statement.names] + [base]


def python_import_circles(root):
    """Import cycles among the Python modules under root/python, as offence lines. A module's
    imports of the packages it lies in are left out: those run before it anyway."""
    modules = {}
    for directory, _, names in os.walk(os.path.join(root, "python")):
        for name in names:
            if name.endswith(".py"):
                path = os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")
                modules[python_module_name(os.path.join(root, path))] = path
    graph = {}
    for module, path in sorted(modules.items()):
        with open(os.path.join(root, path), encoding="utf-8") as file:
            tree = ast.parse(file.read(), path)
        packages = {".".join(module.split(".")[:n]) for n in range(1, module.count(".") + 1)}
        targets = set()
        for statement in run_imports(tree.body):
            targets.update(imported_names(module, path, statement))
        graph[module] = sorted(name for name in targets
                               if name in modules and name not in packages | {module})
    return ["python import cycle: " + knot_text(members, cycle)
            for members, cycle in cycles(graph)]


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
            if included != area and included not in allowed:
                offences.append("include outside the table: %s includes %s (%s/ may include %s)"
                                % (path, target, area, ", ".join(allowed) or "nothing"))
    return offences


def tree_offences():
    """(f), (g) and (h): the library's own circles are (a) and (b)."""
    graph = tree_include_graph(tree_files())
    rest = {path: [target for target in targets if area_of(target) != "library"]
            for path, targets in graph.items() if area_of(path) != "library"}
    return (tree_include_offences(graph) + file_cycle_offences(rest) +
            folder_cycle_offences(rest, folder=os.path.dirname))


def python_offences():
    """The python/ row's imports: modules that import each other."""
    return python_import_circles(ROOT)


def main():
    files = library_files()
    graph = include_graph(files)
    offences = (file_cycle_offences(graph) + folder_cycle_offences(graph) +
                exported_call_offences(files) + upward_definition_offences(files, graph))
    offences += tree_offences() + python_offences()
    for offence in offences:
        print(offence)
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main())
