#!/usr/bin/env bash
# check_install.sh BUILD_DIR SOURCE_DIR
# Installs BUILD_DIR under a temporary root (DESTDIR) with prefix /usr, as the Debian package
# does, and checks what a user gets: both programs, the help pages with every page they link,
# the sample table, the desktop entry with its program and icons, the AppStream metainfo, and
# nothing outside those places. Runs desktop-file-validate and appstreamcli on the installed
# files when they are there. Then starts the installed eevault with no arguments, as the
# desktop menu does, and checks that it makes the user's program directory from the
# installed sample table and keeps running.
set -uo pipefail

build=$1
src=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/eevault-install.XXXXXX")
pid=
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

root=$work/root
if ! DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "FAIL: cmake --install did not succeed" >&2
  exit 1
fi
usr=$root/usr

# Nothing lands outside the prefix or beside the places a desktop program uses.
while IFS= read -r f; do
  case ${f#"$root"/} in
    usr/bin/* | usr/lib/eevault/* | usr/share/eevault/* | usr/share/applications/* | usr/share/icons/hicolor/* | usr/share/metainfo/*) ;;
    *) fail "unexpected installed file ${f#"$root"}" ;;
  esac
done < <(find "$root" -type f -o -type l)

for exe in eevault eevault-cli; do
  [ -x "$usr/bin/$exe" ] || fail "/usr/bin/$exe is missing or not executable"
done
# The parts the program loads when first used, in its private folder beside bin.
for module in eevault-print eevault-chart; do
  [ -f "$usr/lib/eevault/$module.so" ] || fail "/usr/lib/eevault/$module.so is missing"
done

# The help pages, each as in the source tree, and every page and style sheet they link.
help=$usr/share/eevault/help
[ -f "$help/index.html" ] || fail "the help index /usr/share/eevault/help/index.html is missing"
for f in "$src"/help/*; do
  cmp -s "$f" "$help/$(basename "$f")" || fail "help file $(basename "$f") is missing or differs"
done
for page in "$help"/*.html; do
  # Links within the help: no scheme, the part before any #fragment.
  while IFS= read -r target; do
    [ -z "$target" ] || [ -f "$help/$target" ] || fail "$(basename "$page") links $target, which is not installed"
  done < <(grep -o 'href="[^"]*"' "$page" | sed 's/^href="//; s/"$//' | grep -v ':' | sed 's/#.*//' | sort -u)
done

# The table the program copies into a new user's program directory (beside ../share of the
# program's own folder).
sample=$usr/share/eevault/sample/eevault.rat
cmp -s "$src/sample/eevault.rat" "$sample" || fail "the sample table $sample is missing or differs"
for t in eevaulti.rat eevaulte.rat eevaults.rat; do
  cmp -s "$src/sample/$t" "$usr/share/eevault/sample/$t" || fail "the sample table $t is missing or differs"
done

# The desktop entry starts the installed program by name and shows the installed icon.
desktop=$usr/share/applications/eevault.desktop
if [ -f "$desktop" ]; then
  exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  if [ -z "$exec_name" ] || [ ! -x "$usr/bin/$exec_name" ]; then
    fail "the desktop entry's Exec '$exec_name' is not an installed program"
  fi
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon.svg"
  png=$usr/share/icons/hicolor/256x256/apps/$icon.png
  if [ -f "$png" ]; then
    size=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
    [ "$size" = 256x256 ] || fail "$icon.png in the 256x256 folder is $size"
  else
    fail "no 256x256 icon $icon.png"
  fi
else
  fail "the desktop entry /usr/share/applications/eevault.desktop is missing"
fi

# One metainfo file, named for its component id, launching the installed desktop entry.
metainfo=("$usr"/share/metainfo/*.metainfo.xml)
if [ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ]; then
  id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "${metainfo[0]}")
  [ "$(basename "${metainfo[0]}")" = "$id.metainfo.xml" ] || fail "metainfo file $(basename "${metainfo[0]}") does not carry its id $id"
  launch=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "${metainfo[0]}")
  [ -f "$usr/share/applications/$launch" ] || fail "the metainfo launches $launch, which is not installed"
else
  fail "expected one AppStream metainfo file in /usr/share/metainfo, found ${#metainfo[@]}"
fi

if command -v desktop-file-validate >/dev/null; then
  out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
  [ -n "$out" ] && echo "desktop-file-validate: $out"
else
  echo "desktop-file-validate is not installed: the desktop entry is not validated"
fi
if command -v appstreamcli >/dev/null; then
  out=$(appstreamcli validate --no-net "${metainfo[@]}" 2>&1) || fail "appstreamcli validate: $out"
  echo "$out"
  # The whole tree: the metainfo together with the desktop entry and icons it refers to.
  out=$(appstreamcli validate-tree --no-net "$root" 2>&1) || fail "appstreamcli validate-tree: $out"
else
  echo "appstreamcli is not installed: the metainfo is not validated"
fi

# The installed command-line tool reads the installed table.
period=$("$usr/bin/eevault-cli" --dir "$usr/share/eevault/sample" table 1990 2>&1 | head -1)
[ "$period" = "JUN 2020 - NOV 2020" ] || fail "eevault-cli on the installed sample table printed '$period'"

# The installed command-line tool prints a PDF file through the installed print module (a
# program outside the build tree never looks there).
mkdir -p "$work/pdf"
cp "$usr/share/eevault/sample/eevault.rat" "$src/sample/FAMILY.BND" "$work/pdf/"
if ! out=$(env -u EEVAULT_MODULE_DIR "$usr/bin/eevault-cli" --dir "$work/pdf" report print-value FAMILY.BND -o "$work/pdf/value.pdf" 2>&1); then
  fail "eevault-cli printed no PDF file through the installed print module: $out"
elif [ "$(head -c 5 "$work/pdf/value.pdf")" != "%PDF-" ]; then
  fail "eevault-cli wrote no PDF file through the installed print module"
fi

# Started as the desktop menu starts it: no arguments, a new user, some other folder.
home=$work/home
mkdir -p "$home" "$work/cwd"
# The subshell becomes `timeout` running the program (exec), so $pid is that pair and the
# clean-up ends both; should this script be killed before it can, timeout ends the program.
(cd "$work/cwd" && exec env -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
  timeout -s KILL 120 "$usr/bin/eevault" >"$work/eevault.log" 2>&1) &
pid=$!
dir=$home/.local/share/eevault
# The owner file is the last one start-up creates; the program then waits in its window.
for _ in $(seq 1 600); do
  [ -f "$dir/eevault.own" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  fail "the installed eevault ended at start-up (status $?): $(cat "$work/eevault.log")"
  pid=
fi
cmp -s "$src/sample/eevault.rat" "$dir/eevault.rat" || fail "the installed eevault did not seed $dir/eevault.rat from the sample table"
cmp -s "$src/sample/eevaulti.rat" "$dir/eevaulti.rat" || fail "the installed eevault did not seed $dir/eevaulti.rat from the sample tables"
for f in eevault.usr eevault.own; do
  [ -f "$dir/$f" ] || fail "the installed eevault did not create $dir/$f at start-up"
done

# Ended here, and nothing of it may stay running: the program and any child it started.
if [ -n "$pid" ]; then
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
  for _ in $(seq 1 50); do
    pgrep -f "^$usr/bin/eevault" >/dev/null || break
    sleep 0.1
  done
  pgrep -f "^$usr/bin/eevault" >/dev/null && fail "the installed eevault still runs after it was ended"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "installed layout checked"
