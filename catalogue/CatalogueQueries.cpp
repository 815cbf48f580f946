/*
 * Runs fixed SQL statements against a CatalogDb connection and turns the result rows into
 * AppRecord values or single texts. Rows is the shared reader: it opens a RowCursor, looks up the
 * fourteen record columns by name once, then reads each row by index through ReadRecord. The other
 * functions only pick the statement and its bound parameters. Every cursor is closed before its
 * function returns.
 */
#include "catalogue/CatalogueQueries.h"

#include <array>
#include <iterator>

namespace {

// The record's fields in the order of AppRecord's members.
constexpr const char* kRecordColumns[] = {
    "Columns",    "Name",      "Version",           "NewVersion", "Cover",
    "Cover_download_http", "Cover_path", "Cover_md5", "App_download_http", "App_md5",
    "App_Install_path",    "App_Launch_path", "ID", "IsCollection"};
// Fourteen names, so each index array and each AppRecord built in ReadRecord has fourteen entries.
constexpr size_t kRecordFields = std::size(kRecordColumns);
using ColumnIndexes = std::array<int, kRecordFields>;

// A column the statement lacks gets -1, and textAt returns empty text for it, so a missing column
// gives an empty field rather than a failure.
ColumnIndexes LookUpColumns(const RowCursor& cursor) {
  ColumnIndexes indexes{};
  for (size_t k = 0; k < kRecordFields; ++k) indexes[k] = cursor.columnIndex(kRecordColumns[k]);
  return indexes;
}

// Index k reads the column named kRecordColumns[k]; at[0] fills the first AppRecord member, so
// both lists must keep the same order.
AppRecord ReadRecord(const RowCursor& cursor, const ColumnIndexes& at) {
  return AppRecord{
      cursor.textAt(at[0]),  cursor.textAt(at[1]),  cursor.textAt(at[2]),  cursor.textAt(at[3]),
      cursor.textAt(at[4]),  cursor.textAt(at[5]),  cursor.textAt(at[6]),  cursor.textAt(at[7]),
      cursor.textAt(at[8]),  cursor.textAt(at[9]),  cursor.textAt(at[10]), cursor.textAt(at[11]),
      cursor.textAt(at[12]), cursor.textAt(at[13]),
  };
}

// With no rows, the first next() leaves the cursor at its end, the loop never runs, and the result
// is an empty vector.
std::vector<AppRecord> Rows(CatalogDb& db, const AnsiText& sql,
                            const std::vector<AnsiText>& parameters = {}) {
  std::vector<AppRecord> records;
  RowCursor cursor = db.query(sql, parameters);
  cursor.rewind();
  // Steps onto the first row before the loop, so the loop body reads that row first and reads the
  // next one only after advancing.
  cursor.next();
  const ColumnIndexes at = LookUpColumns(cursor);
  while (!cursor.atEnd()) {
    records.push_back(ReadRecord(cursor, at));
    cursor.next();
  }
  cursor.close();
  return records;
}

}  // namespace

// The key must match one of the four words exactly, letter case included; for example "Video"
// returns no rows and sends no query.
std::vector<AppRecord> QueryCategory(CatalogDb& db, const AnsiText& key) {
  if (key == "video") return Rows(db, "select * from App_List where Columns = 'video'");
  if (key == "image") return Rows(db, "select * from App_List where Columns = 'image'");
  if (key == "effice") return Rows(db, "select * from App_List where Columns = 'effice'");
  if (key == "ocr") return Rows(db, "select * from App_List where Columns = 'ocr'");
  return {};
}

std::vector<AppRecord> QueryByName(CatalogDb& db, const AnsiText& text) {
  // The text is bound as a parameter and wrapped in '%' on both sides, so a quote in it cannot end
  // the SQL literal; "cam" matches any Name containing "cam".
  return Rows(db, "select * from App_List where Name like '%' || ? || '%'", {text});
}

std::vector<AppRecord> QueryFavourites(CatalogDb& db) {
  return Rows(db, "SELECT * FROM App_List WHERE IsCollection=1");
}

std::vector<AnsiText> QueryInstallDirectories(CatalogDb& db) {
  std::vector<AnsiText> directories;
  RowCursor cursor = db.query("SELECT App_Install_path FROM App_List", {});
  cursor.rewind();
  while (cursor.next()) directories.push_back(cursor.text("App_Install_path"));
  cursor.close();
  return directories;
}

bool SetFavourite(CatalogDb& db, const AnsiText& id, bool on) {
  // Returns whatever execute reports; an ID that matches no row is not treated differently here.
  return db.execute(on ? "UPDATE App_List SET IsCollection = '1' WHERE ID =?"
                       : "UPDATE App_List SET IsCollection = '0' WHERE ID =?",
                    {id});
}

AnsiText LookupCityAdcode(CatalogDb& db, const AnsiText& city) {
  RowCursor cursor = db.query("select * from city_id where city = ?", {city});
  cursor.rewind();
  // Only the first matching row is read. If there is none, the cursor is not on a row and text()
  // returns empty.
  cursor.next();
  AnsiText code = cursor.text("city_adcode");
  cursor.close();
  return code;
}
