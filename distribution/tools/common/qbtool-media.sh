# qbtool-media.sh: ffmpeg and ffprobe for the video and sound tools (qb_use media).

# The streams ffprobe finds, one codec_type a line; empty for a file that is no media at all.
qb_stream_types() {
  ffprobe -v error -show_entries stream=codec_type -of default=noprint_wrappers=1:nokey=1 -- "$1" 2>/dev/null
}

qb_expect_video() {
  qb_expect_readable "$1"
  qb_stream_types "$1" | grep -qx video || qb_fail 2 "这不是可以读取的视频文件：$(qb_name "$1")"
  # A picture also has one "video" stream; a video has a duration.
  local duration
  duration=$(qb_media_duration "$1")
  awk -v d="$duration" 'BEGIN { exit !(d > 0) }' ||
    qb_fail 2 "这不是可以读取的视频文件：$(qb_name "$1")"
}

qb_expect_audio() {
  qb_expect_readable "$1"
  qb_stream_types "$1" | grep -qx audio || qb_fail 2 "文件中没有可以读取的音频：$(qb_name "$1")"
}

# --- media progress ------------------------------------------------------------------------------

qb_media_duration() {
  ffprobe -v error -show_entries format=duration -of default=noprint_wrappers=1:nokey=1 -- "$1" 2>/dev/null |
    awk 'NR == 1 && $1 ~ /^[0-9.]+$/ { print $1; found = 1 } END { if (!found) print 0 }'
}

# The first video stream's size as shown, "WxH": a phone's portrait video is stored landscape with
# a rotation, which ffmpeg applies before any filter, so filters see the size shown.
qb_video_size() {
  ffprobe -v error -select_streams v:0 -show_entries stream=width,height:stream_side_data=rotation \
    -of default=noprint_wrappers=1 -- "$1" 2>/dev/null |
    awk -F= '$1 == "width" && w == "" { w = $2 } $1 == "height" && h == "" { h = $2 } $1 == "rotation" { r = $2 }
      END { if (w !~ /^[0-9]+$/ || h !~ /^[0-9]+$/) exit 1; if (r < 0) r = -r; if (r % 180 == 90) { t = w; w = h; h = t }
        print w "x" h }'
}

# The sound options for an mp4 made from FILE, as words: its first sound stream copied when mp4
# holds that codec, otherwise made AAC (a camera's PCM, a WMV's WMA); nothing without sound.
qb_mp4_audio_options() {
  local codec
  codec=$(ffprobe -v error -select_streams a:0 -show_entries stream=codec_name -of default=noprint_wrappers=1:nokey=1 -- "$1" 2>/dev/null | head -n 1)
  case $codec in
    "") ;;
    aac | mp3 | ac3 | eac3 | alac) echo "-c:a copy" ;;
    *) echo "-c:a aac -b:a 192k" ;;
  esac
}

# Runs ffmpeg with its machine-readable progress turned into percentages of DURATION seconds.
# Usage: qb_ffmpeg DURATION ffmpeg-arguments...
qb_ffmpeg() {
  local duration=$1
  shift
  local log="$QB_WORK/ffmpeg.log" status
  # mawk (Debian's default awk) reads a pipe in large blocks: without -W interactive the window
  # would see all the progress at the very end.
  local line_by_line=()
  awk -W version 2>/dev/null | grep -qi mawk && line_by_line=(-W interactive)
  ffmpeg -nostdin -hide_banner -loglevel error -y -progress pipe:1 -nostats "$@" 2>"$log" |
    awk "${line_by_line[@]}" -F= -v d="$duration" '
      $1 == "out_time_us" && d > 0 { p = int($2 / 10000 / d); if (p > 99) p = 99; if (p >= 0 && p != last) { print p; last = p; fflush() } }
      $1 == "progress" && $2 == "end" { print 100; fflush() }'
  status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ]; then
    qb_fail 5 "处理失败：$(tail -n 3 -- "$log" | tr '\n' ' ')"
  fi
}

# Seconds as 时:分:秒, rounded.
qb_clock() { awk -v s="$1" 'BEGIN { s = int(s + 0.5); printf "%02d:%02d:%02d\n", s / 3600, (s % 3600) / 60, s % 60 }'; }
