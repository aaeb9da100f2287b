import os
import subprocess
import sys

import pytest

import veltosdk
from veltosdk import Canvas, Scene, VeltoError

from conftest import SCENES, needs_png, needs_scenes

SCENE = """{"width": 40, "height": 30, "theme": "light", "elements": [
  {"widget": "button", "id": "ok", "text": "OK", "x": 2, "y": 2, "w": 20, "h": 10},
  {"widget": "toggle", "id": "on", "x": 2, "y": 15, "w": 20, "h": 10, "on": true}]}"""


def run_module(*args, **kw):
    env = dict(os.environ, PYTHONPATH=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    return subprocess.run([sys.executable, "-m", "veltosdk"] + [str(a) for a in args], capture_output=True,
                          text=True, env=env, **kw)


@needs_scenes
def test_scene_queries_and_states():
    with Scene.parse(SCENE) as scene:
        assert (scene.width, scene.height, scene.widget_count) == (40, 30, 2)
        assert scene.find("on") == 1 and scene.find("none") is None
        assert scene.widget_kind(0) == "button" and scene.widget_kind(1) == "toggle"
        assert scene.widget_at(5, 5) == 0 and scene.widget_at(39, 29) is None
        assert scene.get_active(1) and not scene.get_active(0)
        before = scene.render()
        scene.set_hover(0)
        scene.set_active(1, False)
        assert not scene.get_active(1)
        canvas = Canvas(40, 30)
        scene.draw(canvas)
        assert canvas.compare(scene.render()) == 0 and canvas.compare(before) > 0
        with pytest.raises(IndexError):
            scene.set_hover(2)
        with pytest.raises(IndexError):
            scene.widget_kind(-1)
    rows = """{"width": 40, "height": 30, "elements": [{"type": "row", "id": "r", "x": 2, "y": 3, "w": 30, "gap": 2,
      "elements": [{"type": "fill_rect", "id": "a", "w": 4, "h": 5, "color": "text"},
                   {"widget": "label", "id": "b", "text": "ab"}]}]}"""
    with Scene.parse(rows) as scene:
        assert scene.element_box("r") == (2, 3, 30, 7)
        assert scene.element_box("a") == (2, 3, 4, 5)
        assert scene.element_box("b") == (8, 3, 11, 7)
        assert scene.element_box("c") is None and scene.find("a") is None and scene.find("b") == 0
        assert scene.warnings == []
    warned = '{"width": 4, "height": 4, "elements": [{"widget": "slider", "x": 9, "y": 0, "w": 9, "value": 2}]}'
    with Scene.parse(warned) as scene:
        assert scene.warnings == [
            "1:40 elements[0]: wholly outside the 4 x 4 canvas (its box: 9 x 9 at 9, 0)",
            "1:94 elements[0].value: 2 is clamped to 1 (a value is from 0 to 1)",
        ]


@needs_scenes
def test_scene_set_changes_a_key_or_a_variable_and_keeps_the_scene_on_failure():
    text = """{"width": 30, "height": 20, "vars": {"w": 4, "label": "A"}, "elements": [
      {"type": "fill_rect", "id": "box", "x": 1, "y": 1, "w": "${w}", "h": 3, "color": "text"},
      {"type": "text", "x": 1, "y": 8, "text": "${label}", "color": "text"}]}"""
    written = text.replace('"${w}"', "9").replace('"h": 3', '"h": 5').replace("${label}", r'say \"hi\"')
    with Scene.parse(text) as scene, Scene.parse(written) as want:
        scene.set_var("w", 9)
        scene.set("box", "h", 5)
        scene.set_var("label", 'say "hi"')
        assert scene.element_box("box") == (1, 1, 9, 5)
        assert scene.render().compare(want.render()) == 0
        with pytest.raises(VeltoError, match=r"^velto_scene_set: elements\[0\]\.h: expected an integer"):
            scene.set("box", "h", "tall")
        with pytest.raises(VeltoError, match="no variable 'nope'"):
            scene.set_var("nope", 1)
        scene.set(None, "background", "#ff0000")
        assert scene.render().pixel(29, 19) == (255, 0, 0, 255)
        assert scene.element_box("box") == (1, 1, 9, 5)


@needs_scenes
def test_scene_failures_say_where(tmp_path):
    with pytest.raises(VeltoError, match=r"^\d+:\d+ width: "):
        Scene.parse('{"width": "wide", "height": 3, "elements": []}')
    # Every fault, a line each.
    both = r'^1:11 width: .*\n1:73 elements\[0\]: unknown key "colour"; did you mean "color"\?$'
    with pytest.raises(VeltoError, match=both):
        Scene.parse('{"width": "wide", "height": 3, "elements": [{"type": "clear", "colour": "text"}]}')
    bad = tmp_path / "bad.json"
    bad.write_text('{"width": 4,\n "height": 4, "elements": [{"widget": "nothing"}]}')
    with pytest.raises(VeltoError, match=r"bad\.json:2:"):
        Scene.load(bad)


def test_sound_failures_raise_with_the_reason(resources):
    with pytest.raises(VeltoError, match="velto_play_tone"):
        veltosdk.play_tone(-1, 100)
    with pytest.raises(VeltoError, match="nothing.wav"):
        veltosdk.play_sound("nothing.wav")
    with pytest.raises(VeltoError, match="nothing.ogg"):
        veltosdk.play_music("nothing.ogg")
    veltosdk.stop_music()


@needs_scenes
@needs_png
@pytest.mark.parametrize("name", sorted(n for n in os.listdir(SCENES) if n.endswith(".json")))
def test_render_equals_the_tool_pixel_for_pixel(name, tmp_path, velto_cli):
    scene = os.path.join(SCENES, name)
    subprocess.run([velto_cli, "render", scene, "-o", str(tmp_path / "c.png")], check=True)
    with Scene.load(scene) as s:
        mine = s.render()
    tool = Canvas.load(tmp_path / "c.png")
    assert mine.compare(tool) == 0 and mine.hash() == tool.hash()
    done = run_module("render", scene, tmp_path / "py.png")
    assert done.returncode == 0, done.stderr
    assert (tmp_path / "py.png").read_bytes() == (tmp_path / "c.png").read_bytes()


@needs_png
def test_module_icon_and_diff_match_the_tool(tmp_path, velto_cli):
    for extra in ([], ["--detail", "#00ff00"]):
        subprocess.run([velto_cli, "icon", "music", "--size", "24", "--color", "#1e3c96", *extra, "-o",
                        str(tmp_path / "c.png")], check=True)
        done = run_module("icon", "music", tmp_path / "py.png", "--size", 24, "--color", "#1e3c96", *extra)
        assert done.returncode == 0, done.stderr
        assert Canvas.load(tmp_path / "py.png").compare(Canvas.load(tmp_path / "c.png")) == 0
    a = Canvas(4, 4)
    a.save_png(tmp_path / "a.png")
    a.set_pixel(1, 1, (255, 255, 255))
    a.save_bmp_rgba(tmp_path / "b.bmp")
    assert run_module("diff", tmp_path / "a.png", tmp_path / "a.png").returncode == 0
    done = run_module("diff", tmp_path / "a.png", tmp_path / "b.bmp", tmp_path / "d.png")
    c_done = subprocess.run([velto_cli, "diff", str(tmp_path / "a.png"), str(tmp_path / "b.bmp"), "-o",
                             str(tmp_path / "cd.png")], capture_output=True)
    assert (done.returncode, c_done.returncode) == (1, 1)
    assert Canvas.load(tmp_path / "d.png").compare(Canvas.load(tmp_path / "cd.png")) == 0


@needs_scenes
def test_module_failures_exit_2_with_the_reason(tmp_path):
    done = run_module("render", tmp_path / "none.json", tmp_path / "out.png")
    assert done.returncode == 2 and "none.json" in done.stderr and not (tmp_path / "out.png").exists()
    done = run_module("icon", "no-such-icon", tmp_path / "i.png")
    assert done.returncode == 2 and "no-such-icon" in done.stderr
    assert run_module("render").returncode == 2
    assert run_module("icons").stdout.split() == veltosdk.icon_names()


@needs_scenes
def test_an_output_neither_png_nor_bmp_is_refused_as_the_tool_does(tmp_path, velto_cli):
    scene = os.path.join(SCENES, sorted(os.listdir(SCENES))[0])
    a = tmp_path / "a.png"
    Canvas(2, 2).save_bmp_rgba(tmp_path / "a.bmp")
    for module_args, tool_args in [
            (["render", scene, tmp_path / "out.gif"], ["render", scene, "-o", str(tmp_path / "out.gif")]),
            (["icon", "heart", tmp_path / "out.jpg"],
             ["icon", "heart", "--size", "16", "--color", "#ffffff", "-o", str(tmp_path / "out.jpg")]),
            (["diff", tmp_path / "a.bmp", tmp_path / "a.bmp", tmp_path / "out"],
             ["diff", str(tmp_path / "a.bmp"), str(tmp_path / "a.bmp"), "-o", str(tmp_path / "out")])]:
        done = run_module(*module_args)
        tool = subprocess.run([velto_cli] + tool_args, capture_output=True, text=True)
        reason = tool.stderr.splitlines()[0].split(": ", 1)[1]
        assert reason.endswith("does not end in .png or .bmp")
        assert (done.returncode, tool.returncode) == (2, 2) and done.stderr == "veltosdk: %s\n" % reason
    assert sorted(os.listdir(tmp_path)) == ["a.bmp"] and not a.exists()


@needs_scenes
def test_scene_budget_refuses_a_scene_that_costs_more():
    scene = Scene.parse('{"width": 10, "height": 10, "elements": [{"type": "clear", "color": "accent"}]}')
    scene.set_budget(200)  # the background and the clear: the whole canvas twice
    assert scene.render().width == 10
    scene.set_budget(199)
    with pytest.raises(VeltoError, match="costs 200 pixels to paint, over its budget of 199"):
        scene.render()
    for bad, error in [(-1, ValueError), (2 ** 64, ValueError), (1.5, TypeError)]:
        with pytest.raises(error, match="Scene.set_budget: pixels"):
            scene.set_budget(bad)
