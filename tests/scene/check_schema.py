"""Checks docs/scene.schema.json against the scenes of the documentation and
the example screens: every *.json of each SCENES_DIR is valid, each of a few
broken scenes is not, and a few more valid ones are.
Usage: check_schema.py SCHEMA SCENES_DIR..."""
import json
import pathlib
import sys

import jsonschema

schema = json.loads(pathlib.Path(sys.argv[1]).read_text())
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)

failed = 0

# What a row places takes every key of the element outside a row, less the
# place the row gives it, and grow: a key added to one goes into both.
defs = schema["$defs"]
for name, entry in defs.items():
    if not name.startswith("in_flow_"):
        continue
    outside = defs[name[len("in_flow_"):]]
    want = (set(outside["properties"]) - {"x", "y", "cx", "cy"}) | {"grow"}
    if set(entry["properties"]) != want:
        print(f"{name}: the keys of {name[len('in_flow_'):]} but {sorted(want ^ set(entry['properties']))}")
        failed += 1
    if entry.get("dependentRequired") != outside.get("dependentRequired"):
        print(f"{name}: not the dependentRequired of {name[len('in_flow_'):]}")
        failed += 1
scenes = sorted(path for folder in sys.argv[2:] for path in pathlib.Path(folder).glob("*.json"))
for path in scenes:
    for error in validator.iter_errors(json.loads(path.read_text())):
        print(f"{path}: {error.message}")
        failed += 1

# Each is refused by the kit; the schema must refuse it too.
broken = [
    {"width": 64, "height": 48},
    {"width": 0, "height": 48, "elements": []},
    {"width": 64, "height": 48, "elements": [], "widht": 3},
    {"width": 64, "height": 48, "elements": [{"type": "rect", "x": 0, "y": 0, "w": -1, "h": 1, "color": "text"}]},
    {"width": 64, "height": 48, "elements": [{"type": "rect", "x": 0, "y": 0, "w": 1, "h": 1, "colour": "text"}]},
    {"width": 64, "height": 48, "elements": [{"type": "pixel", "x": 2147483648, "y": 0, "color": "text"}]},
    {"width": 64, "height": 48, "elements": [{"type": "pixel", "x": 1.5, "y": 0, "color": "text"}]},
    {"width": 64, "height": 48, "elements": [{"type": "pixel", "x": 0, "y": 0, "color": "red"}]},
    {"width": 64, "height": 48, "elements": [{"widget": "buton", "x": 0, "y": 0, "w": 9, "h": 9}]},
    {"width": 64, "height": 48, "elements": [{"widget": "panel", "x": 0, "y": 0, "w": 9, "h": 9, "text": "a"}]},
    {"width": 64, "height": 48, "elements": [{"widget": "icon", "name": "hom", "x": 0, "y": 0, "size": 8}]},
    {"width": 64, "height": 48, "elements": [{"type": "icon", "name": "home", "x": 0, "y": 0, "size": 8,
                                              "color": "text", "body": "text"}]},
    {"width": 64, "height": 48, "elements": [{"type": "picture", "resource": "a", "file": "b", "x": 0, "y": 0}]},
    {"width": 64, "height": 48, "theme": {"resource": "a", "file": "b"}, "elements": []},
    {"width": 64, "height": 48, "theme": "blue", "elements": []},
    {"width": 64, "height": 48, "elements": [{"type": "row", "x": 0, "y": 0, "elements": [
        {"type": "line", "x0": 0, "y0": 0, "x1": 4, "y1": 4, "color": "text"}]}]},
    {"width": 64, "height": 48, "elements": [{"type": "column", "x": 0, "y": 0, "elements": [
        {"type": "fill_rect", "x": 3, "w": 4, "h": 4, "color": "text"}]}]},
    {"width": 64, "height": 48, "elements": [{"type": "row", "x": 0, "y": 0, "elements": [
        {"widget": "button", "w": 9, "h": 9, "grow": 0}]}]},
    {"width": 64, "height": 48, "elements": [{"type": "row", "x": 0, "y": 0, "align": "middle", "elements": []}]},
    {"width": 64, "height": 48, "elements": [{"type": "row", "x": 0, "y": 0, "padding": [1, 2, 3], "elements": []}]},
    {"width": 64, "height": 48, "elements": [{"type": "row", "y": 0, "elements": []}]},
    {"width": 64, "height": 48, "elements": [{"type": "fill_rect", "x": 0, "y": 0, "w": 4, "h": 4, "grow": 1,
                                              "color": "text"}]},
    {"width": 64, "height": 48, "fonts": {"a": {"file": "a.pcf", "find": "Fixed"}}, "elements": []},
    {"width": 64, "height": 48, "fonts": {"a": {"find": "Fixed", "size": 12}}, "elements": []},
    {"width": 64, "height": 48, "fonts": {"a": {"file": "a.ttf", "size": 0}}, "elements": []},
    {"width": 64, "height": 48, "fonts": {"a": {"file": "a.pcf", "colour": 1}}, "elements": []},
    {"width": 64, "height": 48, "elements": [{"type": "text", "text": "a", "x": 0, "y": 0, "color": "text",
                                              "align": "center"}]},
    {"width": 64, "height": 48, "elements": [{"type": "text", "text": "a", "x": 0, "y": 0, "w": 9, "color": "text"}]},
    {"width": 64, "height": 48, "elements": [{"type": "text", "text": "a", "x": 0, "y": 0, "w": 9, "h": 9,
                                              "color": "text", "align": "centre"}]},
    {"width": 64, "height": 48, "elements": [{"type": "text", "text": "a", "x": 0, "y": 0, "font": 3, "color": "text"}]},
    {"width": 64, "height": 48, "vars": {"a.b": 1}, "elements": []},
    {"width": 64, "height": 48, "vars": [1], "elements": []},
    {"width": 64, "height": 48, "elements": [{"type": "pixel", "x": "${a b}", "y": 0, "color": "text"}]},
    {"width": 64, "height": 48, "elements": [{"type": "pixel", "x": "1${a}", "y": 0, "color": "text"}]},
    {"width": 64, "height": 48, "elements": [{"type": "${t}", "x": 0, "y": 0, "color": "text"}]},
    {"width": 64, "height": 48, "elements": [{"type": "row", "x": 0, "y": 0, "elements": [
        {"type": "text", "text": "a", "w": 9, "color": "text"}]}]},
    {"width": 64, "height": 48, "elements": [{"type": "row", "x": 0, "y": 0, "elements": [
        {"type": "text", "text": "a", "align": "center", "color": "text"}]}]},
]

# Valid for the kit, rows and columns among them; the schema must take them.
valid = [
    {"width": 64, "height": 48, "elements": [{"type": "column", "id": "c", "x": 0, "y": 0, "padding": [1, 2, 3, 4],
                                              "align": "stretch", "elements": [
        {"type": "row", "gap": 2, "justify": "space-between", "align": "stretch", "elements": [
            {"widget": "label", "text": "a", "id": "l"}, {"widget": "button", "text": "b", "grow": 1},
            {"type": "fill_circle", "r": 2, "color": "text"}, {"type": "view", "w": 8, "elements": []}]},
        {"widget": "slider", "value": 0.5}]}]},
    {"width": 64, "height": 48, "elements": [{"type": "clear", "id": "c", "color": "text"}]},
    {"width": "${w}", "height": 48, "theme": "${mode}", "background": "${bg}", "vars": {"w": 64, "mode": "dark",
     "bg": "#000000", "dot": {"type": "pixel", "x": 0, "y": 0, "color": "text"}, "list": [1, 2], "x": 1, "ink": "text",
     "on": True, "n": 3, "a": "A", "b": "B"}, "elements": [
        {"type": "pixel", "x": "${x}", "y": 0, "color": "${ink}"}, "${dot}",
        {"widget": "bars", "x": 0, "y": 0, "w": 9, "h": 9, "data": "${list}", "hover": "${on}"},
        {"widget": "bars", "x": 0, "y": 0, "w": 9, "h": 9, "data": [1, "${n}"]},
        {"type": "text", "text": "${a} and ${b}", "x": 0, "y": 0, "color": "text"}]},
    # Fonts on what a row places: a widget's, a text's, and a text box.
    {"width": 64, "height": 48, "fonts": {"a": {"file": "a.pcf"}}, "elements": [{"type": "row", "x": 0, "y": 0,
                                                                               "elements": [
        {"widget": "button", "text": "b", "w": 9, "h": 9, "font": "a"}, {"type": "text", "text": "t", "font": "a",
                                                                           "color": "text"},
        {"type": "text", "text": "box", "w": 20, "h": 9, "align": "center", "valign": "middle", "ellipsis": True,
         "font": "a", "color": "text"}]}]},
]
for scene in valid:
    for error in validator.iter_errors(scene):
        print(f"refused by the schema, valid for the kit: {json.dumps(scene)}: {error.message}")
        failed += 1
for scene in broken:
    if validator.is_valid(scene):
        print(f"valid by the schema, refused by the kit: {json.dumps(scene)}")
        failed += 1

print(f"{len(scenes)} scenes valid, {len(broken)} broken ones refused" if not failed else f"{failed} faults")
sys.exit(1 if failed else 0)
