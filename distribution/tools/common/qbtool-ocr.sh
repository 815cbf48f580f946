# qbtool-ocr.sh: text recognition with tesseract and its Simplified Chinese data (qb_use ocr).

# --- text recognition ------------------------------------------------------------------------
# Chosen by measurement (bench/ocr): tesseract's own grey levels and thresholding beat any we
# add, so the picture is only turned upright and flattened; what varies is how the page is
# segmented, and small text is read enlarged. Every reading that could be right is scored by
# tesseract's own confidence and the best one wins, so the plain reading is always among them.

# The picture as the recogniser takes it, written to PREPARED: its first frame, turned upright
# (phones keep the turn in EXIF, which the recogniser ignores), transparency on white.
qb_ocr_prepare() {
  convert -- "${1}[0]" -auto-orient -background white -alpha remove -alpha off "$2" 2>>"$QB_WORK/ocr.log"
}

# One reading of PICTURE into BASE.tsv and BASE.txt, on one thread: tesseract's default threads
# spin more than they gain, and two readings run side by side. Usage: qb_ocr_read PICTURE BASE LANG PSM
qb_ocr_read() {
  OMP_THREAD_LIMIT=1 tesseract "$1" "$2" -l "$3" --psm "$4" tsv txt >/dev/null 2>>"$QB_WORK/ocr.log"
}

# What a reading's BASE.tsv says, as "CONFIDENCE HEIGHT COLUMNS HAN GAP": the confidence weighted
# by characters, the median word height in pixels, 1 when text blocks stand side by side
# (columns, which a single-block reading would run together), the share of Chinese characters
# in %, and the median gap between neighbouring words of a line in hundredths of their height
# (vertical columns read across leave the column spacing between single characters).
qb_ocr_measure() {
  perl -CSD -Mutf8 -ne '
    my @f = split /\t/, $_, -1; chomp $f[11] if @f > 11;
    next if $. == 1 || @f < 12;
    if ($f[0] == 2) { $blocks{$f[2]} = [@f[6 .. 9]]; next }
    next unless $f[0] == 5 && $f[10] >= 0 && $f[11] =~ /\S/;
    my $n = length $f[11]; $conf += $f[10] * $n; $chars += $n; push @h, $f[9]; $text{$f[2]} = 1;
    $han += () = $f[11] =~ /\p{Han}/g;
    my $line = "$f[2].$f[3].$f[4]";
    push @gaps, ($f[6] - $right) / (($f[9] > $height ? $f[9] : $height) || 1) if defined $last && $last eq $line;
    ($last, $right, $height) = ($line, $f[6] + $f[8], $f[9]);
    END {
      my @b = map { $blocks{$_} } grep { $blocks{$_} } keys %text; my $columns = 0;
      for my $i (0 .. $#b) { for my $j ($i + 1 .. $#b) {
        my ($a, $c) = @b[$i, $j];
        my $overlap = (sort { $a <=> $b } ($a->[1] + $a->[3], $c->[1] + $c->[3]))[0] - ($a->[1] > $c->[1] ? $a->[1] : $c->[1]);
        my $apart = $a->[0] + $a->[2] <= $c->[0] || $c->[0] + $c->[2] <= $a->[0];
        $columns = 1 if $apart && $overlap > 0.5 * ($a->[3] < $c->[3] ? $a->[3] : $c->[3]);
      } }
      @h = sort { $a <=> $b } @h; @gaps = sort { $a <=> $b } @gaps;
      printf "%.1f %d %d %d %d\n", $chars ? $conf / $chars : 0, @h ? $h[$#h / 2] : 0, $columns,
        $chars ? 100 * $han / $chars : 0, @gaps ? 100 * $gaps[$#gaps / 2] : 0;
    }' -- "$1"
}

# Text of a picture on stdout; spaces the recogniser puts between Chinese characters go.
# Readings: the whole page as tesseract lays it out, and as one block of lines (better on plain
# pages, photographs and forms, wrong across columns); enlarged when the text is small; vertical
# when the data for it is there and the page reads like vertical columns; English when the page is
# not Chinese. With FIELDS (a function of qb_ocr_fields) the reading whose fields it finds wins.
# Usage: qb_ocr_text PICTURE [FIELDS]
qb_ocr_text() {
  local picture="$QB_WORK/ocr-page.png" base="$QB_WORK/ocr" fields=${2:-} best rank conf height columns han gap
  qb_ocr_prepare "$1" "$picture" || return 1
  qb_ocr_read "$picture" "$base-6" chi_sim 6 &
  qb_ocr_read "$picture" "$base-3" chi_sim 3 || return 1
  wait $!
  read -r conf height columns han _ < <(qb_ocr_measure "$base-3.tsv")
  read -r _ _ _ _ gap < <(qb_ocr_measure "$base-6.tsv")
  best=$base-3 rank=$(qb_ocr_rank "$base-3" "$fields")
  # Vertical columns defeat tesseract's layout (its confidence falls below 40), and read as one
  # block they come out as single characters spaced apart, in an order it is still sure of: a
  # page like that is read as vertical text too, and kept when it reads surely.
  if { qb_ocr_better 40 "$conf" || { qb_ocr_better 60 "$conf" && [ "${gap:-0}" -ge 50 ]; }; } &&
    tesseract --list-langs 2>/dev/null | grep -qx chi_sim_vert &&
    qb_ocr_read "$picture" "$base-v" chi_sim_vert 5 && qb_ocr_better "$(qb_ocr_confidence "$base-v")" 60 &&
    qb_ocr_better "$(qb_ocr_confidence "$base-v")" "$conf"; then
    best=$base-v
  else
    # A form's labels and values stand side by side like columns, and are read row by row.
    { [ "$columns" = 0 ] || [ -n "$fields" ]; } && qb_ocr_consider "$base-6"
    if [ "$height" -gt 0 ] && [ "$height" -lt 20 ]; then
      convert -- "$picture" -resize 200% "$QB_WORK/ocr-large.png" 2>>"$QB_WORK/ocr.log" &&
        qb_ocr_read "$QB_WORK/ocr-large.png" "$base-l" chi_sim "${best##*-}" && qb_ocr_consider "$base-l"
    fi
  fi
  if [ "$han" -lt 30 ] && tesseract --list-langs 2>/dev/null | grep -qx eng; then
    qb_ocr_read "$picture" "$base-e" eng 3 && qb_ocr_consider "$base-e"
  fi
  qb_ocr_tidy <"$best.txt" | cat -s
}

qb_ocr_confidence() { qb_ocr_measure "$1.tsv" | cut -d' ' -f1; }

# How well the reading at BASE did, "FOUND CONFIDENCE": the fields FIELDS finds in it (its
# "字段：值" lines above the full text, none without FIELDS), then tesseract's confidence.
# Usage: qb_ocr_rank BASE [FIELDS]
qb_ocr_rank() {
  local found=0
  [ -n "${2:-}" ] && found=$(qb_ocr_tidy <"$1.txt" | "$2" | sed '/^———/,$d' | grep '：' | grep -vc '（未识别到）')
  echo "$found $(qb_ocr_confidence "$1")"
}

# The reading at BASE becomes the best ($best, $rank) when it finds more fields, or as many
# more surely.
qb_ocr_consider() {
  local candidate
  candidate=$(qb_ocr_rank "$1" "$fields")
  if awk -v a="$candidate" -v b="$rank" 'BEGIN { split(a, x, " "); split(b, y, " ")
      exit !(x[1] > y[1] || (x[1] == y[1] && x[2] > y[2])) }'; then
    best=$1 rank=$candidate
  fi
}

# True when number A is above B.
qb_ocr_better() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# The job of a tool whose result is the picture's text: INPUT recognised into the UTF-8 text
# file OUTPUT.
qb_ocr_to_text() {
  local input=$1 output=$2 temp
  temp=$(qb_temp_beside "$output")
  echo "10"
  echo "# 正在识别文字……"
  qb_ocr_text "$input" >"$temp" || { rm -f -- "$temp"; qb_fail 5 "识别失败：$(tail -n 2 -- "$QB_WORK/ocr.log")"; }
  echo "95"
  qb_publish "$temp" "$output"
  echo "100"
}

# The job of a tool that reads fields out of a picture: recognise INPUT, hand the text to
# FIELDS (a function: text on stdin, "字段：值" lines on stdout) and publish what it wrote.
# Usage: qb_ocr_fields INPUT OUTPUT FIELDS WHAT
qb_ocr_fields() {
  local input=$1 output=$2 fields=$3 what=$4 text="$QB_WORK/text.txt" temp
  echo "10"
  echo "# 正在识别${what}……"
  qb_ocr_text "$input" "$fields" >"$text" || qb_fail 5 "识别失败：$(tail -n 2 -- "$QB_WORK/ocr.log")"
  [ -n "$(tr -d '[:space:]' <"$text")" ] || qb_fail 2 "图片中没有识别到文字：$(qb_name "$input")"
  echo "90"
  temp=$(qb_temp_beside "$output")
  "$fields" <"$text" >"$temp" || { rm -f -- "$temp"; qb_fail 5 "无法整理识别结果。"; }
  qb_publish "$temp" "$output"
  echo "100"
}

# Joins what the recogniser split: no blanks between Chinese characters and punctuation; an empty
# pair of quotes (a wide gap read as marks) goes.
qb_ocr_tidy() {
  perl -CSD -Mutf8 -pe 's/“”//g; 1 while s/(\p{Han}|[，。、；：？！“”（）])[ \t]+(?=\p{Han}|[，。、；：？！“”（）])/$1/g; s/[ \t]+$//'
}

# The recogniser and its Chinese data, and ImageMagick for the preparation.
qb_need_ocr() {
  qb_need tesseract tesseract-ocr
  tesseract --list-langs 2>/dev/null | grep -qx chi_sim ||
    qb_fail 3 "缺少简体中文识别数据，请先安装 Debian 软件包 tesseract-ocr-chi-sim（sudo apt-get install tesseract-ocr-chi-sim）。"
  qb_need convert imagemagick
}
