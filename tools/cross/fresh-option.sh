# fresh_option TREE VARIABLE PREFIX
#   Prints --fresh, for CMake, when the build tree TREE was configured with the cache variable
#   VARIABLE naming a prefix other than PREFIX: an older entry of the libraries' cache, since
#   removed, whose paths the tree's cached find results still name. Sourced by the cross builds'
#   scripts.
fresh_option() {
    local configured
    configured=$(sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt" 2>/dev/null || true)
    if [ -n "$configured" ] && [ "$configured" != "$3" ]; then
        echo "$1 was configured against $configured: configuring it afresh" >&2
        echo --fresh
    fi
}
