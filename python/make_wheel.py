"""Writes the wheel of the veltosdk package with libveltosdk.so.0 inside it, using only the standard library
(no network, no setuptools): the package's modules, the library beside them, and the metadata read from
pyproject.toml beside this file.

    make_wheel.py --library PATH --out DIR [--platform TAG]

The library is the built shared library (any name; it is stored as libveltosdk.so.0, the name the module
loads). The module reaches the library through ctypes and holds no extension module, so the wheel suits
every Python 3 of the platform: its tag is py3-none-PLATFORM, PLATFORM by default that of the Python
running this (linux_x86_64 on a 64-bit PC). Prints the path of the wheel; any older veltosdk wheel in DIR
is removed, so DIR holds exactly one."""

import argparse
import base64
import hashlib
import os
import re
import sys
import sysconfig
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
LIBRARY_NAME = "libveltosdk.so.0"
# A fixed time for every member, so the same inputs give the same bytes.
STAMP = (1980, 1, 1, 0, 0, 0)


def read_pyproject(path):
    """The tables of pyproject.toml as {table: {key: value}}. Enough TOML for this file: a value is a
    quoted string or a list of quoted strings on one line."""
    tables, table = {}, None
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        header = re.fullmatch(r"\[([^\]]+)\]", line)
        if header:
            table = tables.setdefault(header.group(1).strip(), {})
            continue
        item = re.fullmatch(r'("?[\w.-]+"?)\s*=\s*(.+)', line)
        if item is None or table is None:
            raise SystemExit("%s:%d: not understood: %s" % (path, number, line))
        key, value = item.group(1).strip('"'), item.group(2)
        if value.startswith("["):
            table[key] = re.findall(r'"([^"]*)"', value)
        elif re.fullmatch(r'"[^"]*"', value):
            table[key] = value[1:-1]
        else:
            table[key] = value
    return tables


def platform_tag():
    return re.sub(r"[^A-Za-z0-9]", "_", sysconfig.get_platform())


def metadata(project, extras, readme):
    lines = ["Metadata-Version: 2.1",
             "Name: " + project["name"],
             "Version: " + project["version"],
             "Summary: " + project["description"],
             "Requires-Python: " + project["requires-python"]]
    for extra, requirements in sorted(extras.items()):
        lines.append("Provides-Extra: " + extra)
        lines += ['Requires-Dist: %s ; extra == "%s"' % (r, extra) for r in requirements]
    lines.append("Description-Content-Type: text/markdown")
    return ("\n".join(lines) + "\n\n" + readme).encode("utf-8")


def record_line(name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return "%s,sha256=%s,%d" % (name, digest, len(data))


def main():
    parser = argparse.ArgumentParser(description="Writes the veltosdk wheel with the library inside.")
    parser.add_argument("--library", required=True, help="the built libveltosdk shared library")
    parser.add_argument("--out", required=True, help="the folder the wheel goes into")
    parser.add_argument("--platform", default=platform_tag(), help="the platform tag (default: %(default)s)")
    args = parser.parse_args()

    tables = read_pyproject(os.path.join(HERE, "pyproject.toml"))
    project = tables["project"]
    extras = tables.get("project.optional-dependencies", {})
    packages = tables.get("tool.setuptools", {}).get("packages", [project["name"]])
    name, version = project["name"], project["version"]
    readme = open(os.path.join(HERE, project.get("readme", "README.md")), encoding="utf-8").read()
    tag = "py3-none-" + args.platform
    dist_info = "%s-%s.dist-info" % (name, version)

    members = []  # (name in the wheel, bytes, executable)
    for package in packages:
        folder = os.path.join(HERE, package)
        for file in sorted(os.listdir(folder)):
            if file.endswith(".py"):
                members.append((package + "/" + file, open(os.path.join(folder, file), "rb").read(), False))
    members.append((packages[0] + "/" + LIBRARY_NAME, open(args.library, "rb").read(), True))
    members.append((dist_info + "/METADATA", metadata(project, extras, readme), False))
    wheel = "Wheel-Version: 1.0\nGenerator: veltosdk make_wheel.py\nRoot-Is-Purelib: false\nTag: %s\n" % tag
    members.append((dist_info + "/WHEEL", wheel.encode(), False))
    members.append((dist_info + "/top_level.txt", "".join(p + "\n" for p in packages).encode(), False))
    record = "".join(record_line(n, data) + "\n" for n, data, _ in members) + dist_info + "/RECORD,,\n"
    members.append((dist_info + "/RECORD", record.encode(), False))

    os.makedirs(args.out, exist_ok=True)
    for old in os.listdir(args.out):
        if old.startswith(name + "-") and old.endswith(".whl"):
            os.remove(os.path.join(args.out, old))
    path = os.path.join(args.out, "%s-%s-%s.whl" % (name, version, tag))
    partial = path + ".part"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED) as archive:
        for member, data, executable in members:
            info = zipfile.ZipInfo(member, STAMP)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = ((0o100755 if executable else 0o100644) << 16)
            archive.writestr(info, data)
    os.replace(partial, path)
    print(path)


if __name__ == "__main__":
    sys.exit(main())
