/*
 * Checks Spredit's table on its own: Initialize loads the texts, Text returns the stored text for
 * a known id and an empty string for any other id, and starts are counted so that only the last
 * Finalize empties the table.
 */
#include <gtest/gtest.h>

#include "Spredit.h"

namespace Spredit = K47::Spredit;

TEST(Spredit, HoldsTheQuotedTextsAndNothingForTheGaps) {
  Spredit::Initialize();
  EXPECT_EQ(Spredit::Text(9038), "DisplayOrder");
  EXPECT_EQ(Spredit::Text(9044), "Dieser Vorgang wird Assoziationen löschen.\nFortfahren?");
  EXPECT_EQ(Spredit::Text(9051), "ETS-Datenbank überprüfen.");
  EXPECT_EQ(Spredit::Text(9175), "Lade Gruppenadressen...");
  EXPECT_EQ(Spredit::Text(9214), "Ü&berlappend");
  EXPECT_EQ(Spredit::Text(9150),
            "Beim Import des Gerätes sind Fehler aufgetreten.\nDas Gerät konnte nicht vollständig "
            "wiederhergestellt werden. \nBitte überprüfen Sie die Parameter oder erstellen Sie das Gerät neu.");
  // Ids below, inside and above the unit's range that hold no text all give "". 11000 belongs to
  // Sprmavuk472 and shows that Spredit does not answer other units' ids.
  for (int id : {0, 8999, 9000, 9001, 9295, 9296, 11000}) EXPECT_EQ(Spredit::Text(id), "") << id;
  Spredit::Finalize();
}

// Before any start the lookup is already "". Two starts need two ends: the text survives the first
// Finalize and is gone only after the second.
TEST(Spredit, LoadsOnceAndReleasesWithTheLastEnd) {
  EXPECT_EQ(Spredit::Text(9048), "");
  Spredit::Initialize();
  Spredit::Initialize();
  EXPECT_EQ(Spredit::Text(9048), "Fehler");
  Spredit::Finalize();
  EXPECT_EQ(Spredit::Text(9048), "Fehler");
  Spredit::Finalize();
  EXPECT_EQ(Spredit::Text(9048), "");
}
