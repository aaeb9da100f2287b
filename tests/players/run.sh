#!/usr/bin/env bash
# Plays a sound effect, music and a tone through each Debian audio player the
# kit can be built with (aplay, paplay, pw-play), each against a null output
# started here without sound hardware or a desktop session, then checks a kit
# built with a player that does not exist. Every case builds the kit into its
# own folder, build-players/<case>, and runs tests/players/real_player_test.cpp.
#
# One line per case: played, skipped (with the reason: its packages cannot be
# installed, or its null output does not start) or FAILED. Exits 1 when a case
# that could be set up failed.
#
# The null outputs below are called through play_through by name:
# shellcheck disable=SC2317
set -uo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/velto-players.XXXXXX)
chmod 700 "$work"

daemons=()  # the ids of the processes this script started and has not yet stopped
results=()
failed=0

# Ends every process this script started, the last started first: SIGTERM,
# up to 5 s for it to go, then SIGKILL; each is collected, so none is left
# behind, not even ended.
stop_daemons() {
    local pid i k
    for ((k = ${#daemons[@]} - 1; k >= 0; k--)); do
        pid=${daemons[k]}
        kill -TERM "$pid" 2>/dev/null
        for ((i = 0; i < 50; i++)); do
            running "$pid" || break
            sleep 0.1
        done
        if running "$pid"; then
            echo "  process $pid ignored SIGTERM for 5 s: killed" >&2
            kill -KILL "$pid" 2>/dev/null
        fi
        wait "$pid" 2>/dev/null
        if [ -e "/proc/$pid" ]; then
            echo "  process $pid is still there after being stopped" >&2
            failed=1
        fi
    done
    daemons=()
}
trap 'stop_daemons; rm -rf "$work"' EXIT

# Whether a process is there and has not ended (a zombie has ended).
running() {
    local state
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)
    [ -n "$state" ] && [ "$state" != Z ]
}

# Starts a process in the background with the environment of the case and
# the given log, and records its id.
start() {
    local log=$1
    shift
    env "${case_env[@]}" "$@" >"$log" 2>&1 &
    daemons+=("$!")
}

# Polls a command for up to 10 s, while every process started is running.
await() {
    local i pid
    for ((i = 0; i < 100; i++)); do
        env "${case_env[@]}" "$@" >/dev/null 2>&1 && return 0
        for pid in "${daemons[@]}"; do running "$pid" || return 1; done
        sleep 0.1
    done
    return 1
}

installed() { [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]; }

# Installs the packages that are missing; says why not on standard output.
updated=0
need_packages() {
    local missing=() p
    for p in "$@"; do installed "$p" || missing+=("$p"); done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "${missing[*]} not installed, and installing needs root"
        return 1
    fi
    if [ $updated -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get update -qq >"$work/apt.log" 2>&1 && updated=1
    fi
    if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" \
        >>"$work/apt.log" 2>&1; then
        echo "apt-get install ${missing[*]} failed: $(tail -1 "$work/apt.log")"
        return 1
    fi
}

# Configures and builds the test program with the player at $1 into
# build-players/$2; prints the program's path.
build() {
    local dir="$src/build-players/$2"
    if ! cmake -S "$src" -B "$dir" -DVELTO_PLAYER="$1" -DVELTO_BUILD_BENCH=OFF -DVELTO_BUILD_EXAMPLES=OFF \
        -DVELTO_PYTHON_TESTS=OFF -DVELTO_API_DOCS_TEST=OFF -DVELTO_REAL_PLAYER_TESTS=ON >"$work/$2-build.log" 2>&1 ||
        ! cmake --build "$dir" --target test_players -j2 >>"$work/$2-build.log" 2>&1; then
        tail -30 "$work/$2-build.log" >&2
        return 1
    fi
    echo "$dir/tests/test_players"
}

# The null outputs. Each sets case_env, the environment both the output and
# the test program run in (everything under $work/<player>), and starts what
# it needs in the background; 1 with a reason on standard output when the
# output does not come up.

# ALSA's null device, through a configuration of our own: no daemon.
output_aplay() {
    local dir="$work/aplay"
    mkdir -p "$dir/run" && chmod 700 "$dir/run"
    printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$dir/asound.conf"
    case_env=(ALSA_CONFIG_PATH="$dir/asound.conf" HOME="$dir" XDG_RUNTIME_DIR="$dir/run")
}

# A PulseAudio daemon of our own with only a null sink and a socket in a
# private folder; clients are sent there and never start a daemon themselves.
output_paplay() {
    local dir="$work/paplay"
    mkdir -p "$dir/run" "$dir/config" && chmod 700 "$dir/run"
    printf 'autospawn = no\n' >"$dir/client.conf"
    case_env=(HOME="$dir" XDG_RUNTIME_DIR="$dir/run" XDG_CONFIG_HOME="$dir/config"
        PULSE_SERVER="unix:$dir/run/native" PULSE_CLIENTCONFIG="$dir/client.conf")
    start "$dir/pulseaudio.log" pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 \
        --disable-shm=yes --log-target=stderr -L "module-null-sink sink_name=velto_null" \
        -L "module-native-protocol-unix socket=$dir/run/native auth-anonymous=1"
    if ! await pactl info; then
        echo "the PulseAudio daemon did not come up: $(tail -1 "$dir/pulseaudio.log")"
        return 1
    fi
}

# PipeWire with a null sink added to its stock configuration, and WirePlumber
# to link streams to it; both want a session bus, so one of our own runs too.
output_pw_play() {
    local dir="$work/pw-play"
    mkdir -p "$dir/run" "$dir/config/pipewire/pipewire.conf.d" && chmod 700 "$dir/run"
    cat >"$dir/config/pipewire/pipewire.conf.d/null-sink.conf" <<'EOF'
context.objects = [
    { factory = adapter
        args = {
            factory.name     = support.null-audio-sink
            node.name        = velto-null
            media.class      = Audio/Sink
            audio.position   = [ FL FR ]
            priority.session = 1000
            priority.driver  = 1000
        }
    }
]
EOF
    case_env=(HOME="$dir" XDG_RUNTIME_DIR="$dir/run" XDG_CONFIG_HOME="$dir/config" XDG_STATE_HOME="$dir/state"
        DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/run/bus" DISPLAY= WAYLAND_DISPLAY=)
    start "$dir/dbus.log" dbus-daemon --session --nofork --nopidfile --address="unix:path=$dir/run/bus"
    await test -S "$dir/run/bus" || { echo "the session bus did not come up: $(tail -1 "$dir/dbus.log")"; return 1; }
    start "$dir/pipewire.log" pipewire
    await test -S "$dir/run/pipewire-0" || {
        echo "PipeWire did not come up: $(tail -1 "$dir/pipewire.log")"
        return 1
    }
    start "$dir/wireplumber.log" wireplumber
    # WirePlumber has taken over once it has made the null sink the default.
    await wpctl inspect @DEFAULT_AUDIO_SINK@ || {
        echo "WirePlumber did not pick the null sink: $(tail -1 "$dir/wireplumber.log")"
        return 1
    }
}

# Runs the suite $2 of the program $1 in the case's environment; its output
# goes to $3.
run_tests() {
    env "${case_env[@]}" VELTO_REAL_PLAYER_STRICT=1 timeout 120 "$1" --gtest_filter="$2" >"$3" 2>&1
}

report_failure() {
    local name=$1 log=$2
    results+=("$name: FAILED (test output above)")
    failed=1
    echo "---- $name: test output" >&2
    grep -v '^\[ *\(RUN\|OK\) *\]' "$log" | tail -60 >&2
    for f in "$work/$name"/*.log; do
        [ -f "$f" ] && { echo "---- $name: $(basename "$f")" >&2; tail -20 "$f" >&2; }
    done
}

play_through() {
    local name=$1 function=$2
    shift 2
    local why program
    echo "== $name"
    if ! why=$(need_packages "$@"); then
        results+=("$name: skipped: $why")
        return
    fi
    if ! program=$(build "/usr/bin/$name" "$name"); then
        results+=("$name: FAILED: the kit did not build (output above)")
        failed=1
        return
    fi
    # The output is started in this shell, not in $( ), so that its
    # processes are children of this shell, to stop and collect.
    case_env=()
    $function >"$work/$name-output.txt"
    local status=$?
    why=$(cat "$work/$name-output.txt")
    if [ $status -ne 0 ]; then
        stop_daemons
        results+=("$name: skipped: $why")
        return
    fi
    local log="$work/$name-test.log"
    if run_tests "$program" 'RealPlayer.*' "$log"; then
        local what="effect, music and tone played to exit status 0; music stopped at once"
        [ "$name" = aplay ] && what+="; MP3 and AIFF files refused"
        results+=("$name: $what")
    else
        report_failure "$name" "$log"
    fi
    stop_daemons
}

cd "$src" || exit 1
play_through aplay output_aplay alsa-utils
play_through paplay output_paplay pulseaudio pulseaudio-utils
play_through pw-play output_pw_play pipewire-bin wireplumber dbus-daemon

echo "== missing player"
if program=$(build /nonexistent/player missing); then
    case_env=()
    if run_tests "$program" 'MissingPlayer.*' "$work/missing-test.log"; then
        results+=("missing player: every sound call returned -1 and no child or tone file was left")
    else
        report_failure missing "$work/missing-test.log"
    fi
else
    results+=("missing player: FAILED: the kit did not build (output above)")
    failed=1
fi

echo "== real players: results"
printf '%s\n' "${results[@]}"
exit $failed
