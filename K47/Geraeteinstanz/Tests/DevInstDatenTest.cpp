// Record indexes, Next chains, live objects, paths and lifetime of the
// device instance.
#include <E_InstVerw.h>

#include "TestDeviceInstanz.h"

namespace K47Test {
namespace {

class DevInstDaten : public TUmgebung {
 protected:
  static TDatenStruktur Record(int handle, int typ, int system, int parent, int next = 0) {
    TDatenStruktur r;
    r.Handle = handle;
    r.Typ = static_cast<std::int16_t>(typ);
    r.System = system;
    r.Parent = parent;
    r.Next = next;
    return r;
  }
  static std::vector<int> Handles(TTestDeviceInstanz& inst, int system) {
    std::vector<int> h;
    auto it = inst.MapSystem.find(system);
    if (it != inst.MapSystem.end())
      for (auto& [parent, r] : *it->second) h.push_back(r.Handle);
    return h;
  }
};

TEST_F(DevInstDaten, PathsOfTheInstance) {
  TTestDeviceInstanz inst(&Main, &Device, nullptr);
  const std::string k472 = (Ordner / "K472").string() + "/";
  // The auto-save files of each project in a folder of their own.
  EXPECT_EQ(inst.GetAutoSaveFile(), k472 + "AutoSave/" + inst.GetProjektKennung() + "/123.qks");
  EXPECT_EQ(inst.GetReconstructionFile(), k472 + "Reconstruction/123.qkr");
  EXPECT_EQ(inst.GetDeviceImageFile(), k472 + "Reconstruction/123.x19");
  EXPECT_TRUE(std::filesystem::is_directory(inst.GetAutoSaveDir()));
  EXPECT_FALSE(std::filesystem::exists(k472 + "Reconstruction"));
  EXPECT_EQ(inst.GetDeviceId(), 123);
  EXPECT_EQ(std::memcmp(&inst.GetEtsDevice(), &Device, sizeof(DAL_DEVICE)), 0);
}

TEST_F(DevInstDaten, FileNamesAvoidExistingFilesAndStayFixed) {
  Device.DeviceId = 7;
  std::filesystem::create_directories(Dm.CompilerFileDir);
  std::ofstream(Dm.CompilerFileDir + "K4727.cmp") << "x";
  std::ofstream(Dm.CompilerFileDir + "K4727_1.cmp") << "x";
  TTestDeviceInstanz inst(&Main, &Device, nullptr);
  EXPECT_EQ(inst.GetCompilerFileName(true), "K4727_2.cmp");
  std::ofstream(Dm.CompilerFileDir + "K4727_2.cmp") << "x";
  EXPECT_EQ(inst.GetCompilerFileName(false), Dm.CompilerFileDir + "K4727_2.cmp");
  EXPECT_EQ(inst.GetBlobFileName(false), Dm.BlobFileDir + "K4727.blob");
}

TEST_F(DevInstDaten, DefaultsOfTheBase) {
  TTestDeviceInstanz inst(&Main, &Device, nullptr);
  EXPECT_EQ(inst.DeviceCommand(1, 2), 0);
  EXPECT_FALSE(inst.VersionConvert(nullptr, "x"));
  EXPECT_EQ(inst.IxarImport(nullptr, true), 0);
  EXPECT_TRUE(inst.CheckEtsObjektStatus(2));
}

TEST_F(DevInstDaten, FillDataMapsIndexesEachHandleOnce) {
  TTestDeviceInstanz inst(&Main, &Device, nullptr);
  TDatenStruktur a = Record(10, 6901, 5, 1), b = Record(10, 6902, 6, 2), c = Record(11, 6901, 5, 1);
  b.Name = "zweiter";
  for (auto* r : {&a, &b, &c}) inst.FillDataMaps(r);
  EXPECT_EQ(inst.MapHandle.size(), 2u);
  EXPECT_EQ(inst.MapHandle.at(10).Typ, 6901);
  EXPECT_EQ(inst.MapTyp.count(6901), 2u);
  EXPECT_EQ(inst.MapTyp.count(6902), 0u);
  EXPECT_EQ(inst.MapParent.count(1), 2u);
  EXPECT_EQ(inst.MapSystem.count(6), 0u);
  EXPECT_EQ(Handles(inst, 5), (std::vector<int>{10, 11}));
}

TEST_F(DevInstDaten, GetDatenSatzFindsOrCreates) {
  TTestDeviceInstanz inst(&Main, &Device, nullptr);
  TDatenStruktur* r = inst.GetDatenSatz(5, 10, 77);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->System, 5);
  EXPECT_EQ(r->Parent, 10);
  EXPECT_EQ(r->Handle, 77);
  TDatenStruktur erwartet = Record(77, 0, 5, 10);
  EXPECT_EQ(r->GetDatensatz(), erwartet.GetDatensatz());
  EXPECT_EQ(inst.GetDatenSatz(5, 10, 77), r);
  // Any parent finds it; another parent gets a second record of the Handle.
  EXPECT_EQ(inst.GetDatenSatz(5, -1, 77), r);
  TDatenStruktur* zweiter = inst.GetDatenSatz(5, 11, 77);
  EXPECT_NE(zweiter, r);
  EXPECT_EQ(zweiter->Parent, 11);
  // A Parent of -1 is stored as -1; later records leave earlier pointers valid.
  TDatenStruktur* ohne = inst.GetDatenSatz(6, -1, 78);
  EXPECT_EQ(ohne->Parent, -1);
  for (int h = 100; h < 200; ++h) inst.GetDatenSatz(5, 10, h);
  EXPECT_EQ(r->Handle, 77);
  EXPECT_EQ(inst.GetDatenSatz(5, 10, 77), r);
}

TEST_F(DevInstDaten, NextChainsAreDeletedWhole) {
  TTestDeviceInstanz inst(&Main, &Device, nullptr);
  inst.GetDatenSatz(1, 0, 10)->Next = 11;
  inst.GetDatenSatz(1, 10, 11)->Next = 12;
  inst.GetDatenSatz(1, 10, 12)->Next = 0;
  inst.GetDatenSatz(1, 0, 20);
  EXPECT_TRUE(inst.DeleteDatenSatzAndNext(1, 0, 10));
  EXPECT_EQ(Handles(inst, 1), (std::vector<int>{20}));

  // The form of message 1129: the old chain behind an object's record.
  inst.GetDatenSatz(1, 20, 21)->Next = 22;
  inst.GetDatenSatz(1, 20, 22);
  EXPECT_TRUE(inst.DeleteNextDatenSatz(1, 20, 21));
  EXPECT_EQ(Handles(inst, 1), (std::vector<int>{20}));
}

TEST_F(DevInstDaten, CyclicNextChainsStopAndAreReported) {
  struct Fall {
    const char* name;
    std::vector<std::pair<int, int>> kette;  // Handle -> Next, parent 10 (head 10 under 0)
  };
  const std::vector<Fall> faelle = {
      {"loop back to the second", {{10, 11}, {11, 12}, {12, 11}}},
      {"loop back to the head", {{10, 11}, {11, 10}}},
      {"self-referring secondary", {{10, 11}, {11, 11}}},
      {"self-referring head", {{10, 10}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TTestDeviceInstanz inst(&Main, &Device, nullptr);
    for (auto [h, next] : f.kette) inst.GetDatenSatz(1, h == 10 ? 0 : 10, h)->Next = next;
    inst.GetDatenSatz(1, 0, 30);
    EXPECT_FALSE(inst.DeleteDatenSatzAndNext(1, 0, 10));
    EXPECT_EQ(Handles(inst, 1), (std::vector<int>{30}));
  }
  TTestDeviceInstanz inst(&Main, &Device, nullptr);
  inst.GetDatenSatz(1, 10, 11)->Next = 12;
  inst.GetDatenSatz(1, 10, 12)->Next = 11;
  EXPECT_FALSE(inst.DeleteNextDatenSatz(1, 10, 11));
  EXPECT_TRUE(Handles(inst, 1).empty());
}

TEST_F(DevInstDaten, DeleteDatensatzAndDeleteAll) {
  TTestDeviceInstanz inst(&Main, &Device, nullptr);
  TDatenStruktur fremd = Record(5, 1, 9, 0);
  try {
    inst.DeleteDatensatz(&fremd);
    FAIL() << "no exception";
  } catch (const E_InstVerw& e) {
    EXPECT_EQ(e.Nummer(), 4);
    EXPECT_EQ(e.Text(), "DeleteIterator: unknown systemhandle: 9");
    EXPECT_EQ(e.Datei(), "Devinst_Db");
    EXPECT_EQ(e.BasisText(), "0");
    EXPECT_EQ(e.Klasse(), "E_InstVerw");
  }
  TDatenStruktur gespeichert = Record(1, 6901, 2, 0);
  inst.FillDataMaps(&gespeichert);
  inst.GetDatenSatz(2, 0, 2);
  TDatenStruktur kopie = *inst.GetDatenSatz(2, 0, 2);
  inst.DeleteDatensatz(&kopie);
  EXPECT_EQ(Handles(inst, 2), (std::vector<int>{1}));
  inst.DeleteAll();
  EXPECT_TRUE(inst.MapSystem.empty());
  EXPECT_EQ(inst.MapHandle.size(), 1u);
}

TEST_F(DevInstDaten, LiveObjectsAndLookups) {
  int geloescht = 0;
  TTestDeviceInstanz inst(&Main, &Device, nullptr);
  EXPECT_THROW(inst.SetPointer2List(nullptr), E_InstVerw);
  EXPECT_THROW(inst.GetChildIteratorPair(nullptr), E_InstVerw);

  // Tree: device 1 -> 2 (6901) -> 4 (6930); 1 -> 3 (6902) -> 5 (6930), 6 (6931)
  auto* dev = new TTestObjekt(114, 1, 0, "dev", 1, &geloescht);
  auto* a = new TTestObjekt(6901, 1, 1, "a", 2, &geloescht);
  auto* b = new TTestObjekt(6902, 1, 1, "b", 3, &geloescht);
  auto* a1 = new TTestObjekt(6930, 1, 2, "a1", 4, &geloescht);
  auto* b1 = new TTestObjekt(6930, 1, 3, "b1", 5, &geloescht);
  auto* b2 = new TTestObjekt(6931, 1, 3, "b2", 6, &geloescht);
  for (TTestObjekt* o : {dev, a, b, a1, b1, b2}) {
    inst.SetPointer2List(o);
    o->Write(*inst.GetDatenSatz(o));
  }
  inst.SetDevice(dev);
  EXPECT_EQ(inst.FindHandle(3), b);
  TDataBasis* gefunden = nullptr;
  EXPECT_TRUE(inst.GetDataPointer(5, gefunden));
  EXPECT_EQ(gefunden, b1);
  EXPECT_FALSE(inst.GetDataPointer(99, gefunden));

  // The first object of a Handle stays; another one is not taken over.
  TTestObjekt doppelt(6901, 1, 1, "doppelt", 2, &geloescht);
  inst.SetPointer2List(&doppelt);
  EXPECT_EQ(inst.FindHandle(2), a);
  EXPECT_FALSE(inst.DeletePointerFromList(&doppelt));
  TTestObjekt fremd(6901, 1, 1, "fremd", 77, &geloescht);
  EXPECT_FALSE(inst.DeletePointerFromList(&fremd));
  EXPECT_EQ(geloescht, 0);

  auto [von, bis] = inst.GetChildIteratorPair(dev);
  std::vector<int> kinder;
  for (auto it = von; it != bis; ++it) kinder.push_back(it->second.Handle);
  EXPECT_EQ(kinder, (std::vector<int>{2, 3}));

  std::list<TDataBasis*> liste;
  EXPECT_TRUE(inst.GetAllPointerFromDatentyp(6930, liste, b));
  EXPECT_EQ(liste, (std::list<TDataBasis*>{b1}));
  liste.clear();
  EXPECT_TRUE(inst.GetAllPointerFromDatentyp(6930, liste, dev));
  EXPECT_TRUE(liste.empty());

  // Depth first, children in record order: the grandchild below a comes first.
  EXPECT_EQ(inst.GetPointerFromDatenTyp(dev, 6930), a1);
  EXPECT_EQ(inst.GetPointerFromDatenTyp(dev, 6931), b2);
  EXPECT_EQ(inst.GetPointerFromDatenTyp(dev, 6902), b);
  EXPECT_EQ(inst.GetPointerFromDatenTyp(dev, 1234), nullptr);
  EXPECT_EQ(inst.GetPointerFromDatenTyp(nullptr, 6930), nullptr);
  // A record that names its own Handle as Parent ends the descent.
  inst.GetDatenSatz(1, 6, 6);
  EXPECT_EQ(inst.GetPointerFromDatenTyp(dev, 1234), nullptr);

  EXPECT_TRUE(inst.DeletePointerFromList(b2));
  EXPECT_EQ(geloescht, 1);
  EXPECT_EQ(inst.FindHandle(6), nullptr);

  // Writing every live object, and the clean-up that rewrites the records.
  a->Wert = 42;
  EXPECT_TRUE(inst.WriteAll());
  EXPECT_EQ(inst.GetDatenSatz(a)->Param5, 42);
  EXPECT_FALSE(inst.CleanUpBlob(false));
  EXPECT_EQ(inst.MapSystem.at(1)->size(), 7u);  // six objects' records and the stray one
  EXPECT_TRUE(inst.CleanUpBlob(true));
  EXPECT_EQ(inst.MapSystem.at(1)->size(), 5u);

  inst.ClearDataMaps();
  EXPECT_EQ(geloescht, 6);
  EXPECT_EQ(inst.GetDevice(), nullptr);
  EXPECT_TRUE(inst.MapPointer.empty() && inst.MapSystem.empty());
  EXPECT_FALSE(inst.CleanUpBlob(true));
}

// One change of the device: what goes is held until the outermost change
// ends; kept, it is deleted; refused anywhere inside, the objects made go
// and the records and objects come back, each object with its stored
// values; a reload in between ends the change with nothing held.
TEST_F(DevInstDaten, AChangeHoldsWhatGoesAndKeepsOrGivesItBackWhole) {
  int geloescht = 0;
  TTestDeviceInstanz inst(&Main, &Device, nullptr);
  std::vector<TTestObjekt*> o;
  for (int h = 1; h <= 3; ++h) {
    o.push_back(new TTestObjekt(6901, 1, 0, "o", h, &geloescht));
    o.back()->Wert = 10 * h;
    inst.SetPointer2List(o.back());
    o.back()->Write(*inst.GetDatenSatz(o.back()));
  }
  auto werte = [&] {
    std::vector<int> w;
    for (int h = 1; h <= 3; ++h) w.push_back(inst.GetDatenSatz(1, 0, h)->Param5);
    return w;
  };

  // Refused by an inner change: everything back, the new object deleted.
  inst.BeginneAenderung();
  inst.BeginneAenderung();
  inst.DeleteDatenSatzAndNext(o[2]);
  EXPECT_TRUE(inst.DeletePointerFromList(o[2]));
  EXPECT_EQ(geloescht, 0);
  EXPECT_EQ(inst.FindHandle(3), nullptr);
  auto* neu = new TTestObjekt(6901, 1, 0, "neu", 4, &geloescht);
  inst.SetPointer2List(neu);
  neu->Write(*inst.GetDatenSatz(neu));
  o[0]->Wert = 99;
  o[0]->Write(*inst.GetDatenSatz(o[0]));
  inst.EndeAenderung(false);
  EXPECT_TRUE(inst.AenderungVerweigert());
  inst.EndeAenderung(true);
  EXPECT_FALSE(inst.AenderungOffen());
  EXPECT_EQ(geloescht, 1);  // the new one
  EXPECT_EQ(inst.FindHandle(3), o[2]);
  EXPECT_EQ(inst.FindHandle(4), nullptr);
  EXPECT_EQ(o[0]->Wert, 10);
  EXPECT_EQ(werte(), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(inst.MapSystem.at(1)->size(), 3u);

  // Kept: the held object is deleted at the end, not before.
  inst.BeginneAenderung();
  EXPECT_TRUE(inst.DeletePointerFromList(o[1]));
  inst.DeleteDatenSatzAndNext(1, 0, 2);
  EXPECT_EQ(geloescht, 1);
  inst.EndeAenderung(true);
  EXPECT_EQ(geloescht, 2);
  EXPECT_EQ(inst.FindHandle(2), nullptr);
  EXPECT_EQ(inst.MapSystem.at(1)->size(), 2u);

  // A reload ends the open change: its held object goes with the rest, the
  // scopes still open end without effect.
  inst.BeginneAenderung();
  EXPECT_TRUE(inst.DeletePointerFromList(o[0]));
  inst.ClearDataMaps();
  EXPECT_EQ(geloescht, 4);
  EXPECT_FALSE(inst.AenderungOffen());
  inst.EndeAenderung(false);
  EXPECT_TRUE(inst.MapPointer.empty() && inst.MapSystem.empty());
}

TEST_F(DevInstDaten, DestructorDeletesTheLiveObjects) {
  int geloescht = 0;
  {
    TTestDeviceInstanz inst(&Main, &Device, nullptr);
    for (int h = 1; h <= 3; ++h) inst.SetPointer2List(new TTestObjekt(6901, 1, 0, "o", h, &geloescht));
    inst.GetDatenSatz(1, 0, 1)->Next = 2;
  }
  EXPECT_EQ(geloescht, 3);
}

}  // namespace
}  // namespace K47Test
