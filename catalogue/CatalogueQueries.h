// Every statement the program runs against the catalogue. Queries return their rows; the
// connection is whoever's is handed in (the launcher state's, a test's).
#pragma once

#include <vector>

#include "catalogue/AppRecord.h"
#include "catalogue/CatalogDb.h"

// Rows of one category key ("video", "image", "effice", "ocr"); any other key has none.
std::vector<AppRecord> QueryCategory(CatalogDb& db, const AnsiText& key);
// Rows whose Name contains `text` (LIKE: ASCII case folded; "%" and "_" typed by the user act
// as wildcards).
std::vector<AppRecord> QueryByName(CatalogDb& db, const AnsiText& text);
// Rows marked as favourites.
std::vector<AppRecord> QueryFavourites(CatalogDb& db);
// Every row's App_Install_path, in table order; nothing without a catalogue.
std::vector<AnsiText> QueryInstallDirectories(CatalogDb& db);
// Sets or clears the favourite flag of the row with that ID.
bool SetFavourite(CatalogDb& db, const AnsiText& id, bool on);
// city_adcode of the first city_id row for the city; empty when there is none.
AnsiText LookupCityAdcode(CatalogDb& db, const AnsiText& city);
