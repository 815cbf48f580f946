#!/bin/bash
# 批量改尺寸: resizes every picture of a folder to one width into a new folder beside it.
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"
. "$(dirname -- "$0")/qbtool.sh"

TOOL_TITLE="批量改尺寸"
TOOL_INPUT_NAME="图片所在的文件夹"
TOOL_INPUT_KIND=directory
WIDTH=1280

tool_needs() {
  qb_need convert imagemagick
  qb_need identify imagemagick
}

# The pictures at the top of the folder, in natural name order, NUL-separated; other files are
# left out. Each is read through a link under a plain name, so no name reaches ImageMagick.
folder_pictures() {
  local file alias
  while IFS= read -r -d '' file; do
    alias=$(qb_alias "$file")
    identify -- "${alias}[0]" >/dev/null 2>&1 && printf '%s\0%s\0' "$file" "$alias"
  done < <(find "$1" -maxdepth 1 -type f ! -name '.*' -print0 | sort -z -V)
}

tool_check() {
  qb_expect_readable "$1"
  [ -n "$(folder_pictures "$1" | head -c 1)" ] || qb_fail 2 "文件夹中没有可以读取的图片：$1"
}

# The largest picture ImageMagick makes here, from its policy: MAX_SIDE pixels a side, and
# MAX_AREA pixels in all, what its memory limit holds at 8 bytes a pixel (beyond that it pages
# the picture through the disk for minutes, then gives up).
read_limits() {
  eval "$(convert -list resource 2>/dev/null | awk '
    function n(v) { m = 1; if (v ~ /KP$/) m = 1e3; else if (v ~ /MP$/) m = 1e6; else if (v ~ /GP$/) m = 1e9
      sub(/[KMG]?P$/, "", v); return int(v * m) }
    function bytes(v) { m = 1; if (v ~ /KiB$/) m = 2^10; else if (v ~ /MiB$/) m = 2^20; else if (v ~ /GiB$/) m = 2^30
      sub(/[KMG]iB$/, "", v); return v * m }
    $1 == "Width:" { w = n($2) } $1 == "Height:" { h = n($2) } $1 == "Area:" { a = n($2) } $1 == "Memory:" { mem = bytes($2) }
    END { s = (w && h) ? (w < h ? w : h) : 16000; if (!a) a = 128000000; if (mem && mem / 8 < a) a = int(mem / 8)
      printf "MAX_SIDE=%d MAX_AREA=%d\n", s, a }')"
}
MAX_SIDE=16000 MAX_AREA=128000000

valid_width() { [[ $1 =~ ^[0-9]{1,9}$ ]] && [ "$1" -ge 1 ] && [ "$1" -le "$MAX_SIDE" ]; }
width_rule() { echo "宽度必须是 1 到 $MAX_SIDE 之间的整数（ImageMagick 在本机允许的最大边长）：$1"; }

tool_options() {
  local answer
  read_limits
  while :; do
    answer=$(qb_ask "请输入新的宽度（像素，高度按比例缩放）：" "$WIDTH") || return 1
    if valid_width "$answer"; then WIDTH=$answer; return; fi
    qb_error_window "$(width_rule "$answer")"
  done
}

# Batch option: the new width in pixels (default 1280).
tool_batch_options() {
  [ $# -eq 0 ] && return
  read_limits
  valid_width "$1" || qb_fail 1 "$(width_rule "$1")"
  WIDTH=$1
}

tool_output() { qb_output_beside "$1" "宽${WIDTH}" ""; }

# Fails, before anything is written, when a picture at the new width would be taller or larger
# than ImageMagick makes here. The size is the upright one (EXIF orientations 5-8 turn it).
check_sizes() {
  local i w h o height
  for ((i = 0; i < ${#pictures[@]}; i += 2)); do
    read -r w h o < <(identify -format '%w %h %[EXIF:Orientation]\n' -- "${pictures[i + 1]}[0]" 2>/dev/null)
    [ "${o:-1}" -ge 5 ] 2>/dev/null && { local t=$w; w=$h; h=$t; }
    height=$(((h * WIDTH + w - 1) / w))
    if [ "$height" -gt "$MAX_SIDE" ] || [ $((height * WIDTH)) -gt "$MAX_AREA" ]; then
      qb_fail 2 "$(basename -- "${pictures[i]}") 改为宽 $WIDTH 像素后为 ${WIDTH}×${height}，超过 ImageMagick 在本机允许的大小（边长 $MAX_SIDE 像素、共 $((MAX_AREA / 1000000)) 百万像素），没有处理任何图片。"
    fi
  done
}

tool_run() {
  local input=$1 output=$2 pictures=() i n=0 count temp target
  read_limits
  mapfile -d '' pictures < <(folder_pictures "$input")
  count=$((${#pictures[@]} / 2))
  check_sizes
  qb_output_directory "$output"
  for ((i = 0; i < ${#pictures[@]}; i += 2)); do
    echo "# 正在处理 $(basename -- "${pictures[i]}")（$((n + 1))/$count）……"
    target="$output/$(basename -- "${pictures[i]}")"
    temp=$(qb_temp_beside "$target")
    # The first frame only, turned upright, so the width is the width the user sees.
    if ! convert -- "${pictures[i + 1]}[0]" -auto-orient -resize "${WIDTH}x" -quality 92 "$temp" 2>"$QB_WORK/convert.log"; then
      rm -rf -- "$output"
      qb_fail 5 "处理 $(basename -- "${pictures[i]}") 失败：$(qb_log_tail "$QB_WORK/convert.log")"
    fi
    qb_publish "$temp" "$target"
    n=$((n + 1))
    echo $((n * 100 / count))
  done
}

tool_done() {
  qb_info_window "已将 $(find "$2" -maxdepth 1 -type f | wc -l) 张图片的宽度改为 $WIDTH 像素。
已保存到文件夹：$2"
}

qb_main "$@"
