#!/bin/sh
# Pictures of the animals in a real window: each species through the scope (the level that hunts
# it, started from the menu, or the wildlife of level 0 for the predators) and the grazing herd.
# Usage: scripts/animal-shots.sh OUTDIR [NAME...]   (needs build/wildscope and xvfb-run)
set -eu
out=${1:?usage: scripts/animal-shots.sh OUTDIR [NAME...]}
shift
only=" $* "
root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# name|level|object to aim at|zoom steps (the free rifle has two)|seconds after the start
shots="brachiosaurus|0|Target_0_Brachiosaurus_0|1|1
deer|1|Target_1_Dear_0|2|1
amargasaurus|2|Target_2_Amargasaurus_0|2|1
fox|3|Target_3_Fox_0|2|1
velociraptor|4|Target_4_Velociraptor_0|2|1
bear|5|Target_5_Bears_0|2|1
theropod|6|Target_6_Theropods_0|2|1
spinosaurus|8|Target_8_Spinosaurus_0|2|1
diplodocus|9|Target_9_Diplodocus_0|2|1
wolf|0|Wild_wolf(Clone)|1|1.6
tyrant|0|Wild_tyrant(Clone)|2|8
herd|0|Doe_2|1|2"

echo "$shots" | while IFS='|' read -r name level target zoom wait; do
    case "$only" in "  " | *" $name "*) ;; *) continue ;; esac
    script="$tmp/$name.play"
    {
        echo "settings clear"
        echo "settings set-int Unlocked 14"
        echo "load MainMenu"
        echo "frames 2"
        echo "click Playbtn"
        echo "click Mission_$((level / 5))"
        echo "click Levels_$level"
        echo "click ForestBtn"
        echo "frames 1"
        echo "click Start_button"
        echo "frames 340"
        echo "expect scene Game_Play"
        echo "frames 2"
        echo "click ObjectiveOkBtn"
        echo "seconds $wait"
        echo "aim \"$target\""
        i=0
        while [ "$i" -lt "$zoom" ]; do
            echo "call Player GunHanddle ZoomToggle"
            i=$((i + 1))
        done
        # The scope eases in while the animal walks on: aim again before the picture.
        echo "frames 60"
        echo "aim \"$target\""
        echo "frames 2"
    } >"$script"
    SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" "$root/build/wildscope" \
        --data-dir "$tmp/data-$name" --fresh --play "$script" --screenshot "$out/$name.png" >"$tmp/$name.log" 2>&1 ||
        { echo "$name: failed"; tail -5 "$tmp/$name.log"; continue; }
    echo "$out/$name.png"
done
