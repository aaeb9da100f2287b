"""python3 -m veltosdk: the command-line tool's common jobs over the library.

    python3 -m veltosdk render SCENE.json OUT.png|OUT.bmp
    python3 -m veltosdk icon NAME OUT.png [--size N] [--color #rrggbb] [--detail C] [--cutout C] [--background C]
    python3 -m veltosdk diff EXPECTED ACTUAL [DIFF.png]

Exit codes: 0 success, 1 pictures differ (diff), 2 bad input or a failure, the reason on standard error."""

import argparse
import os
import sys

import veltosdk


class _Parser(argparse.ArgumentParser):
    def error(self, message):
        self.print_usage(sys.stderr)
        print("veltosdk: " + message, file=sys.stderr)
        sys.exit(2)


def _check_picture_path(path):
    """A picture file's path: its extension, .png or .bmp, gives the format (as for the velto tool)."""
    if os.path.splitext(path)[1].lower() not in (".png", ".bmp"):
        raise veltosdk.VeltoError("'%s' does not end in .png or .bmp" % path)


def _render(args):
    _check_picture_path(args.out)
    with veltosdk.Scene.load(args.scene) as scene, scene.render() as canvas:
        canvas.save(args.out)
    return 0


def _icon(args):
    _check_picture_path(args.out)
    if not veltosdk.icon_exists(args.name):
        raise veltosdk.VeltoError("no built-in icon is named '%s' ('python3 -m veltosdk icons' lists them)"
                                  % args.name)
    if not 1 <= args.size <= 4096:
        raise veltosdk.VeltoError("--size %d is not in 1..4096" % args.size)
    with veltosdk.Canvas(args.size, args.size) as canvas:
        canvas.clear(args.background)
        if args.detail is None and args.cutout is None:
            canvas.draw_icon(args.name, 0, 0, args.size, args.color)
        else:
            # the defaults are velto_draw_icon's: the body for details, the background (opaque black if
            # it is transparent) for cut-outs
            cutout = args.cutout or (args.background if args.background.a else veltosdk.Color(0, 0, 0))
            canvas.draw_icon_ex(args.name, 0, 0, args.size, args.color, args.detail or args.color, cutout)
        canvas.save(args.out)
    return 0


def _icons(_args):
    print("\n".join(veltosdk.icon_names()))
    return 0


def _diff(args):
    if args.out:
        _check_picture_path(args.out)
    with veltosdk.Canvas.load(args.expected) as a, veltosdk.Canvas.load(args.actual) as b:
        if a.size != b.size:
            raise veltosdk.VeltoError("'%s' is %dx%d, '%s' is %dx%d" % (args.expected, a.width, a.height,
                                                                      args.actual, b.width, b.height))
        with a.copy() as diff:
            count = a.compare(b, diff)
            if args.out:
                diff.save(args.out)
    if count:
        print("%d pixels differ" % count, file=sys.stderr)
        return 1
    return 0


def main(argv=None):
    parser = _Parser(prog="python3 -m veltosdk", description="VeltoSDK's common jobs over the library.")
    commands = parser.add_subparsers(dest="command", metavar="COMMAND", parser_class=_Parser)
    commands.required = True
    p = commands.add_parser("render", help="a scene file into a PNG or BMP picture")
    p.add_argument("scene")
    p.add_argument("out")
    p.set_defaults(run=_render)
    p = commands.add_parser("icon", help="one built-in icon into a picture")
    p.add_argument("name")
    p.add_argument("out")
    p.add_argument("--size", type=int, default=32)
    p.add_argument("--color", type=veltosdk.color, default=veltosdk.Color(255, 255, 255))
    p.add_argument("--detail", type=veltosdk.color, default=None)
    p.add_argument("--cutout", type=veltosdk.color, default=None)
    p.add_argument("--background", type=veltosdk.color, default=veltosdk.Color(0, 0, 0, 0))
    p.set_defaults(run=_icon)
    p = commands.add_parser("icons", help="the icon names, one a line")
    p.set_defaults(run=_icons)
    p = commands.add_parser("diff", help="compare two pictures: 0 equal, 1 differ, 2 error")
    p.add_argument("expected")
    p.add_argument("actual")
    p.add_argument("out", nargs="?")
    p.set_defaults(run=_diff)
    args = parser.parse_args(argv)
    try:
        return args.run(args)
    except (veltosdk.VeltoError, ValueError, OSError) as error:
        print("veltosdk: %s" % error, file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
