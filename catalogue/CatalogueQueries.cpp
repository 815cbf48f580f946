#include "catalogue/CatalogueQueries.h"

namespace {

AppRecord ReadRecord(const RowCursor& cursor) {
  return AppRecord{
      cursor.text("Columns"),
      cursor.text("Name"),
      cursor.text("Version"),
      cursor.text("NewVersion"),
      cursor.text("Cover"),
      cursor.text("Cover_download_http"),
      cursor.text("Cover_path"),
      cursor.text("Cover_md5"),
      cursor.text("App_download_http"),
      cursor.text("App_md5"),
      cursor.text("App_Install_path"),
      cursor.text("App_Launch_path"),
      cursor.text("ID"),
      cursor.text("IsCollection"),
  };
}

std::vector<AppRecord> Rows(CatalogDb& db, const AnsiText& sql,
                            const std::vector<AnsiText>& parameters = {}) {
  std::vector<AppRecord> records;
  RowCursor cursor = db.query(sql, parameters);
  cursor.rewind();
  cursor.next();
  while (!cursor.atEnd()) {
    records.push_back(ReadRecord(cursor));
    cursor.next();
  }
  cursor.close();
  return records;
}

}  // namespace

std::vector<AppRecord> QueryCategory(CatalogDb& db, const AnsiText& key) {
  if (key == "video") return Rows(db, "select * from App_List where Columns = 'video'");
  if (key == "image") return Rows(db, "select * from App_List where Columns = 'image'");
  if (key == "effice") return Rows(db, "select * from App_List where Columns = 'effice'");
  if (key == "ocr") return Rows(db, "select * from App_List where Columns = 'ocr'");
  return {};
}

std::vector<AppRecord> QueryByName(CatalogDb& db, const AnsiText& text) {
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
  return db.execute(on ? "UPDATE App_List SET IsCollection = '1' WHERE ID =?"
                       : "UPDATE App_List SET IsCollection = '0' WHERE ID =?",
                    {id});
}

AnsiText LookupCityAdcode(CatalogDb& db, const AnsiText& city) {
  RowCursor cursor = db.query("select * from city_id where city = ?", {city});
  cursor.rewind();
  cursor.next();
  AnsiText code = cursor.text("city_adcode");
  cursor.close();
  return code;
}
