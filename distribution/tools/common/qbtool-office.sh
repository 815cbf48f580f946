# qbtool-office.sh: PDF files (qpdf, poppler) and office documents (LibreOffice) (qb_use office).

# A PDF whose pages can be read: its page tree is parsed, not every stream decoded (a full check
# of a scanned page takes most of a second; merging ten of them with qpdf takes a twentieth).
qb_expect_pdf() {
  qb_expect_readable "$1"
  [ "$(head -c 5 -- "$1")" = "%PDF-" ] || qb_fail 2 "这不是 PDF 文件：$(qb_name "$1")"
  local pages
  pages=$(qpdf --show-npages -- "$1" 2>/dev/null)
  case $? in
    0 | 3) [ "${pages:-0}" -ge 1 ] 2>/dev/null && return 0 ;;  # 3: warnings only, the file still reads
  esac
  qpdf --requires-password -- "$1" >/dev/null 2>&1 && qb_fail 2 "PDF 文件有密码保护，请先解密：$(qb_name "$1")"
  qb_fail 2 "PDF 文件已损坏，无法读取：$(qb_name "$1")"
}

# The result window of a tool that wrote a PDF: its page count and where it was saved; NOTE
# follows the count. Usage: qb_pdf_done OUTPUT [NOTE]
qb_pdf_done() {
  local pages
  pages=$(pdfinfo -- "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }')
  qb_info_window "转换完成${pages:+，共 $pages 页${2:-}}。
已保存到：$1"
}

# --- office documents (LibreOffice) ------------------------------------------------------------

# INPUT's directory and name with the extension EXT in place of its own ("报告.docx" -> "报告.pdf"),
# or "名称(2).EXT" and on while such a file exists: for tools that change only the format.
qb_output_as() {
  local dir base candidate n=2
  dir=$(dirname -- "$1")
  base=$(basename -- "$1")
  base=${base%.*}
  candidate="$dir/$base.$2"
  while [ -e "$candidate" ]; do
    candidate="$dir/$base($n).$2"
    n=$((n + 1))
  done
  printf '%s\n' "$candidate"
}

# LibreOffice with the part that opens a kind of document. Usage: qb_need_office writer|calc|impress
qb_need_office() {
  local lib package program
  case $1 in
    writer) lib=libswlo.so package=libreoffice-writer ;;
    calc) lib=libsclo.so package=libreoffice-calc ;;
    *) lib=libslideshowlo.so package=libreoffice-impress ;;
  esac
  qb_need soffice "$package"
  program=$(dirname -- "$(readlink -f -- "$(command -v soffice)")")
  [ -e "$program/$lib" ] ||
    qb_fail 3 "缺少 LibreOffice 组件，请先安装 Debian 软件包 $package（sudo apt-get install $package）。"
}

# An office document judged by its first bytes (the zip of OOXML and OpenDocument, the compound
# file of the old Office formats, RTF), so that a renamed file gets a clear message instead of
# being opened as text. Plain text and CSV pass as they are.
# Usage: qb_expect_office_document FILE KIND (the kind the message names, "Word 文档")
qb_expect_office_document() {
  qb_expect_readable "$1"
  local name ext head ok=1
  name=$(basename -- "$1")
  ext=${name##*.}
  head=$(head -c 8 -- "$1" | od -An -tx1 | tr -d ' \n')
  case ${ext,,} in
    docx | docm | xlsx | xlsm | pptx | ppsx | odt | ods | odp | ott | ots | otp)
      # A password-protected OOXML file is a compound file.
      [ "${head:0:8}" = 504b0304 ] || [ "$head" = d0cf11e0a1b11ae1 ] || ok=0 ;;
    doc | xls | ppt | pps)
      [ "$head" = d0cf11e0a1b11ae1 ] || [ "${head:0:10}" = 7b5c727466 ] || [ "${head:0:2}" = 3c ] || ok=0 ;;
    rtf) [ "${head:0:10}" = 7b5c727466 ] || ok=0 ;;
  esac
  [ "$ok" = 1 ] || qb_fail 2 "这不是可以读取的${2:-办公文档}：$name"
}

# Converts INPUT with LibreOffice into OUTPUT, published like any output. TARGET is what
# --convert-to takes ("pdf", "docx:MS Word 2007 XML"); INFILTER, if given, says how to open INPUT.
# LibreOffice gets a profile of its own in QB_WORK, so a LibreOffice the user has open neither
# takes the job over nor blocks it, and QB_OFFICE_TIMEOUT seconds at most.
# Usage: qb_soffice_convert INPUT OUTPUT TARGET [INFILTER]
QB_OFFICE_TIMEOUT=${QB_OFFICE_TIMEOUT:-300}
qb_soffice_convert() {
  local input=$1 output=$2 target=$3 infilter=${4:-}
  local dir="$QB_WORK/office" name source pid status elapsed=0 percent result temp
  mkdir -p -- "$dir/in" "$dir/out"
  name=$(basename -- "$input")
  # An absolute path in a folder of our own: the name keeps the user's (Calc prints it as the
  # sheet name of a CSV) while the folder path stays plain.
  source="$dir/in/$name"
  ln -s -- "$(readlink -f -- "$input")" "$source"
  local args=(-env:UserInstallation="file://$dir/profile" --headless --invisible --norestore --nologo
    --nolockcheck --convert-to "$target" --outdir "$dir/out")
  [ -n "$infilter" ] && args+=("--infilter=$infilter")
  echo "# 正在用 LibreOffice 转换 $name ……"
  timeout -k 10 "$QB_OFFICE_TIMEOUT" soffice "${args[@]}" "$source" >"$dir/log" 2>&1 </dev/null &
  pid=$!
  # A closed progress window (cancel) stops LibreOffice too.
  trap '' PIPE
  while kill -0 "$pid" 2>/dev/null; do
    percent=$((5 + elapsed * 3))
    [ "$percent" -gt 90 ] && percent=90
    echo "$percent" 2>/dev/null || { kill "$pid" 2>/dev/null; wait "$pid"; exit 1; }
    sleep 0.5
    elapsed=$((elapsed + 1))
  done
  wait "$pid"
  status=$?
  [ "$status" -eq 124 ] || [ "$status" -eq 137 ] &&
    qb_fail 5 "LibreOffice 在 $QB_OFFICE_TIMEOUT 秒内没有完成转换，已停止：$name"
  result=$(find "$dir/out" -type f -size +0 | head -n 1)
  [ -n "$result" ] ||
    qb_fail 5 "LibreOffice 无法转换此文件（可能已损坏、有密码保护或格式不受支持）：$name"
  temp=$(qb_temp_beside "$output")
  cp -- "$result" "$temp" || { rm -f -- "$temp"; qb_fail 4 "无法写入输出文件：$output"; }
  rm -rf -- "$dir"
  qb_publish "$temp" "$output"
  echo 100
}
