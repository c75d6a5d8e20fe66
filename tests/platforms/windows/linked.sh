#!/usr/bin/env bash
# What a Windows program links, read from the .exe:
#   rand: glibc's rand and srand, not msvcrt's (RAND_MAX 32767, other numbers), defined in the
#         program's own text and never imported from a DLL;
#   dlls: nothing but Windows' own DLLs (no SDL2, libgcc, libstdc++ or winpthread DLL to ship);
#   gui, console: the subsystem in the PE header: the game is a windowed program (no console
#         window opens beside it), the runner a console program.
#
#   linked.sh rand|dlls|gui|console NM OBJDUMP PROGRAM.exe
set -uo pipefail
check=$1 nm=$2 objdump=$3 exe=$4
case $check in
  rand)
    symbols=$("$nm" "$exe") || exit 1
    own=$(grep -E ' (rand|srand)$' <<<"$symbols" | tr '\n' ' ')
    if grep -q ' T rand$' <<<"$symbols" && grep -q ' T srand$' <<<"$symbols" && ! grep -q '__imp_s\{0,1\}rand$' <<<"$symbols"; then
      echo "rand and srand are the program's own: $own"
    else
      echo "rand or srand is not the program's own: $(grep -E 'rand$' <<<"$symbols" | tr '\n' ' ')" >&2
      exit 1
    fi
    ;;
  dlls)
    dlls=$("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | sort -u | tr '\n' ' ')
    [ -n "$dlls" ] || { echo "no imports read from $exe" >&2; exit 1; }
    if grep -qiE 'sdl|libgcc|libstdc|winpthread' <<<"$dlls"; then
      echo "needs DLLs that do not come with Windows: $dlls" >&2
      exit 1
    fi
    echo "only Windows' own DLLs: $dlls"
    ;;
  gui | console)
    want="Windows GUI"
    [ "$check" = console ] && want="Windows CUI"
    subsystem=$("$objdump" -p "$exe" | sed -n 's/^Subsystem\s.*(\(.*\))$/\1/p')
    [ -n "$subsystem" ] || { echo "no subsystem read from $exe" >&2; exit 1; }
    [ "$subsystem" = "$want" ] || { echo "$(basename "$exe") is a $subsystem program, not $want" >&2; exit 1; }
    echo "$(basename "$exe") is a $subsystem program"
    ;;
  *) echo "usage: linked.sh rand|dlls|gui|console NM OBJDUMP PROGRAM.exe" >&2; exit 2 ;;
esac
