#!/usr/bin/env bash
# The layering check passes on the tree as it is and fails on each planted wrong include.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=$here/../../scripts/check-layers
src=$here/../../src
"$check" "$src" >/dev/null

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# file to plant into | include line | what the check must say
cases=(
  'imaging/png_writer.cpp|#include "platform/file_system.h"|a layer above'
  'base/cores.cpp|#include "text/utf8_text.h"|a layer above'
  'storage/ini.cpp|#include "document/cv_record.h"|a layer above'
  'render/page_renderer.cpp|#include "screens/app_context.h"|a layer above'
  'platform/graphics.h|#include "storage/ini.h"|a layer above'
  'engine/engine.cpp|#include "platform/sdl/sdl_host.h"|implementations are for'
  'document/slot_files.cpp|#include <SDL.h>|outside platform'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file line expect <<<"$c"
  rm -rf "$tmp/src" && cp -r "$src" "$tmp/src"
  printf '%s\n' "$line" >>"$tmp/src/$file"
  if out=$("$check" "$tmp/src" 2>&1); then
    echo "not caught: $line in $file"; exit 1
  fi
  grep -q "$expect" <<<"$out" || { echo "wrong report for $line in $file: $out"; exit 1; }
done
# A folder that is in no layer is refused too.
rm -rf "$tmp/src" && cp -r "$src" "$tmp/src" && mkdir "$tmp/src/misc" && : >"$tmp/src/misc/x.h"
if "$check" "$tmp/src" >/dev/null 2>&1; then echo "unlisted folder not caught"; exit 1; fi
echo "layering check: all planted includes caught"
