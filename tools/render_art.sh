#!/usr/bin/env bash
# Rasterises every SVG under assets/art/ into assets/sprites/<name>.png at the SVG's own pixel size.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
art="$root/assets/art"
out="$root/assets/sprites"
command -v rsvg-convert >/dev/null || { echo "render_art.sh: rsvg-convert not found (Debian: librsvg2-bin)" >&2; exit 1; }
mkdir -p "$out"

# Drop sprites whose source is gone, so renamed art leaves nothing stale behind.
for png in "$out"/*.png; do
  [ -e "$png" ] || continue
  name="$(basename "$png" .png)"
  if [ -z "$(find "$art" -name "$name.svg" -print -quit)" ]; then rm -f "$png"; fi
done

export out
find "$art" -name '*.svg' -print0 | xargs -0 -P "$(nproc)" -n 8 sh -c '
  for svg in "$@"; do
    name="$(basename "$svg" .svg)"
    rsvg-convert "$svg" -o "$out/$name.png" || { echo "render_art.sh: failed on $svg" >&2; exit 1; }
  done' sh

count="$(find "$out" -name '*.png' | wc -l)"
size="$(du -sh "$out" | cut -f1)"
echo "sprites: $count PNGs, $size in $out"
