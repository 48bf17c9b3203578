#!/usr/bin/env python3
"""The tier check: reads the build's declarations (kx_declarations.txt, one
line per library, command and bridge: kind|name|folder|sources|uses) and
every #include "..." of the source tree (sources are named from its
root), and refuses what the tiers do not
allow:

  host/                 includes only host/ (a lower module reaches a higher
                        one, or the house, through a registration)
  outside/ stand-ins    include only their own folder, other stand-ins,
                        host/include and (a stand-in bridge) the frame and
                        bridge facade it declares: the records they read
                        live in their interface headers, which the system
                        includes
  frame, geomlib, elecrecord, lib/NAME
                        include only what their declaration uses (and what
                        that uses in turn), never a command folder
  command folders       include only their own folder and what their
                        commands and libraries declare, never another
                        command folder
  runner/               the host, frame and what it declares

and a circle among the declarations or among the folders' includes.
tests/ and bench/ may include anything. Exit 0 with a one-line summary, 1
with one line per refusal.

  check_tiers.py DECLARATIONS [SOURCE_ROOT]
"""
import collections
import os
import re
import sys

BASE = ('frame', 'geomlib', 'elecrecord')
HOST_TARGETS = {'kxhost', 'kxhost_cam', 'kxhost_dex', 'kxhost_render'}
EXEMPT = ('tests', 'bench')
SOURCE_ENDINGS = ('.c', '.cpp', '.h', '.hpp')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
ADD_LIBRARY = re.compile(r'add_library\(\s*([\w${}]+)')
LINK_LIBRARIES = re.compile(r'target_link_libraries\(\s*([\w${}]+)([^)]*)\)')


def read_declarations(path):
    """(kind, name, folder, sources, uses) rows of the build's declarations."""
    rows = []
    for line in open(path, encoding='utf-8'):
        line = line.rstrip('\n')
        if not line:
            continue
        kind, name, folder, sources, uses = line.split('|')
        rows.append((kind, name, folder, sources.split(), uses.split()))
    return rows


def plain_targets(root):
    """Target name -> folder of every library the stand-in and bridge
    folders add with add_library (interfaces, writers, facades), and
    folder -> the targets their target_link_libraries calls name."""
    found, links = {}, collections.defaultdict(set)
    for top in ('outside', 'bridges'):
        for entry, cm in folder_cmakelists(root, top):
            text = open(cm, encoding='utf-8').read()
            names = ADD_LIBRARY.findall(text)
            for loop in re.finditer(r'foreach\((\w+)\s+([^)]*)\)', text):
                if '${%s}' % loop.group(1) in names:
                    names += loop.group(2).split()
            for name in names:
                if not name.startswith('$'):
                    found[name] = top + '/' + entry
            for m in LINK_LIBRARIES.finditer(text):
                links[top + '/' + entry] |= set(m.group(2).split()) - {'PUBLIC', 'PRIVATE', 'INTERFACE'}
    return found, links


def folder_cmakelists(root, top):
    outside = os.path.join(root, top)
    for entry in sorted(os.listdir(outside)):
        cm = os.path.join(outside, entry, 'CMakeLists.txt')
        if os.path.isfile(cm):
            yield entry, cm


def tier_of(folder):
    top = folder.split('/')[0]
    if top == 'host':
        return 'host'
    if top == 'outside':
        return 'stand-in'
    if top in EXEMPT:
        return 'exempt'
    if top in BASE:
        return 'base'
    if top == 'lib':
        return 'library'
    if top == 'runner':
        return 'runner'
    if top == 'bridges':
        return 'bridge'
    return 'command'


class Tree:
    """The components (folders with declarations) and what each declares."""

    def __init__(self, rows, root):
        self.root = root
        found, links = plain_targets(root)
        self.target_folder = dict(found)
        for name in HOST_TARGETS:
            self.target_folder[name] = 'host'
        self.uses = collections.defaultdict(set)
        self.owner = {}
        self.components = set(['host', 'runner'])
        self.rows = rows
        for folder, names in links.items():
            self.uses[folder] |= names
        for kind, name, folder, sources, uses in rows:
            self.target_folder[name] = folder
        for kind, name, folder, sources, uses in rows:
            self.components.add(folder)
            for s in sources:
                self.owner[os.path.normpath(s)] = folder
            for u in uses:
                self.uses[folder].add(u)
            if kind in ('command', 'bridge'):
                self.uses[folder].add('frame')   # kx_command and kx_bridge link it
        for folder in set(self.target_folder.values()):
            self.components.add(folder)

    def component_of(self, path):
        """The folder whose declarations a file answers to."""
        if path in self.owner:
            return self.owner[path]
        if path.startswith('host/'):
            return 'host'
        folder = os.path.dirname(path)
        while folder and folder not in self.components:
            folder = os.path.dirname(folder)
        return folder or os.path.dirname(path)

    def declared_folders(self, folder, direct=True):
        """The folders a component may include: its uses, transitively."""
        seen, todo = set(), [folder]
        while todo:
            f = todo.pop()
            for u in self.uses.get(f, ()):
                g = self.target_folder.get(u)
                if g and g not in seen:
                    if direct: seen.add(g); continue
                    seen.add(g)
                    todo.append(g)
        return seen


def source_files(root):
    for d, dirs, files in os.walk(root):
        rel = os.path.relpath(d, root)
        if rel == '.':
            dirs[:] = [x for x in dirs if not x.startswith(('.', 'build'))]
        for f in files:
            if f.endswith(SOURCE_ENDINGS):
                yield os.path.normpath(os.path.join(rel, f))


def resolve_includes(root, files):
    """file -> list of (line, included file) for quoted includes found in the tree."""
    by_name = collections.defaultdict(list)
    for f in files:
        by_name[os.path.basename(f)].append(f)
    fileset = set(files)
    edges = {}
    for f in files:
        text = open(os.path.join(root, f), encoding='utf-8', errors='replace').read()
        out = []
        for m in INCLUDE.finditer(text):
            name = m.group(1)
            line = text.count('\n', 0, m.start()) + 1
            near = os.path.normpath(os.path.join(os.path.dirname(f), name))
            if near in fileset:
                out.append((line, near))
                continue
            found = by_name.get(os.path.basename(name), [])
            if f.startswith('host/'):
                found = [x for x in found if x.startswith('host/')] or found
            else:
                found = [x for x in found if not x.startswith('host/src/')] or found
            if found:
                out.append((line, sorted(found)[0]))
        edges[f] = out
    return edges


def allowed(tree, src_comp, dst_comp, dst_path):
    """None when the include is allowed, else the reason it is refused."""
    src_tier, dst_tier = tier_of(src_comp), tier_of(dst_comp)
    if src_tier == 'exempt' or src_comp == dst_comp:
        return None
    if src_tier == 'host':
        return None if dst_tier == 'host' else 'the host includes %s' % dst_comp
    public_host = dst_path.startswith('host/include/')
    if src_tier == 'stand-in':
        if public_host or dst_tier == 'stand-in':
            return None
        if dst_tier in ('base', 'bridge') and dst_comp in tree.declared_folders(src_comp):
            return None   # a stand-in bridge checks the caller guard as every bridge does
        return 'a stand-in includes the system (%s): records it reads belong in its interface header' % dst_comp
    if public_host:
        return None
    if dst_tier == 'host':
        return None if src_tier == 'runner' else 'reaches inside the host (%s)' % dst_path
    if dst_tier == 'exempt':
        return 'includes a test file'
    if dst_tier == 'command':
        if src_tier == 'command':
            return 'a command folder includes another command folder (%s)' % dst_comp
        return 'a %s includes a command folder (%s)' % (src_tier, dst_comp)
    if dst_comp in tree.declared_folders(src_comp):
        return None
    return 'uses %s without declaring it' % dst_comp


def find_circle(graph):
    """One circle of the graph (list of nodes) or None."""
    state = {}
    for start in sorted(graph):
        if start in state:
            continue
        stack = [(start, iter(sorted(graph[start])))]
        path = [start]
        state[start] = 1
        while stack:
            node, it = stack[-1]
            nxt = next(it, None)
            if nxt is None:
                state[node] = 2
                stack.pop()
                path.pop()
                continue
            if state.get(nxt) == 1:
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                state[nxt] = 1
                stack.append((nxt, iter(sorted(graph.get(nxt, ())))))
                path.append(nxt)
    return None


def declaration_refusals(tree):
    out = []
    graph = collections.defaultdict(set)
    for kind, name, folder, sources, uses in tree.rows:
        tier = tier_of(folder)
        for u in uses:
            g = tree.target_folder.get(u)
            if g is None:
                continue
            if g != folder:
                graph[folder].add(g)
            if tier in ('base', 'library') and tier_of(g) in ('command', 'bridge'):
                out.append('%s: %s %s uses %s of the command folder %s' % (folder, kind, name, u, g))
            if tier == 'base' and tier_of(g) == 'library':
                out.append('%s: %s uses %s of lib/, a higher tier' % (folder, name, u))
            if tier == 'command' and tier_of(g) == 'command' and g != folder:
                out.append('%s: %s links %s of the command folder %s' % (folder, name, u, g))
    circle = find_circle({k: v for k, v in graph.items() if tier_of(k) != 'exempt'})
    if circle:
        out.append('declarations: a circle: %s' % ' -> '.join(circle))
    return out


def check(decl_path, root):
    tree = Tree(read_declarations(decl_path), root)
    files = sorted(source_files(root))
    edges = resolve_includes(root, files)
    refusals = declaration_refusals(tree)
    folder_graph = collections.defaultdict(set)
    count = 0
    for f in files:
        src = tree.component_of(f)
        for line, target in edges[f]:
            dst = tree.component_of(target)
            if dst != src and tier_of(src) != 'exempt':
                count += 1
                if not target.startswith('host/include/'):
                    folder_graph[src].add(dst)
            why = allowed(tree, src, dst, target)
            if why:
                refusals.append('%s:%d: includes %s: %s' % (f, line, target, why))
    circle = find_circle(folder_graph)
    if circle:
        refusals.append('includes: a circle of folders: %s' % ' -> '.join(circle))
    return refusals, count, len(files)


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    root = argv[2] if len(argv) == 3 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    refusals, count, nfiles = check(argv[1], os.path.abspath(root))
    for r in refusals:
        print(r)
    if refusals:
        print('tier check: %d refused' % len(refusals))
        return 1
    print('tier check: %d files, %d includes across folders, all declared' % (nfiles, count))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
