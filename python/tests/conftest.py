import os
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))  # the package from this tree, installed or not
SOURCE = os.path.dirname(os.path.dirname(HERE))
SCENES = os.path.join(SOURCE, "examples", "scenes")

import veltosdk  # noqa: E402 (from the tree put first on the path above)


def _works(call):
    try:
        call()
    except veltosdk.VeltoError:
        return False
    return True


# What the kit was built with: a build without scenes (VELTO_SCENES=OFF) or PNG files (VELTO_PNG=OFF) fails
# those calls, and the tests of them are skipped with the reason.
HAVE_PNG = _works(lambda: veltosdk.Canvas(1, 1).encode_png())
needs_scenes = pytest.mark.skipif(not _works(lambda: veltosdk.Scene.parse('{"width": 1, "height": 1, "elements": []}')),
                                  reason="the kit was built without scenes (VELTO_SCENES=OFF)")
needs_png = pytest.mark.skipif(not HAVE_PNG, reason="the kit was built without PNG files (VELTO_PNG=OFF)")


def _built_without_fonts():
    try:
        veltosdk.Font.load_memory(b"not a font")
    except veltosdk.VeltoError as error:
        return "built without fonts" in str(error)
    return False


# A build without fonts (VELTO_FONTS=OFF) refuses every font file; only the built-in font draws.
HAVE_FONTS = not _built_without_fonts()
needs_fonts = pytest.mark.skipif(not HAVE_FONTS, reason="the kit was built without fonts (VELTO_FONTS=OFF)")


@pytest.fixture
def velto_cli():
    """The C command-line tool: VELTO_CLI, else bin/velto beside the library being tested."""
    path = os.environ.get("VELTO_CLI")
    if not path and os.environ.get("VELTOSDK_LIBRARY"):
        path = os.path.join(os.path.dirname(os.path.abspath(os.environ["VELTOSDK_LIBRARY"])), "bin", "velto")
    if not path or not os.access(path, os.X_OK):
        pytest.skip("the velto tool is not built (set VELTO_CLI)")
    return path


@pytest.fixture
def resources(tmp_path):
    """An empty resource root with Icons and UI, made the kit's root for the test."""
    (tmp_path / "Icons").mkdir()
    (tmp_path / "UI").mkdir()
    veltosdk.set_resource_path(str(tmp_path))
    yield tmp_path
    veltosdk.set_resource_path("")
