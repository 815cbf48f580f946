#!/usr/bin/env bash
# OCR accuracy: each OCR tool, run from the archive the build packed, beside plain
# `tesseract PICTURE - -l chi_sim` on the same pictures: pages of real Chinese text (fortunes-zh)
# rendered clean, small, photographed, scanned and vertical, and identity cards.
#
#   bench/ocr/run.sh DIST_DIR OUT_TSV [PASSAGES]
#
# Appends one row per tool and kind: tool, kind, pictures, the tool's mean character accuracy,
# plain tesseract's, both mean wall times in seconds, the pictures the tool read worse than plain,
# and for cards the fields read right (of 6).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dist=$1 out=$2 passages=${3:-4}
source_text=/usr/share/games/fortunes/chinese
[ -r "$source_text" ] || { echo "ocr bench: $source_text missing (Debian package fortunes-zh)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
export LC_ALL=C.UTF-8
mkdir "$work/pages"
/usr/bin/python3 "$here/pages.py" "$source_text" "$work/pages" "$passages"
for slug in ocr_text ocr_idcard; do
  mkdir "$work/$slug"
  /usr/bin/python3 -m zipfile -e "$dist/tools/$slug.zip" "$work/$slug/"
done

now() { date +%s.%N; }
score() { /usr/bin/python3 "$here/score.py" "$1" "$2"; }

# measure TOOL PICTURE TRUTH: appends "kind tool_acc plain_acc tool_s plain_s fields" to $work/raw
measure() {
  local slug=$1 picture=$2 stem=${2%.*} kind t0 t1 t2 result="$work/result.txt" text="$work/text.txt" fields=-
  kind=${stem##*/??-}
  t0=$(now)
  tesseract "$picture" - -l chi_sim >"$work/plain.txt" 2>/dev/null
  t1=$(now)
  rm -f -- "$result"
  sh "$work/$slug/$slug.sh" --batch "$picture" "$result" 2>"$work/tool.err" || : >"$result"
  t2=$(now)
  if [ "$slug" = ocr_idcard ]; then
    sed '1,/识别到的全文/d' "$result" >"$text"
    fields=$(grep -cxFf "$stem.fields" "$result" || true)
  else
    cp -- "$result" "$text"
  fi
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$slug" "$kind" "$(score "$stem.txt" "$text")" "$(score "$stem.txt" "$work/plain.txt")" \
    "$(awk -v a="$t1" -v b="$t2" 'BEGIN { print b - a }')" "$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" \
    "$fields" >>"$work/raw"
}

for picture in "$work"/pages/*.png "$work"/pages/*.jpg; do
  case $picture in
    *-card.png) measure ocr_idcard "$picture" ;;
    *) measure ocr_text "$picture" ;;
  esac
done
awk -F'\t' '{ k = $1 "\t" $2; n[k]++; ta[k] += $3; pa[k] += $4; tw[k] += $5; pw[k] += $6
    if ($3 < $4) lost[k]++; if ($7 != "-") f[k] += $7 }
  END { for (k in n) printf "%s\t%d\t%.1f\t%.1f\t%.2f\t%.2f\t%d\t%s\n", k, n[k], ta[k] / n[k], pa[k] / n[k],
    tw[k] / n[k], pw[k] / n[k], lost[k], (k ~ /^ocr_idcard/) ? sprintf("%.1f/6", f[k] / n[k]) : "-" }' "$work/raw" |
  sort >>"$out"
