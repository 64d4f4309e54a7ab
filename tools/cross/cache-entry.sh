# The cache of the cross builds' libraries, shared by every checkout of one user: one folder per
# key, `<root>/<name>-<key>`, which appears only complete. Sourced by build-deps.sh.
#
# cache_entry ROOT NAME KEY COMMAND...
#   Prints the entry's folder, building it first if it is not there: COMMAND is run with one more
#   argument, the folder to install into, which is a folder aside (`<name>-<key>.partial`) that is
#   renamed to the entry only when COMMAND has succeeded. A failed build leaves its folder aside for
#   a look and no entry. Builds of one NAME wait for each other (a lock in ROOT), so two checkouts
#   building at once build once. After a build, the other entries of NAME go, except those used
#   within the last day (each use marks its entry), which another checkout may still build with.

cache_log() { echo "cache ($name): $*" >&2; }

cache_entry() {
    local root=$1 name=$2 key=$3
    shift 3
    local entry="$root/$name-$key"
    local aside="$entry.partial"
    mkdir -p "$root"
    local lock
    exec {lock}>"$root/$name.lock"
    if ! flock -n "$lock"; then
        cache_log "another build of these libraries is running; waiting for it to finish"
        flock "$lock"
    fi
    if [ -f "$entry/complete" ] && [ "$(cat "$entry/complete")" = "$key" ]; then
        touch "$entry/last-used"
        echo "$entry"
        exec {lock}>&-
        return 0
    fi
    # What is left aside is a build that failed or was stopped: nobody else holds the lock.
    rm -rf "$aside" "$entry"
    mkdir -p "$aside"
    "$@" "$aside" >&2
    echo "$key" >"$aside/complete"
    touch "$aside/last-used"
    mv -T "$aside" "$entry"
    cache_remove_unused "$root" "$name" "$entry"
    echo "$entry"
    exec {lock}>&-
}

# Removes the entries of NAME other than KEEP that no checkout has used within the last day, and
# any folder left aside.
cache_remove_unused() { # root name keep
    local other stamp
    for other in "$1/$2"-*; do
        [ -d "$other" ] && [ "$other" != "$3" ] || continue
        stamp="$other/last-used"
        [ -e "$stamp" ] || stamp="$other/complete"
        if [[ "$other" != *.partial ]] && [ -e "$stamp" ] &&
            [ -n "$(find "$stamp" -maxdepth 0 -mmin -1440)" ]; then
            cache_log "keeping $other: used within the last day"
            continue
        fi
        cache_log "removing $other"
        rm -rf "$other"
    done
}
