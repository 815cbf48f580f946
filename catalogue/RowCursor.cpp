/*
 * Wraps one prepared SQLite statement: rewind and next move through its rows, while text and
 * textAt read columns of the current row as code-page-936 text. The statement is finalized by its
 * deleter, either when close is called or when the cursor is destroyed. A cursor with a null
 * statement behaves as if it were already past its last row. Column names are read from the
 * statement on first lookup and kept for later calls.
 */
#include "catalogue/RowCursor.h"

#include <strings.h>

#include "base/CodePageText.h"

RowCursor::RowCursor(sqlite3_stmt* statement) : statement_(statement) {
  // A null statement starts past the end, so a reader's loop on atEnd() or next() reads nothing.
  atEnd_ = statement == nullptr;
}

void RowCursor::rewind() {
  if (!statement_) return;
  sqlite3_reset(statement_.get());
  onRow_ = false;
  atEnd_ = false;
}

bool RowCursor::next() {
  if (!statement_ || atEnd_) return false;
  // Any step result other than SQLITE_ROW, whether done or an error, ends the cursor. Later next()
  // calls then return false without stepping again.
  onRow_ = sqlite3_step(statement_.get()) == SQLITE_ROW;
  atEnd_ = !onRow_;
  return onRow_;
}

bool RowCursor::atEnd() const {
  return !statement_ || atEnd_;
}

int RowCursor::columnIndex(const std::string& name) const {
  // Fills the cache on first use only, so a reader that looks up many columns queries the
  // statement's names once.
  if (names_.empty()) {
    const int count = sqlite3_column_count(statement_.get());
    for (int i = 0; i < count; ++i) {
      const char* columnName = sqlite3_column_name(statement_.get(), i);
      names_.emplace_back(columnName ? columnName : "");
    }
  }
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (strcasecmp(names_[i].c_str(), name.c_str()) == 0) return static_cast<int>(i);
  return -1;
}

AnsiText RowCursor::text(const AnsiText& column) const {
  if (!statement_ || !onRow_) return AnsiText();
  // The lookup compares UTF-8 names, so the code-page-936 column name is converted before the
  // search.
  return textAt(columnIndex(AnsiToUtf8(column)));
}

AnsiText RowCursor::textAt(int index) const {
  // An index of -1 from a failed lookup is caught here and gives empty text, just as a missing row
  // does.
  if (!statement_ || !onRow_ || index < 0) return AnsiText();
  const unsigned char* value = sqlite3_column_text(statement_.get(), index);
  if (value == nullptr) return AnsiText();
  return Utf8ToAnsiText(reinterpret_cast<const char*>(value));
}

void RowCursor::close() {
  // Resetting the pointer finalizes the statement. The flags then make the cursor read as at its
  // end with no current row.
  statement_.reset();
  onRow_ = false;
  atEnd_ = true;
}
