#!/usr/bin/env bash
# `velto view` in a real window: an X server of our own without a screen
# (Xvfb, 24-bit), the pointer and keys driven by xdotool, the window read back
# with xwd. Every picture check compares the window's pixels (r, g, b; a
# window has no alpha) with `velto render` of the same scene, with the
# expected states written into its JSON or played on it as an event script
# (--events), each scene pixel a ZOOM x ZOOM block (tests/viewer/picture.py).
# At zoom 1 and 2:
#
#   - the window's size, and the picture before the pointer comes in;
#   - a click on the toggle switches it on (and focuses it); the pointer over
#     the text field hovers the field, then over the button the button alone;
#   - Ctrl+S saves the picture as shown, at zoom 1, beside the scene as
#     scene.view.png (zoom 1; never scene.png, velto render's name) or at
#     --save PATH (zoom 2), and says where on standard output; a second
#     Ctrl+S keeps the first file and saves NAME-1.png (scene.view-1.png);
#   - the file rewritten in place: the new picture within a second, the
#     button still hovered (under the pointer), the toggle as the file says;
#   - a broken file put in place by rename: within a second the title holds
#     the reason `velto render` gives for it, and the last picture stays;
#   - the file repaired: its picture and the plain title again;
#   - the scene made narrower: the window too, at the same zoom;
#   - Ctrl+Q (zoom 1) and SIGTERM (zoom 2) quit with exit code 0.
#
# Then --record: the toggle clicked, Tab into the text field, text typed
# (a space among it, which is typed, not a key), a key, the pointer moved;
# velto render --events of the script written at the end gives exactly the
# picture the window showed. Then Ctrl+R reads the scene again, with a
# picture file it names (which is not watched) replaced. Then without --zoom: the largest zoom at which the window fits in 90% of
# the screen, and its picture; SIGTERM quits with exit code 0. Before all
# that, without a display: wrong command lines, scenes that do not load and
# a good scene with no display to show it on end with exit code 2 and the
# reason.
#
#   tests/viewer/run.sh [VELTO]
#
# VELTO is the velto program to test; without it the kit is built into
# build-viewer/. Prints each check as it passes; exits 1 with the reason (and
# the viewer's output) on the first that fails. A velto built with
# AddressSanitizer runs with tests/viewer/lsan.supp, which leaves out what the
# session bus library keeps until the process ends.
set -uo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/velto-viewer.XXXXXX)
chmod 700 "$work"
picture=(/usr/bin/python3 "$src/tests/viewer/picture.py")

daemons=()  # the ids of the processes this script started and has not yet stopped

# Whether a process is there and has not ended (a zombie has ended).
running() {
    local state
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)
    [ -n "$state" ] && [ "$state" != Z ]
}

# Ends the process $1 (SIGTERM, up to 5 s, then SIGKILL) and collects it.
stop() {
    local i
    kill -TERM "$1" 2>/dev/null
    for ((i = 0; i < 50; i++)); do
        running "$1" || break
        sleep 0.1
    done
    running "$1" && kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

stop_all() {
    local k
    for ((k = ${#daemons[@]} - 1; k >= 0; k--)); do stop "${daemons[k]}"; done
    daemons=()
}
trap 'stop_all; rm -rf "$work"' EXIT

viewer=  # the running viewer's process id
fail() {
    echo "FAILED: $*" >&2
    if [ -n "$viewer" ] && [ -s "$work/view.log" ]; then
        echo "---- the viewer's output" >&2
        tail -20 "$work/view.log" >&2
    fi
    exit 1
}
ok() { echo "  ok: $*"; }

for tool in Xvfb xdotool xwd; do
    command -v "$tool" >/dev/null || fail "$tool is missing (Debian packages: xvfb, xdotool, x11-apps; tools/install-deps.sh --ci installs them)"
done
/usr/bin/python3 -c "import PIL" 2>/dev/null || fail "Debian's python3 with Pillow is missing (Debian package: python3-pil)"

if [ $# -ge 1 ]; then
    velto=$1
else
    echo "== building velto into build-viewer"
    if ! cmake -S "$src" -B "$src/build-viewer" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTO_BUILD_TESTS=OFF \
        >"$work/build.log" 2>&1 || ! cmake --build "$src/build-viewer" --target velto -j2 >>"$work/build.log" 2>&1; then
        tail -30 "$work/build.log" >&2
        fail "velto did not build"
    fi
    velto=$src/build-viewer/bin/velto
fi
[ -x "$velto" ] || fail "$velto is not a program"
"$velto" view --help >"$work/help.txt" 2>&1 || fail "velto view --help failed: $(head -3 "$work/help.txt")"
grep -q 'has no viewer' "$work/help.txt" && fail "$velto was built without the viewer (configured with VELTO_VIEWER=OFF)"

# ---- the command line -----------------------------------------------------------

echo "== the command line (no window)"
printf '{"width": 8, "height": 8,\n "elements": [{"type": "pixel", "x": 1}]}\n' >"$work/bad.json"
"$velto" render "$work/bad.json" -o "$work/bad.png" >"$work/render.log" 2>&1 && fail "velto render took bad.json"
bad_reason=$(sed -n 's/^velto render: //p' "$work/render.log" | head -1)
[[ "$bad_reason" == "$work/bad.json:"[0-9]*:[0-9]*" "* ]] ||
    fail "velto render's reason for bad.json has no FILE:LINE:COLUMN: $(cat "$work/render.log")"
printf '{"width": 8, "height": 8, "elements": []}\n' >"$work/good.json"
# arguments | what standard error must hold
bad_lines=(
    "|velto view: no scene given"
    "a.json b.json|velto view: one scene at a time, not 'a.json' and 'b.json'"
    "--zoom 0 a.json|velto view: --zoom: 0 is out of range (1 to 64)"
    "--zoom 65 a.json|velto view: --zoom: 65 is out of range (1 to 64)"
    "--zoom two a.json|velto view: --zoom: 'two' is not a whole number"
    "--zoom|velto view: option '--zoom' needs a value"
    "--save= a.json|velto view: --save: the path is empty"
    "--record= a.json|velto view: --record: the path is empty"
    "--record $work/no/such/r.json $work/good.json|velto view: --record: cannot write '$work/no/such/r.json': No such file or directory"
    "--colour red a.json|velto view: unknown option '--colour'"
    "$work/missing.json|velto view: cannot open '$work/missing.json': No such file or directory"
    "$work/bad.json|velto view: $bad_reason"
    "$work/good.json|velto view: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)"
)
for line in "${bad_lines[@]}"; do
    IFS=' ' read -r -a args <<<"${line%%|*}"
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 5 "$velto" view "${args[@]}" >"$work/out.txt" 2>"$work/err.txt"
    status=$?
    [ $status -eq 2 ] || fail "velto view ${line%%|*}: exit code $status, not 2"
    [ ! -s "$work/out.txt" ] || fail "velto view ${line%%|*}: printed on standard output: $(cat "$work/out.txt")"
    grep -qxF -- "${line#*|}" "$work/err.txt" ||
        fail "velto view ${line%%|*}: standard error is \"$(cat "$work/err.txt")\", not \"${line#*|}\""
done
ok "${#bad_lines[@]} wrong command lines, scenes that do not load and no display: exit code 2, the reason, no window"

# ---- the X server ------------------------------------------------------------

# -displayfd: Xvfb picks a free display and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
daemons+=("$!")
for ((i = 0; i < 100; i++)); do
    grep -q '^[0-9]' "$work/display" 2>/dev/null && break
    running "${daemons[0]}" || fail "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
    sleep 0.1
done
grep -q '^[0-9]' "$work/display" || fail "Xvfb did not give its display within 10 s"
DISPLAY=":$(head -1 "$work/display")"
export DISPLAY SDL_VIDEODRIVER=x11 LSAN_OPTIONS=suppressions=$src/tests/viewer/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}
unset WAYLAND_DISPLAY
echo "== Xvfb on $DISPLAY, 1280 x 1024 x 24"

# ---- scenes and pictures -------------------------------------------------------

# scene FILE BACKGROUND [BUTTON_STATE [TOGGLE_STATE [FIELD_STATE]]]: a 48 x 32
# scene (or $scene_width x 32) with a button, a toggle and a text field (which
# shows hover too); the states are JSON members added to each, such as
# ', "hover": true'.
scene() {
    cat >"$1" <<EOF
{
  "width": ${scene_width:-48},
  "height": 32,
  "background": "$2",
  "elements": [
    {"widget": "button", "text": "OK", "x": 2, "y": 2, "w": 30, "h": 12${3:-}},
    {"widget": "toggle", "x": 2, "y": 18, "w": 20, "h": 10, "on": false${4:-}},
    {"widget": "textbox", "text": "ab", "x": 26, "y": 18, "w": 20, "h": 12${5:-}}
  ]
}
EOF
}
hovered=', "hover": true'

# rendered NAME [SCRIPT]: $work/NAME.json into $work/NAME.png, after the
# event script SCRIPT (a JSON text) when given.
rendered() {
    local events=()
    if [ -n "${2:-}" ]; then
        printf '%s\n' "$2" >"$work/$1.events.json"
        events=(--events "$work/$1.events.json")
    fi
    "$velto" render "$work/$1.json" "${events[@]}" -o "$work/$1.png" >"$work/render.log" 2>&1 ||
        fail "velto render $1.json ${events[*]} failed: $(cat "$work/render.log")"
}

# render NAME BACKGROUND [STATES...]: the scene as $work/NAME.json and $work/NAME.png
render() {
    local name=$1
    shift
    scene "$work/$name.json" "$@"
    rendered "$name"
}

render plain '#204060'
# A click on the toggle and the pointer on: the screen's steps.
clicked='{"pointer": [12, 23], "down": true}, {"pointer": [12, 23], "down": false}'
scene "$work/field.json" '#204060'
rendered field "[$clicked, {\"pointer\": [36, 24]}]"
scene "$work/pressed.json" '#204060'
rendered pressed "[$clicked, {\"pointer\": [36, 24]}, {\"pointer\": [17, 8]}]"
render rewritten '#602040' "$hovered"
render repaired '#206040' "$hovered"
scene_width=40 render narrow '#206040' "$hovered"
for name in field pressed rewritten; do
    "${picture[@]}" same "$work/plain.png" "$work/$name.png" >"$work/same.log" 2>&1
    case $? in
    0) fail "$name.png and plain.png are the same picture: the checks would not see the change" ;;
    1) ;;
    *) fail "picture.py same failed: $(cat "$work/same.log")" ;;
    esac
done

# shows NAME ZOOM SECONDS WHAT: the window shows $work/NAME.png within SECONDS.
shows() {
    local why
    why=$("${picture[@]}" window "$wid" "$work/$1.png" "$2" "$3") || fail "zoom $2: $4: $why"
    ok "zoom $2: $4"
}

# titled TEXT SECONDS: the window's title is TEXT within SECONDS.
titled() {
    local i title
    for ((i = 0; i <= $2 * 20; i++)); do
        title=$(xdotool getwindowname "$wid" 2>/dev/null)
        [ "$title" = "$1" ] && return 0
        sleep 0.05
    done
    fail "the title is \"$title\", not \"$1\""
}

# Starts velto view on $work/scene.json (or $view_scene) with the arguments
# given; sets viewer and wid.
start_viewer() {
    # The window opens in the middle of the screen, where Xvfb puts the
    # pointer: it is moved away so that nothing is hovered at first.
    xdotool mousemove 0 0
    "$velto" view "${view_scene:-$work/scene.json}" "$@" >"$work/view.log" 2>&1 &
    viewer=$!
    daemons+=("$viewer")
    wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$viewer" 2>/dev/null | head -1)
    [ -n "$wid" ] || fail "no window of velto view $* within 10 s"
}

# ended HOW: the viewer ends within 5 s with exit code 0.
ended() {
    local i status
    for ((i = 0; i < 50; i++)); do
        running "$viewer" || break
        sleep 0.1
    done
    running "$viewer" && fail "velto view still runs 5 s after $1"
    wait "$viewer"
    status=$?
    [ $status -eq 0 ] || fail "velto view ended with exit code $status after $1"
    local rest=() pid
    for pid in "${daemons[@]}"; do [ "$pid" = "$viewer" ] || rest+=("$pid"); done
    daemons=("${rest[@]}")
    viewer=
}

# said LINE WHAT: the viewer printed LINE on standard output within 5 s.
said() {
    local i
    for ((i = 0; i < 50; i++)); do
        grep -qxF "$1" "$work/view.log" && return 0
        sleep 0.1
    done
    fail "$2: the viewer did not say '$1' within 5 s"
}

# saves FILE WHAT: Ctrl+S pressed in the window puts a picture at FILE within 5 s.
saves() {
    local i
    xdotool key --window "$wid" ctrl+s
    for ((i = 0; i < 50; i++)); do
        [ -s "$1" ] && return 0
        sleep 0.1
    done
    fail "$2: Ctrl+S saved nothing at $1 within 5 s"
}

# The window pixel at the middle of scene pixel (x, y) at zoom z.
at() { echo $(($1 * $3 + $3 / 2)) $(($2 * $3 + $3 / 2)); }

session() {
    local zoom=$1 quit=$2 shot=${3:-} size saved where
    echo "== zoom $zoom"
    scene "$work/scene.json" '#204060'
    if [ -n "$shot" ]; then
        start_viewer --zoom "$zoom" --save "$work/$shot"
        saved=$work/$shot where="at --save $shot"
    else
        start_viewer --zoom "$zoom"
        saved=$work/scene.view.png where="as scene.view.png beside scene.json"
    fi
    size=$(xdotool getwindowgeometry --shell "$wid" | sed -n 's/^WIDTH=//p; s/^HEIGHT=//p' | paste -sd x)
    [ "$size" = "$((48 * zoom))x$((32 * zoom))" ] ||
        fail "zoom $zoom: the window is $size, not $((48 * zoom))x$((32 * zoom))"
    titled "velto view: $work/scene.json" 0
    shows plain "$zoom" 5 "the window is $size and shows the scene as velto render does"

    # shellcheck disable=SC2046
    xdotool mousemove --window "$wid" $(at 12 23 "$zoom") click 1
    # shellcheck disable=SC2046
    xdotool mousemove --window "$wid" $(at 36 24 "$zoom")
    shows field "$zoom" 5 "a click switched the toggle on; the pointer over the text field hovers it"
    # shellcheck disable=SC2046
    xdotool mousemove --window "$wid" $(at 17 8 "$zoom")
    shows pressed "$zoom" 5 "the pointer moved over the button hovers it, and the field no more"

    rm -f "$work/scene.png" "$saved" "${saved%.png}-1.png"
    saves "$saved" "zoom $zoom"
    [ ! -e "$work/scene.png" ] || fail "zoom $zoom: Ctrl+S saved scene.png, the name velto render gives"
    said "velto view: saved $saved" "zoom $zoom"
    why=$("${picture[@]}" same "$work/pressed.png" "$saved") || fail "zoom $zoom: Ctrl+S saved: $why"
    ok "zoom $zoom: Ctrl+S saved the picture $where, at zoom 1, with the states shown"
    # A picture already there (one velto render wrote, say) is kept.
    cp "$work/plain.png" "$saved"
    saves "${saved%.png}-1.png" "zoom $zoom"
    why=$("${picture[@]}" same "$work/pressed.png" "${saved%.png}-1.png") ||
        fail "zoom $zoom: Ctrl+S over a file already there: ${saved%.png}-1.png: $why"
    cmp -s "$work/plain.png" "$saved" || fail "zoom $zoom: Ctrl+S wrote over ${saved##*/}"
    ok "zoom $zoom: Ctrl+S again kept ${saved##*/} and saved ${saved%.png}-1.png"

    scene "$work/scene.json" '#602040'
    shows rewritten "$zoom" 1 \
        "the file rewritten in place: its picture within 1 s, the button hovered, the toggle as in the file"

    # The reason the title must give is the one velto render gives for the
    # same file ("velto render: FILE:LINE:COLUMN PATH: WHAT").
    sed 's/"w": 30/"w": "wide"/' "$work/scene.json" >"$work/broken.json"
    mv "$work/broken.json" "$work/scene.json"
    "$velto" render "$work/scene.json" -o "$work/broken.png" >"$work/render.log" 2>&1 &&
        fail "velto render took the broken scene"
    reason=$(sed -n 's/^velto render: //p' "$work/render.log" | head -1)
    [[ "$reason" == "$work/scene.json:"[0-9]*:[0-9]*" "* ]] ||
        fail "velto render's reason for the broken scene has no FILE:LINE:COLUMN: $(cat "$work/render.log")"
    titled "velto view: $reason" 1
    shows rewritten "$zoom" 0 "a broken file: the reason in the title within 1 s (\"$reason\"), the last picture kept"

    scene "$work/scene.json" '#206040'
    shows repaired "$zoom" 1 "the file repaired: its picture within 1 s"
    titled "velto view: $work/scene.json" 1
    ok "zoom $zoom: and the plain title again"

    scene_width=40 scene "$work/scene.json" '#206040'
    shows narrow "$zoom" 1 "the scene made 40 pixels wide: the window $((40 * zoom)) x $((32 * zoom)) within 1 s"

    if [ "$quit" = SIGTERM ]; then
        kill -TERM "$viewer"
        ended SIGTERM
    else
        quit_with_keys "$quit"
    fi
    ok "zoom $zoom: $quit quit with exit code 0"
}

# quit_with_keys KEYS: KEYS (such as ctrl+q) pressed in the window end the
# viewer. The keys are let go only once the window is gone: xdotool cannot
# send a release to a window that no longer exists, and a key left down in
# the X server would reach the next viewer as pressed.
quit_with_keys() {
    xdotool keydown --window "$wid" "$1"
    ended "$1"
    xdotool keyup "$1"
}

session 1 ctrl+q
session 2 SIGTERM shot.png

echo "== --record: the script of what was done, replayed by velto render --events"
scene "$work/scene.json" '#204060'
rm -f "$work/recorded.json" "$work/recorded.png"
start_viewer --zoom 3 --record "$work/recorded.json" --save "$work/recorded.png"
# shellcheck disable=SC2046
xdotool mousemove --window "$wid" $(at 12 23 3) click 1
xdotool key --window "$wid" Tab
xdotool type --window "$wid" 'x y'
xdotool key --window "$wid" BackSpace
# shellcheck disable=SC2046
xdotool mousemove --window "$wid" $(at 5 5 3) mousemove --window "$wid" $(at 17 8 3)
saves "$work/recorded.png" "--record"
why=$("${picture[@]}" window "$wid" "$work/recorded.png" 3 2) ||
    fail "the window does not show the picture Ctrl+S saved: $why"
quit_with_keys ctrl+q
[ -s "$work/recorded.json" ] || fail "--record wrote no script"
for step in '{"pointer": \[12, 23\], "down": true}' '{"key": "tab"}' '{"text": " "}' '{"key": "backspace"}'; do
    grep -q "$step" "$work/recorded.json" || fail "the recorded script has no step $step: $(cat "$work/recorded.json")"
done
grep -q '"key": "space"' "$work/recorded.json" && fail "the space typed in the field was recorded as a key too"
"$velto" render "$work/scene.json" --events "$work/recorded.json" -o "$work/replayed.png" >"$work/render.log" 2>&1 ||
    fail "velto render --events recorded.json failed: $(cat "$work/render.log")"
why=$("${picture[@]}" same "$work/recorded.png" "$work/replayed.png") ||
    fail "velto render --events recorded.json does not give the window's picture: $why"
"${picture[@]}" same "$work/plain.png" "$work/replayed.png" >/dev/null && fail "the recorded script changed nothing"
ok "the toggle clicked, Tab, typing and a key, recorded: velto render --events gives the window's picture"
ls "$work"/.recorded.json.* >/dev/null 2>&1 && fail "--record left its temporary file"

echo "== Ctrl+R reads the scene again"
# A picture the scene names is not watched; Ctrl+R reads the scene, and with it
# the picture, again.
for colour in ff0000 0000ff; do
    printf '{"width": 4, "height": 4, "background": "#%s", "elements": []}\n' "$colour" >"$work/dot-$colour.json"
    rendered "dot-$colour"
    cp "$work/dot-$colour.png" "$work/dot.png"
    printf '{"width": 12, "height": 8, "background": "#204060",\n "elements": [{"type": "picture", "file": "dot.png", "x": 5, "y": 2}]}\n' \
        >"$work/dotted-$colour.json"
    rendered "dotted-$colour"
done
cp "$work/dotted-ff0000.json" "$work/dotted.json"
cp "$work/dot-ff0000.png" "$work/dot.png"
view_scene=$work/dotted.json start_viewer --zoom 3
shows dotted-ff0000 3 5 "the scene with a picture from a file"
cp "$work/dot-0000ff.png" "$work/dot.new.png"
mv "$work/dot.new.png" "$work/dot.png"
xdotool key --window "$wid" ctrl+r
shows dotted-0000ff 3 1 "the picture file replaced and Ctrl+R pressed: the new picture within 1 s"
quit_with_keys ctrl+q

echo "== the zoom from the screen"
# The largest zoom at which 48 x 32 fits in 90% of 1280 x 1024 (an X server
# without a window manager has the whole screen usable): 1152 / 48 = 24.
scene "$work/scene.json" '#204060'
start_viewer
shows plain 24 10 "without --zoom, the window is 1152 x 768 and shows the scene"
kill -TERM "$viewer"
ended SIGTERM
ok "SIGTERM quit with exit code 0"

echo "== the viewer: all checks passed"
