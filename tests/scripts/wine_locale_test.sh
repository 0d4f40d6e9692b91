#!/usr/bin/env bash
# wine_locale_test.sh TOP WORK LOCALES: scripts/wine-env.sh gives Wine the
# caller's LANG when one is set and C.UTF-8 otherwise, and a folder with a
# non-Latin name made through Wine has that name on the Linux side. Runs
# wine-env.sh for a build folder of its own under WORK (its own prefix and
# server); LOCALES holds the test locales (ru_RU.UTF-8).
set -euo pipefail
top=$1 work=$2 locales=$3
rm -rf "$work"
mkdir -p "$work/build" "$work/files"
fails=0

# In wine-env.sh's environment with the caller's LANG ($1, empty for none):
# prints LANG and makes the folder $2 in WORK/files through Wine's cmd.
in_env() {
    env -u LANG -u LC_ALL ${1:+LANG=$1} LOCPATH="$locales" LUMORA_BUILD="$work/build" \
        bash -c 'source "$1/scripts/wine-env.sh" >/dev/null 2>&1
                 echo "$LANG"
                 cd "$2" && wine cmd /c mkdir "$3" </dev/null >/dev/null 2>&1
                 wine_env_stop' _ "$top" "$work/files" "$2"
}

check() {
    local caller=$1 expected=$2 name=$3 got
    got=$(in_env "$caller" "$name")
    if [ "$got" != "$expected" ]; then
        echo "caller LANG '${caller}': wine-env.sh gives '$got', not '$expected'"
        fails=1
    fi
    if [ ! -d "$work/files/$name" ]; then
        echo "caller LANG '${caller}': Wine made no folder '$name' (made: $(ls "$work/files" | tr '\n' ' '))"
        fails=1
    fi
}

check "" C.UTF-8 'Свет ü'
check ru_RU.UTF-8 ru_RU.UTF-8 'Свет ü 2'
[ $fails = 0 ] && echo "wine-env.sh: C.UTF-8 unless the caller sets LANG; non-Latin names whole"
exit $fails
