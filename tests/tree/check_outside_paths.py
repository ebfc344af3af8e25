#!/usr/bin/env python3
"""Fails when a tracked build, script, CI or test file names a path outside
the source tree: a relative path that climbs above the root, a folder beside
the clone (the team's reference folder) or the developers' work area. A user's clone
has nothing beside it, so such a path breaks the build or a test there.

    check_outside_paths.py SOURCE_DIR     check the tree, list every finding
    check_outside_paths.py --self-test    check the check on a small made-up tree

Paths anchored elsewhere (Qt's install folder, the build tree, the program's
own folder at run time) are left alone; test data such as "/home/u/x.pdf" is
never opened and is not looked at either.
"""
import os
import re
import subprocess
import sys
import tempfile

CHECKED_FOLDERS = ("scripts/", ".ci/", "tests/", "bench/", "tools/")
CHECKED_SUFFIXES = (".cmake", ".qrc", ".sh", ".py")
SKIPPED_FOLDERS = ("tests/fuzz/corpus/",)

# The team's reference folder beside the clone, and the developers' work area:
# outside whatever they are joined to.
NEIGHBOUR = "shared"
WORK_AREA = "/work/"
OUTSIDE = re.compile(r"(?<![\w.])\.\./" + NEIGHBOUR + r"\b|(?<![\w.$}\])-])" + WORK_AREA)

# A run of ".." segments and the path after it.
CLIMB = re.compile(r"\.\.(?:/\.\.)*(?:/[\w.+-]+)*")

# What stands right before the "..": the root of the tree, or the folder of
# the file itself.
ROOT_ANCHOR = re.compile(
    r"(?:\$\{(?:CMAKE_SOURCE_DIR|PROJECT_SOURCE_DIR|Korvessa_SOURCE_DIR)\}"
    r"|\$\{?root\}?"
    r"|(?:KORVESSA_SOURCE_DIR\W.*|sourceDir\(\)\s*)\+\s*(?:QStringLiteral\(|QLatin1String\()?\"?)/?$")
FILE_ANCHOR = re.compile(
    r"(?:\$\{(?:CMAKE_CURRENT_SOURCE_DIR|CMAKE_CURRENT_LIST_DIR)\}"
    r"|\$\(dirname \"?\$\{?(?:BASH_SOURCE(?:\[0\])?|0)\}?\"?\)"
    r"|\$\{?here\}?)/?$"
    r"|#\s*include\s*\"$"
    r"|<file\b[^>]*>$")
# CMake takes a bare relative path as relative to the current source folder.
CMAKE_BARE = re.compile(r"(?:^|[\s(\"])$")


def is_checked(rel):
    if rel.startswith(SKIPPED_FOLDERS):
        return False
    name = os.path.basename(rel)
    return (name == "CMakeLists.txt" or rel.endswith(CHECKED_SUFFIXES)
            or rel.startswith(CHECKED_FOLDERS))


def tracked_files(root, use_git):
    try:
        if not use_git:
            raise OSError
        out = subprocess.run(["git", "-C", root, "ls-files", "-z"], check=True,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
        return [p for p in out.decode().split("\0") if p]
    except (OSError, subprocess.CalledProcessError):
        pass
    # Not a git checkout (an unpacked archive): every file but build trees.
    files = []
    for folder, dirs, names in os.walk(root):
        dirs[:] = [d for d in dirs if d != ".git" and not (folder == root and d.startswith("build"))]
        files += [os.path.relpath(os.path.join(folder, n), root) for n in names]
    return files


def read_text(path):
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return None
    if b"\0" in data:
        return None
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return None


def findings_in(root, rel, text):
    found = []
    base_dir = os.path.dirname(os.path.join(root, rel))
    is_cmake = os.path.basename(rel) == "CMakeLists.txt" or rel.endswith(".cmake")
    for number, line in enumerate(text.splitlines(), 1):
        if OUTSIDE.search(line):
            found.append((rel, number, line.strip()))
            continue
        for match in CLIMB.finditer(line):
            before = line[:match.start()]
            if before.endswith(".") or before[-1:].isalnum():
                continue  # part of a longer name ("x..y", "...")
            if ROOT_ANCHOR.search(before):
                base = root
            elif FILE_ANCHOR.search(before) or (is_cmake and CMAKE_BARE.search(before)):
                base = base_dir
            else:
                continue  # anchored outside the source tree (Qt, build tree)
            target = os.path.normpath(os.path.join(base, match.group(0)))
            if os.path.relpath(target, root).split(os.sep)[0] == "..":
                found.append((rel, number, line.strip()))
                break
    return found


def check_tree(root, use_git=True):
    root = os.path.realpath(root)
    me = os.path.realpath(__file__)
    found = []
    for rel in sorted(tracked_files(root, use_git)):
        path = os.path.join(root, rel)
        if not is_checked(rel) or os.path.realpath(path) == me:
            continue
        text = read_text(path)
        if text is not None:
            found += findings_in(root, rel, text)
    return found


def self_test():
    # Each file names one path; the bad ones reach outside the tree.
    cases = {
        "codecs/x/CMakeLists.txt": ("set(DIR ${CMAKE_SOURCE_DIR}/../" + NEIGHBOUR + "/aac)", True),
        "codecs/y/CMakeLists.txt": ("set(DIR ${CMAKE_CURRENT_SOURCE_DIR}/../../../tables)", True),
        "codecs/z/CMakeLists.txt": ("add_library(z ../../libs/z.c)", False),
        "libs/a/CMakeLists.txt": ("add_library(a ../../../a.c)", True),
        "platform/q/CMakeLists.txt": ("find_program(RCC rcc HINTS ${Qt5Core_DIR}/../../../bin)", False),
        "cmake/Extra.cmake": ("include(${CMAKE_CURRENT_LIST_DIR}/../cmake/Other.cmake)", False),
        "tests/codecs/tst_a.cpp": ('readFile(sourceDir() + "/../' + NEIGHBOUR + '/aac/" + name);', True),
        "tests/codecs/tst_b.cpp": ('QFile f(qEnvironmentVariable("KORVESSA_SOURCE_DIR") + "/../tables/x.txt");', True),
        "tests/codecs/tst_c.cpp": ('#include "../../../../outside.h"', True),
        "tests/codecs/tst_d.cpp": ('#include "../../codecs/x/x.h"', False),
        "tests/codecs/tst_e.cpp": ('dir = QCoreApplication::applicationDirPath() + "/../bin/";', False),
        "tests/codecs/tst_f.cpp": ('QTest::newRow("path") << "/home/u/Reports/r.pdf";', False),
        "tests/codecs/tst_g.cpp": ('const QString tables = "' + WORK_AREA + NEIGHBOUR + '/aac";', True),
        "scripts/a.sh": ('root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)', False),
        "scripts/b.sh": ('data="$root/../' + NEIGHBOUR + '/aac"', True),
        "scripts/c.sh": ('cd "$(dirname "${BASH_SOURCE[0]}")/../.."', True),
        ".ci/run": ('cd "$(dirname "${BASH_SOURCE[0]}")/.."', False),
        "bench/x/run.sh": ('tail -1 /work/logs/build.log', True),
        "app/x/Images.qrc": ('<file alias="a.svg">../../../../a.svg</file>', True),
        "app/x/Other.qrc": ('<file alias="a.svg">../y/a.svg</file>', False),
    }
    with tempfile.TemporaryDirectory() as root:
        for rel, (line, _) in cases.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write("# first line\n" + line + "\n")
        found = {rel for rel, _, _ in check_tree(root, use_git=False)}
    wrong = [rel for rel, (_, bad) in cases.items() if (rel in found) != bad]
    for rel in wrong:
        print(f"self-test: {rel}: {'reported' if rel in found else 'missed'}: {cases[rel][0]}")
    return 1 if wrong else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    found = check_tree(argv[1])
    for rel, number, line in found:
        print(f"{rel}:{number}: names a path outside the source tree: {line}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
