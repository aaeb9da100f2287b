import os
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))  # the package from this tree, installed or not
SOURCE = os.path.dirname(os.path.dirname(HERE))
SCENES = os.path.join(SOURCE, "examples", "scenes")


@pytest.fixture
def velto_cli():
    """The C command-line tool: VELTO_CLI, else tools/velto/velto beside the library being tested."""
    path = os.environ.get("VELTO_CLI")
    if not path and os.environ.get("VELTOSDK_LIBRARY"):
        path = os.path.join(os.path.dirname(os.path.abspath(os.environ["VELTOSDK_LIBRARY"])), "tools", "velto",
                            "velto")
    if not path or not os.access(path, os.X_OK):
        pytest.skip("the velto tool is not built (set VELTO_CLI)")
    return path


@pytest.fixture
def resources(tmp_path):
    """An empty resource root with Icons and UI, made the kit's root for the test."""
    import veltosdk
    (tmp_path / "Icons").mkdir()
    (tmp_path / "UI").mkdir()
    veltosdk.set_resource_path(str(tmp_path))
    yield tmp_path
    veltosdk.set_resource_path("")
