// The main form's private messages: every number of the table with and
// without a current device, the routing to the device instance and the
// project windows, the packing of System and Parent, full-width pointers
// and byte answers.
#include "ProgrammTestHilfen.h"

#include <EtsObjekt.h>
#include <WmUserMessages.h>

namespace K47Test {
namespace {

constexpr UINT WM_CLOSE = 16;
constexpr UINT WM_QUERYOPEN = 19;

class TDispatch : public TProgrammUmgebung {
 protected:
  void SetUp() override {
    TProgrammUmgebung::SetUp();
    Starten();
  }
  LRESULT Senden(UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(Main->Handle(), msg, w, l); }
};

// The messages that need the current device answer 0 and do nothing without
// one; with one each reaches the device instance.
TEST_F(TDispatch, NeedsTheDevice) {
  const UINT geraetMeldungen[] = {WM_USER_GETDATAPOINTER,  WM_USER_GETDATENSATZ,       WM_USER_DELETENEXTDATENSATZ,
                                  WM_USER_GETEIBHANDLE,    WM_USER_DEVICE,             WM_USER_DEVICECOMMAND,
                                  WM_USER_LINKTOSUBGROUP,  WM_USER_UNLINKFROMSUBGROUP, WM_USER_GETGRPADRNR,
                                  WM_USER_GETGRPADRNRASZAHL, WM_USER_GRPADRSENDEND_ON, WM_USER_GRPADRSENDEND_OFF,
                                  WM_USER_OBJEKTFLAG,      WM_USER_OPENDLGGRPADRTOOBJECT, WM_USER_GETPHYSADR,
                                  WM_USER_ETSOBJEKTCHECK,  WM_USER_DATENTRANSPORT,     WM_USER_GETDATENSATZ2,
                                  WM_USER_SELECTOBJECT,    WM_USER_SETNUMBERSELECTABLEGRPADR,
                                  WM_USER_SETETSOBJEKTVALUE, WM_USER_SETETSOBJEKTFLAG, WM_USER_SETOBJIDENTTODATA};
  tagWmUserDevice anfrage;
  std::string text;
  int zahl = 0;
  for (UINT m : geraetMeldungen) {
    SCOPED_TRACE(m);
    EXPECT_TRUE(TFormMainKern::HatMeldung(m));
    const LPARAM l = m == WM_USER_GETGRPADRNR ? reinterpret_cast<LPARAM>(&text)
                     : m == WM_USER_GETGRPADRNRASZAHL ? reinterpret_cast<LPARAM>(&zahl)
                                                      : reinterpret_cast<LPARAM>(&anfrage);
    EXPECT_EQ(Senden(m, 0x0005FFFF, l), 0);
  }
  EXPECT_TRUE(Main->Geerbt.empty());
  for (const auto& f : Main->Fenster) EXPECT_TRUE(f->Aufrufe.empty());
}

// Requests with a record go to the device instance at full width and come
// back as its answer; byte answers keep the low 8 bits.
TEST_F(TDispatch, RequestRecordsAndByteAnswers) {
  Main->CreateFormVerw();
  TProtokollGeraet* g = Main->Geraet(7);
  tagWmUserDevice device;
  EXPECT_EQ(Senden(WM_USER_DEVICE, 0, reinterpret_cast<LPARAM>(&device)), 1);
  EXPECT_EQ(g->LetzteAnfrage, &device);
  EXPECT_EQ(g->Fenster, Main->Handle());
  tagRecDatenTransport transport;
  EXPECT_EQ(Senden(WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&transport)), 300 & 0xFF);
  EXPECT_EQ(g->LetzteAnfrage, &transport);
  // The device command answers a byte and refreshes the active window's names.
  EXPECT_EQ(Senden(WM_USER_DEVICECOMMAND, 0x12345678, 9), 0xFF);
  EXPECT_EQ(g->Befehle, std::vector<std::string>{"305419896,9"});
  EXPECT_EQ(Main->Fenster[0]->Aufrufe.back(), "UpdateTreeNames");
  // A null record is refused.
  EXPECT_EQ(Senden(WM_USER_DEVICE, 0, 0), 0);
}

// System and Parent travel packed in wParam as the senders pack them;
// Parent 0xFFFF means any parent for 1127 only; 1164 asks any parent.
TEST_F(TDispatch, RecordRequestsUnpackSystemAndParent) {
  TProtokollGeraet* g = Main->Geraet(7);
  auto* satz = reinterpret_cast<TDatenStruktur*>(Senden(WM_USER_GETDATENSATZ, 0x0005FFFF, 77));
  ASSERT_NE(satz, nullptr);
  EXPECT_EQ(satz->System, 5);
  EXPECT_EQ(satz->Parent, -1);
  EXPECT_EQ(satz->Handle, 77);
  auto* satz2 = reinterpret_cast<TDatenStruktur*>(Senden(WM_USER_GETDATENSATZ, MakeSystemParentParam(5, 12), 78));
  ASSERT_NE(satz2, nullptr);
  EXPECT_EQ(satz2->Parent, 12);
  // 1164: System in wParam, any parent: the record made above is found again.
  EXPECT_EQ(reinterpret_cast<TDatenStruktur*>(Senden(WM_USER_GETDATENSATZ2, 5, 78)), satz2);
  EXPECT_EQ(reinterpret_cast<TDatenStruktur*>(Senden(WM_USER_GETDATENSATZ2, 5, 77)), satz);
  // 1125 answers the live object as a full-width pointer.
  auto* objekt = new TTestObjekt(806, 5, 0, "Objekt", 900);
  g->SetPointer2List(objekt);
  EXPECT_EQ(Senden(WM_USER_GETDATAPOINTER, 900), reinterpret_cast<LRESULT>(static_cast<TDataBasis*>(objekt)));
  EXPECT_EQ(Senden(WM_USER_GETDATAPOINTER, 901), 0);
}

// An object that records the state handed to it.
class TIdentObjekt : public TTestObjekt {
 public:
  using TTestObjekt::TTestObjekt;
  bool SetObjIdent(signed char state) override {
    Zustand = state;
    return true;
  }
  int Zustand = 99;
};

// 1177 to 1179 change the ETS object of an object number and rewrite its
// record; 1182 hands the state on as a signed byte; 1171 selects the node
// of a Handle in the active window.
TEST_F(TDispatch, EtsObjectsAndObjectState) {
  Main->CreateFormVerw();
  TProtokollGeraet* g = Main->Geraet(7);
  auto* ets = new TEtsObjekt(Main->Handle(), 5, 0, "Objekt", 0, 0, 12, 0, 0, 0, T_DB_EnumEtsObjekt::eoaStandard,
                             otKeiner, T_DB_EnumObjektBasis::iotKeiner, 0, 40);
  g->SetPointer2List(ets);
  EXPECT_EQ(Senden(WM_USER_SETNUMBERSELECTABLEGRPADR, 3, 12), 1);
  EXPECT_EQ(ets->GetNumberSelectableGrpAdr(), 3);
  EXPECT_EQ(g->GetDatenSatz(ets)->Param12, 3);  // the record was rewritten
  EXPECT_EQ(Senden(WM_USER_SETETSOBJEKTVALUE, 77, 12), 1);
  EXPECT_EQ(ets->GetEtsObjektValue(), 77);
  EXPECT_EQ(Senden(WM_USER_SETETSOBJEKTFLAG, 2, 12), 1);
  EXPECT_TRUE(ets->GetEtsObjektFlag());
  EXPECT_EQ(Senden(WM_USER_SETETSOBJEKTFLAG, 0, 12), 1);
  EXPECT_FALSE(ets->GetEtsObjektFlag());
  EXPECT_EQ(Senden(WM_USER_SETETSOBJEKTVALUE, 1, 13), 0);

  auto* objekt = new TIdentObjekt(6905, 5, 0, "Taste", 41);
  g->SetPointer2List(objekt);
  EXPECT_EQ(Senden(WM_USER_SETOBJIDENTTODATA, 41, 0x1FF), 1);
  EXPECT_EQ(objekt->Zustand, -1);
  EXPECT_EQ(Senden(WM_USER_SETOBJIDENTTODATA, 41, 2), 1);
  EXPECT_EQ(objekt->Zustand, 2);
  EXPECT_EQ(Senden(WM_USER_SETOBJIDENTTODATA, 42, 2), 0);

  PostMessageA(Main->Handle(), WM_USER_SELECTOBJECT, 41, 0);
  PostMessageA(Main->Handle(), WM_USER_SELECTOBJECT, 0, 0);
  PumpPostedMessages();
  EXPECT_EQ(Main->Fenster[0]->Aufrufe.back(), "Select 41");
}

// The project windows: a set sorted by identity; the active window follows
// activation and destruction; refreshes reach the active window with the
// cell and the others with -1, -1.
TEST_F(TDispatch, ProjectWindows) {
  TProtokollFenster a(0), b(1), c(2);
  Main->FormVerwList.clear();
  for (TProtokollFenster* f : {&c, &a, &b, &a}) PostMessageA(Main->Handle(), WM_USER_FORMVERWCREATE, 0, reinterpret_cast<LPARAM>(f));
  PostMessageA(Main->Handle(), WM_USER_FORMVERWCREATE, 0, 0);
  PumpPostedMessages();
  std::vector<TFormVerwBasis*> erwartet{&a, &b, &c};
  std::sort(erwartet.begin(), erwartet.end());
  EXPECT_EQ(std::vector<TFormVerwBasis*>(Main->FormVerwList.begin(), Main->FormVerwList.end()), erwartet);

  TProtokollGeraet* g = Main->Geraet(7);
  Senden(WM_USER_FORMVERWACTIVATE, 0, reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(FormVerw, &b);
  EXPECT_EQ(g->GetFormVerw(), &b);
  Senden(WM_USER_AKTUALISIEREANSICHT, 2, 5);
  EXPECT_EQ(b.Aufrufe.back(), "Aktualisiere 2,5");
  EXPECT_EQ(a.Aufrufe.back(), "Aktualisiere -1,-1");
  Senden(WM_USER_AKTUALISIEREANDERE);
  EXPECT_EQ(b.Aufrufe.back(), "Aktualisiere 2,5");
  EXPECT_EQ(c.Aufrufe.back(), "Aktualisiere -1,-1");
  // Names refreshed everywhere; the inactive windows redraw at their cell.
  Senden(WM_USER_UPDATETREENAMES);
  EXPECT_EQ(b.Aufrufe.back(), "UpdateTreeNames");
  EXPECT_EQ(a.Aufrufe.back(), "Aktualisiere 3,4");
  // Tree updates: begin leaves the busy cursor on until the end.
  Main->Cursor.clear();
  Senden(WM_USER_TREEUPDATE, 1);
  EXPECT_EQ(Main->Cursor, "+");
  Senden(WM_USER_TREEUPDATE, 0);
  EXPECT_EQ(Main->Cursor, "+-");
  EXPECT_EQ(c.Aufrufe[c.Aufrufe.size() - 2], "BeginUpdate");
  EXPECT_EQ(c.Aufrufe.back(), "EndUpdate");
  // Destroying an inactive window keeps the active one; the active one
  // passes activity to the first remaining.
  Senden(WM_USER_FORMVERWDESTROY, 0, reinterpret_cast<LPARAM>(&c));
  EXPECT_EQ(FormVerw, &b);
  Senden(WM_USER_FORMVERWDESTROY, 0, reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(FormVerw, &a);
  EXPECT_EQ(g->GetFormVerw(), &a);
  EXPECT_EQ(Senden(WM_QUERYOPEN), 1);
  Senden(WM_USER_FORMVERWDESTROY, 0, reinterpret_cast<LPARAM>(&a));
  EXPECT_EQ(FormVerw, nullptr);
  EXPECT_EQ(Senden(WM_QUERYOPEN), 0);
}

// Messages answered by the main form or the data module themselves.
TEST_F(TDispatch, AnswersOfTheForm) {
  Dm->ShowGlobalParameterTag = true;
  EXPECT_EQ(Senden(WM_USER_GETOPTION), 1);
  EXPECT_EQ(Senden(WM_USER_GETHIGHACCESS), 0);
  Dm->HighAccess = true;
  EXPECT_EQ(Senden(WM_USER_GETHIGHACCESS), 1);
  EXPECT_FALSE(Dm->EtsParFlag);
  Senden(WM_USER_RESETETSPARFLAG);
  EXPECT_TRUE(Dm->EtsParFlag);
  Senden(WM_USER_STOPPROGRESS, 0, 0);
  EXPECT_FALSE(Main->AbortFlag);
  Senden(WM_USER_STOPPROGRESS, 0, 1);
  EXPECT_TRUE(Main->AbortFlag);
  // The target system's abort query answers the user's choice.
  EXPECT_EQ(Senden(WM_USER + 1), 1);
  // Its progress texts arrive as Windows-1252 bytes, without a closing zero.
  struct TFortschritt : TTestMain {
    void FortschrittText(int zeile, const std::string& text) override { Texte.push_back(std::to_string(zeile) + text); }
    std::vector<std::string> Texte;
  } f;
  char bytes[] = {'G', static_cast<char>(0xE4), 'r', 't', 'X'};
  COPYDATASTRUCT cds{2, 4, bytes};
  EXPECT_EQ(SendMessageA(f.Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)), 1);
  EXPECT_EQ(f.Texte, std::vector<std::string>{"2Gärt"});
  EXPECT_EQ(Senden(WM_USER_FILLVIEWS, 0, 0), 0);
  // Swallowed numbers, and the numbers left to the inherited dispatch.
  EXPECT_EQ(Senden(WM_USER + 100), 0);
  EXPECT_EQ(Senden(WM_USER + 104), 0);
  for (UINT m : {1139u, 1162u, 1170u, 1180u, 1206u}) Senden(m);
  EXPECT_EQ(Main->Geerbt, (std::vector<UINT>{1139, 1162, 1170, 1180, 1206}));
}

// WM_CLOSE from the window system hands the editing back and hides the
// window; the program keeps running on its close time-out.
TEST_F(TDispatch, CloseHidesAndRearmsTheTimeOut) {
  Main->FensterAnzeigen(SW_SHOWNORMAL);
  Main->TimerTimeoutClose.SetEnabled(false);
  EXPECT_EQ(Senden(WM_CLOSE), 1);
  EXPECT_FALSE(Main->IsVisible());
  EXPECT_FALSE(Main->Geschlossen);
  EXPECT_TRUE(Main->TimerTimeoutClose.GetEnabled());
  EXPECT_EQ(Main->TimerTimeoutClose.GetInterval(), 1800000u);
}

}  // namespace
}  // namespace K47Test
