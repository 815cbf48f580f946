# qbtool-collection.sh: resource collections, folders of material a tool opens (qb_use collection).

# --- resource collections ----------------------------------------------------------------------
# A collection's launch file ships a folder of material: its window opens that folder, and
# `--batch - OUTPUT` copies the material into the new folder OUTPUT.

# The batch input of a collection is "-"; its material folder must be there and not empty.
# A resource collection: its launch file names the material folder; batch mode copies it into
# a new folder, the window opens it.
qb_collection() {
  QB_MATERIAL=$1
  tool_check() { qb_expect_collection "$1" "$QB_MATERIAL"; }
  tool_run() { qb_copy_collection "$QB_MATERIAL" "$2"; }
  tool_window() {
    qb_expect_collection - "$QB_MATERIAL"
    qb_open_folder "$QB_MATERIAL"
  }
}

qb_expect_collection() {
  [ "$1" = "-" ] || qb_fail 1 "用法：$(basename -- "$0") --batch - 输出文件夹"
  [ -d "$2" ] && [ -n "$(ls -A -- "$2" 2>/dev/null)" ] || qb_fail 5 "素材文件夹不完整，请重新安装：$2"
}

# Copies the material into the new folder OUTPUT; a failed copy leaves no half folder behind.
qb_copy_collection() {
  local material=$1 output=$2
  qb_output_directory "$output"
  cp -R -- "$material"/. "$output"/ 2>"$QB_WORK/copy.log" && chmod -R u+w -- "$output" || {
    rm -rf -- "$output"
    qb_fail 5 "复制失败：$(tail -n 1 -- "$QB_WORK/copy.log")"
  }
}

# Opens FOLDER in the file manager; without one, a message says where it is.
qb_open_folder() {
  local folder=$1
  if command -v xdg-open >/dev/null 2>&1 &&
    { [ -n "${XDG_CURRENT_DESKTOP:-}" ] || [ -n "$(xdg-mime query default inode/directory 2>/dev/null)" ]; } &&
    xdg-open "$folder" >/dev/null 2>&1; then
    return 0
  fi
  qb_info_window "没有找到可以打开文件夹的文件管理器。素材在这个文件夹中：
$folder"
}
