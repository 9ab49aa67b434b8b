/*
 * Tests the ETS object, the group-address tree objects and a device against TFakeMainWindow. The
 * fake window keeps records and answers messages through settable callbacks (OnDatenTransport,
 * OnOther), so each test decides what the device instance or main window replies. The tests cover
 * ids and type codes, link order and chain length across Write and InitFromDB, address refresh,
 * and device record fields.
 */
#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <EtsObjekt.h>
#include <IxarEtsDevice.h>
#include <IxarGrpAdr.h>

namespace {
// The assertions below map the arguments this way: 1001 is the communication-object id, 2002 the
// device-object id, 5 the object number, 3003 the device-parameter id, 3300 the display order and
// 8 the object type.
std::unique_ptr<TEtsObjekt> NewObjekt(TFakeMainWindow& wnd) {
  // As the device instance makes one for ETS object number 5 under parent 40.
  return std::make_unique<TEtsObjekt>(&wnd, 1, 40, "Schalten [Taste 1]", 1001, 2002, 5, 3003, 3300, 1,
                                      T_DB_EnumEtsObjekt::eoaStandard, static_cast<TEnumObjectType>(8),
                                      T_DB_EnumObjektBasis::iotAusgang, 0, 0);
}
}  // namespace

TEST(EtsObjekt, AnswersTypeFlagsAndIds) {
  TFakeMainWindow wnd;
  auto obj = NewObjekt(wnd);
  EXPECT_EQ(obj->GetTyp(), 806);
  EXPECT_GT(obj->Handle, 0);
  EXPECT_EQ(obj->GetCommObjId(), 1001);
  EXPECT_EQ(obj->GetDevObjId(), 2002);
  EXPECT_EQ(obj->GetDevParamId(), 3003);
  EXPECT_EQ(obj->GetObjektNummer(), 5);
  EXPECT_EQ(obj->GetDisplayOrder(), 3300);
  EXPECT_EQ(obj->GetObjectType(), 8);
  EXPECT_EQ(obj->GetEtsObjektTyp(), 7);  // 1 Byte
  obj->SetFlags(true, true, true, true, false, false);
  bool f[6];
  obj->GetFlags(f[0], f[1], f[2], f[3], f[4], f[5]);
  EXPECT_TRUE(f[0] && f[1] && f[2] && f[3]);
  EXPECT_FALSE(f[4] || f[5]);
  EXPECT_TRUE(obj->SetObjIdent(2));
  EXPECT_EQ(obj->GetEtsStatus(), 2);

  // DatenAbgleich takes the name the device instance gives.
  wnd.OnDatenTransport = [](tagRecDatenTransport& r) {
    if (r.Kind != DT_DEFAULT_NAME) return 0;
    *static_cast<std::string*>(r.Data) = "Wert";
    return 1;
  };
  EXPECT_TRUE(obj->DatenAbgleich(true, false));
  EXPECT_EQ(obj->GetName(false), "Wert");
  // With no callback the device instance gives no name, yet DatenAbgleich still succeeds and the
  // name taken before stays.
  wnd.OnDatenTransport = nullptr;
  EXPECT_TRUE(obj->DatenAbgleich(true, false));
  EXPECT_EQ(obj->GetName(false), "Wert");
}

TEST(EtsObjekt, LinkListSurvivesTheRecordsAndStaysOneChain) {
  TFakeMainWindow wnd;
  auto obj = NewObjekt(wnd);
  obj->SetPosId(-395);
  obj->SetNumberSelectableGrpAdr(3);
  EXPECT_TRUE(obj->AddSubGroupLink(70, 0x0A05));
  EXPECT_FALSE(obj->AddSubGroupLink(70, 0x0A05));  // already linked
  EXPECT_TRUE(obj->AddSubGroupLink(71, 0x0A06));
  EXPECT_TRUE(obj->AddSubGroupLink(72, 0x0A07, true));  // the sending one goes first
  // Three links against a limit of 3 leave no room.
  EXPECT_FALSE(obj->CheckAnzahlVerbindungen());
  obj->SetFlags(true, false, true, false, true, false);
  obj->SetEtsObjektFlag(true);
  obj->SetEtsObjektValue(0);

  TDatenStruktur& r = wnd.AddRecord(obj->Handle, 0, 1, 40);
  // Writing twice checks that the old chain is removed: one main record plus two secondary records
  // for the three links, so three records in all.
  obj->Write(r);
  obj->Write(r);
  EXPECT_EQ(r.Param4, 5);
  EXPECT_EQ(r.Param8, 8);
  EXPECT_EQ(r.Param10, 2002);
  EXPECT_EQ(r.Param16, 3300);
  // Param15 holds the front link, which is 72 because it was added as the sending link.
  EXPECT_EQ(r.Param15, 72);  // in use: linked
  EXPECT_EQ(r.Param1, -395);
  EXPECT_TRUE(r.Bool4);   // communication
  EXPECT_FALSE(r.Bool5);  // read
  EXPECT_TRUE(r.Bool7);   // write
  EXPECT_TRUE(r.Bool3);   // update
  EXPECT_EQ(wnd.Chain(obj->Handle).size(), 2u);
  EXPECT_EQ(wnd.Records.size(), 3u);

  // The copy starts from placeholder values; every checked field below has to come from the
  // record.
  TEtsObjekt copy(&wnd, 1, 40, "", -1, -1, -1, -1, -1, -1, T_DB_EnumEtsObjekt::eoaStandard, otKeiner,
                  T_DB_EnumObjektBasis::iotEingang, 0, obj->Handle);
  copy.InitFromDB(r);
  const auto links = copy.GetSubGroupLinks();
  ASSERT_EQ(links.size(), 3u);
  // The stored order comes back as 72, 70, 71, so links[2] is 71 with address 0x0A06.
  EXPECT_EQ(links[0].SubGroupId, 72);
  EXPECT_EQ(links[1].SubGroupId, 70);
  EXPECT_EQ(links[2].Adresse, 0x0A06);
  EXPECT_EQ(copy.GetDevObjId(), 2002);
  EXPECT_EQ(copy.GetNumberSelectableGrpAdr(), 3);
  EXPECT_TRUE(copy.GetEtsObjektFlag());
  EXPECT_EQ(copy.GetEtsObjektTyp(), 7);

  EXPECT_TRUE(copy.DeleteSubGroupLink(70));
  EXPECT_FALSE(copy.DeleteSubGroupLink(70));
  // After 70 is deleted, two links remain, which is below the limit of 3.
  EXPECT_TRUE(copy.CheckAnzahlVerbindungen());
  copy.ClearAllSubGroupLink();
  // Writing with no links deletes the whole chain and leaves only the main record.
  copy.Write(r);
  EXPECT_EQ(r.Param15, 0);
  EXPECT_TRUE(wnd.Chain(obj->Handle).empty());
  EXPECT_EQ(wnd.Records.size(), 1u);
}

TEST(EtsObjekt, AddressesAreRefreshedFromTheirSubGroups) {
  TFakeMainWindow wnd;
  // Only sub-group 70 resolves; any other id gets 0, which is the "not found" answer.
  wnd.OnOther = [](UINT msg, WPARAM id, LPARAM out) -> LRESULT {
    if (msg != WM_USER_GETGRPADRNRASZAHL || id != 70) return 0;
    *reinterpret_cast<int*>(out) = 0x1234;
    return 1;
  };
  auto obj = NewObjekt(wnd);
  obj->AddSubGroupLink(70, 1);
  obj->AddSubGroupLink(99, 2);
  std::string errors;
  // Link 99 keeps its old address 2, the error text names it, and the result is false.
  EXPECT_FALSE(obj->UpdateAssociatedAddress(errors));
  const auto links = obj->GetSubGroupLinks();
  EXPECT_EQ(links[0].Adresse, 0x1234);
  EXPECT_EQ(links[1].Adresse, 2);
  EXPECT_NE(errors.find("99"), std::string::npos);
}

TEST(GrpAdr, GroupObjectsAnswerTheirGroup) {
  TFakeMainWindow wnd;
  int etsGroup = 0;
  TIxarEtsGruppe sub;
  sub.EtsId = 70;
  sub.Nummer = 5;
  sub.Adresse = 0x0A05;
  sub.Name = "Licht";
  sub.EtsGruppe = &etsGroup;
  // The name passed in is empty, so GetName falls back to the group's own name "Licht".
  TIxarGrpAdrSub s(&wnd, 0, 0, "", 1, sub);
  EXPECT_EQ(s.GetTyp(), 5003);
  EXPECT_EQ(s.Handle, 1);
  EXPECT_EQ(s.GetEtsId(), 70);
  EXPECT_EQ(s.GetNummer(), 5);
  EXPECT_EQ(s.GetAdresse(0), 0x0A05);
  EXPECT_EQ(s.GetGroup(), &etsGroup);
  EXPECT_EQ(s.GetName(false), "Licht");
  EXPECT_EQ(s.GetSubAdrTyp(), -1);
  // Type -1 gives "Frei", code 7 gives "1 Byte", and 20 lies outside the known codes.
  EXPECT_EQ(s.GetSubAdrTypString(), "Frei");
  s.SetSubAdrTyp(7);
  EXPECT_EQ(s.GetSubAdrTypString(), "1 Byte");
  EXPECT_EQ(GetObjektTypText(20), "unbekannter Objekttyp 20");

  std::list<TEtsObjekt*> linked;
  auto obj = NewObjekt(wnd);
  wnd.OnDatenTransport = [&](tagRecDatenTransport& r) {
    // Only a request sent by this sub group is answered.
    if (r.Kind != DT_LINKED_OBJECTS_OF_SUBGROUP || r.Sender != &s) return 0;
    static_cast<std::list<TEtsObjekt*>*>(r.Data)->push_back(obj.get());
    return 1;
  };
  EXPECT_TRUE(s.GetLinkedObjects(linked));
  EXPECT_EQ(linked.size(), 1u);

  // 0x0800 is main group 1 (1 * 2048), and 0x0A00 is the first address of middle group 1/2 (2048 +
  // 2 * 256).
  TIxarGrpAdrMain m(&wnd, 0, 0, "", 1, TIxarEtsGruppe{1, 1, 0x0800, -1, "Haupt", nullptr});
  TIxarGrpAdrMiddle mid(&wnd, 0, 0, "", 1, TIxarEtsGruppe{2, 2, 0x0A00, -1, "Mitte", nullptr});
  EXPECT_EQ(m.GetTyp(), 5001);
  EXPECT_EQ(mid.GetTyp(), 5002);
  EXPECT_EQ(mid.GetNummer(), 2);

  TGrpAdrOrdner ordner(&wnd, 0, 0, "Gruppenadressen", 1);
  EXPECT_EQ(ordner.GetTyp(), 203);
  EXPECT_EQ(ordner.GetPosId(), 100);
  EXPECT_EQ(ordner.ListStyle(), 0);
}

namespace {
// A minimal concrete device, so that TIxarEtsDevice can be built in the test.
struct TGeraet : TIxarEtsDevice {
  using TIxarEtsDevice::TIxarEtsDevice;
  int GetQuickHelpIndexOffset() const override { return 1; }
  int GetTyp() override { return 114; }
  int ListStyle() override { return 1; }
  int GetIcon() override { return 29; }
  bool AllowChild(int) override { return false; }
};
}  // namespace

TEST(IxarEtsDevice, OwnsItsRecordFieldsAndCountsObjects) {
  TFakeMainWindow wnd;
  TGeraet dev(&wnd, 0, 0, "Tastsensor", 4711, 2, 0);
  dev.SetPhysAdr("01.01.005");
  // Two increments and one decrement leave a count of 1, which Write stores in Param4.
  dev.ObjektCountIncr();
  dev.ObjektCountIncr();
  dev.ObjektCountDecr();
  TDatenStruktur& r = wnd.AddRecord(dev.Handle, 0, 0, 0);
  // The stale String3 value is cleared by Write, so the device owns that field.
  r.String3 = "alt";
  dev.Write(r);
  EXPECT_EQ(r.Param2, 4711);
  EXPECT_EQ(r.Param4, 1);
  EXPECT_EQ(r.String1, "01.01.005");
  EXPECT_TRUE(r.String3.empty());
  TGeraet again(&wnd, 0, 0, "", 0, 0, dev.Handle);
  again.InitFromDB(r);
  EXPECT_EQ(again.GetDeviceId(), 4711);
  EXPECT_EQ(again.GetPhysAdr(), "01.01.005");
  EXPECT_EQ(again.GetObjektCount(), 1);
  EXPECT_EQ(again.Unbenannt55(), -1);
}
