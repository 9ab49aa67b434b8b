/*
 * Checks that, while a TScriptedDetailMessageBox exists, detail message boxes are recorded with
 * caption, line and flags and answered from its Antworten; that without one a yes/no question is
 * expected to get IDNO; and that E_DetailMsgBox carries its text as what().
 */
#include <gtest/gtest.h>

#include "FehlerAnzeige.h"

TEST(FehlerAnzeige, ScriptedBoxRecordsAndAnswers) {
  {
    TScriptedDetailMessageBox box;
    box.Antworten = {IDYES};
    EXPECT_EQ(ShowDetailMessageBox("Beim Laden der Gruppendressen ist ein Fehler aufgetreten.", "Tastsensor K472",
                                   "Groupaddress not found", "DevInst", 812, "TDeviceInstanz::GetGrpAdrNr", 16),
              IDYES);
    // The test expects this call to give IDOK after the single scripted answer was taken, and
    // expects the line passed as the text "77" to be recorded as the number 77.
    EXPECT_EQ(ShowDetailMessageBox("DOWNLOAD", "t", "d", "DownloadEibPage", "77", "f", MB_ICONERROR), IDOK);
    ASSERT_EQ(box.Gezeigt.size(), 2u);
    EXPECT_EQ(box.Gezeigt[0].Caption, "Tastsensor K472");
    EXPECT_EQ(box.Gezeigt[0].Zeile, 812);
    EXPECT_EQ(box.Gezeigt[0].Flags, 16u);
    EXPECT_EQ(box.Gezeigt[1].Zeile, 77);
  }
  // Without a service nobody can answer a question: No.
  EXPECT_EQ(ShowDetailMessageBox("t", "c", "d", "f", 1, "fn", MB_YESNO), IDNO);
  try {
    throw E_DetailMsgBox("Text");
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Text");
  }
}
