#!/bin/bash
# File names as users have them, and as an attacker might choose them, through one tool of each
# program family: every name either works or is refused with a sentence, and nothing a name
# says is ever run (Ghostscript's %pipe%, ImageMagick's %/@, ffmpeg's protocols, options,
# shell syntax). Then a tool stopped mid-run: its programs end with it and nothing is left.
. "$(dirname "$0")/tool_test_lib.sh"
cd "$TT_DIR" || exit 1

# Each name would make the file "pwned" in the folder if any program, or the shell, ran it.
names=(
  '%pipe%touch pwned;'
  'page-%d of %w'
  '@list'
  '-o'
  ' leading space'
  $'two\nlines'
  "it's \"quoted\""
  '$(touch pwned)'
  '`touch pwned`'
  'subfile,,start,0,end,0,,:a'
  '年度报告（终稿）'
)

tt_sample_pdf sample.pdf 2
tt_sample_image sample.jpg
tt_sample_video sample.mp4 2
tt_sample_text_image sample.png "文件名测试" "Names 123"
printf '文件名测试\n' >sample.txt
timeout 120 soffice -env:UserInstallation="file://$TT_DIR/office-profile" --headless --norestore \
  --convert-to "docx:MS Word 2007 XML" --outdir "$TT_DIR" sample.txt >/dev/null 2>&1

# run_family SLUG SAMPLE EXTENSION OUTPUT-EXTENSION [OPTION...]
run_family() {
  local slug=$1 sample=$2 ext=$3 out_ext=$4 name input output
  shift 4
  tt_tool "$slug"
  for name in "${names[@]}"; do
    tt_case "$slug with the name ${name//$'\n'/\\n}"
    mkdir -p "$TT_DIR/in"
    input="$TT_DIR/in/$name.$ext"
    output="$TT_DIR/in/$name-out.$out_ext"
    cp -- "$sample" "$input"
    cd "$TT_DIR/in" || exit 1  # a program that ran a name would do it here
    tt_batch "$input" "$output" "$@"
    cd "$TT_DIR" || exit 1
    if [ "$TT_STATUS" -eq 0 ]; then
      if [ -f "$output" ] && [ -s "$output" ]; then tt_ok
      elif [ -d "$output" ] && [ -n "$(find "$output" -type f -name "$name-*" -print -quit)" ]; then tt_ok
      else tt_bad "exit 0 without $output (or, a folder, without files named after the input)"; fi
    elif [ -s "$TT_ERR" ] && ! grep -q -- '--help\|Usage:\|usage:' "$TT_ERR"; then
      tt_ok  # refused with its own sentence
    else
      tt_bad "exit $TT_STATUS without a clear message: $(cat "$TT_ERR")"
    fi
    tt_expect "nothing the name says was run" test -z "$(find "$TT_DIR" -name pwned)"
    rm -rf "$TT_DIR/in"
  done
}

run_family pdf_compress sample.pdf pdf pdf        # Ghostscript
run_family pdf_to_image sample.pdf pdf d          # poppler, a folder of pages
run_family pdf_encrypt sample.pdf pdf pdf 加密 -secret  # qpdf, a password that looks like an option
run_family image_watermark sample.jpg jpg jpg '%w 100% @file'  # ImageMagick
run_family video_compress sample.mp4 mp4 mp4      # ffmpeg
run_family ocr_text sample.png png txt            # tesseract
run_family word_to_pdf sample.docx docx pdf       # LibreOffice

# A tool that walks a folder reads every name in it, all at once.
tt_tool image_resize
tt_case "image_resize on a folder holding every name"
mkdir "$TT_DIR/-照片"
for name in "${names[@]}"; do cp sample.jpg "$TT_DIR/-照片/$name.jpg"; done
cd "$TT_DIR/-照片" || exit 1
tt_batch "$TT_DIR/-照片" "$TT_DIR/-照片-小" 200
cd "$TT_DIR" || exit 1
tt_expect_success
tt_expect "every picture resized" test "$(find "$TT_DIR/-照片-小" -type f -name '*.jpg' -printf . | wc -c)" = "${#names[@]}"
tt_expect "nothing a name says was run" test -z "$(find "$TT_DIR" -name pwned)"

# A terminal closed or a session ended (HUP), or kill (TERM), while ffmpeg works.
tt_tool video_compress
tt_sample_video long.mp4 20
no_ffmpeg_on_it() { ! pgrep -a ffmpeg | grep -q 'long\.mp4'; }
for signal in TERM HUP; do
  tt_case "video_compress stopped with SIG$signal"
  sh "$TT_TOOL" --batch "$TT_DIR/long.mp4" "$TT_DIR/long-out.mp4" 2>/dev/null &
  pid=$!
  for _ in $(seq 50); do pgrep -a ffmpeg | grep -q 'long\.mp4' && break; sleep 0.1; done
  kill "-$signal" "$pid"
  wait "$pid"
  sleep 0.5
  tt_expect "ffmpeg ended with the tool" no_ffmpeg_on_it
  tt_expect "no part file left" test -z "$(find "$TT_DIR" -maxdepth 1 -name '.qbtool-part*')"
  tt_expect "no output" test ! -e "$TT_DIR/long-out.mp4"
done

# 取消 in the progress window, as a user presses it a few seconds in.
if [ -n "${DISPLAY:-}" ] && command -v xdotool >/dev/null && command -v zenity >/dev/null; then
  tt_case "video_compress cancelled in its progress window"
  ffmpeg -nostdin -v error -f lavfi -i testsrc2=duration=30:size=1280x720:rate=30 -c:v libx264 -preset ultrafast \
    -pix_fmt yuv420p "$TT_DIR/会议.mp4"
  # button ID FROM_RIGHT: clicks the button that far from the right edge of window ID's bottom row.
  # Without an id xwininfo would wait for a click on a window: a window that never came fails.
  button() {
    local x y w h
    [ -n "$1" ] || return 1
    read -r x y w h < <(timeout 10 xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
      /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }')
    xdotool mousemove $((x + w - $2)) $((y + h - 25)) click 1
  }
  window() {
    local id
    for _ in $(seq 150); do  # 30 s: a loaded machine starts zenity slowly
      id=$(xdotool search --onlyvisible --name '视频压缩 - 会议.mp4' 2>/dev/null | head -n 1)
      [ -n "$id" ] && { echo "$id"; return; }
      sleep 0.2
    done
  }
  sh "$TT_TOOL" "$TT_DIR/会议.mp4" >/dev/null 2>"$TT_DIR/cancel.err" &
  pid=$!
  options=$(window)
  tt_expect "the options window shows (the tool said: $(cat "$TT_DIR/cancel.err"))" button "$options" 45  # 确定: the quality as proposed
  sleep 1                               # the progress window may come back under the same id
  progress=$(window)
  sleep 2
  tt_expect "ffmpeg at work 3 s in" sh -c "pgrep -a ffmpeg | grep -q 'in/会议.mp4'"
  tt_expect "the progress window shows" button "$progress" 135  # 取消
  timeout 20 tail --pid="$pid" -f /dev/null || kill -TERM "$pid" 2>/dev/null
  tt_expect "the tool ended" sh -c "! kill -0 $pid 2>/dev/null"
  tt_expect "ffmpeg ended with it" sh -c "! pgrep -a ffmpeg | grep -q 'in/会议.mp4'"
  tt_expect "no output, no part file" test -z "$(find "$TT_DIR" -maxdepth 1 -name '会议-*' -o -maxdepth 1 -name '.qbtool-part*')"
fi

tt_case "two tools writing into one folder at once both finish"
tt_sample_video short.mp4 2
sh "$TT_TOOL" --batch "$TT_DIR/long.mp4" "$TT_DIR/long-out.mp4" 2>"$TT_DIR/long.err" &
pid=$!
sleep 0.5
tt_batch "$TT_DIR/short.mp4" "$TT_DIR/short-out.mp4"
tt_expect_success
wait "$pid"
tt_expect "the longer job's result too: $(cat "$TT_DIR/long.err")" test -s "$TT_DIR/long-out.mp4"

tt_finish
