"""The package's shape, read from its source: no module imports a painting
script (only the kit and its own family's helpers), none but a test
imports another module's private names, and no two modules import each
other."""
import ast
import os
import unittest

PACKAGE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The fieldstone plan is a tool, not a painter: it runs the painter's
# stages to find the palette plan it prints.
SCRIPT_READERS = {"cliff.fieldstone_plan": {"cliff.paint_fieldstone"}}


def modules(root=PACKAGE):
    """{dotted name inside the package: source path}."""
    out = {}
    for folder, _, files in os.walk(root):
        for f in files:
            if f.endswith(".py"):
                rel = os.path.relpath(os.path.join(folder, f[:-3]), root)
                out[rel.replace(os.sep, ".")] = os.path.join(folder, f)
    return out


def imports(name, path, known):
    """(module imported, names taken) for every relative import in a module."""
    here = name.split(".")[:-1]
    out = []
    for node in ast.walk(ast.parse(open(path).read(), path)):
        if isinstance(node, ast.ImportFrom) and node.level:
            base = here[:len(here) - (node.level - 1)]
            target = ".".join(base + ([node.module] if node.module else []))
            if target in known:
                out.append((target, [a.name for a in node.names]))
            else:   # from . import module, module
                out += [(".".join(base + [a.name]), []) for a in node.names if ".".join(base + [a.name]) in known]
    return out


def graph(mods):
    return {n: imports(n, p, mods) for n, p in mods.items()}


def faults(mods):
    g = graph(mods)
    found = []
    for n, deps in sorted(g.items()):
        for target, names in deps:
            leaf = target.rsplit(".", 1)[-1]
            if leaf.startswith("paint_") and target not in SCRIPT_READERS.get(n, ()):
                found.append(f"{n} imports the script {target}")
            private = [x for x in names if x.startswith("_")]
            if private and not n.startswith("tests."):   # a test may read what it tests
                found.append(f"{n} takes private {', '.join(private)} from {target}")
    edges = {n: {t for t, _ in deps} for n, deps in g.items()}
    for a in sorted(edges):
        for b in sorted(edges[a]):
            if a < b and a in edges.get(b, ()):
                found.append(f"{a} and {b} import each other")
    return found


# The modules that may read the environment themselves: the settings'
# table, and the entry and its worker for the hash seed and the owner mark
# of the worker's temporary files they pass on.
ENVIRONMENT_READERS = {"settings", "__main__", "worker"}


def environment_readers(mods):
    """The modules, tests aside, that read os.environ or os.getenv."""
    found = []
    for n, path in sorted(mods.items()):
        if n.startswith("tests."):
            continue
        for node in ast.walk(ast.parse(open(path).read(), path)):
            if isinstance(node, ast.Attribute) and node.attr in ("environ", "getenv", "environb") and \
                    isinstance(node.value, ast.Name) and node.value.id == "os":
                found.append(n)
                break
    return found


class Layout(unittest.TestCase):
    def test_the_package_keeps_its_shape(self):
        self.assertEqual(faults(modules()), [])

    def test_every_setting_is_read_through_the_table(self):
        """A script reads its settings through settings.value, so that the
        entry checks each one before any work."""
        self.assertEqual(sorted(set(environment_readers(modules())) - ENVIRONMENT_READERS), [])

    def test_faults_are_found(self):
        import tempfile
        with tempfile.TemporaryDirectory() as d:
            files = {
                "kit/pixart.py": "",
                "house/paint_a.py": "from . import paint_b\n",
                "house/paint_b.py": "from .helper import _hidden\n",
                "house/helper.py": "from . import ring\n",
                "house/ring.py": "from .helper import x\n",
            }
            for rel, text in files.items():
                os.makedirs(os.path.join(d, os.path.dirname(rel)), exist_ok=True)
                open(os.path.join(d, rel), "w").write(text)
            self.assertEqual(faults(modules(d)), [
                "house.paint_a imports the script house.paint_b",
                "house.paint_b takes private _hidden from house.helper",
                "house.helper and house.ring import each other",
            ])


if __name__ == "__main__":
    unittest.main()
