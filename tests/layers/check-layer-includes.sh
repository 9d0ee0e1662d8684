#!/usr/bin/env bash
# The layers' include rule, read from the sources as they stand:
#  - no file outside app/ (and tests/) includes a header of app/;
#  - nothing in oc/, kiln/, gfx/, component/ or sim/ includes from forms/, controls/ or app/;
#  - every product folder includes from itself and the layers below it only:
#      component -> kiln -> gfx and oc (siblings); oc -> oclib; gfx -> controls; controls, oc -> forms -> app;
#  - sim/ includes nothing of the product but the outside parts' interface declarations.
# The outside parts' interface declarations may be included from any folder.
#
#   check-layer-includes.sh ROOT INTERFACE-HEADER...
set -euo pipefail
root=$1; shift
interfaces=("$@")

declare -A below=(
  [component]="component"
  [kiln]="kiln component"
  [gfx]="gfx kiln component"
  [oc]="oc kiln component"
  [oclib]="oclib oc kiln component"
  [controls]="controls gfx kiln component"
  [forms]="forms controls oc gfx kiln component"
  [app]="app forms controls oc gfx kiln component"
  [sim]="sim"
)

contains() { local item=$1; shift; for x in "$@"; do [ "$x" = "$item" ] && return 0; done; return 1; }

# Whether a file of `from` may include `path` (relative to the project root).
allowed() {
  local from=$1 path=$2 folder=${2%%/*}
  [ -n "${below[$folder]:-}" ] || return 0                  # not ours: a system or library header
  contains "$folder" ${below[$from]} && return 0
  contains "$path" "${interfaces[@]}"
}

cd "$root"
violations=0 checked=0
while IFS=: read -r file line text; do
  from=${file%%/*}
  path=${text#*[\"<]}
  checked=$((checked + 1))
  if [[ $path == ../* ]] || ! allowed "$from" "$path"; then
    echo "$file:$line: $from/ includes \"$path\""
    violations=$((violations + 1))
  fi
done < <(grep -rnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+' --include='*.h' --include='*.hpp' \
         --include='*.c' --include='*.cpp' "${!below[@]}")

if [ "$violations" -ne 0 ]; then
  echo "$violations of $checked includes point up the layers or into the program from the virtual board"
  exit 1
fi
echo "$checked includes follow the layers"
