#!/bin/sh
# Plays the game in a window on the current X display as a player would: looks at the first window,
# resizes it to landscape, toggles full screen with F11 and back, pauses it with Esc,
# measures the CPU it uses while paused, then stops it with SIGTERM. Prints one "key value" line each.
# $1 is the command that starts the game (an emulator and the program, for another CPU's build), $2 its
# data folder, $3 how many times longer than natively to wait for it (default 1).
game=$1 data=$2 scale=${3:-1}
$game --data-dir "$data" --autoplay >"$data/game.log" 2>&1 &
pid=$!
sizes() { grep -c '^\[info\] window: ' "$data/game.log"; }
# Waits until the game has logged a window size more than $1 times (up to 30 s natively: a slow run
# takes a while to see the change and draw at its new size).
await_size() { for _ in $(seq $((150 * scale))); do [ "$(sizes)" -gt "$1" ] && break; sleep 0.2; done; }
wid=$(xdotool search --sync --onlyvisible --name '^Matchfall' | head -1)
# Keys and sizes reach a game that draws frames: wait for its first (up to 2 min natively).
for _ in $(seq $((600 * scale))); do grep -q "Start-up:" "$data/game.log" && break; sleep 0.2; done
geometry() { xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p'; }
echo "screen $(xdpyinfo 2>/dev/null | sed -n 's/.*dimensions: *\([0-9x]*\).*/\1/p')"
echo "first $(geometry)"
xdotool windowmove "$wid" 0 0
n=$(sizes)
xdotool windowsize "$wid" 1280 720
await_size "$n"
sleep 1
echo "resized $(geometry)"
xdotool windowfocus --sync "$wid" 2>/dev/null
n=$(sizes)
xdotool key F11
await_size "$n"
sleep 1
echo "fullscreen $(geometry)"
n=$(sizes)
xdotool key F11
await_size "$n"
sleep 1
echo "windowed $(geometry)"
xdotool key Escape
for _ in $(seq $((50 * scale))); do grep -q "Paused" "$data/game.log" && break; sleep 0.2; done
grep -q "Paused" "$data/game.log" && echo "paused yes"
sleep 1
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t0=$(ticks)
sleep 5
t1=$(ticks)
echo "paused-cpu-percent $(( (t1 - t0) * 100 / $(getconf CLK_TCK) / 5 ))"
start=$(date +%s%N)
kill -TERM "$pid"
wait "$pid"
code=$?
end=$(date +%s%N)
echo "exit $code"
echo "exit-ms $(( (end - start) / 1000000 ))"
sed -n 's/^\[info\] window: \([0-9]*x[0-9]*\), picture \([0-9x]* at [0-9,]*\)$/picture \1 \2/p' "$data/game.log"
