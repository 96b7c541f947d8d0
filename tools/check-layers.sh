#!/usr/bin/env bash
# Fails when a folder's code includes, directly or through another header, a header of a
# folder it may not use: the table in the Layout section of README.md says which folder
# may use which, and this check reads it from there. It reads what the compiler really
# included, from the dependency data of a finished build, so no spelling of an include
# (angle brackets, "../", a space after the #) gets past it.
#   tools/check-layers.sh [build folder]   (default: $BUILD_DIR, else build/)
# Works on a Ninja build (its deps log) and on a Makefile build (the compilers' .d files).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${BUILD_DIR:-$root/build}}" 2>/dev/null && pwd) || {
    echo "check-layers: no build folder ${1:-${BUILD_DIR:-$root/build}}: build first" >&2
    exit 2
}

# One line per included file: the object's folder, the folder the compiler ran in, the
# file, the object.
dependencies() {
    if [ -f "$build/build.ninja" ]; then
        ninja -C "$build" -t deps | awk -v build="$build" '
            /^[^ \t]/ {
                folder = ""
                if ($NF == "(VALID)") {
                    object = $1
                    sub(/:$/, "", object)
                    folder = object
                    sub(/\/.*/, "", folder)
                }
                next
            }
            folder != "" && NF { print folder "\t" build "\t" $1 "\t" object }'
    else
        find "$build" -path '*/CMakeFiles/*' -name '*.o.d' | while IFS= read -r depfile; do
            local dir=${depfile%%/CMakeFiles/*}
            [ "$dir" != "$build" ] || continue
            local folder=${dir#"$build"/}
            # Everything after the colon is a file, the backslashes only continue lines.
            sed -e '1s/^[^:]*://' -e 's/\\$//' "$depfile" | tr ' ' '\n' | grep -v -e '^$' -e ':$' |
                sed "s|^|${folder%%/*}\t$dir\t|; s|\$|\t${depfile%.d}|"
        done
    fi
}

dependencies | awk -v root="$root" -v build="$build" -v readme="$root/README.md" '
function normal(path, cwd,    n, parts, out, i, k) {
    if (substr(path, 1, 1) != "/")
        path = cwd "/" path
    n = split(path, parts, "/")
    k = 0
    for (i = 1; i <= n; ++i) {
        if (parts[i] == "" || parts[i] == ".")
            continue
        if (parts[i] == "..") {
            if (k > 0)
                --k
            continue
        }
        out[++k] = parts[i]
    }
    path = ""
    for (i = 1; i <= k; ++i)
        path = path "/" out[i]
    return path
}
function backticked(cell, found,    n, rest, start, end) {
    n = 0
    rest = cell
    while ((start = index(rest, "`")) > 0) {
        rest = substr(rest, start + 1)
        end = index(rest, "`")
        if (end == 0)
            break
        found[++n] = substr(rest, 1, end - 1)
        rest = substr(rest, end + 1)
    }
    return n
}
BEGIN {
    # The Layout table: | `folder/`, ... | its job | may use |
    while ((getline line < readme) > 0) {
        if (line ~ /^## /)
            inLayout = (line == "## Layout")
        if (!inLayout || line !~ /^\| `/)
            continue
        split(line, cells, "|")
        nf = backticked(cells[2], folders)
        nu = backticked(cells[4], uses)
        for (f = 1; f <= nf; ++f) {
            name = folders[f]
            sub(/\/$/, "", name)
            if (!(name in row))
                ++rows
            row[name] = 1
            if (cells[4] ~ /^ *anything *$/)
                unchecked[name] = 1
            for (u = 1; u <= nu; ++u)
                may[name, uses[u]] = 1
        }
    }
    if (rows == 0) {
        print "check-layers: no Layout table in " readme
        exit 2
    }
}
{
    folder = $1
    if (folder == "" || folder == "CMakeFiles")
        next # the probes CMake makes of the compiler
    seen[folder] = 1
    if (!(folder in row)) {
        if (!(folder in noRow))
            print "layer unknown: " folder "/ has no row in the Layout table of README.md"
        noRow[folder] = 1
        bad = 1
        next
    }
    if (folder in unchecked)
        next
    file = normal($3, $2)
    if (index(file, build "/") == 1)
        next # made by the build from the folder sources (moc, resources)
    if (index(file, root "/") == 1) {
        used = substr(file, length(root) + 2)
        usedFolder = used
        sub(/\/.*/, "", usedFolder)
        if (usedFolder == folder || (folder, usedFolder "/") in may || (folder, used) in may)
            next
    } else if (file ~ /\/[Qq]t[0-9A-Z][^\/]*\//) {
        used = "Qt (" file ")"
        if ((folder, "Qt") in may)
            next
    } else {
        next # the standard library and the system
    }
    if (!((folder, used) in reported)) {
        reported[folder, used] = 1
        object = $4
        if (index(object, build "/") == 1)
            object = substr(object, length(build) + 2)
        print "layer crossed: " folder "/ includes " used " (compiling " object ")"
        bad = 1
    }
}
END {
    if (rows == 0)
        exit 2
    for (name in row)
        if (!(name in unchecked) && !(name in seen)) {
            print "check-layers: nothing of " name "/ in the dependency data of " build ": build first"
            bad = 1
        }
    if (bad) {
        print "Each folder may use only what its row of the Layout table in README.md names."
        exit 1
    }
    print "layers: ok"
}'
