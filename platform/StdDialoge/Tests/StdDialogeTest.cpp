/*
 * Checks that the scripted service records each standard-dialog call in order and answers from its
 * queues. Once the service is destroyed, the silent defaults apply again.
 */
#include <gtest/gtest.h>

#include "StdDialoge.h"

TEST(StdDialoge, ScriptedDialogsRecordCallsAndAnswerFromQueues) {
  {
    TScriptedStdDialoge dlg;
    RecDlgProgress rec;
    rec.Caption = "Plug-In starten";
    rec.Text = "Lade ETS Daten...";
    rec.Maximum = 6;
    rec.Option = 1;
    StartDlgProgress(rec);
    SetDlgProgress(1, rec);
    EXPECT_TRUE(dlg.ProgressOffen);
    StopDlgProgress();
    RecDlgProgressEx ex;
    ex.Caption = "Globale Parameter";
    ex.Maximum = 3;
    StartDlgProgressEx(ex);
    SetDlgProgressEx(ex, 2);
    SetDlgProgressEx(3, ex);
    StopDlgProgressEx();
    // The Ex record's Text is empty, so nothing follows the bar, as in "Set 2|". Both argument
    // orders of SetDlgProgressEx record the same form.
    EXPECT_EQ(dlg.Aufrufe, (std::vector<std::string>{"Start Plug-In starten|Lade ETS Daten...|6", "Set 1|Lade ETS Daten...",
                                                     "Stop", "Start Globale Parameter||3", "Set 2|", "Set 3|", "Stop"}));

    dlg.CheckAntworten = {IDYES};
    dlg.CheckHaken = {false};
    bool checked = true;
    EXPECT_EQ(CheckMessageBox("Fortfahren?", 3, MB_YESNO, "Diesen Hinweis ... anzeigen", checked), IDYES);
    EXPECT_FALSE(checked);
    // Both queues are now empty: the answer is IDNO, and checked keeps the false set by the first
    // call.
    EXPECT_EQ(CheckMessageBox("Fortfahren?", 3, MB_YESNO, "x", checked), IDNO);  // queue empty

    dlg.SprachAntworten = {true};
    RecDlgDprache sprache;
    sprache.Caption = "Spracheinstellung ändern";
    EXPECT_TRUE(_StartDlgSpracheinstellung(sprache));
    // The queue held a single true, so this second call gets the empty-queue default false.
    EXPECT_FALSE(_StartDlgSpracheinstellung(sprache));
    EXPECT_EQ(_StartDlgInfoEx(RecDlgInfoEx{}), IDOK);
  }
  // Without a service nothing is shown and nobody says yes.
  bool checked = true;
  EXPECT_EQ(CheckMessageBox("t", 3, MB_YESNO, "c", checked), IDNO);
  EXPECT_TRUE(checked);
  RecDlgProgress rec;
  StartDlgProgress(rec);
  StopDlgProgress();
}
