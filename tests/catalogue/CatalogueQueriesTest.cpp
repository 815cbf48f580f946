/*
 * Tests the catalogue query helpers against a fixture file. SetUp inserts six App_List rows and
 * three city_id rows, then opens a CatalogDb on that file, and each test reads the results back by
 * name in table order. The rows are chosen for edge cases: a NULL favourite flag, a name with a
 * quote and wildcard characters, and a city name that appears twice.
 */
#include "catalogue/CatalogueQueries.h"

#include <gtest/gtest.h>

#include "catalogue/CatalogueFixture.h"

namespace {

// SQL handed straight to SQLite must be UTF-8, while this file's plain literals are CP936.
std::string Utf8(const char8_t* text) {
  // The UTF-8 bytes are reused unchanged as char text; only the pointer type changes.
  return reinterpret_cast<const char*>(text);
}

// Names alone keep order comparisons short.
std::vector<AnsiText> Names(const std::vector<AppRecord>& records) {
  std::vector<AnsiText> names;
  for (const AppRecord& record : records) names.push_back(record.Name);
  return names;
}

class CatalogueQueriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // In SQL the quote in 'Tom''s' is doubled; ID 3 starts as the only favourite, and ID 5's flag
    // is NULL.
    file_.exec(Utf8(
        u8"INSERT INTO App_List (Columns, Name, Cover_path, App_download_http, ID, IsCollection) VALUES"
        u8" ('video', '视频压缩', '\\资源文件\\cover\\a.png', 'http://h/a.zip', 1, 0),"
        u8" ('image', '图片压缩', '', '', 2, 0),"
        u8" ('video', 'PDF Video Maker', '', '', 3, 1),"
        u8" ('more', 'Tom''s 100% tool_kit', '', '', 4, 0),"
        u8" ('ocr', '文字识别OCR', '', '', 5, NULL),"
        u8" ('video', '视频格式转换', '', '', 6, 0);"
        u8"INSERT INTO city_id VALUES ('深圳市', '440300'), ('朝阳区', '110105'), ('朝阳区', '220104');"));
    // A failing ASSERT in SetUp stops the test before its body runs.
    ASSERT_TRUE(db_.open(file_.path()));
  }
  CatalogueFixture file_;
  CatalogDb db_;
};

TEST_F(CatalogueQueriesTest, CategoryLoadsExactlyItsRowsInTableOrderWithEveryField) {
  std::vector<AppRecord> rows;
  rows = QueryCategory(db_, "video");
  EXPECT_EQ(Names(rows), (std::vector<AnsiText>{"视频压缩", "PDF Video Maker", "视频格式转换"}));
  const AppRecord& first = rows.front();
  EXPECT_EQ(first.Columns, "video");
  EXPECT_EQ(first.Cover_path, "\\资源文件\\cover\\a.png");
  EXPECT_EQ(first.App_download_http, "http://h/a.zip");
  EXPECT_EQ(first.ID, "1");
  EXPECT_EQ(first.IsCollection, "0");
  // An unknown category yields an empty list, not an error.
  rows = QueryCategory(db_, "gather");
  EXPECT_TRUE(rows.empty());
}

TEST_F(CatalogueQueriesTest, SearchFindsChineseAndCaseFoldedAsciiNames) {
  std::vector<AppRecord> rows;
  rows = QueryByName(db_, "压缩");
  EXPECT_EQ(Names(rows), (std::vector<AnsiText>{"视频压缩", "图片压缩"}));
  rows = QueryByName(db_, "pdf video");
  // The lower-case query still matches the mixed-case name.
  EXPECT_EQ(Names(rows), (std::vector<AnsiText>{"PDF Video Maker"}));
  rows = QueryByName(db_, "");
  // An empty search matches all six rows.
  EXPECT_EQ(rows.size(), 6u);
}

TEST_F(CatalogueQueriesTest, SearchTextWithQuotesAndCommentMarksSearchesForThatText) {
  std::vector<AppRecord> rows;
  rows = QueryByName(db_, "Tom's");
  EXPECT_EQ(Names(rows), (std::vector<AnsiText>{"Tom's 100% tool_kit"}));
  // Quote and comment marks are searched for as plain text, so these queries match nothing and do
  // not widen the search.
  rows = QueryByName(db_, "' OR 1=1 --");
  EXPECT_TRUE(rows.empty());
  rows = QueryByName(db_, "--");
  EXPECT_TRUE(rows.empty());
}

TEST_F(CatalogueQueriesTest, PercentAndUnderscoreTypedByTheUserStillActAsWildcards) {
  std::vector<AppRecord> rows;
  // A % typed by the user matches any run of characters, here "格式".
  rows = QueryByName(db_, "视频%转换");
  EXPECT_EQ(Names(rows), (std::vector<AnsiText>{"视频格式转换"}));
  // The underscore matches any single character, including a literal underscore.
  rows = QueryByName(db_, "tool_kit");
  EXPECT_EQ(Names(rows), (std::vector<AnsiText>{"Tom's 100% tool_kit"}));
}

TEST_F(CatalogueQueriesTest, FavouriteFlagIsWrittenAndSurvivesAReopen) {
  std::vector<AppRecord> rows;
  EXPECT_TRUE(SetFavourite(db_, "1", true));
  // After reopening, ID 1 is the only favourite, because ID 3 has been cleared.
  EXPECT_TRUE(SetFavourite(db_, "3", false));
  db_.close();
  ASSERT_TRUE(db_.open(file_.path()));
  rows = QueryFavourites(db_);
  EXPECT_EQ(Names(rows), (std::vector<AnsiText>{"视频压缩"}));
  // The flag is stored as an integer, not as text.
  EXPECT_EQ(file_.read("select typeof(IsCollection) from App_List where ID = 1"), "integer");
}

TEST_F(CatalogueQueriesTest, FavouriteOfAnUnknownIdChangesNothingAndNullIsNotAFavourite) {
  std::vector<AppRecord> rows;
  // Success is reported even though no row has ID 99, and the favourite count stays at the one row
  // from SetUp.
  EXPECT_TRUE(SetFavourite(db_, "99", true));
  EXPECT_EQ(file_.read("select count(*) from App_List where IsCollection = 1"), "1");
  rows = QueryCategory(db_, "ocr");
  ASSERT_EQ(rows.size(), 1u);
  // NULL reads back as empty text and does not count as a favourite.
  EXPECT_EQ(rows.front().IsCollection, "");
  rows = QueryFavourites(db_);
  EXPECT_EQ(Names(rows), (std::vector<AnsiText>{"PDF Video Maker"}));
}

TEST_F(CatalogueQueriesTest, CityLookupTakesTheFirstRowAndIsEmptyWhenAbsent) {
  EXPECT_EQ(LookupCityAdcode(db_, "深圳市"), "440300");
  // A name listed twice returns the code of the first row inserted.
  EXPECT_EQ(LookupCityAdcode(db_, "朝阳区"), "110105");
  EXPECT_EQ(LookupCityAdcode(db_, "火星市"), "");
  // A quote in the city name yields an empty result rather than a failed query.
  EXPECT_EQ(LookupCityAdcode(db_, "深圳'市"), "");
}

TEST_F(CatalogueQueriesTest, WithTheConnectionClosedEveryQueryYieldsNothing) {
  std::vector<AppRecord> rows;
  // Once closed, queries return empty results and SetFavourite returns false.
  db_.close();
  rows = QueryCategory(db_, "video");
  EXPECT_TRUE(rows.empty());
  rows = QueryByName(db_, "压缩");
  EXPECT_TRUE(rows.empty());
  EXPECT_FALSE(SetFavourite(db_, "1", true));
  EXPECT_EQ(LookupCityAdcode(db_, "深圳市"), "");
}

}  // namespace
