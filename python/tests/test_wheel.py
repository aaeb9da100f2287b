"""The wheel as a user gets it: written by make_wheel.py from the library under test, installed without an
index into a fresh virtual environment, and imported there with nothing pointing at the build."""

import os
import subprocess
import sys
import zipfile

import pytest

from conftest import HERE

MAKE_WHEEL = os.path.join(os.path.dirname(HERE), "make_wheel.py")

# Run in the fresh environment, from a folder of its own: the module and the library it loaded must both be
# the installed ones.
DRAW_ONE_PIXEL = """
import os, sys
import veltosdk
from importlib import metadata
package = os.path.dirname(os.path.abspath(veltosdk.__file__))
assert package.startswith(sys.prefix), package
assert veltosdk._lib.lib._name == os.path.join(package, "libveltosdk.so.0"), veltosdk._lib.lib._name
with veltosdk.Canvas(3, 2) as canvas:
    canvas.set_pixel(2, 1, (10, 20, 30))
    assert canvas.pixel_get(2, 1) == (10, 20, 30, 255) and canvas.pixel_get(1, 1) == (0, 0, 0, 255)
print(metadata.version("veltosdk"), veltosdk.version())
"""


@pytest.fixture
def library():
    path = os.environ.get("VELTOSDK_LIBRARY")
    if not path:
        pytest.skip("VELTOSDK_LIBRARY names no library to put into the wheel")
    return path


def test_the_wheel_installs_into_a_fresh_environment_and_finds_its_library(tmp_path, library):
    made = subprocess.run([sys.executable, MAKE_WHEEL, "--library", library, "--out", str(tmp_path / "dist")],
                          capture_output=True, text=True)
    assert made.returncode == 0, made.stderr
    wheel = made.stdout.strip()
    assert os.listdir(tmp_path / "dist") == [os.path.basename(wheel)]
    name, version, python, abi, platform = os.path.basename(wheel)[:-len(".whl")].split("-")
    assert (name, python, abi) == ("veltosdk", "py3", "none") and platform.startswith("linux_")
    if os.environ.get("VELTO_PROJECT_VERSION"):
        assert version == os.environ["VELTO_PROJECT_VERSION"]
    with zipfile.ZipFile(wheel) as archive:
        names = archive.namelist()
        with open(library, "rb") as built:
            assert archive.read("veltosdk/libveltosdk.so.0") == built.read()
        metadata = archive.read("veltosdk-%s.dist-info/METADATA" % version).decode()
    assert "veltosdk/_lib.py" in names and "veltosdk-%s.dist-info/RECORD" % version in names
    assert "\nVersion: %s\n" % version in metadata

    # Nothing of the build on any path: no variable, no library folder, no source tree.
    env = {k: v for k, v in os.environ.items() if k not in ("VELTOSDK_LIBRARY", "PYTHONPATH", "LD_LIBRARY_PATH",
                                                                  "VIRTUAL_ENV", "PYTHONHOME")}
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", str(venv)], check=True, env=env, capture_output=True)
    python = str(venv / "bin" / "python")
    installed = subprocess.run([python, "-m", "pip", "install", "--no-index", "--no-deps", "--quiet",
                                "--disable-pip-version-check", wheel], capture_output=True, text=True, env=env)
    assert installed.returncode == 0, installed.stdout + installed.stderr
    work = tmp_path / "elsewhere"
    work.mkdir()
    done = subprocess.run([python, "-c", DRAW_ONE_PIXEL], capture_output=True, text=True, env=env, cwd=str(work))
    assert done.returncode == 0, done.stderr
    assert done.stdout.split() == [version, "0.1.0"]
